// Menus: the Windows menu template, item states by command and by
// position, and that destroying a menu takes its popups with it.
#include <gtest/gtest.h>
#include <win16/headless.h>
#include <win16/windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Builds a menu template: the header, then items as (flags, id, text).
class TemplateBuilder {
public:
    // Both header words are 0, so the first item follows directly at byte 4.
    TemplateBuilder() {
        Word(0);  // version
        Word(0);  // bytes to the first item
    }
    TemplateBuilder& Item(UINT flags, UINT id, const std::string& text) {
        Word(flags);
        // A popup entry has no id field: its own items follow its text at once, up to the one
        // marked MF_END. Writing an id here would put the reader off by two bytes for the rest of
        // the template.
        if (!(flags & MF_POPUP)) Word(id);
        for (char c : text) bytes_.push_back(static_cast<uint8_t>(c));
        bytes_.push_back(0);
        return *this;
    }
    TemplateBuilder& Popup(UINT flags, const std::string& text) { return Item(flags | MF_POPUP, 0, text); }
    const void* data() const { return bytes_.data(); }

private:
    // Low byte first, as Windows stores words: 0x1234 becomes 34 12.
    void Word(UINT v) {
        bytes_.push_back(static_cast<uint8_t>(v & 0xFF));
        bytes_.push_back(static_cast<uint8_t>(v >> 8));
    }
    std::vector<uint8_t> bytes_;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(w16::Start(320, 240)); }
    void TearDown() override {
        // Each test has to destroy the menus it made; they are counted before Stop shuts the
        // system down.
        EXPECT_EQ(w16::Count().menus, 0);
        w16::Stop();
    }
};

std::string MenuText(HMENU menu, UINT item, UINT flags) {
    char buffer[64];
    GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return buffer;
}

