// Keyboard focus, activation, capture, enabling and the system-modal window.
//
// Any window may be made active with SetActiveWindow (the host activates its
// child document windows that way); the window manager itself activates
// top-level windows. A caption shows active while its window, or a window
// inside it, is the active one.
#include "internal/window.h"

#include <win16/headless.h>

namespace w16 {

namespace {

// Handles are kept instead of pointers, with 0 for none, so a window that has gone can be noticed
// with IsWindow before it is used.
struct FocusState {
    HWND focus = 0;
    HWND active = 0;
    HWND capture = 0;
    HWND sysModal = 0;
};

FocusState& State() {
    static FocusState state;
    return state;
}

}  // namespace

void ResetFocusState() { State() = FocusState{}; }
HWND SysModalWindow() { return IsWindow(State().sysModal) ? State().sysModal : 0; }

bool IsCaptionActive(const Window* w) {
    HWND a = State().active;
    // captionLit is how a child lit by its parent through WM_NCACTIVATE stays lit without being
    // the active window.
    return w && ((a && IsInSubtree(w->handle, a)) || w->captionLit);
}

// Hands activation on when the active window is w or lies inside it. The first sibling that is
// visible, enabled, captioned and not being destroyed takes over; if there is none, no window is
// active.
void ActivateOtherThan(Window* w) {
    FocusState& st = State();
    if (!st.active || !IsInSubtree(w->handle, st.active)) return;
    HWND next = 0;
    if (Window* p = GetWindowRecord(w->parent)) {
        for (HWND s : p->children) {
            Window* sw = GetWindowRecord(s);
            // WS_CAPTION is two style bits together, so both must be set; a plain border has just
            // one of them.
            if (s != w->handle && sw && !sw->destroying && (sw->style & WS_VISIBLE) && !(sw->style & WS_DISABLED) &&
                (sw->style & WS_CAPTION) == WS_CAPTION) {
                next = s;
                break;
            }
        }
    }
    if (next) {
        SetActiveWindow(next);
        return;
    }
    HWND old = st.active;
    // Cleared before the messages go out, so a handler that asks for the active window is told
    // there is none.
    st.active = 0;
    if (IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, 0);
    }
}

void ReleaseWindowState(Window* w) {
    FocusState& st = State();
    HWND h = w->handle;
    // Capture and the system-modal window are simply dropped. Focus and activation follow, because
    // changing them sends messages that can run the program's code.
    if (st.capture && IsInSubtree(h, st.capture)) st.capture = 0;
    if (st.sysModal && IsInSubtree(h, st.sysModal)) st.sysModal = 0;
    if (st.focus && IsInSubtree(h, st.focus)) {
        Window* p = GetWindowRecord(w->parent);
        // A child's focus goes to its parent, unless that is the desktop or is being destroyed
        // too. Otherwise no window has the focus.
        bool toParent = (w->style & WS_CHILD) && p && !p->destroying && p->handle != DesktopHandle();
        SetFocus(toParent ? p->handle : 0);
    }
    if (st.active && IsInSubtree(h, st.active)) {
        // The focus messages may have removed the window, so it is looked up again before use.
        if (Window* again = GetWindowRecord(h)) ActivateOtherThan(again);
    }
}

}  // namespace w16

using namespace w16;

HWND SetActiveWindow(HWND hwnd) {
    FocusState& st = State();
    Window* w = GetWindowRecord(hwnd);
    // A zero handle is allowed and leaves no window active. A refused handle returns 0, the same
    // as when no window was active before.
    if (hwnd && (!w || w->destroying || hwnd == DesktopHandle())) return 0;
    HWND old = st.active;
    if (old == hwnd) return old;
    WindowManagerCall call;
    // Set before the messages, so handlers already see the new window. If one of them activates
    // another window, the later checks of st.active find that out and the rest is abandoned.
    st.active = hwnd;
    if (IsWindow(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(hwnd, IsIconic(old) ? 1 : 0));
    }
    if (st.active != hwnd || !(w = GetWindowRecord(hwnd))) return IsWindow(old) ? old : 0;
    if (Window* o = GetWindowRecord(w->owner)) o->lastActivePopup = hwnd;
    // SWP_NOACTIVATE is needed because raising a window would otherwise activate it as well.
    if (IsTopLevel(w)) SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (st.active != hwnd || !IsWindow(hwnd)) return IsWindow(old) ? old : 0;
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    // The low word names the other window and the high word says whether this one is minimized.
    SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(old, IsIconic(hwnd) ? 1 : 0));
    return IsWindow(old) ? old : 0;
}

HWND GetActiveWindow() { return State().active; }

HWND SetFocus(HWND hwnd) {
    FocusState& st = State();
    Window* w = GetWindowRecord(hwnd);
    if (hwnd && (!w || w->destroying || hwnd == DesktopHandle())) return 0;
    if (st.focus == hwnd) return hwnd;
    WindowManagerCall call;
    if (w) {
        // Focus in a window that is not inside the active one activates its top-level window.
        Window* top = TopLevelOf(w);
        // Nothing is activated when the active window already lies in the same top-level window,
        // or when hwnd lies inside the active one.
        if (top && !(st.active && (IsInSubtree(top->handle, st.active) || IsInSubtree(st.active, hwnd))))
            SetActiveWindow(top->handle);
        if (!IsWindow(hwnd)) return 0;
    }
    // Read after the activation, because the default handling of WM_ACTIVATE may itself have set
    // the focus.
    HWND old = st.focus;
    if (old == hwnd) return old;
    st.focus = hwnd;
    if (IsWindow(old)) SendMessage(old, WM_KILLFOCUS, hwnd, 0);
    // A WM_KILLFOCUS handler may move the focus elsewhere or destroy the window, and then
    // WM_SETFOCUS would be wrong.
    if (st.focus == hwnd && IsWindow(hwnd)) SendMessage(hwnd, WM_SETFOCUS, IsWindow(old) ? old : 0, 0);
    return IsWindow(old) ? old : 0;
}

HWND GetFocus() { return State().focus; }

HWND SetCapture(HWND hwnd) {
    HWND old = State().capture;
    State().capture = IsWindow(hwnd) ? hwnd : 0;
    return old;
}

void ReleaseCapture() { State().capture = 0; }
HWND GetCapture() { return State().capture; }

HWND SetSysModalWindow(HWND hwnd) {
    HWND old = State().sysModal;
    State().sysModal = IsWindow(hwnd) ? hwnd : 0;
    return old;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Window* w = GetWindowRecord(hwnd);
    return (w && !(w->style & WS_DISABLED)) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = GetWindowRecord(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing changes, so no WM_ENABLE is sent. The result tells whether the window was disabled
    // before the call.
    if (wasDisabled == (enable ? FALSE : TRUE)) return wasDisabled;
    WindowManagerCall call;
    if (enable)
        w->style &= ~WS_DISABLED;
    else
        w->style |= WS_DISABLED;
    if (!enable) {
        // A disabled window takes no input, so neither it nor a window inside it may keep the
        // focus or the capture.
        if (State().focus && IsInSubtree(hwnd, State().focus)) SetFocus(0);
        if (State().capture && IsInSubtree(hwnd, State().capture)) State().capture = 0;
    }
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}
