#include "library_file/file_chunk.h"

#include "base/host_library.h"
#include "library_file/chunk_directory.h"
#include "library_file/files_ahead.h"
#include "library_file/reader_limits.h"
#include "library_file/locate_file.h"
#include "library_file/stored_text.h"

#include "base/bounded_text.h"

#include <cstring>
#include <string>

namespace {

bool IsSynthetic(TypeCode type) { return type == kTypeCOLR || type == kTypeLAYR; }

// Reads the record's name (up to its NUL) into a path buffer. A name the
// buffer cannot hold whole, as stored or once decoded, is put in *tooLong
// instead (path is then empty): a cut path would name another file, and the
// library would be saved with it.
HostErr ReadFileName(FileReader* reader, char* path, uint16_t* nameLength, std::string* tooLong) {
    std::memset(path, 0, kPathBufferSize);
    tooLong->clear();
    HostErr err = ReadU16(reader, nameLength);
    if (err != kErrNone) return err;
    if (!HasBytes(*reader, *nameLength)) return kErrLibraryDamaged;
    std::string name(*nameLength, '\0');
    err = ReadBytes(reader, name.data(), *nameLength);
    if (err != kErrNone) return err;
    name.resize(std::strlen(name.c_str()));
    if (!IsValidUtf8(name)) name = Windows1252ToUtf8(name);
    if (name.size() >= static_cast<size_t>(kPathBufferSize))
        *tooLong = std::move(name);
    else
        std::memcpy(path, name.data(), name.size());
    return kErrNone;
}

// The path as an alert names it: whole, or its start and end around "...".
std::string ShownPath(const std::string& path) {
    constexpr size_t kShownHead = 80, kShownTail = 120;
    if (path.size() <= kShownHead + kShownTail) return path;
    size_t head = CutAtCharacter(path.c_str(), path.size(), kShownHead);
    size_t tail = path.size() - kShownTail;
    while (tail < path.size() && IsContinuationByte(path[tail])) ++tail;
    return path.substr(0, head) + "..." + path.substr(tail);
}

// Placeholder identities name files without a disk file; 0 would name a disk file.
int32_t NextPlaceholder(uint32_t* counter) {
    if (++*counter == 0) ++*counter;
    return static_cast<int32_t>(*counter);
}

void MarkAsSoundEffect(FileRef file) {
    Handle info = HostGetFileInfo(file);
    if (!info || HostGetHandleSize(info) < static_cast<int32_t>(sizeof(HostFileInfo))) return;
    LockedBlock<HostFileInfo> record(info);
    record->psfxWordA = 0xFFFF;
    record->psfxWordB = 0x00FF;
    record->mediaFlags = 4;  // neither video nor audio
}

// Opens the reference for one file that is there, has no disk file, or with
// mode kOpenOffline is missing.
HostErr AddFile(const LibraryFileRecord& record, const char* path, int32_t identity, TypeCode type, int16_t mode,
                IdMap* fileMap) {
    FileRef file = HostOpenFileRef(path, identity, mode, type);
    // With room for more files checked before each one, a file the host
    // cannot take means it ran out of memory: the reading stops and says so.
    if (file == 0) return kErrNoMemory;
    // The reading holds the file until its clips hold it; ReadLibraryFile lets go at the end.
    HostRetainFileRef(file);
    HostSetFileStamp(file, record.stamp);
    if (!AddToIdMap(fileMap, record.fileId, static_cast<uint16_t>(file))) {
        HostReleaseFileRef(file);
        return kErrNoMemory;
    }
    MediaInfo info;
    HostGetMediaInfo(file, &info, 1);
    if (type == kTypePSFX) MarkAsSoundEffect(file);
    return kErrNone;
}

HostErr ReadOneFile(FileReader* reader, Handle searchDirectories, uint32_t* placeholder, IdMap* fileMap,
                    TypeCode notifyTarget, LeftOut* leftOut) {
    LibraryFileRecord record;
    char path[kPathBufferSize];
    uint16_t nameLength = 0;
    std::string tooLong;
    HostErr err = ReadRecord(reader, &record);
    if (err == kErrNone) err = ReadFileName(reader, path, &nameLength, &tooLong);
    if (err != kErrNone) return err;
    if (!tooLong.empty()) {
        // The host cannot name the file: it and its clips are left out, and a save over the library asks first.
        ++leftOut->files;
        HostAlertWithText(0, 0, kAlertStrings, kAlertPathTooLong, 0, 0, ShownPath(tooLong).c_str());
        return kErrNone;
    }
    char written[kPathBufferSize];  // a skipped file stays offline under the path it had
    std::memcpy(written, path, sizeof written);

    TypeCode type = record.fileType;
    int32_t identity = 0;
    bool exists = false;
    bool located = false;  // the path may have changed since exists was found
    auto locate = [&] {
        located = true;
        return LocateMissingFile(path, searchDirectories, &type, notifyTarget);
    };
    if (nameLength == 0 || IsSynthetic(type)) {
        identity = NextPlaceholder(placeholder);
        exists = HostFileExists(path, 0, 0, 0);
    } else if (HostFileExists(path, 0, 0, 0)) {
        exists = true;
    } else {
        err = locate();
        exists = HostFileExists(path, 0, 0, 0);
    }
    // A file of another kind than recorded (the user located one) is asked
    // about again; a file of the recorded type is what the library means.
    if (err == kErrNone && exists && type != record.fileType &&
        (HostGetTypeClass(type) & HostGetTypeClass(record.fileType) & kTypeClassMediaMask) == 0) {
        err = locate();
    }
    if (err == kErrNone && !exists && !IsSynthetic(type)) err = locate();
    if (err != kErrNone && err != kErrFileSkipped) return err;
    if (err == kErrNone && (IsSynthetic(type) || (located ? HostFileExists(path, 0, 0, 0) : exists))) {
        if (!IsSynthetic(type)) identity = 0;  // a located file is a disk file, even where the record had no name
        return AddFile(record, path, identity, type, 0, fileMap);
    }
    // Skipped (or located where nothing is): the file, its clips and their
    // entries stay, offline, as the library has them.
    return AddFile(record, written, identity, record.fileType, kOpenOffline, fileMap);
}

}  // namespace

