// Where windows are and whether they show: frame metrics, client areas,
// coordinates, visible regions, SetWindowPos and ShowWindow with the
// minimised and maximised states, scroll bar state.
//
// Index
//   1. Frame metrics and rectangles
//   2. Visibility and visible regions
//   3. SetWindowPos and friends
//   4. Show states: hidden, minimised, maximised, restored
//   5. Coordinates
//   6. Scroll bars
#include "internal/system.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <algorithm>

namespace w16 {

// ===========================================================================
// 1. Frame metrics and rectangles
// ===========================================================================

namespace {
// Starts at 1, so a remembered value of 0 counts as out of date.
uint32_t g_layoutGeneration = 1;
}

uint32_t LayoutGeneration() { return g_layoutGeneration; }
// To be called after a change to position, size or style that alters what windows cover, so that
// holders of an older generation can tell.
void BumpLayout() { ++g_layoutGeneration; }

// DS_MODALFRAME shares its bit with control styles, so only windows that are
// not children take it as the dialog frame.
Insets FrameInsets(DWORD style, bool menuBar) {
    // The thick frame wins over the others. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so
    // the dialog test needs the second bit without the first; a plain captioned window falls
    // through to the thin border.
    int b = 0;
    if (style & WS_THICKFRAME)
        b = kFrameBorder;
    else if ((style & WS_CAPTION) == WS_DLGFRAME || (!(style & WS_CHILD) && (style & DS_MODALFRAME)))
        b = kDialogBorder;
    else if (style & WS_BORDER)
        b = kThinBorder;
    Insets in{b, b, b, b};
    // Compared with the full mask, since WS_BORDER alone shares a bit with it. Caption and menu
    // bar add up: a border of 1, a caption of 20 and a menu bar of 18 would put the client 39
    // down.
    if ((style & WS_CAPTION) == WS_CAPTION) in.top += kCaptionHeight;
    if (menuBar) in.top += kMenuBarHeight;
    return in;
}

// In Windows the menu argument of a child is its control number, so a child is never taken to have
// a menu bar.
bool HasMenuBar(const Window* w) { return !(w->style & WS_CHILD) && w->menu && !(w->style & WS_MINIMIZE); }
// This and the scroll bar tests fail for a minimised window, which keeps its style bits but shows
// only an icon.
bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION && !(w->style & WS_MINIMIZE); }
bool HasVScroll(const Window* w) { return (w->style & WS_VSCROLL) && !(w->style & WS_MINIMIZE); }
bool HasHScroll(const Window* w) { return (w->style & WS_HSCROLL) && !(w->style & WS_MINIMIZE); }

// Relative to the window's own top left, not to the screen. A minimised window is all client.
IRect ClientRectInWindow(const Window* w) {
    int width = w->rect.Width(), height = w->rect.Height();
    if (w->style & WS_MINIMIZE) return {0, 0, width, height};
    Insets in = FrameInsets(w->style, HasMenuBar(w));
    IRect c{in.left, in.top, width - in.right, height - in.bottom};
    if (HasVScroll(w)) c.right -= kScrollBarWidth;
    if (HasHScroll(w)) c.bottom -= kScrollBarWidth;
    // A window smaller than its frame gets an empty client, not an inverted one. At 10 wide with
    // borders of 8, right would be 2 and is raised to 8, so the width is 0.
    c.right = std::max(c.right, c.left);
    c.bottom = std::max(c.bottom, c.top);
    return c;
}

// Climbs the parent chain together with WindowRectScreen, each calling the other, until the
// desktop ends it at (0,0). A missing parent also counts as (0,0).
POINT ClientOriginScreen(const Window* w) {
    if (!w || w->handle == DesktopHandle()) return {0, 0};
    IRect wr = WindowRectScreen(w);
    IRect c = ClientRectInWindow(w);
    return {static_cast<int16_t>(wr.left + c.left), static_cast<int16_t>(wr.top + c.top)};
}

IRect WindowRectScreen(const Window* w) {
    if (!w) return {};
    if (w->handle == DesktopHandle()) return w->rect;
    POINT o = ClientOriginScreen(GetWindowRecord(w->parent));
    // A rect is kept relative to the parent's client area. With the parent's client at (100,50), a
    // child at (10,10) stands at (110,60) on the screen.
    return w->rect.Offset(o.x, o.y);
}

