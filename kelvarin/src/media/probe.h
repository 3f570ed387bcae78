// Media probing: what the host reads of a media file.
#pragma once

#include <kelvarin/kelvarin.h>

#include <sys/stat.h>

namespace kv {

// The media information of the file at path (a Linux path), read from its
// bytes; the contents decide the kind, whatever type the file was opened
// with. kErrFileNotFound when it cannot be opened, kErrBadMedia when neither
// the built-in readers (PCM WAVE, uncompressed AVI, bitmap files) nor FFmpeg
// can read it. A still has the video flag and length 0 (it takes the default
// duration).
HostErr ProbeMediaFile(const char* path, TypeCode type, MediaInfo* info);
// The same for a file the caller has just looked at: status is what it
// found (links followed), null when no regular file is there.
HostErr ProbeMediaFile(const char* path, TypeCode type, const struct stat* status, MediaInfo* info);
// The file's type from its contents: AVIV, WAVE, DIBF, a type of FFmpeg's
// containers (data/tables.h), or 0.
TypeCode DetectMediaType(const char* path);

}  // namespace kv
