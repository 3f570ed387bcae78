// Hit testing at the boundaries of the zones, drop targets and the row selection operations.
#include "support/module_fixture.h"

#include "view/hit_test.h"
#include "view/selection.h"

#include <kelvarin/draw_state.h>

namespace {

// Checks how a point in the window is turned into a zone and row, a cursor or a drop target, and
// how row regions and selection behave. SetUp builds a clip, a folder and a clip in a 600 by 400
// client area, so row 1 is the folder and there is free space below row 2. Refill comes after the
// appends because they change the list alone, while selection also works on the list box rows.
// Expected positions are worked out from the sizes in the window instance.
class HitTestTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        window_ = OpenLibrary();
        SetClientSize(window_, 600, 400);
        list_ = Instance(window_)->items;
        ClipId clip = MakeClip(MakeAvi("a.avi"), kTypeAVIV);
        AppendClip(list_, clip);
        AppendFolder(list_, "Folder");
        AppendClip(list_, clip);
        Refill(window_);
    }

    int16_t Zone(int x, int y, int16_t* number = nullptr) {
        int16_t n = -1;
        int16_t zone = HitTest(POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)}, &n, window_, Instance(window_));
        if (number) *number = n;
        return zone;
    }

    HWND window_ = 0;
    Handle list_ = 0;
};

