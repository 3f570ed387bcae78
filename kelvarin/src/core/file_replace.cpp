#include "core/file_replace.h"

#include <kelvarin/library_format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <mutex>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace kv {
namespace {

constexpr int kMaxLinks = 40;                 // symbolic links followed, as the kernel does
constexpr size_t kWriteBlock = 16 * 1024;     // each block is one step of a save
constexpr const char* kSavingTag = ".saving-";
constexpr const char* kRestoreTag = ".restore-";
// A temporary file without a process number (an older host's library save) is taken for dead this long after it
// was last written.
constexpr int64_t kUnownedAgeSeconds = 600;
constexpr auto kLockPatience = std::chrono::seconds(5);
constexpr auto kLockRetry = std::chrono::milliseconds(20);

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

DiskStamp StampOf(const struct stat& st) {
    DiskStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return s;
}

bool Step(const WriteHooks& hooks, int* error) {
    if (!hooks.step || hooks.step(error)) return true;
    if (!*error) *error = EIO;
    return false;
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size, const WriteHooks& hooks, int* error) {
    while (size > 0) {
        size_t chunk = size < kWriteBlock ? size : kWriteBlock;
        if (!Step(hooks, error)) return false;
        int64_t* left = hooks.bytesLeft;
        if (left && *left >= 0) {
            if (*left == 0) {
                *error = ENOSPC;
                return false;
            }
            if (static_cast<int64_t>(chunk) > *left) chunk = static_cast<size_t>(*left);
        }
        ssize_t written = ::write(fd, bytes, chunk);
        if (written < 0) {
            if (errno == EINTR) continue;
            *error = errno;
            return false;
        }
        if (left && *left >= 0) *left -= written;
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

void SyncDirectory(const std::string& path) {
    int dir = ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    ::fsync(dir);
    ::close(dir);
}

// A new file's mode: what creat() gives under the process's umask.
mode_t NewFileMode() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The earlier file's group and owner where this process may give them, then its mode.
void KeepOwnership(int fd, const SaveTarget& target) {
    struct stat earlier;
    if (target.kind != TargetKind::Regular || ::stat(target.path.c_str(), &earlier) != 0) {
        ::fchmod(fd, NewFileMode());
        return;
    }
    mode_t mode = earlier.st_mode & 07777;
    if (::fchown(fd, earlier.st_uid, earlier.st_gid) != 0) {
        mode &= ~static_cast<mode_t>(S_ISUID);
        if (::fchown(fd, static_cast<uid_t>(-1), earlier.st_gid) != 0) mode &= ~static_cast<mode_t>(S_ISGID);
    }
    ::fchmod(fd, mode);
}

// A locked temporary file "NAME.saving-PID-XXXXXX" in directory.
int MakeTemporary(const std::string& directory, const std::string& name, std::string* temporary) {
    *temporary = directory + "/" + name + kSavingTag + std::to_string(::getpid()) + "-XXXXXX";
    int fd = ::mkostemp(temporary->data(), O_CLOEXEC);
    if (fd < 0) return -1;
    ::flock(fd, LOCK_EX | LOCK_NB);
    return fd;
}

// Overwrites the file open at fd with bytes, then cuts it to their length.
bool Overwrite(int fd, std::span<const uint8_t> bytes, const WriteHooks& hooks, int* error) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        *error = errno;
        return false;
    }
    if (!WriteAll(fd, bytes.data(), bytes.size(), hooks, error)) return false;
    if (!Step(hooks, error)) return false;
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0 || ::fsync(fd) != 0) {
        *error = errno;
        return false;
    }
    return true;
}

