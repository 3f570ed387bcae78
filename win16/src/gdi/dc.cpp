// Device contexts: their records, where they draw and what clips them, their
// attributes, saved states, selected objects and device capabilities.
//
// Index
//   1. Records
//   2. Placement and clipping on the surface
//   3. Creating and deleting DCs
//   4. Attributes and selected objects
//   5. Clipping
//   6. Device capabilities
#include "internal/gdi.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <strings.h>

#include <algorithm>
#include <unordered_set>

namespace w16 {

// ===========================================================================
// 1. Records
// ===========================================================================

namespace {

constexpr int kScreenDpi = 96;
// Starting region for ExcludeClipRect when the DC has no clip yet. It spans the signed 16-bit
// coordinate range and is relative to the DC's origin, like any clip kept in DcState.
const IRect kWholePlane{-32768, -32768, 32767, 32767};

// Built on first use. It holds handles rather than pointers, so users of the set go through
// GetDcRecord to reach the record.
std::unordered_set<HDC>& LiveDcs() {
    static std::unordered_set<HDC> dcs;
    return dcs;
}

// Overwrites the whole state without touching selection counts, so the caller must pair it with
// NoteState. Only a memory DC starts with a bitmap; the other kinds hold 0 there.
void SelectDefaults(DcState& s, bool memory) {
    s = DcState{};
    s.pen = StockObject(BLACK_PEN);
    s.brush = StockObject(WHITE_BRUSH);
    s.font = StockObject(SYSTEM_FONT);
    s.palette = StockObject(DEFAULT_PALETTE);
    s.bitmap = memory ? StockObject(-1) : 0;
}

// Each DcState, whether current in a DC or on its saved stack, counts once for each of its five
// objects. Code that copies, drops or overwrites a state must keep that balance through this
// function. The clip is a Region held by value and has no count.
void NoteState(const DcState& s, int delta) {
    for (HGDIOBJ h : {s.pen, s.brush, s.font, s.palette, s.bitmap}) NoteSelected(h, delta);
}

DeviceContext* NewDc(DcKind kind, bool counted) {
    auto* dc = new DeviceContext;
    dc->kind = kind;
    dc->counted = counted;
    SelectDefaults(dc->s, kind == DcKind::Memory);
    NoteState(dc->s, +1);
    dc->handle = NewHandle(ObjectKind::DC, dc);
    // The defaults are already counted at this point, so a failed handle has to give those counts
    // back before the record goes.
    if (!dc->handle) {
        NoteState(dc->s, -1);
        delete dc;
        return nullptr;
    }
    LiveDcs().insert(dc->handle);
    return dc;
}

}  // namespace

DeviceContext* GetDcRecord(HDC dc) { return Lookup<DeviceContext>(dc, ObjectKind::DC); }

// An internal DC is not counted: LiveDcCount passes over it, and DestroyWindowDcs frees it along
// with its window. Origin and clip are not worked out here but by PrepareDc.
DeviceContext* NewWindowDc(HWND hwnd, DcKind kind, bool internal) {
    DeviceContext* dc = NewDc(kind, !internal);
    if (dc) dc->window = hwnd;
    return dc;
}

// Accepts null, so the result of a lookup can be passed straight in. The print job is cancelled
// first, while the record and its handle are still valid. The current state and every saved one
// then give up their counts, and the record is deleted last.
void FreeDc(DeviceContext* dc) {
    if (!dc) return;
    if (dc->job) CancelPrintJob(dc);
    NoteState(dc->s, -1);
    for (const DcState& s : dc->saved) NoteState(s, -1);
    LiveDcs().erase(dc->handle);
    FreeHandle(dc->handle);
    delete dc;
}

void DestroyAllDcs() {
    // Works on a copy, because FreeDc erases from the live set and would invalidate an iterator
    // running over it.
    std::unordered_set<HDC> all = LiveDcs();
    for (HDC h : all) FreeDc(GetDcRecord(h));
}

// The window's own DC and the window manager's go with it. A DC the caller got
// and never released stays, drawing nothing, so that the census still shows it.
void DestroyWindowDcs(HWND hwnd) {
    std::unordered_set<HDC> all = LiveDcs();
    for (HDC h : all) {
        DeviceContext* dc = GetDcRecord(h);
        if (dc && dc->window == hwnd && (dc->ownDC || !dc->counted)) FreeDc(dc);
    }
}

// Counts the DCs a caller still has to release or delete. Internal DCs and a window's own DC are
// left out, since DestroyWindowDcs frees those.
int LiveDcCount() {
    int n = 0;
    for (HDC h : LiveDcs())
        if (DeviceContext* dc = GetDcRecord(h); dc && dc->counted && !dc->ownDC) ++n;
    return n;
}

bool IsPrinterDc(const DeviceContext* dc) { return dc && dc->kind == DcKind::Printer; }

// ===========================================================================
// 2. Placement and clipping on the surface
// ===========================================================================

Surface* DcSurface(DeviceContext* dc) {
    // Window and screen DCs all share the one screen surface and differ only in origin and clip.
    // The result is null for a printer and for a memory DC without a valid bitmap, so callers must
    // test it. The bitmap object keeps ownership of the surface.
    switch (dc->kind) {
        case DcKind::Client:
        case DcKind::WindowFrame:
        case DcKind::Screen: return ScreenSurface();
        case DcKind::Memory: {
            GdiObject* b = GetGdiObject(dc->s.bitmap, ObjectKind::Bitmap);
            return b ? b->bitmap.get() : nullptr;
        }
        case DcKind::Printer: return nullptr;
    }
    return nullptr;
}

// Works out the DC's origin and its effective clip, both in surface coordinates. It must run
// before DcClip, MayTouch or a use of originX and originY, or those give values from an earlier
// layout or clip.
void PrepareDc(DeviceContext* dc) {
    // A printer's page never changes size, so only its own clipping (which marks the cache stale) changes its clip.
    bool fixed = dc->kind == DcKind::Memory || dc->kind == DcKind::Screen;
    // Only window and printer DCs can return early here; memory and screen DCs are rebuilt on
    // every call.
    if (!fixed && dc->cacheGeneration == LayoutGeneration()) return;
    Region vis;
    dc->originX = dc->originY = 0;
    switch (dc->kind) {
        case DcKind::Client:
        case DcKind::WindowFrame: {
            Window* w = GetWindowRecord(dc->window);
            // With the window gone, vis stays empty and the origin stays 0,0, so an unreleased DC
            // remains usable but draws nothing.
            if (!w) break;
            bool client = dc->kind == DcKind::Client;
            IRect r = client ? ClientRectScreen(w) : WindowRectScreen(w);
            dc->originX = r.left;
            dc->originY = r.top;
            // A change of the DC's own clipping leaves the window's visible region as it was.
            if (dc->visGeneration != LayoutGeneration()) {
                dc->cachedVisible = VisibleRegion(w, client);
                dc->visGeneration = LayoutGeneration();
            }
            vis = dc->cachedVisible;
            break;
        }
        case DcKind::Screen:
            if (Surface* s = ScreenSurface()) vis = Region(s->Bounds());
            break;
        case DcKind::Memory:
            if (Surface* s = DcSurface(dc)) vis = Region(s->Bounds());
            break;
        case DcKind::Printer: vis = Region(IRect{0, 0, dc->printerWidth, dc->printerHeight}); break;
    }
    if (dc->hasPaintRegion) {
        // The paint region is stored relative to the DC's origin, so a copy is shifted and the
        // stored one stays as it is. With the origin at 100,50, a rectangle 0,0,20,20 becomes
        // 100,50,120,70.
        Region p = dc->paintRegion;
        p.Offset(dc->originX, dc->originY);
        vis &= p;
    }
    // The caller's clip is shifted the same way. It is intersected last and can only narrow what
    // is visible, never widen it.
    if (dc->s.hasClip) {
        Region c = dc->s.clip;
        c.Offset(dc->originX, dc->originY);
        vis &= c;
    }
    dc->cachedClip = std::move(vis);
    dc->cachedClipBox = dc->cachedClip.Box();
    dc->cacheGeneration = LayoutGeneration();
}

// The reference points into the DC's cache, and the next PrepareDc may replace its contents.
const Region& DcClip(DeviceContext* dc) { return dc->cachedClip; }

// A quick test against the clip's bounding box only: false means nothing of r can show, while true
// may still draw nothing if the clip has gaps. With origin 100,50 and clip box 100,50,200,150, a
// rectangle 110,0,120,10 moves to 210,50,220,60 and gives false.
bool MayTouch(const DeviceContext* dc, const IRect& r) {
    return !r.Offset(dc->originX, dc->originY).Intersect(dc->cachedClipBox).Empty();
}

namespace {
// Marks the cached clip stale with a value that stands for no layout generation. visGeneration is
// left alone, so the next PrepareDc redoes the intersections but reuses the window's visible
// region if the layout has not changed.
void ClipChanged(DeviceContext* dc) { dc->cacheGeneration = 0xFFFFFFFF; }
}  // namespace

// ===========================================================================
// 3. Creating and deleting DCs
// ===========================================================================

}  // namespace w16

