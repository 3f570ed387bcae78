// The file-type table, the format-name table and the named texts.
//
// File-type table (global block offset 54): u16 entry count - 1, then one
// 14-byte HostFileTypeEntry per type: the code at 0, class bits at 12.
//
//   type  class bits                     extensions
//   AVIV  video, audio, importable       avi
//   WAVE  audio, importable              wav
//   DIBF  still, importable              bmp dib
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
// entries for single types.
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
