// The in-place comment editor: opened by a click into a comment cell, typed
// into, and stored on every path that closes it.
#include "support/interaction_fixture.h"

#include "edits/comment_editor.h"
#include "layout/layout.h"

namespace {

// Two rows share one clip and differ in their comments alone: row 0 holds "one", "two", "three"
// and row 1 "four", "five", "six", so a text says which cell it came from. The tests click into a
// cell, type into the editor and close it, then compare what Comment(row, column) finds stored in
// the records. EditorText shows the live text, which reaches the record when the editor closes.
class CommentEditorTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        ClipId clip = MakeClip(MakeAvi("a.avi"), kTypeAVIV);
        AddClipRow(clip, Comments("one", "two", "three"));
        AddClipRow(clip, Comments("four", "five", "six"));
        Refill(window_);
        // A fatal failure in SetUp keeps the test body from running, so clicks into column 1 are
        // not tried in a window that has too few comment columns.
        ASSERT_GE(I()->commentCount, 2);
    }

    // Reads the open edit control and not the stored comment, so the two can be compared while
    // they still differ. The buffer takes up to 255 characters and the terminating null.
    std::string EditorText() {
        char text[256] = {};
        GetWindowText(I()->editWindow, text, sizeof text);
        return text;
    }
};

TEST_F(CommentEditorTest, AClickOpensTheEditorOverTheCellWithItsText) {
    Click(window_, RowPoint(window_, 1, kZoneComments, 1));
    ASSERT_TRUE(I()->editing);
    EXPECT_EQ(I()->editItem, 1);
    EXPECT_EQ(I()->editColumn, 1);
    EXPECT_EQ(EditorText(), "five");
    EXPECT_EQ(GetParent(I()->editWindow), ListBox(window_));
    EXPECT_EQ(GetFocus(), I()->editWindow);
    // The click that opens the editor also selects its row, and no other row stays selected.
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{1});
    EXPECT_EQ(kv::StatusDisplay().clip, -1);

    // The editor lies inside the cell, 4 pixels in at the sides and 2 at the top and bottom.
    RECT editor;
    // Both rectangles are in screen coordinates, so subtracting the list box's corner gives
    // positions inside the list box. Row 1 reaches from rowHeight to 2 * rowHeight; the 2 pixel
    // inset moves these to rowHeight + 2 and 2 * rowHeight - 2.
    GetWindowRect(I()->editWindow, &editor);
    RECT listBox;
    GetWindowRect(ListBox(window_), &listBox);
    EXPECT_EQ(editor.left - listBox.left, CommentColumnLeft(1, I()) + 4);
    EXPECT_EQ(editor.right - listBox.left, CommentColumnRight(1, I()) - 4);
    EXPECT_EQ(editor.top - listBox.top, I()->rowHeight + 2);
    EXPECT_EQ(editor.bottom - listBox.top, 2 * I()->rowHeight - 2);
}

TEST_F(CommentEditorTest, TypedTextIsStoredWhenAnotherCellIsClicked) {
    Click(window_, RowPoint(window_, 0, kZoneComments, 0));
    // Nothing is selected first, so the result "oneXY" also shows that the editor opens with the
    // caret behind the existing text.
    Type("X\tY");  // the tab is swallowed
    EXPECT_EQ(EditorText(), "oneXY");
    // One click has to do two things in order: store "oneXY" in row 0, then open the editor for
    // row 1 with "five". In the other order the first text would be lost or would land in the
    // wrong cell.
    Click(window_, RowPoint(window_, 1, kZoneComments, 1));
    EXPECT_EQ(Comment(0, 0), "oneXY");
    EXPECT_EQ(Comment(0, 1), "two");
    ASSERT_TRUE(I()->editing);
    EXPECT_EQ(I()->editItem, 1);
    EXPECT_EQ(EditorText(), "five");
    Message(window_, kMsgFinishCommentEdit);
    EXPECT_FALSE(I()->editing);
    EXPECT_EQ(I()->editWindow, 0);
}

TEST_F(CommentEditorTest, EveryWayOfClosingStoresTheText) {
    enum class Close { FinishMessage, ClickInfoCell, ClickHeader, Resize, Scroll, CloseCall };
    const Close closes[] = {Close::FinishMessage, Close::ClickInfoCell, Close::ClickHeader,
                            Close::Resize,        Close::Scroll,        Close::CloseCall};
    // The rounds all edit row 1, column 0 of the same window, so each must leave the window as the
    // next one expects it.
    for (Close close : closes) {
        Click(window_, RowPoint(window_, 1, kZoneComments, 0));
        ASSERT_TRUE(I()->editing);
        // Selecting everything makes the typed text replace the old one; without it the second
        // round would store "newnew". The low word of the last argument is the start and the high
        // word the end, and an end beyond the text stops at its last character.
        SendMessage(I()->editWindow, EM_SETSEL, 0, MAKELPARAM(0, 0x7fff));
        Type("new");
        switch (close) {
        case Close::FinishMessage:
            Message(window_, kMsgFinishCommentEdit);
            break;
        case Close::ClickInfoCell:
            Click(window_, RowPoint(window_, 0, kZoneInfo));
            break;
        case Close::ClickHeader:
            Click(window_, POINT{2, 3});
            break;
        case Close::Resize:
            // This differs from the 640 by 400 set at the end of the round before, so the window
            // really changes its size.
            SetClientSize(window_, 620, 380);
            w16::PumpMessages();
            break;
        case Close::Scroll:
            SendMessage(ListBox(window_), WM_VSCROLL, SB_LINEDOWN, 0);
            w16::PumpMessages();
            break;
        case Close::CloseCall:
            CloseCommentEditor(window_, I());
            break;
        }
        // The number printed on a failure is the position in Close, from 0 for FinishMessage to 5
        // for CloseCall.
        EXPECT_FALSE(I()->editing) << static_cast<int>(close);
        EXPECT_EQ(Comment(1, 0), "new") << static_cast<int>(close);
        EXPECT_EQ(Comment(1, 1), "five");
        // Scrolls back to the first row and restores the size, so that the next click on row 1
        // does not depend on the way the last round closed the editor.
        SendMessage(ListBox(window_), LB_SETTOPINDEX, 0, 0);
        SetClientSize(window_, 640, 400);
        w16::PumpMessages();
    }
}

