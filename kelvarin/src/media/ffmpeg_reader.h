// Media read through FFmpeg's libraries: the facts of a file's streams, the
// picture at a time and the peaks of its sound, all in one bounded reading.
// Every reading has a deadline (an interrupt callback and the read callback
// check it), a budget of bytes read and of packets, and limits on picture
// sizes; a reading that passes a limit ends with what it has. The calls go
// through the FFmpeg layer (media/ffmpeg_layer.h), loaded on the first one;
// without it a reading gives kErrBadMedia and is not complete, a picture is
// not scaled and nothing is detected.
#pragma once

#include "media/decoded_media.h"

#include <kelvarin/kelvarin.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace kv {

// Named bounds of one reading (its deadlines are GetMediaReadBounds()).
constexpr uint64_t kFfmpegPictureBytes = 256ull << 20;  // read for the facts and a picture
constexpr uint64_t kFfmpegPeakBytes = 4ull << 30;       // read for the sound of the whole file
constexpr uint32_t kFfmpegPicturePackets = 20000;
constexpr uint32_t kFfmpegPeakPackets = 1u << 24;
constexpr int64_t kFfmpegMaxPixels = 8192ll * 4608;  // a picture larger than 8K is not decoded
constexpr int kFfmpegMaxStreams = 64;
// The picture kept per file and time: the frame scaled to fit in this, never enlarged.
constexpr int kPosterMaxWidth = 208;
constexpr int kPosterMaxHeight = 156;

// A picture in BGR byte order, rows from the top, width x 3 bytes each.
struct RgbPicture {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> bgr;
};

struct FfmpegWants {
    bool picture = false;
    int32_t time = 0;    // of the picture, 1/600 s from the start
    bool peaks = false;  // only with a picture at time 0, or without a picture
    // Once it is set the reading ends as at its deadline (not complete).
    const std::atomic<bool>* stop = nullptr;
};

struct FfmpegResult {
    MediaInfo info{};
    bool still = false;
    std::shared_ptr<const RgbPicture> picture;
    std::shared_ptr<const PeakTable> peaks;
    // false when the deadline ended the reading: what it gave is kept in
    // memory but not on disk, and a failure is not remembered.
    bool complete = true;
};

// Reads the file at path (a Linux path). kErrFileNotFound when it cannot be
// opened, kErrBadMedia when FFmpeg cannot read it or a stream that was to be
// decoded gives nothing. A file whose codec has no format code of its own
// takes its file type as its format.
HostErr ReadWithFfmpeg(const std::string& path, const FfmpegWants& wants, FfmpegResult* result);
// The picture scaled to width x height as a 24-bit DIB with rows from the top.
std::shared_ptr<const DecodedFrame> ScalePicture(const RgbPicture& picture, int width, int height);
// The file type of a media file FFmpeg recognises from its first bytes, or 0.
TypeCode DetectWithFfmpeg(const std::string& path);

}  // namespace kv
