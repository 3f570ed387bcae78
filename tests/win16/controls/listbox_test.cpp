// The list box: selection tables for each selection style, owner-draw
// messages, geometry and scrolling, string boxes.
#include "support/control_fixture.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The style the module gives its rows: WS_CHILD, WS_VISIBLE, WS_VSCROLL,
// LBS_NOTIFY, LBS_SORT, LBS_MULTIPLESEL, LBS_OWNERDRAWVARIABLE,
// LBS_NOINTEGRALHEIGHT, LBS_EXTENDEDSEL.
constexpr DWORD kModuleStyle = 0x5020092B;
// Without LBS_EXTENDEDSEL each click toggles one row and leaves the others alone.
// LBS_NOINTEGRALHEIGHT keeps the box at the height asked for instead of shrinking it to whole
// rows.
constexpr DWORD kMultipleStyle = WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_MULTIPLESEL | LBS_OWNERDRAWVARIABLE |
                                 LBS_NOINTEGRALHEIGHT;
constexpr DWORD kSingleStyle = WS_CHILD | WS_VISIBLE | LBS_NOTIFY | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT;
// Selection builds one character for each of these rows, so the selection strings in the step
// tables must be exactly this long.
constexpr int kRows = 10;
// RowY turns rows into pixels with this number, so it has to equal the height the parent answers
// when a row is measured. If the two differ, clicks land on other rows than the tables name.
constexpr int kRowHeight = 20;
constexpr int kBoxHeight = 140;  // seven rows shown

// Perform maps each of these to one gesture or one message. The first nine are user input; SetSel
// and SetCurSel are messages from the program, and the tables expect no LBN_SELCHANGE for them.
enum class Act { Click, ShiftClick, CtrlClick, CtrlShiftClick, Drag, DragBelow, Key, ShiftKey, CtrlKey, SetSel, SetCurSel };

// One action and the whole state expected after it. The steps of a table run on the same box, so
// each starts from the selection, anchor, caret and top row that the step before left; inserting
// or moving a step changes what the later ones must expect.
struct Step {
    Act act;
    int a;  // row, key, or LB_SETSEL state
    int b;  // Drag: the row dragged to; LB_SETSEL: the index
    const char* selection;  // X for a selected row
    // The row LB_GETANCHORINDEX must report, where a Shift range starts. It can outlive the caret:
    // after LB_SETCURSEL with -1 the tables expect cursel -1 and the old anchor.
    int anchor;
    int cursel;  // LB_GETCURSEL: the caret in a multiple-selection box
    int top;
    int selChanges;  // LBN_SELCHANGE notifications of the step
};

