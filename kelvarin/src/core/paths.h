// Paths as the module writes them (this system's own, or an old library's
// DOS form) and as the Linux file system takes them.
#pragma once

#include <string>
#include <sys/stat.h>

namespace kv {

// A path is this system's own: '/' separates and '\' is an ordinary
// character of a name. Only a path that starts with a drive letter is in DOS
// form (an old library's): the drive is dropped and '\' separates there too.
bool IsDosPath(const char* path);
// Whether c, a character of path, separates names there.
bool IsSeparator(const char* path, char c);
// The Linux path for a module path: a DOS path without its drive and with
// '/', and any component that does not exist as written replaced by a
// case-blind match in its directory, as on a DOS disk. A component with no
// match is kept as written.
std::string LinuxPath(const char* path);
// A module path as LinuxPath finds it, with what the file system says of it
// there, usually in one call: what a reference to the file needs to know.
struct FoundPath {
    std::string linux;
    bool exists = false;   // something is there, a dangling link too
    bool symlink = false;  // the last component is a symbolic link
    bool stated = false;   // st holds the file's status, links followed
    struct stat st {};
    bool regular() const { return stated && S_ISREG(st.st_mode); }
};
FoundPath FindPath(const char* path);
// The same for a path that is there as written, without repairing it or
// asking the looks of a batch (core/file_looks.h): any thread. false when
// nothing is there as written.
bool FindWrittenPath(const char* path, FoundPath* found);
// An absolute path whose every component is a name: no ".", "..", doubled
// or trailing separator, so that only its links stand between it and its
// canonical form.
bool IsPlainAbsolute(const std::string& path);
// The same path in a form that compares equal for one file (absolute,
// without "." and ".." and doubled separators, links resolved).
std::string CanonicalPath(const char* path);
std::string CanonicalPath(const FoundPath& found);
// Opens a regular file for reading without blocking on a FIFO or device;
// -1 for anything else. The caller closes the descriptor; st, when given,
// gets the file's status.
int OpenRegularFile(const std::string& linuxPath, struct stat* st = nullptr);

}  // namespace kv
