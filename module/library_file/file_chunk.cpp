#include "library_file/file_chunk.h"

#include "base/host_library.h"
#include "library_file/chunk_directory.h"
#include "library_file/files_ahead.h"
#include "library_file/reader_limits.h"
#include "library_file/locate_file.h"
#include "library_file/stored_text.h"

#include <cstring>

namespace {

bool IsSynthetic(TypeCode type) { return type == kTypeCOLR || type == kTypeLAYR; }

// Reads the record's name into a path buffer. A name longer than the buffer
// is cut (the cut path is then looked for like any missing file).
HostErr ReadFileName(FileReader* reader, char* path, uint16_t* nameLength) {
    std::memset(path, 0, kPathBufferSize);
    HostErr err = ReadU16(reader, nameLength);
    if (err != kErrNone) return err;
    int32_t kept = *nameLength < kPathBufferSize ? *nameLength : kPathBufferSize - 1;
    err = ReadBytes(reader, path, kept);
    if (err == kErrNone) err = SkipBytes(reader, *nameLength - kept);
    path[kPathBufferSize - 1] = '\0';
    DecodeStoredText(path, kPathBufferSize);
    return err;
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
                    TypeCode notifyTarget) {
    LibraryFileRecord record;
    char path[kPathBufferSize];
    uint16_t nameLength = 0;
    HostErr err = ReadRecord(reader, &record);
    if (err == kErrNone) err = ReadFileName(reader, path, &nameLength);
    if (err != kErrNone) return err;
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
        err = ReadOneFile(reader, searchDirectories.get(), &placeholder, fileMap, notifyTarget);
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
