// Names a person gave clips, kept in a library file beside the clips. The
// module's reader names every clip after its file and ignores chunks it does
// not know, so the host keeps the names in its own chunk:
//
//   CNAM (identifier 0):  u16 count, then per name a u8 length n (at most
//                         kClipNameLimit) and n bytes of UTF-8, no NUL
//
// A clip record refers to its name by the 1-based tag in its settings
// (kClipNameTagOffset), which the reader copies into the clip it makes. When
// the library file closes, the clips made while it was open take their names.
#include "core/clips.h"

#include <kelvarin/library_format.h>
#include <kelvarin/library_writer.h>

#include <algorithm>
#include <cstring>
#include <fstream>

namespace kv {
namespace {

constexpr int32_t kDirectoryEntryLimit = 4096;
constexpr size_t kHeaderSize = 12;

bool ReadAt(std::ifstream& in, int64_t offset, void* out, size_t n) {
    if (offset < 0) return false;
    in.seekg(offset);
    in.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<size_t>(in.gcount()) == n;
}

uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// The names of the CNAM chunk of the library at path; none when it has none
// or it is damaged.
std::vector<std::string> StoredNames(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t header[kHeaderSize];
    if (!in || !ReadAt(in, 0, header, sizeof header) || U32(header) != kLibraryMagic) return {};
    int64_t directory = static_cast<int32_t>(U32(header + 8));
    uint8_t counts[8];
    if (!ReadAt(in, directory, counts, sizeof counts)) return {};
    auto entries = static_cast<int32_t>(U32(counts + 4));
    if (entries < 0 || entries > kDirectoryEntryLimit) return {};
    int64_t chunk = 0;
    for (int32_t i = 0; i < entries && !chunk; ++i) {
        uint8_t entry[kLibraryDirectoryEntrySize];
        if (!ReadAt(in, directory + 8 + int64_t{i} * kLibraryDirectoryEntrySize, entry, sizeof entry)) return {};
        if (U32(entry) == kChunkCNAM && U32(entry + 4) == 0) chunk = static_cast<int32_t>(U32(entry + 8));
    }
    uint8_t count[2];
    if (chunk <= 0 || !ReadAt(in, chunk, count, sizeof count)) return {};
    std::vector<std::string> names;
    int64_t at = chunk + 2;
    for (int i = 0; i < (count[0] | count[1] << 8); ++i) {
        uint8_t length = 0;
        char name[256];
        if (!ReadAt(in, at, &length, 1) || length > kClipNameLimit || !ReadAt(in, at + 1, name, length)) return {};
        names.emplace_back(name, length);
        at += 1 + length;
    }
    return names;
}

}  // namespace

void ApplyStoredClipNames(const std::string& libraryPath, const std::vector<ClipId>& clips) {
    bool tagged = false;
    for (ClipId clip : clips) {
        if (const HostClipRecord* r = HostGetClipRecord(clip)) tagged = tagged || ClipNameTag(*r) != 0;
    }
    if (!tagged) return;
    std::vector<std::string> names = StoredNames(libraryPath);
    if (names.empty()) return;  // not the library the clips were read from
    for (ClipId clip : clips) {
        HostClipRecord* r = HostGetClipRecord(clip);
        if (!r) continue;
        uint16_t tag = ClipNameTag(*r);
        SetClipNameTag(*r, 0);
        if (tag >= 1 && tag <= names.size()) RenameClip(clip, names[tag - 1].c_str());
    }
}

std::vector<uint8_t> ClipNameChunk(const std::vector<std::string>& names) {
    std::vector<uint8_t> bytes;
    bytes.push_back(static_cast<uint8_t>(names.size()));
    bytes.push_back(static_cast<uint8_t>(names.size() >> 8));
    for (const std::string& name : names) {
        size_t length = std::min(name.size(), kClipNameLimit);
        bytes.push_back(static_cast<uint8_t>(length));
        bytes.insert(bytes.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    }
    return bytes;
}

}  // namespace kv
