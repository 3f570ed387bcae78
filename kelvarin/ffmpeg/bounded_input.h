// How the FFmpeg layer opens a file: through I/O callbacks of its own, so
// that every reading has a deadline (the read callback and libavformat's
// interrupt callback check it) and a budget of bytes, and only a file whose
// contents say what it is gets read. The probe, the viewer's frames and its
// sound all open files this way.
#pragma once

#include "media/ffmpeg_reader.h"
#include "media/media_file.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>

struct AVFormatContext;
struct AVIOContext;

namespace kv {

using Clock = std::chrono::steady_clock;

struct Bounds {
    Clock::time_point deadline;
    const std::atomic<bool>* stop = nullptr;
    uint64_t maxBytes = 0;
    uint64_t bytesRead = 0;
    bool timedOut = false;
    bool expired() {
        if (!timedOut && (Clock::now() > deadline || (stop && *stop))) timedOut = true;
        return timedOut;
    }
};

struct Input {
    explicit Input(const std::string& path) : file(path) {}
    MediaFile file;
    uint64_t position = 0;
    Bounds bounds;
};

// A file opened for FFmpeg: our I/O context on it and the container read
// through that, both given back when it goes.
struct BoundedFile {
    explicit BoundedFile(const std::string& path) : input(path) {}
    ~BoundedFile();
    BoundedFile(const BoundedFile&) = delete;
    BoundedFile& operator=(const BoundedFile&) = delete;
    Input input;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
};

// FFmpeg says nothing on the standard error, and its one allocation is as
// large as the media bounds allow: both are set before any reading.
void PrepareLibraries();
// The most pixels a picture may have.
int64_t MaxPixels();
// A new deadline `seconds` from now and a budget of maxBytes from here on.
void StartBounds(Input& input, int seconds, uint64_t maxBytes, const std::atomic<bool>* stop = nullptr);
// Opens the container: kErrFileNotFound, kErrUnknownMedia when the contents
// are of no container FFmpeg knows (a file it would take only for its name,
// or on a weak guess, is not read), kErrBadMedia when they are one it cannot read.
HostErr OpenContainer(BoundedFile& f, const std::string& path);
// avformat_find_stream_info with the picture limit on its decoders.
bool FindStreamInfo(AVFormatContext* format);

}  // namespace kv
