// The construction handler's reading of a library file into an item list
// (COMP 33 on a library): its media files, clips and item tree, to any depth.
// Unlike the library window, the host asks nobody about missing media: a file
// that is neither where the library says nor beside the library nor in the
// default media directory stays, offline, with its clips and their items.
//
// The file is read through a bounded reader: every count and length is
// checked against the bytes that remain, and a short read ends the reading.
#include "handlers/handlers.h"
#include <kelvarin/item_record.h>
#include <kelvarin/library_format.h>

#include "core/clips.h"
#include "core/file_refs.h"
#include "host/host_state.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace kv {
namespace {

constexpr int32_t kDirectoryEntryLimit = 4096;
constexpr size_t kFileRecordSize = 20;
constexpr size_t kClipRecordSize = 94;
constexpr size_t kOldItemSize = 41;
constexpr size_t kPathLimit = 260;
// Used only on clip records whose speed is 0: a marker up to this value is scaled as a plain time,
// a larger one as a distance from the first marker.
constexpr int32_t kOldTimeLimit = 0x100000;
// A library larger than this is not read into memory.
constexpr std::streamoff kLibrarySizeLimit = 256 << 20;

class Reader {
public:
    explicit Reader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool Seek(int64_t offset) {
        if (offset < 0 || offset > static_cast<int64_t>(bytes_.size())) return false;
        at_ = static_cast<size_t>(offset);
        return true;
    }
    bool Bytes(void* out, size_t n) {
        if (n > bytes_.size() - at_) return false;
        if (n == 0) return true;  // an empty block's storage may be null, which memcpy must not see
        std::memcpy(out, bytes_.data() + at_, n);
        at_ += n;
        return true;
    }
    template <typename T>
    bool Read(T* value) {
        return Bytes(value, sizeof(T));
    }
    size_t Left() const { return bytes_.size() - at_; }
    // Set when a block could not be made: the reading stopped for want of memory, not for the file.
    bool outOfMemory = false;

private:
    std::vector<uint8_t> bytes_;
    size_t at_ = 0;
};

// The part of a 32-byte directory entry that is used; offset counts from the start of the file.
struct Chunk {
    uint32_t type;
    uint32_t id;
    int32_t offset;
};

enum class Found { Absent, Here, Damaged };

// Positions the reader at the chunk; a chunk outside the file is damage.
Found FindChunk(const std::vector<Chunk>& chunks, uint32_t type, Reader& in) {
    for (const Chunk& c : chunks) {
        // Only an entry with id 0 counts, and the first such entry of the type decides.
        if (c.type != type || c.id != 0) continue;
        if (c.offset == 0) return Found::Absent;
        return in.Seek(c.offset) ? Found::Here : Found::Damaged;
    }
    return Found::Absent;
}

// Reads the chunk of the type with read, when there is one: false on damage.
template <typename Read>
bool ReadChunk(const std::vector<Chunk>& chunks, uint32_t type, Reader& in, Read read) {
    switch (FindChunk(chunks, type, in)) {
        // An absent chunk is a success: its map or list simply stays empty.
        case Found::Absent: return true;
        case Found::Damaged: return false;
        case Found::Here: return read();
    }
    return false;
}

// A block: i32 length, then the bytes; -1 is no block.
bool ReadBlock(Reader& in, Handle* out) {
    int32_t length;
    *out = 0;
    if (!in.Read(&length)) return false;
    if (length == -1) return true;
    // Checked before the vector is sized, so a damaged length cannot ask for more memory than the
    // file has bytes left.
    if (length < 0 || static_cast<size_t>(length) > in.Left()) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    if (!in.Bytes(bytes.data(), bytes.size())) return false;
    *out = HostNewHandleFromData(bytes.data(), length);
    // The flag stays set once raised, which lets ReadLibraryItems answer kErrNoMemory instead of
    // kErrEndOfFile.
    in.outOfMemory = in.outOfMemory || *out == 0;
    return *out != 0;
}

std::string FindMedia(const std::string& written, const std::string& libraryDirectory) {
    if (HostFileExists(written.c_str(), 0, 0, 0)) return written;
    std::string name = HostPathFileName(written.c_str());
    for (const std::string& dir : {libraryDirectory, std::string(Host().globals.defaultMediaDirectory)}) {
        // An empty directory would turn the candidate into "/name", a file in the root.
        if (dir.empty()) continue;
        std::string candidate = dir + "/" + name;
        if (HostFileExists(candidate.c_str(), 0, 0, 0)) return candidate;
    }
    return "";
}

using IdMap = std::map<uint16_t, uint16_t>;

bool ReadFiles(Reader& in, const std::string& libraryDirectory, IdMap* files) {
    uint16_t count;
    if (!in.Read(&count)) return false;
    int32_t placeholder = static_cast<int32_t>(GetTickCount());
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t record[kFileRecordSize];
        uint16_t nameLength;
        if (!in.Bytes(record, sizeof record) || !in.Read(&nameLength) || nameLength > kPathLimit) return false;
        char name[kPathLimit + 1] = {};
        if (!in.Bytes(name, nameLength)) return false;
        uint16_t fileId;
        TypeCode type;
        std::memcpy(&fileId, record, 2);
        std::memcpy(&type, record + 14, 4);
        FileRef file = 0;
        if (nameLength == 0 || type == kTypeCOLR || type == kTypeLAYR) {
            file = HostOpenFileRef(name, ++placeholder, 0, type);
        } else {
            std::string found = FindMedia(name, libraryDirectory);
            file = found.empty() ? HostOpenFileRef(name, 0, kOpenOffline, type)
                                 : HostOpenFileRef(found.c_str(), 0, 0, type);
        }
        if (!file) continue;
        HostSetFileStamp(file, record + 2);
        HostGetMediaInfo(file, nullptr, 1);
        (*files)[fileId] = static_cast<uint16_t>(file);
    }
    return true;
}