class ListBoxSelectionTest : public ControlTest {
protected:
    // Fills the box by appending, with item data 1000 to 1009, and pumps so that the first
    // painting is over before a step runs. The style has no LBS_HASSTRINGS, so the number passed
    // as lParam is kept as the row's data and not read as a text pointer.
    HWND MakeBox(DWORD style) {
        HWND box = Create("listbox", "", style, 10, 10, 200, kBoxHeight, 1);
        for (int i = 0; i < kRows; ++i) SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(-1), 1000 + i);
        Pump();
        return box;
    }
    // Gives the client y of a row's middle, counted from the current top row: with row 9 and top 3
    // it is (9 - 3) * 20 + 10 = 130. It holds only while all rows are kRowHeight high.
    static int RowY(HWND box, int row) {
        const int top = static_cast<int>(SendMessage(box, LB_GETTOPINDEX, 0, 0));
        return (row - top) * kRowHeight + kRowHeight / 2;
    }
    std::string Selection(HWND box) {
        std::string s;
        // LB_GETSEL answers a positive number for a selected row, 0 for an unselected one and the
        // negative LB_ERR for a row that does not exist, so the last two both show as a dot.
        for (int i = 0; i < kRows; ++i) s += SendMessage(box, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 ? 'X' : '.';
        return s;
    }
    // Mouse steps are aimed at the box, but Key is given no window and relies on the box having
    // the focus. That is why each table opens with a click.
    void Perform(HWND box, const Step& s) {
        switch (s.act) {
        case Act::Click: Click(box, 20, RowY(box, s.a)); break;
        case Act::ShiftClick: Click(box, 20, RowY(box, s.a), kShift); break;
        case Act::CtrlClick: Click(box, 20, RowY(box, s.a), kCtrl); break;
        case Act::CtrlShiftClick: Click(box, 20, RowY(box, s.a), kShift | kCtrl); break;
        // Both row positions are worked out before the button goes down, so they refer to the top
        // row as it is at the start of the drag.
        case Act::Drag: Drag(box, 20, RowY(box, s.a), {{20, static_cast<int16_t>(RowY(box, s.b))}}); break;
        case Act::DragBelow:
            // Below the box every move scrolls one row.
            Drag(box, 20, RowY(box, s.a), std::vector<POINT>(static_cast<size_t>(s.b), POINT{20, kBoxHeight + 10}));
            break;
        case Act::Key: Key(s.a); break;
        case Act::ShiftKey: Key(s.a, kShift); break;
        case Act::CtrlKey: Key(s.a, kCtrl); break;
        // LB_SETSEL takes the state in wParam and the row in lParam, the reverse of most list box
        // messages. Row -1 means all rows.
        case Act::SetSel: SendMessage(box, LB_SETSEL, static_cast<WPARAM>(s.a), s.b); break;
        case Act::SetCurSel: SendMessage(box, LB_SETCURSEL, static_cast<WPARAM>(s.a), 0); break;
        }
    }
    // Performs the steps in order on one box and compares the complete state after each. The
    // checks are EXPECTs, so a failing step does not stop the table, and later failures may only
    // follow from the first.
    void Run(DWORD style, const std::vector<Step>& steps) {
        HWND box = MakeBox(style);
        const bool multiple = (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
        for (size_t i = 0; i < steps.size(); ++i) {
            const Step& s = steps[i];
            // Cleared before the action, so that the LBN_SELCHANGE count below belongs to this
            // step alone.
            Log().Clear();
            Perform(box, s);
            SCOPED_TRACE("step " + std::to_string(i + 1));
            EXPECT_EQ(Selection(box), s.selection);
            const std::string selection = s.selection;
            // The expected count comes from the selection string, so \"..XXXX....\" asks for 4. A
            // single-selection box has no count to give and answers LB_ERR.
            const LRESULT count = multiple ? static_cast<LRESULT>(std::count(selection.begin(), selection.end(), 'X')) : LB_ERR;
            EXPECT_EQ(SendMessage(box, LB_GETSELCOUNT, 0, 0), count);
            EXPECT_EQ(SendMessage(box, LB_GETANCHORINDEX, 0, 0), s.anchor);
            EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), s.cursel);
            EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), s.top);
            EXPECT_EQ(Log().Count(LBN_SELCHANGE), s.selChanges);
        }
        DestroyWindow(box);
    }
};