bool ReadWhole(int fd, std::vector<uint8_t>* bytes) {
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return false;
    bytes->resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < bytes->size()) {
        ssize_t got = ::pread(fd, bytes->data() + done, bytes->size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// What a name beside a file is, after the file's own name: a save's temporary
// file (".saving-PID-XXXXXX"), an older host's (".saving-XXXXXX"), a copy for
// an overwrite in place (".restore-PID-INODE-XXXXXX"), or none of the host's
// (a file of the user's, left alone).
enum class LeftBy { Nobody, Save, OlderHost, Overwrite };

bool TakeNumber(const char** at, unsigned long long* value) {
    const char* p = *at;
    if (*p < '0' || *p > '9') return false;
    errno = 0;
    char* end = nullptr;
    *value = std::strtoull(p, &end, 10);
    if (errno != 0 || *end != '-') return false;
    *at = end + 1;
    return true;
}

bool IsUniquePart(const char* p) {
    for (int i = 0; i < 6; ++i) {
        if (!std::isalnum(static_cast<unsigned char>(p[i]))) return false;
    }
    return p[6] == '\0';
}

LeftBy WhoLeft(const std::string& rest, pid_t* pid, ino_t* inode) {
    unsigned long long number = 0, node = 0;
    if (rest.rfind(kSavingTag, 0) == 0) {
        const char* p = rest.c_str() + std::strlen(kSavingTag);
        if (IsUniquePart(p)) return LeftBy::OlderHost;
        if (!TakeNumber(&p, &number) || number == 0 || !IsUniquePart(p)) return LeftBy::Nobody;
        *pid = static_cast<pid_t>(number);
        return LeftBy::Save;
    }
    if (rest.rfind(kRestoreTag, 0) == 0) {
        const char* p = rest.c_str() + std::strlen(kRestoreTag);
        if (!TakeNumber(&p, &number) || number == 0 || !TakeNumber(&p, &node) || !IsUniquePart(p))
            return LeftBy::Nobody;
        *pid = static_cast<pid_t>(number);
        *inode = static_cast<ino_t>(node);
        return LeftBy::Overwrite;
    }
    return LeftBy::Nobody;
}

// An older host's temporary file is a library's beginning: empty, or the library file's magic first.
bool LooksLikeAPartLibrary(int fd, const struct stat& st) {
    if (st.st_size == 0) return true;
    uint8_t head[4] = {};
    if (::pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) return false;
    const uint32_t magic = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
    return magic == kLibraryMagic;
}

bool ProcessAlive(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

// A directory listed with no save's leftovers of a name holds none while its
// time stays as it was then: a new file changes it. A change just after the
// listing may leave the time as it was (the clock's tick, or whole seconds on
// some disks), so only a directory last changed well before its listing is
// taken for quiet.
struct QuietDirectory {
    dev_t device;
    ino_t inode;
    timespec changed;
};

class QuietDirectories {
public:
    bool StillQuiet(const std::string& key, const struct stat& dir) {
        std::lock_guard hold(lock_);
        auto it = quiet_.find(key);
        return it != quiet_.end() && Same(it->second, dir);
    }
    void Note(const std::string& key, const struct stat& dir, bool quiet, const timespec& listedAt) {
        std::lock_guard hold(lock_);
        if (quiet && WellBefore(dir.st_mtim, listedAt))
            quiet_[key] = QuietDirectory{dir.st_dev, dir.st_ino, dir.st_mtim};
        else
            quiet_.erase(key);
    }

private:
    static bool Same(const QuietDirectory& q, const struct stat& dir) {
        return q.device == dir.st_dev && q.inode == dir.st_ino && q.changed.tv_sec == dir.st_mtim.tv_sec &&
               q.changed.tv_nsec == dir.st_mtim.tv_nsec;
    }
    static bool WellBefore(const timespec& changed, const timespec& listedAt) {
        const int64_t margin = changed.tv_nsec == 0 ? 2'000'000'000 : 50'000'000;
        const int64_t changedNs = static_cast<int64_t>(changed.tv_sec) * 1'000'000'000 + changed.tv_nsec;
        const int64_t listedNs = static_cast<int64_t>(listedAt.tv_sec) * 1'000'000'000 + listedAt.tv_nsec;
        return changedNs + margin < listedNs;
    }
    std::mutex lock_;
    std::unordered_map<std::string, QuietDirectory> quiet_;
};

QuietDirectories& Quiet() {
    static QuietDirectories quiet;
    return quiet;
}

// Where the copy of a file written in place goes when its own folder takes no new file: the user's state
// folder, which outlives a restart, else the temporary folder. One folder per file system, so that a name and
// an inode there name one file.
std::vector<std::string> RescueDirectories(dev_t device) {
    std::vector<std::string> bases;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state && state[0] == '/')
        bases.push_back(std::string(state) + "/h-proj/rescue");
    else if (home && home[0] == '/')
        bases.push_back(std::string(home) + "/.local/state/h-proj/rescue");
    const char* temporary = std::getenv("TMPDIR");
    bases.push_back(std::string(temporary && temporary[0] == '/' ? temporary : "/tmp") + "/h-proj-rescue-" +
                    std::to_string(::getuid()));
    for (std::string& base : bases) base += "/" + std::to_string(static_cast<unsigned long long>(device));
    return bases;
}

// Makes the folders of path as needed; the last two must be this user's alone (the temporary folder is shared).
bool MakePrivateDirectory(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
    for (const std::string& folder : {DirectoryOf(path), path}) {
        struct stat st;
        if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
            (st.st_mode & 077) != 0)
            return false;
    }
    return true;
}

// Reads back what was flushed: the copy is the one thing left if the overwrite stops part way.
bool HoldsExactly(int fd, std::span<const uint8_t> bytes) {
    std::vector<uint8_t> back;
    return ReadWhole(fd, &back) && back.size() == bytes.size() &&
           std::equal(back.begin(), back.end(), bytes.begin());
}

// Writes the file at target.path over its own bytes, so that its inode, links, mode and owner stay. The complete
// new bytes are first flushed to a copy "NAME.restore-PID-INODE-XXXXXX" beside it, or in a rescue folder when
// its folder takes no new file, and checked; the copy goes once the file is flushed, and stays (named in *keptCopy) when the overwrite failed.
int WriteInPlace(const SaveTarget& target, const struct stat& earlier, std::span<const uint8_t> bytes,
                 const WriteHooks& hooks, DiskStamp* written, std::string* keptCopy) {
    std::string directory = DirectoryOf(target.path), temporary;
    int fd = MakeTemporary(directory, NameOf(target.path), &temporary);
    int error = fd < 0 ? errno : 0;
    if (fd < 0 && (error == EACCES || error == EPERM)) {
        for (const std::string& rescue : RescueDirectories(earlier.st_dev)) {
            if (!MakePrivateDirectory(rescue)) continue;
            fd = MakeTemporary(rescue, NameOf(target.path), &temporary);
            if (fd >= 0) {
                directory = rescue;
                break;
            }
        }
    }
    if (fd < 0) return error;  // what the file's own folder said
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), hooks, &error);
    if (ok && (!Step(hooks, &error) || ::fsync(fd) != 0 || !HoldsExactly(fd, bytes))) {
        if (!error) error = errno ? errno : EIO;
        ok = false;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return error;
    }
    const std::string restore = directory + "/" + NameOf(target.path) + kRestoreTag + std::to_string(::getpid()) +
                                "-" + std::to_string(static_cast<unsigned long long>(earlier.st_ino)) + "-" +
                                temporary.substr(temporary.size() - 6);
    if (!Step(hooks, &error) || ::rename(temporary.c_str(), restore.c_str()) != 0) {
        if (!error) error = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        return error;
    }
    SyncDirectory(restore);
    int file = ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat now;
    if (file < 0 || ::fstat(file, &now) != 0 || now.st_ino != earlier.st_ino || now.st_dev != earlier.st_dev) {
        error = file < 0 ? errno : EAGAIN;
        if (file >= 0) ::close(file);
        ::unlink(restore.c_str());
        ::close(fd);
        return error;
    }
    ok = Overwrite(file, bytes, hooks, &error);
    // A part-written file is worse than a failed save: one more try from the start, before the copy is all that
    // is left. Only a full disk stays full for it.
    if (!ok) {
        WriteHooks retry;
        retry.bytesLeft = hooks.bytesLeft;
        ok = Overwrite(file, bytes, retry, &error);
    }
    if (ok && ::fstat(file, &now) == 0 && written) *written = StampOf(now);
    ::close(file);
    ::close(fd);
    if (!ok) {
        // The file may be part written: the copy stays, and the next save or open of the file copies it in.
        if (keptCopy) *keptCopy = restore;
        return error;
    }
    ::unlink(restore.c_str());
    SyncDirectory(restore);
    return 0;
}

