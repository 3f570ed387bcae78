// The host's texts: string lists, display names, comparison and cleaning.
#include "core/texts.h"

#include "data/tables.h"

#include <kelvarin/kelvarin.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace kv {

std::string FoldCase(const char* text) {
    std::string folded = text ? text : "";
    AnsiLower(folded.data());
    folded.resize(std::strlen(folded.c_str()));  // a case mapping may have shortened it
    return folded;
}

// Byte for byte after folding: two texts the same up to case, accents counted.
int CompareCaseBlind(const char* a, const char* b) { return FoldCase(a).compare(FoldCase(b)); }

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
    // A display name keeps the case its file has.
    std::memmove(to, from, std::strlen(from) + 1);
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
    if (maxLength >= 0 && kept.size() > static_cast<size_t>(maxLength)) {
        // Cut at a character boundary, never inside a character.
        std::string cut(static_cast<size_t>(maxLength) + 1, '\0');
        lstrcpyn(cut.data(), kept.c_str(), maxLength + 1);
        kept = cut.c_str();
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
    }
    std::memcpy(text, kept.c_str(), kept.size() + 1);
}

void HostNumToString(int32_t value, char* out) {
    // Twelve bytes hold the longest value, -2147483648, with its final zero.
    if (out) std::snprintf(out, 12, "%d", value);
}
