// DefWindowProc: what Windows does with a message the window procedure leaves
// to it. The non-client geometry and hit test are in nonclient_geometry.cpp.
#include "internal/gdi.h"
#include "internal/system.h"
#include "internal/window.h"
#include "menus/menu_tracking.h"

#include <win16/headless.h>

#include <algorithm>
#include <cstring>

namespace w16 {

namespace {

HCURSOR ArrowCursor() { return LoadCursor(0, IDC_ARROW); }

// Falls back to the window's own handle when TopLevelOf finds nothing, so the system commands sent
// here still have a target.
HWND TopLevelHandle(Window* w) {
    Window* top = TopLevelOf(w);
    return top ? top->handle : w->handle;
}

// A click on a scroll bar: arrows scroll a line, the trough a page, the thumb follows the pointer.
void TrackScrollBar(HWND hwnd, bool vertical, POINT screen) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return;
    UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
    IRect bar = vertical ? VScrollRect(w) : HScrollRect(w);
    IRect wr = WindowRectScreen(w);
    // The bar's rectangle is relative to the window and the pointer is in screen coordinates, so
    // both origins are taken off. The result is the distance from the bar's top or left end.
    int along = vertical ? screen.y - wr.top - bar.top : screen.x - wr.left - bar.left;
    int length = vertical ? bar.Height() : bar.Width();
    const ScrollBarState& s = vertical ? w->vscroll : w->hscroll;
    int track = length - 2 * kScrollBarWidth;
    // A value of -1 means there is no thumb, because the range is empty or the track is too short
    // to hold one. The arrows still work then, and a click between them does nothing.
    int thumb = -1;
    // The thumb's near edge runs over the track less the thumb's own length. If kScrollBarWidth
    // were 16, a bar of 116 would have a track of 84, and position 50 in 0 to 100 would put the
    // thumb at 16 + 50 * 68 / 100 = 50.
    if (s.max > s.min && track > kScrollBarWidth)
        thumb = kScrollBarWidth + (s.pos - s.min) * (track - kScrollBarWidth) / (s.max - s.min);
    WPARAM code;
    if (along < kScrollBarWidth)
        code = SB_LINEUP;
    else if (along >= length - kScrollBarWidth)
        code = SB_LINEDOWN;
    else if (thumb < 0)
        return;
    else if (along < thumb)
        code = SB_PAGEUP;
    else if (along >= thumb + kScrollBarWidth)
        code = SB_PAGEDOWN;
    else
        code = SB_THUMBTRACK;
    // Arrow and trough clicks send one step and its end at once, without waiting for the button to
    // come up.
    if (code != SB_THUMBTRACK) {
        SendMessage(hwnd, message, code, 0);
        SendMessage(hwnd, message, SB_ENDSCROLL, 0);
        return;
    }
    // Where inside the thumb the pointer took hold. Taking it off later keeps the thumb from
    // jumping to the pointer at the first move.
    int grab = along - thumb;
    // Copies, because s refers into the window record, and the handlers of the messages sent below
    // may scroll the window or destroy it.
    int pos = s.pos, min = s.min, max = s.max;
    auto positionAt = [&](POINT p) {
        int a = (vertical ? p.y - wr.top - bar.top : p.x - wr.left - bar.left) - grab - kScrollBarWidth;
        int span = track - kScrollBarWidth;
        // The inverse of the thumb formula, with half the span added to round to the nearest
        // position. With span 68 and range 0 to 100, an offset of 34 gives (3400 + 34) / 68 = 50.
        // The lower limit of 1 avoids a division by zero, and the clamp holds a pointer dragged
        // past either end.
        return std::clamp(min + (a * (max - min) + span / 2) / std::max(span, 1), min, max);
    };
    // PollInput is what moves the pointer and lets the button go, so the loop has to call it on
    // each pass. A false result ends the drag as well.
    while (GetAsyncKeyState(VK_LBUTTON) < 0 && PollInput()) {
        POINT p;
        GetCursorPos(&p);
        int now = positionAt(p);
        // A message goes out only when the position changes, not for each pointer step.
        if (now != pos && IsWindow(hwnd)) {
            pos = now;
            SendMessage(hwnd, message, SB_THUMBTRACK, MAKELPARAM(static_cast<WORD>(pos), 0));
        }
    }
    // A handler of SB_THUMBTRACK may have destroyed the window. Otherwise the final position is
    // sent even if the thumb never moved.
    if (!IsWindow(hwnd)) return;
    SendMessage(hwnd, message, SB_THUMBPOSITION, MAKELPARAM(static_cast<WORD>(pos), 0));
    SendMessage(hwnd, message, SB_ENDSCROLL, 0);
}

// Moving by the caption or sizing by the frame: the window follows the pointer
// while the button is held, within the tracking sizes of WM_GETMINMAXINFO.
void TrackMoveOrSize(HWND hwnd, int hit) {
    Window* w = GetWindowRecord(hwnd);
    // With the button already up there is no drag to follow.
    if (!w || GetAsyncKeyState(VK_LBUTTON) >= 0) return;
    bool moving = hit == HTCAPTION;
    // Moving needs no size limits. For sizing, the window is asked, and its answer runs its own
    // code, so the record is looked up again below.
    MINMAXINFO mmi = moving ? MINMAXINFO{} : QueryMinMax(w);
    if (!(w = GetWindowRecord(hwnd))) return;
    IRect start = w->rect;
    POINT from;
    GetCursorPos(&from);
    // The input steps taken in the loop post mouse messages of their own. This count marks where
    // they begin, so that they can be dropped after the drag.
    size_t mark = PostedCount();
    IRect r = start;
    while (GetAsyncKeyState(VK_LBUTTON) < 0 && PollInput()) {
        POINT p;
        GetCursorPos(&p);
        // Measured from the start of the drag and not from the last step, so a size held at its
        // limit picks up again exactly where the pointer returns.
        int dx = p.x - from.x, dy = p.y - from.y;
        if (moving) {
            r = start.Offset(dx, dy);
            continue;
        }
        r = start;
        // The upper bound is raised to at least the minimum, because std::clamp requires its
        // bounds to be in order.
        auto width = [&](int v) { return std::clamp(v, static_cast<int>(mmi.ptMinTrackSize.x), std::max<int>(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x)); };
        auto height = [&](int v) { return std::clamp(v, static_cast<int>(mmi.ptMinTrackSize.y), std::max<int>(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y)); };
        // The edge opposite the dragged one stays fixed. With left 100, right 300, a minimum width
        // of 120 and dx 150, the wanted width of 50 becomes 120 and left becomes 180. A corner
        // matches one horizontal and one vertical line here.
        if (hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT) r.left = r.right - width(start.Width() - dx);
        if (hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT) r.right = r.left + width(start.Width() + dx);
        if (hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT) r.top = r.bottom - height(start.Height() - dy);
        if (hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT) r.bottom = r.top + height(start.Height() + dy);
    }
    DropMouseMessagesAfter(mark);
    // The new rectangle is applied once, after the loop, and a drag that ends where it began
    // changes nothing.
    if (IsWindow(hwnd) && !(r == start)) SetWindowPos(hwnd, 0, r.left, r.top, r.Width(), r.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT EraseBackground(Window* w, HDC hdc) {
    HBRUSH brush = w->cls ? w->cls->background : 0;
    DeviceContext* dc = GetDcRecord(hdc);
    // Returning 0 tells the sender that the background was not erased, which is the case for a
    // class without a brush.
    if (!brush || !dc) return 0;
    IRect c = ClientRectInWindow(w);
    PrepareDc(dc);
    // The whole client area in logical units: the DC's clipping limits it to what needs it.
    POINT a{0, 0}, b{static_cast<int16_t>(c.Width()), static_cast<int16_t>(c.Height())};
    // Both corners go through the mapping of the DC, so the fill covers the client area even when
    // the program has set another origin or scale.
    DPtoLP(hdc, &a, 1);
    DPtoLP(hdc, &b, 1);
    FillWithBrush(dc, {a.x, a.y, b.x, b.y}, brush);
    return 1;
}

}  // namespace

}  // namespace w16

using namespace w16;

// Mouse and key messages are mostly turned into WM_SYSCOMMAND and sent back through the window
// procedure, which can thus refuse or replace a command before it is carried out here. A handle
// without a record gets 0, as does a message not listed.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return 0;
    WindowManagerCall call;
    switch (message) {
        case WM_NCCREATE: {
            auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
            // A resource number is not text and must not be read through, so the window's text is
            // left alone in that case.
            if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) w->text = cs->lpszName;
            return TRUE;
        }
        case WM_SETTEXT: {
            const char* text = reinterpret_cast<const char*>(lParam);
            w->text = text ? text : "";
            // The new text shows in the caption, so that is repainted at once, but not for a
            // window that cannot be seen.
            if (HasCaption(w) && EffectivelyVisible(w)) PaintCaption(w, IsCaptionActive(w));
            return TRUE;
        }
        case WM_GETTEXT: {
            char* out = reinterpret_cast<char*>(lParam);
            if (!out || wParam == 0) return 0;
            // wParam counts the ending zero: with room for 5, "Window" is cut to "Wind" and 4 is
            // returned. The test for zero above keeps the subtraction from wrapping round.
            size_t n = std::min<size_t>(w->text.size(), static_cast<size_t>(wParam) - 1);
            std::memcpy(out, w->text.data(), n);
            out[n] = 0;
            return static_cast<LRESULT>(n);
        }
        case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
        case WM_CLOSE: DestroyWindow(hwnd); return 0;
        case WM_ERASEBKGND: return EraseBackground(w, static_cast<HDC>(wParam));
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // The empty pair marks the update region as painted. Without it Windows would go on
            // producing WM_PAINT for the same area.
            BeginPaint(hwnd, &ps);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_NCPAINT: PaintNonClient(w); return 0;
        case WM_NCACTIVATE:
            // A child's caption keeps the look its parent gave it, for every later repaint.
            if (w->style & WS_CHILD) w->captionLit = wParam != 0;
            // A caption asked to go dark stays lit while the active window is this one or inside
            // it. For a child, IsCaptionActive also sees the captionLit just stored.
            if (HasCaption(w) && EffectivelyVisible(w)) PaintCaption(w, wParam || IsCaptionActive(w));
            return TRUE;
        case WM_NCHITTEST: {
            // Screen coordinates can be negative, so each half is sign-extended: 0xFFF6 means -10,
            // not 65526.
            POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                    static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
            return NonClientHitTest(w, p);
        }
        case WM_MOUSEACTIVATE:
            // The parent answers first, and through this same code the question climbs until it
            // reaches a child of the desktop. A nonzero answer from above is final.
            if ((w->style & WS_CHILD) && w->parent != DesktopHandle()) {
                LRESULT r = SendMessage(w->parent, WM_MOUSEACTIVATE, wParam, lParam);
                if (r) return r;
            }
            return MA_ACTIVATE;
        case WM_SETCURSOR: {
            if ((w->style & WS_CHILD) && w->parent != DesktopHandle()) {
                if (SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
                // The parent's handler may have destroyed this window, so the old record pointer
                // cannot be used.
                if (!(w = GetWindowRecord(hwnd))) return FALSE;
            }
            // HTERROR is negative, so the hit code needs its sign back before it is compared.
            int hit = static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam)));
            UINT mouse = HIWORD(static_cast<DWORD>(lParam));
            // DeliverButton and DeliverMove pass HTERROR for a window whose top-level window is
            // disabled. A press beeps and a move stays silent.
            if (hit == HTERROR) {
                if (mouse == WM_LBUTTONDOWN || mouse == WM_RBUTTONDOWN) {
                    MessageBeep(0);
                    Window* top = TopLevelOf(w);
                    if (top) {
                        // Looks for the popup last active for the owner, such as the modal dialog
                        // that disabled this window, and brings it forward so that the user sees
                        // what must be answered.
                        HWND popup = GetLastActivePopup(top->owner ? top->owner : top->handle);
                        if (popup && popup != top->handle) SetActiveWindow(popup);
                    }
                }
                return FALSE;
            }
            if (hit == HTCLIENT) {
                SetCursor(w->cls->cursor ? w->cls->cursor : ArrowCursor());
                return TRUE;
            }
            SetCursor(ArrowCursor());
            return FALSE;
        }
        case WM_NCLBUTTONDOWN:
            switch (static_cast<int>(wParam)) {
                case HTSYSMENU:
                    if (!(w->style & WS_DISABLED)) menus::TrackSystemMenu(hwnd);
                    return 0;
                case HTMENU: {
                    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
                    menus::TrackMenuBar(hwnd, p);
                    return 0;
                }
                case HTCAPTION:
                    if (!(w->style & WS_DISABLED)) {
                        BringWindowToTop(hwnd);
                        // Raising and activating both send messages whose handlers may destroy the
                        // window, so it is checked after each call and its style is read from a
                        // fresh record.
                        if (IsWindow(hwnd)) SetActiveWindow(hwnd);
                        if (IsWindow(hwnd) && !(GetWindowRecord(hwnd)->style & (WS_MINIMIZE | WS_MAXIMIZE)))
                            SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
                    }
                    return 0;
                case HTLEFT:
                case HTRIGHT:
                case HTTOP:
                case HTTOPLEFT:
                case HTTOPRIGHT:
                case HTBOTTOM:
                case HTBOTTOMLEFT:
                case HTBOTTOMRIGHT:
                    // The eight frame codes are consecutive, so the edge fits the low four bits of
                    // the command as 1 to 8. HTBOTTOMRIGHT is 17 and HTLEFT 10, which gives 8, and
                    // SC_SIZE below turns it back with 10 + 8 - 1 = 17.
                    if ((w->style & WS_THICKFRAME) && !(w->style & (WS_MINIMIZE | WS_MAXIMIZE)))
                        SendMessage(hwnd, WM_SYSCOMMAND, SC_SIZE + static_cast<UINT>(wParam - HTLEFT + 1), lParam);
                    return 0;
                case HTMINBUTTON: SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam); return 0;
                case HTMAXBUTTON:
                    SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
                    return 0;
                case HTVSCROLL:
                case HTHSCROLL: {
                    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
                    TrackScrollBar(hwnd, wParam == HTVSCROLL, p);
                    return 0;
                }
                default: return 0;
            }
        case WM_NCLBUTTONDBLCLK:
            // Tested first, so a minimized window is restored wherever it is double-clicked, even
            // on its control menu box.
            if (w->style & WS_MINIMIZE) {
                SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, lParam);
            } else if (wParam == HTSYSMENU) {
                SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
            } else if (wParam == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
                SendMessage(hwnd, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
            }
            return 0;
        case WM_SYSCOMMAND:
            // The low four bits carry the hit code of a drag and must be masked off before the
            // command is compared.
            switch (wParam & 0xFFF0) {
                case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
                case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
                case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
                case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
                case SC_KEYMENU:
                    // The low byte of lParam is the character typed with Alt, or 0 when the menu
                    // bar is entered without one.
                    if (!(w->style & WS_CHILD) && !(w->style & WS_DISABLED))
                        menus::TrackMenuKeys(hwnd, static_cast<int>(lParam & 0xFF));
                    return 0;
                case SC_MOVE:
                    // Without the hit code in the low bits the command did not come from a press
                    // on the caption, and no drag is started.
                    if ((wParam & 0x0F) == HTCAPTION) TrackMoveOrSize(hwnd, HTCAPTION);
                    return 0;
                case SC_SIZE:
                    if ((wParam & 0x0F) != 0) TrackMoveOrSize(hwnd, HTLEFT + static_cast<int>(wParam & 0x0F) - 1);
                    return 0;
                default: return 0;
            }
        // The keys of the window manager go to the top-level window, whichever child has the focus:
        // Alt+F4 closes it; F10, or Alt pressed and let go alone, enters its menu bar; Alt with a
        // character opens the menu that letter underlines (Alt+Space: the control menu).
        case WM_SYSKEYDOWN: {
            // Bit 30 says that the key was already down, so a held F10 does not enter the menu
            // again.
            const bool repeat = (static_cast<DWORD>(lParam) & (1u << 30)) != 0;
            // Bit 29 says that Alt is down.
            if (wParam == VK_F4 && (lParam & (1 << 29))) {
                SendMessage(TopLevelHandle(w), WM_SYSCOMMAND, SC_CLOSE, 0);
            } else if (wParam == VK_F10 && !repeat) {
                SendMessage(TopLevelHandle(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
            }
            return 0;
        }
        case WM_SYSKEYUP:
            // The answer comes from NoteInputMessage, which has to have seen this release before
            // the window procedure runs.
            if (wParam == VK_MENU && MenuKeyReleasedAlone()) SendMessage(TopLevelHandle(w), WM_SYSCOMMAND, SC_KEYMENU, 0);
            return 0;
        case WM_SYSCHAR:
            if (wParam != 0) SendMessage(TopLevelHandle(w), WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam & 0xFF));
            return 0;
        case WM_WINDOWPOSCHANGED: {
            auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
            // WM_SIZE and WM_MOVE come from this call, so a window procedure that keeps
            // WM_WINDOWPOSCHANGED to itself does not get them from here.
            if (wp) SendSizeAndMove(hwnd, wp->flags);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) {
                HWND focus = GetFocus();
                // A focus already inside the window is left there, so a control that a handler
                // chose during activation keeps it.
                if (!focus || !IsInSubtree(hwnd, focus)) SetFocus(hwnd);
            }
            return 0;
        case WM_SETREDRAW:
            // As on Windows: redrawing off is the window invisible to painting,
            // invalidation and drawing until it is switched on again.
            if (wParam)
                w->style |= WS_VISIBLE;
            else
                w->style &= ~WS_VISIBLE;
            BumpLayout();
            return 0;
        case WM_CTLCOLOR: {
            HDC dc = static_cast<HDC>(wParam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // The text background has the same system colour as the brush returned, so text does
            // not stand out as a box on the control.
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return SysColorBrush(COLOR_WINDOW);
        }
        default: return 0;
    }
}