bool ReadClips(Reader& in, const IdMap& files, IdMap* clips) {
    uint16_t count;
    if (!in.Read(&count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t r[kClipRecordSize];
        if (!in.Bytes(r, sizeof r)) return false;
        uint16_t clipId, fileId, speed;
        int32_t markers[12];
        std::memcpy(&clipId, r, 2);
        std::memcpy(&fileId, r + 2, 2);
        std::memcpy(markers, r + 8, sizeof markers);
        std::memcpy(&speed, r + 92, 2);
        auto file = files.find(fileId);
        if (file == files.end()) continue;
        // Speed 0 marks the old record form; it becomes 100 here, and the markers are converted
        // below.
        if (speed == 0) {
            // An old record: times in 1/30 s, later markers relative to the first.
            speed = 100;
            uint32_t t0 = static_cast<uint32_t>(markers[0]);
            // A first marker above the limit stays unscaled as the base: with 2000000 first, a
            // later 2000030 becomes 2000000 + 30 * 20 = 2000600. Small values are just multiplied,
            // 30 becoming 600. Unsigned arithmetic keeps damaged values from overflowing a signed
            // integer, and -1 is left as it is.
            if (markers[0] != -1 && markers[0] <= kOldTimeLimit) t0 *= 20u;
            for (int j = 0; j < 12; ++j) {
                int32_t v = markers[j];
                if (v == -1) continue;
                uint32_t u = static_cast<uint32_t>(v);
                markers[j] = static_cast<int32_t>(v <= kOldTimeLimit ? u * 20u : t0 + (u - t0) * 20u);
            }
        }
        ClipId clip = HostCreateClip(static_cast<FileRef>(file->second), markers);
        if (!clip) return false;
        HostClipRecord* record = HostGetClipRecord(clip);
        record->attributeByte = r[64];
        // The low five bits come from the file; the top three keep what the new clip's record
        // already had.
        record->attributeBits = static_cast<uint8_t>((record->attributeBits & 0xE0) | (r[65] & 0x1F));
        std::memcpy(&record->clipNumber, r + 74, 2);
        std::memcpy(&record->clipWord, r + 76, 2);
        std::memcpy(record->settings, r + 78, sizeof record->settings);
        record->speed = speed;
        (*clips)[clipId] = clip;
    }
    return true;
}

// Depth first with a stack of the lists being read, so that any depth the
// file holds costs heap, not stack. A folder goes into its list before its
// entries go into its own, so that what was read stays when the rest fails.
bool ReadItems(Reader& in, Handle list, const IdMap& clips) {
    struct Pending {
        Handle list;
        uint16_t left;
    };
    uint16_t count;
    if (!in.Read(&count)) return false;
    std::vector<Pending> pending{{list, count}};
    while (!pending.empty()) {
        if (pending.back().left == 0) {
            pending.pop_back();
            continue;
        }
        --pending.back().left;
        Handle into = pending.back().list;
        uint8_t bytes[sizeof(ListItem)] = {};
        if (!in.Bytes(bytes, kOldItemSize)) return false;
        ListItem item{};
        if (bytes[3] & 0x80) {
            if (!in.Bytes(bytes + kOldItemSize, sizeof bytes - kOldItemSize)) return false;
            std::memcpy(&item, bytes, sizeof item);
        } else {
            std::memcpy(&item.clipId, bytes, 2);
            item.selected = (bytes[15] & 0x08) ? 1 : 0;
            std::memcpy(&item.posX, bytes + 17, 4);
        }
        item.recordFlags |= kRecordFlagFull;
        item.comments = item.folderName = item.subItems = 0;
        item.folderWindow = 0;
        Handle comments = 0;
        if (!ReadBlock(in, &comments)) return false;
        item.comments = comments;
        uint16_t entries = 0;
        if (item.kind == 0) {
            auto clip = clips.find(item.clipId);
            if (clip == clips.end()) {
                HostDisposeHandle(item.comments);
                continue;
            }
            item.clipId = clip->second;
            HostRetainClip(item.clipId);
        } else {
            item.kind = 1;
            item.clipId = 0;
            item.subItems = HostNewHandle(0);
            in.outOfMemory = in.outOfMemory || !item.subItems;
            Handle name = 0;
            bool read = item.subItems && ReadBlock(in, &name);
            item.folderName = name;
            if (!read || !in.Read(&entries)) {
                ReleaseItemRecord(item);
                return false;
            }
        }
        if (HostInsertRecord(kAppendIndex, into, kListItemSize, &item) != kErrNone) {
            ReleaseItemRecord(item);
            return false;
        }
        if (item.kind != 0) pending.push_back({item.subItems, entries});
    }
    return true;
}

}  // namespace

