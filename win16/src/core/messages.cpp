// Messages: SendMessage (synchronous and re-entrant), the one posted queue,
// PeekMessage and GetMessage with their filters, TranslateMessage and
// DispatchMessage, and the host's pump.
//
// PeekMessage looks, in order, at: posted messages; the next step of the
// input script (which posts the messages it causes); a posted WM_QUIT; and
// WM_PAINT for a window with an update region, parents before children.
#include "internal/hooks.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <deque>

namespace w16 {

namespace {

// Keeps one process-wide message queue, with a quit flag and a tick counter beside it, and carries
// messages from there to window procedures. PeekMessage is the hub: it takes from the queue, runs
// input steps that may refill it, and builds WM_QUIT and WM_PAINT on the spot from the flag and
// from the window to paint. GetMessage and the pumps loop over it, TranslateMessage puts a
// character back at the front, and DispatchMessage goes through SendMessage to the procedure. Time
// is a count of messages taken, not a clock. Nothing here locks, so calls belong on one thread.
struct MessageState {
    std::deque<MSG> posted;
    bool quitPosted = false;
    int quitCode = 0;
    uint32_t ticks = 0;
    bool inDriverPoll = false;
};

MessageState& State() {
    static MessageState state;
    return state;
}

// The pair 0, 0 means no filter. Otherwise both ends are included, and a maximum of 0 with a
// non-zero minimum matches nothing.
bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    return message >= filterMin && message <= filterMax;
}

bool ForWindow(HWND target, HWND filter) { return filter == 0 || target == filter || IsChild(filter, target); }

// Whether a filter lets any keyboard or mouse message through.
bool WantsInput(UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0) return true;
    // Two closed ranges overlap when each starts no later than the other ends. A filter of
    // WM_PAINT alone meets none of the three ranges, so such a call does not use up the input
    // script.
    auto overlaps = [&](UINT lo, UINT hi) { return filterMin <= hi && filterMax >= lo; };
    return overlaps(WM_KEYDOWN, WM_SYSCHAR) || overlaps(WM_MOUSEMOVE, WM_RBUTTONDBLCLK) ||
           overlaps(WM_NCMOUSEMOVE, WM_NCRBUTTONUP);
}

void Fill(MSG* msg, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    msg->hwnd = hwnd;
    msg->message = message;
    msg->wParam = wParam;
    msg->lParam = lParam;
    // The time is fixed when the record is built: at posting for a queued message, at fetching for
    // WM_QUIT and WM_PAINT.
    msg->time = State().ticks;
    POINT pt{0, 0};
    GetCursorPos(&pt);
    msg->pt = pt;
}

}  // namespace

void DropPostedMessages(HWND hwnd) {
    auto& q = State().posted;
    for (auto it = q.begin(); it != q.end();) {
        // erase gives the iterator after the removed element, so the loop steps on only past
        // messages it keeps. The match is exact: messages for child windows stay.
        if (it->hwnd == hwnd)
            it = q.erase(it);
        else
            ++it;
    }
}

// Replacing the whole state also drops a pending quit and sets the ticks back to 0.
void ResetMessageState() { State() = MessageState{}; }

size_t PostedCount() { return State().posted.size(); }

// count is a queue length such as PostedCount gave earlier: messages before that position stay,
// and later ones go if they are mouse messages. With count 2 and mouse messages at 2 and 4 of
// five, three remain. The index stands still after an erase because the next message has moved
// into its place.
void DropMouseMessagesAfter(size_t count) {
    auto& q = State().posted;
    for (size_t i = count; i < q.size();) {
        UINT m = q[i].message;
        bool mouse = (m >= WM_MOUSEMOVE && m <= WM_RBUTTONDBLCLK) || (m >= WM_NCMOUSEMOVE && m <= WM_NCRBUTTONUP);
        if (mouse)
            q.erase(q.begin() + static_cast<long>(i));
        else
            ++i;
    }
}
void AdvanceTicks() { ++State().ticks; }

// The posted message goes right after its key message, before input posted since.
void PostFront(const MSG& msg) { State().posted.push_front(msg); }

}  // namespace w16

using namespace w16;

DWORD GetTickCount() { return State().ticks; }

namespace w16 {
void SetTickCount(uint32_t ticks) { State().ticks = ticks; }
}  // namespace w16

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = GetWindowRecord(hwnd);
    if (!w || !w->proc) return 0;
    // The procedure may destroy its own window, so it is copied out first and the record is not
    // read after the call.
    WNDPROC proc = w->proc;
    WindowManagerCall call;
    return proc(hwnd, message, wParam, lParam);
}

// Unlike SendMessage this does not look the window up: the procedure runs with whatever handle it
// is given.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!proc) return 0;
    WindowManagerCall call;
    return proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A zero handle is accepted. Such a message reaches the loop that fetches it, but
    // DispatchMessage drops it.
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    MSG msg;
    Fill(&msg, hwnd, message, wParam, lParam);
    State().posted.push_back(msg);
    return TRUE;
}

