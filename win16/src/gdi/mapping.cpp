// Mapping modes: logical units to device pixels through the window and
// viewport origins and extents. MM_ISOTROPIC keeps one scale on both axes by
// shrinking the viewport extent of the axis that would be scaled more.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <cstdlib>

namespace w16 {

namespace {

// a * b / c rounded half away from zero, as Windows' MulDiv.
int MulDiv(int a, int b, int c) {
    // A zero divisor gives 0 instead of a crash, so an axis with a zero extent maps every point
    // onto its origin.
    if (c == 0) return 0;
    long long n = static_cast<long long>(a) * b;
    long long d = c;
    bool negative = (n < 0) != (d < 0);
    // The division works on magnitudes and the sign is put back afterwards, which makes rounding
    // symmetric: 5 * 1 / 2 is (5 + 1) / 2 = 3, and -5 * 1 / 2 gives -3. Plain integer division
    // would truncate both towards zero.
    long long q = (std::llabs(n) + std::llabs(d) / 2) / std::llabs(d);
    return static_cast<int>(negative ? -q : q);
}

// Compares the scales vpExtX / winExtX and vpExtY / winExtY by cross-multiplying, so nothing is
// lost to integer division; 64 bits hold the products. With a 100 x 100 window and a 200 x 100
// viewport, sx is 20000 and sy 10000, so vpExtX shrinks to 100 * 100 / 100 = 100.
void AdjustIsotropic(DcState& s) {
    if (s.mapMode != MM_ISOTROPIC || s.winExtX == 0 || s.winExtY == 0) return;
    long long sx = std::llabs(static_cast<long long>(s.vpExtX)) * std::llabs(static_cast<long long>(s.winExtY));
    long long sy = std::llabs(static_cast<long long>(s.vpExtY)) * std::llabs(static_cast<long long>(s.winExtX));
    if (sx > sy) {
        int v = MulDiv(std::abs(s.winExtX), std::abs(s.vpExtY), std::abs(s.winExtY));
        // The sign is kept because it carries the axis direction; only the magnitude shrinks.
        s.vpExtX = s.vpExtX < 0 ? -v : v;
    } else if (sy > sx) {
        int v = MulDiv(std::abs(s.winExtY), std::abs(s.vpExtX), std::abs(s.winExtX));
        s.vpExtY = s.vpExtY < 0 ? -v : v;
    }
}

// The metric modes in device pixels per logical unit, from the device's size in millimetres.
void SetMetricExtents(DcState& s, int mode, int horzRes, int vertRes, int horzSize, int vertSize) {
    // Positive values are logical units per millimetre. The negative ones are only tags that send
    // the inch-based modes to the other branch.
    int perMm10 = 10;  // MM_LOMETRIC: 0.1 mm
    switch (mode) {
        case MM_HIMETRIC: perMm10 = 100; break;
        case MM_LOENGLISH: perMm10 = -1; break;
        case MM_HIENGLISH: perMm10 = -2; break;
        case MM_TWIPS: perMm10 = -3; break;
        default: break;
    }
    if (perMm10 > 0) {
        s.winExtX = horzSize * perMm10;
        s.winExtY = vertSize * perMm10;
    } else {
        // Inches: 0.01, 0.001 and 1/1440; the size in millimetres converted.
        int perInch = perMm10 == -1 ? 100 : perMm10 == -2 ? 1000 : 1440;
        // An inch is 254 tenths of a millimetre. Multiplying first keeps precision: 254 mm at 100
        // units per inch is 254 * 100 * 10 / 254 = 1000 units.
        s.winExtX = horzSize * perInch * 10 / 254;
        s.winExtY = vertSize * perInch * 10 / 254;
    }
    s.vpExtX = horzRes;
    // The negative extent makes logical y grow upwards, while device y grows downwards.
    s.vpExtY = -vertRes;
}

}  // namespace

// Subtracts the window origin, scales, then adds the viewport origin. With winOrgX 10, scale 2 and
// vpOrgX 5, x = 20 becomes 25, and DeviceToLogicalX takes 25 back to 20. When several logical
// units share one pixel, rounding makes the way back inexact.
int LogicalToDeviceX(const DcState& s, int x) { return MulDiv(x - s.winOrgX, s.vpExtX, s.winExtX) + s.vpOrgX; }
int LogicalToDeviceY(const DcState& s, int y) { return MulDiv(y - s.winOrgY, s.vpExtY, s.winExtY) + s.vpOrgY; }
int DeviceToLogicalX(const DcState& s, int x) { return MulDiv(x - s.vpOrgX, s.winExtX, s.vpExtX) + s.winOrgX; }
int DeviceToLogicalY(const DcState& s, int y) { return MulDiv(y - s.vpOrgY, s.winExtY, s.vpExtY) + s.winOrgY; }
// A length has no origin, and the absolute extents keep a positive length positive on a flipped
// axis.
int DeviceLengthX(const DcState& s, int len) { return MulDiv(len, std::abs(s.vpExtX), std::abs(s.winExtX)); }
int DeviceLengthY(const DcState& s, int len) { return MulDiv(len, std::abs(s.vpExtY), std::abs(s.winExtY)); }

// An axis the mapping turns round is put back in order; a rectangle that is
// empty in logical units stays empty.
IRect LogicalToDeviceRect(const DcState& s, int l, int t, int r, int b) {
    int x0 = LogicalToDeviceX(s, l), x1 = LogicalToDeviceX(s, r);
    int y0 = LogicalToDeviceY(s, t), y1 = LogicalToDeviceY(s, b);
    // The swap depends on the mapping's direction, not on comparing the results, so a rectangle
    // given backwards is not turned into a drawable one. With y negated, t = -100 and b = 0 map to
    // 100 and 0 and are swapped to 0 and 100.
    if ((s.vpExtX < 0) != (s.winExtX < 0)) std::swap(x0, x1);
    if ((s.vpExtY < 0) != (s.winExtY < 0)) std::swap(y0, y1);
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return {x0, y0, x1, y1};
}

}  // namespace w16

