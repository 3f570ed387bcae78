// Classes, creation and destruction, the tree and z-order, show states,
// placement, frames and coordinates.
#include "support/win16_fixture.h"

#include <algorithm>

namespace {

// Adds nothing to Win16Test. It gives these tests a suite name of their own while Make, Log and
// MessagesOf come from the base.
class WindowsTest : public Win16Test {};

// A class is keyed by its name, case-blind, together with its instance. One WNDCLASS is changed in
// place between calls, so each registration differs from the one before in a single field.
TEST_F(WindowsTest, ASecondClassOfTheSameNameInOneInstanceFails) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Twice";
    wc.hInstance = 5;
    EXPECT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(RegisterClass(&wc), 0);
    wc.lpszClassName = "TWICE";  // class names are case-blind
    EXPECT_EQ(RegisterClass(&wc), 0);
    // The same spelling that was just refused for instance 5 is accepted for 6, so the instance
    // must be part of the key.
    wc.hInstance = 6;
    EXPECT_NE(RegisterClass(&wc), 0);
    WNDCLASS out{};
    // Looked up in a third spelling. The answer keeps the spelling of the first registration,
    // which shows that the refused "TWICE" did not overwrite it.
    ASSERT_TRUE(GetClassInfo(5, "twice", &out));
    EXPECT_EQ(out.hInstance, 5);
    EXPECT_STREQ(out.lpszClassName, "Twice");
    // A class of another instance is not found, nor one never registered.
    EXPECT_EQ(CreateWindow("Twice", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 7, nullptr), 0);
    EXPECT_EQ(CreateWindow("Nothing", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 5, nullptr), 0);
    HWND w = CreateWindow("Twice", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 5, nullptr);
    ASSERT_NE(w, 0);
    char name[16];
    // The result is the length without the terminator, 5 for "Twice", although the size passed in
    // is that of the whole buffer.
    EXPECT_EQ(GetClassName(w, name, sizeof name), 5);
    EXPECT_STREQ(name, "Twice");
    EXPECT_FALSE(UnregisterClass("Twice", 5)) << "a class with windows stays";
    // The window has to go first: the same UnregisterClass call is refused while w exists and
    // succeeds once it is destroyed.
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Twice", 5));
}

// A class registered just for this test logs every message itself, and the test then compares the
// log, the creation data and the ids with the arguments given to CreateWindow.
TEST_F(WindowsTest, CreationSendsItsMessagesInOrderWithTheCreationData) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    void* seen = nullptr;
    // Starts as true so that the false expected below can come only from the handler having run
    // and written it.
    bool visibleDuringCreate = true;
    // The handler must be in place before the window exists: catch WM_NCCREATE by class.
    WNDCLASS wc{};
    // A lambda can be converted to a plain procedure pointer only if it captures nothing, so it
    // reaches the test's locals through lpCreateParams instead.
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        Log().push_back({h, m, wp, lp});
        if (m == WM_CREATE) {
            // In WM_CREATE lParam points to a CREATESTRUCT. Its lpCreateParams is the array
            // params, whose entry 0 points to seen and entry 1 to visibleDuringCreate; the handler
            // writes through both.
            auto* cs = reinterpret_cast<CREATESTRUCT*>(lp);
            *static_cast<void**>(static_cast<void**>(cs->lpCreateParams)[0]) = cs->lpCreateParams;
            *static_cast<bool*>(static_cast<void**>(cs->lpCreateParams)[1]) = IsWindowVisible(h);
        }
        return DefWindowProc(h, m, wp, lp);
    };
    wc.lpszClassName = "ordered";
    ASSERT_NE(RegisterClass(&wc), 0);
    // Must outlive the CreateWindow call, as the handler dereferences it during WM_CREATE. The
    // order of the two entries has to match the indices used in the handler.
    void* params[2] = {&seen, &visibleDuringCreate};
    // Drops what creating the parent logged, so the log starts with the child.
    Log().clear();
    // For a WS_CHILD window the menu argument carries the control id, here 7, which the id checks
    // below read back in three ways.
    HWND child = CreateWindow("ordered", "kid", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, parent, static_cast<HMENU>(7), 0, params);
    ASSERT_NE(child, 0);
    EXPECT_EQ(seen, static_cast<void*>(params));
    EXPECT_FALSE(visibleDuringCreate) << "WS_VISIBLE takes effect after WM_CREATE";
    EXPECT_EQ(MessagesOf(child, {WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                 WM_WINDOWPOSCHANGED}),
              (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                 WM_WINDOWPOSCHANGED}));
    // The order was checked above; this loop checks the payload. The child has no frame, so its
    // client size is the full 30 by 40, and WM_MOVE carries the position in the parent's client
    // area.
    for (const LoggedMessage& m : Log()) {
        if (m.hwnd != child) continue;
        if (m.message == WM_SIZE) {
            EXPECT_EQ(m.lParam, MAKELPARAM(30, 40));
        }
        if (m.message == WM_MOVE) {
            EXPECT_EQ(m.lParam, MAKELPARAM(10, 20));
        }
    }
    EXPECT_EQ(GetDlgCtrlID(child), 7);
    EXPECT_EQ(GetDlgItem(parent, 7), child);
    EXPECT_EQ(GetWindowWord(child, GWW_ID), 7);
    EXPECT_EQ(GetWindowWord(child, GWW_HWNDPARENT), parent);
    EXPECT_EQ(GetParent(child), parent);
    char text[8];
    GetWindowText(child, text, sizeof text);
    EXPECT_STREQ(text, "kid");
    // Destroying the parent takes the child along, so no window of class "ordered" is left when
    // the class is unregistered.
    DestroyWindow(parent);
    UnregisterClass("ordered", 0);
}