using namespace w16;

// The DC passed in has no influence on the result. The new DC draws into the default bitmap until
// another is selected.
HDC CreateCompatibleDC(HDC) {
    DeviceContext* dc = NewDc(DcKind::Memory, true);
    return dc ? dc->handle : 0;
}

HDC CreateDC(LPCSTR driver, LPCSTR, LPCSTR, const void*) {
    // The name is compared without regard to case. Any other driver name, and null too, leads to a
    // printer DC.
    if (driver && strcasecmp(driver, "DISPLAY") == 0) {
        DeviceContext* dc = NewDc(DcKind::Screen, true);
        return dc ? dc->handle : 0;
    }
    return NewPrinterDc();
}

BOOL DeleteDC(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    // DCs that belong to a window or to BeginPaint are refused here, so that DeleteDC cannot free
    // a record its owner still uses.
    if (!dc || dc->ownDC || dc->fromBeginPaint) return FALSE;
    if (dc->kind == DcKind::Client || dc->kind == DcKind::WindowFrame) return FALSE;
    FreeDc(dc);
    return TRUE;
}

int SaveDC(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    if (JournalOn()) JournalLine("SaveDC(dc=%u)", hdc);
    // The saved copy holds counts of its own, so its objects still count as selected after the DC
    // moves on to others. The returned level is the stack depth after the push and starts at 1,
    // which leaves 0 for failure.
    dc->saved.push_back(dc->s);
    NoteState(dc->s, +1);
    return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || dc->saved.empty()) return FALSE;
    // A negative number counts back from the newest state. With three saved, -1 gives 3+1-1 = 3,
    // the newest, and -3 gives 1, the oldest; -4 gives 0 and is refused, as is a plain 0.
    int level = saved < 0 ? static_cast<int>(dc->saved.size()) + 1 + saved : saved;
    if (level < 1 || level > static_cast<int>(dc->saved.size())) return FALSE;
    if (JournalOn()) JournalLine("RestoreDC(dc=%u, %d)", hdc, saved);
    // The current state's counts must go before the next line overwrites it.
    NoteState(dc->s, -1);
    dc->s = dc->saved[static_cast<size_t>(level - 1)];
    // States saved after the restored one are discarded and give up their counts. With three saved
    // and level 2, index 1 moves into the DC, index 2 is released here, and one state stays on the
    // stack.
    for (size_t i = static_cast<size_t>(level); i < dc->saved.size(); ++i) NoteState(dc->saved[i], -1);
    // The restored state moves from the stack back into the DC: its count stays.
    dc->saved.resize(static_cast<size_t>(level - 1));
    ClipChanged(dc);
    return TRUE;
}

