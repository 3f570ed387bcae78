// The art of the host's pictures (the table is in pictures.h). The marks are
// drawn as character maps; the folders and size samples are drawn by
// procedure at each size.
#include "draw/pictures.h"

#include <algorithm>
#include <string_view>

namespace kv {

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

HostPicture Blank(int w, int h, COLORREF fill = kWhite) {
    HostPicture p;
    p.width = static_cast<int16_t>(w);
    p.height = static_cast<int16_t>(h);
    p.pixels.assign(static_cast<size_t>(w) * h, fill);
    return p;
}

void Set(HostPicture& p, int x, int y, COLORREF c) {
    if (x >= 0 && y >= 0 && x < p.width && y < p.height) p.pixels[static_cast<size_t>(y) * p.width + x] = c;
}

void Fill(HostPicture& p, int left, int top, int right, int bottom, COLORREF c) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) Set(p, x, y, c);
}

void Frame(HostPicture& p, int left, int top, int right, int bottom, COLORREF c) {
    for (int x = left; x < right; ++x) {
        Set(p, x, top, c);
        Set(p, x, bottom - 1, c);
    }
    for (int y = top; y < bottom; ++y) {
        Set(p, left, y, c);
        Set(p, right - 1, y, c);
    }
}

// Rows of characters: '.' white, '#' black, 'b' blue, 'B' dark blue, 'r' red, 'R' dark red, 'g' grey.
HostPicture FromMap(std::initializer_list<std::string_view> rows) {
    HostPicture p = Blank(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size()));
    int y = 0;
    for (std::string_view row : rows) {
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            COLORREF c = kWhite;
            switch (row[static_cast<size_t>(x)]) {
            case '#': c = kBlack; break;
            case 'b': c = RGB(64, 96, 255); break;
            case 'B': c = RGB(0, 0, 160); break;
            case 'r': c = RGB(255, 0, 0); break;
            case 'R': c = RGB(128, 0, 0); break;
            case 'g': c = RGB(128, 128, 128); break;
            default: break;
            }
            Set(p, x, y, c);
        }
        ++y;
    }
    return p;
}

HostPicture FirstMark() {
    return FromMap({
        "...BBBB...",
        "..BbbbbB..",
        ".BbbbbbbB.",
        "BbbbbbbbbB",
        "BbbbbbbbbB",
        "BbbbbbbbbB",
        "BbbbbbbbbB",
        ".BbbbbbbB.",
        "..BbbbbB..",
        "...BBBB...",
    });
}

HostPicture SecondMark() {
    return FromMap({
        "..........",
        ".#RRRRR...",
        ".#rrrrrR..",
        ".#rrrrrrR.",
        ".#rrrrrR..",
        ".#RRRRR...",
        ".#........",
        ".#........",
        ".#........",
        "..........",
    });
}

constexpr int kFolderWidths[4] = {16, 24, 36, 52};
constexpr int kSampleWidths[4] = {32, 48, 64, 96};  // the 30 fps pictures of the size steps

HostPicture Folder(int step, bool open) {
    const int w = kFolderWidths[step];
    const int h = w * 3 / 4;
    const COLORREF outline = RGB(128, 96, 0);
    const COLORREF back = RGB(255, 200, 48);
    const COLORREF front = RGB(255, 232, 144);
    HostPicture p = Blank(w, h);
    const int tab = std::max(2, h / 6);
    // The tab on the back, then the back itself.
    Fill(p, 0, 0, w * 2 / 5, tab + 1, back);
    Frame(p, 0, 0, w * 2 / 5, tab + 1, outline);
    Fill(p, 0, tab, w, h, back);
    Frame(p, 0, tab, w, h, outline);
    if (open) {
        // The front leans away to the right: a slanted flap over the lower part.
        const int top = h * 2 / 5;
        for (int y = top; y < h; ++y) {
            int left = (h - 1 - y) * w / (3 * h) + (y == h - 1 ? 0 : 1);
            int right = std::min(w, left + w - (h - 1 - top) * w / (3 * h));
            Fill(p, left, y, right, y + 1, front);
            Set(p, left, y, outline);
            Set(p, right - 1, y, outline);
        }
        Fill(p, (h - 1 - top) * w / (3 * h), top, w, top + 1, outline);
        Fill(p, 0, h - 1, w, h, outline);
    }
    return p;
}

// A small row: a picture (sky and ground) above a sound strip, beside a few text lines.
HostPicture SizeSample(int step) {
    const int w = kSampleWidths[step];
    const int h = w * 3 / 4;
    HostPicture p = Blank(w, h);
    const int pw = w / 2;
    const int ph = h * 2 / 3;
    Fill(p, 0, 0, pw, ph / 2, RGB(96, 160, 255));
    Fill(p, 0, ph / 2, pw, ph, RGB(32, 160, 64));
    Fill(p, 0, ph, pw, h, RGB(232, 240, 232));
    for (int x = 0; x < pw; ++x) {
        int a = (x * 7 % 5) * (h - ph) / 10;
        for (int y = ph + (h - ph) / 2 - a; y <= ph + (h - ph) / 2 + a; ++y) Set(p, x, y, RGB(0, 96, 0));
    }
    for (int line = 0; line * 4 + 2 < h; ++line) Fill(p, pw + 2, line * 4 + 1, w - 1 - (line % 2) * (w / 8), line * 4 + 3, kBlack);
    Frame(p, 0, 0, w, h, kBlack);
    return p;
}

}  // namespace

HostPicture MakePicture(int16_t id) {
    if (id == 31) return FirstMark();
    if (id == 32) return SecondMark();
    if (id >= 155 && id <= 158) return SizeSample(id - 155);
    if (id >= 289 && id <= 292) return SizeSample(id - 289);
    if (id >= 213 && id <= 216) return Folder(id - 213, false);
    if (id >= 217 && id <= 220) return Folder(id - 217, true);
    return {};
}

}  // namespace kv
