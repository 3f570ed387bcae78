#include "library_file/file_reader.h"

#include "library_file/library_format.h"

#include <limits>

namespace {

// Whether the byte at offset exists. The host has no seek to the end, so the
// length is found by probing: a read past the end fails.
bool CanReadByteAt(int16_t fileNumber, int32_t offset) {
    uint8_t byte = 0;
    return HostSetFilePos(fileNumber, 1, offset) == kErrNone && HostRead(fileNumber, 1, &byte) == kErrNone;
}

// FIXME: use HostGetFileLength once the host provides it; probing costs a few dozen seeks.
int32_t MeasureFileLength(int16_t fileNumber) {
    constexpr int32_t kMaxLength = std::numeric_limits<int32_t>::max();
    if (!CanReadByteAt(fileNumber, 0)) return 0;
    // Invariant: the file holds at least `low` bytes and fewer than `high`.
    int32_t low = 1;
    int32_t high = 4096;
    while (CanReadByteAt(fileNumber, high - 1)) {
        low = high;
        if (high > kMaxLength / 2) {
            if (CanReadByteAt(fileNumber, kMaxLength - 1)) return kMaxLength;
            high = kMaxLength;
            break;
        }
        high *= 2;
    }
    while (high - low > 1) {
        int32_t middle = low + (high - low) / 2;
        if (CanReadByteAt(fileNumber, middle - 1)) {
            low = middle;
        } else {
            high = middle;
        }
    }
    return low;
}

}  // namespace

bool StartFileReader(int16_t fileNumber, FileReader* reader) {
    reader->fileNumber = fileNumber;
    reader->length = MeasureFileLength(fileNumber);
    reader->position = 0;
    return HostSetFilePos(fileNumber, 1, 0) == kErrNone;
}

int32_t BytesLeft(const FileReader& reader) { return reader.length - reader.position; }

bool HasBytes(const FileReader& reader, int64_t count) { return count >= 0 && count <= BytesLeft(reader); }

HostErr SeekTo(FileReader* reader, int32_t offset) {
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
    return SeekTo(reader, reader->position + count);
}

HostErr ReadU16(FileReader* reader, uint16_t* value) {
    uint8_t bytes[2];
    HostErr err = ReadBytes(reader, bytes, 2);
    if (err == kErrNone) *value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
    return err;
}

HostErr ReadI32(FileReader* reader, int32_t* value) {
    uint8_t bytes[4];
    HostErr err = ReadBytes(reader, bytes, 4);
    if (err == kErrNone) {
        uint32_t u = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                     (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
        *value = static_cast<int32_t>(u);
    }
    return err;
}