// Ctrl+click on row 3 clears it and makes it the anchor, so Ctrl+Shift+click on 5 clears rows 3 to
// 5 while 2 and 6 stay. End brings the top to 3, since 10 rows less 7 shown leaves 3. In the last
// step the press on row 2 selects it and two moves below the box scroll to top 2; the caret is
// then on the last row shown, 2 + 7 - 1 = 8, after three notifications.
TEST_F(ListBoxSelectionTest, ExtendedSelectionAsTheModuleUsesIt) {
    Run(kModuleStyle, {
        {Act::Click, 2, 0,           "..X.......", 2, 2, 0, 1},
        {Act::ShiftClick, 5, 0,      "..XXXX....", 2, 5, 0, 1},
        {Act::CtrlClick, 6, 0,       "..XXXXX...", 6, 6, 0, 1},
        {Act::CtrlClick, 3, 0,       "..X.XXX...", 3, 3, 0, 1},
        {Act::CtrlShiftClick, 5, 0,  "..X...X...", 3, 5, 0, 1},  // the range takes the anchor's state
        {Act::Click, 0, 0,           "X.........", 0, 0, 0, 1},
        {Act::Drag, 1, 3,            ".XXX......", 1, 3, 0, 2},
        {Act::Key, VK_DOWN, 0,       "....X.....", 4, 4, 0, 1},
        {Act::ShiftKey, VK_DOWN, 0,  "....XX....", 4, 5, 0, 1},
        {Act::CtrlKey, VK_DOWN, 0,   "....XX....", 4, 6, 0, 1},  // the caret only
        {Act::CtrlKey, VK_SPACE, 0,  "....XXX...", 6, 6, 0, 1},
        {Act::Key, VK_END, 0,        ".........X", 9, 9, 3, 1},  // scrolled into view
        {Act::Key, VK_HOME, 0,       "X.........", 0, 0, 0, 1},
        {Act::ShiftKey, VK_NEXT, 0,  "XXXXXXX...", 0, 6, 0, 1},
        {Act::SetSel, TRUE, -1,      "XXXXXXXXXX", 0, 6, 0, 0},
        {Act::SetSel, FALSE, 7,      "XXXXXXX.XX", 0, 6, 0, 0},
        {Act::SetCurSel, -1, 0,      "XXXXXXX.XX", 0, -1, 0, 0},
        {Act::SetSel, FALSE, -1,     "..........", 0, -1, 0, 0},
        {Act::Key, VK_DOWN, 0,       "X.........", 0, 0, 0, 1},
        {Act::DragBelow, 2, 2,       "..XXXXXXX.", 2, 8, 2, 3},
    });
}

// The drag from 4 to 2 toggles row 4 where the button went down and ignores the rest. The Down key
// moves the caret from 4 to 5 but leaves the anchor at 4, and still notifies although the
// selection is the same; Space then toggles row 5 and brings the anchor there.
TEST_F(ListBoxSelectionTest, MultipleSelectionToggles) {
    Run(kMultipleStyle, {
        {Act::Click, 1, 0,          ".X........", 1, 1, 0, 1},
        {Act::Click, 3, 0,          ".X.X......", 3, 3, 0, 1},
        {Act::Click, 1, 0,          "...X......", 1, 1, 0, 1},
        {Act::Drag, 4, 2,           "...XX.....", 4, 4, 0, 1},  // no range by dragging
        {Act::Key, VK_DOWN, 0,      "...XX.....", 4, 5, 0, 1},  // keys move the caret only
        {Act::Key, VK_SPACE, 0,     "...XXX....", 5, 5, 0, 1},
        {Act::SetSel, TRUE, 9,      "...XXX...X", 5, 5, 0, 0},
    });
}

// The drag notifies twice, once for the press on row 4 and once when the pointer reaches row 1.
// LB_SETCURSEL to 7 scrolls by the least that shows the row: with top 1 the seven rows shown are 1
// to 7. Clearing with -1 leaves both the anchor and the top row in place.
TEST_F(ListBoxSelectionTest, SingleSelectionFollowsThePointerAndKeys) {
    Run(kSingleStyle, {
        {Act::Click, 2, 0,          "..X.......", 2, 2, 0, 1},
        {Act::Drag, 4, 1,           ".X........", 1, 1, 0, 2},
        {Act::Key, VK_DOWN, 0,      "..X.......", 2, 2, 0, 1},
        {Act::SetSel, TRUE, -1,     "..X.......", 2, 2, 0, 0},  // not for single-selection boxes
        {Act::SetCurSel, 7, 0,      ".......X..", 7, 7, 1, 0},  // scrolled into view
        {Act::SetCurSel, -1, 0,     "..........", 7, -1, 1, 0},
    });
}

class ListBoxTest : public ControlTest {};

