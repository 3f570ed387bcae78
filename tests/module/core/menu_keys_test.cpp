// The host's menu bar from the keyboard as a person at the desktop uses it:
// Alt or F10 and the arrows, Alt with a title's letter, an item's letter;
// Ctrl+F4 closing the active window through its control menu (asking about
// unsaved changes first); and the main window's title naming the document.
#include "support/edit_fixture.h"
#include "edits/mark_modified.h"

#include <kelvarin/messages.h>

#include <filesystem>

namespace {

std::vector<intptr_t> commands;  // p1 of every message 13 the windows got
int menuStates = 0;              // message 12s

int16_t WatchingXMessage(HWND window, HandlerMessage* message) {
    if (message->code == kMsgMenuCommand) commands.push_back(message->p1);
    if (message->code == kMsgMenuState) ++menuStates;
    return XMESSAGE(window, message);
}

// Keys as a person gives them: kAlt is Alt pressed and let go alone, kAltWith + 'E' is Alt+E.
constexpr int kAlt = 0x1000, kAltWith = 0x2000, kCtrlWith = 0x4000;

class MenuKeysTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        kv::UnloadModule();
        ASSERT_TRUE(LoadModuleCode(WatchingXMessage));
        commands.clear();
        menuStates = 0;
        window_ = OpenLibrary();
        AppendMany(Instance(window_)->items, 3);
        ShowWindow(window_, SW_SHOWNORMAL);
        HostMoveWindow(window_, 20, 20, 1);
        HostSelectWindow(window_);
        Pump();
    }

    static void Keys(const std::vector<int>& keys) {
        for (int k : keys) {
            std::vector<int> held;
            if (k == kAlt) {
                k = VK_MENU;
            } else if (k & kAltWith) {
                held.push_back(VK_MENU);
            } else if (k & kCtrlWith) {
                held.push_back(VK_CONTROL);
            }
            const int vk = k & 0xFF;
            for (int h : held) w16::QueueInput(w16::KeyDownStep(h));
            w16::QueueInput({w16::KeyDownStep(vk), w16::KeyUpStep(vk)});
            for (int h : held) w16::QueueInput(w16::KeyUpStep(h));
        }
    }
    // As the desktop's loop dispatches: the Ctrl keys of the menus first.
    static void Pump() { w16::PumpMessagesWithMenuKeys(HostGetFrameWindow()); }
    static void MarkModified(HWND window) { HostSendWindowMessage(window, kMsgSetModified, 1, 0, 0, 0); }
    static bool Modified(HWND window) { return HostSendWindowMessage(window, kMsgIsModified, 0, 0, 0, 0) != 0; }
    static int Questions() {
        int n = 0;
        for (const kv::JournalEntry& e : kv::Journal())
            n += e.kind == kv::JournalKind::Alert && e.code == kv::kAskDialog;
        return n;
    }
    static std::string FrameTitle() {
        char text[256] = "";
        GetWindowText(HostGetFrameWindow(), text, sizeof text);
        return text;
    }

    HWND window_ = 0;
};

TEST_F(MenuKeysTest, TheKeysChooseFromTheHostsMenusWhatTheActiveWindowOffers) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::vector<intptr_t> commands;  // the message 13s the module hears
        size_t windows;                  // module windows after
        bool barMenus = true;            // the host's menu bar, which asks the window first (message 12)
    };
    const Case cases[] = {
        {"Alt, Down, Enter: File's first item opens a new library", {kAlt, VK_DOWN, VK_RETURN}, {}, 2},
        {"F10, Right, Down, Enter: Edit's Undo, greyed with nothing to undo", {VK_F10, VK_RIGHT, VK_DOWN, VK_RETURN},
         {},
         1},
        {"Alt+E, A: Select All", {kAltWith + 'E', 'A'}, {kCmdSelectAll}, 1},
        {"Alt, E, Up, Up, Up: Select All, over the separator", {kAlt, 'E', VK_UP, VK_UP, VK_RETURN}, {kCmdSelectAll}, 1},
        {"Alt+C, R: Rename, greyed with nothing selected", {kAltWith + 'C', 'R', VK_RETURN}, {}, 1},
        {"Alt+E, Escape, Escape: nothing", {kAltWith + 'E', VK_ESCAPE, VK_ESCAPE, VK_RETURN}, {}, 1},
        {"Alt+Space, Enter: the window's control menu, Options", {kAltWith + VK_SPACE, VK_RETURN},
         {kCmdWindowOptions},
         1,
         false},
    };
    for (const Case& c : cases) {
        commands.clear();
        menuStates = 0;
        HostSelectWindow(window_);
        Keys(c.keys);
        Pump();
        EXPECT_EQ(commands, c.commands) << c.name;
        if (c.barMenus) {
            EXPECT_GE(menuStates, 1) << c.name << ": the menus asked the window what it offers";
        }
        EXPECT_EQ(kv::ModuleWindows().size(), c.windows) << c.name;
        for (HWND w : kv::ModuleWindows()) {
            if (w != window_) HostCloseWindow(w);
        }
        SendMessage(ListBox(window_), LB_SETSEL, FALSE, -1);
        ReadRowSelection(window_, Instance(window_)->items);
    }
}

