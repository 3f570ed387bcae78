// The file-type table, the format-name table and the named texts.
//
// File-type table (global block offset 54): u16 entry count - 1, then one
// 14-byte HostFileTypeEntry per type: the code at 0, class bits at 12.
// Class bits 0-9 say what a file of the type can hold (bit 0 video, 1
// sound, 2 still); bit 14 marks the types the import dialogs offer. The
// built-in readers take AVI, WAVE and bitmap files they can read byte for
// byte; FFmpeg reads every other media file, and those three when the
// built-in reader cannot.
//
//   type  class bits                     extensions
//   AVIV  video, audio, importable       avi
//   WAVE  audio, importable              wav
//   DIBF  still, importable              bmp dib
//   MPG4  video, audio, importable       mp4 m4v m4a 3gp
//   MOOV  video, audio, importable       mov qt
//   MKVV  video, audio, importable       mkv mka
//   WEBM  video, audio, importable       webm
//   MPTS  video, audio, importable       ts mts m2ts
//   MPGS  video, audio, importable       mpg mpeg vob
//   FLVV  video, audio, importable       flv
//   ASFF  video, audio, importable       wmv wma asf
//   MXFF  video, audio, importable       mxf
//   OGGF  video, audio, importable       ogg oga ogv opus
//   MP3A  audio, importable              mp3
//   AACA  audio, importable              aac
//   FLAC  audio, importable              flac
//   AIFF  audio, importable              aif aiff
//   PNGF  still, importable              png
//   JPEG  still, importable              jpg jpeg
//   TIFF  still, importable              tif tiff
//   COLR  colour matte                   (no disk file)
//   LAYR  layer                          (no disk file)
//   PSFX  effect                         fx
//   PROJ  project (bit 10)               prj
//   LIBR  library (bit 11)               lib
//   TEXT  text (bit 12)                  txt
//
// Format-name table (global block offset 20): u16 count, then 27-byte
// HostFormatNameEntry records; an entry with classEntry non-zero matches
// every type sharing a class bit with its key, so it comes after the
// entries for single types. Media read through FFmpeg carry the code of
// their video codec (or, without video, of their sound codec) as their
// format; a codec without a name here shows its file type's name.
#include "data/tables.h"

#include "core/memory.h"

#include <cstring>
#include <vector>

