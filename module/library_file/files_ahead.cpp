/*
 * Walks the file records at chunkOffset in order and hands their decoded paths to the host as
 * hints. A failed seek or read ends the walk silently, and paths already announced stay announced.
 */
#include "library_file/files_ahead.h"

#include "library_file/reader_limits.h"
#include "library_file/stored_text.h"

#include <cstring>

void AnnounceFiles(FileReader* reader, int32_t chunkOffset) {
    uint16_t count = 0;
    if (SeekTo(reader, chunkOffset) != kErrNone || ReadU16(reader, &count) != kErrNone || count < 2) return;
    for (uint16_t i = 0; i < count; ++i) {
        LibraryFileRecord record;
        uint16_t nameLength = 0;
        if (ReadRecord(reader, &record) != kErrNone || ReadU16(reader, &nameLength) != kErrNone) return;
        char path[kPathBufferSize] = {};
        // The bytes of a name beyond the buffer are skipped, not left unread, so the next record
        // is read from its own start.
        const int32_t kept = nameLength < kPathBufferSize ? nameLength : kPathBufferSize - 1;
        if (ReadBytes(reader, path, kept) != kErrNone || SkipBytes(reader, nameLength - kept) != kErrNone) return;
        // The same text the file's opening will name it by.
        DecodeStoredText(path, kPathBufferSize);
        // Colour mattes and layers have no disk file.
        if (nameLength == 0 || record.fileType == kTypeCOLR || record.fileType == kTypeLAYR) continue;
        HostProbeFileAhead(path);
    }
}
