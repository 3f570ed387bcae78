// The FFmpeg layer's decoder of whole frames for the clip viewer: a file
// kept open while it is viewed, a frame at a time at its own size.
#pragma once

#include "media/ffmpeg_layer.h"

namespace kv {

FfmpegFrameDecoder* OpenFrameDecoder(const std::string& path);
bool DecodeFrameAt(FfmpegFrameDecoder* decoder, int32_t time, RgbPicture* picture);
void CloseFrameDecoder(FfmpegFrameDecoder* decoder);

}  // namespace kv
