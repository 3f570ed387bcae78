// Dragging entries: the threshold, what is dragged, moves within a document,
// copies into another, the Shift+Alt masks, and an outline and frames that
// leave nothing on the screen.
#include "support/interaction_fixture.h"

#include "model/item_texts.h"
#include "edits/removing.h"
#include "edits/transfer_records.h"
#include "input/mouse.h"
#include "view/selection.h"

namespace {

// Drags rows between two library windows of separate documents and compares the resulting lists by
// their joined names, where a folder appears in brackets. Within one document a drop moves the
// entries, and into the other it copies them. The windows stand side by side without overlapping,
// so each drop point belongs to one of them unless a test rearranges them. Row numbers in the
// tests rely on the v, w, v, [Zoo] order, with the folder in row 3 until something moves out.
class DragTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        MoveWindow(window_, 0, 0, 500, 420, TRUE);
        other_ = OpenLibrary();
        MoveWindow(other_, 510, 0, 500, 420, TRUE);
        video_ = MakeClip(MakeAvi("v.avi"), kTypeAVIV);
        audio_ = MakeClip(MakeWave("w.wav"), kTypeWAVE);
        SetUp_Rows();
        Refill(other_);
    }

    // v, w, v, [Zoo] in the first window, and nothing else.
    void SetUp_Rows() {
        while (RecordCount(Items()) > 0) RemoveItemAt(0, window_, I());
        // The same clip stands in rows 0 and 2, so names alone do not tell those two rows apart.
        AddClipRow(video_);
        AddClipRow(audio_);
        AddClipRow(video_);
        AppendFolder(Items(), "Zoo");
        Refill(window_);
    }

    // Gives the list inside the folder at that row. The row must be the folder's current one,
    // which changes once entries above it have moved away.
    Handle FolderList(HWND window, int16_t row) {
        ListItem item;
        ReadRecord(Instance(window)->items, row, &item);
        return item.subItems;
    }
    void Select(std::vector<int16_t> rows) {
        // Row -1 with FALSE clears the whole multiple selection, so an empty vector leaves nothing
        // selected.
        SendMessage(ListBox(window_), LB_SETSEL, FALSE, -1);
        for (int16_t r : rows) SendMessage(ListBox(window_), LB_SETSEL, TRUE, r);
        ReadRowSelection(window_, Items());
    }
    POINT Empty(HWND) { return POINT{20, 200}; }

    HWND other_ = 0;
    ClipId video_ = 0;
    ClipId audio_ = 0;
};

TEST_F(DragTest, MovementWithinTheThresholdIsAPlainClick) {
    struct Case {
        int dx;
        bool drags;
    };
    // Four pixels is the largest distance tested as a click and eight the smallest tested as a
    // drag; where between them the change falls is left open.
    const Case cases[] = {{0, false}, {3, false}, {4, false}, {8, true}};
    for (const Case& c : cases) {
        Select({});
        kv::ClearJournal();
        POINT from = RowPoint(window_, 1, kZoneVideo);
        POINT to{static_cast<int16_t>(from.x + c.dx), from.y};
        Drag(window_, from, window_, to, 2);
        EXPECT_EQ(SelectedRows(window_), std::vector<int>{1}) << c.dx;
        // The kMsgDropAllUndo message tells the two apart: a drag leaves it in the journal and a
        // click does not. The selection cannot, since the press selects row 1 either way.
        EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).empty(), !c.drags) << c.dx;
        EXPECT_EQ(RecordCount(Items()), 4);
        EXPECT_FALSE(I()->dragging);
    }
}

TEST_F(DragTest, ACopyIntoAnotherDocumentKeepsTheSource) {
    Select({0, 1});
    // The press lands on row 1, which is part of the selection, so both selected rows go along.
    Drag(window_, RowPoint(window_, 1, kZoneVideo), other_, Empty(other_));
    EXPECT_EQ(JoinedNames(Items()), "v,w,v,[Zoo]");
    EXPECT_EQ(JoinedNames(Instance(other_)->items), "v,w");
    ListItem copy;
    ReadRecord(Instance(other_)->items, 0, &copy);
    EXPECT_NE(copy.clipId, video_) << "a copy gets its own clip";
    EXPECT_EQ(Instance(other_)->dropHighlight, kNoDropTarget);
}

