// The host's disk cache of what FFmpeg read from a media file: its facts,
// the peaks of its sound and its thumbnails, so that opening a library
// again decodes nothing.
//
// Where: $XDG_CACHE_HOME/h-proj/media/ (or ~/.cache/h-proj/media/), one file
// per media file, named by a 64-bit FNV-1a hash of the media file's absolute
// path in 16 hex digits, with the extension ".kvc". A cache file is written
// whole to a temporary name beside it and renamed, so a reader never sees a
// part of one. It holds (integers little-endian):
//
//   OFFSET SIZE DESCRIPTION
//   0      4    magic "KVMC"
//   4      4    layout version
//   8      4    libavformat version that read the media
//   12     4    libavcodec version that decoded it
//   16     8    the media file's size
//   24     8    its modification time, nanoseconds
//   32     4    path length n (1 to 4096)
//   36     n    the media file's absolute path
//   36+n   ...  sections: u32 tag, u32 length, length bytes
//   end-8  8    FNV-1a 64 of every byte before it
//
//   FACT  68 bytes: i16 error, u8 still, u8 0, the 64-byte media information
//   PEAK  u32 ticks (1/600 s) per peak, then 4 bytes per peak: i16 low, i16 high
//         (media/peak_table.h: at most kMaxPeaks)
//   THMB  i32 time, u16 width, u16 height, then the 24-bit rows from the top,
//         each padded to 4 bytes (at most kMaxCachedThumbnails per file)
//
// A cache file stays under kMaxCacheFileBytes whatever the media's length:
// the thumbnails that would take it past are left out, the oldest first.
// A cache file that is short, damaged, of another version, or for another
// path or file stamp is ignored; the next store replaces it. The files
// together stay within the host's limit (media/disk_cache_budget.h).
#pragma once

#include "media/decoded_media.h"

#include <kelvarin/kelvarin.h>
#include <kelvarin/media_cache.h>

#include <cstdint>
#include <sys/stat.h>
#include <memory>
#include <string>
#include <vector>

namespace kv {

constexpr uint64_t kMaxCacheFileBytes = (1ull << 20) - 1;
constexpr size_t kMaxCachedThumbnails = 16;
constexpr int kMaxThumbnailSide = 1024;

struct FileIdentity {
    uint64_t size = 0;
    int64_t mtime = 0;  // nanoseconds
    bool operator==(const FileIdentity&) const = default;
};
// The identity of a regular file; false when there is none.
bool Identify(const std::string& path, FileIdentity* identity);
// The identity of a regular file from its status.
FileIdentity IdentityOf(const struct stat& status);

struct CachedThumbnail {
    int32_t time = 0;
    std::shared_ptr<const DecodedFrame> frame;  // 24 bits, rows from the top
};

struct CacheRecord {
    bool hasFacts = false;
    HostErr error = kErrNone;
    bool still = false;
    MediaInfo info{};
    std::shared_ptr<const PeakTable> peaks;
    std::vector<CachedThumbnail> thumbnails;  // the oldest first
};

// false when there is no valid cache file for this file and stamp.
bool LoadCacheRecord(const std::string& mediaPath, const FileIdentity& identity, CacheRecord* record);
// false when it could not be written (the cache then simply stays cold).
bool StoreCacheRecord(const std::string& mediaPath, const FileIdentity& identity, const CacheRecord& record);

}  // namespace kv