// ===========================================================================
// 4. Attributes and selected objects
// ===========================================================================

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
    DeviceContext* dc = GetDcRecord(hdc);
    GdiObject* o = GetGdiObject(object);
    if (!dc || !o) return 0;
    if (JournalOn()) JournalLine("SelectObject(dc=%u, %s=%u)", hdc, JournalKindName(o->kind), object);
    HGDIOBJ* slot = nullptr;
    switch (o->kind) {
        case ObjectKind::Pen: slot = &dc->s.pen; break;
        case ObjectKind::Brush: slot = &dc->s.brush; break;
        case ObjectKind::Font: slot = &dc->s.font; break;
        case ObjectKind::Bitmap:
            // A failed selection returns 0 before any slot or count has changed.
            if (dc->kind != DcKind::Memory) return 0;
            // A bitmap is in one memory DC at a time.
            if (o->selections > 0 && dc->s.bitmap != object) return 0;
            slot = &dc->s.bitmap;
            break;
        case ObjectKind::Region: {
            // The region is copied into the state, so its object does not count as selected. This
            // case returns the kind of the resulting clip, not a previous handle.
            dc->s.hasClip = true;
            dc->s.clip = o->region;
            ClipChanged(dc);
            PrepareDc(dc);
            return static_cast<HGDIOBJ>(DcClip(dc).Kind());
        }
        default: return 0;
    }
    HGDIOBJ old = *slot;
    *slot = object;
    // The new object is counted before the old one is released, so selecting the object already in
    // the slot takes its count from 1 to 2 and back, never through 0.
    NoteSelected(object, +1);
    NoteSelected(old, -1);
    if (o->kind == ObjectKind::Bitmap) ClipChanged(dc);
    return old;
}