// A box with LBS_OWNERDRAWVARIABLE asks its parent for a height at each insertion, so three rows
// give three measure requests. Inserting 30, 29 and 28 at the front leaves them as 28, 29, 30.
TEST_F(ListBoxTest, MeasuresEveryRowAndNeverSortsInsertedRows) {
    HWND box = Create("listbox", "", kModuleStyle, 10, 10, 200, kBoxHeight, 1);
    Log().Clear();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessage(box, LB_INSERTSTRING, 0, 30 - i), 0);
    // An ASSERT, because measures[2] is read below and a shorter list would be indexed past its
    // end.
    ASSERT_EQ(Log().measures.size(), 3u);
    for (const MEASUREITEMSTRUCT& m : Log().measures) {
        EXPECT_EQ(m.CtlType, ODT_LISTBOX);
        EXPECT_EQ(m.CtlID, 1);
        // The index is 0 in all three requests, since each row is asked about at the place where
        // it goes in.
        EXPECT_EQ(m.itemID, 0u);
    }
    EXPECT_EQ(Log().measures[2].itemData, 28u);
    // Inserted at the front each time, kept as given although the box sorts.
    EXPECT_EQ(SendMessage(box, LB_GETITEMDATA, 0, 0), 28);
    EXPECT_EQ(SendMessage(box, LB_GETITEMDATA, 2, 0), 30);
    // With three rows index 9 is past the end. The insertion is refused and adds nothing, which
    // the count of 4 after the later LB_ADDSTRING confirms.
    EXPECT_EQ(SendMessage(box, LB_INSERTSTRING, 9, 5), LB_ERR);
    EXPECT_EQ(SendMessage(box, LB_GETITEMDATA, 7, 0), LB_ERR);
    EXPECT_TRUE(Log().compares.empty());

    // LB_ADDSTRING on the sorted box asks the parent where the row goes.
    EXPECT_EQ(SendMessage(box, LB_ADDSTRING, 0, 29), 2);  // after the equal row: 28 29 29 30
    EXPECT_FALSE(Log().compares.empty());
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 4);
    // LB_DELETESTRING answers the number of rows left. With 3 left the last index is 2, so
    // deleting row 3 next is an error.
    EXPECT_EQ(SendMessage(box, LB_DELETESTRING, 0, 0), 3);
    EXPECT_EQ(SendMessage(box, LB_DELETESTRING, 3, 0), LB_ERR);
    SendMessage(box, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), 0);
    DestroyWindow(box);
}

