// Painting: update regions, WM_PAINT, BeginPaint and EndPaint, window DCs,
// invalidation of what a change uncovered, ScrollWindow, RepaintScreen.
//
// Index
//   1. Update regions and invalidation
//   2. Finding and sending WM_PAINT
//   3. Device contexts of windows
//   4. ScrollWindow and the whole screen
#include "internal/gdi.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace w16 {

// ===========================================================================
// 1. Update regions and invalidation
// ===========================================================================

namespace {

// Gives the client area with its own top left as (0,0), the coordinates update regions are kept
// in. A client at (4,24)-(204,124) inside its window comes back as (0,0)-(200,100).
IRect ClientBounds(const Window* w) {
    IRect c = ClientRectInWindow(w);
    return {0, 0, c.Width(), c.Height()};
}

// For such a window PaintNonClient draws the icon, so the paint code below clears its pending
// state and sends it no WM_PAINT.
bool IconDrawnByWindowManager(const Window* w) { return (w->style & WS_MINIMIZE) && w->cls && w->cls->icon; }

}  // namespace

// Takes a region in client coordinates, cuts it to the client area and adds it to what is already
// pending. The erase argument can set erasePending but not clear it, so an earlier wish to erase
// survives a later call without one.
void InvalidateClient(Window* w, const Region& clientArea, bool erase) {
    if (!w || !EffectivelyVisible(w)) return;
    Region r = clientArea;
    r &= ClientBounds(w);
    if (r.Empty()) return;
    w->update |= r;
    if (erase) w->erasePending = true;
    // With WS_CLIPCHILDREN the parent's drawing leaves the children's pixels alone, and a
    // minimised window shows no children.
    if ((w->style & WS_CLIPCHILDREN) || (w->style & WS_MINIMIZE)) return;
    // Painting the parent paints over children it does not clip, so they paint again too.
    for (HWND c : w->children) {
        Window* cw = GetWindowRecord(c);
        // A child's rect is in its parent's client coordinates, as r is, so they compare directly.
        if (!cw || !(cw->style & WS_VISIBLE) || !r.Intersects(cw->rect)) continue;
        Region part = r;
        part &= cw->rect;
        IRect client = ClientRectInWindow(cw).Offset(cw->rect.left, cw->rect.top);
        // Whatever of the part lies outside the child's client is frame. For a child at
        // (10,10)-(110,60) with a border of 1, damage at (10,10)-(11,11) marks the frame, and the
        // recursive call then cuts the same piece to nothing.
        if (!(Region::Combine(part, Region(client), RGN_DIFF)).Empty()) cw->framePending = true;
        part.Offset(-client.left, -client.top);
        InvalidateClient(cw, part, erase);
    }
}

// Marks frame, background and client of the window and its descendants, also where WS_CLIPCHILDREN
// is set. Hidden children, and children of a minimised window, drop out at the visibility test.
void InvalidateWhole(Window* w) {
    if (!w || !EffectivelyVisible(w)) return;
    w->framePending = true;
    // Assignment is enough, since the full client area contains whatever was pending before.
    w->update = Region(ClientBounds(w));
    w->erasePending = true;
    for (HWND c : w->children) InvalidateWhole(GetWindowRecord(c));
}

namespace {

// Carries the arguments of InvalidateExposed through the void pointer of the tree walk. The area
// is in screen coordinates and is borrowed, so it must outlive the walk; a skip of 0 leaves no
// window out.
struct ExposeContext {
    const Region* area;
    IRect box;
    HWND skip;
};

// Splits the part of the area this window really shows into frame and client, and marks them
// separately. It does not pass damage on to children, because the walk brings them here
// themselves.
void ExposeOne(Window* w, void* context) {
    auto* ctx = static_cast<ExposeContext*>(context);
    if (ctx->skip && IsInSubtree(ctx->skip, w->handle)) return;
    // The bounding box rejects distant windows before the costlier visible region is built.
    if (!EffectivelyVisible(w) || WindowRectScreen(w).Intersect(ctx->box).Empty()) return;
    Region vis = VisibleRegion(w, false);
    vis &= *ctx->area;
    if (vis.Empty()) return;
    IRect client = ClientRectScreen(w);
    Region clientPart = vis;
    clientPart &= client;
    if (!Region::Combine(vis, clientPart, RGN_DIFF).Empty()) w->framePending = true;
    // An icon the window manager draws has no client painting, so damage to it is noted in
    // framePending and the update region stays as it was.
    if (clientPart.Empty() || (w->style & WS_MINIMIZE && IconDrawnByWindowManager(w))) {
        if (!clientPart.Empty()) w->framePending = true;
        return;
    }
    // From screen to client coordinates, as the update region needs.
    clientPart.Offset(-client.left, -client.top);
    w->update |= clientPart;
    w->erasePending = true;
}

}  // namespace

