#include "core/media_ahead.h"

#include "core/file_looks.h"
#include "core/paths.h"
#include "media/decoded_media.h"
#include "media/disk_cache.h"
#include "media/probe_pool.h"

#include <kelvarin/kelvarin.h>

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

namespace kv {

void ProbeSelectionAhead(const char* selection) {
    if (!selection) return;
    std::vector<std::string> paths;
    for (const char* line = selection; *line;) {
        const char* end = std::strchr(line, '\n');
        const size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
        if (length > 0) paths.emplace_back(line, length);
        line += end ? length + 1 : length;
    }
    if (paths.size() < 2) return;  // one file is probed where it is used
    for (const std::string& path : paths) ProbeMediaAhead(LinuxPath(path.c_str()), AheadKind::Media);
}

void ProbeDirectoryAhead(const char* directory) {
    if (!directory || !*directory) return;
    std::string base = LinuxPath(directory);
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    DIR* dir = ::opendir(base.c_str());
    if (!dir) return;
    std::vector<std::string> files;
    while (const dirent* e = ::readdir(dir)) {
        if (e->d_name[0] == '.' && (e->d_name[1] == '\0' || (e->d_name[1] == '.' && e->d_name[2] == '\0'))) continue;
        std::string path = (base == "/" ? base : base + "/") + e->d_name;
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) files.push_back(std::move(path));
    }
    ::closedir(dir);
    if (files.size() < 2) return;
    for (const std::string& path : files) ProbeMediaAhead(path, AheadKind::IfMedia);
}

}  // namespace kv

void HostProbeFileAhead(const char* path) {
    if (!path || !*path) return;
    const uint64_t batch = kv::OpenLooks();
    // The workers look at the file as they probe it; without them (or when
    // memory knows the file) it is looked at here and probed where it is used.
    if (kv::ProbeAnnouncedAhead(path, batch)) return;
    kv::RememberLook(path, kv::FindPath(path), batch);
}

void HostEndFilesAhead() { kv::ForgetLooks(); }
