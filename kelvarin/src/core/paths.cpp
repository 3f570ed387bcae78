// Paths: the file system side (LinuxPath) and the host's path operations.
#include "core/paths.h"

#include "core/file_looks.h"

#include <kelvarin/kelvarin.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace kv {

bool IsDosPath(const char* path) {
    return path && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
}

bool IsSeparator(const char* path, char c) { return c == '/' || (c == '\\' && IsDosPath(path)); }

namespace {

// lstat looks at the entry itself, so a symbolic link whose target is gone still counts as present
// and its name is not repaired.
bool Exists(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
}

// The entry of directory whose name matches name case-blind, or "". Names
// compare as texts of the code page: UTF-8 case pairs match, and so does an
// entry named in Windows-1252 bytes, as a file copied from an old disk is.
std::string CaseBlindEntry(const std::string& directory, const std::string& name) {
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (!dir) return "";
    std::string found;
    while (dirent* entry = ::readdir(dir)) {
        if (lstrcmpi(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

// The path as the Linux file system spells it: a DOS path without its drive and with '/'.
std::string WrittenPath(const char* path) {
    const bool dos = IsDosPath(path);
    std::string written(dos ? path + 2 : path);
    if (dos) std::replace(written.begin(), written.end(), '\\', '/');
    return written;
}

// Walks the components; repairs each one that is missing as written.
std::string RepairedPath(const std::string& written) {
    std::string result;
    size_t i = 0;
    if (written[0] == '/') {
        result = "/";
        i = 1;
    }
    while (i <= written.size()) {
        size_t end = written.find('/', i);
        if (end == std::string::npos) end = written.size();
        std::string component = written.substr(i, end - i);
        if (!component.empty()) {
            std::string directory = result;
            std::string candidate = result + component;
            if (component != "." && component != ".." && !Exists(candidate)) {
                std::string match = CaseBlindEntry(directory, component);
                if (!match.empty()) candidate = result + match;
            }
            result = candidate;
            if (end < written.size()) result += '/';
        } else if (end < written.size() && !result.empty() && result.back() != '/') {
            result += '/';
        }
        i = end + 1;
    }
    return result;
}

}  // namespace

bool IsPlainAbsolute(const std::string& path) {
    if (path.size() < 2 || path[0] != '/' || path.back() == '/') return false;
    for (size_t at = 0; at < path.size();) {
        size_t end = path.find('/', at + 1);
        if (end == std::string::npos) end = path.size();
        const std::string_view name(path.data() + at + 1, end - at - 1);
        if (name.empty() || name == "." || name == "..") return false;
        at = end;
    }
    return true;
}

namespace {

// The canonical forms of the directories files were opened in, so that a
// thousand files of one directory resolve its links once. A form stands
// while the directory's path still leads to the same directory.
struct DirectoryForm {
    dev_t device = 0;
    ino_t inode = 0;
    std::string canonical;
};
constexpr size_t kMostDirectoryForms = 1024;

struct DirectoryForms {
    std::mutex lock;
    std::unordered_map<std::string, DirectoryForm> forms;
};
DirectoryForms& TheDirectoryForms() {
    static DirectoryForms forms;
    return forms;
}

std::optional<std::string> CanonicalDirectory(const std::string& directory) {
    struct stat st;
    if (!DirectoryStatus(directory, &st) || !S_ISDIR(st.st_mode)) return std::nullopt;
    DirectoryForms& d = TheDirectoryForms();
    std::lock_guard hold(d.lock);
    if (auto known = d.forms.find(directory);
        known != d.forms.end() && known->second.device == st.st_dev && known->second.inode == st.st_ino)
        return known->second.canonical;
    std::error_code ec;
    std::string canonical = std::filesystem::canonical(directory, ec).string();
    if (ec) return std::nullopt;
    if (d.forms.size() >= kMostDirectoryForms) d.forms.clear();
    d.forms[directory] = DirectoryForm{st.st_dev, st.st_ino, canonical};
    return canonical;
}

}  // namespace

std::string LinuxPath(const char* path) {
    if (!path) return "";
    std::string written = WrittenPath(path);
    if (written.empty() || Exists(written)) return written;
    return RepairedPath(written);
}

namespace {

// What is at found->linux, links followed; false when nothing is there.
bool LookAt(const struct stat& st, FoundPath* found) {
    found->exists = true;
    found->symlink = S_ISLNK(st.st_mode);
    if (found->symlink) {
        found->stated = ::stat(found->linux.c_str(), &found->st) == 0;
    } else {
        found->st = st;
        found->stated = true;
    }
    return true;
}

}  // namespace

bool FindWrittenPath(const char* path, FoundPath* found) {
    *found = FoundPath{};
    if (!path) return false;
    found->linux = WrittenPath(path);
    struct stat st;
    return !found->linux.empty() && ::lstat(found->linux.c_str(), &st) == 0 && LookAt(st, found);
}

FoundPath FindPath(const char* path) {
    FoundPath found;
    if (!path) return found;
    if (RecallLook(path, &found)) return found;
    found.linux = WrittenPath(path);
    if (found.linux.empty()) return found;
    struct stat st;
    if (::lstat(found.linux.c_str(), &st) != 0) {
        found.linux = RepairedPath(found.linux);
        if (::lstat(found.linux.c_str(), &st) != 0) return found;
    }
    LookAt(st, &found);
    return found;
}

std::string CanonicalPath(const FoundPath& found) {
    const std::string& linux = found.linux;
    if (linux.empty()) return "";
    // A last component that is no link adds nothing to its directory's form.
    if (!found.symlink && IsPlainAbsolute(linux)) {
        const size_t slash = linux.rfind('/');
        if (auto directory = CanonicalDirectory(slash == 0 ? "/" : linux.substr(0, slash)))
            return (*directory == "/" ? "" : *directory) + linux.substr(slash);
    }
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(linux, ec), ec);
    if (ec) return linux;
    return canonical.lexically_normal().string();
}

std::string CanonicalPath(const char* path) { return CanonicalPath(FindPath(path)); }

int OpenRegularFile(const std::string& linuxPath, struct stat* st) {
    int fd = ::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat own;
    if (!st) st = &own;
    if (::fstat(fd, st) != 0 || !S_ISREG(st->st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace kv

BOOL HostFileExists(const char* path, int32_t, int32_t, int32_t) {
    if (!path || !*path) return FALSE;
    if (const kv::FoundPath* recalled = kv::RecalledLook(path)) return recalled->regular() ? TRUE : FALSE;
    return kv::FindPath(path).regular() ? TRUE : FALSE;
}

const char* HostPathFileName(const char* path) {
    if (!path) return "";
    const char* name = kv::IsDosPath(path) ? path + 2 : path;
    for (const char* p = name; *p; ++p) {
        if (kv::IsSeparator(path, *p)) name = p + 1;
    }
    return name;
}

void HostPathDirectory(const char* path, char* out) {
    if (!out) return;
    out[0] = '\0';
    if (!path) return;
    const char* name = HostPathFileName(path);
    size_t length = static_cast<size_t>(name - path);
    if (length == 0) {
        std::strcpy(out, ".");
        return;
    }
    // Without the final separator, but a drive or the root keeps its own.
    if (length > 1 && kv::IsSeparator(path, path[length - 1]) && path[length - 2] != ':') --length;
    if (length >= 260) length = 259;
    std::memcpy(out, path, length);
    out[length] = '\0';
}

void HostStripExtension(char* name) {
    if (!name) return;
    char* file = const_cast<char*>(HostPathFileName(name));
    char* dot = std::strrchr(file, '.');
    // A leading dot is part of the name: .profile stays whole, while a.tar.gz becomes a.tar.
    if (dot && dot != file) *dot = '\0';
}

void HostStripFileName(char* path) {
    if (!path) return;
    char* name = const_cast<char*>(HostPathFileName(path));
    if (name == path) {
        path[0] = '\0';
        return;
    }
    char* cut = name;
    if (kv::IsSeparator(path, cut[-1])) --cut;
    *cut = '\0';
}
