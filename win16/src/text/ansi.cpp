// String copies, case conversion and character classes of the ANSI code page
// (Windows-1252). The code page has no double-byte characters, so stepping
// through a string is one byte at a time.
#include <win16/windows.h>

#include <cstdint>
#include <cstring>

namespace {

uint8_t ToUpperByte(uint8_t c) {
    if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<uint8_t>(c - 0x20);
    switch (c) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return c;       // sharp s has no capital
    }
}

uint8_t ToLowerByte(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c + 0x20);
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<uint8_t>(c + 0x20);
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool IsLowerByte(uint8_t c) { return ToUpperByte(c) != c || c == 0xDF || c == 0x83; }
bool IsUpperByte(uint8_t c) { return ToLowerByte(c) != c; }

// A pointer whose high word is 0 carries a single character (AnsiUpper/AnsiLower).
bool IsCharacterArgument(LPCSTR text) { return (reinterpret_cast<uintptr_t>(text) >> 16) == 0; }

template <uint8_t (*Convert)(uint8_t)>
LPSTR ConvertInPlace(LPSTR text) {
    if (IsCharacterArgument(text)) {
        const auto c = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(Convert(c)));
    }
    for (char* p = text; *p; ++p) *p = static_cast<char>(Convert(static_cast<uint8_t>(*p)));
    return text;
}

}  // namespace

LPSTR lstrcpy(LPSTR dst, LPCSTR src) {
    if (!dst) return dst;
    std::strcpy(dst, src ? src : "");
    return dst;
}

LPSTR lstrcpyn(LPSTR dst, LPCSTR src, int maxCount) {
    if (!dst || maxCount <= 0) return dst;
    if (!src) src = "";
    int i = 0;
    for (; i < maxCount - 1 && src[i]; ++i) dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (!dst) return dst;
    std::strcat(dst, src ? src : "");
    return dst;
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR AnsiUpper(LPSTR text) { return ConvertInPlace<ToUpperByte>(text); }
LPSTR AnsiLower(LPSTR text) { return ConvertInPlace<ToLowerByte>(text); }

LPSTR AnsiNext(LPCSTR current) {
    if (!current) return nullptr;
    return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
    if (!current) return nullptr;
    return const_cast<LPSTR>(current > start ? current - 1 : current);
}

BOOL IsDBCSLeadByte(BYTE) { return FALSE; }

BOOL IsCharAlpha(char c) {
    const auto b = static_cast<uint8_t>(c);
    return (IsLowerByte(b) || IsUpperByte(b)) ? TRUE : FALSE;
}

BOOL IsCharUpper(char c) { return IsUpperByte(static_cast<uint8_t>(c)) ? TRUE : FALSE; }
