// The host's helpers for the item record, ListItem (kelvarin/library_format.h):
// the 58-byte entry of a module's item lists, which is also the item record
// of a library file. The host writes such records (the construction
// handler's readers) and reads them (the save, kvhost list); tests build and
// inspect list entries with the same declaration.
#pragma once

#include <kelvarin/kelvarin.h>
#include <kelvarin/library_format.h>

#include <cstdint>

namespace kv {

// Releases what an item record owns (clip reference, texts, nested list) at every depth.
void ReleaseItemRecord(const ListItem& item);
// Clip times for a new clip of a file, as the module's importer makes them.
void NewClipTimes(FileRef file, int32_t markers[12]);

}  // namespace kv
