// Focus and activation, capture, and the input script: clicks, drags that
// poll the button, double clicks, keys and their state.
#include "support/win16_fixture.h"

namespace {

// Drives windows through a scripted input queue and checks the messages their procedures receive.
// A test makes windows, queues steps such as presses, moves and keys, and pumps; the fixture logs
// each message, and Of picks out those of one window. Since the log keeps growing, a test clears
// it after its setup and before the action it examines. Handlers set with Handle answer a message
// themselves or return nullopt to leave it to the default handling.
class InputTest : public Win16Test {
protected:
    std::vector<LoggedMessage> Of(HWND h, const std::set<UINT>& only) {
        std::vector<LoggedMessage> out;
        for (const LoggedMessage& m : Log())
            if (m.hwnd == h && only.count(m.message)) out.push_back(m);
        return out;
    }
};

// Each of the two messages names the other window in wParam: WM_KILLFOCUS the one that gains the
// focus, WM_SETFOCUS the one that loses it. SetFocus itself answers the window that had it before.
TEST_F(InputTest, SetFocusTellsTheOldAndTheNewWindow) {
    HWND top = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    SetFocus(a);
    Log().clear();
    EXPECT_EQ(SetFocus(b), a);
    EXPECT_EQ(GetFocus(), b);
    // Both messages are asked for on both windows, so the size of 1 also proves that the old
    // window gained nothing and the new one lost nothing.
    auto killed = Of(a, {WM_KILLFOCUS, WM_SETFOCUS});
    auto gained = Of(b, {WM_KILLFOCUS, WM_SETFOCUS});
    ASSERT_EQ(killed.size(), 1u);
    EXPECT_EQ(killed[0].message, WM_KILLFOCUS);
    EXPECT_EQ(killed[0].wParam, b);
    ASSERT_EQ(gained.size(), 1u);
    EXPECT_EQ(gained[0].message, WM_SETFOCUS);
    EXPECT_EQ(gained[0].wParam, a);
    Log().clear();
    EXPECT_EQ(SetFocus(b), b);
    EXPECT_TRUE(Log().empty()) << "the focus window again changes nothing";
    EnableWindow(b, FALSE);
    EXPECT_EQ(GetFocus(), 0) << "a disabled window loses the focus";
    // Destroying the top window takes both children with it.
    DestroyWindow(top);
}

// Each window gets WM_NCACTIVATE, so that its caption can be redrawn, and then WM_ACTIVATE. The
// first carries FALSE or TRUE in wParam, the second WA_INACTIVE or WA_ACTIVE.
TEST_F(InputTest, ActivationSendsNcActivateToBothWindows) {
    HWND a = Make(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 120, 0, 100, 100);
    SetActiveWindow(a);
    Log().clear();
    EXPECT_EQ(SetActiveWindow(b), a);
    EXPECT_EQ(GetActiveWindow(), b);
    auto old = Of(a, {WM_NCACTIVATE, WM_ACTIVATE});
    auto now = Of(b, {WM_NCACTIVATE, WM_ACTIVATE});
    ASSERT_EQ(old.size(), 2u);
    EXPECT_EQ(old[0].message, WM_NCACTIVATE);
    EXPECT_EQ(old[0].wParam, FALSE);
    EXPECT_EQ(old[1].wParam, WA_INACTIVE);
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0].wParam, TRUE);
    EXPECT_EQ(now[1].wParam, WA_ACTIVE);
    EXPECT_EQ(GetFocus(), b) << "the default procedure gives the activated window the focus";
    // The active window is destroyed first, so the activation has to pass to the other one. Once
    // that is gone too, no window is active and the answer is 0.
    DestroyWindow(b);
    EXPECT_EQ(GetActiveWindow(), a) << "the next window takes over";
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), 0);
}

