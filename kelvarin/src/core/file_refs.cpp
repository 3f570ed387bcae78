// File references, their information records and the documents' modified flags.
#include "core/file_refs.h"

#include "core/memory.h"
#include "core/paths.h"
#include "host/journal.h"
#include "media/probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace kv {
namespace {

constexpr int kRefLimit = 32767;

struct FileEntry {
    bool live = false;
    bool floating = false;  // only the host's own count: nobody took it yet
    uint16_t count = 0;
    Handle info = 0;        // HostFileInfo, host-owned
    Handle openRecord = 0;  // HostOpenFileRecord for HostFindOpenFile, host-owned, made when asked
    bool mediaKnown = false;
    HostErr mediaError = kErrNone;
};

struct FileRefState {
    std::vector<FileEntry> entries = std::vector<FileEntry>(kRefLimit + 1);
    int next = 1;
    int live = 0;
    int32_t limit = kDefaultFileCapacity;
    uint8_t untitledModified = 0;
};

FileRefState& State() {
    static FileRefState state;
    return state;
}

FileEntry* Entry(FileRef file) {
    if (file <= 0) return nullptr;
    FileEntry& e = State().entries[static_cast<size_t>(file)];
    return e.live ? &e : nullptr;
}

FileEntry& LiveEntry(FileRef file, const char* operation) {
    FileEntry* e = Entry(file);
    if (!e) MemoryMisuse(operation, "not a live file reference:", static_cast<uint16_t>(file));
    return *e;
}

HostFileInfo* InfoOf(FileEntry& e) { return static_cast<HostFileInfo*>(HostHandlePtr(e.info)); }

void Forget(FileRef file, FileEntry& e) {
    CloseFilesOf(file);
    HostDisposeHandle(e.info);
    HostDisposeHandle(e.openRecord);
    e = FileEntry{};
    --State().live;
}

void StampFromDisk(HostFileInfo* info) {
    std::memset(info->stamp, 0, sizeof info->stamp);
    struct stat st;
    std::string path = LinuxPath(info->spec.path);
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return;
    uint32_t size = static_cast<uint32_t>(st.st_size);
    uint64_t time = static_cast<uint64_t>(st.st_mtime);
    std::memcpy(info->stamp, &size, 4);
    std::memcpy(info->stamp + 4, &time, 8);
}

void SetPath(HostFileInfo* info, const char* path) {
    std::memset(&info->spec, 0, sizeof info->spec);
    if (path) std::strncpy(info->spec.path, path, sizeof info->spec.path - 1);
}

// Media of a file that has no disk file: a colour matte or a layer is a
// still picture of the default duration; anything else is unreadable.
HostErr SyntheticMedia(TypeCode type, MediaInfo* media) {
    std::memset(media, 0, sizeof *media);
    if (type != kTypeCOLR && type != kTypeLAYR) return kErrFileNotFound;
    media->format = type;
    media->mediaFlags = kClipHasVideo;
    media->colourDepth = 24;
    media->frameRect[2] = 320;
    media->frameRect[3] = 240;
    return kErrNone;
}

void ProbeInto(FileEntry& e) {
    HostFileInfo* info = InfoOf(e);
    MediaInfo media{};
    HostErr err;
    if (info->identity != 0) {
        err = SyntheticMedia(info->fileType, &media);
    } else {
        std::string path = LinuxPath(info->spec.path);
        err = HostFileExists(info->spec.path, 0, 0, 0) ? ProbeMediaFile(path.c_str(), info->fileType, &media)
                                                       : kErrFileNotFound;
    }
    info = InfoOf(e);
    info->media = media;
    if (err == kErrNone) {
        info->mediaFormat = media.format;
        info->colourDepth = media.colourDepth;
        info->mediaFlags = media.mediaFlags;
        bool still = (media.mediaFlags & kClipHasVideo) && media.length == 0;
        info->defaultDuration = still ? 1 : 0;
        info->fileFlags = static_cast<uint8_t>(still ? (info->fileFlags | 1) : (info->fileFlags & ~1));
    } else {
        info->mediaFormat = 0;
        info->colourDepth = 0;
        info->mediaFlags = 0;
        info->defaultDuration = 0;
        info->fileFlags = static_cast<uint8_t>(info->fileFlags & ~1);
    }
    e.mediaKnown = true;
    e.mediaError = err;
}

}  // namespace