TEST_F(CommentEditorTest, ClosingTheWindowStoresNothingAfterTheWindowIsGone) {
    Click(window_, RowPoint(window_, 0, kZoneComments, 2));
    Type("!");
    // The editor is still open with typed text at this point, so closing the window has to take
    // the editor down too. The close must report 0 and the window must be gone.
    EXPECT_EQ(HostCloseWindow(window_), 0);
    EXPECT_FALSE(IsWindow(window_));
}

TEST_F(CommentEditorTest, AnEmptiedCommentIsEmptyAndTheOthersStay) {
    Click(window_, RowPoint(window_, 0, kZoneComments, 1));
    SendMessage(I()->editWindow, EM_SETSEL, 0, MAKELPARAM(0, 0x7fff));
    // With the whole text selected, one backspace empties the field; without the selection it
    // would remove the last letter only. The middle column is used because a comment dropped
    // instead of emptied would move "three" into its place.
    Type("\b");
    Message(window_, kMsgFinishCommentEdit);
    EXPECT_EQ(Comment(0, 0), "one");
    EXPECT_EQ(Comment(0, 1), "");
    EXPECT_EQ(Comment(0, 2), "three");
}

TEST_F(CommentEditorTest, LineBreaksAreKeptAndEscapeChangesNothing) {
    Click(window_, RowPoint(window_, 0, kZoneComments, 0));
    // Enter puts a carriage return and a line feed into the text, so "one" becomes "one\r\n2" and
    // is stored in that form.
    Type("\r2");
    w16::QueueInput({w16::KeyDownStep(VK_ESCAPE), w16::KeyUpStep(VK_ESCAPE)});
    w16::PumpMessages();
    // Escape neither closes the editor nor brings the old text back; the finish message below
    // still stores what was typed.
    ASSERT_TRUE(I()->editing);
    Message(window_, kMsgFinishCommentEdit);
    EXPECT_EQ(Comment(0, 0), "one\r\n2");
}

TEST_F(CommentEditorTest, ClosingWithoutChangesStillMarksTheDocumentModified) {
    // The flag is cleared before the editor opens, so the 1 found at the end comes from this edit
    // and not from the filling of the list.
    HostSetFileModified(I()->fileRef, 0);
    Click(window_, RowPoint(window_, 0, kZoneComments, 0));
    // Cleared after the click, so the single message counted below belongs to the closing and not
    // to the opening.
    kv::ClearJournal();
    Message(window_, kMsgFinishCommentEdit);
    EXPECT_EQ(Comment(0, 0), "one");
    EXPECT_EQ(HostIsFileModified(I()->fileRef), 1);
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u);
}

TEST_F(CommentEditorTest, AClickIntoTheGapBeforeTheFirstColumnEditsColumnZero) {
    POINT p = RowPoint(window_, 0, kZoneComments, 0);
    // One pixel left of column 0. Whether that pixel still belongs to the comment zone depends on
    // the layout, so HitTest is asked and the test is skipped if it does not.
    p.x = static_cast<int16_t>(CommentColumnLeft(0, I()) - 1);
    int16_t row = -1;
    if (HitTest(p, &row, window_, I()) != kZoneComments) GTEST_SKIP() << "no gap left of the first column";
    Click(window_, p);
    ASSERT_TRUE(I()->editing);
    EXPECT_EQ(I()->editColumn, 0);
}

TEST_F(CommentEditorTest, TheHostsEditCommandsActOnTheEditorsText) {
    Click(window_, RowPoint(window_, 1, kZoneComments, 2));
    HWND editor = I()->editWindow;
    SendMessage(editor, EM_SETSEL, 0, MAKELPARAM(0, 0x7fff));
    // The commands go to the library window, which has to pass them on to the open editor. Cut
    // moves "six" to the clipboard and leaves the field empty; each paste then inserts at the
    // caret, giving "six" and then "sixsix".
    Message(window_, kMsgMenuCommand, kCmdCut);
    ASSERT_TRUE(I()->editing) << "the command goes to the editor";
    EXPECT_EQ(EditorText(), "");
    Message(window_, kMsgMenuCommand, kCmdPaste);
    Message(window_, kMsgMenuCommand, kCmdPaste);
    EXPECT_EQ(EditorText(), "sixsix");
    Message(window_, kMsgFinishCommentEdit);
    EXPECT_EQ(Comment(1, 2), "sixsix");
    EXPECT_EQ(RecordCount(Items()), 2) << "no entry was cut or pasted";
}

}  // namespace