// The area is in screen coordinates. SetWindowPos names the moved window as skip when the stacking
// order stayed the same, as it has dealt with that window itself.
void InvalidateExposed(const Region& area, HWND skip) {
    if (area.Empty()) return;
    ExposeContext ctx{&area, area.Box(), skip};
    ForEachInTree(Desktop(), ExposeOne, &ctx);
}

// ===========================================================================
// 2. Finding and sending WM_PAINT
// ===========================================================================

namespace {

// Looks at the client area alone; a pending frame is tested separately by the callers.
bool NeedsPaint(const Window* w) { return !w->update.Empty(); }

// Parents before children, and among siblings the lower ones first.
HWND FindInTree(Window* w, HWND filter) {
    // A window without WS_VISIBLE hides its whole subtree, so the search stops here. A null
    // record, from a child that has gone, ends the same way.
    if (!w || !(w->style & WS_VISIBLE)) return 0;
    // A window outside the filter is not painted, but its children are still searched, since the
    // filter window may lie deeper.
    bool candidate = !filter || IsInSubtree(filter, w->handle);
    if (candidate) {
        if (IconDrawnByWindowManager(w)) {
            if (w->framePending || NeedsPaint(w)) {
                // The pending state goes first and the icon is drawn at once. The search then
                // returns 0 for this window, so it is not reported as needing WM_PAINT.
                w->update = Region();
                w->erasePending = false;
                w->framePending = false;
                PaintNonClient(w);
            }
            return 0;
        }
        // A frame with no client damage is settled here. If the client needs paint too, the frame
        // waits for BeginPaint, which sends WM_NCPAINT before it takes the update region.
        if (w->framePending && !NeedsPaint(w)) {
            w->framePending = false;
            SendMessage(w->handle, WM_NCPAINT, 1, 0);
            if (!(w = GetWindowRecord(w->handle))) return 0;
        }
        if (NeedsPaint(w) && EffectivelyVisible(w)) return w->handle;
    }
    if (w->style & WS_MINIMIZE) return 0;
    // A copy, because messages sent deeper in the search can change the child list while it is
    // being walked. The list runs from the topmost child down.
    std::vector<HWND> kids = w->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (HWND found = FindInTree(GetWindowRecord(*it), filter)) return found;
    return 0;
}

}  // namespace

// More than a query: on the way it sends WM_NCPAINT and draws icons. It leaves the update region
// of the window it returns alone, so the same window is found again until BeginPaint or
// ValidateRect empties that region.
HWND FindWindowToPaint(HWND filter) {
    WindowManagerCall call;
    return FindInTree(Desktop(), filter);
}

// Paints a window and its descendants at once by sending the messages, in the order FindInTree
// uses: parent first, then children from the bottom of the stack up.
void UpdateNow(Window* w) {
    if (!w || !EffectivelyVisible(w)) return;
    // Handlers may destroy the window, so the record is looked up again from this handle after
    // messages.
    HWND h = w->handle;
    WindowManagerCall call;
    if (IconDrawnByWindowManager(w)) {
        if (w->framePending || NeedsPaint(w)) {
            w->update = Region();
            w->framePending = false;
            PaintNonClient(w);
        }
        return;
    }
    if (w->framePending && !NeedsPaint(w)) {
        w->framePending = false;
        SendMessage(h, WM_NCPAINT, 1, 0);
    }
    // The frame's handler may have validated the client or destroyed the window, so both are
    // tested again. The update region is not cleared here; that is left to BeginPaint or
    // ValidateRect in the handler.
    if ((w = GetWindowRecord(h)) && NeedsPaint(w)) SendMessage(h, WM_PAINT, 0, 0);
    if (!(w = GetWindowRecord(h)) || (w->style & WS_MINIMIZE)) return;
    std::vector<HWND> kids = w->children;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) UpdateNow(GetWindowRecord(*it));
}

}  // namespace w16

