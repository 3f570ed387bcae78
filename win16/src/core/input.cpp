// The input script: pointer and key steps that a test or a session queues.
// Each step is a change of state (pointer position, buttons, keys) and posts
// the messages Windows would post for it. Polling functions read the state.
//
// A click goes where Windows sends it: to the capture window, or else to the
// window under the pointer, which first hears WM_MOUSEACTIVATE (passed up the
// parent chain by DefWindowProc) and WM_SETCURSOR; the button message then
// arrives in client coordinates, or as WM_NC* with the hit-test code outside
// the client area. A click on a disabled top-level window (the owner of a
// modal dialog) is refused with a beep. A move without capture sends
// WM_SETCURSOR too (the hit-test code and WM_MOUSEMOVE) before WM_MOUSEMOVE.
#include "internal/system.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <deque>

namespace w16 {

namespace {

// How long a loop polling a held button waits for the desktop before it looks again.
constexpr int kDesktopPollMs = 15;

// Null means headless. It is kept outside InputState, so ResetInputState leaves the desktop
// attached.
DesktopWait g_desktop = nullptr;

// async changes as soon as a step is taken, while sync and toggled change when NoteInputMessage is
// given the message. GetAsyncKeyState reads the first, and GetKeyState the other two.
struct InputState {
    std::deque<InputStep> script;
    POINT cursor{0, 0};
    bool async[256] = {};
    bool sync[256] = {};
    bool toggled[256] = {};
    bool menuKeyAlone = false;      // Alt is down and nothing else went down since
    bool menuKeyReleasedAlone = false;
};

InputState& State() {
    static InputState state;
    return state;
}

// Reads the state after the step has changed it, so a button-down message includes its own button
// and a button-up message does not.
WPARAM MouseKeys() {
    const InputState& st = State();
    WPARAM k = 0;
    if (st.async[VK_LBUTTON]) k |= MK_LBUTTON;
    if (st.async[VK_RBUTTON]) k |= MK_RBUTTON;
    if (st.async[VK_SHIFT]) k |= MK_SHIFT;
    if (st.async[VK_CONTROL]) k |= MK_CONTROL;
    return k;
}

LPARAM PackPoint(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// Finds the innermost window at the point. The first matching child in the list wins; hidden and
// disabled children are passed over, so the point falls to a sibling behind them or to the parent.
HWND Descend(Window* w, POINT p) {
    // Outside the client area, or in a minimized window, the children cannot be hit.
    if ((w->style & WS_MINIMIZE) || !ClientRectScreen(w).Contains(p.x, p.y)) return w->handle;
    for (HWND c : w->children) {
        Window* cw = GetWindowRecord(c);
        if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
        if (WindowRectScreen(cw).Contains(p.x, p.y)) return Descend(cw, p);
    }
    return w->handle;
}

int HitTest(HWND& target, POINT p) {
    for (;;) {
        LRESULT hit = SendMessage(target, WM_NCHITTEST, 0, PackPoint(p.x, p.y));
        Window* w = GetWindowRecord(target);
        // HTTRANSPARENT hands the point to the parent, and target is changed for the caller too.
        // The climb ends below the desktop, or when a handler has destroyed the window.
        if (hit != HTTRANSPARENT || !w || !GetWindowRecord(w->parent) || w->parent == DesktopHandle())
            return static_cast<int>(hit);
        target = w->parent;
    }
}

// Posts a mouse message: client coordinates for the client area and capture, WM_NC* otherwise.
void PostMouse(HWND target, int hit, UINT clientMessage, POINT p) {
    if (hit == HTCLIENT) {
        POINT c = p;
        ScreenToClient(target, &c);
        PostMessage(target, clientMessage, MouseKeys(), PackPoint(c.x, c.y));
        return;
    }
    // Client and non-client button messages are numbered in the same order, so the distance
    // carries over: WM_RBUTTONUP is 4 past WM_LBUTTONDOWN, and 4 past WM_NCLBUTTONDOWN is
    // WM_NCRBUTTONUP.
    UINT nc = clientMessage == WM_MOUSEMOVE ? WM_NCMOUSEMOVE : WM_NCLBUTTONDOWN + (clientMessage - WM_LBUTTONDOWN);
    PostMessage(target, nc, static_cast<WPARAM>(hit), PackPoint(p.x, p.y));
}

// offset: 0 down, 1 up, 2 double click.
void DeliverButton(int button, int offset) {
    InputState& st = State();
    UINT message = (button == 1 ? WM_RBUTTONDOWN : WM_LBUTTONDOWN) + static_cast<UINT>(offset);
    POINT p = st.cursor;
    // With capture there is no hit test, no activation and no cursor message. The point is given
    // in client coordinates even when it lies outside the window.
    if (HWND capture = GetCapture()) {
        PostMouse(capture, HTCLIENT, message, p);
        return;
    }
    // Disabled top-level windows are included, so that a click on one is refused below and does
    // not reach the window behind it.
    HWND target = WindowAtPoint(p, true);
    if (!target) return;
    // While a system-modal window is up, no other window takes a click.
    if (HWND modal = SysModalWindow(); modal && offset != 1 && !IsInSubtree(modal, target)) {
        MessageBeep(0);
        SetActiveWindow(modal);
        return;
    }
    int hit = HitTest(target, p);
    Window* w = GetWindowRecord(target);
    if (!w) return;
    // A class without CS_DBLCLKS gets the second press as an ordinary one, which is numbered 2
    // below the double click. Outside the client area the double click stays.
    if (offset == 2 && hit == HTCLIENT && !(w->cls->style & CS_DBLCLKS)) message -= 2;
    // A release skips activation and the cursor message and is simply posted.
    if (offset != 1) {
        Window* top = TopLevelOf(w);
        // The hit code is replaced so that WM_SETCURSOR reports the refusal; DefWindowProc then
        // beeps and brings the popup forward.
        if (top && (top->style & WS_DISABLED)) hit = HTERROR;
        bool eat = false;
        if (hit != HTERROR) {
            UINT down = (button == 1) ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
            LRESULT ma = SendMessage(target, WM_MOUSEACTIVATE, top ? top->handle : 0,
                                     MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(down)));
            if ((ma == MA_ACTIVATE || ma == MA_ACTIVATEANDEAT) && top && IsWindow(top->handle)) {
                HWND active = GetActiveWindow();
                // When the active window already lies inside this top-level window it stays
                // active, so a click does not take activation from a child made active by the
                // host.
                if (!active || !IsInSubtree(top->handle, active)) SetActiveWindow(top->handle);
            }
            // These answers swallow the press itself: the window may be activated, but no button
            // message follows.
            eat = ma == MA_ACTIVATEANDEAT || ma == MA_NOACTIVATEANDEAT;
        }
        if (!IsWindow(target)) return;
        SendMessage(target, WM_SETCURSOR, target,
                    MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
        // Checked again, because the WM_SETCURSOR handler can destroy the target.
        if (eat || hit == HTERROR || !IsWindow(target)) return;
    }
    PostMouse(target, hit, message, p);
}

void DeliverMove() {
    POINT p = State().cursor;
    if (HWND capture = GetCapture()) {
        PostMouse(capture, HTCLIENT, WM_MOUSEMOVE, p);
        return;
    }
    HWND target = WindowAtPoint(p, false);
    if (!target) return;
    int hit = HitTest(target, p);
    Window* w = GetWindowRecord(target);
    if (!w) return;
    Window* top = TopLevelOf(w);
    if (top && (top->style & WS_DISABLED)) hit = HTERROR;
    // As for a click, the window under the pointer chooses the cursor first.
    SendMessage(target, WM_SETCURSOR, target, MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(WM_MOUSEMOVE)));
    if (hit == HTERROR || hit == HTNOWHERE || !IsWindow(target)) return;
    PostMouse(target, hit, WM_MOUSEMOVE, p);
}

void DeliverKey(int vk, bool down) {
    InputState& st = State();
    // The earlier state is saved before it is overwritten; it becomes bit 30, which marks a
    // repeated key.
    bool was = st.async[vk & 0xFF];
    st.async[vk & 0xFF] = down;
    // Alt together with Ctrl does not make a system key.
    bool alt = st.async[VK_MENU] && !st.async[VK_CONTROL];
    // When Alt itself is released its state is already off, so it needs the separate test to
    // arrive as WM_SYSKEYUP.
    UINT message = down ? (alt || vk == VK_F10 ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt || vk == VK_MENU ? WM_SYSKEYUP : WM_KEYUP);
    HWND target = GetFocus();
    // Without a focus window, the active window gets the keys.
    if (!target) target = GetActiveWindow();
    if (!target) {
        // Nobody reads the message, but the key state still changes.
        MSG m{0, message, static_cast<WPARAM>(vk), 0, 0, {0, 0}};
        NoteInputMessage(m);
        return;
    }
    // The low word is a repeat count of 1, and the virtual key fills the place of the scan code.
    // Alt+F4 going down (F4 is 0x73) gives 0x20730001.
    DWORD lp = 1u | (static_cast<DWORD>(vk & 0xFF) << 16);
    if (alt) lp |= 1u << 29;
    if (was) lp |= 1u << 30;
    if (!down) lp |= 1u << 31;
    PostMessage(target, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(lp));
}

void DeliverChar(int c) {
    HWND target = GetFocus();
    if (!target) target = GetActiveWindow();
    if (target) PostMessage(target, WM_CHAR, static_cast<WPARAM>(c & 0xFF), 1);
}

void SetButton(int button, bool down) { State().async[button == 1 ? VK_RBUTTON : VK_LBUTTON] = down; }

void Apply(const InputStep& step) {
    InputState& st = State();
    switch (step.kind) {
        case InputKind::Move:
            // The delivery functions read the pointer from the state, so it is stored before they
            // are called.
            st.cursor = {step.x, step.y};
            DeliverMove();
            break;
        case InputKind::ButtonDown:
            st.cursor = {step.x, step.y};
            // The button changes before the message is made, because MouseKeys reads it.
            SetButton(step.button, true);
            DeliverButton(step.button, 0);
            break;
        case InputKind::ButtonUp:
            st.cursor = {step.x, step.y};
            SetButton(step.button, false);
            DeliverButton(step.button, 1);
            break;
        case InputKind::DoubleClick:
            st.cursor = {step.x, step.y};
            // A full double click is press, release, double click, release, and the button ends
            // up.
            SetButton(0, true);
            DeliverButton(0, 0);
            SetButton(0, false);
            DeliverButton(0, 1);
            SetButton(0, true);
            DeliverButton(0, 2);
            SetButton(0, false);
            DeliverButton(0, 1);
            break;
        case InputKind::DoublePress:
            st.cursor = {step.x, step.y};
            // Posts just the second press and leaves the button held, so a drag can follow. The
            // release has to come as a step of its own.
            SetButton(0, true);
            DeliverButton(0, 2);
            break;
        case InputKind::KeyDown: DeliverKey(step.key, true); break;
        case InputKind::KeyUp: DeliverKey(step.key, false); break;
        case InputKind::Char: DeliverChar(step.key); break;
    }
}

}  // namespace

// Searches the top-level windows in list order. A disabled one is either returned itself or passed
// over for what lies behind it; where no window is hit, the result is the desktop.
HWND WindowAtPoint(POINT p, bool includeDisabledTop) {
    Window* d = Desktop();
    if (!d) return 0;
    for (HWND t : d->children) {
        Window* w = GetWindowRecord(t);
        if (!w || !(w->style & WS_VISIBLE) || !WindowRectScreen(w).Contains(p.x, p.y)) continue;
        if (w->style & WS_DISABLED) {
            if (includeDisabledTop) return t;
            continue;
        }
        return Descend(w, p);
    }
    return d->handle;
}

// Brings the key state up to date with one input message and works out whether Alt was pressed and
// let go with nothing in between.
void NoteInputMessage(const MSG& msg) {
    InputState& st = State();
    auto set = [&](int vk, bool down) {
        // The toggle flips on the change from up to down, so the repeats of a held key do not flip
        // it again.
        if (down && !st.sync[vk]) st.toggled[vk] = !st.toggled[vk];
        st.sync[vk] = down;
    };
    const int vk = static_cast<int>(msg.wParam & 0xFF);
    // The range takes in the key and character messages, so the answer holds from the release of
    // Alt until the next of them.
    if (msg.message >= WM_KEYDOWN && msg.message <= WM_SYSCHAR) st.menuKeyReleasedAlone = false;
    switch (msg.message) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Another key ends the chance of a lone Alt: Alt, F, then Alt released does not count.
            // A repeated Alt is ignored, so it cannot bring the chance back.
            if (vk != VK_MENU)
                st.menuKeyAlone = false;
            else if (!st.sync[VK_MENU])
                st.menuKeyAlone = !st.sync[VK_CONTROL] && !st.sync[VK_SHIFT];
            set(vk, true);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (vk == VK_MENU) {
                // Handed over at the release, for DefWindowProc to read when it handles
                // WM_SYSKEYUP.
                st.menuKeyReleasedAlone = st.menuKeyAlone;
                st.menuKeyAlone = false;
            }
            set(vk, false);
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_NCLBUTTONDOWN:
        case WM_NCLBUTTONDBLCLK:
            // A mouse press while Alt is down also means that Alt was not used alone.
            st.menuKeyAlone = false;
            set(VK_LBUTTON, true);
            break;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP: set(VK_LBUTTON, false); break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_NCRBUTTONDOWN:
            st.menuKeyAlone = false;
            set(VK_RBUTTON, true);
            break;
        case WM_RBUTTONUP:
        case WM_NCRBUTTONUP: set(VK_RBUTTON, false); break;
        default: break;
    }
}

