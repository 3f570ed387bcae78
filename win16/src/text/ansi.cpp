// String copies, case conversion and character classes of the ANSI code page:
// UTF-8, with a stray byte read as Windows-1252 (internal/code_page.h).
// Stepping through a string and cutting it go by characters.
#include "internal/code_page.h"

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

// A stray byte converts as a Windows-1252 byte; a UTF-8 character through
// its case mapping. A mapping to a shorter form (dotless i to I) moves the
// rest of the text up: the text may get shorter, never longer.
template <uint8_t (*ConvertByte)(uint8_t), uint32_t (*ConvertCode)(uint32_t)>
LPSTR ConvertInPlace(LPSTR text) {
    if (IsCharacterArgument(text)) {
        const auto c = static_cast<uint8_t>(reinterpret_cast<uintptr_t>(text) & 0xFF);
        return reinterpret_cast<LPSTR>(static_cast<uintptr_t>(ConvertByte(c)));
    }
    char* end = text + std::strlen(text);
    for (char* p = text; p < end;) {
        if (static_cast<uint8_t>(*p) < 0x80) {  // a byte of its own: no decoding
            *p = static_cast<char>(ConvertByte(static_cast<uint8_t>(*p)));
            ++p;
            continue;
        }
        const w16::Character c = w16::DecodeCharacter(p, end);
        if (c.stray || c.length == 1) {
            *p = static_cast<char>(ConvertByte(static_cast<uint8_t>(*p)));
            p += c.length;
            continue;
        }
        char encoded[4];
        const int length = w16::EncodeUtf8(ConvertCode(c.code), encoded);
        if (length > c.length) {
            p += c.length;
            continue;
        }
        std::memcpy(p, encoded, static_cast<size_t>(length));
        if (length < c.length) {
            std::memmove(p + length, p + c.length, static_cast<size_t>(end - (p + c.length)) + 1);  // the NUL too
            end -= c.length - length;
        }
        p += length;
    }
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
    // A character that starts before the bound and ends past it is left out whole.
    const auto limit = static_cast<size_t>(maxCount - 1);
    const size_t kept = w16::CharacterBoundary(src, strnlen(src, limit + 3), limit);
    std::memmove(dst, src, kept);
    dst[kept] = 0;
    return dst;
}

LPSTR lstrcat(LPSTR dst, LPCSTR src) {
    if (!dst) return dst;
    std::strcat(dst, src ? src : "");
    return dst;
}

int lstrlen(LPCSTR text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

LPSTR AnsiUpper(LPSTR text) { return ConvertInPlace<ToUpperByte, w16::UpperCodePoint>(text); }
LPSTR AnsiLower(LPSTR text) { return ConvertInPlace<ToLowerByte, w16::LowerCodePoint>(text); }

LPSTR AnsiNext(LPCSTR current) {
    if (!current) return nullptr;
    if (!*current) return const_cast<LPSTR>(current);
    // A character never runs past the NUL: the NUL is no continuation byte.
    const w16::Character c = w16::DecodeCharacter(current, current + 4);
    return const_cast<LPSTR>(current + c.length);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current) {
    if (!current) return nullptr;
    if (!start || current <= start) return const_cast<LPSTR>(current);
    for (int back = 2; back <= 4 && current - back >= start; ++back) {
        const w16::Character c = w16::DecodeCharacter(current - back, current);
        if (!c.stray && c.length == back) return const_cast<LPSTR>(current - back);
    }
    return const_cast<LPSTR>(current - 1);
}

BOOL IsDBCSLeadByte(BYTE) { return FALSE; }

BOOL IsCharAlpha(char c) {
    const auto b = static_cast<uint8_t>(c);
    return (IsLowerByte(b) || IsUpperByte(b)) ? TRUE : FALSE;
}

BOOL IsCharUpper(char c) { return IsUpperByte(static_cast<uint8_t>(c)) ? TRUE : FALSE; }