IRect ClientRectScreen(const Window* w) {
    IRect wr = WindowRectScreen(w);
    return ClientRectInWindow(w).Offset(wr.left, wr.top);
}

// ===========================================================================
// 2. Visibility and visible regions
// ===========================================================================

bool EffectivelyVisible(const Window* w) {
    // A minimised window is itself visible as an icon, but hides whatever is inside it. A null
    // window falls through to false.
    for (const Window* x = w; x; x = GetWindowRecord(x->parent)) {
        if (!(x->style & WS_VISIBLE)) return false;
        if (x != w && (x->style & WS_MINIMIZE)) return false;
        if (x->handle == DesktopHandle()) return true;
    }
    // A window cut off from the desktop (its parent going away) shows nowhere.
    return false;
}

// The part of a window, in screen coordinates, that drawing may reach: the screen and the
// ancestors' clients cut it down, then windows lying above are taken out, and with WS_CLIPCHILDREN
// its own children.
Region VisibleRegion(const Window* w, bool clientOnly) {
    if (!EffectivelyVisible(w)) return {};
    IRect base = (clientOnly ? ClientRectScreen(w) : WindowRectScreen(w)).Intersect({0, 0, ScreenWidth(), ScreenHeight()});
    Region rgn(base);
    // Stops short of the desktop, because the base was already cut to the screen.
    for (Window* p = GetWindowRecord(w->parent); p && p->handle != DesktopHandle(); p = GetWindowRecord(p->parent))
        rgn &= ClientRectScreen(p);
    // Ancestors are looked at as well, since a window above the parent covers the child too.
    for (const Window* x = w; x && x->handle != DesktopHandle(); x = GetWindowRecord(x->parent)) {
        // Top-level windows always give way to those above them; a child does so only when it has
        // WS_CLIPSIBLINGS.
        if (!(x->style & WS_CLIPSIBLINGS) && !IsTopLevel(x)) continue;
        Window* p = GetWindowRecord(x->parent);
        if (!p) break;
        for (HWND s : p->children) {
            // The list runs from the top down, so siblings after this one lie below and cover
            // nothing of it.
            if (s == x->handle) break;
            Window* sw = GetWindowRecord(s);
            if (sw && (sw->style & WS_VISIBLE)) rgn -= WindowRectScreen(sw);
        }
    }
    if ((w->style & WS_CLIPCHILDREN) && !(w->style & WS_MINIMIZE)) {
        for (HWND c : w->children) {
            Window* cw = GetWindowRecord(c);
            if (cw && (cw->style & WS_VISIBLE)) rgn -= WindowRectScreen(cw);
        }
    }
    return rgn;
}

// The area a window takes up regardless of what lies on top of it and of its own visibility.
// SetWindowPos compares it before and after a change; ExposeOne then works out what each window
// really shows there.
Region CoveredArea(const Window* w) {
    Region rgn(WindowRectScreen(w).Intersect({0, 0, ScreenWidth(), ScreenHeight()}));
    for (Window* p = GetWindowRecord(w->parent); p && p->handle != DesktopHandle(); p = GetWindowRecord(p->parent))
        rgn &= ClientRectScreen(p);
    return rgn;
}

// ===========================================================================
// 3. SetWindowPos and friends
// ===========================================================================

namespace {

// Moves the window within its parent's list, where index 0 is the top, and tells whether its place
// changed.
bool Restack(Window* w, HWND insertAfter) {
    Window* p = GetWindowRecord(w->parent);
    if (!p) return false;
    auto& s = p->children;
    auto it = std::find(s.begin(), s.end(), w->handle);
    if (it == s.end()) return false;
    size_t before = static_cast<size_t>(it - s.begin());
    // Taken out first, so places are counted without it. In A, B, C, putting B after A gives place
    // 1 as before, so nothing changed; putting A after B gives 1 instead of 0.
    s.erase(it);
    size_t at = 0;
    if (insertAfter == HWND_BOTTOM) {
        at = s.size();
    } else if (insertAfter != HWND_TOP) {
        auto a = std::find(s.begin(), s.end(), insertAfter);
        // An unknown sibling puts the window on top.
        at = (a == s.end()) ? 0 : static_cast<size_t>(a - s.begin()) + 1;
    }
    s.insert(s.begin() + static_cast<long>(at), w->handle);
    return at != before;
}

WPARAM SizeType(const Window* w) {
    if (w->style & WS_MINIMIZE) return SIZE_MINIMIZED;
    if (w->style & WS_MAXIMIZE) return SIZE_MAXIMIZED;
    return SIZE_RESTORED;
}

}  // namespace

