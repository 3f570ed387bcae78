/*
 * Loads a library file's chunk directory into memory, looks chunks up in it and reads
 * length-prefixed blocks. The usual path is to read the directory once, ask FindChunk for an
 * offset, seek there and read the content. Counts and lengths from the file are checked against
 * the bytes present before memory is allocated for them.
 */
#include "library_file/chunk_directory.h"

#include "library_file/reader_limits.h"

#include <cstring>

HostErr ReadChunkDirectory(FileReader* reader, int32_t offset, void** directory) {
    *directory = nullptr;
    // Subtracting from the length avoids overflow in offset plus head size, and a file shorter
    // than the head fails for any offset.
    if (offset < 0 || offset > reader->length - static_cast<int32_t>(sizeof(ChunkDirectoryHead))) return kErrLibraryDamaged;
    HostErr err = SeekTo(reader, offset + 4);
    int32_t count = 0;
    if (err == kErrNone) err = ReadI32(reader, &count);
    if (err != kErrNone) return err;
    // The entries must lie in the file, which also keeps the size in range.
    if (count < 0) return kErrLibraryDamaged;
    // Computed in 64 bits, because a large count times the entry size would overflow 32.
    int64_t size = static_cast<int64_t>(count) * sizeof(ChunkDirectoryEntry) + sizeof(ChunkDirectoryHead);
    if (size > static_cast<int64_t>(reader->length) - offset) return kErrLibraryDamaged;

    void* block = HostNewPtr(static_cast<int32_t>(size));
    // Success with a null directory: the caller must test the pointer before passing it to
    // FindChunk, which reads the head at once.
    if (!block) return kErrNone;
    err = SeekTo(reader, offset);
    if (err == kErrNone) err = ReadBytes(reader, block, static_cast<int32_t>(size));
    ChunkDirectoryHead head;
    std::memcpy(&head, block, sizeof head);
    if (err == kErrNone && head.entryCount != count) err = kErrLibraryDamaged;  // the file changed under us
    if (err != kErrNone) {
        HostDisposePtr(block);
        return err;
    }
    *directory = block;
    return kErrNone;
}

int32_t FindChunk(const void* directory, TypeCode type, TypeCode identifier) {
    const auto* bytes = static_cast<const uint8_t*>(directory);
    ChunkDirectoryHead head;
    std::memcpy(&head, bytes, sizeof head);
    for (int32_t i = 0; i < head.entryCount; ++i) {
        ChunkDirectoryEntry entry;
        // Copying the entry out makes the lookup independent of the block's alignment.
        std::memcpy(&entry, bytes + sizeof head + static_cast<size_t>(i) * sizeof entry, sizeof entry);
        if (entry.type == type && entry.identifier == identifier) return entry.offset;
    }
    return 0;
}

HostErr ReadBlock(FileReader* reader, Handle* block) {
    *block = 0;
    int32_t length = 0;
    HostErr err = ReadI32(reader, &length);
    if (err != kErrNone) return err;
    if (length == kBlockLengthNone) return kErrNone;
    // Negative lengths other than -1 fail here too, as HasBytes rejects them.
    if (!HasBytes(*reader, length)) return kErrLibraryDamaged;
    Handle h = HostNewHandle(length);
    if (!h) return kErrNoMemory;
    err = ReadBytes(reader, HostHandlePtr(h), length);
    if (err != kErrNone) {
        HostDisposeHandle(h);
        return err;
    }
    *block = h;
    return kErrNone;
}