using namespace w16;

// A null window marks everything from the desktop down, and rect and erase then play no part. A
// null rect means the whole client area.
void InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!hwnd) {
        InvalidateWhole(Desktop());
        return;
    }
    Window* w = GetWindowRecord(hwnd);
    if (!w) return;
    InvalidateClient(w, rect ? Region(ToIRect(*rect)) : Region(ClientBounds(w)), erase != 0);
}

// A null region means the whole client area, while a handle that is not a region changes nothing.
// The caller's region is only read.
void InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return;
    if (!region) {
        InvalidateClient(w, Region(ClientBounds(w)), erase != 0);
        return;
    }
    if (GdiObject* r = GetGdiObject(region, ObjectKind::Region)) InvalidateClient(w, r->region, erase != 0);
}

void ValidateRect(HWND hwnd, const RECT* rect) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return;
    if (!rect) {
        w->update = Region();
        w->erasePending = false;
        return;
    }
    w->update -= ToIRect(*rect);
    // The background stays due while something is left to paint. With (0,0)-(100,100) pending,
    // validating the upper half leaves the lower half and its erase.
    if (w->update.Empty()) w->erasePending = false;
}

BOOL GetUpdateRect(HWND hwnd, RECT* out, BOOL erase) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return FALSE;
    IRect box = w->update.Box();
    // Written before the emptiness test, so the caller gets the box even when the result is FALSE.
    if (out) *out = ToRECT(box);
    if (w->update.Empty()) return FALSE;
    if (erase && w->erasePending) {
        // Cleared before the message goes out, so a later BeginPaint does not erase the same
        // background again.
        w->erasePending = false;
        if (DeviceContext* dc = NewWindowDc(hwnd, DcKind::Client, true)) {
            dc->hasPaintRegion = true;
            dc->paintRegion = w->update;
            HDC h = dc->handle;
            SendMessage(hwnd, WM_ERASEBKGND, h, 0);
            // Looked up again by handle, since the handler may have freed the DC.
            if (DeviceContext* again = GetDcRecord(h)) FreeDc(again);
        }
    }
    return TRUE;
}

void UpdateWindow(HWND hwnd) { UpdateNow(GetWindowRecord(hwnd)); }

// Settles the frame, takes over the update region, makes the DC and then erases the background
// through it. Returns 0 if the window is unknown or dies while its frame is painted.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !ps) return 0;
    WindowManagerCall call;
    if (w->framePending) {
        w->framePending = false;
        SendMessage(hwnd, WM_NCPAINT, 1, 0);
        if (!(w = GetWindowRecord(hwnd))) return 0;
    }
    Region update = w->update;
    bool erase = w->erasePending;
    // Emptied before WM_ERASEBKGND is sent, so whatever the handler invalidates is kept for
    // another WM_PAINT instead of being wiped with the old region.
    w->update = Region();
    w->erasePending = false;
    DeviceContext* dc = NewWindowDc(hwnd, DcKind::Client, false);
    if (!dc) return 0;
    // Lets EndPaint free this DC and makes ReleaseDC refuse it.
    dc->fromBeginPaint = true;
    dc->hasPaintRegion = true;
    dc->paintRegion = update;
    *ps = PAINTSTRUCT{};
    ps->hdc = dc->handle;
    // The box can be larger than the region: pieces at (0,0)-(10,10) and (90,90)-(100,100) give
    // (0,0)-(100,100).
    ps->rcPaint = ToRECT(update.Box());
    ps->fErase = FALSE;
    if (erase) {
        HDC h = dc->handle;
        LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, h, 0);
        // A handler that returns 0 has not erased, so the painting code is told to do it.
        ps->fErase = erased ? FALSE : TRUE;
    }
    return ps->hdc;
}

