// The characters the desktop's text input types. The code page is UTF-8, so
// a character beyond ASCII goes as its bytes, one WM_CHAR a byte, and the
// edit control puts them together; ASCII is left to the keys, which type it
// themselves. A malformed sequence is dropped.
#pragma once

#include <string>

namespace gui {

inline std::string TypedBytes(const char* utf8) {
    std::string bytes;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8 ? utf8 : "");
    while (*s) {
        const unsigned lead = *s;
        const int length = lead >= 0xC2 && lead <= 0xDF   ? 2
                           : lead >= 0xE0 && lead <= 0xEF ? 3
                           : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                          : 1;
        int whole = 1;
        while (whole < length && (s[whole] & 0xC0) == 0x80) ++whole;
        if (lead >= 0x80 && length > 1 && whole == length) bytes.append(reinterpret_cast<const char*>(s), static_cast<size_t>(length));
        s += whole;
    }
    return bytes;
}

}  // namespace gui