TEST_F(InputTest, AClickActivatesSetsTheCursorAndArrivesInClientCoordinates) {
    HWND top = Make(WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
    // With no active window the click has an activation to perform, which the check on
    // GetActiveWindow at the end relies on.
    SetActiveWindow(0);
    w16::PumpMessages();
    Log().clear();
    // The child's client area starts at (104 + 10, 122 + 10) on the screen.
    w16::QueueInput({w16::Press(114 + 5, 132 + 7), w16::Release(114 + 5, 132 + 7)});
    w16::PumpMessages();
    std::vector<std::pair<HWND, UINT>> seen;
    for (const LoggedMessage& m : Log())
        if (m.message == WM_MOUSEACTIVATE || m.message == WM_SETCURSOR || m.message == WM_LBUTTONDOWN ||
            m.message == WM_LBUTTONUP)
            seen.emplace_back(m.hwnd, m.message);
    // The child is asked first, and the default procedure passes WM_MOUSEACTIVATE and WM_SETCURSOR
    // on to the parent, so each appears twice. The button message comes after both, when
    // activation and cursor are settled. The release adds WM_LBUTTONUP alone.
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{{child, WM_MOUSEACTIVATE},
                                                         {top, WM_MOUSEACTIVATE},
                                                         {child, WM_SETCURSOR},
                                                         {top, WM_SETCURSOR},
                                                         {child, WM_LBUTTONDOWN},
                                                         {child, WM_LBUTTONUP}}));
    for (const LoggedMessage& m : Log()) {
        if (m.hwnd == child && m.message == WM_MOUSEACTIVATE) {
            // WM_MOUSEACTIVATE carries the top-level window in wParam, even when a child was hit,
            // and in lParam the hit-test code below the mouse message.
            EXPECT_EQ(m.wParam, top);
            EXPECT_EQ(LOWORD(static_cast<DWORD>(m.lParam)), HTCLIENT);
            EXPECT_EQ(HIWORD(static_cast<DWORD>(m.lParam)), WM_LBUTTONDOWN);
        }
        if (m.hwnd == child && m.message == WM_LBUTTONDOWN) {
            // The press at (119, 139) on the screen becomes (5, 7) once the child's origin (114,
            // 132) is taken off.
            EXPECT_EQ(LoX(m.lParam), 5);
            EXPECT_EQ(HiY(m.lParam), 7);
            EXPECT_EQ(m.wParam, MK_LBUTTON);
        }
        if (m.hwnd == child && m.message == WM_LBUTTONUP) {
            // The key flags tell which buttons are down after the event, so the release no longer
            // has MK_LBUTTON.
            EXPECT_EQ(m.wParam, 0);
        }
    }
    EXPECT_EQ(GetActiveWindow(), top);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
    DestroyWindow(top);
}

TEST_F(InputTest, OutsideTheClientAreaAClickIsANonClientMessageWithItsHitTest) {
    HWND top = Make(WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 100, 100, 300, 200);
    w16::PumpMessages();
    Log().clear();
    // The third argument, 1, selects the right button. The point at y 110 is in the caption, which
    // lies above the client area starting at 122.
    w16::QueueInput({w16::Press(250, 110, 1), w16::Release(250, 110, 1)});
    w16::PumpMessages();
    // WM_RBUTTONDOWN is in the filter so that the count of 2 also shows that no client message was
    // sent.
    auto nc = Of(top, {WM_NCRBUTTONDOWN, WM_NCRBUTTONUP, WM_RBUTTONDOWN});
    ASSERT_EQ(nc.size(), 2u);
    EXPECT_EQ(nc[0].message, WM_NCRBUTTONDOWN);
    EXPECT_EQ(nc[0].wParam, HTCAPTION);
    EXPECT_EQ(LoX(nc[0].lParam), 250) << "in screen coordinates";
    EXPECT_EQ(nc[1].message, WM_NCRBUTTONUP);
    DestroyWindow(top);
}