// This sets a flag and queues nothing, so messages already posted still come out first. A second
// call before WM_QUIT is taken just replaces the exit code.
void PostQuitMessage(int exitCode) {
    State().quitPosted = true;
    State().quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    MessageState& st = State();
    // The flag keeps a PeekMessage made from inside DialogDriverPoll from starting the poll again
    // and recursing.
    if (!st.inDriverPoll) {
        st.inDriverPoll = true;
        DialogDriverPoll();
        st.inDriverPoll = false;
    }
    bool remove = removeFlags & PM_REMOVE;
    for (;;) {
        for (auto it = st.posted.begin(); it != st.posted.end(); ++it) {
            if (!ForWindow(it->hwnd, hwnd) || !InRange(it->message, filterMin, filterMax)) continue;
            *msg = *it;
            if (remove) {
                // Erasing ends the life of the iterator, which is fine because the message is
                // already copied and the loop is left here. Input is noted on removal alone, so
                // peeking twice does not count a key twice.
                st.posted.erase(it);
                AdvanceTicks();
                NoteInputMessage(*msg);
            }
            return TRUE;
        }
        // After a step the queue is searched again, since the step may have posted something that
        // fits. Steps are used up until a message matches or the script yields no more.
        if (!WantsInput(filterMin, filterMax) || !TakeInputStep()) break;
    }
    if (st.quitPosted && InRange(WM_QUIT, filterMin, filterMax)) {
        Fill(msg, 0, WM_QUIT, static_cast<WPARAM>(st.quitCode), 0);
        // Without PM_REMOVE the flag stays set and the next call reports WM_QUIT again.
        if (remove) {
            st.quitPosted = false;
            AdvanceTicks();
        }
        return TRUE;
    }
    if (InRange(WM_PAINT, filterMin, filterMax)) {
        if (HWND target = FindWindowToPaint(hwnd)) {
            Fill(msg, target, WM_PAINT, 0, 0);
            // Removing WM_PAINT does not touch the update region, so the same window can come up
            // again until its handler has dealt with the region.
            if (remove) AdvanceTicks();
            return TRUE;
        }
    }
    return FALSE;
}

// Nobody can be waited for headless: an empty queue ends a GetMessage loop as
// WM_QUIT would. A desktop is waited for until it goes.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return FALSE;
    for (;;) {
        if (PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE)) return msg->message != WM_QUIT;
        if (!WaitForDesktop(-1)) break;
    }
    // This WM_QUIT is made up whatever the filter says, and a quit that the filter held back stays
    // pending.
    Fill(msg, 0, WM_QUIT, 0, 0);
    return FALSE;
}

namespace {

// The character a key gives on a US keyboard, or 0.
int KeyCharacter(int vk, bool shift, bool control) {
    if (vk >= 'A' && vk <= 'Z') {
        // Control gives the control codes 1 to 26: Ctrl+C is 'C' - 'A' + 1 = 3.
        if (control) return vk - 'A' + 1;
        return shift ? vk : vk - 'A' + 'a';
    }
    if (control) {
        if (vk == VK_RETURN) return '\n';
        if (vk == VK_BACK) return 0x7F;
        return 0;
    }
    // The string is indexed by the digit, so Shift+2 picks index 2, '@'.
    if (vk >= '0' && vk <= '9') return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= 0x60 && vk <= 0x69) return '0' + (vk - 0x60);
    switch (vk) {
        case VK_SPACE: return ' ';
        case VK_RETURN: return '\r';
        case VK_BACK: return 8;
        case VK_TAB: return 9;
        case VK_ESCAPE: return 27;
        case 0x6A: return '*';
        case 0x6B: return '+';
        case 0x6D: return '-';
        case 0x6E: return '.';
        case 0x6F: return '/';
        case 0xBA: return shift ? ':' : ';';
        case 0xBB: return shift ? '+' : '=';
        case 0xBC: return shift ? '<' : ',';
        case 0xBD: return shift ? '_' : '-';
        case 0xBE: return shift ? '>' : '.';
        case 0xBF: return shift ? '?' : '/';
        case 0xC0: return shift ? '~' : '`';
        case 0xDB: return shift ? '{' : '[';
        case 0xDC: return shift ? '|' : '\\';
        case 0xDD: return shift ? '}' : ']';
        case 0xDE: return shift ? '"' : '\'';
        default: return 0;
    }
}

}  // namespace

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool control = GetKeyState(VK_CONTROL) < 0;
    // Control counts for WM_KEYDOWN alone; a WM_SYSKEYDOWN yields the plain character even with
    // Control held.
    int c = KeyCharacter(msg->wParam, shift, control && msg->message == WM_KEYDOWN);
    if (c == 0) return FALSE;
    // The copy keeps the key's window, lParam, time and cursor position.
    MSG ch = *msg;
    ch.message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    ch.wParam = static_cast<WPARAM>(c);
    PostFront(ch);
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

namespace w16 {

// Each message taken counts towards limit, including WM_QUIT and those a menu key swallows. The
// limit also ends the loop when a window never validates its update region and WM_PAINT keeps
// coming.
int PumpMessagesWithMenuKeys(HWND mainWindow, int limit) {
    int count = 0;
    MSG msg;
    while (count < limit && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        ++count;
        if (msg.message == WM_QUIT) break;
        if (mainWindow && TranslateMenuAccelerator(mainWindow, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return count;
}

int PumpMessages(int limit) { return PumpMessagesWithMenuKeys(0, limit); }

}  // namespace w16
