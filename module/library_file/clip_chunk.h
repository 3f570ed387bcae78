// The CLIP chunk: the clips of a library become host clips.
#pragma once

#include "library_file/file_reader.h"
#include "library_file/id_map.h"
#include "library_file/reader_limits.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>

// Fills clipMap with (clip id, new clip) for every clip whose file is in
// fileMap. Each new clip holds its creation reference, which the caller
// gives up when the items have taken theirs. Markers at or beyond the clip's
// length (at frameRate) are moved to its last frame; those of an offline
// file stay as they are.
HostErr ReadClipChunk(FileReader* reader, const void* directory, IdMap* clipMap, const IdMap& fileMap,
                      int16_t frameRate);

// An old record (speed 0) keeps its markers in 1/30 s: speed 100 and markers
// in 1/600 s, with 32-bit wrap-around arithmetic.
void ConvertOldClipRecord(LibraryClipRecord* record);
