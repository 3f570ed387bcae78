// What kind of file a path names: media by their bytes, then the host's
// project and library files by theirs, then the extension.
#include "core/paths.h"
#include "data/tables.h"
#include "handlers/handlers.h"
#include "media/probe.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

namespace {

bool IsLibraryFile(const std::string& path) {
    int fd = kv::OpenRegularFile(path);
    if (fd < 0) return false;
    unsigned char magic[4] = {};
    ssize_t got = ::pread(fd, magic, 4, 0);
    ::close(fd);
    // The code 'Qmbl' stored as a little-endian 32-bit number.
    return got == 4 && magic[0] == 'l' && magic[1] == 'b' && magic[2] == 'm' && magic[3] == 'Q';
}

TypeCode TypeByExtension(const char* path) {
    const char* name = HostPathFileName(path);
    const char* dot = std::strrchr(name, '.');
    if (!dot || dot == name) return 0;
    std::string ext = dot + 1;
    for (const kv::FileTypeInfo& t : kv::FileTypes()) {
        std::string list = t.extensions;
        size_t start = 0;
        while (start < list.size()) {
            size_t end = list.find(' ', start);
            if (end == std::string::npos) end = list.size();
            if (::strcasecmp(list.substr(start, end - start).c_str(), ext.c_str()) == 0) return t.type;
            start = end + 1;
        }
    }
    return 0;
}

}  // namespace

TypeCode HostDetectFileType(const char* path) {
    if (!path || !HostFileExists(path, 0, 0, 0)) return 0;
    std::string linux = kv::LinuxPath(path);
    if (TypeCode media = kv::DetectMediaType(linux.c_str())) return media;
    if (IsLibraryFile(linux)) return kTypeLIBR;
    if (kv::IsProjectFile(linux.c_str())) return kTypePROJ;
    return TypeByExtension(path);
}