// Returning -1 from WM_CREATE makes CreateWindow answer 0. The window count must fall back to 0
// too, or a half-made window would stay behind without a handle in the caller's hands.
TEST_F(WindowsTest, ACreationRefusedByTheProcedureLeavesNoWindow) {
    WNDCLASS wc{};
    wc.lpfnWndProc = [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        if (m == WM_CREATE) return -1;
        return DefWindowProc(h, m, wp, lp);
    };
    wc.lpszClassName = "refuses";
    ASSERT_NE(RegisterClass(&wc), 0);
    EXPECT_EQ(CreateWindow("refuses", "", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr), 0);
    EXPECT_EQ(w16::Count().windows, 0);
    // A child needs a live parent.
    EXPECT_EQ(CreateWindow(kClass, "", WS_CHILD, 0, 0, 5, 5, 0, 0, 0, nullptr), 0);
}

// The tree is top with children a and b, and a1 inside a. Destroying a has to take a1 along and
// leave b and top alone.
TEST_F(WindowsTest, DestructionReachesChildrenAndLetsGoOfFocusAndCapture) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, top);
    HWND a1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, a);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, top);
    // Focus and capture sit on the grandchild, not on the window being destroyed, so the release
    // has to look at descendants as well.
    SetFocus(a1);
    SetCapture(a1);
    Log().clear();
    EXPECT_TRUE(DestroyWindow(a));
    EXPECT_FALSE(DestroyWindow(a)) << "twice";
    // WM_DESTROY from the top down, WM_NCDESTROY from the bottom up.
    std::vector<std::pair<HWND, UINT>> seen;
    // Collects from every window without filtering by handle, so a destroy message sent to b or
    // top by mistake would break the comparison too.
    for (const LoggedMessage& m : Log())
        if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) seen.emplace_back(m.hwnd, m.message);
    EXPECT_EQ(seen, (std::vector<std::pair<HWND, UINT>>{
                        {a, WM_DESTROY}, {a1, WM_DESTROY}, {a1, WM_NCDESTROY}, {a, WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(a1));
    EXPECT_EQ(GetCapture(), 0);
    EXPECT_EQ(GetFocus(), top) << "the focus goes to the parent of what was destroyed";
    // a was created before b and so lay below it. With a unlinked, b is both the last and the
    // first child of top.
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), 0);
    EXPECT_EQ(GetTopWindow(top), b);
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(b));
    EXPECT_EQ(GetFocus(), 0);
}

// A popup given a parent handle gets it as its owner, and GetParent reports the owner for such a
// window. Ownership is a link apart from the child tree, so destruction has to follow it
// separately.
TEST_F(WindowsTest, DestroyingAnOwnerDestroysWhatItOwns) {
    HWND owner = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND owned = Make(WS_POPUP | WS_VISIBLE, 10, 10, 50, 50, owner);
    EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
    EXPECT_EQ(GetParent(owned), owner);
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(owned));
}