COLORREF SetTextColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = GetDcRecord(hdc);
    // Failure needs its own value here, because 0 is black and could be a genuine previous colour.
    if (!dc) return CLR_INVALID;
    if (JournalOn()) JournalLine("SetTextColor(dc=%u, %s)", hdc, JournalColor(color).c_str());
    COLORREF old = dc->s.textColor;
    dc->s.textColor = color;
    return old;
}

COLORREF GetTextColor(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    return dc ? dc->s.textColor : 0;
}

COLORREF SetBkColor(HDC hdc, COLORREF color) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return CLR_INVALID;
    if (JournalOn()) JournalLine("SetBkColor(dc=%u, %s)", hdc, JournalColor(color).c_str());
    COLORREF old = dc->s.bkColor;
    dc->s.bkColor = color;
    return old;
}

COLORREF GetBkColor(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    return dc ? dc->s.bkColor : 0;
}

int SetBkMode(HDC hdc, int mode) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    if (JournalOn()) JournalLine("SetBkMode(dc=%u, %s)", hdc, mode == OPAQUE ? "OPAQUE" : "TRANSPARENT");
    int old = dc->s.bkMode;
    dc->s.bkMode = mode;
    return old;
}

int GetBkMode(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    return dc ? dc->s.bkMode : 0;
}

int SetROP2(HDC hdc, int mode) {
    DeviceContext* dc = GetDcRecord(hdc);
    // The range matters to the raster code, which uses the mode less one as a four-bit truth
    // table: 1 to 16 becomes 0 to 15.
    if (!dc || mode < R2_BLACK || mode > R2_WHITE) return 0;
    if (JournalOn()) JournalLine("SetROP2(dc=%u, %d)", hdc, mode);
    int old = dc->s.rop2;
    dc->s.rop2 = mode;
    return old;
}

int GetROP2(HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    return dc ? dc->s.rop2 : 0;
}

int SetStretchBltMode(HDC hdc, int mode) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || mode < BLACKONWHITE || mode > 4) return 0;
    if (JournalOn()) JournalLine("SetStretchBltMode(dc=%u, %d)", hdc, mode);
    int old = dc->s.stretchMode;
    dc->s.stretchMode = mode;
    return old;
}

// A true-colour display has no palette to realise: colours are exact, and
// realising maps no entries.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL) {
    DeviceContext* dc = GetDcRecord(hdc);
    // Palettes are selected only through this function; SelectObject returns 0 for them.
    GdiObject* o = GetGdiObject(palette, ObjectKind::Palette);
    if (!dc || !o) return 0;
    if (JournalOn()) JournalLine("SelectPalette(dc=%u, palette=%u)", hdc, palette);
    HPALETTE old = dc->s.palette;
    dc->s.palette = palette;
    NoteSelected(palette, +1);
    NoteSelected(old, -1);
    return old;
}

UINT RealizePalette(HDC hdc) {
    if (GetDcRecord(hdc) && JournalOn()) JournalLine("RealizePalette(dc=%u)", hdc);
    return 0;
}

int UpdateColors(HDC hdc) { return GetDcRecord(hdc) ? TRUE : FALSE; }

// ===========================================================================
// 5. Clipping
// ===========================================================================

