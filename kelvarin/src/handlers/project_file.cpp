// The host's project file: a text file, one entry per line, fields
// separated by tabs, lines ended by LF or CR LF.
//
//   KVPROJ 1                                     the first line
//   clip<TAB>path<TAB>comment 1<TAB>comment 2<TAB>comment 3
//   folder<TAB>name                              the entries up to its "end" are the folder's
//   end
//
// A relative path is taken from the project file's directory. In comments
// and names "\t", "\n" and "\\" stand for a tab, a line break and a
// backslash; paths are taken as they are. Missing fields are empty. Lines
// that cannot be read (unknown entry, a file that is not there or not
// media) are skipped; an "end" without its folder is ignored and folders
// left open at the end of the file are closed there.
//
// Import modes (COMP 33, p3): -2 takes the clips only, the contents of
// folders put in their place; any other mode keeps the folders.
#include "handlers/handlers.h"
#include <kelvarin/item_record.h>

#include "core/file_refs.h"
#include "core/paths.h"
#include "host/host_state.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace kv {
namespace {

constexpr const char* kProjectMagic = "KVPROJ 1";
constexpr size_t kLineLimit = 8192;
constexpr size_t kFolderDepthLimit = 64;
constexpr int kEntryLimit = 100000;
constexpr size_t kNameLimit = 31;
constexpr int16_t kClipsOnly = -2;

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return fields;
}

std::string Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            char c = text[++i];
            out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string Directory(const std::string& path) {
    size_t slash = path.find_last_of(IsDosPath(path.c_str()) ? "/\\" : "/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool IsAbsolute(const std::string& path) { return !path.empty() && (path[0] == '/' || IsDosPath(path.c_str())); }

Handle TextBlock(const std::string& text) {
    return HostNewHandleFromData(text.c_str(), static_cast<int32_t>(text.size() + 1));
}

Handle CommentsBlock(const std::vector<std::string>& fields) {
    std::string texts;
    for (size_t i = 2; i < 5; ++i) {
        if (i < fields.size()) texts += Unescape(fields[i]);
        texts += '\0';
    }
    return HostNewHandleFromData(texts.data(), static_cast<int32_t>(texts.size()));
}

// A clip record for a media path, or false when the path is no media the host can read.
bool MakeClipItem(const std::string& path, const std::vector<std::string>& fields, ItemRecord* item, HostErr* err) {
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
    if (!file) return false;
    MediaInfo media;
    if (HostGetMediaInfo(file, &media, 0) != kErrNone || !(HostGetTypeClass(HostGetFileType(file)) & 0x3FF)) {
        HostReleaseFileRef(file);
        return false;
    }
    int32_t markers[12];
    NewClipTimes(file, markers);
    ClipId clip = HostCreateClip(file, markers);
    if (!clip) {
        HostReleaseFileRef(file);
        *err = kErrNoMemory;
        return false;
    }
    Handle comments = CommentsBlock(fields);
    if (!comments) {
        HostDisposeClip(clip);
        *err = kErrNoMemory;
        return false;
    }
    *item = ItemRecord{};
    item->clipId = clip;
    item->recordFlags = kItemRecordFull;
    item->comments = comments;
    return true;
}

struct OpenFolder {
    Handle list;
    bool kept;  // false: a folder whose entries go to the list above (clips only)
};

}  // namespace

bool IsProjectFile(const char* linuxPath) {
    std::ifstream in(linuxPath, std::ios::binary);
    char head[16] = {};
    in.read(head, static_cast<std::streamsize>(std::strlen(kProjectMagic)));
    return in.gcount() == static_cast<std::streamsize>(std::strlen(kProjectMagic)) &&
           std::memcmp(head, kProjectMagic, std::strlen(kProjectMagic)) == 0;
}

TypeCode DocumentFileType(const char* path) {
    return path && IsProjectFile(LinuxPath(path).c_str()) ? kTypePROJ : kTypeLIBR;
}

HostErr ReadProjectFile(FileRef file, Handle list, int16_t mode) {
    std::string path = FilePath(file);
    std::ifstream in(path, std::ios::binary);
    if (path.empty() || !in) return kErrFileNotFound;
    std::string line;
    if (!std::getline(in, line)) return kErrEndOfFile;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line != kProjectMagic) return kErrBadFile;

    std::string base = Directory(HostGetFileInfo(file) ? FileInfo(file)->spec.path : "");
    std::vector<OpenFolder> folders{{list, true}};
    HostErr err = kErrNone;
    int entries = 0;
    while (err == kErrNone && entries < kEntryLimit && std::getline(in, line)) {
        if (line.size() > kLineLimit) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> fields = Fields(line);
        Handle target = folders.back().list;
        ItemRecord item{};
        if (fields[0] == "clip" && fields.size() >= 2 && !fields[1].empty()) {
            std::string media = IsAbsolute(fields[1]) ? fields[1] : base + fields[1];
            if (!MakeClipItem(media, fields, &item, &err)) continue;
        } else if (fields[0] == "folder") {
            if (folders.size() >= kFolderDepthLimit) {
                err = kErrBadFile;
                break;
            }
            if (mode == kClipsOnly) {
                folders.push_back({target, false});
                continue;
            }
            std::string name = fields.size() >= 2 ? Unescape(fields[1]) : "";
            if (name.size() > kNameLimit) name.resize(kNameLimit);
            item.recordFlags = kItemRecordFull;
            item.kind = 1;
            item.comments = HostNewHandleFromData("\0\0\0", 3);
            item.folderName = TextBlock(name);
            item.subItems = HostNewHandle(0);
            if (!item.comments || !item.folderName || !item.subItems) {
                ReleaseItemRecord(item);
                err = kErrNoMemory;
                break;
            }
        } else if (fields[0] == "end") {
            if (folders.size() > 1) folders.pop_back();
            continue;
        } else {
            continue;
        }
        err = HostInsertRecord(0x7fff, target, kItemRecordSize, &item);
        if (err != kErrNone) {
            ReleaseItemRecord(item);
            break;
        }
        ++entries;
        if (item.kind == 1) folders.push_back({item.subItems, true});
    }
    return err;
}

}  // namespace kv