TEST_F(DragTest, AFolderCopiedIntoAnotherDocumentIsUndoneAndLeavesNothingBehind) {
    // Gives the folder contents of its own, to show that the copy and its undo take in nested
    // entries too.
    AppendFolder(FolderList(window_, 3), "inner");
    Select({3});
    Drag(window_, RowPoint(window_, 3, kZoneVideo), other_, Empty(other_));
    ASSERT_EQ(JoinedNames(Instance(other_)->items), "[Zoo]");
    HostSendWindowMessage(other_, kMsgMenuCommand, kCmdUndo, 0, 0, 0);
    EXPECT_EQ(RecordCount(Instance(other_)->items), 0) << "a drop of folders is undone as any other";
    // Undo works as a toggle: the first takes the copied folder out, the second brings it back
    // with "inner" inside, and the third takes it out again.
    HostSendWindowMessage(other_, kMsgMenuCommand, kCmdUndo, 0, 0, 0);
    ASSERT_EQ(JoinedNames(Instance(other_)->items), "[Zoo]");
    EXPECT_EQ(JoinedNames(FolderList(other_, 0)), "[inner]");
    HostSendWindowMessage(other_, kMsgMenuCommand, kCmdUndo, 0, 0, 0);
    // Dropping the undo record while the folder is out must not bring it back.
    HostSendWindowMessage(other_, kMsgDropUndo, 0, 0, 0, 0);
    EXPECT_EQ(RecordCount(Instance(other_)->items), 0);
}