// Every move without capture asks the window under the pointer for the
// cursor first: the window, the hit-test code and WM_MOUSEMOVE; DefWindowProc
// lets the parent answer first and then shows the class cursor.
TEST_F(InputTest, EveryMoveSendsSetCursorBeforeTheMove) {
    HWND top = Make(WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 100, 100, 300, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
    w16::PumpMessages();
    // A point to move to, the window and hit-test code expected there, and the move message that
    // follows: WM_MOUSEMOVE inside the client area and WM_NCMOUSEMOVE outside it.
    struct Case {
        const char* name;
        int x, y;
        HWND target;
        int hit;
        UINT moveMessage;
    };
    // The child's client area starts at (114, 132) on the screen.
    const Case cases[] = {
        {"child's client area", 119, 139, child, HTCLIENT, WM_MOUSEMOVE},
        {"top's client area", 300, 250, top, HTCLIENT, WM_MOUSEMOVE},
        {"top's caption", 250, 110, top, HTCAPTION, WM_NCMOUSEMOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes the cursor away before each move, so that the arrow found at the end must have
        // been set by this move and not by an earlier one.
        SetCursor(0);
        Log().clear();
        w16::QueueInput(w16::MoveTo(c.x, c.y));
        w16::PumpMessages();
        std::vector<LoggedMessage> got;
        for (const LoggedMessage& m : Log())
            if (m.message == WM_SETCURSOR || m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) got.push_back(m);
        const size_t setCursors = c.target == child ? 2 : 1;  // the child's goes to its parent first
        ASSERT_EQ(got.size(), setCursors + 1);
        for (size_t i = 0; i < setCursors; ++i) {
            EXPECT_EQ(got[i].message, WM_SETCURSOR);
            // This holds for both messages when the child is hit: the parent receives the child's
            // message with wParam unchanged, so it can tell which window the pointer is over.
            EXPECT_EQ(got[i].wParam, c.target) << "the window under the pointer";
            EXPECT_EQ(LOWORD(static_cast<DWORD>(got[i].lParam)), c.hit);
            EXPECT_EQ(HIWORD(static_cast<DWORD>(got[i].lParam)), WM_MOUSEMOVE);
        }
        if (setCursors == 2) {
            EXPECT_EQ(got[1].hwnd, top);
        }
        EXPECT_EQ(got.back().hwnd, c.target);
        EXPECT_EQ(got.back().message, c.moveMessage);
        EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW)) << "the class cursor";
    }

    // A parent that answers sets the cursor for its children.
    HCURSOR beam = LoadCursor(0, IDC_IBEAM);
    // Returning TRUE ends the matter: the child's default procedure sees that its parent has
    // answered and leaves the class cursor alone. Had the handler returned nullopt, the arrow
    // would come back.
    Handle(top, [beam](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message != WM_SETCURSOR) return std::nullopt;
        SetCursor(beam);
        return TRUE;
    });
    w16::QueueInput(w16::MoveTo(120, 140));
    w16::PumpMessages();
    EXPECT_EQ(GetCursor(), beam);
    DestroyWindow(top);
}

// The pointer is over the second window throughout, yet all three mouse messages go to the window
// holding the capture.
TEST_F(InputTest, ACaptureWindowGetsTheMouseWhereverItIs) {
    HWND a = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND b = Make(WS_POPUP | WS_VISIBLE, 200, 0, 100, 100);
    SetCapture(a);
    Log().clear();
    w16::QueueInput({w16::MoveTo(250, 50), w16::Press(250, 50), w16::Release(250, 50)});
    w16::PumpMessages();
    EXPECT_TRUE(MessagesOf(b, {WM_MOUSEMOVE, WM_LBUTTONDOWN}).empty());
    // WM_SETCURSOR and WM_MOUSEACTIVATE are in the filter, so exactly three messages also means
    // that neither is sent during capture.
    auto got = Of(a, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_SETCURSOR, WM_MOUSEACTIVATE});
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[1].message, WM_LBUTTONDOWN);
    // Coordinates stay relative to the capturing window and may lie outside it: 250 in a window
    // 100 wide.
    EXPECT_EQ(LoX(got[1].lParam), 250);
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), 0);
    DestroyWindow(a);
    DestroyWindow(b);
}

