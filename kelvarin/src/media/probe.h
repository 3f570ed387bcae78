// Media probing: what the host reads of a media file.
#pragma once

#include <kelvarin/kelvarin.h>

namespace kv {

// The media information of the file at path (a Linux path), read from its bytes.
HostErr ProbeMediaFile(const char* path, TypeCode type, MediaInfo* info);
// The file's type from its contents: AVIV, WAVE, DIBF, or 0.
TypeCode DetectMediaType(const char* path);

}  // namespace kv