// Removes the dead saves' files of target in directory, after finishing an overwrite from its copy. A rescue
// folder holds the copies of files of that name in other folders too: only this file's own copies are touched
// there, and the part-written copies of dead saves.
enum class Folder { Beside, Rescue };
void TidyDirectory(const SaveTarget& target, const std::string& directory, Folder folder) {
    const std::string name = NameOf(target.path);
    const std::string quietKey = directory + '/' + name;
    timespec listedAt{};
    ::clock_gettime(CLOCK_REALTIME, &listedAt);
    struct stat before {};
    const bool looked = ::stat(directory.c_str(), &before) == 0;
    if (looked && Quiet().StillQuiet(quietKey, before)) return;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return;
    std::vector<std::string> entries;
    bool anyLeft = false;
    while (const dirent* e = ::readdir(dir)) {
        if (std::strncmp(e->d_name, name.c_str(), name.size()) != 0) continue;
        entries.emplace_back(e->d_name);
        pid_t pid = 0;
        ino_t inode = 0;
        anyLeft = anyLeft || WhoLeft(entries.back().substr(name.size()), &pid, &inode) != LeftBy::Nobody;
    }
    ::closedir(dir);
    if (looked) Quiet().Note(quietKey, before, !anyLeft, listedAt);
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const int64_t nowSeconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
    for (const std::string& entry : entries) {
        pid_t pid = 0;
        ino_t inode = 0;
        const LeftBy who = WhoLeft(entry.substr(name.size()), &pid, &inode);
        if (who == LeftBy::Nobody) continue;
        if (folder == Folder::Rescue && (who == LeftBy::OlderHost || (who == LeftBy::Overwrite && target.stamp.inode != inode)))
            continue;
        const std::string path = directory + "/" + entry;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        if (fd < 0) continue;
        struct stat st;
        // A live save holds its lock; a free lock with a live process is a save that is just starting.
        bool dead = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
        // This process runs one save at a time: its own unlocked file is one a failed save left.
        if (dead && who != LeftBy::OlderHost) dead = pid == ::getpid() || !ProcessAlive(pid);
        if (dead && who == LeftBy::OlderHost)
            dead = nowSeconds - st.st_mtim.tv_sec > kUnownedAgeSeconds && LooksLikeAPartLibrary(fd, st);
        struct stat still;
        // The name must still be the file that was locked.
        if (dead && (::lstat(path.c_str(), &still) != 0 || still.st_ino != st.st_ino || still.st_dev != st.st_dev))
            dead = false;
        if (!dead) {
            ::close(fd);
            continue;
        }
        if (who == LeftBy::Overwrite && target.kind == TargetKind::Regular && target.stamp.inode == inode) {
            // A save died while it overwrote the file in place: finish it from its complete copy.
            std::vector<uint8_t> bytes;
            int file = ReadWhole(fd, &bytes) ? ::open(target.path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW) : -1;
            int error = 0;
            bool finished = file >= 0 && Overwrite(file, bytes, WriteHooks{}, &error);
            if (file >= 0) ::close(file);
            if (!finished) {
                ::close(fd);
                continue;
            }
        }
        ::unlink(path.c_str());
        ::close(fd);
    }
}

}  // namespace

