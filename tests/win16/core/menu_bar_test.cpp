// Choosing from a menu bar with the pointer and the keys, the popup on the
// screen while it is open, and the Ctrl keys that menu items name.
#include "win16_fixture.h"

namespace {

constexpr UINT kOpen = 101, kSave = 102, kQuit = 103, kCopy = 201;
constexpr int kRow = 16;  // a popup's rows

class MenuBarTest : public Win16Test {
protected:
    // The menu is built before the window because CreateWindow takes the bar as an argument. The
    // popups hang from the bar by AppendMenu with MF_POPUP, where their handles stand in the place
    // of an id.
    void SetUp() override {
        Win16Test::SetUp();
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
        window_ = CreateWindow(kClass, "Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0, bar, 0, nullptr);
        ASSERT_NE(window_, 0);
        // The handler records and returns nullopt without a result of its own, so choosing an item
        // is seen but not answered here. It writes to members through this, so the fixture has to
        // outlive the window.
        Handle(window_, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND) commands_.push_back({wParam, lParam});
            if (message == WM_INITMENU || message == WM_INITMENUPOPUP) heard_.push_back(message);
            return std::nullopt;
        });
        // Messages left from creating the window are handled here, so each test starts with a
        // drained queue and a painted window.
        w16::PumpMessages();
    }
    void TearDown() override {
        // When SetUp fails its assertion window_ is still 0, and a test may have destroyed the
        // window itself; IsWindow covers both.
        if (IsWindow(window_)) DestroyWindow(window_);
        Win16Test::TearDown();
    }

    // The File title's middle, and a row of its popup (which opens just below the bar).
    static POINT Title() { return At(w16::kFrameBorder + 14, w16::kFrameBorder + w16::kCaptionHeight + 8); }
    // Gives the middle of a row. The 18 + 2 leads from the foot of the caption to the top of row
    // 0, and then come the whole rows and half a row: row 0 lies 20 + 0 + 8 = 28 pixels below the
    // caption, row 1 lies 44 below and row 2 lies 60 below.
    static POINT Item(int row) {
        return At(40, w16::kFrameBorder + w16::kCaptionHeight + 18 + 2 + row * kRow + kRow / 2);
    }
    // The casts make the narrowing to 16 bits explicit, which a braced initializer would otherwise
    // refuse for an int.
    static POINT At(int x, int y) { return {static_cast<int16_t>(x), static_cast<int16_t>(y)}; }

    // Only queues the stroke; nothing reacts to it until the test pumps messages.
    void Key(int vk) { w16::QueueInput({w16::KeyDownStep(vk), w16::KeyUpStep(vk)}); }

    HWND window_ = 0;
    std::vector<std::pair<WPARAM, LPARAM>> commands_;
    std::vector<UINT> heard_;
};

TEST_F(MenuBarTest, PressingATitleAndReleasingOnAnItemChoosesIt) {
    // One drag with the button held down throughout. All of it is queued before the pump, since
    // without a desktop an open menu closes when its input runs out.
    w16::QueueInput(
        {w16::Press(Title().x, Title().y), w16::MoveTo(Item(0).x, Item(0).y), w16::Release(Item(0).x, Item(0).y)});
    w16::PumpMessages();
    ASSERT_EQ(commands_.size(), 1u);
    EXPECT_EQ(commands_[0].first, kOpen);
    EXPECT_EQ(commands_[0].second, 0) << "a menu's command, not a control's";
    // Compared as a whole, so this checks the order and also that each message came once: the menu
    // is announced before its popup.
    EXPECT_EQ(heard_, (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP}));
    EXPECT_EQ(w16::Count().windows, 1) << "the popup is gone";
}