// The module fills its boxes row by row at the front; the box takes its
// 32,767 rows so, each with its own height, and refuses one more.
TEST_F(ListBoxTest, AFullBoxFilledAtTheFrontKeepsEveryRowsHeight) {
    // Makes the parent answer each measure request with the row's item data. It has to be set
    // before the rows go in, because their heights are asked for at insertion.
    Log().heightFromData = true;
    HWND box = Create("listbox", "", kModuleStyle, 10, 10, 200, kBoxHeight, 1);
    constexpr int kMost = 32767;
    // The heights run through 10 to 16 again and again, so a height stored for the wrong row shows
    // up. ASSERT ends the test at the first refused row instead of reporting thousands.
    for (int i = 0; i < kMost; ++i) ASSERT_EQ(SendMessage(box, LB_INSERTSTRING, 0, 10 + i % 7), 0);
    EXPECT_EQ(SendMessage(box, LB_GETCOUNT, 0, 0), kMost);
    EXPECT_EQ(SendMessage(box, LB_INSERTSTRING, 0, 10), LB_ERRSPACE);
    // Row r was inserted as number kMost - 1 - r.
    auto height = [](int row) { return 10 + (kMost - 1 - row) % 7; };
    int top = 0;
    for (int row = 0; row < 20; ++row) {
        EXPECT_EQ(SendMessage(box, LB_GETITEMHEIGHT, static_cast<WPARAM>(row), 0), height(row)) << row;
        RECT r;
        SendMessage(box, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        EXPECT_EQ(r.top, top) << row;
        EXPECT_EQ(r.bottom, top + height(row)) << row;
        top += height(row);
    }
    // The far end is checked by height and not by rectangle: the rows above it add up to more than
    // 400,000 pixels, beyond what a 16-bit coordinate can hold.
    EXPECT_EQ(SendMessage(box, LB_GETITEMHEIGHT, kMost - 1, 0), height(kMost - 1));
    DestroyWindow(box);
}

// With LBS_OWNERDRAWFIXED one height serves all rows. It is asked for while the box is created,
// before any row exists, so the parent's answer must be set before Create.
TEST_F(ListBoxTest, FixedHeightRowsAreMeasuredOnce) {
    Log().rowHeight = 17;
    HWND box = Create("listbox", "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0, 0, 100, 100, 3);
    EXPECT_EQ(Log().measures.size(), 1u);
    for (int i = 0; i < 4; ++i) SendMessage(box, LB_ADDSTRING, 0, i);
    EXPECT_EQ(Log().measures.size(), 1u);
    EXPECT_EQ(SendMessage(box, LB_GETITEMHEIGHT, 3, 0), 17);
    RECT r;
    SendMessage(box, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r));
    // Row 2 starts after two rows of 17 pixels, at 34, and ends at 51.
    EXPECT_EQ(r.top, 34);
    EXPECT_EQ(r.bottom, 51);
    DestroyWindow(box);
}

TEST_F(ListBoxTest, DrawItemActionsAndStates) {
    HWND box = Create("listbox", "", kModuleStyle, 10, 10, 200, kBoxHeight, 7);
    // The rows are added here without MakeBox, which would pump and so paint before the log is
    // cleared. In this order the first painting is what the log holds.
    for (int i = 0; i < kRows; ++i) SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(-1), 500 + i);
    Log().Clear();
    Pump();
    // Painting draws the seven rows shown, whole, at their places.
    ASSERT_EQ(Log().draws.size(), 7u);
    RECT client;
    GetClientRect(box, &client);
    for (UINT i = 0; i < 7; ++i) {
        const DrawCall& d = Log().draws[i];
        EXPECT_EQ(d.itemID, i);
        EXPECT_EQ(d.action, ODA_DRAWENTIRE);
        // No row is selected, and the box does not have the focus yet, so the caret row carries no
        // ODS_FOCUS either.
        EXPECT_EQ(d.state, 0u);
        EXPECT_EQ(d.data, 500u + i);
        EXPECT_EQ(d.rect.top, static_cast<int>(i) * kRowHeight);
        EXPECT_EQ(d.rect.bottom, static_cast<int>(i + 1) * kRowHeight);
        EXPECT_EQ(d.rect.left, 0);
        EXPECT_EQ(d.rect.right, client.right);
    }

    // A selection change draws that row alone.
    Log().Clear();
    SendMessage(box, LB_SETSEL, TRUE, 3);
    Pump();
    ASSERT_EQ(Log().draws.size(), 1u);
    EXPECT_EQ(Log().draws[0].itemID, 3u);
    EXPECT_EQ(Log().draws[0].action, ODA_SELECT);
    EXPECT_EQ(Log().draws[0].state, ODS_SELECTED);
    // A row that is not shown is not drawn; an unchanged row neither.
    Log().Clear();
    // Row 8 lies below rows 0 to 6, the ones shown with top 0, and row 3 is selected already. Row
    // 8 still becomes selected, just without any drawing.
    SendMessage(box, LB_SETSEL, TRUE, 8);
    SendMessage(box, LB_SETSEL, TRUE, 3);
    Pump();
    EXPECT_TRUE(Log().draws.empty());

    // Caret moves draw the focus while the box has the focus.
    SetFocus(box);
    EXPECT_EQ(Log().Count(LBN_SETFOCUS), 1);
    // Drops whatever was drawn or notified when the focus arrived, so that the draws below come
    // from the two caret moves alone.
    Log().Clear();
    SendMessage(box, LB_SETCARETINDEX, 1, 0);
    SendMessage(box, LB_SETCARETINDEX, 2, 0);
    Pump();
    // Two moves give three draws: row 1 gains the focus mark, then row 1 loses it and row 2 gains
    // it. Each change is drawn on its own, in order, so row 1 appears once with ODS_FOCUS and once
    // with state 0.
    ASSERT_EQ(Log().draws.size(), 3u);
    EXPECT_EQ(Log().draws[0].itemID, 1u);
    EXPECT_EQ(Log().draws[0].action, ODA_FOCUS);
    EXPECT_EQ(Log().draws[0].state, ODS_FOCUS);
    EXPECT_EQ(Log().draws[1].itemID, 1u);
    EXPECT_EQ(Log().draws[1].state, 0u);
    EXPECT_EQ(Log().draws[2].itemID, 2u);
    EXPECT_EQ(Log().draws[2].state, ODS_FOCUS);

    // While redrawing is off nothing is drawn, and turning it on draws nothing by itself.
    SendMessage(box, WM_SETREDRAW, FALSE, 0);
    Log().Clear();
    SendMessage(box, LB_SETSEL, FALSE, 3);
    SendMessage(box, LB_SETSEL, TRUE, -1);
    // The pump that follows uses up this invalid area without drawing. Hence nothing is pending
    // when redrawing comes back, and a second InvalidateRect is needed to see the rows.
    InvalidateRect(box, nullptr, FALSE);
    Pump();
    EXPECT_TRUE(Log().draws.empty());
    SendMessage(box, WM_SETREDRAW, TRUE, 0);
    Pump();
    EXPECT_TRUE(Log().draws.empty());
    InvalidateRect(box, nullptr, FALSE);
    Pump();
    ASSERT_EQ(Log().draws.size(), 7u);
    // Row 2 still has the caret and was selected while redrawing was off, which shows that the
    // state changes even when nothing is drawn.
    EXPECT_EQ(Log().draws[2].state, ODS_SELECTED | ODS_FOCUS);

    SetFocus(parent_);
    EXPECT_EQ(Log().Count(LBN_KILLFOCUS), 1);
    DestroyWindow(box);
}

