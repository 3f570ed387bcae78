// The host's caches of decoded media, as the host program, tests and
// benchmarks watch and steer them. Plug-in modules never include this header.
//
// The facts, thumbnails and waveform peaks of a file read through FFmpeg are
// kept in memory and in the user's cache directory ($XDG_CACHE_HOME/h-proj,
// else ~/.cache/h-proj), keyed by the file's path, size and modification time.
// The disk cache has a size limit: past it, the entries used least recently
// (by modification time, which a hit refreshes) are removed.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

struct MediaStats {
    int ffmpegReads = 0;   // files opened and decoded through FFmpeg
    int cacheLoads = 0;    // cache files read and taken
    int cacheRejects = 0;  // cache files found but damaged, stale or of another version
    int cacheStores = 0;   // cache files written
    int cacheEvictions = 0; // cache files removed to keep the disk cache within its limit
    int cacheScans = 0;    // listings of the cache directory (the first use, then rarely)
};
MediaStats GetMediaStats();
void ResetMediaStats();
// Empties the memory caches; the disk cache stays.
void ForgetDecodedMedia();
// The directory the disk cache lives in, "" when it has none.
std::string MediaCacheDirectory();

// The most bytes the disk cache's files may take; 0 turns the disk cache off
// (nothing is read from it or written to it). StartHost sets it from HostOptions.
constexpr uint64_t kDefaultMediaCacheLimit = 256ull << 20;
void SetMediaCacheLimit(uint64_t bytes);
uint64_t MediaCacheLimit();

// The deadlines of one reading through FFmpeg: for opening a file, finding
// its streams and decoding a picture, and for a reading that decodes the
// sound of the whole file too; the most pixels a picture may have to be
// decoded (the host's own limit, an 8K picture, is the most it may be); and
// the largest block FFmpeg may allocate at once (a damaged header asks for
// gigabytes). A fuzzer shortens them all, so that each input's memory stays
// small.
struct MediaReadBounds {
    int openSeconds = 10;
    int peakSeconds = 60;
    int64_t maxPixels = 8192ll * 4608;
    uint64_t maxBlockBytes = 512ull << 20;
};
void SetMediaReadBounds(const MediaReadBounds& bounds);
MediaReadBounds GetMediaReadBounds();

// FFmpeg is reached through a layer of its own, loaded the first time a file
// needs it from the file KELVARIN_FFMPEG_LAYER names, else kelvarin-ffmpeg.so
// beside libkelvarin. Loads it if nothing tried yet; "" once it is loaded,
// else why it could not be.
std::string FfmpegLayerError();

}  // namespace kv
