// The bounded little-endian reader every byte of a library file goes
// through. It knows the file's length and its own position, so a read or a
// seek past the end is an error before anything is read or allocated, and a
// short read is never a garbage value.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>

struct FileReader {
    int16_t fileNumber = -1;  // from HostOpenFile
    int32_t length = 0;       // bytes in the file
    int32_t position = 0;     // offset of the next byte read
};

// A reader at offset 0 of an open file; false when its length is unknown or it cannot be positioned.
bool StartFileReader(int16_t fileNumber, FileReader* reader);

int32_t BytesLeft(const FileReader& reader);
// True when count more bytes (count >= 0) lie between the position and the end.
bool HasBytes(const FileReader& reader, int64_t count);

// Each returns 0 or the error that ends the reading.
HostErr SeekTo(FileReader* reader, int32_t offset);
HostErr ReadBytes(FileReader* reader, void* dest, int32_t count);
HostErr SkipBytes(FileReader* reader, int32_t count);
HostErr ReadU16(FileReader* reader, uint16_t* value);
HostErr ReadI32(FileReader* reader, int32_t* value);

template <typename Record>
HostErr ReadRecord(FileReader* reader, Record* record) {
    return ReadBytes(reader, record, static_cast<int32_t>(sizeof(Record)));
}
