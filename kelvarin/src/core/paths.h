// Paths as the module writes them (DOS form, '\', maybe a drive letter) and
// as the Linux file system takes them.
#pragma once

#include <string>

namespace kv {

// The Linux path for a module path: '\' and '/' alike, the drive letter
// dropped, and any component that does not exist as written replaced by a
// case-blind match in its directory, as on a DOS disk. A component with no
// match is kept as written.
std::string LinuxPath(const char* path);
// The same path in a form that compares equal for one file (absolute,
// without "." and ".." and doubled separators).
std::string CanonicalPath(const char* path);
bool IsSeparator(char c);
// Opens a regular file for reading without blocking on a FIFO or device;
// -1 for anything else. The caller closes the descriptor.
int OpenRegularFile(const std::string& linuxPath);

}  // namespace kv