// The point of a drop on another document may lie, in the source window's
// own coordinates, over one of its folder rows: it is still a copy.
TEST_F(DragTest, ADropOnAnotherDocumentCopiesWhateverOfTheSourceLiesBelowIt) {
    // Moves the other window over the right part of the source, from x 250 on, and the next call
    // raises it to the top, so that x 300 lies in both.
    MoveWindow(other_, 250, 0, 500, 420, TRUE);
    SetWindowPos(other_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    w16::PumpMessages();
    POINT overZoo = RowPoint(window_, 3, kZoneInfo);
    overZoo.x = 300;
    // These two assertions prove the setup: the same point hits row 3 in the source's coordinates,
    // yet the topmost window there is the other document's.
    ASSERT_EQ(DropTargetRow(overZoo, window_, I()), 3);
    POINT screen = ToScreen(window_, overZoo);
    ASSERT_EQ(HostWindowFromPoint(MAKELONG(screen.x, screen.y)), other_);
    POINT inOther = screen;
    ScreenToClient(other_, &inOther);
    Select({0, 1});
    Drag(window_, RowPoint(window_, 1, kZoneVideo), other_, inOther);
    EXPECT_EQ(JoinedNames(Items()), "v,w,v,[Zoo]");
    EXPECT_EQ(RecordCount(FolderList(window_, 3)), 0);
    EXPECT_EQ(JoinedNames(Instance(other_)->items), "v,w");
}

// More records than a transfer block carries are not dragged at all: no copy
// and no move loses or leaves out any of them.
TEST_F(DragTest, ASelectionOfMoreThanABlocksWorthIsNotDragged) {
    // With the folder's own record, Zoo takes up the limit exactly.
    for (int i = 0; i < kTransferLimit - 1; ++i) AppendClip(FolderList(window_, 3), video_);  // [Zoo]: 1,000 records
    AppendFolder(Items(), "Yard");
    Refill(window_);
    struct Case {
        const char* name;
        HWND to;
        POINT at;
    };
    const Case cases[] = {{"copy into another document", other_, Empty(other_)},
                          {"move into a folder row", window_, RowPoint(window_, 4, kZoneInfo)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row 0 beside the full Zoo makes the selection one record too many. Yard, in row 4, stays
        // unselected so that it can serve as the target of a move.
        Select({0, 3});
        kv::ClearJournal();
        Drag(window_, RowPoint(window_, 0, kZoneVideo), c.to, c.at);
        int refused = 0;
        for (const kv::JournalEntry& e : kv::Journal()) {
            // Each matching entry adds one, so the check below demands a single alert: none would
            // be a silent refusal, two a repeated one.
            refused += e.kind == kv::JournalKind::Alert && e.code == kAlertStrings && e.p[0] == kTooManyToTransfer;
        }
        EXPECT_EQ(refused, 1);
        EXPECT_EQ(JoinedNames(Items()), "v,w,v,[Zoo],[Yard]");
        EXPECT_EQ(RecordCount(FolderList(window_, 3)), kTransferLimit - 1);
        EXPECT_EQ(RecordCount(FolderList(window_, 4)), 0);
        EXPECT_EQ(RecordCount(Instance(other_)->items), 0);
        EXPECT_EQ(SelectedRows(window_), (std::vector<int>{0, 3})) << "the selection stays as it was";
        EXPECT_FALSE(I()->dragging);
    }
}

TEST_F(DragTest, AnUnselectedRowIsDraggedAlone) {
    Select({0, 1});
    Drag(window_, RowPoint(window_, 2, kZoneVideo), other_, Empty(other_));
    EXPECT_EQ(JoinedNames(Instance(other_)->items), "v");
    // Pressing on an unselected row replaces the selection, so rows 0 and 1 neither travel nor
    // stay selected.
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{2});
}

TEST_F(DragTest, DroppedOnAFolderRowOfTheSameWindowTheyMoveIn) {
    Select({0, 1});
    Drag(window_, RowPoint(window_, 0, kZoneVideo), window_, RowPoint(window_, 3, kZoneInfo));
    EXPECT_EQ(JoinedNames(Items()), "v,[Zoo]");
    // With v and w gone from above it, Zoo has risen from row 3 to row 1, and the selection is
    // expected on it.
    EXPECT_EQ(JoinedNames(FolderList(window_, 1)), "v,w");
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{1});
    EXPECT_EQ(I()->dropHighlight, kNoDropTarget);
}

TEST_F(DragTest, OntoItsOwnListOrItsOwnFolderNothingHappens) {
    Select({3});
    // First the folder is dropped onto its own row, then onto the empty part of its own list.
    // Neither may change anything, least of all put the folder inside itself.
    Drag(window_, RowPoint(window_, 3, kZoneVideo), window_, RowPoint(window_, 3, kZoneInfo));
    Drag(window_, RowPoint(window_, 3, kZoneVideo), window_, Empty(window_));
    EXPECT_EQ(JoinedNames(Items()), "v,w,v,[Zoo]");
    EXPECT_EQ(RecordCount(FolderList(window_, 3)), 0);
}

TEST_F(DragTest, IntoAFolderWindowOfTheSameDocumentTheyMove) {
    HWND folder = OpenFolder(window_, Items(), 3);
    // Placed below the other document's window, which ends at y 420, so nothing covers the drop
    // point.
    MoveWindow(folder, 510, 430, 480, 300, TRUE);
    w16::PumpMessages();
    Select({1});
    Drag(window_, RowPoint(window_, 1, kZoneAudio), folder, Empty(folder));
    EXPECT_EQ(JoinedNames(Items()), "v,v,[Zoo]");
    EXPECT_EQ(JoinedNames(Instance(folder)->items), "w");
    // Its own folder window is no target for a folder of the selection.
    Select({2});
    // Zoo is in row 2 now that w has left the list.
    Drag(window_, RowPoint(window_, 2, kZoneVideo), folder, Empty(folder));
    EXPECT_EQ(JoinedNames(Items()), "v,v,[Zoo]");
    HostCloseWindow(folder);
}