// Lists the children of a window from topmost to bottommost by following GW_HWNDNEXT until it
// answers 0. A window without children gives an empty list.
std::vector<HWND> ZOrder(HWND parent) {
    std::vector<HWND> out;
    for (HWND h = GetTopWindow(parent); h; h = GetNextWindow(h, GW_HWNDNEXT)) out.push_back(h);
    return out;
}

// New siblings go on top, so creating a, b, c gives the order c, b, a. The GetWindow checks read
// the same list from both ends and at its edge, where there is no previous window.
TEST_F(WindowsTest, ZOrderPutsNewWindowsOnTopAndFollowsRestacking) {
    HWND p = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p);
    HWND b = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p);
    EXPECT_EQ(ZOrder(p), (std::vector<HWND>{c, b, a}));
    EXPECT_EQ(GetWindow(a, GW_HWNDFIRST), c);
    EXPECT_EQ(GetWindow(c, GW_HWNDLAST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDPREV), b);
    EXPECT_EQ(GetWindow(c, GW_HWNDPREV), 0);
    EXPECT_EQ(GetWindow(p, GW_CHILD), c);
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<HWND> order;
    };
    // The steps act on the same three windows one after another, so each expected order starts
    // from the last: c b a, then a c b, then c b a, then b c a. Inserting or moving a step changes
    // those after it. SWP_NOZORDER makes the HWND_TOP beside it count for nothing, and raising b
    // when it is already on top changes nothing.
    const Step steps[] = {
        {"bring a to the top", [&] { BringWindowToTop(a); }, {a, c, b}},
        {"a to the bottom", [&] { SetWindowPos(a, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, {c, b, a}},
        {"c below b", [&] { SetWindowPos(c, b, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, {b, c, a}},
        {"no z-order change", [&] { SetWindowPos(a, HWND_TOP, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, {b, c, a}},
        {"b to the top again", [&] { SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }, {b, c, a}},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(ZOrder(p), s.order) << s.what;
    }
    DestroyWindow(p);
}

// ShowWindow returns whether the window was visible before the call, not whether the command
// worked.
TEST_F(WindowsTest, ShowWindowAnswersThePreviousVisibility) {
    HWND w = Make(WS_POPUP, 0, 0, 10, 10);
    struct Step {
        int command;
        BOOL previous;
        bool visible;
    };
    // Each previous value is the visible value of the step before, starting from a window created
    // hidden. The last step leaves w visible, which the child check below relies on.
    const Step steps[] = {{SW_HIDE, FALSE, false}, {SW_SHOW, FALSE, true}, {SW_SHOW, TRUE, true},
                          {SW_SHOWNA, TRUE, true}, {SW_HIDE, TRUE, false}, {SW_SHOWNOACTIVATE, FALSE, true}};
    for (const Step& s : steps) {
        // Both sides are reduced to true or false, as a BOOL may be any nonzero value.
        EXPECT_EQ(ShowWindow(w, s.command) != 0, s.previous != 0) << "command " << s.command;
        EXPECT_EQ(IsWindowVisible(w) != 0, s.visible) << "command " << s.command;
    }
    // Hidden under a hidden parent: visible only when every ancestor is.
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, w);
    EXPECT_TRUE(IsWindowVisible(child));
    // The child keeps its own WS_VISIBLE; hiding w alone is enough to make IsWindowVisible deny
    // it.
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(IsWindowVisible(child));
    DestroyWindow(w);
}

// The parent is a frameless popup at the screen origin, so window rectangles read in screen
// coordinates equal positions in the parent.
TEST_F(WindowsTest, MinimisedChildIsAnIconAtTheBottomLeftAndOpenIconRestoresIt) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 400, 300);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_CLIPSIBLINGS;
    HWND a = Make(style, 50, 40, 200, 120, parent, "A");
    HWND b = Make(style, 60, 50, 200, 120, parent, "B");
    Log().clear();
    EXPECT_TRUE(CloseWindow(a));
    EXPECT_TRUE(IsIconic(a));
    ShowWindow(b, SW_MINIMIZE);
    RECT ra, rb;
    GetWindowRect(a, &ra);
    GetWindowRect(b, &rb);
    // The icon is 32 square with a margin of 4: left 4, right 4 + 32 = 36, bottom 300 - 4 = 296,
    // top 296 - 32 = 264.
    EXPECT_EQ((std::vector<int>{ra.left, ra.top, ra.right, ra.bottom}), (std::vector<int>{4, 264, 36, 296}));
    // The first icon ends at 36 and a gap of 8 follows, so the second starts at 44, 40 to the
    // right of the first.
    EXPECT_EQ(rb.left, 44) << "the next icon goes beside the first";
    EXPECT_EQ(rb.top, 264);
    bool sawMinimized = false;
    for (const LoggedMessage& m : Log())
        if (m.hwnd == a && m.message == WM_SIZE && m.wParam == SIZE_MINIMIZED) sawMinimized = true;
    EXPECT_TRUE(sawMinimized);
    WINDOWPLACEMENT wp{};
    ASSERT_TRUE(GetWindowPlacement(a, &wp));
    EXPECT_EQ(wp.showCmd, SW_SHOWMINIMIZED);
    // The normal position still holds the rectangle from before minimising: 50 + 200 = 250 and 40
    // + 120 = 160. It is what OpenIcon goes back to.
    EXPECT_EQ((std::vector<int>{wp.rcNormalPosition.left, wp.rcNormalPosition.top, wp.rcNormalPosition.right,
                                wp.rcNormalPosition.bottom}),
              (std::vector<int>{50, 40, 250, 160}));
    EXPECT_EQ(wp.ptMinPosition.x, 4);
    // Moving a minimised window keeps its restored rectangle.
    Log().clear();
    EXPECT_TRUE(OpenIcon(a));
    EXPECT_FALSE(IsIconic(a));
    RECT r;
    GetWindowRect(a, &r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{50, 40, 250, 160}));
    bool sawRestored = false;
    for (const LoggedMessage& m : Log())
        if (m.hwnd == a && m.message == WM_SIZE && m.wParam == SIZE_RESTORED) {
            sawRestored = true;
            // WM_SIZE carries the client size. The thick frame takes 4 on each side, 8 across;
            // down, the same 8 and a caption of 18 make 26, leaving 192 by 94.
            EXPECT_EQ(m.lParam, MAKELPARAM(200 - 8, 120 - 26));
        }
    EXPECT_TRUE(sawRestored);
    ASSERT_TRUE(GetWindowPlacement(a, &wp));
    EXPECT_EQ(wp.showCmd, SW_SHOWNORMAL);
    // The system command restores as well.
    SendMessage(b, WM_SYSCOMMAND, SC_RESTORE, 0);
    EXPECT_FALSE(IsIconic(b));
    DestroyWindow(parent);
}

// Each MoveWindow sends the changing and changed pair, while WM_MOVE and WM_SIZE follow only if
// the position or the size differs from the current one.
TEST_F(WindowsTest, MoveAndSizeSendWindowPosMessagesOnlyForWhatChanged) {
    HWND p = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND w = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, p);
    struct Step {
        int x, y, cw, ch;
        std::vector<UINT> expected;
    };
    // Steps build on each other from the starting 10, 10, 50, 50. The first changes x alone, the
    // second the width alone, the third repeats the second and so sends just the pair, the last
    // changes both, with WM_MOVE ahead of WM_SIZE.
    const Step steps[] = {
        {20, 10, 50, 50, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
        {20, 10, 60, 50, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE}},
        {20, 10, 60, 50, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
        {0, 0, 10, 10, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}},
    };
    for (const Step& s : steps) {
        // Without this the messages of earlier steps would count towards the current one.
        Log().clear();
        MoveWindow(w, s.x, s.y, s.cw, s.ch, TRUE);
        EXPECT_EQ(MessagesOf(w, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}), s.expected);
    }
    RECT r;
    GetWindowRect(w, &r);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{0, 0, 10, 10}));
    DestroyWindow(p);
}