HostFileInfo* FileInfo(FileRef file) {
    FileEntry* e = Entry(file);
    return e ? InfoOf(*e) : nullptr;
}

bool IsLiveFileRef(FileRef file) { return Entry(file) != nullptr; }

std::string FilePath(FileRef file) {
    HostFileInfo* info = FileInfo(file);
    if (!info || info->identity != 0) return "";
    return LinuxPath(info->spec.path);
}

const MediaInfo* KnownMedia(FileRef file) {
    FileEntry* e = Entry(file);
    if (!e) return nullptr;
    if (!e->mediaKnown) ProbeInto(*e);
    return &InfoOf(*e)->media;
}

int LiveFileRefs() {
    int taken = 0;
    for (const FileEntry& e : State().entries) {
        if (e.live && !e.floating) ++taken;
    }
    return taken;
}

void StartFileRefs() {
    StopFileRefs();
}

void StopFileRefs() {
    FileRefState& s = State();
    StopFiles();
    for (FileEntry& e : s.entries) {
        // The blocks themselves go with the memory table.
        e = FileEntry{};
    }
    s.live = 0;
    s.limit = kDefaultFileCapacity;
    s.untitledModified = 0;
}

void SetFileCapacity(int32_t capacityLeft) { State().limit = State().live + (capacityLeft > 0 ? capacityLeft : 0); }

}  // namespace kv

using kv::FileEntry;

FileRef HostOpenFileRef(const char* path, int32_t identity, int16_t, TypeCode type) {
    kv::FileRefState& s = kv::State();
    if (identity == 0 && !HostFileExists(path, 0, 0, 0)) return 0;
    if (s.live >= s.limit || s.live >= kv::kRefLimit) return 0;
    if (type == 0 && identity == 0) type = HostDetectFileType(path);
    Handle info = kv::NewHostBlock(sizeof(HostFileInfo));
    if (!info) return 0;
    int file = s.next;
    while (s.entries[static_cast<size_t>(file)].live) file = file >= kv::kRefLimit ? 1 : file + 1;
    s.next = file >= kv::kRefLimit ? 1 : file + 1;
    FileEntry& e = s.entries[static_cast<size_t>(file)];
    e.live = true;
    e.floating = true;
    e.count = 1;
    e.info = info;
    ++s.live;
    auto* record = static_cast<HostFileInfo*>(HostHandlePtr(info));
    kv::SetPath(record, path);
    record->fileType = type;
    record->refCount = 1;
    record->identity = identity;
    if (identity == 0) kv::StampFromDisk(record);
    return static_cast<FileRef>(file);
}

FileRef HostMakeFileRef(const void* spec, TypeCode type) {
    if (!spec) return 0;
    FileSpec copy;
    std::memcpy(&copy, spec, sizeof copy);
    copy.path[sizeof copy.path - 1] = '\0';
    return HostOpenFileRef(copy.path, 0, 0, type);
}

void HostRetainFileRef(FileRef file) {
    if (file == 0 || file == kv::kNoFile) return;
    FileEntry& e = kv::LiveEntry(file, "HostRetainFileRef");
    if (e.floating) {
        e.floating = false;
    } else {
        if (e.count == UINT16_MAX) kv::MemoryMisuse("HostRetainFileRef", "too many references to file", file);
        ++e.count;
    }
    kv::InfoOf(e)->refCount = e.count;
}

void HostReleaseFileRef(FileRef file) {
    if (file == 0 || file == kv::kNoFile) return;
    FileEntry& e = kv::LiveEntry(file, "HostReleaseFileRef");
    if (--e.count == 0) {
        kv::Forget(file, e);
        return;
    }
    kv::InfoOf(e)->refCount = e.count;
}

