// The screen's damage: the part drawn into since a presenter last took it,
// kept as a few rectangles whose union covers every pixel written. Drawing
// adds a rectangle per call; a rectangle inside one already kept costs a
// comparison, so painting many small pieces (glyphs, lines) stays cheap.
#pragma once

#include "internal/region.h"

#include <vector>

namespace w16 {

class Damage {
public:
    static constexpr size_t kMostRects = 8;

    void Add(const IRect& r);
    bool Empty() const { return rects_.empty(); }
    // The rectangles, and no damage left.
    std::vector<IRect> Take();
    const std::vector<IRect>& Rects() const { return rects_; }

private:
    std::vector<IRect> rects_;
};

// The union of two rectangles' bounds.
IRect Bounds(const IRect& a, const IRect& b);

}  // namespace w16