void SendSizeAndMove(HWND hwnd, UINT flags) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return;
    if (!(flags & SWP_NOMOVE)) {
        IRect c = ClientRectInWindow(w);
        SendMessage(hwnd, WM_MOVE, 0,
                    MAKELPARAM(static_cast<WORD>(w->rect.left + c.left), static_cast<WORD>(w->rect.top + c.top)));
    }
    // The handler of WM_MOVE may have destroyed the window, so it is looked up again.
    if (!(flags & SWP_NOSIZE) && (w = GetWindowRecord(hwnd))) {
        IRect c = ClientRectInWindow(w);
        SendMessage(hwnd, WM_SIZE, SizeType(w), MAKELPARAM(static_cast<WORD>(c.Width()), static_cast<WORD>(c.Height())));
    }
}

}  // namespace w16

using namespace w16;

// The central path for moving, sizing, stacking, showing and hiding; the show states below go
// through it too. It asks the window first, applies the change, invalidates what it uncovered and
// reports the outcome.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || hwnd == DesktopHandle()) return FALSE;
    WindowManagerCall call;
    WINDOWPOS wp{hwnd, insertAfter, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(cx),
                 static_cast<int16_t>(cy), flags};
    // The handler may rewrite the structure it is given, so flags, position and size are read back
    // from it afterwards. It may also destroy the window.
    SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = GetWindowRecord(hwnd))) return FALSE;
    flags = wp.flags;
    IRect r = w->rect;
    if (!(flags & SWP_NOMOVE)) r = r.Offset(wp.x - r.left, wp.y - r.top);
    if (!(flags & SWP_NOSIZE)) {
        // A negative size becomes an empty window.
        r.right = r.left + std::max<int>(wp.cx, 0);
        r.bottom = r.top + std::max<int>(wp.cy, 0);
    }
    // A move or resize to the present values is turned into none, so it causes no repaint and the
    // closing message does not claim a change.
    if (r.left == w->rect.left && r.top == w->rect.top) flags |= SWP_NOMOVE;
    if (r.Width() == w->rect.Width() && r.Height() == w->rect.Height()) flags |= SWP_NOSIZE;
    bool wasVisible = EffectivelyVisible(w);
    // Must be taken before stack, rectangle or style change, as the old area cannot be worked out
    // afterwards.
    Region before = wasVisible ? CoveredArea(w) : Region();
    bool restacked = !(flags & SWP_NOZORDER) && Restack(w, wp.hwndInsertAfter);
    w->rect = r;
    // The rectangle Restore returns to. While minimised or maximised it is left alone, or the
    // icon's place would replace it.
    if (!(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) w->normalRect = r;
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    BumpLayout();
    bool nowVisible = EffectivelyVisible(w);
    if (!(flags & SWP_NOREDRAW)) {
        bool changed = !(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE) || restacked;
        if (nowVisible && (changed || !wasVisible)) InvalidateWhole(w);
        Region after = nowVisible ? CoveredArea(w) : Region();
        // Without restacking only the vacated part matters: going from (0,0)-(100,100) to
        // (20,0)-(120,100) exposes (0,0)-(20,100). A new order can uncover windows inside the area
        // kept, so both areas are then taken whole.
        Region exposed = restacked ? Region::Combine(before, after, RGN_OR) : Region::Combine(before, after, RGN_DIFF);
        // After restacking the window itself is examined too; otherwise it is skipped.
        if (!exposed.Empty()) InvalidateExposed(exposed, restacked ? 0 : hwnd);
    }
    if (!(flags & SWP_NOACTIVATE) && IsTopLevel(w) && nowVisible && GetActiveWindow() != hwnd) SetActiveWindow(hwnd);
    // Activation may have destroyed the window, yet the change itself was made, so the result is
    // TRUE.
    if (!(w = GetWindowRecord(hwnd))) return TRUE;
    wp.flags = flags;
    // Filled from the record, so the message carries the real rectangle even where the caller
    // passed zeros with SWP_NOMOVE or SWP_NOSIZE.
    wp.x = static_cast<int16_t>(w->rect.left);
    wp.y = static_cast<int16_t>(w->rect.top);
    wp.cx = static_cast<int16_t>(w->rect.Width());
    wp.cy = static_cast<int16_t>(w->rect.Height());
    SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // Without repaint the window still moves and gets its messages, but nothing is invalidated.
    return SetWindowPos(hwnd, 0, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL BringWindowToTop(HWND hwnd) {
    // SWP_NOACTIVATE is left out, so raising a visible top-level window also activates it.
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

// ===========================================================================
// 4. Show states: hidden, minimised, maximised, restored
// ===========================================================================

namespace {

constexpr int kIconGap = 4;
constexpr int kIconSpacing = kIconSize + 8;

// Takes the first free place along the parent's bottom edge, from the left. If places 0 and 2 are
// taken, x is kIconGap + kIconSpacing. The loop ends because siblings are finite in number and
// each blocks at most one place.
POINT FreeIconSlot(Window* w) {
    Window* p = GetWindowRecord(w->parent);
    int parentHeight = p ? ClientRectInWindow(p).Height() : ScreenHeight();
    if (p && p->handle == DesktopHandle()) parentHeight = ScreenHeight();
    int y = parentHeight - kIconSize - kIconGap;
    for (int slot = 0;; ++slot) {
        int x = kIconGap + slot * kIconSpacing;
        bool taken = false;
        if (p) {
            for (HWND s : p->children) {
                Window* sw = GetWindowRecord(s);
                // The window itself already has WS_MINIMIZE at this point, so it must not block
                // its own old place.
                if (sw && sw != w && (sw->style & WS_MINIMIZE) && sw->rect.left == x && sw->rect.top == y) taken = true;
            }
        }
        if (!taken) return {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
}

void Minimize(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || (w->style & WS_MINIMIZE)) return;
    // A maximised window keeps the rectangle saved earlier, so restoring does not return it to
    // full size.
    if (!(w->style & WS_MAXIMIZE)) w->normalRect = w->rect;
    HWND focus = GetFocus();
    // Noted before SetWindowPos, which would make the sizes equal in any case.
    bool iconSized = w->rect.Width() == kIconSize && w->rect.Height() == kIconSize;
    // Changed before SetWindowPos, which would otherwise store the icon's rectangle as the normal
    // one.
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    POINT at = FreeIconSlot(w);
    w->iconPos = at;
    w->hasIconPos = true;
    BumpLayout();
    // The icon takes the keyboard from the children it hides.
    if (focus && focus != hwnd && IsInSubtree(hwnd, focus)) SetFocus(hwnd);
    SetWindowPos(hwnd, 0, at.x, at.y, kIconSize, kIconSize, SWP_NOZORDER | SWP_NOACTIVATE);
    // A window already the size of its icon still hears of its new state.
    if (iconSized && IsWindow(hwnd)) SendMessage(hwnd, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(kIconSize, kIconSize));
}

void Restore(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !(w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
    IRect r = w->normalRect;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    BumpLayout();
    // If the normal rectangle equals the present one, SetWindowPos sees no change and invalidates
    // nothing, though the frame and client may differ.
    InvalidateWhole(w);
    SetWindowPos(hwnd, 0, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void Maximize(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || (w->style & WS_MAXIMIZE)) return;
    // A minimised window goes straight to maximised with its saved rectangle intact, as its
    // current one is only the icon's.
    if (!(w->style & WS_MINIMIZE)) w->normalRect = w->rect;
    w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    BumpLayout();
    MINMAXINFO mmi = QueryMinMax(w);
    SetWindowPos(hwnd, 0, mmi.ptMaxPosition.x, mmi.ptMaxPosition.y, mmi.ptMaxSize.x, mmi.ptMaxSize.y,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

void Show(HWND hwnd, bool activate) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return;
    if (!(w->style & WS_VISIBLE)) {
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
        // Touches nothing but visibility. Activation is left to the step below, which also serves
        // windows that were visible already.
        SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    // A disabled window is shown but not made active.
    if (activate && (w = GetWindowRecord(hwnd)) && IsTopLevel(w) && !(w->style & WS_DISABLED)) SetActiveWindow(hwnd);
}

void Hide(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !(w->style & WS_VISIBLE)) return;
    SendMessage(hwnd, WM_SHOWWINDOW, FALSE, 0);
    SetWindowPos(hwnd, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    if (!(w = GetWindowRecord(hwnd))) return;
    HWND focus = GetFocus();
    // Focus cannot stay in a hidden subtree: a child hands it to its parent, a top-level window
    // gives it up.
    if (focus && IsInSubtree(hwnd, focus)) SetFocus((w->style & WS_CHILD) ? w->parent : 0);
    if (GetActiveWindow() && IsInSubtree(hwnd, GetActiveWindow())) ActivateOtherThan(w);
}

}  // namespace

// Returns whether the window's own WS_VISIBLE bit was set before the command, whatever its
// ancestors show. State changes come before Show, so a hidden window first appears in its final
// form.
BOOL ShowWindow(HWND hwnd, int command) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || hwnd == DesktopHandle()) return FALSE;
    WindowManagerCall call;
    BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
    switch (command) {
        case SW_HIDE: Hide(hwnd); break;
        case SW_MINIMIZE:
        case SW_SHOWMINIMIZED:
        case SW_SHOWMINNOACTIVE:
            Minimize(hwnd);
            // The minimising commands differ here: only SW_SHOWMINIMIZED activates.
            Show(hwnd, command == SW_SHOWMINIMIZED);
            break;
        case SW_SHOWMAXIMIZED:
            Maximize(hwnd);
            Show(hwnd, true);
            break;
        case SW_SHOWNORMAL:
        case SW_RESTORE:
            Restore(hwnd);
            Show(hwnd, true);
            break;
        case SW_SHOWNOACTIVATE:
            Restore(hwnd);
            Show(hwnd, false);
            break;
        case SW_SHOWNA: Show(hwnd, false); break;
        case SW_SHOW:
        // An unknown command acts like SW_SHOW.
        default: Show(hwnd, true); break;
    }
    return wasVisible;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    return (w && (w->style & WS_MINIMIZE)) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    return (w && (w->style & WS_MAXIMIZE)) ? TRUE : FALSE;
}

BOOL OpenIcon(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    ShowWindow(hwnd, SW_SHOWNORMAL);
    return TRUE;
}

BOOL CloseWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) return FALSE;
    // Despite the name the window is minimised, not destroyed.
    ShowWindow(hwnd, SW_MINIMIZE);
    return TRUE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    return EffectivelyVisible(w) ? TRUE : FALSE;
}

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* out) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !out) return FALSE;
    out->length = sizeof(WINDOWPLACEMENT);
    out->flags = 0;
    // Tested first, so a hidden window reports SW_HIDE even when it is also minimised or
    // maximised.
    if (!(w->style & WS_VISIBLE))
        out->showCmd = SW_HIDE;
    else if (w->style & WS_MINIMIZE)
        out->showCmd = SW_SHOWMINIMIZED;
    else if (w->style & WS_MAXIMIZE)
        out->showCmd = SW_SHOWMAXIMIZED;
    else
        out->showCmd = SW_SHOWNORMAL;
    // (-1,-1) stands for no recorded icon place.
    out->ptMinPosition = w->hasIconPos ? w->iconPos : POINT{-1, -1};
    out->ptMaxPosition = {-1, -1};
    // In the minimised and maximised states rect is not the normal one, so the saved rectangle is
    // given.
    out->rcNormalPosition = ToRECT((w->style & (WS_MINIMIZE | WS_MAXIMIZE)) ? w->normalRect : w->rect);
    return TRUE;
}

// ===========================================================================
// 5. Coordinates
// ===========================================================================

void GetWindowRect(HWND hwnd, RECT* out) {
    if (!out) return;
    Window* w = GetWindowRecord(hwnd);
    *out = w ? ToRECT(WindowRectScreen(w)) : RECT{0, 0, 0, 0};
}

void GetClientRect(HWND hwnd, RECT* out) {
    if (!out) return;
    Window* w = GetWindowRecord(hwnd);
    if (!w) {
        *out = {0, 0, 0, 0};
        return;
    }
    IRect c = ClientRectInWindow(w);
    *out = {0, 0, static_cast<int16_t>(c.Width()), static_cast<int16_t>(c.Height())};
}

// The reverse of ClientRectInWindow: it grows a wanted client area to the window around it. With a
// border of 1 and a caption of 20, (0,0)-(200,100) becomes (-1,-21)-(201,101).
void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) {
    if (!rect) return;
    Insets in = FrameInsets(style, menu && !(style & WS_CHILD));
    int right = in.right + ((style & WS_VSCROLL) ? kScrollBarWidth : 0);
    int bottom = in.bottom + ((style & WS_HSCROLL) ? kScrollBarWidth : 0);
    rect->left = static_cast<int16_t>(rect->left - in.left);
    rect->top = static_cast<int16_t>(rect->top - in.top);
    rect->right = static_cast<int16_t>(rect->right + right);
    rect->bottom = static_cast<int16_t>(rect->bottom + bottom);
}

void ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !pt) return;
    POINT o = ClientOriginScreen(w);
    pt->x = static_cast<int16_t>(pt->x + o.x);
    pt->y = static_cast<int16_t>(pt->y + o.y);
}

void ScreenToClient(HWND hwnd, POINT* pt) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !pt) return;
    POINT o = ClientOriginScreen(w);
    pt->x = static_cast<int16_t>(pt->x - o.x);
    pt->y = static_cast<int16_t>(pt->y - o.y);
}

// A null window stands for the screen. With client origins (100,50) and (30,20), the point (5,5)
// becomes (75,35).
void MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    if (!points) return;
    POINT a = from ? ClientOriginScreen(GetWindowRecord(from)) : POINT{0, 0};
    POINT b = to ? ClientOriginScreen(GetWindowRecord(to)) : POINT{0, 0};
    for (UINT i = 0; i < count; ++i) {
        points[i].x = static_cast<int16_t>(points[i].x + a.x - b.x);
        points[i].y = static_cast<int16_t>(points[i].y + a.y - b.y);
    }
}

// ===========================================================================
// 6. Scroll bars
// ===========================================================================

namespace {

// Null for anything but the window's own two bars, which the callers answer with 0 or by doing
// nothing.
ScrollBarState* Bar(Window* w, int bar) {
    if (!w) return nullptr;
    if (bar == SB_VERT) return &w->vscroll;
    if (bar == SB_HORZ) return &w->hscroll;
    return nullptr;
}

}  // namespace

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    Window* w = GetWindowRecord(hwnd);
    ScrollBarState* s = Bar(w, bar);
    if (!s) return 0;
    int old = s->pos;
    // The bounds are sorted because std::clamp needs them in order and a range may run backwards:
    // for 100 to 0, a position of 120 becomes 100.
    s->pos = std::clamp(pos, std::min(s->min, s->max), std::max(s->min, s->max));
    if (redraw && old != s->pos && EffectivelyVisible(w)) PaintNonClient(w);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    ScrollBarState* s = Bar(GetWindowRecord(hwnd), bar);
    return s ? s->pos : 0;
}

