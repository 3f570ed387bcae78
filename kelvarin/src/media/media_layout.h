// Where a media file keeps its pictures and samples, as probing finds them:
// the picture format and the byte span of every frame, the sound format and
// the spans of the sound data in playing order. Decoding reads from these
// spans only, so everything in them has been checked against the file.
#pragma once

#include <kelvarin/kelvarin.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// Named limits: a file beyond them is declared unreadable.
constexpr int32_t kMaxPictureDimension = 8192;
constexpr uint32_t kMaxVideoFrames = 1u << 22;      // about 39 hours at 30 frames per second
constexpr uint32_t kMaxSoundChunks = 1u << 22;
constexpr uint32_t kMaxSampleRate = 65535;          // the 16.16 rate of the media information holds no more
constexpr int kMaxStreams = 16;

struct ByteSpan {
    uint64_t offset = 0;
    uint32_t size = 0;
};

struct PictureFormat {
    int32_t width = 0;
    int32_t height = 0;        // always positive
    bool topDown = false;      // rows stored from the top
    uint16_t bitsPerPixel = 0; // 8 or 24
    uint32_t paletteCount = 0; // 8-bit: colours in the table (1 to 256)
    std::array<RGBQUAD, 256> palette{};
    uint32_t rowBytes = 0;     // with the padding to four bytes
    uint32_t imageBytes() const { return rowBytes * static_cast<uint32_t>(height); }
};

struct SoundFormat {
    uint32_t sampleRate = 0;
    uint16_t channels = 0;       // 1 or 2
    uint16_t bitsPerSample = 0;  // 8 or 16
    uint16_t blockAlign() const { return static_cast<uint16_t>(channels * (bitsPerSample / 8)); }
};

struct MediaLayout {
    TypeCode format = 0;
    bool hasVideo = false;
    bool hasSound = false;
    PictureFormat picture;
    std::vector<ByteSpan> frames;  // a still has one
    uint32_t rate = 0;             // frames per second = rate / scale
    uint32_t scale = 1;
    SoundFormat sound;
    std::vector<ByteSpan> soundData;  // whole sample frames, in playing order
    uint64_t soundBytes = 0;
};

class MediaFile;
// Each reads the layout of its kind of file; kErrBadMedia for anything malformed.
HostErr ReadWaveLayout(const MediaFile& file, MediaLayout* layout);
HostErr ReadAviLayout(const MediaFile& file, MediaLayout* layout);
HostErr ReadDibLayout(const MediaFile& file, MediaLayout* layout);
// The layout of the file at path (a Linux path) from its contents.
HostErr ReadMediaLayout(const std::string& path, MediaLayout* layout);
void FillMediaInfo(const MediaLayout& layout, MediaInfo* info);

// Shared checks of a BITMAPINFOHEADER and its colour table (bytes of the
// header, then what follows it in the same record, available bytes).
HostErr ReadPictureFormat(const uint8_t* header, size_t available, PictureFormat* picture);
// A PCM format record (WAVEFORMAT, 16 bytes or more).
HostErr ReadPcmFormat(const uint8_t* record, size_t available, SoundFormat* sound);

}  // namespace kv