namespace kv {
namespace {

constexpr FileTypeInfo kFileTypes[] = {
    {kTypeAVIV, kClassVideo | kClassAudio | kClassImportable, "avi"},
    {kTypeWAVE, kClassAudio | kClassImportable, "wav"},
    {kTypeDIBF, kClassStill | kClassImportable, "bmp dib"},
    {kTypeMPG4, kClassVideo | kClassAudio | kClassImportable, "mp4 m4v m4a 3gp"},
    {kTypeMOOV, kClassVideo | kClassAudio | kClassImportable, "mov qt"},
    {kTypeMKVV, kClassVideo | kClassAudio | kClassImportable, "mkv mka"},
    {kTypeWEBM, kClassVideo | kClassAudio | kClassImportable, "webm"},
    {kTypeMPTS, kClassVideo | kClassAudio | kClassImportable, "ts mts m2ts"},
    {kTypeMPGS, kClassVideo | kClassAudio | kClassImportable, "mpg mpeg vob"},
    {kTypeFLVV, kClassVideo | kClassAudio | kClassImportable, "flv"},
    {kTypeASFF, kClassVideo | kClassAudio | kClassImportable, "wmv wma asf"},
    {kTypeMXFF, kClassVideo | kClassAudio | kClassImportable, "mxf"},
    {kTypeOGGF, kClassVideo | kClassAudio | kClassImportable, "ogg oga ogv opus"},
    {kTypeMP3A, kClassAudio | kClassImportable, "mp3"},
    {kTypeAACA, kClassAudio | kClassImportable, "aac"},
    {kTypeFLAC, kClassAudio | kClassImportable, "flac"},
    {kTypeAIFF, kClassAudio | kClassImportable, "aif aiff"},
    {kTypePNGF, kClassStill | kClassImportable, "png"},
    {kTypeJPEG, kClassStill | kClassImportable, "jpg jpeg"},
    {kTypeTIFF, kClassStill | kClassImportable, "tif tiff"},
    {kTypeCOLR, kClassColour, ""},
    {kTypeLAYR, kClassLayer, ""},
    {kTypePSFX, kClassEffect, "fx"},
    {kTypePROJ, kClassProject, "prj"},
    {kTypeLIBR, kClassLibrary, "lib"},
    {kTypeTEXT, kClassText, "txt"},
};

template <size_t N>
constexpr HostFormatNameEntry Named(uint32_t key, uint16_t classEntry, const char (&name)[N]) {
    static_assert(N <= 21);
    char padded[21] = {};
    for (size_t i = 0; i < N; ++i) padded[i] = name[i];
    HostFormatNameEntry e{key, classEntry, {}};
    for (int i = 0; i < 21; ++i) e.name[i] = padded[i];
    return e;
}

const HostFormatNameEntry kFormatNames[] = {
    Named(kTypeAVIV, 0, "AVI"),
    Named(kTypeWAVE, 0, "WAV"),
    Named(kTypeDIBF, 0, "DIB"),
    Named(kTypeMPG4, 0, "MPEG-4"),
    Named(kTypeMOOV, 0, "QuickTime"),
    Named(kTypeMKVV, 0, "Matroska"),
    Named(kTypeWEBM, 0, "WebM"),
    Named(kTypeMPTS, 0, "MPEG-TS"),
    Named(kTypeMPGS, 0, "MPEG"),
    Named(kTypeFLVV, 0, "FLV"),
    Named(kTypeASFF, 0, "ASF"),
    Named(kTypeMXFF, 0, "MXF"),
    Named(kTypeOGGF, 0, "Ogg"),
    Named(kTypeMP3A, 0, "MP3"),
    Named(kTypeAACA, 0, "AAC"),
    Named(kTypeFLAC, 0, "FLAC"),
    Named(kTypeAIFF, 0, "AIFF"),
    Named(kTypePNGF, 0, "PNG"),
    Named(kTypeJPEG, 0, "JPEG"),
    Named(kTypeTIFF, 0, "TIFF"),
    Named(kCodecH264, 0, "H.264"),
    Named(kCodecHEVC, 0, "H.265"),
    Named(kCodecMPEG4, 0, "MPEG-4 video"),
    Named(kCodecMPEG2, 0, "MPEG-2 video"),
    Named(kCodecMPEG1, 0, "MPEG-1 video"),
    Named(kCodecVP8, 0, "VP8"),
    Named(kCodecVP9, 0, "VP9"),
    Named(kCodecAV1, 0, "AV1"),
    Named(kCodecMJPEG, 0, "Motion JPEG"),
    Named(kCodecProRes, 0, "ProRes"),
    Named(kCodecDV, 0, "DV"),
    Named(kCodecTheora, 0, "Theora"),
    Named(kCodecRawVideo, 0, "Uncompressed"),
    Named(kCodecPNG, 0, "PNG"),
    Named(kCodecJPEG, 0, "JPEG"),
    Named(kCodecBMP, 0, "BMP"),
    Named(kCodecTIFF, 0, "TIFF"),
    Named(kCodecMP3, 0, "MP3"),
    Named(kCodecMP2, 0, "MPEG audio"),
    Named(kCodecAAC, 0, "AAC"),
    Named(kCodecAC3, 0, "AC-3"),
    Named(kCodecFLAC, 0, "FLAC"),
    Named(kCodecALAC, 0, "ALAC"),
    Named(kCodecOpus, 0, "Opus"),
    Named(kCodecVorbis, 0, "Vorbis"),
    Named(kCodecPCM, 0, "PCM"),
    Named(kCodecADPCM, 0, "ADPCM"),
    Named(kCodecG711, 0, "G.711"),
    Named(kTypeCOLR, 0, "Colour"),
    Named(kTypeLAYR, 0, "Layer"),
    Named(kTypePSFX, 0, "Effect"),
    Named(kClassVideo, 1, "Video"),
    Named(kClassAudio, 1, "Sound"),
    Named(kClassStill, 1, "Picture"),
};

struct NamedText {
    TypeCode kind;
    const char* key;
    const char* text;
};

// Named texts of type STRN, filed under the type keys of HostGetTypeKey.
constexpr NamedText kNamedTexts[] = {
    {kTypeSTRN, "AVIV", "Video"},
    {kTypeSTRN, "WAVE", "Sound"},
    {kTypeSTRN, "DIBF", "Picture"},
    {kTypeSTRN, "MPG4", "MPEG-4 movie"},
    {kTypeSTRN, "MOOV", "QuickTime movie"},
    {kTypeSTRN, "MKVV", "Matroska movie"},
    {kTypeSTRN, "WEBM", "WebM movie"},
    {kTypeSTRN, "MPTS", "MPEG transport stream"},
    {kTypeSTRN, "MPGS", "MPEG movie"},
    {kTypeSTRN, "FLVV", "FLV movie"},
    {kTypeSTRN, "ASFF", "ASF movie"},
    {kTypeSTRN, "MXFF", "MXF movie"},
    {kTypeSTRN, "OGGF", "Ogg media"},
    {kTypeSTRN, "MP3A", "MP3 sound"},
    {kTypeSTRN, "AACA", "AAC sound"},
    {kTypeSTRN, "FLAC", "FLAC sound"},
    {kTypeSTRN, "AIFF", "AIFF sound"},
    {kTypeSTRN, "PNGF", "PNG picture"},
    {kTypeSTRN, "JPEG", "JPEG picture"},
    {kTypeSTRN, "TIFF", "TIFF picture"},
    {kTypeSTRN, "COLR", "Colour matte"},
    {kTypeSTRN, "LAYR", "Layer"},
    {kTypeSTRN, "PSFX", "Effect"},
    {kTypeSTRN, "PROJ", "Project"},
    {kTypeSTRN, "LIBR", "Library"},
    {kTypeSTRN, "TEXT", "Text"},
};

}  // namespace

std::span<const FileTypeInfo> FileTypes() { return kFileTypes; }

const FileTypeInfo* FindFileType(TypeCode type) {
    for (const FileTypeInfo& t : kFileTypes) {
        if (t.type == type) return &t;
    }
    return nullptr;
}

std::span<const HostFormatNameEntry> FormatNames() { return kFormatNames; }

const char* FindNamedText(TypeCode kind, const char* key) {
    if (!key) return "";
    for (const NamedText& t : kNamedTexts) {
        if (t.kind == kind && std::strcmp(t.key, key) == 0) return t.text;
    }
    return "";
}

Handle MakeFileTypeTable() {
    std::vector<uint8_t> bytes(2 + sizeof(HostFileTypeEntry) * std::size(kFileTypes), 0);
    uint16_t last = static_cast<uint16_t>(std::size(kFileTypes) - 1);
    std::memcpy(bytes.data(), &last, 2);
    for (size_t i = 0; i < std::size(kFileTypes); ++i) {
        HostFileTypeEntry e{};
        e.type = kFileTypes[i].type;
        e.classBits = kFileTypes[i].classBits;
        std::memcpy(bytes.data() + 2 + i * sizeof e, &e, sizeof e);
    }
    return NewHostBlockFromData(bytes.data(), static_cast<int32_t>(bytes.size()));
}

Handle MakeFormatNameTable() {
    std::vector<uint8_t> bytes(2 + sizeof(HostFormatNameEntry) * std::size(kFormatNames), 0);
    uint16_t count = static_cast<uint16_t>(std::size(kFormatNames));
    std::memcpy(bytes.data(), &count, 2);
    std::memcpy(bytes.data() + 2, kFormatNames, sizeof kFormatNames);
    return NewHostBlockFromData(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace kv

uint16_t HostGetTypeClass(TypeCode type) {
    const kv::FileTypeInfo* t = kv::FindFileType(type);
    return t ? t->classBits : 0;
}

void HostGetTypeKey(TypeCode type, char key[16]) {
    if (!key) return;
    std::memset(key, 0, 16);
    if (type == 0) return;
    for (int i = 0; i < 4; ++i) key[i] = static_cast<char>((type >> (24 - 8 * i)) & 0xFF);
}

Handle HostGetNamedText(TypeCode kind, const char* key) {
    const char* text = kv::FindNamedText(kind, key);
    if (!*text) return 0;
    return HostNewHandleFromData(text, static_cast<int32_t>(std::strlen(text) + 1));
}
