// Lines, rectangles and pixels.
//
// A line runs from the current position up to, not including, its end point,
// along the Bresenham pixels. A pen w pixels wide paints a w x w square
// centred on each of those pixels (offset -w/2), so a wide line reaches w/2
// beyond both ends; every pixel is painted once, whatever the raster operation.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <map>

namespace w16 {

namespace {

// The selected pen reduced to what painting needs: width in device pixels and a resolved colour.
// The default is invisible, which stands for a null pen or none at all.
struct Pen {
    bool visible = false;
    int width = 1;
    uint32_t pixel = 0;
};

Pen CurrentPen(DeviceContext* dc) {
    Pen p;
    GdiObject* o = GetGdiObject(dc->s.pen, ObjectKind::Pen);
    if (!o || o->penStyle == PS_NULL) return p;
    p.visible = true;
    // A width of 0, or one that scales down to nothing, still draws one pixel.
    p.width = std::max(1, DeviceLengthX(dc->s, o->penWidth));
    p.pixel = ResolveColor(dc, o->color);
    return p;
}

// Calls plot(x, y) for the pixels of the line, its end point excluded.
template <class F>
void Bresenham(int x0, int y0, int x1, int y1, F&& plot) {
    // dy is kept negative, so err adds up both axes. From (0,0) to (3,1) err starts at 2 and the
    // pixels are (0,0), (1,0) and (2,1).
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        plot(x0, y0);
        // Both tests use the value from before either step, so one pass can move along both axes.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Paints a line between device points. Lines along an axis become one rectangle; others are
// gathered into a span per row first, because the pen's squares overlap and an inverting operation
// would undo itself where they do.
void PaintLine(DeviceContext* dc, int x0, int y0, int x1, int y1, const Pen& pen) {
    if (!pen.visible || (x0 == x1 && y0 == y1)) return;
    int w = pen.width, h = w / 2;
    // These bounds include the end point's square, so they may be slightly too large but never too
    // small. The row index below depends on that.
    const int top = std::min(y0, y1) - h, bottom = std::max(y0, y1) - h + w;
    const int left = std::min(x0, x1) - h, right = std::max(x0, x1) - h + w;
    PrepareDc(dc);
    // A line wholly outside the clip's box stops here, before the row table is allocated.
    if (!MayTouch(dc, {left, top, right, bottom})) return;
    int rop = dc->s.rop2;
    if (y0 == y1 || x0 == x1) {
        // Along an axis the pen's squares make one rectangle; the end point stays out.
        auto plotted = [](int from, int to) { return to > from ? std::pair{from, to - 1} : std::pair{to + 1, from}; };
        IRect r;
        if (y0 == y1) {
            auto [lo, hi] = plotted(x0, x1);
            // From x = 2 to 6 the pixels are 2 to 5, and a pen 3 wide fills 1 up to, not
            // including, 7. Drawn from 6 to 2 the pixels are 3 to 6.
            r = {lo - h, y0 - h, hi - h + w, y0 - h + w};
        } else {
            auto [lo, hi] = plotted(y0, y1);
            r = {x0 - h, lo - h, x0 - h + w, hi - h + w};
        }
        FillDevice(dc, r, pen.pixel, rop);
        return;
    }
    // The covered pixels of each row form one span: a line is monotone.
    std::vector<std::pair<int, int>> rows(static_cast<size_t>(bottom - top), {INT_MAX, INT_MIN});
    Bresenham(x0, y0, x1, y1, [&](int x, int y) {
        // Widens the span of every row the square at (x, y) covers; ry - top is never negative, as
        // top already has h taken off.
        for (int ry = y - h; ry < y - h + w; ++ry) {
            auto& span = rows[static_cast<size_t>(ry - top)];
            span.first = std::min(span.first, x - h);
            span.second = std::max(span.second, x - h + w);
        }
    });
    for (size_t i = 0; i < rows.size();) {
        size_t j = i + 1;
        while (j < rows.size() && rows[j] == rows[i]) ++j;
        // Neighbouring rows with equal spans are filled as one rectangle. A row no square reached
        // still has first above second and is skipped, as can happen at the excluded end point.
        if (rows[i].first < rows[i].second)
            FillDevice(dc, {rows[i].first, top + static_cast<int>(i), rows[i].second, top + static_cast<int>(j)}, pen.pixel, rop);
        i = j;
    }
}

// Maps the corners as they come; unlike Rectangle it does not sort them first.
IRect DeviceRect(DeviceContext* dc, const RECT& r) { return LogicalToDeviceRect(dc->s, r.left, r.top, r.right, r.bottom); }

}  // namespace

}  // namespace w16

using namespace w16;

DWORD MoveTo(HDC hdc, int x, int y) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    if (JournalOn()) JournalLine("MoveTo(dc=%u, %d, %d)", hdc, x, y);
    // The old position is packed with x in the low word, so each coordinate keeps only 16 bits.
    DWORD old = MAKELONG(static_cast<WORD>(dc->s.posX), static_cast<WORD>(dc->s.posY));
    dc->s.posX = x;
    dc->s.posY = y;
    return old;
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* previous) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return FALSE;
    // Must be read before MoveTo overwrites it. The casts keep the low 16 bits with their sign, in
    // line with the packed form.
    if (previous) *previous = {static_cast<int16_t>(dc->s.posX), static_cast<int16_t>(dc->s.posY)};
    MoveTo(hdc, x, y);
    return TRUE;
}