bool SameVersion(const DiskStamp& a, const DiskStamp& b) {
    if (a.exists != b.exists) return false;
    return !a.exists || (a.device == b.device && a.inode == b.inode && a.size == b.size && a.modifiedNs == b.modifiedNs);
}

DiskStamp StampOfPath(const std::string& linuxPath) {
    struct stat st;
    return ::stat(linuxPath.c_str(), &st) == 0 ? StampOf(st) : DiskStamp{};
}

SaveTarget InspectTarget(const std::string& linuxPath) {
    SaveTarget target;
    target.path = linuxPath;
    for (int hops = 0;; ++hops) {
        struct stat st;
        if (::lstat(target.path.c_str(), &st) != 0) {
            target.error = errno;
            target.kind = errno == ENOENT ? TargetKind::Missing : TargetKind::Unreachable;
            return target;
        }
        if (S_ISLNK(st.st_mode)) {
            if (hops == kMaxLinks) {
                target.kind = TargetKind::Unreachable;
                target.error = ELOOP;
                return target;
            }
            std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
            ssize_t n = ::readlink(target.path.c_str(), link.data(), link.size());
            if (n < 0 || static_cast<size_t>(n) >= link.size()) {
                target.kind = TargetKind::Unreachable;
                target.error = n < 0 ? errno : ENAMETOOLONG;
                return target;
            }
            std::string to(link.data(), static_cast<size_t>(n));
            target.path = to[0] == '/' ? to : DirectoryOf(target.path) + "/" + to;
            continue;
        }
        target.kind = S_ISREG(st.st_mode) ? TargetKind::Regular
                      : S_ISDIR(st.st_mode) ? TargetKind::Directory
                                            : TargetKind::Special;
        target.stamp = StampOf(st);
        return target;
    }
}

