// The texts of the X clipboard. The host's text is UTF-8, which UTF8_STRING
// and text/plain;charset=utf-8 carry as it is; STRING is ISO Latin-1 (ICCCM),
// so there a character beyond Latin-1 goes as '?', and so does each byte of a
// malformed sequence.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gui {

inline std::string Latin1OfUtf8(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            out += static_cast<char>(lead);
            ++i;
            continue;
        }
        const size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        uint32_t code = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        size_t whole = 1;
        while (length && whole < length && i + whole < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + whole]) & 0xC0) == 0x80) {
            code = code << 6 | (static_cast<unsigned char>(utf8[i + whole]) & 0x3F);
            ++whole;
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        const uint32_t least = length == 3 ? 0x800 : length == 4 ? 0x10000 : 0x80;
        const bool valid = length && whole == length && code >= least && code <= 0x10FFFF &&
                           !(code >= 0xD800 && code <= 0xDFFF);
        if (!valid) {
            out += '?';
            ++i;
            continue;
        }
        out += code <= 0xFF ? static_cast<char>(code) : '?';
        i += length;
    }
    return out;
}

inline std::string Utf8OfLatin1(std::string_view latin1) {
    std::string out;
    for (char byte : latin1) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

}  // namespace gui
