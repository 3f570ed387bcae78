// Choosing from a menu bar with the pointer and the keys, entering it from the
// keyboard (Alt, F10, mnemonics), the popup on the screen while it is open,
// and the Ctrl keys that menu items name.
#include "support/win16_fixture.h"

namespace {

constexpr UINT kOpen = 101, kSave = 102, kQuit = 103, kCopy = 201;
constexpr int kRow = 16;  // a popup's rows

// Each test gets a fresh window with a File and an Edit menu and drives it by queueing input
// steps, then pumping messages to play them. The handler set in SetUp notes what the window is
// told in commands_ and heard_. Tests compare these lists, the number of windows left and pixels
// of the bar.
class MenuBarTest : public Win16Test {
protected:
    void SetUp() override {
        Win16Test::SetUp();
        // File has four rows, counted from 0: Open 0, Save 1 (greyed), the separator 2 and Quit 3.
        // Item(row) and the arrow-key cases depend on this order, so a new item here shifts their
        // results.
        HMENU file = CreatePopupMenu();
        AppendMenu(file, MF_STRING, kOpen, "&Open...\tCtrl+O");
        AppendMenu(file, MF_STRING | MF_GRAYED, kSave, "&Save\tCtrl+S");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING, kQuit, "&Quit");
        HMENU edit = CreatePopupMenu();
        AppendMenu(edit, MF_STRING | MF_CHECKED, kCopy, "&Copy");
        HMENU bar = CreateMenu();
        AppendMenu(bar, MF_POPUP, file, "&File");
        AppendMenu(bar, MF_POPUP, edit, "&Edit");
        // From here the window owns bar, and through it both popups, so destroying the window
        // frees the menus and the tests destroy none themselves.
        window_ = CreateWindow(kClass, "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, bar, 0, nullptr);
        ASSERT_NE(window_, 0);
        Handle(window_, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND) commands_.push_back({wParam, lParam});
            if (message == WM_INITMENU || message == WM_INITMENUPOPUP) heard_.push_back(message);
            return std::nullopt;
        });
        w16::PumpMessages();
    }
    void TearDown() override {
        // The Alt+F4 test has already closed the window by now, hence the check.
        if (IsWindow(window_)) DestroyWindow(window_);
        Win16Test::TearDown();
    }

    // The File title's middle, and a row of its popup (which opens just below the bar).
    static POINT Title() { return At(w16::kFrameBorder + 14, w16::kFrameBorder + w16::kCaptionHeight + 8); }
    // Counts y down from the bar's top: row 0 gives 18 + 2 + 0 + 8 = 28 and row 3 gives 18 + 2 +
    // 48 + 8 = 76. The last 8, half a row, puts the pointer in the middle of the row. This holds
    // for a popup opened from the bar, not for the system menu.
    static POINT Item(int row) {
        return At(40, w16::kFrameBorder + w16::kCaptionHeight + 18 + 2 + row * kRow + kRow / 2);
    }
    static POINT At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

    void Key(int vk) { w16::QueueInput({w16::KeyDownStep(vk), w16::KeyUpStep(vk)}); }
    // A key pressed with Alt held, as a person types Alt+F.
    void AltKey(int vk) {
        w16::QueueInput({w16::KeyDownStep(VK_MENU), w16::KeyDownStep(vk), w16::KeyUpStep(vk), w16::KeyUpStep(VK_MENU)});
    }

    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> commands_;
    std::vector<UINT> heard_;
};

