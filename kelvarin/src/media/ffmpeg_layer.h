// The host reads media through FFmpeg in a shared object of its own
// (kelvarin/ffmpeg/, built as the kelvarin-ffmpeg target), loaded the first
// time a file needs it: a session that meets only the built-in formats never
// maps FFmpeg and the codec libraries it pulls in. This is the one entry the
// layer exports and the table of calls it hands back.
#pragma once

#include "media/ffmpeg_reader.h"

#include <cstdint>

namespace kv {

// Raised whenever the table or the records it passes change.
constexpr uint32_t kFfmpegLayerVersion = 2;

struct FfmpegLayer {
    uint32_t version;
    HostErr (*read)(const std::string& path, const FfmpegWants& wants, FfmpegResult* result);
    std::shared_ptr<const DecodedFrame> (*scale)(const RgbPicture& picture, int width, int height);
    TypeCode (*detect)(const std::string& path);
};

}  // namespace kv

#define KV_FFMPEG_LAYER_ENTRY "KelvarinFfmpegLayer"
extern "C" const kv::FfmpegLayer* KelvarinFfmpegLayer();
