// Decoded media, cached so that painting a window of rows reads each file
// once: the layout of every file, video frames and stills ready to stretch
// onto a device context, and per sound file a peak table. A cached file is
// read again when its size or modification time changes.
#pragma once

#include "media/media_layout.h"

#include <win16/windows.h>

#include <cstdint>
#include <memory>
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

// Minimum and maximum of the mono mix of the sound, per 1/600 s.
struct Peak {
    int16_t low;
    int16_t high;
};
struct PeakTable {
    std::vector<Peak> ticks;
};

// Named limits of the caches.
constexpr size_t kFrameCacheBytes = 64u << 20;
constexpr size_t kPeakCacheBytes = 128u << 20;
constexpr size_t kLayoutCacheFiles = 256;
constexpr size_t kMaxPeakTicks = 600u * 3600 * 6;  // six hours; sound beyond it is not drawn

// Each is null when the file cannot be read or has no such media.
std::shared_ptr<const MediaLayout> LayoutOf(const std::string& path);
// The frame shown at time (1/600 s); a still shows its picture at every time.
std::shared_ptr<const DecodedFrame> FrameAt(const std::string& path, int32_t time);
std::shared_ptr<const PeakTable> PeaksOf(const std::string& path);
// The index of the frame shown at time: time x fps / 600, clamped to the frames there are.
uint32_t FrameIndexAt(const MediaLayout& layout, int32_t time);
// Empties every cache.
void ForgetDecodedMedia();

}  // namespace kv
