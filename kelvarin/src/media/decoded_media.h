// Decoded media, cached so that painting a window of rows reads each file
// once: what probing found in every file, video frames, stills and
// thumbnails ready to stretch onto a device context, and per sound a peak
// table. The files the built-in readers take are read from their bytes;
// every other file is read through FFmpeg once and then kept in memory and
// in the disk cache (media/disk_cache.h). A file is read again when its
// size or modification time changes.
#pragma once

#include "core/paths.h"
#include "media/media_layout.h"
#include "media/peak_table.h"

#include <kelvarin/media_cache.h>
#include <win16/windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

// A picture as StretchDIBits takes it.
struct DecodedFrame {
    std::vector<uint8_t> info;  // BITMAPINFO: the header and, for 8 bits, the colour table
    std::vector<uint8_t> bits;
    int32_t width = 0;
    int32_t height = 0;
    const BITMAPINFO* bitmapInfo() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
};
// A black 24-bit DIB with rows from the top, each padded to four bytes.
std::shared_ptr<DecodedFrame> NewTopDownDib(int width, int height);

// What probing found in a file.
struct ProbedMedia {
    HostErr error = kErrNone;
    MediaInfo info{};
    std::shared_ptr<const MediaLayout> layout;  // the built-in readers' layout; null for FFmpeg's files
    bool still = false;
    bool complete = true;  // false: a time bound cut FFmpeg's reading short; nothing of it goes to disk
};

// Named limits of the caches.
constexpr size_t kProbeCacheBytes = 64u << 20;
constexpr size_t kFrameCacheBytes = 64u << 20;
constexpr size_t kPictureCacheBytes = 4u << 20;
constexpr size_t kPeakCacheBytes = 128u << 20;

struct FileIdentity;
// Null when the file is not there; otherwise what was found, its error included.
std::shared_ptr<const ProbedMedia> ProbeOf(const std::string& path);
// The same for a file the caller has just looked at: identity is what it
// found, null when no regular file is there.
std::shared_ptr<const ProbedMedia> ProbeOfLooked(const std::string& path, const FileIdentity* identity);

enum class AheadKind {
    Media,      // a file the host will open as media
    IfMedia,    // a file of a listing: probed only when its contents are media
    Announced,  // a path the module announced: looked at first (core/file_looks.h), then probed as media
};
// The host will soon use the file as media: it is probed ahead on the
// workers (media/probe_pool.h), unless memory knows it already. A file of
// kind Media whose disk cache entry matches its stamp (or that is not
// there) is taken at once instead, without the workers.
void ProbeMediaAhead(const std::string& path, AheadKind kind);
// The same for a media file the caller has just looked at (identity null: no regular file there).
void ProbeLookedMediaAhead(const std::string& path, const FileIdentity* identity);
// A path the module announced for batch (core/file_looks.h) is looked at and
// probed on the workers; false when there are none, or memory knows the file.
bool ProbeAnnouncedAhead(const std::string& path, uint64_t batch);
// The look a worker made at an announced path, its probe taken into the
// caches; nothing when no worker has the path (or nothing is there as written).
struct LookAhead {
    FoundPath found;
    uint64_t batch = 0;
};
std::optional<LookAhead> TakeLookAhead(const std::string& path);
// The picture to stretch over a width x height rectangle at time (1/600 s):
// the frame of a built-in file, a thumbnail of exactly that size for the
// others; a still shows its picture at every time. Null when the file
// cannot be read or has no picture.
std::shared_ptr<const DecodedFrame> PictureAt(const std::string& path, int32_t time, int width, int height);
std::shared_ptr<const PeakTable> PeaksOf(const std::string& path);
// The index of the frame shown at time: time x fps / 600, clamped to the frames there are.
uint32_t FrameIndexAt(const MediaLayout& layout, int32_t time);

}  // namespace kv