TEST_F(MenuBarTest, GreyedItemsSeparatorsAndClicksElsewhereChooseNothing) {
    w16::QueueInput({w16::Press(Title().x, Title().y), w16::Release(Item(1).x, Item(1).y)});  // Save is greyed
    w16::PumpMessages();
    // Pressing and releasing on the title leaves the popup open, so the next press lands on it.
    // Row 2 starts 20 + 2 * 16 = 52 pixels below the caption and Item(2) is at 60; taking off 4
    // gives 56, close to the row's top, where a separator thinner than a text row is still hit.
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
    // Each case starts with the File popup open and nothing lit, so the first Down lights Open and
    // the first Up goes round to Quit. There are two titles, so Left twice goes from File to Edit
    // and back to File. Escape closes the popup, and the Return after it finds nothing to choose.
    const Case cases[] = {
        {{VK_DOWN, VK_RETURN}, {kOpen}},
        {{VK_DOWN, VK_DOWN, VK_RETURN}, {}},                // lit on the greyed Save
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}, {kQuit}},  // over the separator
        {{VK_UP, VK_RETURN}, {kQuit}},                      // round from the top
        {{VK_RIGHT, VK_DOWN, VK_RETURN}, {kCopy}},
        {{VK_LEFT, VK_LEFT, VK_DOWN, VK_RETURN}, {kOpen}},  // round the titles
        {{VK_DOWN, VK_ESCAPE, VK_RETURN}, {}},
    };
    // All cases share one window, so the commands are cleared first, and the window count at the
    // end shows that no popup is left open for the next case.
    for (const Case& c : cases) {
        commands_.clear();
        // A click on the title opens the popup and leaves it open for the keys, which are queued
        // behind it and handled in the same pump.
        w16::QueueInput({w16::Press(Title().x, Title().y), w16::Release(Title().x, Title().y)});
        for (int vk : c.keys) Key(vk);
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
// LookThenEscape is a plain function with no captures, so what it sees is handed to the test
// through this global.
Seen seen;
bool LookThenEscape(int) {
    // Only the first wait samples the screen and sends Escape. Later waits would still be counted,
    // which lets the test tell one wait from several.
    if (seen.waits++ == 0) {
        seen.popup = w16::ScreenPixel(150, 50);
        // A point near the title's left edge and top, clear of its letters, so that it shows the
        // title's background.
        seen.title = w16::ScreenPixel(w16::kFrameBorder + 3, w16::kFrameBorder + w16::kCaptionHeight + 2);
        w16::QueueInput({w16::KeyDownStep(VK_ESCAPE), w16::KeyUpStep(VK_ESCAPE)});
    }
    return true;
}

TEST_F(MenuBarTest, AnOpenPopupIsOnTheScreenUntilItCloses) {
    // Taken before the menu opens, as the reference for what has to be back at the same point
    // after it closes.
    const COLORREF under = Pixel(150, 50);
    // The global outlives a test, so a repeated run would otherwise begin with waits already above
    // 0 and never look.
    seen = Seen{};
    w16::AttachDesktop(LookThenEscape);
    w16::QueueInput({w16::Press(Title().x, Title().y), w16::Release(Title().x, Title().y)});
    w16::PumpMessages();
    // Detached before the checks, so that a failure leaves no callback behind for later tests.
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
    // Whether the key was used and what it ran are checked apart, because they can differ: Ctrl+S
    // is taken by the menu although the greyed Save sends no command.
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
        // The held keys stay down until after the loop, so Ctrl or Shift still counts as pressed
        // when the letter is translated.
        for (int vk : c.held) w16::QueueInput(w16::KeyDownStep(vk));
        w16::QueueInput(w16::KeyDownStep(c.key));
        bool used = false;
        MSG msg;
        while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
            // Only the letter's own key press is offered to the menu; the presses of the held keys
            // are dispatched as usual. The continue keeps the letter from DispatchMessage whether
            // or not the menu used it.
            if (msg.message == WM_KEYDOWN && static_cast<int>(msg.wParam) == c.key) {
                used = w16::TranslateMenuAccelerator(window_, &msg);
                continue;
            }
            DispatchMessage(&msg);
        }
        // Released in every case, or a held Ctrl would carry over into the next one. The pump
        // after it comes before commands_ is read.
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
    // The 0 between SC_MAXIMIZE and SC_CLOSE is the separator, which has no id of its own.
    EXPECT_EQ(ids, (std::vector<UINT>{SC_RESTORE, SC_MOVE, SC_SIZE, SC_MINIMIZE, SC_MAXIMIZE, 0, SC_CLOSE}));
    // Changed by its owner: a command of its own first.
    ASSERT_TRUE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND));
    EXPECT_FALSE(DeleteMenu(menu, SC_MAXIMIZE, MF_BYCOMMAND));
    // Position 0 held SC_RESTORE. Replacing it puts the new command in the first row, which is
    // where the test clicks below.
    ASSERT_TRUE(ModifyMenu(menu, 0, MF_BYPOSITION | MF_STRING, 0x0123, "&Options..."));
    std::vector<WPARAM> sys;
    Handle(window_, [&](HWND, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_SYSCOMMAND) {
            sys.push_back(wParam);
            // Answering 0 ends the handling of the command here, after its whole wParam has been
            // noted.
            return 0;
        }
        return std::nullopt;
    });
    // A point in the left end of the caption, on the box that opens the system menu. The popup
    // hangs just below the caption, and 1 + 8 reaches the middle of its first row.
    const POINT box = At(w16::kFrameBorder + 6, w16::kFrameBorder + 6);
    const POINT first = At(40, w16::kFrameBorder + w16::kCaptionHeight + 1 + 8);
    w16::QueueInput({w16::Press(box.x, box.y), w16::Release(box.x, box.y), w16::Press(first.x, first.y),
                     w16::Release(first.x, first.y)});
    w16::PumpMessages();
    EXPECT_EQ(sys, std::vector<WPARAM>{0x0123});
    EXPECT_TRUE(commands_.empty()) << "a system menu item is no WM_COMMAND";
    // Passing TRUE throws the changed copy away and returns 0 in place of a handle, so menu must
    // not be used from here on except for comparing.
    EXPECT_EQ(GetSystemMenu(window_, TRUE), 0);
    EXPECT_NE(GetSystemMenu(window_, FALSE), menu) << "reverted: a fresh copy next time";
}

}  // namespace