TEST_F(MenuKeysTest, CtrlF4ClosesTheActiveWindowAskingFirstAboutUnsavedChanges) {
    struct Case {
        const char* name;
        bool modified;
        int answer;  // the button pressed, 0 when no question is expected
        bool stillOpen;
    };
    const Case cases[] = {
        {"unchanged: closed without a question", false, 0, false},
        {"changed, Cancel: kept, still changed", true, IDCANCEL, true},
        {"changed, No: closed", true, IDNO, false},
    };
    for (const Case& c : cases) {
        kv::ClearJournal();
        HWND other = OpenLibrary();
        ShowWindow(other, SW_SHOWNORMAL);
        HostSelectWindow(other);
        if (c.modified) MarkModified(other);
        if (c.answer) w16::ScriptDialog(kv::kAskDialog, {w16::PressAction(c.answer)});
        Keys({kCtrlWith + VK_F4});
        Pump();
        EXPECT_EQ(Questions(), c.answer ? 1 : 0) << c.name;
        EXPECT_EQ(IsWindow(other) != FALSE, c.stillOpen) << c.name;
        EXPECT_TRUE(IsWindow(window_)) << c.name << ": only the active window";
        if (IsWindow(other)) {
            EXPECT_TRUE(Modified(other)) << c.name << ": nothing was lost";
            HostSendWindowMessage(other, kMsgSetModified, 0, 0, 0, 0);
            HostCloseWindow(other);
        }
    }
    // The control box's Close is the same close: a changed library asks.
    MarkModified(window_);
    w16::ScriptDialog(kv::kAskDialog, {w16::PressAction(IDCANCEL)});
    RECT r;
    GetWindowRect(window_, &r);
    const int16_t x = static_cast<int16_t>(r.left + w16::kFrameBorder + 6), y = static_cast<int16_t>(r.top + w16::kFrameBorder + 6);
    w16::QueueInput({w16::DoubleClickAt(x, y)});
    Pump();
    EXPECT_EQ(Questions(), 1);
    EXPECT_TRUE(IsWindow(window_));
    HostSendWindowMessage(window_, kMsgSetModified, 0, 0, 0, 0);
}

TEST_F(MenuKeysTest, TheMainWindowsTitleNamesTheActiveDocument) {
    EXPECT_EQ(FrameTitle(), kv::kFrameTitle) << "not before the host's loop says";
    kv::UpdateFrameTitle();
    char name[256] = "";
    HostSendWindowMessage(window_, kMsgDocumentName, reinterpret_cast<intptr_t>(name), 0, 0, 0);
    ASSERT_NE(name[0], '\0');
    EXPECT_EQ(FrameTitle(), std::string(kv::kFrameTitle) + " - " + name);
    HostCloseWindow(window_);
    kv::UpdateFrameTitle();
    EXPECT_EQ(FrameTitle(), kv::kFrameTitle);
}

// What the desktop sees while the menu that Alt+F opened waits for the person.
struct Look {
    COLORREF title = 0, firstRow = 0, secondRow = 0;
    int waits = 0;
};
Look look;
bool LookThenLeave(int) {
    if (look.waits++ > 0) return false;
    const int bar = w16::kFrameBorder + w16::kCaptionHeight;
    look.title = w16::ScreenPixel(w16::kFrameBorder + 3, bar + 2);
    // The popup opens below File's title; its rows are 16 high, the first 1 below its top.
    look.firstRow = w16::ScreenPixel(w16::kFrameBorder + 5, bar + 18 + 1 + 4);
    look.secondRow = w16::ScreenPixel(w16::kFrameBorder + 5, bar + 18 + 1 + 16 + 4);
    std::filesystem::create_directories(BuildTreePath("pictures"));
    EXPECT_TRUE(w16::SaveScreenPng(BuildTreePath("pictures/menu_by_keys.png")));
    w16::QueueInput({w16::KeyDownStep(VK_ESCAPE), w16::KeyUpStep(VK_ESCAPE), w16::KeyDownStep(VK_ESCAPE),
                     w16::KeyUpStep(VK_ESCAPE)});
    return true;
}

TEST_F(MenuKeysTest, AMenuOpenedByItsLetterShowsItsFirstItemLit) {
    look = Look{};
    w16::AttachDesktop(LookThenLeave);
    Keys({kAltWith + 'F'});
    Pump();
    w16::AttachDesktop(nullptr);
    EXPECT_EQ(look.waits, 1);
    EXPECT_EQ(look.title, GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(look.firstRow, GetSysColor(COLOR_HIGHLIGHT)) << "New Library lit";
    EXPECT_EQ(look.secondRow, GetSysColor(COLOR_MENU));
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(kv::ModuleWindows().size(), 1u);
}

}  // namespace
