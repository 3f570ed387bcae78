// The FILE chunk: the media files of a library become host file references.
#pragma once

#include "library_file/file_reader.h"
#include "library_file/id_map.h"
#include "library_file/left_out.h"

#include <kelvarin/kelvarin.h>

// Fills fileMap with (file id, new file reference) for every file found or
// located, each holding one reference for the reading. A missing file that
// is skipped stays as an offline reference to the path and type as written,
// so that its clips and entries stay too. notifyTarget (the window type)
// hears of located files. Files left unread for want of the host's capacity
// are counted in *leftOut. Returns 0 or the error that ends the reading.
HostErr ReadFileChunk(FileReader* reader, const void* directory, IdMap* fileMap, TypeCode notifyTarget,
                      LeftOut* leftOut);