bool MenuKeyReleasedAlone() { return State().menuKeyReleasedAlone; }

void ResetInputState() { State() = InputState{}; }
bool KeyHeld(int vk) { return State().async[vk & 0xFF]; }

void QueueInput(const InputStep& step) { State().script.push_back(step); }
void QueueInput(const std::vector<InputStep>& steps) {
    for (const InputStep& s : steps) State().script.push_back(s);
}
size_t PendingInput() { return State().script.size(); }
void ClearInput() { State().script.clear(); }

void AttachDesktop(DesktopWait wait) { g_desktop = wait; }
bool DesktopAttached() { return g_desktop != nullptr; }
// False means that no desktop is attached or that its wait function returned false.
bool WaitForDesktop(int timeoutMs) { return g_desktop && g_desktop(timeoutMs); }

// Called by loops that track a held button. Queued steps go first; with none left, an attached
// desktop gets a short wait, and false tells the loop to stop.
bool PollInput() {
    InputState& st = State();
    if (st.script.empty() && g_desktop && !g_desktop(kDesktopPollMs)) {
        // Letting the buttons go here also ends loops that look just at GetAsyncKeyState.
        ReleaseHeldButtons();
        return false;
    }
    // No step was taken, but the desktop is still there, so the caller should look at the state
    // again.
    if (st.script.empty() && g_desktop) return true;
    return TakeInputStep();
}

