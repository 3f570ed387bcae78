// The FFmpeg layer's decoder of whole frames for the clip viewer: a file
// kept open while it is viewed, a frame at a time at its own size.
#pragma once

#include "media/ffmpeg_layer.h"

#include <algorithm>
#include <vector>

namespace kv {

FfmpegFrameDecoder* OpenFrameDecoder(const std::string& path);
bool DecodeFrameAt(FfmpegFrameDecoder* decoder, int32_t time, RgbPicture* picture);
void CloseFrameDecoder(FfmpegFrameDecoder* decoder);

}  // namespace kv

namespace kv {

// The first sound stream of the file as interleaved 16-bit stereo at
// kViewerSoundRate, at most kViewerSoundSeconds of it; false when there is none.
bool DecodeViewerSound(const std::string& path, std::vector<int16_t>* samples);

}  // namespace kv
