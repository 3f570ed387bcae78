/*
 * Turns the names and ids that FFmpeg gives containers and codecs into the host's own codes by
 * walking two constant tables. A demuxer's name picks a row, and the file's first bytes then split
 * the two demuxers that stand for more than one host type. A codec id is looked up in its table
 * first and, failing that, placed by its range of ids. Nothing here keeps state, and an unknown
 * name or id gives 0.
 */
#include "ffmpeg_names.h"

#include "data/tables.h"

#include <cstring>
#include <string_view>

namespace kv {

namespace {

struct DemuxerType {
    const char* demuxer;
    TypeCode type;
};
// Each name has to equal FFmpeg's string in full, commas included, because the lookup uses strcmp:
// "mov" alone would miss the first row.
constexpr DemuxerType kDemuxerTypes[] = {
    {"mov,mp4,m4a,3gp,3g2,mj2", kTypeMPG4},
    {"matroska,webm", kTypeMKVV},
    {"mpegts", kTypeMPTS},
    {"mpeg", kTypeMPGS},
    {"flv", kTypeFLVV},
    {"asf", kTypeASFF},
    {"mxf", kTypeMXFF},
    {"ogg", kTypeOGGF},
    {"mp3", kTypeMP3A},
    {"aac", kTypeAACA},
    {"flac", kTypeFLAC},
    {"aiff", kTypeAIFF},
    {"wav", kTypeWAVE},
    {"avi", kTypeAVIV},
    {"png_pipe", kTypePNGF},
    {"apng", kTypePNGF},
    {"jpeg_pipe", kTypeJPEG},
    {"bmp_pipe", kTypeDIBF},
    {"tiff_pipe", kTypeTIFF},
};

bool Contains(const uint8_t* head, size_t size, std::string_view text) {
    return std::string_view(reinterpret_cast<const char*>(head), size).find(text) != std::string_view::npos;
}

struct CodecFormat {
    AVCodecID codec;
    TypeCode format;
};
constexpr CodecFormat kCodecFormats[] = {
    {AV_CODEC_ID_H264, kCodecH264},         {AV_CODEC_ID_HEVC, kCodecHEVC},        {AV_CODEC_ID_MPEG4, kCodecMPEG4},
    {AV_CODEC_ID_MPEG2VIDEO, kCodecMPEG2},  {AV_CODEC_ID_MPEG1VIDEO, kCodecMPEG1}, {AV_CODEC_ID_VP8, kCodecVP8},
    {AV_CODEC_ID_VP9, kCodecVP9},           {AV_CODEC_ID_AV1, kCodecAV1},          {AV_CODEC_ID_MJPEG, kCodecMJPEG},
    {AV_CODEC_ID_PRORES, kCodecProRes},     {AV_CODEC_ID_DVVIDEO, kCodecDV},       {AV_CODEC_ID_THEORA, kCodecTheora},
    {AV_CODEC_ID_RAWVIDEO, kCodecRawVideo}, {AV_CODEC_ID_PNG, kCodecPNG},          {AV_CODEC_ID_APNG, kCodecPNG},
    {AV_CODEC_ID_BMP, kCodecBMP},           {AV_CODEC_ID_TIFF, kCodecTIFF},        {AV_CODEC_ID_MP3, kCodecMP3},
    {AV_CODEC_ID_MP2, kCodecMP2},           {AV_CODEC_ID_MP1, kCodecMP2},          {AV_CODEC_ID_AAC, kCodecAAC},
    {AV_CODEC_ID_AC3, kCodecAC3},           {AV_CODEC_ID_FLAC, kCodecFLAC},        {AV_CODEC_ID_ALAC, kCodecALAC},
    {AV_CODEC_ID_OPUS, kCodecOpus},         {AV_CODEC_ID_VORBIS, kCodecVorbis},    {AV_CODEC_ID_PCM_ALAW, kCodecG711},
    {AV_CODEC_ID_PCM_MULAW, kCodecG711},
};

}  // namespace

TypeCode FileTypeOfDemuxer(const char* demuxer, const uint8_t* head, size_t size) {
    if (!demuxer) return 0;
    for (const DemuxerType& d : kDemuxerTypes) {
        if (std::strcmp(d.demuxer, demuxer) != 0) continue;
        // The major brand of an ISO file follows "ftyp"; the document type of a Matroska file is in its header.
        if (d.type == kTypeMPG4 && size >= 12 && std::memcmp(head + 4, "ftypqt  ", 8) == 0) return kTypeMOOV;
        // The search stops at 64 bytes, so the word "webm" deeper in the file cannot change the
        // type.
        if (d.type == kTypeMKVV && Contains(head, size < 64 ? size : 64, "webm")) return kTypeWEBM;
        return d.type;
    }
    return 0;
}

// The still JPEG test has to come before the table, whose MJPEG row would otherwise answer first.
TypeCode FormatOfCodec(AVCodecID codec, bool still) {
    // A JPEG file is one frame of Motion JPEG to FFmpeg.
    if (still && codec == AV_CODEC_ID_MJPEG) return kCodecJPEG;
    for (const CodecFormat& c : kCodecFormats)
        if (c.codec == codec) return c.format;
    // Every PCM and ADPCM variant has its codec id in one range.
    if (codec >= AV_CODEC_ID_PCM_S16LE && codec < AV_CODEC_ID_ADPCM_IMA_QT) return kCodecPCM;
    if (codec >= AV_CODEC_ID_ADPCM_IMA_QT && codec < AV_CODEC_ID_AMR_NB) return kCodecADPCM;
    return 0;
}

bool IsStillDemuxer(const char* demuxer) {
    if (!demuxer) return false;
    std::string_view name(demuxer);
    // The length test keeps the substr start from wrapping below zero; for "png_pipe", 8
    // characters, the tail starts at 3.
    return name == "image2" || (name.size() > 5 && name.substr(name.size() - 5) == "_pipe");
}

}  // namespace kv