namespace {

// Rebuilds the clip at once, because the clipping calls return the kind of the effective clip,
// with the window's visible region already applied. A clip rectangle wholly outside the window
// therefore reports an empty region.
int ClipKind(DeviceContext* dc) {
    ClipChanged(dc);
    PrepareDc(dc);
    return DcClip(dc).Kind();
}

}  // namespace

int SelectClipRgn(HDC hdc, HRGN region) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return ERROR;
    GdiObject* r = GetGdiObject(region, ObjectKind::Region);
    // A nonzero handle that is not a region fails before anything changes, while 0 goes on to
    // remove the clipping.
    if (region && !r) return ERROR;
    if (JournalOn()) JournalLine("SelectClipRgn(dc=%u, region=%u)", hdc, region);
    dc->s.hasClip = r != nullptr;
    // The region is taken in device units with no mapping applied, unlike the rectangles given to
    // IntersectClipRect and ExcludeClipRect.
    dc->s.clip = r ? r->region : Region();
    return ClipKind(dc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return ERROR;
    if (JournalOn()) JournalLine("IntersectClipRect(dc=%u, %d,%d,%d,%d)", hdc, left, top, right, bottom);
    // The clip is kept in device units, so changing the mapping later does not move it.
    IRect r = LogicalToDeviceRect(dc->s, left, top, right, bottom);
    // Without a clip the rectangle becomes the clip itself; intersecting it with the unused region
    // would not give that.
    if (dc->s.hasClip)
        dc->s.clip &= r;
    else
        dc->s.clip = Region(r);
    dc->s.hasClip = true;
    return ClipKind(dc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return ERROR;
    if (JournalOn()) JournalLine("ExcludeClipRect(dc=%u, %d,%d,%d,%d)", hdc, left, top, right, bottom);
    IRect r = LogicalToDeviceRect(dc->s, left, top, right, bottom);
    // There must be something to subtract from. PrepareDc later cuts this plane down to what is
    // really visible.
    if (!dc->s.hasClip) dc->s.clip = Region(kWholePlane);
    dc->s.clip -= r;
    dc->s.hasClip = true;
    return ClipKind(dc);
}

int GetClipBox(HDC hdc, RECT* out) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return ERROR;
    PrepareDc(dc);
    const Region& clip = DcClip(dc);
    // The cached clip is in surface coordinates, so the origin is taken off before the mapping to
    // logical units.
    IRect box = clip.Box().Offset(-dc->originX, -dc->originY);
    if (out) {
        if (clip.Empty()) {
            *out = {0, 0, 0, 0};
        } else {
            // A mapping may flip an axis, so the corners are put back in order afterwards. If
            // device 0 and 100 map to logical 0 and -100, the result has top -100 and bottom 0.
            int l = DeviceToLogicalX(dc->s, box.left), r = DeviceToLogicalX(dc->s, box.right);
            int t = DeviceToLogicalY(dc->s, box.top), b = DeviceToLogicalY(dc->s, box.bottom);
            *out = ToRECT({std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)});
        }
    }
    return clip.Kind();
}

// ===========================================================================
// 6. Device capabilities
// ===========================================================================

int GetDeviceCaps(HDC hdc, int index) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    bool printer = dc->kind == DcKind::Printer;
    int width = printer ? dc->printerWidth : ScreenWidth();
    int height = printer ? dc->printerHeight : ScreenHeight();
    int dpi = printer ? dc->printerDpi : kScreenDpi;
    switch (index) {
        case DRIVERVERSION: return 0x30A;
        case TECHNOLOGY: return printer ? DT_RASPRINTER : DT_RASDISPLAY;
        // Millimetres from pixels: 25.4 per inch, with both sides scaled by ten to stay in
        // integers, and rounded down. For 1024 pixels at 96 dpi, 260096 / 960 gives 270.
        case HORZSIZE: return width * 254 / (dpi * 10);
        case VERTSIZE: return height * 254 / (dpi * 10);
        case HORZRES: return width;
        case VERTRES: return height;
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        case NUMCOLORS: return -1;
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi;
        // No palette entries, in keeping with RealizePalette, which maps none.
        case SIZEPALETTE: return 0;
        case 38: return 0x0001 | 0x0008 | 0x0080 | 0x0200 | 0x0800 | 0x2000;  // RASTERCAPS: blits, DIBs, stretching
        default: return 0;
    }
}
