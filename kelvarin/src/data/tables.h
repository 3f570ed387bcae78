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

std::span<const FileTypeInfo> FileTypes();
const FileTypeInfo* FindFileType(TypeCode type);
std::span<const HostFormatNameEntry> FormatNames();

// The host blocks of the two tables as the global block holds them.
Handle MakeFileTypeTable();
Handle MakeFormatNameTable();

}  // namespace kv