void EndPaint(HWND, const PAINTSTRUCT* ps) {
    if (!ps) return;
    DeviceContext* dc = GetDcRecord(ps->hdc);
    // The flag keeps a DC from GetDC, or a window's own DC, from being freed here.
    if (dc && dc->fromBeginPaint) FreeDc(dc);
}

// ===========================================================================
// 3. Device contexts of windows
// ===========================================================================

HDC GetDC(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) return 0;
    // A window with its own DC gets that same one on each call, with nothing allocated.
    if (Window* w = GetWindowRecord(hwnd); w && w->ownDC) return w->ownDC;
    DeviceContext* dc = NewWindowDc(hwnd, hwnd ? DcKind::Client : DcKind::Screen, false);
    return dc ? dc->handle : 0;
}

// Makes a new DC even for a window with its own DC, since that one is not for the frame. A null
// window gives the screen.
HDC GetWindowDC(HWND hwnd) {
    if (hwnd && !IsWindow(hwnd)) return 0;
    DeviceContext* dc = NewWindowDc(hwnd, hwnd ? DcKind::WindowFrame : DcKind::Screen, false);
    return dc ? dc->handle : 0;
}

int ReleaseDC(HWND, HDC hdc) {
    DeviceContext* dc = GetDcRecord(hdc);
    // An own DC counts as released but lives on, so the result is 1. An unknown DC or one from
    // BeginPaint gives 0 and stays untouched.
    if (!dc || dc->ownDC || dc->fromBeginPaint) return dc && dc->ownDC ? 1 : 0;
    if (dc->kind != DcKind::Client && dc->kind != DcKind::WindowFrame && dc->kind != DcKind::Screen) return 0;
    FreeDc(dc);
    return 1;
}

// ===========================================================================
// 4. ScrollWindow and the whole screen
// ===========================================================================

namespace w16 {
namespace {

// Moves the pixels of the region (client coordinates, the client's origin at o on
// the screen) by dx, dy. A vertical move goes row by row in place, in the order
// that reads every row before it is written; any other move copies out first.
void MovePixels(Surface* screen, const Region& moved, POINT o, int dx, int dy) {
    // The region names destinations, so going back by dx, dy gives the source. With o at (100,50),
    // dy -10 and a box of (0,0)-(200,90), the source is (100,60)-(300,150).
    const IRect src = moved.Box().Offset(o.x - dx, o.y - dy).Intersect(screen->Bounds());
    if (src.Empty()) return;
    // The destinations whose source lies on the screen; targets are cut to it so that no row is
    // read from outside the surface.
    const IRect reach = src.Offset(dx, dy);
    auto rowAt = [&](int x, int y) { return screen->pixels + static_cast<ptrdiff_t>(y) * screen->stride + x; };
    if (dx == 0) {
        std::vector<IRect> rects = moved.Rects();
        // Moving down, lower rectangles must go first, because an upper one may overwrite rows a
        // lower one still has to read.
        if (dy > 0) std::reverse(rects.begin(), rects.end());
        for (const IRect& r : rects) {
            IRect target = r.Offset(o.x, o.y).Intersect(screen->Bounds()).Intersect(reach);
            if (target.Empty()) continue;
            const size_t bytes = static_cast<size_t>(target.Width()) * sizeof(uint32_t);
            if (dy > 0) {
                // From the bottom up: with dy 2, row 12 reads row 10. Had row 10 been written
                // first, row 12 would receive what came from row 8.
                for (int ty = target.bottom - 1; ty >= target.top; --ty) std::memmove(rowAt(target.left, ty), rowAt(target.left, ty - dy), bytes);
            } else {
                // Moving up, a row's source lies below it, so the top row goes first.
                for (int ty = target.top; ty < target.bottom; ++ty) std::memmove(rowAt(target.left, ty), rowAt(target.left, ty - dy), bytes);
            }
            screen->NoteDrawn(target);
        }
        return;
    }
    const size_t width = static_cast<size_t>(src.Width());
    // Holds the whole source box, so with a sideways move the order of the rectangles no longer
    // matters.
    std::vector<uint32_t> copy(width * static_cast<size_t>(src.Height()));
    for (int y = src.top; y < src.bottom; ++y)
        std::memcpy(&copy[static_cast<size_t>(y - src.top) * width], rowAt(src.left, y), width * sizeof(uint32_t));
    moved.ForEachRect([&](const IRect& r) {
        IRect target = r.Offset(o.x, o.y).Intersect(screen->Bounds()).Intersect(reach);
        if (target.Empty()) return;
        // Going back by dx, dy and the source corner gives the place in the copy. With the source
        // at (20,30), dx 5 and dy 3, target (27,35) reads row 2, column 2.
        for (int ty = target.top; ty < target.bottom; ++ty)
            std::memcpy(rowAt(target.left, ty), &copy[static_cast<size_t>(ty - dy - src.top) * width + (target.left - dx - src.left)],
                        static_cast<size_t>(target.Width()) * sizeof(uint32_t));
        screen->NoteDrawn(target);
    });
}

}  // namespace
}  // namespace w16

