// The PROJ chunk: the library's tree of clips and folders, read into the
// window's item list.
#pragma once

#include "library_file/file_reader.h"
#include "library_file/id_map.h"
#include "library_file/left_out.h"

#include <kelvarin/kelvarin.h>

// Appends the tree's records to list. A clip item takes one reference to its
// clip (the clip map gives the live clip); an item whose clip is not in the
// map is dropped. Folders start closed, each with a new list of its own.
// The tree is read with an explicit stack, to any depth. Entries beyond the
// kMaxListRecords a list holds are read over and left out, and an alert says
// so once the tree is read. Every entry dropped or read over is counted in
// *leftOut. Whatever was read before an error stays in the list.
HostErr ReadItemList(FileReader* reader, const void* directory, Handle list, const IdMap& clipMap, LeftOut* leftOut);
