/*
 * Feeds libavformat from a media file through callbacks that share one Input, which holds the read
 * position, the deadline and the byte budget. StartBounds has to run before OpenContainer, since a
 * fresh Input has a budget of zero and its reads deliver nothing. OpenContainer then builds the
 * I/O context, probes the contents and opens the container, and FindStreamInfo examines its
 * streams. Whatever stage fails, the BoundedFile destructor gives back what was made so far.
 */
#include "bounded_input.h"

#include <kelvarin/media_cache.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <climits>
#include <cstdio>
#include <limits>
#include <mutex>
#include <string_view>
#include <vector>

namespace kv {
namespace {

constexpr int kIoBufferBytes = 32 << 10;
constexpr unsigned kProbeBytes = 1 << 20;  // read to find out what a file is

// The smaller of the bytes left in the file and in the budget caps each read, so a spent budget
// looks like the end of the file to FFmpeg. With 100000 bytes, position 98304 and a request for
// 32768, it returns 1696. Bytes read again after a seek count again.
int ReadInput(void* opaque, uint8_t* buffer, int size) {
    auto* in = static_cast<Input*>(opaque);
    if (in->bounds.expired()) return AVERROR_EXIT;
    // The inner minimums keep the unsigned subtractions from wrapping below zero.
    uint64_t left = std::min(in->file.size() - std::min(in->position, in->file.size()),
                             in->bounds.maxBytes - std::min(in->bounds.bytesRead, in->bounds.maxBytes));
    auto n = static_cast<size_t>(std::min<uint64_t>(left, static_cast<uint64_t>(size)));
    if (n == 0) return AVERROR_EOF;
    if (!in->file.readAt(in->position, n, buffer)) return AVERROR(EIO);
    in->position += n;
    in->bounds.bytesRead += n;
    return static_cast<int>(n);
}

int64_t SeekInput(void* opaque, int64_t offset, int whence) {
    auto* in = static_cast<Input*>(opaque);
    const auto size = static_cast<int64_t>(in->file.size());
    // A size query must leave the position alone.
    if (whence & AVSEEK_SIZE) return size;
    int64_t base = 0;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        base = 0;
        break;
    case SEEK_CUR:
        base = static_cast<int64_t>(in->position);
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    if ((offset > 0 && base > std::numeric_limits<int64_t>::max() - offset)) return AVERROR(EINVAL);
    int64_t target = base + offset;
    // The end itself is a valid target; the next read there reports end of file.
    if (target < 0 || target > size) return AVERROR(EINVAL);
    in->position = static_cast<uint64_t>(target);
    return target;
}

int Interrupted(void* opaque) { return static_cast<Input*>(opaque)->bounds.expired() ? 1 : 0; }

// A few frames of MPEG audio are only a weak sign to FFmpeg; a short sound
// file still counts when it starts as one: with its tag or a frame header.
bool StartsAsMpegAudio(const MediaFile& file, const AVInputFormat* container) {
    const std::string_view name = container->name;
    uint8_t b[3] = {};
    if ((name != "mp3" && name != "aac") || !file.readAt(0, sizeof b, b)) return false;
    if (b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    // MP3 needs eleven set sync bits; AAC needs twelve and both layer bits clear. A second byte of
    // 0xFB passes as mp3 but fails as aac (0xFB & 0xF6 is 0xF2), while 0xF1 passes as aac.
    return b[0] == 0xFF && (name == "mp3" ? (b[1] & 0xE0) == 0xE0 : (b[1] & 0xF6) == 0xF0);
}

}  // namespace

BoundedFile::~BoundedFile() {
    // The container goes first because it still refers to the I/O context. With custom I/O,
    // closing it leaves that context and its buffer to us.
    avformat_close_input(&format);
    if (io) {
        // Freed through the context, because FFmpeg may have replaced the buffer allocated in
        // OpenContainer.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}

void PrepareLibraries() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_QUIET); });
    // FFmpeg's limit on one allocation is the process's: it is set when the
    // bounds ask for another, under a lock because readings run on several threads.
    static std::mutex lock;
    static std::atomic<uint64_t> applied{0};
    const uint64_t wanted = std::clamp<uint64_t>(GetMediaReadBounds().maxBlockBytes, 1u << 20, INT_MAX);
    if (applied == wanted) return;
    std::lock_guard hold(lock);
    av_max_alloc(static_cast<size_t>(wanted));
    applied = wanted;
}

int64_t MaxPixels() { return std::clamp<int64_t>(GetMediaReadBounds().maxPixels, 1, kFfmpegMaxPixels); }

void StartBounds(Input& input, int seconds, uint64_t maxBytes, const std::atomic<bool>* stop) {
    input.bounds.deadline = Clock::now() + std::chrono::seconds(seconds);
    input.bounds.maxBytes = maxBytes;
    input.bounds.bytesRead = 0;
    // Expiry latches, so a new reading must clear it.
    input.bounds.timedOut = false;
    input.bounds.stop = stop;
}

HostErr OpenContainer(BoundedFile& f, const std::string& path) {
    if (!f.input.file.isOpen()) return kErrFileNotFound;
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    if (!buffer) return kErrNoMemory;
    f.io = avio_alloc_context(buffer, kIoBufferBytes, 0, &f.input, ReadInput, nullptr, SeekInput);
    if (!f.io) {
        // Until a context exists, the buffer has no other owner.
        av_free(buffer);
        return kErrNoMemory;
    }
    f.format = avformat_alloc_context();
    if (!f.format) return kErrNoMemory;
    f.format->pb = f.io;
    f.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    f.format->interrupt_callback = AVIOInterruptCB{Interrupted, &f.input};
    f.format->max_streams = kFfmpegMaxStreams;
    const AVInputFormat* container = nullptr;
    int score = av_probe_input_buffer2(f.io, &container, "", nullptr, 0, kProbeBytes);
    if (!container || score <= 0) return kErrUnknownMedia;
    if (score <= AVPROBE_SCORE_RETRY && !StartsAsMpegAudio(f.input.file, container)) return kErrUnknownMedia;
    // On failure avformat_open_input frees the context; our I/O context stays ours.
    if (avformat_open_input(&f.format, path.c_str(), container, nullptr) < 0) return kErrBadMedia;
    return kErrNone;
}

bool FindStreamInfo(AVFormatContext* format) {
    std::vector<AVDictionary*> options(format->nb_streams, nullptr);
    for (AVDictionary*& o : options) av_dict_set_int(&o, "max_pixels", MaxPixels(), 0);
    int found = avformat_find_stream_info(format, options.data());
    // FFmpeg leaves unconsumed options in these dictionaries, so they are freed on failure too.
    for (AVDictionary*& o : options) av_dict_free(&o);
    return found >= 0;
}

}  // namespace kv