TEST_F(WindowsTest, FramesTakeTheirMetricsFromTheStyle) {
    struct Case {
        DWORD style;
        BOOL menu;
        RECT expected;  // AdjustWindowRect of (0, 0, 100, 50)
    };
    // The margins add up from parts: a plain border is 1, a dialog frame 3, a thick frame 4, a
    // caption 18 and a menu row 18. So WS_OVERLAPPEDWINDOW with a menu has its top at 4 + 18 + 18
    // = 40 above the client area, and a vertical scroll bar adds 15 on the right alone.
    const Case cases[] = {
        {WS_POPUP, FALSE, {0, 0, 100, 50}},
        {WS_POPUP | WS_BORDER, FALSE, {-1, -1, 101, 51}},
        {WS_CHILD | WS_CAPTION, FALSE, {-1, -19, 101, 51}},
        {WS_CHILD | WS_CAPTION | WS_THICKFRAME, FALSE, {-4, -22, 104, 54}},
        {WS_POPUP | WS_CAPTION | DS_MODALFRAME, FALSE, {-3, -21, 103, 53}},
        {WS_POPUP | WS_DLGFRAME, FALSE, {-3, -3, 103, 53}},
        {WS_OVERLAPPEDWINDOW, TRUE, {-4, -40, 104, 54}},
        {WS_CHILD | WS_VSCROLL, FALSE, {0, 0, 115, 50}},
        // ES_AUTOHSCROLL shares its bit with DS_MODALFRAME: a child control has no dialog frame.
        {WS_CHILD | ES_AUTOHSCROLL, FALSE, {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        RECT r{0, 0, 100, 50};
        AdjustWindowRect(&r, c.style, c.menu);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
                  (std::vector<int>{c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}))
            << "style " << std::hex << c.style;
        // A window of the adjusted size has the asked-for client area.
        if (!c.menu) {
            // The case with a menu is left out because the window below is created with no menu,
            // so it would have no menu row to match the adjusted height.
            HWND parent = Make(WS_POPUP, 0, 0, 300, 300);
            // A child style needs a live parent or creation fails, while the popups are made
            // without an owner.
            HWND w = CreateWindow(kClass, "", c.style, 10, 10, r.right - r.left, r.bottom - r.top,
                                  (c.style & WS_CHILD) ? parent : 0, 0, 0, nullptr);
            RECT client;
            GetClientRect(w, &client);
            // A client rectangle starts at 0, 0, so right and bottom are its width and height.
            EXPECT_EQ(client.right, 100) << "style " << std::hex << c.style;
            EXPECT_EQ(client.bottom, 50) << "style " << std::hex << c.style;
            DestroyWindow(w);
            DestroyWindow(parent);
        }
    }
}

// The client area of top starts at 100 + 4 = 104 and 50 + 22 = 72, past its thick frame and
// caption. Every expected value below follows from that origin and the child's border of 1.
TEST_F(WindowsTest, CoordinatesMapBetweenClientAreasAndTheScreen) {
    HWND top = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME, 100, 50, 300, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 30, 100, 100, top);
    RECT r;
    GetWindowRect(child, &r);
    // A child's position counts from the parent's client area, not from its outer corner, so the
    // parent's frame is added in.
    EXPECT_EQ(r.left, 100 + 4 + 20);
    EXPECT_EQ(r.top, 50 + 22 + 30);
    POINT p{0, 0};
    // One more than the window's corner at 124, 102 in each direction, as the client area starts
    // inside the border.
    ClientToScreen(child, &p);
    EXPECT_EQ(p.x, 125);
    EXPECT_EQ(p.y, 103);
    // p still holds the screen point from the call above: 125 - 104 = 21 and 103 - 72 = 31.
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, 21);
    EXPECT_EQ(p.y, 31);
    POINT pts[2] = {{0, 0}, {10, 10}};
    MapWindowPoints(child, top, pts, 2);
    EXPECT_EQ(pts[0].x, 21);
    EXPECT_EQ(pts[1].y, 41);
    // Window 0 stands for the screen. The count of 1 converts just the first point, 21 + 104 =
    // 125.
    MapWindowPoints(top, 0, pts, 1);
    EXPECT_EQ(pts[0].x, 125);
    DestroyWindow(top);
}