// A range of one value hides the bar, as on Windows; a wider one shows it again.
void SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw) {
    Window* w = GetWindowRecord(hwnd);
    ScrollBarState* s = Bar(w, bar);
    if (!s) return;
    WindowManagerCall call;
    s->min = minPos;
    s->max = maxPos;
    // The old position may lie outside the new range: 80 in a range now ending at 50 becomes 50.
    s->pos = std::clamp(s->pos, std::min(minPos, maxPos), std::max(minPos, maxPos));
    DWORD bit = (bar == SB_VERT) ? WS_VSCROLL : WS_HSCROLL;
    DWORD style = (minPos == maxPos) ? (w->style & ~bit) : (w->style | bit);
    if (style != w->style) {
        w->style = style;
        BumpLayout();
        // Gaining or losing the bar changes the client size, so the window is invalidated whatever
        // redraw says, and is sent its new size.
        InvalidateWhole(w);
        IRect c = ClientRectInWindow(w);
        SendMessage(hwnd, WM_SIZE, SizeType(w), MAKELPARAM(static_cast<WORD>(c.Width()), static_cast<WORD>(c.Height())));
    } else if (redraw && EffectivelyVisible(w)) {
        PaintNonClient(w);
    }
}

void GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos) {
    ScrollBarState* s = Bar(GetWindowRecord(hwnd), bar);
    // Either pointer may be null, and an unknown window or bar gives 0 for both ends.
    if (minPos) *minPos = s ? s->min : 0;
    if (maxPos) *maxPos = s ? s->max : 0;
}
