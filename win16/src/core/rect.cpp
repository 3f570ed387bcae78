// The rectangle helpers. Right and bottom are exclusive; a rectangle with no
// width or height is empty.
#include <win16/windows.h>

#include <algorithm>

namespace {
// Builds, compares and combines rectangles with 16-bit edges. Each edge that OffsetRect or
// InflateRect computes is added up as an int and narrowed here. IsRectEmpty decides what counts as
// empty for both IntersectRect and UnionRect, and a null pointer is accepted throughout.
int16_t S16(int v) { return static_cast<int16_t>(v); }
}  // namespace

void SetRect(RECT* r, int left, int top, int right, int bottom) {
    if (r) *r = {S16(left), S16(top), S16(right), S16(bottom)};
}

void SetRectEmpty(RECT* r) {
    if (r) *r = {0, 0, 0, 0};
}

void CopyRect(RECT* dst, const RECT* src) {
    if (dst && src) *dst = *src;
}

// Inverted rectangles count as empty too, and so does null.
BOOL IsRectEmpty(const RECT* r) { return (!r || r->right <= r->left || r->bottom <= r->top) ? TRUE : FALSE; }

BOOL EqualRect(const RECT* a, const RECT* b) {
    if (!a || !b) return FALSE;
    return (a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* r, POINT pt) {
    if (!r) return FALSE;
    return (pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom) ? TRUE : FALSE;
}

void OffsetRect(RECT* r, int dx, int dy) {
    if (r) *r = {S16(r->left + dx), S16(r->top + dy), S16(r->right + dx), S16(r->bottom + dy)};
}

// Negative amounts shrink. Edges may cross: a width of 10 inflated by -6 gives left 6 and right 4,
// which IsRectEmpty reports as empty.
void InflateRect(RECT* r, int dx, int dy) {
    if (r) *r = {S16(r->left - dx), S16(r->top - dy), S16(r->right + dx), S16(r->bottom + dy)};
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst) return FALSE;
    if (!a || !b) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // Built in a local first, so dst may be the same rectangle as a or b. Spans 0 to 10 and 10 to
    // 20 give left 10 and right 10, which is empty.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b) return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // An empty rectangle adds nothing, wherever it lies: {0,0,0,0} with {5,5,9,9} gives {5,5,9,9},
    // not {0,0,9,9}.
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}
