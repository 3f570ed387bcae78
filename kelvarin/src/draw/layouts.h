// The host's picture-size tables (THMB 1000 + frame rate) and the text
// layouts 2000 to 2003 of the clip information cell.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>

namespace kv {

constexpr int16_t kLayoutCount = 4;  // one per picture size step
constexpr int16_t kLayoutFieldCount = 7;

#pragma pack(push, 1)
// A text layout as HostReadResource gives it.
//   OFFSET SIZE DESCRIPTION
//   0      2    unused (0)
//   2      2    row height
//   4      2    width of the information cell
//   6      2    unused (0)
//   8      56   fields 1 to 7: left, top, right, bottom relative to the cell's
//               top-left corner; an empty rectangle: no such field
struct TextLayout {
    int16_t value0;
    int16_t rowHeight;
    int16_t cellWidth;
    int16_t value3;
    RECT fields[kLayoutFieldCount];
};
#pragma pack(pop)
static_assert(sizeof(TextLayout) == 64);

const TextLayout* FindLayout(int16_t layoutId);  // null for an unknown layout
// Registers the picture-size tables and the layouts with the host's resources.
void RegisterDrawingResources();

}  // namespace kv
