/*
 * Drives controls in one parent window with scripted input and records what they tell that parent.
 * The input helpers queue steps and then pump messages, so the window procedure has filled the
 * shared log by the time a helper returns. SetUp takes its census before the parent exists, so
 * TearDown has to destroy the parent before it compares the counts.
 */
#include "support/control_fixture.h"

namespace {

constexpr char kParentClass[] = "ControlTestParent";

LRESULT ParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    ParentLog& log = Log();
    switch (message) {
    case WM_COMMAND:
        // This is the 16-bit packing: wParam is the control's id and the high word of lParam the
        // notification code, so an lParam of 0x00051234 logs code 5.
        log.notifications.push_back({wParam, HIWORD(static_cast<DWORD>(lParam))});
        return 0;
    case WM_MEASUREITEM: {
        auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        // Copied before itemHeight is overwritten, so the log keeps the request as the control
        // sent it.
        log.measures.push_back(*mis);
        mis->itemHeight = log.heightFromData ? static_cast<UINT>(mis->itemData) : static_cast<UINT>(log.rowHeight);
        return TRUE;
    }
    case WM_DRAWITEM: {
        const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        log.draws.push_back({dis->itemID, dis->itemAction, dis->itemState, dis->rcItem, dis->itemData});
        return TRUE;
    }
    case WM_COMPAREITEM: {
        const auto* cis = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
        log.compares.push_back(*cis);
        return cis->itemData1 < cis->itemData2 ? -1 : cis->itemData1 > cis->itemData2 ? 1 : 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void Modifiers(int modifiers, bool down) {
    if (modifiers & kShift) w16::QueueInput(down ? w16::KeyDownStep(VK_SHIFT) : w16::KeyUpStep(VK_SHIFT));
    if (modifiers & kCtrl) w16::QueueInput(down ? w16::KeyDownStep(VK_CONTROL) : w16::KeyUpStep(VK_CONTROL));
}

POINT OnScreen(HWND control, int x, int y) {
    // Braces refuse to narrow an int, hence the casts; a coordinate of 40000 would wrap to -25536.
    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    ClientToScreen(control, &p);
    return p;
}

}  // namespace

void ParentLog::Clear() {
    notifications.clear();
    measures.clear();
    draws.clear();
    compares.clear();
}

int ParentLog::Count(WORD code) const {
    int n = 0;
    for (const Notification& note : notifications) n += note.code == code ? 1 : 0;
    return n;
}

ParentLog& Log() {
    static ParentLog log;
    return log;
}

void ControlTest::SetUp() {
    // A whole new log, because Clear() empties the lists but keeps the rowHeight and
    // heightFromData that an earlier test set.
    Log() = ParentLog{};
    ASSERT_TRUE(w16::Start(640, 480));
    baseline_ = w16::Count();
    WNDCLASS wc{};
    wc.lpfnWndProc = ParentProc;
    wc.hInstance = kInstance;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kParentClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    parent_ = CreateWindow(kParentClass, "parent", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, 0, 0, kInstance, nullptr);
    ASSERT_NE(parent_, 0);
    Pump();
}

void ControlTest::TearDown() {
    // Destroying the parent takes its child controls with it, so a test need not close them; the
    // check allows for a test that already destroyed the parent.
    if (IsWindow(parent_)) DestroyWindow(parent_);
    w16::ClearInput();
    const w16::Census now = w16::Count();
    EXPECT_EQ(now.windows, baseline_.windows);
    EXPECT_EQ(now.deviceContexts, baseline_.deviceContexts);
    EXPECT_EQ(now.gdiObjects, baseline_.gdiObjects);
    EXPECT_EQ(now.menus, baseline_.menus);
    UnregisterClass(kParentClass, kInstance);
    w16::ClearDialogScripts();
    w16::ClearDialogRuns();
    w16::Stop();
}

HWND ControlTest::Create(LPCSTR className, LPCSTR text, DWORD style, int x, int y, int width, int height, int id) {
    // The menu argument is read as the control's id only for child windows, so style must include
    // WS_CHILD; nothing here adds it.
    HWND w = CreateWindow(className, text, style, x, y, width, height, parent_,
                          static_cast<HMENU>(static_cast<uint16_t>(id)), kInstance, nullptr);
    Pump();
    return w;
}

void ControlTest::Click(HWND control, int x, int y, int modifiers) {
    const POINT p = OnScreen(control, x, y);
    Modifiers(modifiers, true);
    w16::QueueInput({w16::Press(p.x, p.y), w16::Release(p.x, p.y)});
    Modifiers(modifiers, false);
    Pump();
}

void ControlTest::DoubleClick(HWND control, int x, int y) {
    const POINT p = OnScreen(control, x, y);
    w16::QueueInput({w16::Press(p.x, p.y), w16::Release(p.x, p.y), w16::DoubleClickAt(p.x, p.y),
                     w16::Release(p.x, p.y)});
    Pump();
}

void ControlTest::Drag(HWND control, int x, int y, const std::vector<POINT>& moves) {
    const POINT p = OnScreen(control, x, y);
    w16::QueueInput(w16::Press(p.x, p.y));
    // With no moves, the release falls where the press was.
    POINT last = p;
    for (const POINT& m : moves) {
        // Converted while queuing, before any message runs, so a control that moves during the
        // drag does not shift the later points.
        last = OnScreen(control, m.x, m.y);
        w16::QueueInput(w16::MoveTo(last.x, last.y));
    }
    w16::QueueInput(w16::Release(last.x, last.y));
    Pump();
}

void ControlTest::Key(int virtualKey, int modifiers) {
    Modifiers(modifiers, true);
    w16::QueueInput({w16::KeyDownStep(virtualKey), w16::KeyUpStep(virtualKey)});
    Modifiers(modifiers, false);
    Pump();
}

void ControlTest::Type(const std::string& text) {
    for (char c : text) w16::QueueInput(w16::CharStep(c));
    Pump();
}

void ControlTest::Pump() { w16::PumpMessages(); }