TEST_F(MenuBarTest, PressingATitleAndReleasingOnAnItemChoosesIt) {
    w16::QueueInput(
        {w16::Press(Title().x, Title().y), w16::MoveTo(Item(0).x, Item(0).y), w16::Release(Item(0).x, Item(0).y)});
    w16::PumpMessages();
    ASSERT_EQ(commands_.size(), 1u);
    EXPECT_EQ(commands_[0].first, kOpen);
    EXPECT_EQ(commands_[0].second, 0) << "a menu's command, not a control's";
    // The exact list also fixes the order and the count: the bar is announced once, then the popup
    // once, even though the pointer moved between press and release.
    EXPECT_EQ(heard_, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
    EXPECT_EQ(w16::Count().windows, 1) << "the popup is gone";
}

TEST_F(MenuBarTest, GreyedItemsSeparatorsAndClicksElsewhereChooseNothing) {
    w16::QueueInput({w16::Press(Title().x, Title().y), w16::Release(Item(1).x, Item(1).y)});  // Save is greyed
    w16::PumpMessages();
    w16::QueueInput({w16::Press(Title().x, Title().y), w16::Release(Title().x, Title().y),
                     w16::Press(Item(2).x, Item(2).y - 4), w16::Release(Item(2).x, Item(2).y - 4),  // the separator
                     w16::Press(300, 250), w16::Release(300, 250)});  // outside: the menus close
    w16::PumpMessages();
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(w16::Count().windows, 1);
}

TEST_F(MenuBarTest, TheKeysMoveThroughItemsAndTitles) {
    struct Case {
        std::vector<int> keys;
        std::vector<WPARAM> chosen;
    };
    // File is first opened by a click, which lights no item: one Down lights Open, a second Save,
    // and a third skips the separator to Quit. Right moves on to Edit, where Down and Enter pick
    // Copy. An empty list means that the menu ended without a command.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, {kOpen}},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {}},                // lit on the greyed Save
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {kQuit}},  // over the separator
        {{VK_UP, VK_RETURN}, {kQuit}},                      // round from the top
        {{VK_RIGHT, VK_DOWN, VK_RETURN}, {kCopy}},
        {{VK_LEFT, VK_LEFT, VK_DOWN, VK_RETURN}, {kOpen}},  // round the titles
        {{VK_DOWN, VK_ESCAPE, VK_RETURN}, {}},
    };
    for (const Case& c : cases) {
        commands_.clear();
        w16::QueueInput({w16::Press(Title().x, Title().y), w16::Release(Title().x, Title().y)});
        for (int vk : c.keys) Key(vk);
        // The click and the keys have to be queued together before this pump: with no desktop
        // attached, a menu whose input has run out closes instead of waiting for more.
        w16::PumpMessages();
        std::vector<WPARAM> chosen;
        for (auto& [id, _] : commands_) chosen.push_back(id);
        EXPECT_EQ(chosen, c.chosen) << "keys: " << c.keys.size();
        EXPECT_EQ(w16::Count().windows, 1);
    }
}

// The desktop sees the popup open over the window, with its title lit, then presses Escape.
struct Seen {
    COLORREF popup = 0, title = 0, check = 0;
    int waits = 0;
};
// Global because LookThenEscape is handed just an int and has no other way to give its readings to
// the test, which resets it before use.
Seen seen;
bool LookThenEscape(int) {
    // The first wait takes the readings and queues Escape, which is what ends the menu. A further
    // wait would just raise the count, and the test's check for exactly 1 would then fail.
    if (seen.waits++ == 0) {
        seen.popup = w16::ScreenPixel(150, 50);
        seen.title = w16::ScreenPixel(w16::kFrameBorder + 3, w16::kFrameBorder + w16::kCaptionHeight + 2);
        w16::QueueInput({w16::KeyDownStep(VK_ESCAPE), w16::KeyUpStep(VK_ESCAPE)});
    }
    return true;
}

