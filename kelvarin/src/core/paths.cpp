// Paths: the file system side (LinuxPath) and the host's path operations.
#include "core/paths.h"

#include <kelvarin/kelvarin.h>

#include <algorithm>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {
namespace {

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

}  // namespace

bool IsDosPath(const char* path) {
    return path && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':';
}

bool IsSeparator(const char* path, char c) { return c == '/' || (c == '\\' && IsDosPath(path)); }

std::string LinuxPath(const char* path) {
    if (!path) return "";
    const bool dos = IsDosPath(path);
    std::string written(dos ? path + 2 : path);
    if (dos) std::replace(written.begin(), written.end(), '\\', '/');
    if (written.empty() || Exists(written)) return written;

    // Walk the components; repair each one that is missing as written.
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

std::string CanonicalPath(const char* path) {
    std::string linux = LinuxPath(path);
    if (linux.empty()) return "";
    std::error_code ec;
    std::filesystem::path canonical = std::filesystem::weakly_canonical(std::filesystem::absolute(linux, ec), ec);
    if (ec) return linux;
    return canonical.lexically_normal().string();
}

int OpenRegularFile(const std::string& linuxPath) {
    int fd = ::open(linuxPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace kv

BOOL HostFileExists(const char* path, int32_t, int32_t, int32_t) {
    if (!path || !*path) return FALSE;
    struct stat st;
    std::string linux = kv::LinuxPath(path);
    return ::stat(linux.c_str(), &st) == 0 && S_ISREG(st.st_mode) ? TRUE : FALSE;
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
