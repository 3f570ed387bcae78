// Clicks by zone: column titles sort (Alt fills), right clicks select and ask
// for the context menu, a double-click below the rows imports.
#include "support/interaction_fixture.h"

#include "layout/layout.h"
#include "view/selection.h"

namespace {

// Drives the module window with simulated clicks and queued input, then reads the outcome from the
// instance, the records, the list box selection and the host's journal. Each test starts with the
// wave in row 0 and the avi in row 1, the reverse of their order by name and by either filled
// comment column, so a sort that works swaps them.
class ClickTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        wave_ = MakeClip(MakeWave("w.wav"), kTypeWAVE);
        avi_ = MakeClip(MakeAvi("v.avi"), kTypeAVIV);
        AddClipRow(wave_, Comments("", "b", "2"));
        AddClipRow(avi_, Comments("", "a", "1"));
        Refill(window_);
        // TitleOf(1) needs a second comment column; a fatal failure here keeps the test body from
        // running.
        ASSERT_GE(I()->commentCount, 2);
    }
    // A negative column means the name title. The point lies two pixels inside the cell's top left
    // corner.
    POINT TitleOf(int16_t column) {
        RECT cell = column < 0 ? NameTitleCell(I()) : CommentTitleCell(column, I());
        return POINT{static_cast<int16_t>(cell.left + 2), static_cast<int16_t>(cell.top + 2)};
    }
    // Reads the stored record, not the list box, so it shows the order of the data itself.
    ClipId RowClip(int16_t row) {
        ListItem item;
        ReadRecord(Items(), row, &item);
        return item.clipId;
    }

    ClipId wave_ = 0;
    ClipId avi_ = 0;
};

TEST_F(ClickTest, ATitleSortsByItsColumnAndKeepsTheSelectionWithItsEntry) {
    SendMessage(ListBox(window_), LB_SETSEL, TRUE, 0);  // the wave
    ReadRowSelection(window_, Items());
    Click(window_, TitleOf(1));
    // The keys checked here fit column + 1: title 1 gives 2, and the name title, passed as -1,
    // gives 0.
    EXPECT_EQ(I()->sortKey, 2);
    EXPECT_EQ(RowClip(0), avi_);  // "a" before "b"
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{1});
    Click(window_, TitleOf(-1));
    EXPECT_EQ(I()->sortKey, 0);
    EXPECT_EQ(RowClip(0), avi_);  // "v" before "w"
}

TEST_F(ClickTest, AltClickOnACommentTitleFillsItInsteadOfSorting) {
    // Alt has to be down while Click runs, so it is released only afterwards.
    HoldKeys({VK_MENU});
    Click(window_, TitleOf(1));
    ReleaseKeys({VK_MENU});
    EXPECT_EQ(I()->sortKey, 0);
    // The filled text is not pinned down, only that it is neither the old "b" nor empty.
    EXPECT_NE(Comment(0, 1), "b");
    EXPECT_NE(Comment(0, 1), "");
    EXPECT_EQ(Comment(0, 2), "2");
    EXPECT_EQ(HostIsFileModified(I()->fileRef), 1);
}

TEST_F(ClickTest, ARightClickSelectsTheRowAloneAndAsksForTheMenu) {
    struct Case {
        POINT at;
        std::vector<int> selected;
        bool menu;
    };
    const Case cases[] = {
        {RowPoint(window_, 1, kZoneInfo), {1}, true},
        {RowPoint(window_, 0, kZoneComments, 1), {0}, true},
        {POINT{20, 380}, {0, 1}, true},  // below the rows: everything
        {POINT{2, 3}, {0, 1}, false},    // the header's blank part: nothing special
    };
    // The selection carries over between cases: the last one expects {0, 1} because a click on the
    // header's blank part leaves what the third selected.
    for (const Case& c : cases) {
        kv::ClearJournal();
        Click(window_, c.at, 1);
        EXPECT_EQ(SelectedRows(window_), c.selected) << c.at.x << "," << c.at.y;
        std::vector<kv::JournalEntry> asked = kv::JournalMessages(kTypeHIDE, kMsgContextMenu);
        ASSERT_EQ(asked.size(), c.menu ? 1u : 0u);
        if (c.menu) {
            EXPECT_EQ(asked[0].p[0], window_);
            EXPECT_EQ(asked[0].p[1],
                      static_cast<intptr_t>(MAKELONG(static_cast<WORD>(c.at.x), static_cast<WORD>(c.at.y))));
        }
        EXPECT_FALSE(I()->editing);
    }
}

TEST_F(ClickTest, APlainClickOnAPictureSelectsAsTheListBoxDoes) {
    Click(window_, RowPoint(window_, 0, kZoneVideo));
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{0});
    POINT s = ToScreen(window_, RowPoint(window_, 1, kZoneVideo));
    w16::QueueInput(
        {w16::KeyDownStep(VK_CONTROL), w16::Press(s.x, s.y), w16::Release(s.x, s.y), w16::KeyUpStep(VK_CONTROL)});
    w16::PumpMessages();
    EXPECT_EQ(SelectedRows(window_), (std::vector<int>{0, 1}));
}

TEST_F(ClickTest, ADoubleClickBelowTheRowsAsksForFiles) {
    POINT s = ToScreen(window_, POINT{20, 380});
    // The answer is scripted before the pump, since the dialog runs inside it. Cancelling leaves
    // the two records as they were.
    w16::ScriptDialog(kv::kOpenFilesDialog, {w16::PressAction(IDCANCEL)});
    w16::QueueInput(w16::DoubleClickAt(s.x, s.y));
    w16::PumpMessages();
    EXPECT_EQ(w16::PendingDialogScripts(kv::kOpenFilesDialog), 0u) << "the import dialog ran";
    EXPECT_EQ(RecordCount(Items()), 2);
}

}  // namespace