TEST_F(ListBoxTest, ItemRectsFollowTheTopIndex) {
    Log().heightFromData = true;
    HWND box = Create("listbox", "", kModuleStyle, 10, 10, 200, 100, 1);
    // Added up, the rows start at 0, 30, 40, 80, 100, 125, 160 and 175, so row 2 covers 40 to 80
    // while the top index is 0.
    const int heights[] = {30, 10, 40, 20, 25, 35, 15, 50};
    for (int h : heights) SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(-1), h);
    RECT r;
    ASSERT_EQ(SendMessage(box, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.bottom, 80);
    EXPECT_EQ(SendMessage(box, LB_GETITEMHEIGHT, 7, 0), 50);

    // A scroll request and the top index it must lead to. The entries run in order on one box, so
    // SB_LINEUP giving 1 depends on the two SB_LINEDOWN before it.
    struct Scroll {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        int top;
    };
    // The last top that still fills the box: rows 5..7 take 100 pixels.
    const Scroll scrolls[] = {
        {WM_VSCROLL, SB_LINEDOWN, 0, 1}, {WM_VSCROLL, SB_LINEDOWN, 0, 2},  {WM_VSCROLL, SB_LINEUP, 0, 1},
        {WM_VSCROLL, SB_BOTTOM, 0, 5},   {WM_VSCROLL, SB_LINEDOWN, 0, 5},  {WM_VSCROLL, SB_TOP, 0, 0},
        {WM_VSCROLL, SB_THUMBPOSITION, MAKELPARAM(3, 0), 3},               {LB_SETTOPINDEX, 7, 0, 5},
        {LB_SETTOPINDEX, 1, 0, 1},       {LB_SETTOPINDEX, 99, 0, 1},
    };
    // At top 5 a further line down changes nothing, and LB_SETTOPINDEX to 7 is held back to 5.
    // Index 99 names no row, so it is refused and the top stays at 1.
    for (const Scroll& s : scrolls) {
        SendMessage(box, s.message, s.wParam, s.lParam);
        EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), s.top) << s.message << " " << s.wParam;
    }
    ASSERT_EQ(SendMessage(box, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
    // The loop leaves row 1 on top, and rectangles are relative to it: row 3 starts at 10 + 40 =
    // 50, and row 0 at minus its own height of 30.
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 10);
    SendMessage(box, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, -30);  // above the top row
    SendMessage(box, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r));
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(SendMessage(box, LB_GETITEMRECT, 8, reinterpret_cast<LPARAM>(&r)), LB_ERR);

    int minPos = -1;
    int maxPos = -1;
    GetScrollRange(box, SB_VERT, &minPos, &maxPos);
    EXPECT_EQ(minPos, 0);
    // The scroll range counts top indexes and not pixels or rows. It ends at 5, the last top that
    // fills the box, although the last row is 7.
    EXPECT_EQ(maxPos, 5);
    EXPECT_EQ(GetScrollPos(box, SB_VERT), 1);
    DestroyWindow(box);
}