TEST_F(MenuBarTest, AnOpenPopupIsOnTheScreenUntilItCloses) {
    const COLORREF under = Pixel(150, 50);
    seen = Seen{};
    w16::AttachDesktop(LookThenEscape);
    w16::QueueInput({w16::Press(Title().x, Title().y), w16::Release(Title().x, Title().y)});
    w16::PumpMessages();
    w16::AttachDesktop(nullptr);
    EXPECT_EQ(seen.waits, 1) << "with a desktop the open menu waits instead of closing";
    EXPECT_EQ(seen.popup, GetSysColor(COLOR_MENU));
    EXPECT_EQ(seen.title, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(Pixel(150, 50), under) << "what the popup covered is painted again";
    EXPECT_EQ(Pixel(w16::kFrameBorder + 3, w16::kFrameBorder + w16::kCaptionHeight + 2), GetSysColor(COLOR_MENU));
}

TEST_F(MenuBarTest, CtrlKeysNamedByItemsRunThemWhenEnabled) {
    struct Case {
        std::vector<int> held;
        int key;
        bool used;
        std::vector<WPARAM> chosen;
    };
    // What the item shows after its tab is what counts: Open's text ends in Ctrl+O and answers to
    // it, while Quit has no such part and leaves Ctrl+Q alone. A greyed item still takes its key,
    // so used is true while no command is sent.
    const Case cases[] = {
        {{VK_CONTROL}, 'O', true, {kOpen}},
        {{VK_CONTROL}, 'S', true, {}},             // greyed: used up, not run
        {{}, 'O', false, {}},                      // a plain letter is typing
        {{VK_CONTROL, VK_SHIFT}, 'O', false, {}},  // the item names no Shift
        {{VK_CONTROL}, 'Q', false, {}},            // Quit names no key
    };
    for (const Case& c : cases) {
        commands_.clear();
        SetFocus(window_);
        // The held keys stay down until after the loop, because the accelerator check has to find
        // Ctrl or Shift pressed at that moment.
        for (int vk : c.held) w16::QueueInput(w16::KeyDownStep(vk));
        w16::QueueInput(w16::KeyDownStep(c.key));
        bool used = false;
        MSG msg;
        // A message loop written out, because the test needs the answer of
        // TranslateMenuAccelerator. That call gets the tested key's WM_KEYDOWN, while the held
        // keys are dispatched as usual. The tested key is not dispatched even when the call
        // refuses it.
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_KEYDOWN && static_cast<int>(msg.wParam) == c.key) {
                used = w16::TranslateMenuAccelerator(window_, &msg);
                continue;
            }
            DispatchMessage(&msg);
        }
        w16::QueueInput(w16::KeyUpStep(c.key));
        for (int vk : c.held) w16::QueueInput(w16::KeyUpStep(vk));
        w16::PumpMessages();
        std::vector<WPARAM> chosen;
        for (auto& [id, _] : commands_) chosen.push_back(id);
        EXPECT_EQ(used, c.used) << static_cast<char>(c.key) << " with " << c.held.size() << " held";
        EXPECT_EQ(chosen, c.chosen) << static_cast<char>(c.key);
    }
}

TEST_F(MenuBarTest, TheSystemMenuIsTheWindowsOwnCopyAndSendsSysCommands) {
    HMENU menu = GetSystemMenu(window_, FALSE);
    ASSERT_NE(menu, 0);
    EXPECT_EQ(GetSystemMenu(window_, FALSE), menu) << "made once";
    std::vector<UINT> ids;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) ids.push_back(GetMenuItemID(menu, i));
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
    // Changed by its owner: a command of its own first.
    ASSERT_TRUE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND));
    ASSERT_TRUE(ModifyMenu(menu, 0, MF_BYPOSITION | MF_STRING, 0x0123, "&Options..."));
    std::vector<WPARAM> sys;
    Handle(window_, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND) {
            sys.push_back(wParam);
            return 0;
        }
        return std::nullopt;
    });
    const POINT box = At(w16::kFrameBorder + 6, w16::kFrameBorder + 6);
    // This popup opens under the caption, over the bar, so the middle of its first row is 1 + 8 =
    // 9 below the bar's top, where Item(0) lies 28 below.
    const POINT first = At(40, w16::kFrameBorder + w16::kCaptionHeight + 1 + 8);
    w16::QueueInput({w16::Press(box.x, box.y), w16::Release(box.x, box.y), w16::Press(first.x, first.y),
                     w16::Release(first.x, first.y)});
    w16::PumpMessages();
    EXPECT_EQ(sys, std::vector<WPARAM>{0x0123});
    EXPECT_TRUE(commands_.empty()) << "a system menu item is no WM_COMMAND";
    // Passing TRUE throws the changed copy away and returns no handle; the next call with FALSE
    // makes a new one.
    EXPECT_EQ(GetSystemMenu(window_, TRUE), 0);
    EXPECT_NE(GetSystemMenu(window_, FALSE), menu) << "reverted: a fresh copy next time";
}

