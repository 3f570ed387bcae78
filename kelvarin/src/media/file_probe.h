// Probing one media file into plain data: what its disk cache entry holds,
// else what the built-in readers or one reading through FFmpeg find (the
// facts, the picture at the start and the peaks of its sound, stored on disk
// as the cache's entry). It touches nothing but the file system and FFmpeg,
// so the probing workers (media/probe_pool.h) run it as the main thread does;
// the main thread alone takes an outcome into the memory caches
// (media/decoded_media.h), which is why a file probed ahead gives exactly
// what it gives probed on its own.
#pragma once

#include "media/decoded_media.h"
#include "media/disk_cache.h"
#include "media/ffmpeg_reader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

struct ProbeOutcome {
    std::string path;
    bool found = false;  // false: no regular file at the path
    FileIdentity identity;
    std::shared_ptr<const ProbedMedia> media;
    std::shared_ptr<const RgbPicture> picture;  // FFmpeg's picture at time 0
    std::shared_ptr<const PeakTable> peaks;
    std::vector<CachedThumbnail> thumbnails;  // from the disk cache
    bool fromDiskCache = false;               // taken from its disk cache entry: no media was read
    // A path the module announced (AheadKind::Announced): the look made at it
    // for the batch; none when nothing is there as written (and path is empty).
    std::string announced;
    std::optional<FoundPath> look;
    uint64_t batch = 0;
};

// What the caller knows of the file's disk cache entry.
enum class CacheEntry {
    Unlooked,  // to be looked at
    Missed,    // looked at just now: none matches the file's stamp
};

// Any thread. A reading through FFmpeg ends, not complete, once *stop is set.
ProbeOutcome ProbeFile(const std::string& path, const std::atomic<bool>* stop = nullptr,
                       CacheEntry entry = CacheEntry::Unlooked);
// The same for a regular file whose identity the caller has just found.
ProbeOutcome ProbeIdentifiedFile(const std::string& path, const FileIdentity& identity,
                                 const std::atomic<bool>* stop = nullptr, CacheEntry entry = CacheEntry::Unlooked);
// The outcome of a file the caller has just looked at (identity null: no
// regular file there) that needs no reading: one whose disk cache entry
// matches its stamp, or none there (found false); nothing when the file
// must be read. Any thread.
std::optional<ProbeOutcome> ProbeWithoutReading(const std::string& path, const FileIdentity* identity);
// An announced path looked at as written, then probed when a regular file is there. Any thread.
ProbeOutcome ProbeAnnouncedFile(const std::string& announced, uint64_t batch, const std::atomic<bool>* stop);

}  // namespace kv
