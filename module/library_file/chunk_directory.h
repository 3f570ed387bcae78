// The chunk directory of a library file and the length-prefixed blocks that
// chunks hold.
#pragma once

#include "library_file/file_reader.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>

// Reads the whole directory (head and entries) at offset into a new fixed
// block (HostNewPtr) that the caller frees. An error ends the reading; a
// directory that cannot be allocated gives 0 and *directory null.
HostErr ReadChunkDirectory(FileReader* reader, int32_t offset, void** directory);

// The offset of the first entry with this type and identifier, or 0 when the
// chunk is absent.
int32_t FindChunk(const void* directory, TypeCode type, TypeCode identifier);

// Reads a block: length -1 gives a null handle, any other length a new handle
// of exactly that many bytes, which the caller owns.
HostErr ReadBlock(FileReader* reader, Handle* block);