// The search goes from the top of the z-order down and into children. lower covers 10 to 110,
// upper 50 to 150, and inner 15 to 35 within lower.
TEST_F(WindowsTest, WindowFromPointFindsTheTopmostVisibleEnabledWindow) {
    HWND top = Make(WS_POPUP | WS_VISIBLE, 0, 0, 300, 300);
    HWND lower = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, top);
    HWND upper = Make(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, top);
    // Covers all of top and lies above lower and upper, so if invisible windows were counted it
    // would take every point inside top.
    HWND hidden = Make(WS_CHILD, 0, 0, 300, 300, top);
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 5, 5, 20, 20, lower);
    struct Case {
        POINT p;
        HWND expected;
    };
    // At 60, 60 lower and upper overlap and the later one wins. 40, 40 lies past inner and before
    // upper, so lower itself answers. A point outside top falls to the desktop.
    const Case cases[] = {{{20, 20}, inner}, {{60, 60}, upper}, {{40, 40}, lower}, {{140, 140}, upper}, {{200, 200}, top},
                          {{250, 20}, top},  {{400, 400}, GetDesktopWindow()}};
    for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.p), c.expected) << c.p.x << "," << c.p.y;
    // A disabled window lets the point through to the sibling beneath it.
    EnableWindow(upper, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), lower);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{60, 60}), lower);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{20, 20}), lower) << "only the direct children";
    // A point in the parent but in no child answers the parent itself; one outside the parent
    // answers 0. The points are in the parent's client area, which here equals the screen.
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{250, 20}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{-5, 20}), 0);
    (void)hidden;
    DestroyWindow(top);
}