// Moves the pixels that stay visible and invalidates what they leave behind.
int ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return FALSE;
    WindowManagerCall call;
    IRect area = scroll ? ToIRect(*scroll) : ClientBounds(w);
    if (clip) area = area.Intersect(ToIRect(*clip));
    // One area bounds both source and destination, so pixels neither enter from outside it nor
    // leave it.
    area = area.Intersect(ClientBounds(w));
    if (!area.Empty() && EffectivelyVisible(w)) {
        POINT o = ClientOriginScreen(w);
        Region vis = VisibleRegion(w, true);
        vis.Offset(-o.x, -o.y);
        vis &= area;
        // Pixels whose source and destination are both visible can move.
        Region moved = vis;
        // This is the destination side. With rows 0 to 100 visible and dy -10, rows 0 to 90 can be
        // filled by moving, and 90 to 100 must be painted.
        moved.Offset(dx, dy);
        moved &= vis;
        Region pending = w->update;
        pending.Offset(dx, dy);
        // Pixels awaiting paint are out of date, so they must not be copied to a new place. Both
        // where they are and where they would land are taken out of the move, and so become
        // invalid below.
        Region stale = w->update;
        stale |= pending;
        moved -= stale;
        if (Surface* screen = ScreenSurface(); screen && !moved.Empty()) MovePixels(screen, moved, o, dx, dy);
        // The update region moves with the contents.
        Region outside = w->update;
        outside -= area;
        Region inside = w->update;
        inside &= area;
        inside.Offset(dx, dy);
        // Cut again after the shift, so damage that scrolled out of the area is dropped.
        inside &= area;
        w->update = outside;
        w->update |= inside;
        Region invalid(area);
        // What no valid pixel was moved to: the uncovered strip, places whose source was hidden,
        // and the stale parts.
        invalid -= moved;
        InvalidateClient(w, invalid, true);
    }
    if (!scroll) {
        // Children travel along when the whole client scrolls, even if the window is not visible.
        // Their own children follow without change, since their positions are relative.
        for (HWND c : w->children) {
            if (Window* cw = GetWindowRecord(c)) cw->rect = cw->rect.Offset(dx, dy);
        }
        BumpLayout();
    }
    return TRUE;
}

namespace w16 {

// Fills the surface with the background colour, then marks the whole tree and paints it before
// returning. The marking must come first, as UpdateNow passes over windows with nothing pending.
void RepaintScreen() {
    if (Surface* screen = ScreenSurface()) {
        uint32_t p = PixelFromColor(GetSysColor(COLOR_BACKGROUND));
        for (int y = 0; y < screen->height; ++y)
            for (int x = 0; x < screen->width; ++x) screen->Set(x, y, p);
        screen->NoteDrawn(screen->Bounds());
    }
    InvalidateWhole(Desktop());
    UpdateNow(Desktop());
}

bool ResizeScreen(int width, int height) {
    Window* desktop = Desktop();
    if (!desktop || !ReplaceScreen(width, height)) return false;
    // Set before the repaint, because the desktop's update region is taken from this rectangle. If
    // the screen could not be replaced, the desktop keeps its old size.
    desktop->rect = {0, 0, width, height};
    BumpLayout();
    RepaintScreen();
    return true;
}

}  // namespace w16
