// RIFF WAVE files with PCM samples: 'fmt ' then 'data' (optionally a
// LIST 'INFO' between them).
#include "writer/pcm.h"

#include <kelvarin/library_writer.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kv {

// Depends only on the spec and the index, so a signal written in several ranges joins without a
// break.
int16_t WaveSampleAt(const WaveSpec& spec, uint64_t i) {
    double t = static_cast<double>(i) / spec.sampleRate;
    double a = std::clamp(spec.amplitude, 0.0, 1.0);
    double v = 0;
    switch (spec.signal) {
    case WaveSignal::Silence:
        v = 0;
        break;
    case WaveSignal::Sine:
        v = a * std::sin(2 * std::numbers::pi * spec.frequency * t);
        break;
    case WaveSignal::Square:
        v = std::fmod(t * spec.frequency, 1.0) < 0.5 ? a : -a;
        break;
    case WaveSignal::Bursts:
        // The first half of each burst period sounds and the rest stays 0; the tone's phase runs
        // on from sample 0 rather than restarting.
        if (std::fmod(t, spec.burstSeconds) < spec.burstSeconds / 2) v = std::fmod(t * spec.frequency, 1.0) < 0.5 ? a : -a;
        break;
    }
    // Full scale is symmetric: +32767 and -32767.
    return static_cast<int16_t>(std::lround(v * 32767));
}

uint16_t PcmBlockAlign(const WaveSpec& spec) { return static_cast<uint16_t>(spec.channels * (spec.bitsPerSample / 8)); }

void WritePcmFrames(ByteWriter& out, const WaveSpec& spec, uint64_t first, uint64_t count) {
    for (uint64_t i = first; i < first + count; ++i) {
        int16_t s = WaveSampleAt(spec, i);
        for (uint16_t c = 0; c < spec.channels; ++c) {
            // Eight-bit samples are unsigned around 128: -32767 becomes 1 and +32767 becomes 255.
            if (spec.bitsPerSample == 8)
                out.u8(static_cast<uint8_t>(128 + (s * 127) / 32767));
            else
                out.i16(s);
        }
    }
}

void WritePcmFormat(ByteWriter& out, const WaveSpec& spec) {
    out.u16(1);  // PCM
    out.u16(spec.channels);
    out.u32(spec.sampleRate);
    out.u32(spec.sampleRate * PcmBlockAlign(spec));
    out.u16(PcmBlockAlign(spec));
    out.u16(spec.bitsPerSample);
}

std::vector<uint8_t> BuildWaveFile(const WaveSpec& spec) {
    // Negative lengths give an empty data chunk; half a second at 11025 Hz rounds up to 5513
    // frames.
    auto frames = static_cast<uint64_t>(std::llround(std::max(0.0, spec.seconds) * spec.sampleRate));
    ByteWriter out;
    out.tag("RIFF");
    out.u32(0);
    out.tag("WAVE");
    out.tag("fmt ");
    out.u32(16);
    WritePcmFormat(out, spec);
    if (spec.infoChunk) {
        out.tag("LIST");
        // The form type, the INAM header, the text with its terminator, and the pad: 18 bytes.
        // INAM's own size of 5 leaves the pad out.
        out.u32(4 + 8 + 5 + 1);
        out.tag("INFO");
        out.tag("INAM");
        out.u32(5);
        out.text("tone");
        out.u8(0);
        out.u8(0);  // pad to even
    }
    out.tag("data");
    // Remembered because the optional LIST moves this field from offset 40 to 66.
    size_t sizeAt = out.size();
    out.u32(0);
    WritePcmFrames(out, spec, 0, frames);
    // Patched before the pad byte is added, so an odd data length is stored as it is; the RIFF
    // size below does count the pad.
    out.putU32At(sizeAt, static_cast<uint32_t>(out.size() - sizeAt - 4));
    if (out.size() & 1) out.u8(0);
    out.putU32At(4, static_cast<uint32_t>(out.size() - 8));
    return out.take();
}

bool WriteWaveFile(const std::string& path, const WaveSpec& spec, std::string* error) {
    return WriteBytesToFile(path, BuildWaveFile(spec), error);
}

}  // namespace kv