TEST_F(DragTest, ShiftAltDragsOnlyTheClipsOfThePicturesKind) {
    struct Case {
        int16_t zone;
        const char* copied;
        const char* left;
    };
    // Moving into the folder: what the mask leaves out stays in the window.
    const Case cases[] = {
        {kZoneVideo, "v", "v,w,[Zoo]"},
        {kZoneAudio, "w", "v,v,[Zoo]"},
    };
    for (const Case& c : cases) {
        // Each case moves a clip out, so the rows are rebuilt first, with a fresh and empty Zoo.
        SetUp_Rows();
        Select({1, 2});
        HoldKeys({VK_SHIFT, VK_MENU});
        // The press must land on a picture of the kind being tested: row 2 is a video, row 1 the
        // wave. Both are selected, so only the mask decides which one moves.
        Drag(window_, RowPoint(window_, c.zone == kZoneVideo ? 2 : 1, c.zone), window_,
             RowPoint(window_, 3, kZoneInfo));
        ReleaseKeys({VK_MENU, VK_SHIFT});
        // One of the four records has moved into the folder, so Zoo is the last of three, in row
        // 2.
        EXPECT_EQ(JoinedNames(FolderList(window_, RecordCount(Items()) - 1)), c.copied);
        EXPECT_EQ(JoinedNames(Items()), c.left);
    }
}

TEST_F(DragTest, ShiftAltFromTheAudioOfClipsWithoutAudioDragsNothing) {
    Select({0, 2});
    HoldKeys({VK_SHIFT, VK_MENU});
    // Both selected clips are videos without sound, so the audio mask leaves nothing to drag and
    // both lists keep their counts.
    Drag(window_, RowPoint(window_, 0, kZoneAudio), window_, RowPoint(window_, 3, kZoneInfo));
    ReleaseKeys({VK_MENU, VK_SHIFT});
    EXPECT_EQ(RecordCount(Items()), 4);
    EXPECT_EQ(RecordCount(FolderList(window_, 3)), 0);
}

TEST_F(DragTest, TheOutlineAndFramesLeaveTheScreenAsItWas) {
    Select({1});
    // Lets pending painting finish, or the first snapshot would differ from the second for reasons
    // unrelated to the drag.
    w16::PumpMessages();
    std::vector<COLORREF> before;
    for (int y = 0; y < w16::ScreenHeight(); ++y) {
        for (int x = 0; x < w16::ScreenWidth(); ++x) before.push_back(w16::ScreenPixel(x, y));
    }
    // Over the other window (framed), back, and released over the desktop below both.
    POINT a = ToScreen(window_, RowPoint(window_, 1, kZoneVideo));
    POINT b = ToScreen(other_, Empty(other_));
    // The first step of 20 pixels is well past the threshold and starts the drag. The next two
    // enter the other window and move within it, so its frame is drawn and the outline shifts
    // while it shows. The release at y 700 lies below both windows, which end at 420.
    w16::QueueInput({w16::Press(a.x, a.y), w16::MoveTo(a.x + 20, a.y), w16::MoveTo(b.x, b.y), w16::MoveTo(b.x + 5, b.y),
                     w16::MoveTo(300, 700), w16::Release(300, 700)});
    w16::PumpMessages();
    std::vector<COLORREF> after;
    for (int y = 0; y < w16::ScreenHeight(); ++y) {
        for (int x = 0; x < w16::ScreenWidth(); ++x) after.push_back(w16::ScreenPixel(x, y));
    }
    // Compares the whole screen pixel by pixel, so a leftover piece of outline or frame anywhere
    // fails the test.
    EXPECT_TRUE(before == after);
    EXPECT_EQ(Instance(other_)->dropHighlight, kNoDropTarget);
    EXPECT_EQ(RecordCount(Instance(other_)->items), 0);
    EXPECT_EQ(JoinedNames(Items()), "v,w,v,[Zoo]");
}

}  // namespace
