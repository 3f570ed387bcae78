// Joining texts into a fixed buffer, cut at its end and always terminated.
// Texts are UTF-8: a cut never falls inside a character.
#pragma once

#include <cstddef>
#include <initializer_list>

inline bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The longest start of text (length bytes) no longer than limit that ends
// on a character boundary.
inline size_t CutAtCharacter(const char* text, size_t length, size_t limit) {
    if (length <= limit) return length;
    size_t cut = limit;
    // A UTF-8 character is at most 4 bytes: its lead lies at most 3 back.
    for (int back = 0; back < 3 && cut > 0 && IsContinuationByte(text[cut]); ++back) --cut;
    if (IsContinuationByte(text[cut])) return limit;  // no character here: a stray byte run
    return cut;
}

inline void JoinText(char* out, size_t size, std::initializer_list<const char*> parts) {
    if (size == 0) return;
    size_t n = 0;
    for (const char* part : parts) {
        const char* p = part;
        for (; p && *p && n + 1 < size; ++p) out[n++] = *p;
        if (p && *p) {  // cut: drop the start of a character the buffer could not hold whole
            size_t start = n - static_cast<size_t>(p - part);
            size_t kept = CutAtCharacter(part, static_cast<size_t>(p - part) + 1, static_cast<size_t>(p - part));
            n = start + kept;
            break;
        }
    }
    out[n] = 0;
}
