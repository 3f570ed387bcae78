// PCM sample bytes of a generated signal, shared by the WAVE and AVI writers.
#pragma once

#include <kelvarin/media_writer.h>

#include "writer/byte_writer.h"

#include <cstdint>

namespace kv {

uint16_t PcmBlockAlign(const WaveSpec& spec);
// Appends sample frames [first, first + count) of the signal, every channel alike.
void WritePcmFrames(ByteWriter& out, const WaveSpec& spec, uint64_t first, uint64_t count);
// The 16-byte PCM format record of 'fmt ' and 'strf'.
void WritePcmFormat(ByteWriter& out, const WaveSpec& spec);

}  // namespace kv
