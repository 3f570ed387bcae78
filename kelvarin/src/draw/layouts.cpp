// The picture sizes and information-cell layouts of the four size steps.
//
// Picture-size tables THMB 1000 + frame rate: eight 16-bit values, entries
// 0-3 the picture widths of size steps 1-4, entries 4-7 the video picture
// heights. The rows of the layouts are the same at every rate, so the audio
// strip below the picture (row height - picture height) is at least 8.
//
//   table   rates        widths 1-4       heights 1-4     shape
//   4:3     10 15 30 60  32  48  64  96   24  36  48  72  4:3
//   taller  25 50        32  48  64  96   26  38  52  76  a little taller
//   wider   12 24        36  52  70 104   24  36  48  72  a little wider
//
// Text layouts 2000-2003 (size steps 1-4), in pixels; the lines are 12
// pixels high, the height of the host's fonts:
//
//   layout  row  cell   fields shown
//   2000    34   140    1 name, 3 duration
//   2001    50   170    1 name, 2 format, 3 duration, 4 video
//   2002    66   200    1-5, marks 6 and 7 in a column at the right
//   2003    96   230    1-5 spaced wider, marks 6 and 7 at the right
//
// The marks (pictures 31 and 32) are 10 x 10; their fields are 10 x 10.
// The origin of a layout is the information cell's top-left corner, one
// pixel right of the picture column's line; the cell ends one pixel before
// the row's width and height, where the grid lines are, so no field reaches them.
#include "draw/layouts.h"

#include "core/resources.h"

#include <array>

namespace kv {

namespace {

constexpr RECT kNone = {0, 0, 0, 0};

constexpr RECT Line(int16_t top, int16_t right) { return RECT{3, top, right, static_cast<int16_t>(top + 12)}; }
constexpr RECT Mark(int16_t left, int16_t top) {
    return RECT{left, top, static_cast<int16_t>(left + 10), static_cast<int16_t>(top + 10)};
}

constexpr std::array<TextLayout, kLayoutCount> kLayouts = {{
    {0, 34, 140, 0, {Line(4, 139), kNone, Line(18, 139), kNone, kNone, kNone, kNone}},
    {0, 50, 170, 0, {Line(1, 169), Line(13, 169), Line(25, 169), Line(37, 169), kNone, kNone, kNone}},
    {0, 66, 200, 0, {Line(2, 199), Line(14, 186), Line(26, 186), Line(38, 186), Line(50, 186), Mark(188, 17), Mark(188, 33)}},
    {0, 96, 230, 0, {Line(6, 229), Line(24, 214), Line(40, 214), Line(56, 214), Line(72, 214), Mark(216, 28), Mark(216, 50)}},
}};

struct SizeTable {
    int16_t rate;
    std::array<int16_t, 8> sizes;
};
constexpr std::array<int16_t, 8> kFourThree = {32, 48, 64, 96, 24, 36, 48, 72};
constexpr std::array<int16_t, 8> kTaller = {32, 48, 64, 96, 26, 38, 52, 76};
constexpr std::array<int16_t, 8> kWider = {36, 52, 70, 104, 24, 36, 48, 72};
constexpr std::array<SizeTable, 8> kSizeTables = {{
    {10, kFourThree}, {15, kFourThree}, {30, kFourThree}, {60, kFourThree},
    {25, kTaller}, {50, kTaller},
    {12, kWider}, {24, kWider},
}};

constexpr bool RowsHoldPicturesAndSound() {
    for (const SizeTable& t : kSizeTables)
        for (int s = 0; s < kLayoutCount; ++s)
            if (kLayouts[s].rowHeight < t.sizes[4 + s] + 8) return false;
    return true;
}
static_assert(RowsHoldPicturesAndSound(), "every row must hold its picture and an audio strip of 8 pixels");

constexpr bool FieldsInsideTheirRows() {
    for (const TextLayout& l : kLayouts)
        for (const RECT& r : l.fields)
            if (r.right > l.cellWidth - 1 || r.bottom > l.rowHeight - 1) return false;
    return true;
}
static_assert(FieldsInsideTheirRows());

}  // namespace

const TextLayout* FindLayout(int16_t layoutId) {
    if (layoutId < kFirstTextLayout || layoutId >= kFirstTextLayout + kLayoutCount) return nullptr;
    return &kLayouts[static_cast<size_t>(layoutId - kFirstTextLayout)];
}

void RegisterDrawingResources() {
    for (const SizeTable& t : kSizeTables)
        RegisterResource(kTypeTHMB, static_cast<int16_t>(kPictureSizeTables + t.rate), t.sizes.data(), sizeof t.sizes);
    for (int16_t i = 0; i < kLayoutCount; ++i)
        RegisterResource(kResourceLayout, static_cast<int16_t>(kFirstTextLayout + i), &kLayouts[static_cast<size_t>(i)],
                         sizeof(TextLayout));
}

}  // namespace kv

void HostGetLayoutFieldRect(int16_t layout, int16_t field, RECT* rect, POINT origin) {
    if (!rect) return;
    const kv::TextLayout* l = kv::FindLayout(layout);
    if (!l || field < 1 || field > kv::kLayoutFieldCount) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    RECT r = l->fields[field - 1];
    if (r.right <= r.left || r.bottom <= r.top) {
        *rect = RECT{0, 0, 0, 0};
        return;
    }
    *rect = RECT{static_cast<int16_t>(r.left + origin.x), static_cast<int16_t>(r.top + origin.y),
                 static_cast<int16_t>(r.right + origin.x), static_cast<int16_t>(r.bottom + origin.y)};
}