void ReleaseHeldButtons() {
    InputState& st = State();
    for (int button = 0; button < 2; ++button) {
        if (!st.async[button == 1 ? VK_RBUTTON : VK_LBUTTON]) continue;
        // The state changes first, so the release message does not report the button as held.
        SetButton(button, false);
        if (Started()) {
            WindowManagerCall call;
            DeliverButton(button, 1);
        }
    }
}

bool TakeInputStep() {
    InputState& st = State();
    if (st.script.empty()) {
        // Headless, nobody holds a button once the script is done; a desktop says when it is let go.
        if (!g_desktop) ReleaseHeldButtons();
        return false;
    }
    // Copied and removed before it is applied, because applying sends messages, and a handler that
    // tracks the mouse may take the next step from inside this call.
    InputStep step = st.script.front();
    st.script.pop_front();
    // Before the start, or after the end, a step is used up without any effect.
    if (Started()) {
        WindowManagerCall call;
        Apply(step);
    }
    return true;
}

InputStep MoveTo(int x, int y) { return {InputKind::Move, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0}; }
InputStep Press(int x, int y, int button) {
    return {InputKind::ButtonDown, static_cast<int16_t>(x), static_cast<int16_t>(y), button, 0};
}
InputStep Release(int x, int y, int button) {
    return {InputKind::ButtonUp, static_cast<int16_t>(x), static_cast<int16_t>(y), button, 0};
}
InputStep DoubleClickAt(int x, int y) {
    return {InputKind::DoubleClick, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0};
}
InputStep DoublePressAt(int x, int y) {
    return {InputKind::DoublePress, static_cast<int16_t>(x), static_cast<int16_t>(y), 0, 0};
}
InputStep KeyDownStep(int virtualKey) { return {InputKind::KeyDown, 0, 0, 0, virtualKey}; }
InputStep KeyUpStep(int virtualKey) { return {InputKind::KeyUp, 0, 0, 0, virtualKey}; }
// Going through unsigned char keeps codes above 127 positive: 0xE9 becomes 233.
InputStep CharStep(char c) { return {InputKind::Char, 0, 0, 0, static_cast<unsigned char>(c)}; }

}  // namespace w16