// A procedure that follows the mouse while the button is held, as a drag does.
TEST_F(InputTest, PollingDuringAHeldButtonConsumesOneStepAPoll) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    std::vector<POINT> trail;
    int polls = 0;
    // The handler holds references to trail and polls, so both must live until the pumping is
    // over.
    Handle(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_LBUTTONDOWN) return std::nullopt;
        // A negative value means that the button is down at this moment. PollInput is what
        // advances the script; without it in the loop the button would stay down and the loop
        // would not end.
        while (GetAsyncKeyState(VK_LBUTTON) < 0) {
            ++polls;
            w16::PollInput();
            POINT p;
            GetCursorPos(&p);
            trail.push_back(p);
        }
        return 0;
    });
    w16::QueueInput({w16::Press(10, 10), w16::MoveTo(20, 15), w16::MoveTo(30, 20), w16::Release(40, 25),
                     w16::MoveTo(50, 50)});
    w16::PumpMessages(1);  // only the press
    // The press started the handler, so the polls take the two moves and the release. The trail is
    // (20, 15), (30, 20), (40, 25), and the last move is left in the queue.
    EXPECT_EQ(polls, 3);
    ASSERT_EQ(trail.size(), 3u);
    EXPECT_EQ(trail[0].x, 20);
    EXPECT_EQ(trail[2].x, 40);
    EXPECT_EQ(w16::PendingInput(), 1u) << "the step after the release is still there";
    // Uses up the remaining move while the window still exists, so nothing is left over for later.
    w16::PumpMessages();
    DestroyWindow(w);
}

// The script holds a press with no release. A drag loop would wait for ever on it, so the poll
// that finds the script empty lets the button go and answers false.
TEST_F(InputTest, AScriptThatRunsDryReleasesTheButton) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    int polls = 0;
    Handle(w, [&](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_LBUTTONDOWN) return std::nullopt;
        // The limit of 100 ends the loop even if the button were not let go, so a failure shows in
        // the check on polls instead of hanging the run.
        while (GetAsyncKeyState(VK_LBUTTON) < 0 && polls < 100) {
            ++polls;
            EXPECT_FALSE(w16::PollInput());
        }
        return 0;
    });
    w16::QueueInput(w16::Press(10, 10));
    w16::PumpMessages();
    EXPECT_EQ(polls, 1);
    // The release made by the empty script also arrives as a message, after the handler for the
    // press has returned.
    EXPECT_EQ(MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
    DestroyWindow(w);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyle) {
    // A window class and the messages that the same double click must produce in a window of it.
    struct Case {
        const char* cls;
        std::vector<UINT> expected;
    };
    // The second press becomes WM_LBUTTONDBLCLK in the first class; in the other it arrives as a
    // plain WM_LBUTTONDOWN. Both end with WM_LBUTTONUP.
    const Case cases[] = {
        {kDblClass, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {kClass, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const Case& c : cases) {
        HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, 0, "", c.cls);
        Log().clear();
        w16::QueueInput(w16::DoubleClickAt(20, 20));
        w16::PumpMessages();
        EXPECT_EQ(MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), c.expected) << c.cls;
        EXPECT_EQ(GetAsyncKeyState(VK_LBUTTON), 0);
        // The same gesture as a desktop reports it, one transition at a time.
        Log().clear();
        // The second press is marked as a double one by the script itself, and the class still
        // decides which message it becomes, so the expected list is the same as before.
        w16::QueueInput({w16::Press(20, 20), w16::Release(20, 20), w16::DoublePressAt(20, 20), w16::Release(20, 20)});
        w16::PumpMessages();
        EXPECT_EQ(MessagesOf(w, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), c.expected) << c.cls << ", step by step";
        DestroyWindow(w);
    }
}

