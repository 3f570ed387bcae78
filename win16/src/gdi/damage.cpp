// The screen's damage rectangles. A new rectangle joins the kept one whose
// bounds grow least by it when it touches one, or when the list is full;
// otherwise it is kept on its own.
#include "internal/damage.h"

#include <cstdint>
#include <limits>

namespace w16 {

namespace {

int64_t Area(const IRect& r) { return r.Empty() ? 0 : static_cast<int64_t>(r.Width()) * r.Height(); }

bool Inside(const IRect& inner, const IRect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Touches(const IRect& a, const IRect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

}  // namespace

IRect Bounds(const IRect& a, const IRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top, a.right > b.right ? a.right : b.right,
            a.bottom > b.bottom ? a.bottom : b.bottom};
}

void Damage::Add(const IRect& r) {
    if (r.Empty()) return;
    for (const IRect& kept : rects_) {
        if (Inside(r, kept)) return;
    }
    size_t best = rects_.size();
    int64_t bestGrowth = std::numeric_limits<int64_t>::max();
    for (size_t i = 0; i < rects_.size(); ++i) {
        if (!Touches(rects_[i], r) && rects_.size() < kMostRects) continue;
        int64_t growth = Area(Bounds(rects_[i], r)) - Area(rects_[i]);
        if (growth < bestGrowth) {
            bestGrowth = growth;
            best = i;
        }
    }
    if (best == rects_.size()) {
        rects_.push_back(r);
        return;
    }
    IRect merged = Bounds(rects_[best], r);
    rects_.erase(rects_.begin() + static_cast<long>(best));
    // The grown rectangle may now swallow others.
    for (size_t i = 0; i < rects_.size();) {
        if (Touches(rects_[i], merged) && Area(Bounds(rects_[i], merged)) <= Area(merged) + Area(rects_[i])) {
            merged = Bounds(rects_[i], merged);
            rects_.erase(rects_.begin() + static_cast<long>(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects_.push_back(merged);
}

std::vector<IRect> Damage::Take() {
    std::vector<IRect> out;
    out.swap(rects_);
    return out;
}

}  // namespace w16