// Zero stands for a bad DC as well as for the position (0,0).
DWORD GetCurrentPosition(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    return dc ? MAKELONG(static_cast<WORD>(dc->s.posX), static_cast<WORD>(dc->s.posY)) : 0;
}

BOOL LineTo(HDC hdc, int x, int y) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return FALSE;
    if (JournalOn()) JournalLine("LineTo(dc=%u, %d, %d)", hdc, x, y);
    // The current position is kept in logical units and mapped only now, so a mapping change after
    // MoveTo also moves the line's start.
    int x0 = LogicalToDeviceX(dc->s, dc->s.posX), y0 = LogicalToDeviceY(dc->s, dc->s.posY);
    int x1 = LogicalToDeviceX(dc->s, x), y1 = LogicalToDeviceY(dc->s, y);
    // The position advances even if the pen is invisible or the line is clipped away.
    dc->s.posX = x;
    dc->s.posY = y;
    PaintLine(dc, x0, y0, x1, y1, CurrentPen(dc));
    return TRUE;
}

// The pen frames the rectangle inside its edges (right and bottom exclusive);
// the brush fills what the frame leaves.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return FALSE;
    if (JournalOn()) JournalLine("Rectangle(dc=%u, %d,%d,%d,%d)", hdc, left, top, right, bottom);
    IRect d = LogicalToDeviceRect(dc->s, std::min(left, right), std::min(top, bottom), std::max(left, right),
                                  std::max(top, bottom));
    if (d.Empty()) return TRUE;
    Pen pen = CurrentPen(dc);
    // Without a pen the fill stops one pixel short of the right and bottom edges.
    IRect inner{d.left, d.top, d.right - 1, d.bottom - 1};
    Region frame;
    if (pen.visible) {
        int w = pen.width, h = w / 2;
        // The pen is centred on the edge pixels. For 0 to 10 and a pen 3 wide, outer is -1 to 11
        // and inner 2 to 8; with a pen 1 wide they are 0 to 10 and 1 to 9.
        IRect outer{d.left - h, d.top - h, d.right - 1 - h + w, d.bottom - 1 - h + w};
        inner = {d.left - h + w, d.top - h + w, d.right - 1 - h, d.bottom - 1 - h};
        frame = Region(outer);
        frame -= inner;
    }
    uint32_t brush;
    // The fill and the frame share no pixel, so the raster operation acts once on each. A brush
    // without a pixel value skips only the fill.
    if (BrushPixel(dc, dc->s.brush, &brush) && !inner.Empty()) FillDevice(dc, inner, brush, dc->s.rop2);
    if (pen.visible) FillDeviceRegion(dc, frame, pen.pixel, dc->s.rop2);
    return TRUE;
}

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !rect) return FALSE;
    if (JournalOn())
        JournalLine("FillRect(dc=%u, %d,%d,%d,%d, brush=%u)", hdc, rect->left, rect->top, rect->right, rect->bottom, brush);
    uint32_t p;
    if (!BrushPixel(dc, brush, &p)) return FALSE;
    // Always a plain copy; the DC's raster operation is not used.
    FillDevice(dc, DeviceRect(dc, *rect), p, R2_COPYPEN);
    return TRUE;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !rect) return FALSE;
    if (JournalOn())
        JournalLine("FrameRect(dc=%u, %d,%d,%d,%d, brush=%u)", hdc, rect->left, rect->top, rect->right, rect->bottom, brush);
    uint32_t p;
    if (!BrushPixel(dc, brush, &p)) return FALSE;
    IRect d = DeviceRect(dc, *rect);
    if (d.Empty()) return TRUE;
    // The border is one logical unit thick in each direction, but at least one pixel when the
    // mapping shrinks it.
    int bx = std::max(1, DeviceLengthX(dc->s, 1)), by = std::max(1, DeviceLengthY(dc->s, 1));
    Region frame(d);
    frame -= IRect{d.left + bx, d.top + by, d.right - bx, d.bottom - by};
    FillDeviceRegion(dc, frame, p, R2_COPYPEN);
    return TRUE;
}

void InvertRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !rect) return;
    if (JournalOn()) JournalLine("InvertRect(dc=%u, %d,%d,%d,%d)", hdc, rect->left, rect->top, rect->right, rect->bottom);
    // R2_NOT uses only the destination, so the colour passed doesn't matter. A second call
    // restores the pixels.
    FillDevice(dc, DeviceRect(dc, *rect), 0, R2_NOT);
}

// A dotted frame one pixel wide: every other pixel is inverted, so drawing it again removes it.
void DrawFocusRect(HDC hdc, const RECT* rect) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !rect) return;
    if (JournalOn())
        JournalLine("DrawFocusRect(dc=%u, %d,%d,%d,%d)", hdc, rect->left, rect->top, rect->right, rect->bottom);
    IRect d = DeviceRect(dc, *rect);
    if (d.Empty()) return;
    Region frame(d);
    // Taking out the inside leaves a ring one pixel thick, which is dotted rectangle by rectangle.
    frame -= IRect{d.left + 1, d.top + 1, d.right - 1, d.bottom - 1};
    frame.ForEachRect([&](const IRect& r) { InvertDotsDevice(dc, r); });
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return FALSE;
    if (JournalOn()) JournalLine("PatBlt(dc=%u, %d,%d,%d,%d, rop=0x%08X)", hdc, x, y, width, height, rop);
    uint32_t pattern = 0;
    // These eight bits are the operation's truth table, with the pattern as its highest input. If
    // both nibbles agree, the pattern has no effect: PATCOPY has 0xF0 and needs it, DSTINVERT has
    // 0x55 and does not.
    uint32_t t = (rop >> 16) & 0xFF;
    bool usesPattern = ((t >> 4) & 0x0F) != (t & 0x0F);
    // A brush that paints nothing makes a pattern operation a successful no-op, while BLACKNESS or
    // DSTINVERT still goes ahead.
    if (!BrushPixel(dc, dc->s.brush, &pattern) && usesPattern) return TRUE;
    // A negative width or height reaches left or up from the point.
    BlitDevice(dc,
               LogicalToDeviceRect(dc->s, std::min(x, x + width), std::min(y, y + height), std::max(x, x + width),
                                   std::max(y, y + height)),
               rop, pattern, nullptr);
    return TRUE;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return CLR_INVALID;
    uint32_t p;
    // A pixel that can't be read gives CLR_INVALID, as a bad DC does.
    if (!ReadDevicePixel(dc, LogicalToDeviceX(dc->s, x), LogicalToDeviceY(dc->s, y), &p)) return CLR_INVALID;
    return ColorFromPixel(p);
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return CLR_INVALID;
    if (JournalOn()) JournalLine("SetPixel(dc=%u, %d, %d, %s)", hdc, x, y, JournalColor(color).c_str());
    int dx = LogicalToDeviceX(dc->s, x), dy = LogicalToDeviceY(dc->s, y);
    PrepareDc(dc);
    // The clip is in surface coordinates, so the origin is added for this test. FillDevice below
    // takes device coordinates without it.
    if (!DcClip(dc).Contains(dx + dc->originX, dy + dc->originY)) return CLR_INVALID;
    uint32_t p = ResolveColor(dc, color);
    FillDevice(dc, {dx, dy, dx + 1, dy + 1}, p, R2_COPYPEN);
    // Returns the colour as resolved for this DC, which need not equal the value passed in.
    return ColorFromPixel(p);
}
