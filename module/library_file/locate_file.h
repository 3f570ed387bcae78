// Finding media files that are no longer where a library says: a list of
// search directories, and the host's locate dialog when they fail.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>

constexpr int kSearchDirectorySize = 260;  // one NUL-terminated directory path per slot

// A new list of search directories: empty, or holding the host's default
// media directory as its only slot. 0 when it cannot be allocated.
Handle NewSearchDirectories(bool withDefaultMediaDirectory);
// Appends a slot; a directory too long for a slot, or a list that cannot
// grow, is left out.
void AddSearchDirectory(Handle searchDirectories, const char* directory);

// path: a buffer of kPathBufferSize bytes with the missing file's path. Looks
// for its file name in every search directory, then asks the user (unless
// *skipFlag is set). Returns 0 when found (path and possibly *type changed)
// or kErrFileSkipped. The user's directory joins the search directories and
// notifyTarget gets message 49; a cancel with Ctrl held sets *skipFlag so
// that every later missing file is skipped without asking. A notifyTarget of
// 0 sends nothing. skipFlag null: the reader's skip flag in
// the host's global block.
int16_t LocateMissingFile(char* path, Handle searchDirectories, TypeCode* type, TypeCode notifyTarget,
                          uint8_t* skipFlag = nullptr);
