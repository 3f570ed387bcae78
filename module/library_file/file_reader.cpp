/*
 * Reads an open file through a cursor that knows the file's length, so a request past the end
 * gives kErrLibraryDamaged without reaching the host. The position kept here mirrors the host's
 * file position, so reads and seeks on the file should go through these functions.
 */
#include "library_file/file_reader.h"

#include "library_file/reader_limits.h"

bool StartFileReader(int16_t fileNumber, FileReader* reader) {
    reader->fileNumber = fileNumber;
    reader->length = HostGetFileLength(fileNumber);
    reader->position = 0;
    return reader->length >= 0 && HostSetFilePos(fileNumber, 1, 0) == kErrNone;
}

int32_t BytesLeft(const FileReader& reader) { return reader.length - reader.position; }

// The 64-bit count lets callers pass a computed size without narrowing it first; a negative count
// is refused.
bool HasBytes(const FileReader& reader, int64_t count) { return count >= 0 && count <= BytesLeft(reader); }

HostErr SeekTo(FileReader* reader, int32_t offset) {
    // An offset equal to the length is allowed: it is the end of the file, where only empty reads
    // succeed.
    if (offset < 0 || offset > reader->length) return kErrLibraryDamaged;
    HostErr err = HostSetFilePos(reader->fileNumber, 1, offset);
    if (err != kErrNone) return err;
    reader->position = offset;
    return kErrNone;
}

HostErr ReadBytes(FileReader* reader, void* dest, int32_t count) {
    if (!HasBytes(*reader, count)) return kErrLibraryDamaged;
    if (count == 0) return kErrNone;
    HostErr err = HostRead(reader->fileNumber, count, dest);
    if (err != kErrNone) return err;
    reader->position += count;
    return kErrNone;
}

HostErr SkipBytes(FileReader* reader, int32_t count) {
    if (!HasBytes(*reader, count)) return kErrLibraryDamaged;
    // The sum cannot overflow, since HasBytes has bounded it by the file's length.
    return SeekTo(reader, reader->position + count);
}

HostErr ReadU16(FileReader* reader, uint16_t* value) {
    uint8_t bytes[2];
    HostErr err = ReadBytes(reader, bytes, 2);
    // Low byte first, whatever the machine's order: bytes 34 12 (hex) give 0x1234. On an error
    // value is left untouched.
    if (err == kErrNone) *value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return err;
}

HostErr ReadI32(FileReader* reader, int32_t* value) {
    uint8_t bytes[4];
    HostErr err = ReadBytes(reader, bytes, 4);
    if (err == kErrNone) {
        // Assembled unsigned so that the top byte can reach the sign bit: four bytes FF give -1.
        uint32_t u = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                     (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        *value = static_cast<int32_t>(u);
    }
    return err;
}