int ReplaceFileContents(const SaveTarget& target, std::span<const uint8_t> bytes, const WriteHooks& hooks,
                        DiskStamp* written, std::string* keptCopy) {
    if (keptCopy) keptCopy->clear();
    if (target.kind == TargetKind::Directory) return EISDIR;
    if (target.kind == TargetKind::Special) return EINVAL;
    if (target.kind == TargetKind::Unreachable) return target.error ? target.error : EIO;
    struct stat earlier {};
    const bool regular = target.kind == TargetKind::Regular && ::stat(target.path.c_str(), &earlier) == 0;
    int error = 0;
    if (!Step(hooks, &error)) return error;
    if (regular && earlier.st_nlink > 1)
        return WriteInPlace(target, earlier, bytes, hooks, written, keptCopy);
    std::string temporary;
    int fd = MakeTemporary(DirectoryOf(target.path), NameOf(target.path), &temporary);
    if (fd < 0) {
        error = errno;
        // A folder the user may not write, holding a file they may: the file is written in place instead.
        if (regular && (error == EACCES || error == EPERM) && ::access(target.path.c_str(), W_OK) == 0)
            return WriteInPlace(target, earlier, bytes, hooks, written, keptCopy);
        return error;
    }
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), hooks, &error);
    if (ok) KeepOwnership(fd, target);
    if (ok && (!Step(hooks, &error) || ::fsync(fd) != 0)) {
        if (!error) error = errno;
        ok = false;
    }
    if (ok) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && written) *written = StampOf(st);
        if (!Step(hooks, &error) || ::rename(temporary.c_str(), target.path.c_str()) != 0) {
            if (!error) error = errno;
            ok = false;
        }
    }
    ::close(fd);
    if (!ok) {
        ::unlink(temporary.c_str());
        return error;
    }
    SyncDirectory(target.path);
    return 0;
}

void TidyDeadSaves(const std::string& linuxPath) {
    SaveTarget target = InspectTarget(linuxPath);
    if (target.kind == TargetKind::Unreachable) return;
    TidyDirectory(target, DirectoryOf(target.path), Folder::Beside);
    if (target.kind == TargetKind::Regular) {
        for (const std::string& rescue : RescueDirectories(target.stamp.device)) TidyDirectory(target, rescue, Folder::Rescue);
    }
    SyncDirectory(target.path);
}

SaveLock::SaveLock(const std::string& filePath) {
    fd_ = ::open(DirectoryOf(filePath).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) {
        locked_ = true;  // nothing to lock: the save finds the directory missing and says so
        return;
    }
    const auto until = std::chrono::steady_clock::now() + kLockPatience;
    while (!(locked_ = ::flock(fd_, LOCK_EX | LOCK_NB) == 0) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(kLockRetry);
}

SaveLock::~SaveLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace kv
