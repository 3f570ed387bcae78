/*
 * Turns stored text of either encoding into UTF-8. Both decoders put a string to the same strict
 * test: one that passes stays byte for byte, one that fails is converted whole as Windows-1252.
 * The block decoder does this string by string and may grow its block, while the buffer decoder
 * works in place within a fixed size. Decoding a result again changes nothing, as converted text
 * passes the test.
 */
#include "library_file/stored_text.h"

#include "base/bounded_text.h"

#include <cstdint>
#include <cstring>

namespace {

// Code points of Windows-1252 bytes 0x80 to 0x9F; an unassigned byte keeps its own code.
constexpr uint16_t kHighControls[32] = {
    0x20AC, 0x81,   0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x8D,   0x017D, 0x8F,   0x90,   0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x9D,   0x017E, 0x0178,
};

// The length of the valid UTF-8 character at text[at], or 0.
size_t Utf8Length(std::string_view text, size_t at) {
    const auto lead = static_cast<uint8_t>(text[at]);
    if (lead < 0x80) return 1;
    // Leads 0xC0 and 0xC1 could only start overlong forms and 0xF5 upward would exceed 0x10FFFF,
    // so they get length 0, as does a stray continuation byte.
    size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || at + length > text.size()) return 0;
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For E2 82
    // AC the code grows from 0x2 to 0x82 to 0x20AC.
    uint32_t code = lead & (0x7Fu >> length);
    for (size_t i = 1; i < length; ++i) {
        const auto b = static_cast<uint8_t>(text[at + i]);
        if ((b & 0xC0) != 0x80) return 0;
        code = (code << 6) | (b & 0x3Fu);
    }
    const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8Length(text, at);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        const auto b = static_cast<uint8_t>(ch);
        // Byte 0xE9 keeps its code and becomes C3 A9; byte 0x80 maps to 0x20AC and becomes E2 82
        // AC.
        const uint32_t code = b >= 0x80 && b <= 0x9F ? kHighControls[b - 0x80] : b;
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}

HostErr DecodeStoredTextBlock(Handle block) {
    const int32_t size = HostGetHandleSize(block);
    if (!block || size <= 0) return kErrNone;
    std::string_view bytes(static_cast<const char*>(HostHandlePtr(block)), static_cast<size_t>(size));
    std::string decoded;
    bool changed = false;
    for (size_t start = 0; start <= bytes.size();) {
        size_t end = bytes.find('\0', start);
        const bool terminated = end != std::string_view::npos;
        if (!terminated) end = bytes.size();
        std::string_view text = bytes.substr(start, end - start);
        if (IsValidUtf8(text)) {
            decoded.append(text);
        } else {
            decoded += Windows1252ToUtf8(text);
            changed = true;
        }
        if (!terminated) break;
        decoded += '\0';
        start = end + 1;
        if (start == bytes.size()) break;
    }
    if (!changed) return kErrNone;
    if (HostSetHandleSize(block, static_cast<int32_t>(decoded.size())) != kErrNone) return kErrNoMemory;
    // The pointer is fetched again because the resize may have moved the block; bytes is not used
    // after it.
    std::memcpy(HostHandlePtr(block), decoded.data(), decoded.size());
    return kErrNone;
}

void DecodeStoredText(char* text, size_t size) {
    if (!text || size == 0) return;
    // At most size - 1 bytes are examined, so a buffer without a NUL is not read past its end.
    std::string_view stored(text, strnlen(text, size - 1));
    if (IsValidUtf8(stored)) return;
    const std::string decoded = Windows1252ToUtf8(stored);
    JoinText(text, size, {decoded.c_str()});
}
