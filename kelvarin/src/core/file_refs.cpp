// File references, their information records and the documents' modified flags.
#include "core/file_refs.h"

#include "core/clips.h"
#include "core/id_table.h"
#include "core/memory.h"
#include "core/paths.h"
#include "host/journal.h"
#include "media/probe.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>

namespace kv {
namespace {

// One live reference. floating stays at or below count, and the difference is the number of
// holders that have taken the reference. Both handles are disposed of in Forget.
struct FileEntry {
    // The holders' count plus the opens nobody has taken over yet ("floating"):
    // the first holder of an open takes its count over instead of adding one.
    uint32_t count = 0;
    uint32_t floating = 0;
    std::string key;        // the canonical path; "" for a file without a disk file
    Handle info = 0;        // HostFileInfo, host-owned
    Handle openRecord = 0;  // HostOpenFileRecord for HostFindOpenFile, host-owned, made when asked
    // Set after a probe whether it succeeded or not, so mediaError is the remembered answer until
    // a refresh or a new path.
    bool mediaKnown = false;
    HostErr mediaError = kErrNone;
    std::optional<UnreadPart> unread;
};

struct FileRefState {
    IdTable<FileEntry, 32767> entries;
    std::unordered_map<std::string, FileRef> byPath;  // one reference per open disk file
    // The highest number of live entries at which opens stop. SetFileCapacity moves it, and
    // StopFileRefs puts it back to capacity.
    int32_t limit = kMaxFileCapacity;
    int32_t capacity = kMaxFileCapacity;  // what the host was started with
    uint8_t untitledModified = 0;
};

FileRefState& State() {
    static FileRefState state;
    return state;
}

FileEntry* Entry(FileRef file) { return State().entries.find(file); }

FileEntry& LiveEntry(FileRef file, const char* operation) {
    FileEntry* e = Entry(file);
    if (!e) MemoryMisuse(operation, "not a live file reference:", static_cast<uint16_t>(file));
    return *e;
}

HostFileInfo* InfoOf(FileEntry& e) { return static_cast<HostFileInfo*>(HostHandlePtr(e.info)); }

// Erases the path only if it is listed for this very reference. After HostSetFileSpec two
// references can share a key with just the first one listed, and dropping the second must leave
// the first findable.
void Unlist(const std::string& key, FileRef file) {
    auto open = State().byPath.find(key);
    if (open != State().byPath.end() && open->second == file) State().byPath.erase(open);
}

// Removing the entry comes last because e lives in the table and its handles and key are needed
// until then. The caller must not touch e afterwards.
void Forget(FileRef file, FileEntry& e) {
    CloseFilesOf(file);
    HostDisposeHandle(e.info);
    HostDisposeHandle(e.openRecord);
    Unlist(e.key, file);
    State().entries.remove(file);
}

// The record shows the count as a 16-bit field; the host's own count is wider.
void ShowCount(FileEntry& e) {
    // Stops at the top instead of wrapping: a count of 70000 shows as 65535, not 4464.
    InfoOf(e)->refCount = static_cast<uint16_t>(e.count < UINT16_MAX ? e.count : UINT16_MAX);
}

// The stamp of the file the record's path names, as found there.
void StampFrom(const FoundPath& found, HostFileInfo* info) {
    // Bytes 0 to 3 take the low 32 bits of the size and bytes 4 to 11 the modification time in
    // whole seconds. A file that could not be stated keeps an all-zero stamp.
    std::memset(info->stamp, 0, sizeof info->stamp);
    if (!found.stated) return;
    uint32_t size = static_cast<uint32_t>(found.st.st_size);
    uint64_t time = static_cast<uint64_t>(found.st.st_mtime);
    std::memcpy(info->stamp, &size, 4);
    std::memcpy(info->stamp + 4, &time, 8);
}

void SetPath(HostFileInfo* info, const char* path) {
    // Clearing the whole spec first also supplies the terminator, as strncpy is given one byte
    // less than the field and writes none when the path fills it.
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

// Fills the record's media fields from a probe, or from SyntheticMedia when identity is not 0, and
// remembers the result. Only kErrFileNotFound marks the file offline; a file that is there but
// cannot be read stays online with its error kept in mediaError.
void ProbeInto(FileEntry& e) {
    HostFileInfo* info = InfoOf(e);
    MediaInfo media{};
    HostErr err;
    bool offline;
    if (info->identity != 0) {
        err = SyntheticMedia(info->fileType, &media);
        offline = err == kErrFileNotFound;  // a media file that had no name
    } else {
        const FoundPath found = FindPath(info->spec.path);
        err = found.linux.empty() ? kErrFileNotFound
                                  : ProbeMediaFile(found.linux.c_str(), info->fileType, found.regular() ? &found.st : nullptr, &media);
        offline = err == kErrFileNotFound;
    }
    info = InfoOf(e);
    info->fileFlags = static_cast<uint8_t>(offline ? (info->fileFlags | kFileOffline) : (info->fileFlags & ~kFileOffline));
    info->media = media;
    if (err == kErrNone) {
        info->mediaFormat = media.format;
        info->colourDepth = media.colourDepth;
        info->mediaFlags = media.mediaFlags;
        // Video of length 0 counts as a still picture. A colour matte from SyntheticMedia has a
        // zeroed length, so it gets defaultDuration 1 and the lowest file flag set.
        bool still = (media.mediaFlags & kClipHasVideo) && media.length == 0;
        info->defaultDuration = still ? 1 : 0;
        info->fileFlags = static_cast<uint8_t>(still ? (info->fileFlags | 1) : (info->fileFlags & ~1));
    } else {
        // Clears what an earlier successful probe left in the record, so a file that has become
        // unreadable does not keep its old format and flags.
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

// The pointer leads into the host-owned record, so it must not be kept past the reference's last
// release. It is also returned after a failed probe; null means only that the reference is not
// live.
const MediaInfo* KnownMedia(FileRef file) {
    FileEntry* e = Entry(file);
    if (!e) return nullptr;
    if (!e->mediaKnown) ProbeInto(*e);
    return &InfoOf(*e)->media;
}

uint32_t FileReferences(FileRef file) {
    FileEntry* e = Entry(file);
    return e ? e->count : 0;
}

int LiveFileRefs() {
    int taken = 0;
    State().entries.forEach([&](int, const FileEntry& e) {
        // With count 2 and floating 2 nobody has taken the file, so it is left out; one
        // HostRetainFileRef makes floating 1 and it is counted.
        if (e.count > e.floating) ++taken;
    });
    return taken;
}

void StartFileRefs(int32_t capacity) {
    // Stopping first matters: it resets limit to the old capacity, so the new values have to be
    // set after it.
    StopFileRefs();
    State().capacity = capacity < 1 ? 1 : capacity > kMaxFileCapacity ? kMaxFileCapacity : capacity;
    State().limit = State().capacity;
}

void StopFileRefs() {
    FileRefState& s = State();
    StopFiles();
    // The blocks themselves go with the memory table.
    s.entries.clear();
    s.byPath.clear();
    s.limit = s.capacity;
    s.untitledModified = 0;
}

void NoteUnreadPart(FileRef file, const UnreadPart& part) {
    if (FileEntry* e = Entry(file)) e->unread = part;
}

const UnreadPart* UnreadPartOf(FileRef file) {
    FileEntry* e = Entry(file);
    return e && e->unread ? &*e->unread : nullptr;
}

// Capacity is given as room left, not as a total: with 12 live files, 5 sets the limit to 17,
// while 0 or less sets it to 12 and refuses further new files.
void SetFileCapacity(int32_t capacityLeft) { State().limit = State().entries.live() + (capacityLeft > 0 ? capacityLeft : 0); }

}  // namespace kv

using kv::FileEntry;

// Returns 0 on failure. A disk path is first sought in byPath, and only an unlisted one makes a
// new entry and record. The first open gives count 1 and floating 1, a second open of the same
// file 2 and 2, and a retain then leaves 2 and 1.
FileRef HostOpenFileRef(const char* path, int32_t identity, int16_t mode, TypeCode type) {
    kv::FileRefState& s = kv::State();
    // One look at the disk says whether the file is there, names it and stamps it.
    const kv::FoundPath found = identity == 0 ? kv::FindPath(path) : kv::FoundPath{};
    bool missing = identity == 0 && !found.regular();
    if (missing && mode != kOpenOffline) return 0;
    if (std::strlen(path) >= sizeof(FileSpec::path)) return 0;  // it would be cut short: another file, or none
    std::string key = identity == 0 ? kv::CanonicalPath(found) : std::string();
    if (!key.empty()) {
        auto open = s.byPath.find(key);
        // This comes before the capacity check, so a file already open can be opened again when
        // the table is full. The type and mode passed this time are not applied to the existing
        // record.
        if (open != s.byPath.end()) {
            FileEntry& e = *kv::Entry(open->second);
            ++e.count;
            ++e.floating;
            kv::ShowCount(e);
            return open->second;
        }
    }
    if (s.entries.live() >= s.limit) return 0;
    if (type == 0 && identity == 0) type = HostDetectFileType(path);
    Handle info = kv::NewHostBlock(sizeof(HostFileInfo));
    if (!info) return 0;
    FileEntry entry;
    entry.count = 1;
    entry.floating = 1;
    entry.key = key;
    entry.info = info;
    int file = s.entries.add(std::move(entry));
    // The table took no entry, so nothing else owns the new block and it has to be disposed of
    // here.
    if (!file) {
        HostDisposeHandle(info);
        return 0;
    }
    if (!key.empty()) s.byPath[key] = static_cast<FileRef>(file);
    auto* record = static_cast<HostFileInfo*>(HostHandlePtr(info));
    kv::SetPath(record, path);
    record->fileType = type;
    record->refCount = 1;
    record->identity = identity;
    if (identity == 0) {
        // A path too long for the record names another file there.
        const bool whole = path && std::strcmp(record->spec.path, path) == 0;
        kv::StampFrom(whole ? found : kv::FindPath(record->spec.path), record);
    }
    // The flag stays until ProbeInto finds the file, which is how HostGetMediaInfo can tell that
    // media has come back.
    if (missing) record->fileFlags |= kFileOffline;
    return static_cast<FileRef>(file);
}

// Works on a copy so that the path can be given a terminator without writing to the caller's spec.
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
    // Taking over a floating count leaves the total unchanged, because the open has already added
    // it.
    if (e.floating > 0) {
        --e.floating;
    } else {
        if (e.count == UINT32_MAX) kv::MemoryMisuse("HostRetainFileRef", "too many references to file", file);
        ++e.count;
    }
    kv::ShowCount(e);
}

void HostReleaseFileRef(FileRef file) {
    if (file == 0 || file == kv::kNoFile) return;
    FileEntry& e = kv::LiveEntry(file, "HostReleaseFileRef");
    if (--e.count == 0) {
        kv::Forget(file, e);
        return;
    }
    // Releasing opens that nobody took must lower floating as well: count 2 and floating 2 become
    // 1 and 1. With count 3 and floating 1 a release leaves floating alone.
    if (e.floating > e.count) e.floating = e.count;
    kv::ShowCount(e);
}

// Finds by canonical path without raising the count. A type of 0 matches any file. The record
// returned belongs to the host, is reused by later calls for the same reference and goes when the
// reference is forgotten.
Handle HostFindOpenFile(const char* path, int32_t, int16_t, TypeCode type) {
    if (!path || !*path) return 0;
    kv::FileRefState& s = kv::State();
    auto open = s.byPath.find(kv::CanonicalPath(path));
    if (open == s.byPath.end()) return 0;
    FileRef file = open->second;
    FileEntry& e = *kv::Entry(file);
    if (type != 0 && kv::InfoOf(e)->fileType != type) return 0;
    if (!e.openRecord) e.openRecord = kv::NewHostBlock(sizeof(HostOpenFileRecord));
    if (!e.openRecord) return 0;
    auto* record = static_cast<HostOpenFileRecord*>(HostHandlePtr(e.openRecord));
    record->fileType = kv::InfoOf(e)->fileType;
    record->fileRef = file;
    return e.openRecord;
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
    // Open files of the reference still belong to the old path, so they are closed before it
    // changes. Unlisting must likewise come before e.key is overwritten, as it searches by the old
    // key.
    kv::CloseFilesOf(file);
    // The reference now stands for the new path; a path opened under another
    // reference keeps that one.
    kv::Unlist(e.key, file);
    const kv::FoundPath found = kv::FindPath(copy.path);
    e.key = kv::CanonicalPath(found);
    if (!kv::State().byPath.contains(e.key)) kv::State().byPath[e.key] = file;
    HostFileInfo* info = kv::InfoOf(e);
    info->spec = copy;
    info->identity = 0;
    kv::StampFrom(found, info);
    // The media fields still describe the old file, so the next request for media probes the new
    // path. The count and the file type are kept.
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
    // Falls back to the type given at opening when the probe recorded no format.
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
    if (refresh || !e->mediaKnown) {
        // Read before the probe, because ProbeInto rewrites the flag. Clips are refreshed only on
        // the change from offline to online, not on each refresh.
        bool wasOffline = kv::InfoOf(*e)->fileFlags & kFileOffline;
        kv::ProbeInto(*e);
        // Media that came back (relinked, or there again): its clips come online.
        if (wasOffline && !(kv::InfoOf(*e)->fileFlags & kFileOffline)) kv::RefreshClipsOfFile(file);
    }
    if (info) *info = kv::InfoOf(*e)->media;
    // The remembered error is returned even when no probe ran this time, so a failed file keeps
    // failing the same way until refreshed.
    return e->mediaError;
}

int16_t HostIsFileModified(FileRef file) {
    // A document without a file has no entry in the table, so its flag is kept in the shared
    // state, and all such documents share it.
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

// Only notes the call in the journal; the stamp, the media and the modified flag stay as they are.
void HostFileChanged(FileRef file) { kv::RecordHostCall("HostFileChanged", file); }

int32_t HostGetCapacityLeft() {
    kv::FileRefState& s = kv::State();
    int32_t left = s.limit - s.entries.live();
    return left > 0 ? left : 0;
}
