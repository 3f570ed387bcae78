// The host's texts: string lists, display names, comparison and cleaning.
#include "core/texts.h"

#include "data/tables.h"

#include <kelvarin/kelvarin.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace kv {

char FoldCase(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'A' && u <= 'Z') return static_cast<char>(u + 32);
    // The accented capitals lie 32 below their small forms, as 0xC4 does to 0xE4; 0xD7 is the
    // multiplication sign and stays as it is.
    if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<char>(u + 32);
    return c;
}

int CompareCaseBlind(const char* a, const char* b) {
    for (;; ++a, ++b) {
        auto ca = static_cast<unsigned char>(FoldCase(*a));
        auto cb = static_cast<unsigned char>(FoldCase(*b));
        // When the bytes are equal and zero, both texts have ended and the result is 0; a shorter
        // text sorts first.
        if (ca != cb || ca == 0) return ca - cb;
    }
}

namespace {

char UpperCase(char c) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
    // The division sign 0xF7 is left alone, and so is 0xFF, whose capital is not 32 below it.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7) return static_cast<char>(u - 32);
    return c;
}

}  // namespace
}  // namespace kv

void HostGetIndString(char* buffer, int16_t list, int16_t index) {
    if (!buffer) return;
    const char* text = kv::FindString(list, index);
    if (!text) text = "";
    size_t length = std::strlen(text);
    // The buffer must hold 256 bytes: up to 255 of text and the final zero.
    if (length > 255) length = 255;
    std::memcpy(buffer, text, length);
    buffer[length] = '\0';
}

void HostCopyDisplayName(const char* from, char* to) {
    if (!to) return;
    if (!from) {
        to[0] = '\0';
        return;
    }
    // memmove lets from and to be the same buffer.
    std::memmove(to, from, std::strlen(from) + 1);
    to[0] = kv::UpperCase(to[0]);
}

BOOL HostTextEqual(const char* a, const char* b) {
    return kv::CompareCaseBlind(a ? a : "", b ? b : "") == 0 ? TRUE : FALSE;
}

void HostCleanText(char* text, int16_t maxLength) {
    if (!text) return;
    std::string kept;
    for (const char* p = text; *p; ++p) {
        auto c = static_cast<unsigned char>(*p);
        if (c >= 0x20 && c != 0x7F) kept += static_cast<char>(c);
    }
    size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        text[0] = '\0';
        return;
    }
    size_t last = kept.find_last_not_of(' ');
    kept = kept.substr(first, last - first + 1);
    // A negative maxLength means no limit. The cut may expose a blank, so the end is trimmed
    // again: "ab cd" cut to 3 becomes "ab".
    if (maxLength >= 0 && kept.size() > static_cast<size_t>(maxLength)) {
        kept.resize(static_cast<size_t>(maxLength));
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    }
    std::memcpy(text, kept.c_str(), kept.size() + 1);
}

void HostNumToString(int32_t value, char* out) {
    // Twelve bytes hold the longest value, -2147483648, with its final zero.
    if (out) std::snprintf(out, 12, "%d", value);
}
