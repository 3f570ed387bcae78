// Regions as Windows keeps them: a union of rectangles, stored as horizontal
// bands (y ranges) each holding sorted, disjoint x spans. The form is
// canonical (no empty bands, touching bands with equal spans merged), so two
// regions covering the same pixels compare equal.
#pragma once

#include <win16/windows.h>

#include <utility>
#include <vector>

namespace w16 {

// A rectangle with int coordinates; right and bottom are exclusive.
struct IRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Empty() const { return right <= left || bottom <= top; }
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    IRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    IRect Intersect(const IRect& o) const;
    bool operator==(const IRect& o) const = default;
};

IRect ToIRect(const RECT& r);
RECT ToRECT(const IRect& r);

class Region {
public:
    Region() = default;
    explicit Region(const IRect& rect);

    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (a minus b) or RGN_COPY (a).
    static Region Combine(const Region& a, const Region& b, int mode);

    Region& operator&=(const Region& o) { return *this = Combine(*this, o, RGN_AND); }
    Region& operator|=(const Region& o) { return *this = Combine(*this, o, RGN_OR); }
    Region& operator-=(const Region& o) { return *this = Combine(*this, o, RGN_DIFF); }
    Region& operator&=(const IRect& r) { return *this &= Region(r); }
    Region& operator|=(const IRect& r) { return *this |= Region(r); }
    Region& operator-=(const IRect& r) { return *this -= Region(r); }

    void Offset(int dx, int dy);
    bool Empty() const { return bands_.empty(); }
    bool Contains(int x, int y) const;
    bool Intersects(const IRect& rect) const;
    IRect Box() const;
    int Kind() const;  // NULLREGION, SIMPLEREGION or COMPLEXREGION
    bool operator==(const Region& o) const;

    // Calls f(IRect) for every rectangle of the region, top to bottom, left to right.
    template <class F>
    void ForEachRect(F&& f) const {
        for (const Band& b : bands_)
            for (const auto& s : b.spans) f(IRect{s.first, b.top, s.second, b.bottom});
    }
    // The same, for the parts that lie inside clip.
    template <class F>
    void ForEachRectIn(const IRect& clip, F&& f) const {
        for (const Band& b : bands_) {
            if (b.bottom <= clip.top) continue;
            if (b.top >= clip.bottom) break;
            int top = b.top > clip.top ? b.top : clip.top;
            int bottom = b.bottom < clip.bottom ? b.bottom : clip.bottom;
            for (const auto& s : b.spans) {
                if (s.second <= clip.left) continue;
                if (s.first >= clip.right) break;
                f(IRect{s.first > clip.left ? s.first : clip.left, top, s.second < clip.right ? s.second : clip.right,
                        bottom});
            }
        }
    }
    std::vector<IRect> Rects() const;

private:
    using Span = std::pair<int, int>;
    struct Band {
        int top;
        int bottom;
        std::vector<Span> spans;
    };
    void AppendBand(int top, int bottom, std::vector<Span>&& spans);

    std::vector<Band> bands_;
};

}  // namespace w16
