// The control menus of the module's windows: the control box holds the
// module's menu of the window's type, and its Options item reaches the
// window as the menu bar's commands do.
#include "support/module_fixture.h"

#include <kelvarin/messages.h>

namespace {

std::vector<intptr_t> commands;  // p1 of every message 13 the windows got

int16_t WatchingXMessage(HWND window, HandlerMessage* message) {
    if (message->code == kMsgMenuCommand) commands.push_back(message->p1);
    return XMESSAGE(window, message);
}

class ControlMenuTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(LoadModuleCode(WatchingXMessage));
        commands.clear();
        ASSERT_EQ(kv::OpenModuleWindow(kTypeLIBR, nullptr, &window_), 0);
        ShowWindow(window_, SW_SHOWNORMAL);
        HostMoveWindow(window_, 20, 20, 1);
        w16::PumpMessages();
    }
    void TearDown() override {
        if (IsWindow(window_)) HostCloseWindow(window_);
        HostTest::TearDown();
    }

    // The control box, at the caption's left, and the rows of the menu it opens below itself.
    POINT Box() const {
        RECT r;
        GetWindowRect(window_, &r);
        return {static_cast<int16_t>(r.left + w16::kFrameBorder + 6),
                static_cast<int16_t>(r.top + w16::kFrameBorder + 6)};
    }
    POINT Row(int row, int separatorsAbove = 0) const {
        RECT r;
        GetWindowRect(window_, &r);
        return {static_cast<int16_t>(r.left + 40),
                static_cast<int16_t>(r.top + w16::kFrameBorder + w16::kCaptionHeight + 1 + row * 16 +
                                     separatorsAbove * 8 + 8)};
    }

    HWND window_ = 0;
};

TEST_F(ControlMenuTest, TheControlBoxHoldsTheModulesMenuOfTheWindowsType) {
    HMENU menu = GetSystemMenu(window_, FALSE);
    ASSERT_NE(menu, 0);
    std::vector<std::pair<UINT, std::string>> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = "";
        GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        items.push_back({GetMenuItemID(menu, i), text});
    }
    const std::vector<std::pair<UINT, std::string>> expected = {
        {kCmdWindowOptions, "&Options..."},
        {0, ""},
        {SC_RESTORE, "&Restore"},
        {SC_MOVE, "&Move"},
        {SC_SIZE, "&Size"},
        {SC_MINIMIZE, "Mi&nimize"},
        {0, ""},
        {SC_CLOSE, "&Close\tCtrl+F4"},
    };
    EXPECT_EQ(items, expected);
}

TEST_F(ControlMenuTest, ItsModuleCommandReachesTheWindowAndTheRestStayWithTheWindowManager) {
    // Options: message 13 with command 579.
    w16::QueueInput({w16::Press(Box().x, Box().y), w16::Release(Box().x, Box().y), w16::Press(Row(0).x, Row(0).y),
                     w16::Release(Row(0).x, Row(0).y)});
    w16::PumpMessages();
    EXPECT_EQ(commands, std::vector<intptr_t>{kCmdWindowOptions});
    // Minimize: the window manager's; the module hears no command.
    commands.clear();
    const POINT minimize = Row(4, 1);
    w16::QueueInput({w16::Press(Box().x, Box().y), w16::Release(Box().x, Box().y), w16::Press(minimize.x, minimize.y),
                     w16::Release(minimize.x, minimize.y)});
    w16::PumpMessages();
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(IsIconic(window_)) << "SC_MINIMIZE was carried out";
}

}  // namespace