TEST_F(WindowsTest, WindowWordsAndLongsHoldStyleUserDataAndExtraBytes) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    // Room for offsets 0 to 7. The test puts a long at 4 to 7 and a word at 0 to 1, so the two do
    // not overlap.
    wc.cbWndExtra = 8;
    wc.hInstance = 9;
    wc.lpszClassName = "extra";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND w = CreateWindow("extra", "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, 0, 0, 9, nullptr);
    EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), 9);
    // Creation added WS_CLIPSIBLINGS, which was not among the styles passed in.
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE), static_cast<LONG>(WS_POPUP | WS_BORDER | WS_CLIPSIBLINGS));
    int anything = 0;
    // A host pointer must come back unshortened, so this slot has to be as wide as LONG_PTR.
    SetWindowLong(w, GWL_USERDATA, reinterpret_cast<LONG_PTR>(&anything));
    EXPECT_EQ(GetWindowLong(w, GWL_USERDATA), reinterpret_cast<LONG_PTR>(&anything));
    // The setters return the previous value; 0 here shows that extra bytes start out cleared.
    EXPECT_EQ(SetWindowLong(w, 4, -5), 0);
    EXPECT_EQ(GetWindowLong(w, 4), -5);
    EXPECT_EQ(SetWindowWord(w, 0, 0xBEEF), 0);
    EXPECT_EQ(GetWindowWord(w, 0), 0xBEEF);
    // A long at 6 would need bytes 6 to 9, and there are 8. The read is refused as a whole and
    // answers 0.
    EXPECT_EQ(GetWindowLong(w, 6), 0) << "beyond the extra bytes";
    DestroyWindow(w);
    UnregisterClass("extra", 9);
}

