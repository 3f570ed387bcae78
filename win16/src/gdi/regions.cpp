// Region objects and painting regions into a DC. Regions hold logical
// coordinates; painting maps each rectangle to the device.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <algorithm>

namespace w16 {

namespace {

// Null stands for a bad handle here, and each caller below tests for it before touching the region
// field.
GdiObject* RegionObject(HRGN h) { return GetGdiObject(h, ObjectKind::Region); }

// Works on a copy or a fresh region, because the stored one must stay in logical units for the
// next call and for other DCs with a different mapping.
Region ToDevice(const DcState& s, const Region& logical) {
    bool identity = s.winExtX == s.vpExtX && s.winExtY == s.vpExtY;
    // Equal window and viewport extents mean one logical unit is one device unit, so only the
    // origins matter and the shape can move as a whole. With a viewport origin of 10 and a window
    // origin of 4, everything shifts by 6.
    if (identity) {
        Region r = logical;
        r.Offset(s.vpOrgX - s.winOrgX, s.vpOrgY - s.winOrgY);
        return r;
    }
    Region out;
    // Scaled rectangles are joined by union, so places where rounding makes two of them overlap
    // are still covered once. InvertRgn depends on that: a pixel inverted twice would look
    // untouched.
    logical.ForEachRect([&](const IRect& r) { out |= LogicalToDeviceRect(s, r.left, r.top, r.right, r.bottom); });
    return out;
}

}  // namespace

}  // namespace w16

using namespace w16;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    GdiObject* o = NewGdiObject(ObjectKind::Region);
    if (!o) return 0;
    // Corners may come in any order: (30, 5, 10, 20) is stored as (10, 5, 30, 20).
    o->region = Region(IRect{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)});
    return o->handle;
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
    if (!rect) return 0;
    return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    GdiObject* d = RegionObject(dst);
    GdiObject* ra = RegionObject(a);
    GdiObject* rb = RegionObject(b);
    // RGN_COPY reads only the first source, so a bad second handle matters just for the other
    // modes. The destination must already be a region; it is not created here.
    if (!d || !ra || mode < RGN_AND || mode > RGN_COPY || (mode != RGN_COPY && !rb)) return ERROR;
    // The result is worked out before it is assigned, so the destination may also be one of the
    // sources.
    d->region = Region::Combine(ra->region, rb ? rb->region : Region(), mode);
    return d->region.Kind();
}

BOOL PtInRegion(HRGN region, int x, int y) {
    GdiObject* r = RegionObject(region);
    return (r && r->region.Contains(x, y)) ? TRUE : FALSE;
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
    GdiObject* r = RegionObject(region);
    return (r && rect && r->region.Intersects(ToIRect(*rect))) ? TRUE : FALSE;
}

int GetRgnBox(HRGN region, RECT* out) {
    GdiObject* r = RegionObject(region);
    if (!r) return ERROR;
    // The box is optional; a caller that passes null still learns the kind of region.
    if (out) *out = ToRECT(r->region.Box());
    return r->region.Kind();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    GdiObject* r = RegionObject(region);
    if (!r) return ERROR;
    r->region.Offset(dx, dy);
    return r->region.Kind();
}

BOOL EqualRgn(HRGN a, HRGN b) {
    GdiObject* ra = RegionObject(a);
    GdiObject* rb = RegionObject(b);
    if (!ra || !rb) return ERROR;
    return ra->region == rb->region ? TRUE : FALSE;
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
    DeviceContext* dc = GetDcRecord(hdc);
    GdiObject* r = RegionObject(region);
    if (!dc || !r) return FALSE;
    if (JournalOn()) JournalLine("FillRgn(dc=%u, region=%u, brush=%u)", hdc, region, brush);
    uint32_t p;
    // Without a brush colour nothing is painted and the call fails, whereas PaintRgn reports
    // success in the same case. The journal line is already written by then.
    if (!BrushPixel(dc, brush, &p)) return FALSE;
    FillDeviceRegion(dc, ToDevice(dc->s, r->region), p, R2_COPYPEN);
    return TRUE;
}

BOOL PaintRgn(HDC hdc, HRGN region) {
    DeviceContext* dc = GetDcRecord(hdc);
    GdiObject* r = RegionObject(region);
    if (!dc || !r) return FALSE;
    if (JournalOn()) JournalLine("PaintRgn(dc=%u, region=%u)", hdc, region);
    uint32_t p;
    if (!BrushPixel(dc, dc->s.brush, &p)) return TRUE;
    // Uses the DC's own brush and raster operation, unlike FillRgn, which takes a brush and always
    // overwrites.
    FillDeviceRegion(dc, ToDevice(dc->s, r->region), p, dc->s.rop2);
    return TRUE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
    DeviceContext* dc = GetDcRecord(hdc);
    GdiObject* r = RegionObject(region);
    if (!dc || !r) return FALSE;
    if (JournalOn()) JournalLine("InvertRgn(dc=%u, region=%u)", hdc, region);
    // R2_NOT looks only at the destination, so the pixel value passed is of no account.
    FillDeviceRegion(dc, ToDevice(dc->s, r->region), 0, R2_NOT);
    return TRUE;
}

// The frame is the region minus the region shrunk by width and height on every side.
BOOL FrameRgn(HDC hdc, HRGN region, HBRUSH brush, int width, int height) {
    DeviceContext* dc = GetDcRecord(hdc);
    GdiObject* r = RegionObject(region);
    if (!dc || !r || width < 1 || height < 1) return FALSE;
    if (JournalOn()) JournalLine("FrameRgn(dc=%u, region=%u, brush=%u, %d, %d)", hdc, region, brush, width, height);
    uint32_t p;
    if (!BrushPixel(dc, brush, &p)) return FALSE;
    Region device = ToDevice(dc->s, r->region);
    // At least one device pixel each way, or a mapping that shrinks lengths could round the frame
    // to nothing.
    int w = std::max(1, DeviceLengthX(dc->s, width)), h = std::max(1, DeviceLengthY(dc->s, height));
    Region inner = device;
    // A pixel stays in the inner part only if the region also covers it after all four shifts. For
    // a span of 0 to 10 and w = 2, the shifts give 2 to 12 and -2 to 8, leaving 2 to 8. A span of
    // 0 to 3 leaves nothing, so all of it becomes frame.
    for (auto [dx, dy] : {std::pair{w, 0}, std::pair{-w, 0}, std::pair{0, h}, std::pair{0, -h}}) {
        Region shifted = device;
        shifted.Offset(dx, dy);
        inner &= shifted;
    }
    device -= inner;
    FillDeviceRegion(dc, device, p, R2_COPYPEN);
    return TRUE;
}
