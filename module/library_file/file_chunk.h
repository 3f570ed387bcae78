// The FILE chunk: the media files of a library become host file references.
#pragma once

#include "library_file/file_reader.h"
#include "library_file/id_map.h"

#include <kelvarin/kelvarin.h>

// Fills fileMap with (file id, new file reference) for every file found or
// located, each holding one reference for the reading; missing files that
// are skipped are left out. notifyTarget (the
// window type) hears of located and dropped files. Returns 0 or the error
// that ends the reading.
HostErr ReadFileChunk(FileReader* reader, const void* directory, IdMap* fileMap, TypeCode notifyTarget);