// Keys as a person gives them: kAlt is Alt pressed and let go on its own,
// kAltWith + 'F' is Alt+F, kClick a click in the client area.
constexpr int kAlt = 0x1000, kAltWith = 0x2000, kClick = 0x4000;

TEST_F(MenuBarTest, TheKeysEnterTheMenuBarAndChooseFromIt) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<WPARAM> chosen;
        int beeps = 0;
    };
    // A popup opened from the keyboard has its first item lit, so Alt, Down, Enter picks Open.
    // Several cases end in Down and Enter to reveal the state they left: after a second Escape
    // these keys reach no menu and choose nothing. In the Z case Open stays lit, Down moves to the
    // greyed Save, and Enter again chooses nothing.
    const Case cases[] = {
        {"Alt, Down opens File with Open lit", {kAlt, VK_DOWN, VK_RETURN}, {kOpen}},
        {"F10, Right, Down: Edit's first item", {VK_F10, VK_RIGHT, VK_DOWN, VK_RETURN}, {kCopy}},
        {"Enter opens the lit title", {kAlt, VK_RETURN, VK_RETURN}, {kOpen}},
        {"Up opens it with the last item lit", {kAlt, VK_UP, VK_RETURN}, {kQuit}},
        {"Left goes round the titles", {kAlt, VK_LEFT, VK_DOWN, VK_RETURN}, {kCopy}},
        {"the greyed Save is lit, not chosen", {kAlt, VK_DOWN, VK_DOWN, VK_RETURN}, {}},
        {"Down skips the separator", {kAlt, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {kQuit}},
        {"Right in an open popup opens the next", {kAlt, VK_DOWN, VK_RIGHT, VK_RETURN}, {kCopy}},
        {"Alt+E opens Edit with Copy lit", {kAltWith + 'E', VK_RETURN}, {kCopy}},
        {"a title's letter on the bar", {kAlt, 'E', VK_RETURN}, {kCopy}},
        {"an item's letter chooses it", {kAltWith + 'F', 'Q'}, {kQuit}},
        {"the letter of a greyed item lights it only", {kAltWith + 'F', 'S', VK_RETURN}, {}},
        {"a letter no item has beeps", {kAltWith + 'F', 'Z', VK_DOWN, VK_RETURN}, {}, 1},
        {"Alt with a letter no title has beeps", {kAltWith + 'X', VK_DOWN, VK_RETURN}, {}, 1},
        {"Escape goes back to the bar", {kAlt, VK_DOWN, VK_ESCAPE, VK_RIGHT, VK_DOWN, VK_RETURN}, {kCopy}},
        {"a second Escape leaves it", {kAlt, VK_DOWN, VK_ESCAPE, VK_ESCAPE, VK_DOWN, VK_RETURN}, {}},
        {"Escape from Alt+F leaves File's title lit", {kAltWith + 'F', VK_ESCAPE, VK_DOWN, VK_RETURN}, {kOpen}},
        {"Alt again leaves the bar", {kAlt, kAlt, VK_DOWN, VK_RETURN}, {}},
        {"F10 again leaves it", {VK_F10, VK_F10, VK_DOWN, VK_RETURN}, {}},
        {"Alt held through a click is no menu key", {kClick, VK_DOWN, VK_RETURN}, {}},
    };
    for (const Case& c : cases) {
        commands_.clear();
        SetFocus(window_);
        const int beeps = w16::BeepCount();
        for (int k : c.keys) {
            // kAlt and kClick are compared whole, and neither contains the 0x2000 bit, so the test
            // for kAltWith picks out just the Alt-plus-key entries. Plain virtual keys fall
            // through to the end.
            if (k == kAlt) {
                Key(VK_MENU);
            } else if (k == kClick) {
                // The click comes between Alt's press and release, which stops the release from
                // entering the bar; the following Down and Enter then choose nothing.
                w16::QueueInput({w16::KeyDownStep(VK_MENU), w16::Press(200, 150), w16::Release(200, 150),
                                 w16::KeyUpStep(VK_MENU)});
            } else if (k & kAltWith) {
                AltKey(k & 0xFF);
            } else {
                Key(k);
            }
        }
        w16::PumpMessages();
        std::vector<WPARAM> chosen;
        for (auto& [id, _] : commands_) chosen.push_back(id);
        EXPECT_EQ(chosen, c.chosen) << c.name;
        EXPECT_EQ(w16::BeepCount() - beeps, c.beeps) << c.name;
        EXPECT_EQ(w16::Count().windows, 1) << c.name << ": no popup is left";
        EXPECT_EQ(GetCapture(), 0) << c.name;
        EXPECT_EQ(Pixel(w16::kFrameBorder + 3, w16::kFrameBorder + w16::kCaptionHeight + 2), GetSysColor(COLOR_MENU))
            << c.name << ": no title stays lit";
    }
}