// Hit codes are asked for through SendMessage at points around a 200 by 150 window, and WM_CLOSE
// then has to end in its destruction.
TEST_F(WindowsTest, DefaultProcedureClosesAndAnswersHitTests) {
    DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_VSCROLL;
    HWND w = Make(style, 100, 100, 200, 150);
    struct Case {
        int x, y;  // window coordinates
        int hit;
    };
    // The frame is 4 thick, the caption runs from y 4 to 22, and the scroll bar from x 181 to 196,
    // inside the right border. At 1, 1 both the left and the top border match, and the corner code
    // wins.
    const Case cases[] = {
        {100, 10, HTCAPTION}, {10, 10, HTSYSMENU},   {190, 10, HTMINBUTTON}, {100, 80, HTCLIENT},
        {188, 80, HTVSCROLL}, {1, 80, HTLEFT},       {198, 80, HTRIGHT},     {100, 148, HTBOTTOM},
        {1, 1, HTTOPLEFT},    {199, 149, HTBOTTOMRIGHT}, {300, 300, HTNOWHERE},
    };
    // WM_NCHITTEST takes screen coordinates, so the window's position of 100, 100 is added to each
    // point.
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(100 + c.x, 100 + c.y)), c.hit) << c.x << "," << c.y;
    SendMessage(w, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowsTest, ScrollBarsKeepTheirStateAndTurnClicksIntoScrollMessages) {
    HWND w = Make(WS_POPUP | WS_VISIBLE | WS_VSCROLL, 0, 0, 100, 200);
    SetScrollRange(w, SB_VERT, 0, 10, TRUE);
    // Returns the old position, 0, while 30 is stored as 10, the top of the range.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 30, TRUE), 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 10) << "kept within the range";
    // Puts the thumb back at the top of the track, so that y 100 lies below it and y 20 lies on
    // it.
    SetScrollPos(w, SB_VERT, 0, TRUE);
    int lo = -1, hi = -1;
    GetScrollRange(w, SB_VERT, &lo, &hi);
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, 10);
    struct Case {
        int y;  // a point of the bar, x 92
        WPARAM code;
    };
    // The bar is 200 high: arrows of 15 at both ends, the thumb at the top of the track.
    for (Case c : {Case{5, SB_LINEUP}, Case{195, SB_LINEDOWN}, Case{100, SB_PAGEDOWN}}) {
        Log().clear();
        w16::QueueInput({w16::Press(92, c.y), w16::Release(92, c.y)});
        w16::PumpMessages();
        std::vector<WPARAM> codes;
        for (const LoggedMessage& m : Log())
            if (m.hwnd == w && m.message == WM_VSCROLL) codes.push_back(m.wParam);
        // A click gives its action once and then SB_ENDSCROLL on release.
        EXPECT_EQ(codes, (std::vector<WPARAM>{c.code, SB_ENDSCROLL})) << "at " << c.y;
    }
    // Dragging the thumb to the far end tracks it and ends at the last position.
    Log().clear();
    w16::QueueInput({w16::Press(92, 20), w16::MoveTo(92, 100), w16::MoveTo(92, 190), w16::Release(92, 190)});
    w16::PumpMessages();
    std::vector<std::pair<WPARAM, int>> seen;
    for (const LoggedMessage& m : Log())
        if (m.hwnd == w && m.message == WM_VSCROLL) seen.emplace_back(m.wParam, LoX(m.lParam));
    // Must stop the test here, since the lines below index into the list and take its front and
    // back. The number of tracking messages is left open.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen.front().first, SB_THUMBTRACK);
    // The low word of lParam carries the position. Releasing at 190, past the end of the track at
    // 185, still gives 10.
    EXPECT_EQ(seen[seen.size() - 2], (std::pair<WPARAM, int>{SB_THUMBPOSITION, 10}));
    EXPECT_EQ(seen.back().first, SB_ENDSCROLL);
    // A range of one value hides the bar and gives its width to the client area.
    Log().clear();
    // The style bit is cleared along with the bar, and the wider client area is announced by one
    // WM_SIZE.
    SetScrollRange(w, SB_VERT, 0, 0, TRUE);
    RECT c;
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 100);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(MessagesOf(w, {WM_SIZE}).size(), 1u);
    // A real range brings the bar back, 100 - 15 = 85, even though no redraw is asked for.
    SetScrollRange(w, SB_VERT, 0, 5, FALSE);
    GetClientRect(w, &c);
    EXPECT_EQ(c.right, 85);
    DestroyWindow(w);
}

TEST_F(WindowsTest, AWindowsMenuBarTakesItsRowAndGoesWithTheWindow) {
    HWND w = Make(WS_OVERLAPPED | WS_VISIBLE, 0, 0, 200, 100);
    HWND child = Make(WS_CHILD, 0, 0, 10, 10, w);
    RECT before, after;
    GetClientRect(w, &before);
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 1, "&File");
    // The refused call must leave the menu usable, as the same handle is then given to w.
    EXPECT_FALSE(SetMenu(child, menu)) << "children have ids, not menus";
    ASSERT_TRUE(SetMenu(w, menu));
    EXPECT_EQ(GetMenu(w), menu);
    GetClientRect(w, &after);
    EXPECT_EQ(before.bottom - after.bottom, GetSystemMetrics(SM_CYMENU));
    EXPECT_EQ(w16::Count().menus, 1);
    // The menu belongs to the window once SetMenu succeeds, so the test does not destroy it
    // itself.
    DestroyWindow(w);
    EXPECT_EQ(w16::Count().menus, 0) << "destroying the window destroys its menu";
}

}  // namespace
