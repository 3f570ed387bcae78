// The raster engine: every GDI drawing call ends here as device rectangles
// or pixel blocks under a raster operation, clipped to the DC's clipping on
// its surface. Raster surfaces are written pixel by pixel; a printer gets the
// same rectangles as PDF fills and pictures as PDF images (raster operations
// there act on white paper).
#include "internal/gdi.h"
#include "internal/system.h"

#include <win16/headless.h>

#include <algorithm>

namespace w16 {

namespace {
// Pixels use the low 24 bits. Complementing a value sets the top byte too, so results are masked
// before they are stored.
constexpr uint32_t kMask = 0xFFFFFF;
// The destination value assumed on a printer, where nothing can be read back.
constexpr uint32_t kPaper = 0xFFFFFF;

// With the pen fixed, a binary raster operation is (a & ~d) | (b & d) of the
// destination d: the masks are worked out once per fill, not per pixel.
struct Rop2Masks {
    uint32_t a;
    uint32_t b;
};

Rop2Masks MasksOf(int rop2, uint32_t p) {
    int t = rop2 - 1;
    Rop2Masks m{0, 0};
    if (t & 1) m.a |= ~p;
    if (t & 4) m.a |= p;
    if (t & 2) m.b |= ~p;
    if (t & 8) m.b |= p;
    return m;
}

// A row of one pixel value. Eight at a time, so the compiler stores them as
// vectors: filling rows is most of what painting a window costs.
void FillRow(uint32_t* p, int count, uint32_t pixel) {
    for (; count >= 8; count -= 8, p += 8) {
        for (int k = 0; k < 8; ++k) p[k] = pixel;
    }
    for (int k = 0; k < count; ++k) p[k] = pixel;
}
}  // namespace

// R2_x - 1 is a four-bit truth table over (pen, destination).
uint32_t ApplyRop2(int rop2, uint32_t p, uint32_t d) {
    // R2_COPYPEN is 13, so t = 12 sets bits 2 and 3: (p & ~d) | (p & d), which is just p.
    int t = rop2 - 1;
    uint32_t r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return r & kMask;
}

// The index byte of a ternary ROP is an eight-bit truth table over (pattern, source, destination).
uint32_t ApplyRop3(DWORD rop, uint32_t p, uint32_t s, uint32_t d) {
    uint32_t t = (rop >> 16) & 0xFF;
    // Shortcuts for common operations; the loop below would give the same results.
    switch (t) {
        case 0xCC: return s & kMask;
        case 0xF0: return p & kMask;
        case 0x55: return ~d & kMask;
        case 0x00: return 0;
        case 0xFF: return kMask;
        default: break;
    }
    uint32_t r = 0;
    // In the index i, bit 2 stands for the pattern, bit 1 for the source and bit 0 for the
    // destination. SRCAND has 0x88, bits 3 and 7, so the terms are ~p & s & d and p & s & d,
    // together s & d.
    for (int i = 0; i < 8; ++i) {
        if (!((t >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & kMask;
}

// The mask 0x33 picks the table entries where the source bit is 0, and the shift by 2 lines up
// those where it is 1. If both halves match, the source has no effect. PATINVERT, 0x5A, gives 0x12
// on both sides, so false; SRCCOPY, 0xCC, gives 0x33 against 0, so true.
bool RopUsesSource(DWORD rop) {
    uint32_t t = (rop >> 16) & 0xFF;
    return ((t >> 2) & 0x33) != (t & 0x33);
}

uint32_t ResolveColor(DeviceContext* dc, COLORREF c) {
    // A high byte of 1 marks a palette index in the low 16 bits, looked up in the DC's selected
    // palette. A missing palette or an index past its end gives pixel 0. Other high bytes are
    // dropped and the low 24 bits used as RGB.
    if ((c >> 24) == 0x01) {
        GdiObject* pal = GetGdiObject(dc ? dc->s.palette : 0, ObjectKind::Palette);
        size_t index = c & 0xFFFF;
        if (!pal || index >= pal->palette.size()) return 0;
        const PALETTEENTRY& e = pal->palette[index];
        return PixelFromColor(RGB(e.peRed, e.peGreen, e.peBlue));
    }
    return PixelFromColor(c & kMask);
}

// A brush's colour; false for the null brush or no brush. COLOR_x + 1 names a system colour.
bool BrushPixel(DeviceContext* dc, HBRUSH brush, uint32_t* out) {
    if (brush >= 1 && brush <= kSysColorCount) {
        *out = PixelFromColor(GetSysColor(brush - 1));
        return true;
    }
    GdiObject* b = GetGdiObject(brush, ObjectKind::Brush);
    // On false *out is not written, so callers must skip the fill.
    if (!b || b->nullBrush) return false;
    *out = b->sysColor >= 0 ? PixelFromColor(GetSysColor(b->sysColor)) : ResolveColor(dc, b->color);
    return true;
}

void FillDevice(DeviceContext* dc, const IRect& r, uint32_t pixel, int rop2, const IRect* extraClip) {
    if (r.Empty() || rop2 == R2_NOP) return;
    PrepareDc(dc);
    IRect target = r.Offset(dc->originX, dc->originY);
    if (extraClip) target = target.Intersect(extraClip->Offset(dc->originX, dc->originY));
    if (target.Empty()) return;
    if (IsPrinterDc(dc)) {
        uint32_t color = ApplyRop2(rop2, pixel, kPaper);
        DcClip(dc).ForEachRectIn(target, [&](const IRect& part) { PrinterFill(dc, part, color); });
        return;
    }
    Surface* s = DcSurface(dc);
    if (!s) return;
    DcClip(dc).ForEachRectIn(target.Intersect(s->Bounds()), [&](const IRect& part) {
        s->NoteDrawn(part);
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = s->pixels + y * s->stride;
            if (rop2 == R2_COPYPEN) {
                FillRow(row + part.left, part.right - part.left, pixel & kMask);
            } else {
                const Rop2Masks m = MasksOf(rop2, pixel);
                const uint32_t flip = m.a ^ m.b;
                for (int x = part.left; x < part.right; ++x) row[x] = (m.a ^ (flip & row[x])) & kMask;
            }
        }
    });
}

void InvertDotsDevice(DeviceContext* dc, const IRect& r) {
    if (r.Empty()) return;
    PrepareDc(dc);
    Surface* s = IsPrinterDc(dc) ? nullptr : DcSurface(dc);
    if (!s) {
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left + ((r.left + y) & 1); x < r.right; x += 2) FillDevice(dc, {x, y, x + 1, y + 1}, 0, R2_NOT);
        return;
    }
    const int ox = dc->originX, oy = dc->originY;
    const Rop2Masks m = MasksOf(R2_NOT, 0);
    const uint32_t flip = m.a ^ m.b;
    DcClip(dc).ForEachRectIn(r.Offset(ox, oy).Intersect(s->Bounds()), [&](const IRect& part) {
        s->NoteDrawn(part);
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = s->pixels + y * s->stride;
            for (int x = part.left + (((part.left - ox) + (y - oy)) & 1); x < part.right; x += 2) {
                row[x] = (m.a ^ (flip & row[x])) & kMask;
            }
        }
    });
}

void FillDeviceRegion(DeviceContext* dc, const Region& rgn, uint32_t pixel, int rop2) {
    // A region's rectangles do not overlap, so an inverting operation reaches each pixel once.
    rgn.ForEachRect([&](const IRect& r) { FillDevice(dc, r, pixel, rop2); });
}

void BlitDevice(DeviceContext* dc, const IRect& dst, DWORD rop, uint32_t pattern, const PixelSource& source) {
    if (dst.Empty()) return;
    PrepareDc(dc);
    IRect target = dst.Offset(dc->originX, dc->originY);
    int ox = dc->originX, oy = dc->originY;
    bool usesSource = RopUsesSource(rop);
    if (IsPrinterDc(dc)) {
        // On white paper a pattern alone gives one colour; a source (a blit one to one) its own pixels.
        if (!usesSource || !source) {
            const uint32_t color = ApplyRop3(rop, pattern, 0, kPaper);
            DcClip(dc).ForEachRectIn(target, [&](const IRect& part) { PrinterFill(dc, part, color); });
            return;
        }
        auto pixels = std::make_shared<std::vector<uint32_t>>(static_cast<size_t>(dst.Width()) *
                                                              static_cast<size_t>(dst.Height()));
        for (int y = 0; y < dst.Height(); ++y)
            for (int x = 0; x < dst.Width(); ++x)
                (*pixels)[static_cast<size_t>(y) * dst.Width() + x] =
                    ApplyRop3(rop, pattern, source(dst.left + x, dst.top + y), kPaper);
        PrinterImage(dc, dst, std::move(pixels), dst.Width(), dst.Height());
        return;
    }
    Surface* s = DcSurface(dc);
    if (!s) return;
    DcClip(dc).ForEachRectIn(target.Intersect(s->Bounds()), [&](const IRect& part) {
        s->NoteDrawn(part);
        for (int y = part.top; y < part.bottom; ++y) {
            uint32_t* row = s->pixels + y * s->stride;
            for (int x = part.left; x < part.right; ++x) {
                uint32_t src = usesSource && source ? source(x - ox, y - oy) : 0;
                row[x] = ApplyRop3(rop, pattern, src, row[x] & kMask);
            }
        }
    });
}

bool ReadDevicePixel(DeviceContext* dc, int x, int y, uint32_t* out) {
    if (IsPrinterDc(dc)) return false;
    PrepareDc(dc);
    Surface* s = DcSurface(dc);
    int sx = x + dc->originX, sy = y + dc->originY;
    // Pixels outside the surface or the clipping cannot be read; the caller gets false and *out is
    // untouched.
    if (!s || !s->Bounds().Contains(sx, sy) || !DcClip(dc).Contains(sx, sy)) return false;
    *out = s->Get(sx, sy);
    return true;
}

void FillRectWith(DeviceContext* dc, const IRect& r, COLORREF color) {
    FillDevice(dc, r, PixelFromColor(color), R2_COPYPEN);
}

void FrameRectWith(DeviceContext* dc, const IRect& r, COLORREF color) {
    if (r.Empty()) return;
    uint32_t p = PixelFromColor(color);
    FillDevice(dc, {r.left, r.top, r.right, r.top + 1}, p, R2_COPYPEN);
    if (r.Height() > 1) FillDevice(dc, {r.left, r.bottom - 1, r.right, r.bottom}, p, R2_COPYPEN);
    // The side columns leave out the top and bottom rows, already drawn. In a frame one or two
    // pixels high they have no height, and FillDevice drops them.
    FillDevice(dc, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, p, R2_COPYPEN);
    if (r.Width() > 1) FillDevice(dc, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, p, R2_COPYPEN);
}

void FillWithBrush(DeviceContext* dc, const IRect& logical, HBRUSH brush) {
    uint32_t p;
    if (!BrushPixel(dc, brush, &p)) return;
    FillDevice(dc, LogicalToDeviceRect(dc->s, logical.left, logical.top, logical.right, logical.bottom), p, R2_COPYPEN);
}

void DrawTextLine(DeviceContext* dc, int x, int y, const char* text, int count, const IRect* clip) {
    DrawDeviceText(dc, x, y, text, count, nullptr, clip);
}

}  // namespace w16