TEST_F(MenuBarTest, FromAChildWithTheFocusTheKeysReachTheTopLevelWindow) {
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, window_);
    SetFocus(child);
    commands_.clear();
    Key(VK_MENU);
    Key(VK_DOWN);
    Key(VK_RETURN);
    AltKey('F');
    Key('Q');
    w16::PumpMessages();
    std::vector<WPARAM> chosen;
    for (auto& [id, _] : commands_) chosen.push_back(id);
    EXPECT_EQ(chosen, (std::vector<WPARAM>{kOpen, kQuit}));
    EXPECT_TRUE(IsWindow(child));
    // Alt+F4 in the child closes the top-level window, not the child.
    std::vector<WPARAM> sys;
    Handle(window_, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND) sys.push_back(wParam);
        // Leaves SC_CLOSE to the default handling, so that window_ really closes, unlike the
        // handlers that answer 0.
        return std::nullopt;
    });
    SetFocus(child);
    AltKey(VK_F4);
    w16::PumpMessages();
    EXPECT_EQ(sys, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_FALSE(IsWindow(window_));
}

// What the desktop sees at each wait of a menu entered from the keys.
struct KeyedLook {
    COLORREF title = 0, underline = 0, belowUnderline = 0, popup = 0, firstRow = 0;
};
std::vector<KeyedLook> keyedLooks;
std::vector<int> keyedAnswers;  // the key the desktop presses at each wait
bool LookThenPress(int) {
    const int bar = w16::kFrameBorder + w16::kCaptionHeight;
    KeyedLook look;
    look.title = w16::ScreenPixel(w16::kFrameBorder + 3, bar + 2);
    // "File": the F at x 12, its text 2 below the bar's top, the underline on the baseline (ascent 9).
    look.underline = w16::ScreenPixel(13, bar + 2 + 9);
    look.belowUnderline = w16::ScreenPixel(13, bar + 2 + 10);
    look.popup = w16::ScreenPixel(150, 50);
    // Rows start 18 + 2 = 20 below the bar's top, so 23 is inside row 0; the pixel shows whether
    // that row is lit.
    look.firstRow = w16::ScreenPixel(12, bar + 18 + 2 + 3);
    keyedLooks.push_back(look);
    // The look is stored first, so the size is the number of this wait and size - 1 picks its key.
    // With three answers a fourth look makes 4 > 3 and returns false instead of reading past the
    // end of keyedAnswers.
    if (keyedLooks.size() > keyedAnswers.size()) return false;
    const int vk = keyedAnswers[keyedLooks.size() - 1];
    w16::QueueInput({w16::KeyDownStep(vk), w16::KeyUpStep(vk)});
    return true;
}

