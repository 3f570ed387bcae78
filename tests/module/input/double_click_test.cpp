// Open by double-click: a clip from its pictures, a folder into its window.
#include "support/module_fixture.h"

#include <vector>

namespace {

// Checks what a double-click in the list opens, by placing the cursor and sending the list box's
// notification straight to the window. A clip shows up as a message in the host's journal and in
// its viewer, a folder as a window recorded in its own record. Every test starts with an empty
// library window of fixed client size and adds the rows it needs.
class DoubleClickTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        window_ = OpenLibrary();
        SetClientSize(window_, 640, 300);
        w16::PumpMessages();
    }

    HWND window_ = 0;
};

TEST_F(DoubleClickTest, DoubleClickOpensAClipOnlyFromItsPictures) {
    ClipId video = MakeClip(MakeAvi("v.avi"), kTypeAVIV);
    ClipId sound = MakeClip(MakeWave("s.wav"), kTypeWAVE);
    AppendClip(Instance(window_)->items, video);
    AppendClip(Instance(window_)->items, sound);
    Refill(window_);
    const WindowInstance* I = Instance(window_);
    const int top = HeaderHeight();

    struct Case {
        int16_t row;
        int x;
        int dy;  // from the row's top
        bool sends;
        ClipId clip;
        intptr_t p2;
    };
    // Offsets come from the instance's measured widths and row height, so they follow the layout.
    // With row 1 and dy 3, for example, the point lies at top + rowHeight + 3, just inside the
    // second row.
    const Case cases[] = {
        {0, 3, 3, true, video, 0},                                     // the picture
        {0, 3, I->rowHeight - 2, true, video, 0},                      // the strip of a clip without sound
        {1, 3, 3, true, sound, static_cast<intptr_t>(kTypeSfil)},      // no video: the strip instead
        {0, I->thumbWidth + 5, 3, false, 0, 0},                        // the information cell opens nothing
        {0, I->thumbWidth + I->nameWidth + 5, 3, false, 0, 0},         // nor a comment cell
    };
    for (const Case& c : cases) {
        kv::ClearJournal();
        // LBN_DBLCLK carries neither row nor position, so the current selection and the cursor are
        // both set before it is sent.
        SendMessage(ListBox(window_), LB_SETCURSEL, static_cast<WPARAM>(c.row), 0);
        POINT p{static_cast<int16_t>(c.x), static_cast<int16_t>(top + c.row * I->rowHeight + c.dy)};
        ClientToScreen(window_, &p);
        SetCursorPos(p.x, p.y);
        SendMessage(window_, WM_COMMAND, 1, MAKELPARAM(ListBox(window_), LBN_DBLCLK));
        std::vector<kv::JournalEntry> shown = kv::JournalMessages(kTypeCLIP, kMsgShowInClipWindow);
        if (!c.sends) {
            EXPECT_TRUE(shown.empty()) << c.x;
            continue;
        }
        // Fatal, because the lines below index the first entry.
        ASSERT_EQ(shown.size(), 1u) << c.x;
        EXPECT_EQ(shown[0].p[0], c.clip);
        EXPECT_EQ(shown[0].p[1], c.p2);
        EXPECT_EQ(kv::ClipViewerClip(), c.clip) << "the host's viewer shows it";
    }
    kv::CloseClipViewer();
}

TEST_F(DoubleClickTest, DoubleClickOnAFoldersPictureOpensItsWindow) {
    Handle folder = AppendFolder(Instance(window_)->items, "reel");
    Refill(window_);
    SendMessage(ListBox(window_), LB_SETCURSEL, 0, 0);
    POINT p{3, static_cast<int16_t>(HeaderHeight() + 3)};
    ClientToScreen(window_, &p);
    SetCursorPos(p.x, p.y);
    SendMessage(window_, WM_COMMAND, 1, MAKELPARAM(ListBox(window_), LBN_DBLCLK));
    ListItem record;
    ASSERT_TRUE(ReadRecord(Instance(window_)->items, 0, &record));
    EXPECT_EQ(record.kind, kKindOpenFolder);
    // Checked fatally before the window's instance is dereferenced.
    ASSERT_NE(record.folderWindow, 0);
    // The window works on the folder's own list, the handle AppendFolder returned, and not on a
    // copy.
    EXPECT_EQ(GetInstance(record.folderWindow)->items, folder);
    EXPECT_TRUE(kv::JournalMessages(kTypeCLIP, kMsgShowInClipWindow).empty());
}

}  // namespace
