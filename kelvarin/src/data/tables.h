// The host's data: string lists, named texts, the file-type and format-name
// tables and the key table. Each table is written down once, in data/.
#pragma once

#include <kelvarin/kelvarin.h>

#include <span>

namespace kv {

// String index of a host string list, or null when the list has no such string.
const char* FindString(int16_t list, int16_t index);
// A named text (HostGetNamedText), or "" when there is none.
const char* FindNamedText(TypeCode kind, const char* key);

struct FileTypeInfo {
    TypeCode type;
    uint16_t classBits;
    const char* extensions;  // "avi" or "bmp dib": what HostDetectFileType falls back on
};
// Class bits of the file-type table.
constexpr uint16_t kClassVideo = 1u << 0;
constexpr uint16_t kClassAudio = 1u << 1;
constexpr uint16_t kClassStill = 1u << 2;
constexpr uint16_t kClassColour = 1u << 3;
constexpr uint16_t kClassLayer = 1u << 4;
constexpr uint16_t kClassEffect = 1u << 5;
constexpr uint16_t kClassProject = 1u << 10;
constexpr uint16_t kClassLibrary = 1u << 11;
constexpr uint16_t kClassText = 1u << 12;
constexpr uint16_t kClassImportable = 1u << 14;

// Media types the host reads through FFmpeg, besides AVIV, WAVE and DIBF.
constexpr TypeCode kTypeMPG4 = KvCode("MPG4");  // MPEG-4 file (mp4, m4v, m4a, 3gp)
constexpr TypeCode kTypeMOOV = KvCode("MOOV");  // QuickTime movie
constexpr TypeCode kTypeMKVV = KvCode("MKVV");  // Matroska
constexpr TypeCode kTypeWEBM = KvCode("WEBM");
constexpr TypeCode kTypeMPTS = KvCode("MPTS");  // MPEG transport stream
constexpr TypeCode kTypeMPGS = KvCode("MPGS");  // MPEG program stream
constexpr TypeCode kTypeFLVV = KvCode("FLVV");
constexpr TypeCode kTypeASFF = KvCode("ASFF");
constexpr TypeCode kTypeMXFF = KvCode("MXFF");
constexpr TypeCode kTypeOGGF = KvCode("OGGF");
constexpr TypeCode kTypeMP3A = KvCode("MP3A");
constexpr TypeCode kTypeAACA = KvCode("AACA");  // raw AAC (ADTS)
constexpr TypeCode kTypeFLAC = KvCode("FLAC");
constexpr TypeCode kTypeAIFF = KvCode("AIFF");
constexpr TypeCode kTypePNGF = KvCode("PNGF");
constexpr TypeCode kTypeJPEG = KvCode("JPEG");
constexpr TypeCode kTypeTIFF = KvCode("TIFF");

// Media format codes of the streams FFmpeg decodes (the format field of the
// media information; the format-name table names them). Lower case, so that
// none is also a file type.
constexpr TypeCode kCodecH264 = KvCode("avc1");
constexpr TypeCode kCodecHEVC = KvCode("hvc1");
constexpr TypeCode kCodecMPEG4 = KvCode("mp4v");
constexpr TypeCode kCodecMPEG2 = KvCode("mp2v");
constexpr TypeCode kCodecMPEG1 = KvCode("mp1v");
constexpr TypeCode kCodecVP8 = KvCode("vp08");
constexpr TypeCode kCodecVP9 = KvCode("vp09");
constexpr TypeCode kCodecAV1 = KvCode("av01");
constexpr TypeCode kCodecMJPEG = KvCode("mjpg");
constexpr TypeCode kCodecProRes = KvCode("apcn");
constexpr TypeCode kCodecDV = KvCode("dvsd");
constexpr TypeCode kCodecTheora = KvCode("theo");
constexpr TypeCode kCodecRawVideo = KvCode("raw ");
constexpr TypeCode kCodecPNG = KvCode("png ");
constexpr TypeCode kCodecJPEG = KvCode("jpeg");
constexpr TypeCode kCodecBMP = KvCode("bmp ");
constexpr TypeCode kCodecTIFF = KvCode("tiff");
constexpr TypeCode kCodecMP3 = KvCode("mp3 ");
constexpr TypeCode kCodecMP2 = KvCode("mp2a");
constexpr TypeCode kCodecAAC = KvCode("aac ");
constexpr TypeCode kCodecAC3 = KvCode("ac-3");
constexpr TypeCode kCodecFLAC = KvCode("flac");
constexpr TypeCode kCodecALAC = KvCode("alac");
constexpr TypeCode kCodecOpus = KvCode("opus");
constexpr TypeCode kCodecVorbis = KvCode("vorb");
constexpr TypeCode kCodecPCM = KvCode("lpcm");
constexpr TypeCode kCodecADPCM = KvCode("adpc");
constexpr TypeCode kCodecG711 = KvCode("g711");

std::span<const FileTypeInfo> FileTypes();
const FileTypeInfo* FindFileType(TypeCode type);
std::span<const HostFormatNameEntry> FormatNames();

// The host blocks of the two tables as the global block holds them.
Handle MakeFileTypeTable();
Handle MakeFormatNameTable();

}  // namespace kv
