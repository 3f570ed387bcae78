#include "core/file_replace.h"

#include <kelvarin/library_format.h>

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

// A locked temporary file beside path, named tag-PID-XXXXXX.
int MakeTemporary(const std::string& path, std::string* temporary) {
    *temporary = path + kSavingTag + std::to_string(::getpid()) + "-XXXXXX";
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
                        DiskStamp* written) {
    if (target.kind == TargetKind::Directory) return EISDIR;
    if (target.kind == TargetKind::Special) return EINVAL;
    if (target.kind == TargetKind::Unreachable) return target.error ? target.error : EIO;
    struct stat earlier {};
    const bool linked = target.kind == TargetKind::Regular && ::stat(target.path.c_str(), &earlier) == 0 &&
                        earlier.st_nlink > 1;
    int error = 0;
    if (!Step(hooks, &error)) return error;
    std::string temporary;
    int fd = MakeTemporary(target.path, &temporary);
    if (fd < 0) return errno;
    bool ok = WriteAll(fd, bytes.data(), bytes.size(), hooks, &error);
    if (ok && !linked) KeepOwnership(fd, target);
    if (ok && (!Step(hooks, &error) || ::fsync(fd) != 0)) {
        if (!error) error = errno;
        ok = false;
    }
    if (ok && !linked) {
        struct stat st;
        if (::fstat(fd, &st) == 0 && written) *written = StampOf(st);
        if (!Step(hooks, &error) || ::rename(temporary.c_str(), target.path.c_str()) != 0) {
            if (!error) error = errno;
            ok = false;
        }
        ::close(fd);
        if (!ok) {
            ::unlink(temporary.c_str());
            return error;
        }
        SyncDirectory(target.path);
        return 0;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        ::close(fd);
        return error;
    }
    // Several links: the complete copy is kept under its restore name until the file itself is overwritten.
    std::string restore = target.path + kRestoreTag + std::to_string(::getpid()) + "-" +
                          std::to_string(static_cast<unsigned long long>(earlier.st_ino)) + "-" +
                          temporary.substr(temporary.size() - 6);
    if (!Step(hooks, &error) || ::rename(temporary.c_str(), restore.c_str()) != 0) {
        if (!error) error = errno;
        ::unlink(temporary.c_str());
        ::close(fd);
        return error;
    }
    SyncDirectory(target.path);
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
    // A part-written file is worse than a failed save: one more try from the start, before the copy is all that is left.
    if (!ok) ok = Overwrite(file, bytes, WriteHooks{}, &error);
    if (ok && ::fstat(file, &now) == 0 && written) *written = StampOf(now);
    ::close(file);
    if (ok) {
        ::unlink(restore.c_str());
        SyncDirectory(target.path);
    }
    // A failed overwrite keeps the copy: the file may be part written, and the next save or open finishes it.
    ::close(fd);
    return ok ? 0 : error;
}

void TidyDeadSaves(const std::string& linuxPath) {
    SaveTarget target = InspectTarget(linuxPath);
    if (target.kind == TargetKind::Unreachable) return;
    const std::string directory = DirectoryOf(target.path);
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