// GetAsyncKeyState follows the input as it is taken, while GetKeyState follows the messages as
// they are read. The test stops between the two, where they differ.
TEST_F(InputTest, KeysGoToTheFocusAndKeepTheirState) {
    HWND w = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 100, 100);
    SetFocus(w);
    int16_t keyStateInHandler = 0;
    Handle(w, [&](HWND, UINT m, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        // Read inside the handler, GetKeyState tells how Shift stood when this key message was
        // made, which is what a procedure needs for key combinations.
        if (m == WM_KEYDOWN && wp == 'A') keyStateInHandler = GetKeyState(VK_SHIFT);
        return std::nullopt;
    });
    w16::QueueInput({w16::KeyDownStep(VK_SHIFT), w16::KeyDownStep('A')});
    // Takes one step, the Shift press; the A is still waiting in the script until the pump below.
    EXPECT_TRUE(w16::PollInput());
    EXPECT_LT(GetAsyncKeyState(VK_SHIFT), 0) << "held as soon as the step is taken";
    EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "not before its message is read";
    w16::PumpMessages();
    EXPECT_LT(keyStateInHandler, 0);
    auto downs = Of(w, {WM_KEYDOWN});
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[1].wParam, 'A');
    // Bit 31 of lParam is 0 for a key going down and 1 for a key coming up.
    EXPECT_EQ((static_cast<DWORD>(downs[1].lParam) >> 31) & 1, 0u);
    w16::QueueInput({w16::KeyUpStep('A'), w16::KeyUpStep(VK_SHIFT)});
    w16::PumpMessages();
    EXPECT_EQ(GetAsyncKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    Log().clear();
    w16::QueueInput(w16::CharStep('z'));
    w16::PumpMessages();
    auto chars = Of(w, {WM_CHAR});
    ASSERT_EQ(chars.size(), 1u);
    EXPECT_EQ(chars[0].wParam, 'z');
    DestroyWindow(w);
}

TEST_F(InputTest, AClickOnADisabledWindowIsRefusedWithABeep) {
    HWND owner = Make(WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 300, 300);
    HWND popup = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 0, 100, 100, owner);
    // The popup is active before its owner is disabled, which makes it the owner's last active
    // popup, the window a refused click brings forward. Activating the owner again afterwards
    // gives that click something to change.
    SetActiveWindow(popup);
    EnableWindow(owner, FALSE);
    SetActiveWindow(owner);
    int beeps = w16::BeepCount();
    Log().clear();
    w16::QueueInput({w16::Press(100, 100), w16::Release(100, 100)});
    w16::PumpMessages();
    // One beep for the whole click: the press is refused, and the release adds none.
    EXPECT_EQ(w16::BeepCount(), beeps + 1);
    EXPECT_TRUE(MessagesOf(owner, {WM_LBUTTONDOWN, WM_MOUSEACTIVATE}).empty());
    EXPECT_EQ(GetActiveWindow(), popup) << "the popup that keeps the owner disabled comes forward";
    EXPECT_EQ(GetLastActivePopup(owner), popup);
    EnableWindow(owner, TRUE);
    DestroyWindow(owner);
}