Handle HostFindOpenFile(const char* path, int32_t, int16_t, TypeCode type) {
    if (!path || !*path) return 0;
    std::string wanted = kv::CanonicalPath(path);
    kv::FileRefState& s = kv::State();
    // The newest reference first: that is the document opened last.
    for (int pass = 0; pass < 2; ++pass) {
        for (int file = kv::kRefLimit; file >= 1; --file) {
            FileEntry& e = s.entries[static_cast<size_t>(file)];
            if (!e.live || e.floating != (pass == 1)) continue;
            HostFileInfo* info = kv::InfoOf(e);
            if (info->identity != 0 || (type != 0 && info->fileType != type)) continue;
            if (kv::CanonicalPath(info->spec.path) != wanted) continue;
            if (!e.openRecord) e.openRecord = kv::NewHostBlock(sizeof(HostOpenFileRecord));
            auto* record = static_cast<HostOpenFileRecord*>(HostHandlePtr(e.openRecord));
            record->fileType = kv::InfoOf(e)->fileType;
            record->fileRef = static_cast<FileRef>(file);
            return e.openRecord;
        }
    }
    return 0;
}

void HostGetFileSpec(FileRef file, void* spec) {
    if (!spec) return;
    HostFileInfo* info = kv::FileInfo(file);
    if (!info) {
        std::memset(spec, 0, sizeof(FileSpec));
        return;
    }
    std::memcpy(spec, &info->spec, sizeof(FileSpec));
}

void HostSetFileSpec(FileRef file, const void* spec) {
    if (!spec) return;
    FileEntry& e = kv::LiveEntry(file, "HostSetFileSpec");
    FileSpec copy;
    std::memcpy(&copy, spec, sizeof copy);
    copy.path[sizeof copy.path - 1] = '\0';
    kv::CloseFilesOf(file);
    HostFileInfo* info = kv::InfoOf(e);
    info->spec = copy;
    info->identity = 0;
    kv::StampFromDisk(info);
    e.mediaKnown = false;
}

void HostSetFileStamp(FileRef file, const uint8_t stamp[12]) {
    HostFileInfo* info = kv::FileInfo(file);
    if (info && stamp) std::memcpy(info->stamp, stamp, sizeof info->stamp);
}

TypeCode HostGetFileType(FileRef file) {
    HostFileInfo* info = kv::FileInfo(file);
    return info ? info->fileType : 0;
}

TypeCode HostGetFileFormat(FileRef file) {
    const MediaInfo* media = kv::KnownMedia(file);
    if (!media) return 0;
    return media->format ? media->format : HostGetFileType(file);
}

Handle HostGetFileInfo(FileRef file) {
    FileEntry* e = kv::Entry(file);
    return e ? e->info : 0;
}

HostErr HostGetMediaInfo(FileRef file, MediaInfo* info, int16_t refresh) {
    FileEntry* e = kv::Entry(file);
    if (!e) {
        if (info) std::memset(info, 0, sizeof *info);
        return kErrFileNotFound;
    }
    if (refresh || !e->mediaKnown) kv::ProbeInto(*e);
    if (info) *info = kv::InfoOf(*e)->media;
    return e->mediaError;
}

int16_t HostIsFileModified(FileRef file) {
    if (file == kv::kNoFile) return kv::State().untitledModified;
    HostFileInfo* info = kv::FileInfo(file);
    return info ? info->modified : 0;
}

void HostSetFileModified(FileRef file, uint8_t flag) {
    if (file == kv::kNoFile) {
        kv::State().untitledModified = flag;
        return;
    }
    HostFileInfo* info = kv::FileInfo(file);
    if (info) info->modified = flag;
}

void HostFileChanged(FileRef file) { kv::RecordHostCall("HostFileChanged", file); }

int32_t HostGetCapacityLeft() {
    kv::FileRefState& s = kv::State();
    int32_t left = s.limit - s.live;
    return left > 0 ? left : 0;
}
