// One line of text in a rectangle, its width, and fitting it with "...".
#include <kelvarin/kelvarin.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kFitBufferSize = 128;
constexpr char kEllipsis[] = "...";

int TextWidth(HDC dc, const char* text, int length) {
    return length > 0 ? LOWORD(GetTextExtent(dc, text, length)) : 0;
}

int LengthOf(const char* text, int16_t length) {
    if (!text) return 0;
    if (length >= 0) return static_cast<int>(strnlen(text, static_cast<size_t>(length)));
    return lstrlen(text);
}

// Flush left (0), flush right (-1) or centred (1), at the rectangle's top,
// clipped to it, on a transparent background.
void DrawLine(HDC dc, const char* text, int16_t length, const RECT* rect, int16_t justification) {
    if (!dc || !rect || !text) return;
    int n = LengthOf(text, length);
    if (n == 0 || HostIsRectEmpty(rect)) return;
    int width = TextWidth(dc, text, n);
    int x = rect->left;
    if (justification < 0) x = rect->right - width;
    else if (justification > 0) x = (rect->left + rect->right - width) / 2;
    int mode = SetBkMode(dc, TRANSPARENT);
    ExtTextOut(dc, x, rect->top, ETO_CLIPPED, rect, text, static_cast<UINT>(n), nullptr);
    SetBkMode(dc, mode);
}

}  // namespace

void HostDrawTextInRect(HDC dc, const char* text, int16_t length, const RECT* rect, int16_t justification) {
    DrawLine(dc, text, length, rect, justification);
}

void HostDrawTextJustified(HDC dc, const char* text, int16_t length, const RECT* rect, int16_t justification) {
    DrawLine(dc, text, length, rect, justification);
}

int16_t HostTextWidth(HDC dc, const char* text) {
    if (!dc || !text) return 0;
    return static_cast<int16_t>(TextWidth(dc, text, lstrlen(text)));
}

// The longest start of the text that fits with "..." after it; the whole
// text when it fits (and fits the buffer). out may be the text itself.
void HostFitText(HDC dc, const char* text, char* out, int16_t maxWidth) {
    if (!out) return;
    if (!dc || !text) {
        out[0] = '\0';
        return;
    }
    const int n = lstrlen(text);
    if (n < static_cast<int>(kFitBufferSize) && TextWidth(dc, text, n) <= maxWidth) {
        std::memmove(out, text, static_cast<size_t>(n) + 1);
        return;
    }
    const int dots = static_cast<int>(sizeof kEllipsis) - 1;
    const int dotsWidth = TextWidth(dc, kEllipsis, dots);
    if (dotsWidth > maxWidth) {
        // Not even the dots fit: as many of them as do.
        int k = dots;
        while (k > 0 && TextWidth(dc, kEllipsis, k) > maxWidth) --k;
        std::memcpy(out, kEllipsis, static_cast<size_t>(k));
        out[k] = '\0';
        return;
    }
    // Widths grow with the length, so the fitting start is found by halving.
    char candidate[kFitBufferSize];
    auto fits = [&](int length) {
        std::memcpy(candidate, text, static_cast<size_t>(length));
        std::memcpy(candidate + length, kEllipsis, static_cast<size_t>(dots) + 1);
        return TextWidth(dc, candidate, length + dots) <= maxWidth;
    };
    int low = 0;
    int high = std::min(n, static_cast<int>(kFitBufferSize) - 1 - dots);
    while (low < high) {
        int mid = (low + high + 1) / 2;
        if (fits(mid)) low = mid;
        else high = mid - 1;
    }
    // The dots follow a whole character, never part of one.
    while (low > 0 && low < n && (static_cast<unsigned char>(text[low]) & 0xC0) == 0x80) --low;
    std::memmove(out, text, static_cast<size_t>(low));
    std::memcpy(out + low, kEllipsis, static_cast<size_t>(dots) + 1);
}
