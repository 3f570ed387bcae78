// The host's media generator: RIFF WAVE (PCM) files, uncompressed AVI files
// and still device-independent bitmap files, for the sample library and for
// tests. The files are ordinary ones that other players open.
//
// Pictures are made so that a test can tell what it sees by one pixel:
// - a video frame n is filled with FrameColour(n), with a white bar in its
//   top quarter that moves to the right from frame to frame, and the frame
//   number in binary as black (0) and white (1) blocks across its bottom
//   quarter (lowest bit at the left); the middle half is FrameColour(n) alone;
// - a still is divided into four quadrants of StillQuadrantColour(0) (top
//   left), 1 (top right), 2 (bottom left) and 3 (bottom right).
// 8-bit files carry a 256-entry palette holding every one of these colours,
// so a frame looks the same at either depth.
#pragma once

#include <win16/windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

enum class WaveSignal {
    Silence,
    Sine,    // a tone of `frequency` Hz at `amplitude`
    Square,  // a square wave of `frequency` Hz at `amplitude` (1: full scale)
    Bursts,  // the square wave during the first half of every `burstSeconds`, silence in the second
};

struct WaveSpec {
    uint32_t sampleRate = 22050;
    uint16_t channels = 1;        // 1 or 2
    uint16_t bitsPerSample = 16;  // 8 (unsigned) or 16 (signed)
    double seconds = 1.0;
    WaveSignal signal = WaveSignal::Sine;
    double frequency = 440.0;
    double amplitude = 0.5;       // of full scale, 0 to 1
    double burstSeconds = 0.2;
    bool infoChunk = false;       // a LIST 'INFO' chunk before the data, as some editors write
};

struct AviSpec {
    int16_t width = 64;
    int16_t height = 48;
    uint32_t rate = 30;          // frames per second = rate / scale
    uint32_t scale = 1;
    uint32_t frameCount = 30;
    uint16_t bitsPerPixel = 24;  // 24, or 8 with a palette
    bool withSound = false;
    WaveSpec sound;              // its seconds are ignored: the sound lasts as long as the frames
    bool writeIndex = true;      // an idx1 chunk after movi
    bool recordLists = false;    // each frame and its sound inside a LIST 'rec '
    bool compressedTag = false;  // frames tagged '00dc' instead of '00db'
};

struct StillSpec {
    int16_t width = 40;
    int16_t height = 30;
    uint16_t bitsPerPixel = 24;  // 24, or 8 with a palette
    bool topDown = false;        // rows stored from the top (a negative height)
};

// The background colour of video frame n: distinct for 250 frames in a row, never black or white.
COLORREF FrameColour(uint32_t n);
COLORREF StillQuadrantColour(int quadrant);
// The sample value (as a signed 16-bit value) of channel 0 at sample frame i, as the generator writes it.
int16_t WaveSampleAt(const WaveSpec& spec, uint64_t i);

std::vector<uint8_t> BuildWaveFile(const WaveSpec& spec);
std::vector<uint8_t> BuildAviFile(const AviSpec& spec);
std::vector<uint8_t> BuildStillFile(const StillSpec& spec);
// Write the file at path (a Linux path); false with the reason in *error.
bool WriteWaveFile(const std::string& path, const WaveSpec& spec, std::string* error = nullptr);
bool WriteAviFile(const std::string& path, const AviSpec& spec, std::string* error = nullptr);
bool WriteStillFile(const std::string& path, const StillSpec& spec, std::string* error = nullptr);

}  // namespace kv