using namespace w16;

BOOL GetCursorPos(POINT* out) {
    if (!out) return FALSE;
    *out = State().cursor;
    return TRUE;
}

// Changes the stored position alone; no mouse message is posted.
void SetCursorPos(int x, int y) { State().cursor = {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

int16_t GetAsyncKeyState(int virtualKey) {
    // The high bit makes the value negative, which is why the tracking loops test for less than 0.
    return State().async[virtualKey & 0xFF] ? static_cast<int16_t>(0x8000) : 0;
}

int16_t GetKeyState(int virtualKey) {
    const InputState& st = State();
    int16_t v = st.sync[virtualKey & 0xFF] ? static_cast<int16_t>(0x8000) : 0;
    // The low bit is the toggle, as for Caps Lock, and does not depend on the key being down.
    if (st.toggled[virtualKey & 0xFF]) v |= 1;
    return v;
}

HWND WindowFromPoint(POINT screenPoint) { return WindowAtPoint(screenPoint, false); }

HWND ChildWindowFromPoint(HWND parent, POINT clientPoint) {
    Window* w = GetWindowRecord(parent);
    if (!w) return 0;
    IRect c = ClientRectInWindow(w);
    // Outside the client area the result is 0, while a point inside it that hits no child gives
    // the parent itself.
    if (!IRect{0, 0, c.Width(), c.Height()}.Contains(clientPoint.x, clientPoint.y)) return 0;
    // Looks at direct children only and does not go deeper, unlike WindowFromPoint.
    for (HWND h : w->children) {
        Window* cw = GetWindowRecord(h);
        if (cw && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED) && cw->rect.Contains(clientPoint.x, clientPoint.y))
            return h;
    }
    return parent;
}
