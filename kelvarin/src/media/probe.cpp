#include "media/probe.h"

#include <cstring>

namespace kv {

HostErr ProbeMediaFile(const char*, TypeCode, MediaInfo* info) {
    std::memset(info, 0, sizeof *info);
    return kErrBadMedia;
}

TypeCode DetectMediaType(const char*) { return 0; }

}  // namespace kv
