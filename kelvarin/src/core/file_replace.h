// Replacing the contents of a file the user named, without losing what was
// there: the library save and HostWriteWholeFile write through it.
//
// - A symbolic link is followed to the file it names (InspectTarget), and
//   that file is written; the link stays.
// - A file with one link is replaced atomically: a temporary file beside
//   it ("NAME.saving-PID-XXXXXX") is written, flushed, given the file's mode,
//   group and owner (where permitted) and renamed over it.
// - A file with several hard links is written in place, so that every link
//   keeps it. The complete new bytes are first flushed to a temporary file,
//   which is then renamed "NAME.restore-PID-INODE-XXXXXX"; only then is the
//   file overwritten, and the copy goes once the file is flushed. A save
//   killed while overwriting leaves that copy, and TidyDeadSaves (called
//   before every save and every open of a library) copies it in again.
// - A file whose folder takes no new file (a folder the user may not write)
//   but which the user may write is written in place the same way; its copy
//   goes to a rescue folder of the user's own: $XDG_STATE_HOME/h-proj/rescue
//   (~/.local/state/...), which outlives a restart, else
//   $TMPDIR/h-proj-rescue-UID, one subfolder per file system.
// - While a save runs, its temporary file is locked (flock); TidyDeadSaves
//   removes only files named exactly as above whose lock is free and whose
//   process is gone, never those of a live save (nor an older host's
//   "NAME.saving-XXXXXX" unless it is old and a library's beginning).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace kv {

// What a file looked like on the disk: the changed-on-disk check compares two.
struct DiskStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
};
bool SameVersion(const DiskStamp& a, const DiskStamp& b);
DiskStamp StampOfPath(const std::string& linuxPath);

enum class TargetKind { Missing, Regular, Directory, Special, Unreachable };

struct SaveTarget {
    std::string path;  // the file that is written: symbolic links followed
    TargetKind kind = TargetKind::Missing;
    DiskStamp stamp;   // of that file, when it exists
    int error = 0;     // errno, for Unreachable
};
SaveTarget InspectTarget(const std::string& linuxPath);

// A test's hold on the writing: step is asked before every file-system step
// and false fails it with *error; bytesLeft (when not null and >= 0) is the
// room left on a simulated disk.
struct WriteHooks {
    bool (*step)(int* error) = nullptr;
    int64_t* bytesLeft = nullptr;
};

// Writes bytes as the file target.path; 0, or the errno of the failure. *written
// is the new file's stamp. A failure leaves the earlier file as it was, except
// when an overwrite in place stopped part way: *keptCopy then names the
// complete copy of the new bytes (empty otherwise).
int ReplaceFileContents(const SaveTarget& target, std::span<const uint8_t> bytes, const WriteHooks& hooks,
                        DiskStamp* written, std::string* keptCopy = nullptr);

// Removes the temporary files of dead saves of the file at linuxPath (after
// its links) and finishes a dead save's interrupted overwrite. A folder found
// clean is not listed again while its time stays as it was.
void TidyDeadSaves(const std::string& linuxPath);

// Holds the lock that one save of a directory's files takes at a time, across
// processes; Locked() is false when another save kept it for too long.
class SaveLock {
public:
    explicit SaveLock(const std::string& filePath);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    bool Locked() const { return locked_; }

private:
    int fd_ = -1;
    bool locked_ = false;
};

}  // namespace kv