TEST_F(ListBoxTest, DoubleClickNotifiesTheParent) {
    HWND box = Create("listbox", "", kModuleStyle, 10, 10, 200, kBoxHeight, 1);
    for (int i = 0; i < 3; ++i) SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(-1), i);
    Log().Clear();
    // With rows 20 pixels high, y 30 falls in row 1. The three rows end at 60, so y 90 further
    // down hits none.
    DoubleClick(box, 20, 30);
    EXPECT_EQ(Log().Count(LBN_DBLCLK), 1);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(SendMessage(box, LB_GETSEL, 1, 0), 1);
    // Below the last row there is nothing to open.
    Log().Clear();
    DoubleClick(box, 20, 90);
    EXPECT_EQ(Log().Count(LBN_DBLCLK), 0);
    DestroyWindow(box);
}

// Without an owner-draw style the box keeps the text itself and sorts it without regard to case.
// \"Alpha\" and \"alpha\" compare equal, and the one added later goes after the other.
TEST_F(ListBoxTest, StringBoxesSortFindAndDrawTheirText) {
    HWND box = Create("listbox", "", WS_CHILD | WS_VISIBLE | LBS_SORT | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, 10, 150,
                      150, 80, 4);
    for (const char* s : {"delta", "Alpha", "charlie", "bravo", "alpha"}) SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    const char* expected[] = {"Alpha", "alpha", "bravo", "charlie", "delta"};
    char text[32];
    for (int i = 0; i < 5; ++i) {
        // LB_GETTEXT answers the length without the closing null, so the buffer needs one byte
        // more than that.
        EXPECT_EQ(SendMessage(box, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text)),
                  static_cast<LRESULT>(std::strlen(expected[i])));
        EXPECT_STREQ(text, expected[i]);
    }
    EXPECT_EQ(SendMessage(box, LB_GETTEXTLEN, 3, 0), 7);
    EXPECT_EQ(SendMessage(box, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CH")), 3);
    // The search begins after the given row: row 4, \"delta\", does not match, so it goes on from
    // the top and finds \"Alpha\" at 0. Start index -1 searches from the first row.
    EXPECT_EQ(SendMessage(box, LB_FINDSTRING, 3, reinterpret_cast<LPARAM>("a")), 0);  // wraps around
    EXPECT_EQ(SendMessage(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BRAVO")), 2);
    EXPECT_EQ(SendMessage(box, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x")), LB_ERR);
    EXPECT_EQ(SendMessage(box, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("de")), 4);
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 4);

    // The selected row is drawn in the highlight colour.
    SendMessage(box, LB_SETCURSEL, 0, 0);
    // Paints at once, because the checks below read pixels from the screen and would otherwise see
    // the row as it was before the selection moved.
    UpdateWindow(box);
    RECT row;
    SendMessage(box, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    POINT inside{static_cast<int16_t>(row.right - 3), static_cast<int16_t>((row.top + row.bottom) / 2)};
    ClientToScreen(box, &inside);
    EXPECT_EQ(w16::ScreenPixel(inside.x, inside.y), GetSysColor(COLOR_HIGHLIGHT));
    // Half a row below the bottom of row 0 is the middle of row 1, which is not selected. Both
    // samples lie 3 pixels from the right edge, clear of these short texts.
    POINT below{static_cast<int16_t>(row.right - 3), static_cast<int16_t>(row.bottom + (row.bottom - row.top) / 2)};
    ClientToScreen(box, &below);
    EXPECT_EQ(w16::ScreenPixel(below.x, below.y), GetSysColor(COLOR_WINDOW));

    // A typed letter goes to the next row starting with it.
    SetFocus(box);
    Log().Clear();
    Type("c");
    EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(Log().Count(LBN_SELCHANGE), 1);
    DestroyWindow(box);
}

TEST_F(ListBoxTest, ErasesWithTheParentsBackground) {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hInstance = kInstance;
    // A class may name a system colour in place of a brush; the index is raised by one so that
    // colour 0 is not taken for no brush.
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "GreyParent";
    ASSERT_NE(RegisterClass(&wc), 0);
    HWND grey = CreateWindow("GreyParent", "", WS_POPUP | WS_VISIBLE, 50, 50, 200, 150, 0, 0, kInstance, nullptr);
    // The box stays empty, so the pixel at its middle, (75, 50), shows the background alone.
    HWND box = CreateWindow("listbox", "", kModuleStyle, 10, 10, 150, 100, grey, static_cast<HMENU>(1), kInstance, nullptr);
    Pump();
    POINT inside{75, 50};
    ClientToScreen(box, &inside);
    EXPECT_EQ(w16::ScreenPixel(inside.x, inside.y), GetSysColor(COLOR_BTNFACE));
    // Destroying the parent destroys the box with it. It has to come before UnregisterClass, which
    // fails while a window of the class exists.
    DestroyWindow(grey);
    UnregisterClass("GreyParent", kInstance);
}

TEST_F(ListBoxTest, SelectedItemsAndRanges) {
    HWND box = Create("listbox", "", kModuleStyle, 10, 10, 200, kBoxHeight, 1);
    for (int i = 0; i < kRows; ++i) SendMessage(box, LB_INSERTSTRING, static_cast<WPARAM>(-1), i);
    // The range is given backwards, 6 in the low word and 2 in the high word, and still selects
    // rows 2 to 6. Taking out row 4 then leaves 2, 3, 5 and 6.
    SendMessage(box, LB_SELITEMRANGE, TRUE, MAKELPARAM(6, 2));
    SendMessage(box, LB_SELITEMRANGE, FALSE, MAKELPARAM(4, 4));
    int items[10] = {};
    ASSERT_EQ(SendMessage(box, LB_GETSELITEMS, 10, reinterpret_cast<LPARAM>(items)), 4);
    EXPECT_EQ(items[0], 2);
    EXPECT_EQ(items[1], 3);
    EXPECT_EQ(items[2], 5);
    EXPECT_EQ(items[3], 6);
    // wParam is the room in the array. With room for 2 the answer is the number copied, not the 4
    // selected.
    EXPECT_EQ(SendMessage(box, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(items)), 2);
    // Deleting a selected row takes its selection with it; the rows after move up.
    SendMessage(box, LB_DELETESTRING, 3, 0);
    // Rows 2, 5 and 6 stay selected and are now 2, 4 and 5. Row 3 is the former row 4, which was
    // not selected.
    EXPECT_EQ(SendMessage(box, LB_GETSELCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(box, LB_GETSEL, 4, 0), 1);
    EXPECT_EQ(SendMessage(box, LB_GETSEL, 3, 0), 0);
    EXPECT_EQ(SendMessage(box, LB_GETSEL, 42, 0), LB_ERR);
    EXPECT_EQ(SendMessage(box, LB_SETSEL, TRUE, 42), LB_ERR);
    EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS | DLGC_WANTCHARS);
    DestroyWindow(box);
}

}  // namespace
