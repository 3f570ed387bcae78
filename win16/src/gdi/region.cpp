/*
 * Keeps an area as horizontal bands from top to bottom, each with a sorted list of disjoint spans,
 * and combines, moves and queries such areas. Combine cuts two regions at all their band edges,
 * has CombineSpans merge the spans of each strip, and passes the result to AppendBand, which joins
 * equal neighbours. Bands and spans include their first coordinate and exclude their last. Because
 * equal areas thus end up with the same bands, comparison and classification can look at the lists
 * alone, and the searches can rely on their order.
 */
#include "internal/region.h"

#include <algorithm>

namespace w16 {

IRect IRect::Intersect(const IRect& o) const {
    IRect r{std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom)};
    // Areas that do not meet would leave an inverted rectangle, so they all become the same zero
    // rectangle.
    if (r.Empty()) return {};
    return r;
}

IRect ToIRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// Narrows to 16 bits; coordinates outside -32768 to 32767 wrap.
RECT ToRECT(const IRect& r) {
    return {static_cast<int16_t>(r.left), static_cast<int16_t>(r.top), static_cast<int16_t>(r.right),
            static_cast<int16_t>(r.bottom)};
}

Region::Region(const IRect& rect) {
    // An empty rectangle leaves no bands, which is how the empty region is represented.
    if (!rect.Empty()) bands_.push_back({rect.top, rect.bottom, {{rect.left, rect.right}}});
}

namespace {

bool Apply(int mode, bool inA, bool inB) {
    switch (mode) {
        case RGN_AND: return inA && inB;
        case RGN_OR: return inA || inB;
        case RGN_XOR: return inA != inB;
        case RGN_DIFF: return inA && !inB;
        default: return inA;
    }
}

// Combines two sorted lists of disjoint spans.
std::vector<std::pair<int, int>> CombineSpans(const std::vector<std::pair<int, int>>* a,
                                              const std::vector<std::pair<int, int>>* b, int mode) {
    std::vector<int> xs;
    if (a)
        for (const auto& s : *a) xs.insert(xs.end(), {s.first, s.second});
    if (b)
        for (const auto& s : *b) xs.insert(xs.end(), {s.first, s.second});
    // Between two neighbouring edges, membership in a and b cannot change, so one test per
    // interval is enough. For a = 0..10, b = 5..15 and RGN_XOR the edges are 0, 5, 10, 15; the
    // middle interval drops out and 0..5 and 10..15 remain.
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<std::pair<int, int>> out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        int x0 = xs[i], x1 = xs[i + 1];
        while (a && ia < a->size() && (*a)[ia].second <= x0) ++ia;
        while (b && ib < b->size() && (*b)[ib].second <= x0) ++ib;
        bool inA = a && ia < a->size() && (*a)[ia].first <= x0;
        bool inB = b && ib < b->size() && (*b)[ib].first <= x0;
        if (!Apply(mode, inA, inB)) continue;
        // Touching pieces are joined, so RGN_OR of the same lists gives the single span 0..15.
        if (!out.empty() && out.back().second == x0)
            out.back().second = x1;
        else
            out.emplace_back(x0, x1);
    }
    return out;
}

}  // namespace

// Bands must arrive from top to bottom. Empty ones are dropped, and a band that continues the last
// one with the same spans only extends it; without this, equal areas could have different lists
// and operator== would fail.
void Region::AppendBand(int top, int bottom, std::vector<Span>&& spans) {
    if (spans.empty() || bottom <= top) return;
    if (!bands_.empty() && bands_.back().bottom == top && bands_.back().spans == spans) {
        bands_.back().bottom = bottom;
        return;
    }
    bands_.push_back({top, bottom, std::move(spans)});
}

Region Region::Combine(const Region& a, const Region& b, int mode) {
    if (mode == RGN_COPY) return a;
    std::vector<int> ys;
    for (const Band& band : a.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    for (const Band& band : b.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y0 = ys[i], y1 = ys[i + 1];
        while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) ++ia;
        while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) ++ib;
        // A null pointer means that the region has no band in this strip, and CombineSpans takes
        // it as an empty list. The indexes only move forward because both the strips and the bands
        // are sorted.
        const std::vector<Span>* sa = (ia < a.bands_.size() && a.bands_[ia].top <= y0) ? &a.bands_[ia].spans : nullptr;
        const std::vector<Span>* sb = (ib < b.bands_.size() && b.bands_[ib].top <= y0) ? &b.bands_[ib].spans : nullptr;
        if (!sa && !sb) continue;
        out.AppendBand(y0, y1, CombineSpans(sa, sb, mode));
    }
    return out;
}

void Region::Offset(int dx, int dy) {
    for (Band& b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (Span& s : b.spans) {
            s.first += dx;
            s.second += dx;
        }
    }
}

bool Region::Contains(int x, int y) const {
    // Finds the first band that ends below y, then checks that it has started. With bands 0..10
    // and 20..30, y = 10 finds the second, whose top of 20 is too far down, so the answer is
    // false. The spans are searched the same way.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || it->top > y) return false;
    auto s = std::upper_bound(it->spans.begin(), it->spans.end(), x, [](int v, const Span& sp) { return v < sp.second; });
    return s != it->spans.end() && s->first <= x;
}

bool Region::Intersects(const IRect& rect) const {
    if (rect.Empty()) return false;
    bool hit = false;
    ForEachRectIn(rect, [&](const IRect&) { hit = true; });
    return hit;
}

IRect Region::Box() const {
    if (bands_.empty()) return {};
    // Order gives the top and bottom directly, but any band may reach furthest left or right, so
    // the loop visits them all.
    IRect box{bands_.front().spans.front().first, bands_.front().top, bands_.front().spans.back().second,
              bands_.back().bottom};
    for (const Band& b : bands_) {
        box.left = std::min(box.left, b.spans.front().first);
        box.right = std::max(box.right, b.spans.back().second);
    }
    return box;
}

int Region::Kind() const {
    if (bands_.empty()) return NULLREGION;
    // One rectangle always ends up as one band with one span, so anything more is complex.
    if (bands_.size() == 1 && bands_[0].spans.size() == 1) return SIMPLEREGION;
    return COMPLEXREGION;
}

bool Region::operator==(const Region& o) const {
    if (bands_.size() != o.bands_.size()) return false;
    for (size_t i = 0; i < bands_.size(); ++i) {
        const Band& x = bands_[i];
        const Band& y = o.bands_[i];
        if (x.top != y.top || x.bottom != y.bottom || x.spans != y.spans) return false;
    }
    return true;
}

std::vector<IRect> Region::Rects() const {
    std::vector<IRect> out;
    ForEachRect([&](const IRect& r) { out.push_back(r); });
    return out;
}

}  // namespace w16