TEST_F(MenuTest, LoadsTheTemplateLayout) {
    TemplateBuilder t;
    // The items of a popup come right after it, and MF_END marks the last of each menu: Exit ends
    // File, Edit itself ends the bar, and Cut ends Edit. That makes three menus, two of them
    // popups.
    t.Popup(0, "&File")
        .Item(0, 100, "&Open...")
        .Item(MF_SEPARATOR, 0, "")
        .Item(MF_END, 101, "E&xit")
        .Popup(MF_END, "&Edit")
        .Item(MF_GRAYED, 200, "&Undo")
        .Item(MF_CHECKED | MF_END, 201, "Cu&t");
    HMENU bar = LoadMenuIndirect(t.data());
    ASSERT_NE(bar, 0);
    EXPECT_EQ(w16::Count().menus, 3);

    ASSERT_EQ(GetMenuItemCount(bar), 2);
    EXPECT_EQ(GetMenuItemID(bar, 0), 0xFFFF);  // a popup has no command
    EXPECT_EQ(MenuText(bar, 1, MF_BYPOSITION), "&Edit");
    HMENU file = GetSubMenu(bar, 0);
    HMENU edit = GetSubMenu(bar, 1);
    ASSERT_NE(file, 0);
    ASSERT_NE(edit, 0);
    EXPECT_EQ(GetSubMenu(file, 0), 0);

    ASSERT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemID(file, 0), 100);
    EXPECT_EQ(GetMenuItemID(file, 1), 0);
    EXPECT_EQ(GetMenuItemID(file, 2), 101);
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(MenuText(file, 101, MF_BYCOMMAND), "E&xit");

    // By command, the search reaches into the popups.
    EXPECT_EQ(GetMenuState(bar, 200, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(bar, 201, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(MenuText(bar, 100, MF_BYCOMMAND), "&Open...");
    // A popup's state carries its item count in the high byte.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), (3u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), 0xFFFF);

    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_EQ(w16::Count().menus, 0);
    // The first call freed the bar and both popups, so the handle no longer names a menu.
    EXPECT_FALSE(DestroyMenu(bar));
}

TEST_F(MenuTest, EnableAndCheckAnswerThePreviousState) {
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenu(popup, MF_STRING, 509, "Cu&t"));
    ASSERT_TRUE(AppendMenu(popup, MF_GRAYED, 510, "&Copy"));
    ASSERT_TRUE(AppendMenu(bar, MF_POPUP, popup, "&Edit"));

    struct Step {
        UINT item;
        UINT flags;
        bool check;    // CheckMenuItem, else EnableMenuItem
        BOOL previous;
        UINT stateAfter;
    };
    // The steps build on each other, so their order matters. Enabled and checked are separate:
    // greying the checked 509 answers MF_ENABLED and leaves MF_GRAYED | MF_CHECKED, and unchecking
    // it answers MF_CHECKED and leaves it greyed. The step by position finds 510 still disabled by
    // the third step. An unknown item answers -1 and its state is 0xFFFF.
    const Step steps[] = {
        {509, MF_BYCOMMAND | MF_GRAYED, false, MF_ENABLED, MF_GRAYED},
        {509, MF_BYCOMMAND | MF_ENABLED, false, MF_GRAYED, MF_ENABLED},
        {510, MF_BYCOMMAND | MF_DISABLED, false, MF_GRAYED, MF_DISABLED},
        {509, MF_BYCOMMAND | MF_CHECKED, true, MF_UNCHECKED, MF_CHECKED},
        {509, MF_BYCOMMAND | MF_CHECKED, true, MF_CHECKED, MF_CHECKED},
        {509, MF_BYCOMMAND | MF_GRAYED, false, MF_ENABLED, MF_GRAYED | MF_CHECKED},
        {509, MF_BYCOMMAND | MF_UNCHECKED, true, MF_CHECKED, MF_GRAYED},
        {1, MF_BYPOSITION | MF_ENABLED, false, MF_DISABLED, MF_ENABLED},  // position 1 of the popup: 510
        {777, MF_BYCOMMAND | MF_GRAYED, false, -1, 0xFFFF},
        {5, MF_BYPOSITION | MF_CHECKED, true, -1, 0xFFFF},
    };
    for (const Step& s : steps) {
        // By command the call goes to the bar, which has to search its popup for the id; a
        // position counts within one menu, so there the popup itself is the target.
        HMENU target = (s.flags & MF_BYPOSITION) ? popup : bar;
        const BOOL previous = s.check ? CheckMenuItem(target, s.item, s.flags) : EnableMenuItem(target, s.item, s.flags);
        EXPECT_EQ(previous, s.previous) << s.item;
        EXPECT_EQ(GetMenuState(target, s.item, s.flags & MF_BYPOSITION), s.stateAfter) << s.item;
    }
    DestroyMenu(bar);
}

TEST_F(MenuTest, ModifyReplacesTheItemAndItsPopup) {
    HMENU bar = CreateMenu();
    HMENU oldPopup = CreatePopupMenu();
    AppendMenu(oldPopup, MF_STRING, 1, "One");
    AppendMenu(bar, MF_POPUP, oldPopup, "&Old");
    AppendMenu(bar, MF_STRING, 579, "&Options...");

    EXPECT_TRUE(ModifyMenu(bar, 579, MF_BYCOMMAND | MF_STRING, 579, "Library &Options..."));
    EXPECT_EQ(MenuText(bar, 579, MF_BYCOMMAND), "Library &Options...");
    EXPECT_FALSE(ModifyMenu(bar, 12345, MF_BYCOMMAND, 1, "x"));

    EXPECT_EQ(w16::Count().menus, 2);
    EXPECT_TRUE(ModifyMenu(bar, 0, MF_BYPOSITION | MF_STRING, 42, "&Plain"));
    EXPECT_EQ(w16::Count().menus, 1);  // the replaced popup went with its item
    EXPECT_EQ(GetMenuItemID(bar, 0), 42);
    // 0x1234 is no menu handle; the refused call must add nothing, so the bar still has two items.
    EXPECT_FALSE(AppendMenu(bar, MF_POPUP, 0x1234, "no such popup"));
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    DestroyMenu(bar);
}

TEST_F(MenuTest, RefusesMalformedTemplates) {
    TemplateBuilder deep;
    for (int i = 0; i < 40; ++i) deep.Popup(MF_END, "deeper");
    // Ends the innermost menu, so the template is complete and its depth of 40 popups is what gets
    // it refused.
    deep.Item(MF_END, 1, "bottom");
    EXPECT_EQ(LoadMenuIndirect(deep.data()), 0);

    TemplateBuilder longText;
    // A single, properly ended item, so its 600 characters are the reason for the refusal.
    longText.Item(MF_END, 1, std::string(600, 'x'));
    EXPECT_EQ(LoadMenuIndirect(longText.data()), 0);
    EXPECT_EQ(LoadMenuIndirect(nullptr), 0);
    EXPECT_EQ(w16::Count().menus, 0);  // nothing of the refused menus is left
}

}  // namespace