HostErr ReadFileChunk(FileReader* reader, const void* directory, IdMap* fileMap, TypeCode notifyTarget,
                      LeftOut* leftOut) {
    int32_t offset = FindChunk(directory, kChunkFILE, 0);
    if (offset == 0) return kErrNone;
    uint32_t placeholder = GetTickCount();
    HostGetGlobals()->skipMissingFiles = 0;
    TempHandle searchDirectories(NewSearchDirectories(true));
    if (!searchDirectories) return kErrNoMemory;

    AnnounceFiles(reader, offset);
    // What the host found of the announced files holds only while they are opened here.
    struct EndFilesAhead {
        ~EndFilesAhead() { HostEndFilesAhead(); }
    } endFilesAhead;
    uint16_t count = 0;
    HostErr err = SeekTo(reader, offset);
    if (err == kErrNone) err = ReadU16(reader, &count);
    uint16_t read = 0;
    for (; read < count && err == kErrNone && HostGetCapacityLeft() >= kMinCapacityLeft; ++read) {
        HostBusyStep(0, 0);
        err = ReadOneFile(reader, searchDirectories.get(), &placeholder, fileMap, notifyTarget, leftOut);
        if (err == kErrNone) err = HostSendHandlerMessage(kTypeHIDE, kMsgContinueReading, 0, 0, 0, 0);
    }
    // Only when files were left unread for want of capacity.
    if (err == kErrNone && read < count) {
        leftOut->files += count - read;
        HostAlert(0, 0, kAlertStrings, kAlertTooManyFiles, 0, 0);
        HostSendHandlerMessage(notifyTarget, kMsgDocumentChanged, 0, 0, 0, 0);
    }
    return err;
}
