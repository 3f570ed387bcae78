// The host's caches of decoded media, as the host program, tests and
// benchmarks watch and steer them. Plug-in modules never include this header.
//
// The facts, thumbnails and waveform peaks of a file read through FFmpeg are
// kept in memory and in the user's cache directory ($XDG_CACHE_HOME/h-proj,
// else ~/.cache/h-proj), keyed by the file's path, size and modification time.
#pragma once

#include <string>

namespace kv {

struct MediaStats {
    int ffmpegReads = 0;   // files opened and decoded through FFmpeg
    int cacheLoads = 0;    // cache files read and taken
    int cacheRejects = 0;  // cache files found but damaged, stale or of another version
    int cacheStores = 0;   // cache files written
};
MediaStats GetMediaStats();
void ResetMediaStats();
// Empties the memory caches; the disk cache stays.
void ForgetDecodedMedia();
// The directory the disk cache lives in, "" when it has none.
std::string MediaCacheDirectory();

// The deadlines of one reading through FFmpeg: for opening a file, finding
// its streams and decoding a picture, and for a reading that decodes the
// sound of the whole file too. A fuzzer shortens them.
struct MediaReadBounds {
    int openSeconds = 10;
    int peakSeconds = 60;
};
void SetMediaReadBounds(const MediaReadBounds& bounds);
MediaReadBounds GetMediaReadBounds();

// FFmpeg is reached through a layer of its own, loaded the first time a file
// needs it from the file KELVARIN_FFMPEG_LAYER names, else kelvarin-ffmpeg.so
// beside libkelvarin. Loads it if nothing tried yet; "" once it is loaded,
// else why it could not be.
std::string FfmpegLayerError();

}  // namespace kv