TEST_F(MenuBarTest, FromTheKeysTheTitleIsLitThenItsPopupWithTheFirstItem) {
    const COLORREF under = Pixel(150, 50);
    const int bar = w16::kFrameBorder + w16::kCaptionHeight;
    EXPECT_EQ(Pixel(13, bar + 2 + 9), GetSysColor(COLOR_MENUTEXT)) << "File's F is underlined on the bar";
    EXPECT_EQ(Pixel(13, bar + 2 + 10), GetSysColor(COLOR_MENU));
    keyedLooks.clear();
    keyedAnswers = {VK_DOWN, VK_ESCAPE, VK_ESCAPE};
    w16::AttachDesktop(LookThenPress);
    SetFocus(window_);
    Key(VK_MENU);
    w16::PumpMessages();
    w16::AttachDesktop(nullptr);
    ASSERT_EQ(keyedLooks.size(), 3u) << "lit title, open popup, lit title again; the second Escape leaves";
    // Alt: File's title lit, no popup.
    EXPECT_EQ(keyedLooks[0].title, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(keyedLooks[0].underline, GetSysColor(COLOR_HIGHLIGHTTEXT)) << "the underline in the lit title's ink";
    EXPECT_EQ(keyedLooks[0].belowUnderline, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(keyedLooks[0].popup, under);
    // Down: the popup, its first row lit.
    EXPECT_EQ(keyedLooks[1].title, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(keyedLooks[1].popup, GetSysColor(COLOR_MENU));
    EXPECT_EQ(keyedLooks[1].firstRow, GetSysColor(COLOR_HIGHLIGHT));
    // Escape: back to the lit title, the popup gone.
    EXPECT_EQ(keyedLooks[2].title, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(keyedLooks[2].popup, under);
    EXPECT_TRUE(commands_.empty());
    EXPECT_EQ(Pixel(w16::kFrameBorder + 3, bar + 2), GetSysColor(COLOR_MENU));
}

TEST_F(MenuBarTest, AltSpaceOpensTheControlMenuOfTheWindowWithTheFocus) {
    struct Case {
        const char* name;
        bool inChild;
        std::vector<int> keys;
        std::vector<WPARAM> childSys, topSys;
    };
    // The menu opens with Restore lit, so Enter sends SC_RESTORE, and one Down first reaches Move.
    // After Escape the Enter finds no menu, and both lists stay empty.
    const Case cases[] = {
        {"the active document window's", true, {VK_RETURN}, {SC_RESTORE}, {}},
        {"its Close by letter", true, {'C'}, {SC_CLOSE}, {}},
        {"the top-level window's own", false, {VK_DOWN, VK_RETURN}, {}, {SC_MOVE}},
        {"Escape closes it", true, {VK_ESCAPE, VK_RETURN}, {}, {}},
    };
    for (const Case& c : cases) {
        // A new child for each case, destroyed at its end, keeps the count at two windows. It
        // needs WS_SYSMENU and a caption to have a control menu at all.
        HWND child = Make(WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, 20, 20, 200, 120, window_);
        std::vector<WPARAM> childSys, topSys;
        auto watch = [](std::vector<WPARAM>* into) {
            return [into](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
                // SC_KEYMENU is the command with which the keyboard opens a menu; it must reach
                // the default handling or the control menu would not appear.
                if (message != WM_SYSCOMMAND || wParam == SC_KEYMENU) return std::nullopt;
                into->push_back(wParam);
                // Answering 0 stops the command after it is noted; otherwise SC_CLOSE would
                // destroy the child before the windows are counted.
                return 0;
            };
        };
        Handle(child, watch(&childSys));
        Handle(window_, watch(&topSys));
        SetFocus(c.inChild ? child : window_);
        AltKey(VK_SPACE);
        for (int k : c.keys) Key(k);
        w16::PumpMessages();
        EXPECT_EQ(childSys, c.childSys) << c.name;
        EXPECT_EQ(topSys, c.topSys) << c.name;
        EXPECT_EQ(w16::Count().windows, 2) << c.name;
        DestroyWindow(child);
    }
}

}  // namespace
