// Records in a block: insertion before an index and removal, with the block
// resized to fit. The record to insert may lie inside the list itself, so it
// is copied out before the list moves.
#include <kelvarin/kelvarin.h>

#include <cstring>
#include <vector>

HostErr HostInsertRecord(int16_t index, Handle list, int16_t recordSize, const void* record) {
    if (list == 0 || recordSize <= 0 || index < 0 || !record) return kErrModule;
    int32_t size = HostGetHandleSize(list);
    int32_t count = size / recordSize;
    int32_t at = index >= count ? count : index;  // 0x7fff always lies beyond the end
    std::vector<uint8_t> copy(static_cast<const uint8_t*>(record), static_cast<const uint8_t*>(record) + recordSize);
    int32_t used = count * recordSize;
    HostErr err = HostSetHandleSize(list, used + recordSize + (size - used));
    if (err != kErrNone) return err;
    auto* bytes = static_cast<uint8_t*>(HostHandlePtr(list));
    int32_t offset = at * recordSize;
    std::memmove(bytes + offset + recordSize, bytes + offset, static_cast<size_t>(size - offset));
    std::memcpy(bytes + offset, copy.data(), copy.size());
    return kErrNone;
}

HostErr HostRemoveRecord(int16_t index, Handle list, int16_t recordSize) {
    if (list == 0 || recordSize <= 0 || index < 0) return kErrModule;
    int32_t size = HostGetHandleSize(list);
    int32_t count = size / recordSize;
    if (index >= count) return kErrModule;
    auto* bytes = static_cast<uint8_t*>(HostHandlePtr(list));
    int32_t offset = index * recordSize;
    std::memmove(bytes + offset, bytes + offset + recordSize, static_cast<size_t>(size - offset - recordSize));
    return HostSetHandleSize(list, size - recordSize);
}
