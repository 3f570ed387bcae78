// What the host calls the containers and codecs FFmpeg reads: a file type
// per demuxer, a media format code per codec.
#pragma once

#include <kelvarin/kelvarin.h>

extern "C" {
#include <libavcodec/codec_id.h>
}

#include <cstddef>
#include <cstdint>

namespace kv {

// The file type of a file FFmpeg's demuxer `demuxer` reads, from the
// demuxer's name and, where one demuxer reads several kinds, the file's
// first bytes; 0 for a demuxer the host has no type for.
TypeCode FileTypeOfDemuxer(const char* demuxer, const uint8_t* head, size_t size);
// The media format code of a codec (of a still picture, or of a stream), or 0 when it has none.
TypeCode FormatOfCodec(AVCodecID codec, bool still);
// Demuxers that read one picture per file.
bool IsStillDemuxer(const char* demuxer);

}  // namespace kv