TEST_F(InputTest, DraggingTheCaptionMovesAndDraggingTheFrameSizesWithinTheTrackingLimits) {
    HWND w = Make(WS_OVERLAPPED | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 100, 100, 200, 150);
    // The limit is written through the pointer in lParam, and the other members stay as they were
    // filled in. It allows no window smaller than 120 by 80.
    Handle(w, [](HWND, UINT m, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
        if (m != WM_GETMINMAXINFO) return std::nullopt;
        reinterpret_cast<MINMAXINFO*>(lp)->ptMinTrackSize = {120, 80};
        return 0;
    });
    w16::QueueInput({w16::Press(200, 110), w16::MoveTo(220, 130), w16::MoveTo(250, 140), w16::Release(250, 140)});
    w16::PumpMessages();
    RECT r;
    GetWindowRect(w, &r);
    // From (200, 110) to (250, 140) the pointer goes 50 right and 30 down, so the corner goes from
    // (100, 100) to (150, 130) while the size stays 200 by 150.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{150, 130, 350, 280}));
    EXPECT_TRUE(MessagesOf(w, {WM_MOUSEMOVE, WM_LBUTTONUP, WM_NCLBUTTONUP}).empty()) << "the move ate the mouse";
    // The right edge, dragged far to the left, stops at the smallest tracking width.
    w16::QueueInput({w16::Press(348, 200), w16::MoveTo(200, 200), w16::Release(100, 200)});
    w16::PumpMessages();
    GetWindowRect(w, &r);
    // The press at x 348 is on the frame just inside the right edge at 350. The left edge stays at
    // 150, so the smallest width puts the right one at 150 + 120 = 270; top and bottom do not
    // change.
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{150, 130, 270, 280}));
    DestroyWindow(w);
}

// The script clicks first on the main window and then on the modal one. The first click gives one
// beep and no message, the second arrives as usual.
TEST_F(InputTest, ASystemModalWindowRefusesClicksElsewhere) {
    HWND main = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 300);
    HWND modal = Make(WS_POPUP | WS_CAPTION | WS_VISIBLE, 400, 0, 100, 100, main);
    // The answer is the window that was system modal before, 0 for none.
    EXPECT_EQ(SetSysModalWindow(modal), 0);
    int beeps = w16::BeepCount();
    Log().clear();
    w16::QueueInput({w16::Press(50, 50), w16::Release(50, 50), w16::Press(450, 50), w16::Release(450, 50)});
    w16::PumpMessages();
    EXPECT_EQ(w16::BeepCount(), beeps + 1);
    EXPECT_TRUE(MessagesOf(main, {WM_LBUTTONDOWN, WM_MOUSEACTIVATE}).empty());
    EXPECT_EQ(MessagesOf(modal, {WM_LBUTTONDOWN}).size(), 1u);
    DestroyWindow(modal);
    EXPECT_EQ(SetSysModalWindow(0), 0) << "a destroyed window is modal no more";
    DestroyWindow(main);
}

// Instance 0 stands for the system's own cursors. A name that is not registered for an instance
// gives 0, as \"HAND\" does before it is registered, and as the icon does when asked for under
// instance 4.
TEST_F(InputTest, CursorsAndIconsAreFoundByInstanceAndName) {
    HCURSOR arrow = LoadCursor(0, IDC_ARROW);
    EXPECT_NE(arrow, 0);
    EXPECT_EQ(LoadCursor(3, "HAND"), 0);
    HCURSOR hand = w16::RegisterCursor(3, "HAND");
    // Names are compared without regard to case.
    EXPECT_EQ(LoadCursor(3, "hand"), hand);
    // Registering a name again for the same instance answers the handle it already has, so handles
    // given out earlier stay valid.
    EXPECT_EQ(w16::RegisterCursor(3, "HAND"), hand);
    HICON icon = w16::RegisterIcon(3, "PROJICON");
    EXPECT_EQ(LoadIcon(3, "PROJICON"), icon);
    EXPECT_EQ(LoadIcon(4, "PROJICON"), 0);
    // SetCursor answers the cursor shown before, here the arrow.
    EXPECT_EQ(SetCursor(hand), arrow);
    EXPECT_EQ(GetCursor(), hand);
    // The icon handle is refused: the answer is the current cursor, and it stays in place.
    EXPECT_EQ(SetCursor(icon), hand) << "an icon is not a cursor";
    EXPECT_EQ(GetCursor(), hand);
}

}  // namespace