using namespace w16;

// Returns the previous mode, or 0 for a bad handle or mode. The origins are left alone, and
// MM_ANISOTROPIC also keeps the current extents as its starting point.
int SetMapMode(HDC hdc, int mode) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
    if (JournalOn()) JournalLine("SetMapMode(dc=%u, %d)", hdc, mode);
    DcState& s = dc->s;
    int old = s.mapMode;
    s.mapMode = mode;
    if (mode == MM_TEXT) {
        s.winExtX = s.winExtY = s.vpExtX = s.vpExtY = 1;
    } else if (mode != MM_ANISOTROPIC) {
        // MM_ISOTROPIC starts from the MM_LOMETRIC extents, as on Windows.
        SetMetricExtents(s, mode == MM_ISOTROPIC ? MM_LOMETRIC : mode, GetDeviceCaps(hdc, HORZRES),
                         GetDeviceCaps(hdc, VERTRES), GetDeviceCaps(hdc, HORZSIZE), GetDeviceCaps(hdc, VERTSIZE));
    }
    return old;
}

int GetMapMode(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    return dc ? dc->s.mapMode : 0;
}

// Extents only change in the two modes that let them.
DWORD SetWindowExt(HDC hdc, int x, int y) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    DcState& s = dc->s;
    // The old extents are packed before any change, x in the low word and y in the high word. A
    // negative one is kept as its low 16 bits: -480 becomes 0xFE20.
    DWORD old = MAKELONG(static_cast<WORD>(s.winExtX), static_cast<WORD>(s.winExtY));
    // A zero extent is refused because it would become a divisor. The return value is the same
    // whether or not the change was made.
    if ((s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) || x == 0 || y == 0) return old;
    if (JournalOn()) JournalLine("SetWindowExt(dc=%u, %d, %d)", hdc, x, y);
    s.winExtX = x;
    s.winExtY = y;
    AdjustIsotropic(s);
    return old;
}

DWORD SetViewportExt(HDC hdc, int x, int y) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    DcState& s = dc->s;
    DWORD old = MAKELONG(static_cast<WORD>(s.vpExtX), static_cast<WORD>(s.vpExtY));
    if ((s.mapMode != MM_ISOTROPIC && s.mapMode != MM_ANISOTROPIC) || x == 0 || y == 0) return old;
    if (JournalOn()) JournalLine("SetViewportExt(dc=%u, %d, %d)", hdc, x, y);
    s.vpExtX = x;
    s.vpExtY = y;
    // The adjustment overwrites the requested viewport extent and never grows it back, so in
    // MM_ISOTROPIC the window extent has to be set before the viewport extent to get the largest
    // fit.
    AdjustIsotropic(s);
    return old;
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    if (JournalOn()) JournalLine("SetWindowOrg(dc=%u, %d, %d)", hdc, x, y);
    DWORD old = MAKELONG(static_cast<WORD>(dc->s.winOrgX), static_cast<WORD>(dc->s.winOrgY));
    dc->s.winOrgX = x;
    dc->s.winOrgY = y;
    return old;
}

DWORD SetViewportOrg(HDC hdc, int x, int y) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    if (JournalOn()) JournalLine("SetViewportOrg(dc=%u, %d, %d)", hdc, x, y);
    DWORD old = MAKELONG(static_cast<WORD>(dc->s.vpOrgX), static_cast<WORD>(dc->s.vpOrgY));
    dc->s.vpOrgX = x;
    dc->s.vpOrgY = y;
    return old;
}

// Converts in place and narrows each result to 16 bits, so 40000 would wrap to -25536. A count of
// zero or less changes nothing and still returns TRUE.
BOOL DPtoLP(HDC hdc, POINT* points, int count) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !points) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<int16_t>(DeviceToLogicalX(dc->s, points[i].x));
        points[i].y = static_cast<int16_t>(DeviceToLogicalY(dc->s, points[i].y));
    }
    return TRUE;
}

// The results are relative to the DC's own origin; the raster functions add originX and originY
// when they draw.
BOOL LPtoDP(HDC hdc, POINT* points, int count) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !points) return FALSE;
    for (int i = 0; i < count; ++i) {
        points[i].x = static_cast<int16_t>(LogicalToDeviceX(dc->s, points[i].x));
        points[i].y = static_cast<int16_t>(LogicalToDeviceY(dc->s, points[i].y));
    }
    return TRUE;
}