HostErr ReadLibraryItems(FileRef file, Handle list) {
    std::string path = FilePath(file);
    std::ifstream stream(path, std::ios::binary);
    if (path.empty() || !stream) return kErrFileNotFound;
    stream.seekg(0, std::ios::end);
    if (stream.tellg() > kLibrarySizeLimit) return kErrBadFile;
    stream.seekg(0, std::ios::beg);
    Reader in(std::vector<uint8_t>(std::istreambuf_iterator<char>(stream), {}));
    uint32_t magic;
    int32_t version, directory, reserved, entries;
    if (!in.Read(&magic) || !in.Read(&version) || !in.Read(&directory)) return kErrEndOfFile;
    if (magic != kLibraryMagic || version < kLibraryVersionOld || version > kLibraryVersion || directory == 0) return kErrBadFile;
    if (!in.Seek(directory) || !in.Read(&reserved) || !in.Read(&entries)) return kErrEndOfFile;
    if (entries < 0 || entries > kDirectoryEntryLimit || static_cast<size_t>(entries) * 32 > in.Left()) return kErrBadFile;
    std::vector<Chunk> chunks;
    for (int32_t i = 0; i < entries; ++i) {
        uint8_t e[32] = {};
        if (!in.Bytes(e, sizeof e)) return kErrEndOfFile;
        Chunk c;
        std::memcpy(&c.type, e, 4);
        std::memcpy(&c.id, e + 4, 4);
        std::memcpy(&c.offset, e + 8, 4);
        chunks.push_back(c);
    }

    std::string libraryDirectory = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    IdMap files, clips;
    HostErr err = kErrNone;
    if (!ReadChunk(chunks, kChunkFILE, in, [&] { return ReadFiles(in, libraryDirectory, &files); }) ||
        !ReadChunk(chunks, kChunkCLIP, in, [&] { return ReadClips(in, files, &clips); }) ||
        !ReadChunk(chunks, kChunkPROJ, in, [&] { return ReadItems(in, list, clips); }))
        err = in.outOfMemory ? kErrNoMemory : kErrEndOfFile;
    std::vector<ClipId> read;
    for (auto [id, clip] : clips) read.push_back(clip);
    ApplyStoredClipNames(path, read);
    // The creation references: clips no item took go away with them.
    for (auto [id, clip] : clips) HostDisposeClip(clip);
    return err;
}

}  // namespace kv