TEST_F(HitTestTest, ZonesAtTheirBoundaries) {
    const WindowInstance* I = Instance(window_);
    const int top = HeaderHeight();  // rows start at the list area's top, one above the list box's first row
    const int H = I->rowHeight;
    const int Wp = I->thumbWidth;
    const int Wi = I->nameWidth;
    // The audio strip is the bottom audioHeight pixels of a row. With top 20, H 60 and audioHeight
    // 12 it starts at 68: y 67 is still picture and y 79 is the strip's last line.
    const int audioTop = top + H - I->audioHeight;
    const int right = 600 - 15;
    struct Case {
        int x, y;
        int16_t zone;
        int16_t row;
    };
    // Zones include their left and top edges and stop before the right and bottom ones, so the
    // cases use neighbouring points such as audioTop - 1 and audioTop, or right - 1 and right.
    const Case cases[] = {
        {0, top, kZoneVideo, 0},
        {Wp - 1, audioTop - 1, kZoneVideo, 0},
        {0, audioTop, kZoneAudio, 0},  // the audio strip starts on the boundary
        {Wp - 1, top + H - 1, kZoneAudio, 0},
        {Wp, top, kZoneInfo, 0},
        {Wp + Wi - 1, top + 5, kZoneInfo, 0},
        {Wp + Wi, top + 5, kZoneComments, 0},
        {right - 1, top + 5, kZoneComments, 0},
        {right, top + 5, kZoneNone, -1},       // the scroll bar strip
        {599, top + 5, kZoneNone, -1},
        {5, top + H, kZoneVideo, 1},
        {5, top + 2 * H + 1, kZoneVideo, 2},
        {5, top + 3 * H, kZoneBelowRows, -1},  // below the last row
        {5, 399, kZoneBelowRows, -1},
        {2, 3, kZoneNone, -1},                 // the count cell is not a title
    };
    for (const Case& c : cases) {
        int16_t row = -1;
        EXPECT_EQ(Zone(c.x, c.y, &row), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
    }
}

// Moving the pointer over each zone of the rows shows its cursor: the
// picture cursor over the picture and the audio strip, the text cursor over
// the comments, the class arrow elsewhere (the host is not asked then).
TEST_F(HitTestTest, MovingOverTheZonesShowsTheirCursors) {
    const WindowInstance* I = Instance(window_);
    const int top = HeaderHeight();
    const int audioTop = top + I->rowHeight - I->audioHeight;
    // A marker that is set before each move. Finding it unchanged afterwards shows that the host
    // was not asked for a cursor, and a kind left by the case before cannot pass for a new one.
    const int16_t notAsked = kCursorBusy;
    struct Case {
        const char* zone;
        int x, y;
        int16_t kind;
    };
    const Case cases[] = {
        {"picture", 5, top + 2, kCursorPicture},
        {"audio strip", 5, audioTop + 1, kCursorPicture},
        {"information", I->thumbWidth + 5, top + 5, notAsked},
        {"comments", I->thumbWidth + I->nameWidth + 5, top + 5, kCursorText},
        {"picture of the folder row", 5, top + I->rowHeight + 2, kCursorPicture},
        {"comments of the last row", I->thumbWidth + I->nameWidth + 5, top + 2 * I->rowHeight + 5, kCursorText},
        {"below the rows", 5, top + 3 * I->rowHeight + 5, notAsked},
        {"column titles", I->thumbWidth + 5, 2, notAsked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        HostSetCursor(notAsked);
        POINT p{static_cast<int16_t>(c.x), static_cast<int16_t>(c.y)};
        ClientToScreen(window_, &p);
        w16::QueueInput(w16::MoveTo(p.x, p.y));
        w16::PumpMessages();
        EXPECT_EQ(kv::CurrentCursorKind(), c.kind);
        HCURSOR shown = c.kind == kCursorText ? LoadCursor(0, IDC_IBEAM) : LoadCursor(0, IDC_ARROW);
        // The arrow and the text cursor are compared by handle; for the picture cursor the check
        // is that the arrow is gone.
        if (c.kind != 10) {
            EXPECT_EQ(GetCursor(), shown);
        } else {
            EXPECT_NE(GetCursor(), LoadCursor(0, IDC_ARROW)) << "the picture cursor";
        }
    }
}

TEST_F(HitTestTest, ColumnTitlesAnswerEvenForAnEmptyList) {
    HWND empty = OpenLibrary();
    SetClientSize(empty, 600, 400);
    w16::PumpMessages();
    const WindowInstance* I = Instance(empty);
    ASSERT_GE(I->commentCount, 2);
    int16_t n = -1;
    POINT nameTitle{static_cast<int16_t>(I->thumbWidth + 10), 5};
    EXPECT_EQ(HitTest(nameTitle, &n, empty, I), kZoneNameTitle);
    for (int16_t column = 0; column < I->commentCount; ++column) {
        RECT cell = CommentTitleCell(column, I);
        n = -1;
        EXPECT_EQ(HitTest(POINT{static_cast<int16_t>(cell.left + 1), 5}, &n, empty, I), kZoneCommentTitle);
        EXPECT_EQ(n, column);
    }
    EXPECT_EQ(HitTest(POINT{10, static_cast<int16_t>(HeaderHeight() + 3)}, &n, empty, I), kZoneBelowRows);
}

TEST_F(HitTestTest, DropTargets) {
    const WindowInstance* I = Instance(window_);
    const int16_t top = HeaderHeight();
    const POINT clipRow{5, static_cast<int16_t>(top + 2)};
    const POINT folderRow{5, static_cast<int16_t>(top + I->rowHeight + 2)};
    const POINT below{5, 390};
    const POINT header{5, 3};

    // A result of -2 means the list as a whole, -1 no target, and a row number the folder in that
    // row.
    EXPECT_EQ(DropTargetRow(clipRow, window_, I), -2) << "a clip row takes the drop into the list";
    EXPECT_EQ(DropTargetRow(folderRow, window_, I), 1);
    EXPECT_EQ(DropTargetRow(below, window_, I), -2);
    EXPECT_EQ(DropTargetRow(header, window_, I), -1);

    // The window's own drag: only its folders that are not dragged take it.
    Instance(window_)->dragging = 1;
    // The drag flag in the instance changes the answer for the same points: -2 becomes -1 for the
    // clip row and for the space below the rows, while the folder row still gives 1.
    EXPECT_EQ(DropTargetRow(clipRow, window_, I), -1);
    EXPECT_EQ(DropTargetRow(below, window_, I), -1);
    EXPECT_EQ(DropTargetRow(folderRow, window_, I), 1);
    // The selected rows of the source window are what is being dragged, so selecting row 1 makes
    // the folder part of its own drag.
    SetRowSelected(1, 1, window_, Instance(window_));
    EXPECT_EQ(DropTargetRow(folderRow, window_, I), -1) << "a folder cannot be dropped into itself";
    Instance(window_)->dragging = 0;
}

TEST_F(HitTestTest, RowRegionsAreTheRowCells) {
    const WindowInstance* I = Instance(window_);
    // The four regions belong to the caller, which deletes them at the end.
    RowRegions regions = RowZoneRegions(1, window_, I);
    RECT box;
    const int top = HeaderHeight() + I->rowHeight;
    GetRgnBox(regions.video, &box);
    EXPECT_EQ(box.top, top);
    // The bottom of the picture equals the top of the audio strip. A region's bottom edge is
    // exclusive, so the two touch without overlapping.
    EXPECT_EQ(box.bottom, top + I->thumbHeight);
    EXPECT_EQ(box.right, I->thumbWidth);
    GetRgnBox(regions.audio, &box);
    EXPECT_EQ(box.top, top + I->thumbHeight);
    EXPECT_EQ(box.bottom, top + I->rowHeight);
    GetRgnBox(regions.comments, &box);
    EXPECT_EQ(box.left, I->thumbWidth + I->nameWidth);
    EXPECT_EQ(box.right, 600 - 15);
    GetRgnBox(regions.row, &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 600 - 15);
    for (HRGN r : {regions.video, regions.audio, regions.row, regions.comments}) DeleteObject(r);
}

TEST_F(HitTestTest, SelectionOperationsKeepRowsAndRecordsEqual) {
    WindowInstance* I = Instance(window_);
    EXPECT_EQ(FirstSelectedRow(window_, 3), -1);
    EXPECT_EQ(LastSelectedRow(window_, 3), -1);

    SelectRow(0, SelectionUpdate::Replace, window_, I);
    SelectRow(2, SelectionUpdate::Add, window_, I);
    EXPECT_EQ(FirstSelectedRow(window_, 3), 0);
    EXPECT_EQ(LastSelectedRow(window_, 3), 2);

    // Selecting an already selected row exclusively keeps the others.
    SelectRow(2, SelectionUpdate::Replace, window_, I);
    EXPECT_EQ(FirstSelectedRow(window_, 3), 0);

    // Row 1 was not selected, so Replace drops rows 0 and 2 here, unlike the call before.
    SelectRow(1, SelectionUpdate::Replace, window_, I);
    EXPECT_EQ(FirstSelectedRow(window_, 3), 1);
    EXPECT_EQ(LastSelectedRow(window_, 3), 1);
    // The records are expected to match with no call to ReadRowSelection, since SelectRow has to
    // keep both sides equal.
    for (int16_t row = 0; row < 3; ++row) {
        ListItem item;
        ReadRecord(list_, row, &item);
        EXPECT_EQ(item.selected, row == 1 ? 1 : 0) << row;
    }

    SetRowSelected(1, 1, window_, I);  // already so: nothing
    SetRowSelected(0, 1, window_, I);
    // LB_GETSEL gives a positive value for a selected row, 0 for an unselected one and the
    // negative LB_ERR on failure, so the comparison rejects an error too.
    EXPECT_EQ(SendMessage(ListBox(window_), LB_GETSEL, 0, 0) > 0, true);
    ClearRowSelection(window_);
    // Brings the records into line with the list box, so record 0, selected just above, must read
    // 0 again.
    ReadRowSelection(window_, list_);
    EXPECT_EQ(FirstSelectedRow(window_, 3), -1);
    ListItem item;
    ReadRecord(list_, 0, &item);
    EXPECT_EQ(item.selected, 0);
    SelectRow(-1, SelectionUpdate::Replace, window_, I);  // nothing
    EXPECT_EQ(FirstSelectedRow(window_, 3), -1);
}

}  // namespace
