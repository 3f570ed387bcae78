// The looks of one batch of files. When the module announces the files it is
// about to open (HostProbeFileAhead, as it reads a library's files), each is
// looked at once, by a probing worker (with its probe) or there and then,
// and until the batch ends (HostEndFilesAhead,
// any dialog, the return of the module's entry point) every later look at the
// same path (HostFileExists, HostOpenFileRef, HostGetMediaInfo) is answered
// with what was found, as are the looks at the directories holding them. A
// reading of a thousand files then asks the file system once per file, not
// four times, and all its steps see the file in one state. Outside a batch
// every look goes to the disk. Main thread only.
#pragma once

#include "core/paths.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <sys/stat.h>

namespace kv {

// A batch opens, or stays open: its number.
uint64_t OpenLooks();
// A look at an announced path, made for batch: remembered while that batch is open.
void RememberLook(const std::string& path, const FoundPath& found, uint64_t batch);
// What the batch found at path, from memory or from the worker that looked
// (waiting for it); false when the path was not announced (or no batch is open).
bool RecallLook(std::string_view path, FoundPath* found);
// The same without a copy: the remembered look, valid until the batch ends; null when none.
const FoundPath* RecalledLook(std::string_view path);
// The status of a directory (links followed): recalled while a batch is open, else looked at.
bool DirectoryStatus(const std::string& directory, struct stat* st);
// The batch ends: every look goes to the disk again.
void ForgetLooks();

}  // namespace kv
