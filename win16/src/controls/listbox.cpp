// The "listbox" class: rows, selection, caret, scrolling and the LB_ messages.
//
// Index
//   1. State and geometry
//   2. Scrolling
//   3. Selection and caret
//   4. Adding and removing rows
//   5. The window procedure
//
// Behaviour where Windows 3.1 leaves room, as this list box does it:
// - LBS_EXTENDEDSEL wins over LBS_MULTIPLESEL; either makes a
//   multiple-selection box.
// - LB_SETSEL changes the selection only; the caret and the anchor stay.
//   LB_SETSEL with index -1 applies to every row; rows whose state changes
//   are drawn one by one (ODA_SELECT).
// - LB_SETCURSEL in a multiple-selection box moves the caret without
//   touching the selection and without scrolling; LB_SETCURSEL(-1) leaves no
//   caret. It answers the row, or LB_ERR for -1 (as in a single-selection box).
// - LB_GETCURSEL in a multiple-selection box answers the caret row, LB_ERR
//   when there is none. LB_GETCARETINDEX answers the caret row, 0 when there
//   is none (the row a key starts from). LB_GETANCHORINDEX answers the
//   anchor, -1 when there is none.
// - LB_ADDSTRING on a sorted box with strings places the row by lstrcmpi
//   (after equal rows); on a sorted owner-drawn box without strings it asks
//   the parent with WM_COMPAREITEM (a parent that does not answer appends).
//   LB_INSERTSTRING never sorts.
// - Row heights are 1 to kMaxRowHeight pixels; WM_MEASUREITEM answers
//   outside that range are clamped. Fixed-height boxes without
//   LBS_NOINTEGRALHEIGHT are made a whole number of rows high when created.
// - The top row is kept between 0 and the highest top row that still fills
//   the box; the scroll bar's range is that span. Adding or removing rows
//   keeps the top row's number, so rows above it shift the rows shown.
// - The background is erased with the parent's class brush (the window
//   colour when it has none).
// - Only LBN_SELCHANGE, LBN_DBLCLK, LBN_SETFOCUS, LBN_KILLFOCUS (with
//   LBS_NOTIFY) and LBN_ERRSPACE are sent; WM_DELETEITEM is not.
#include "controls/listbox.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace w16::controls {

// ===========================================================================
// 1. State and geometry
// ===========================================================================

namespace {

// The table is built on first use and holds one state for each list box window, found by its
// handle.
StateTable<ListBoxState>& ListBoxes() {
    static StateTable<ListBoxState> table;
    return table;
}

}  // namespace

// This decides how a row's value is read everywhere else: with strings the LPARAM is a text
// pointer, without them it is the 32-bit item data itself.
bool ListBoxState::hasStrings() const { return !ownerDraw() || (style & LBS_HASSTRINGS); }

// Callers look the state up anew after a message to the parent or a draw, instead of keeping the
// pointer, and stop when the box is gone.
ListBoxState* FindListBox(HWND hwnd) { return ListBoxes().Find(hwnd); }

void ResetListBoxes() { ListBoxes().Clear(); }

int ClientHeight(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.bottom - r.top;
}

static int ClientWidth(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.right - r.left;
}

// The y of a row's top relative to the top row. Fixed-height rows are all
// itemHeight high, so no row needs summing; variable rows are summed from the
// top row, but rows below `limit` only until the sum passes it.
static int RowOffset(const ListBoxState& s, int row, int limit) {
    // With top 3 and rows 16 high, row 5 is at 32 and row 1 at -32.
    if (!s.variable()) return (row - s.top) * s.itemHeight;
    int y = 0;
    if (row >= s.top) {
        for (int i = s.top; i < row && y < limit; ++i) y += s.rows[i].height;
    } else {
        // Rows above the top have negative offsets, and limit plays no part in their sum.
        for (int i = row; i < s.top; ++i) y -= s.rows[i].height;
    }
    return y;
}

RECT RowRect(HWND hwnd, const ListBoxState& s, int row) {
    // INT_MAX turns the early stop off, so the rectangle is exact even for a row far below the
    // box. The row must be valid, since its height is read here.
    const int y = RowOffset(s, row, INT_MAX);
    RECT r;
    SetRect(&r, 0, y, ClientWidth(hwnd), y + s.rows[row].height);
    return r;
}

// Answers -1 above the box and below the last row. The client height is not looked at, so a y
// under the bottom edge can still name a row that is scrolled out of view.
int RowAtY(const ListBoxState& s, int y) {
    if (y < 0) return -1;
    int bottom = 0;
    for (int i = s.top; i < s.count(); ++i) {
        bottom += s.rows[i].height;
        if (y < bottom) return i;
    }
    return -1;
}

int MaxTop(HWND hwnd, const ListBoxState& s) {
    const int height = ClientHeight(hwnd);
    int used = 0;
    // Adds up heights from the last row upwards until one no longer fits. With 10 rows of 16 in a
    // height of 50, three rows fit and row 6 overflows, so the answer is 7.
    for (int i = s.count() - 1; i >= 0; --i) {
        used += s.rows[i].height;
        // When even the last row is taller than the box, i + 1 would be the row count; the minimum
        // keeps the answer on the last row.
        if (used > height) return std::min(i + 1, s.count() - 1);
    }
    return 0;
}

int LastVisibleRow(HWND hwnd, const ListBoxState& s) {
    const int height = ClientHeight(hwnd);
    int used = 0;
    // Counts rows that fit whole. The top row is the answer even when it does not fit, and an
    // empty box gives -1.
    int last = s.top;
    for (int i = s.top; i < s.count(); ++i) {
        used += s.rows[i].height;
        if (used > height) break;
        last = i;
    }
    return std::min(last, s.count() - 1);
}

bool RowShown(HWND hwnd, const ListBoxState& s, int row) {
    if (!s.valid(row) || row < s.top) return false;
    const int height = ClientHeight(hwnd);
    // A row that shows only in part counts as shown. Passing the height as the limit ends the
    // summing once the row is known to lie below the box.
    return RowOffset(s, row, height) < height;
}

void InvalidateFromRow(HWND hwnd, int row) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->redraw) return;
    RECT r;
    GetClientRect(hwnd, &r);
    // The offset is capped at the bottom edge before it is narrowed to 16 bits. Row 5000 at 16
    // pixels lies at 80000, which would otherwise wrap to 14464. Rows above the top, and invalid
    // ones, leave the whole client area to be redrawn.
    if (s->valid(row) && row >= s->top) r.top = static_cast<int16_t>(std::min<int>(RowOffset(*s, row, r.bottom), r.bottom));
    if (r.top < r.bottom) InvalidateRect(hwnd, &r, TRUE);
}

// ===========================================================================
// 2. Scrolling
// ===========================================================================

void UpdateScrollBar(HWND hwnd) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !(s->style & WS_VSCROLL)) return;
    // The range is set without drawing, and the position that follows draws the bar once for both
    // changes.
    SetScrollRange(hwnd, SB_VERT, 0, MaxTop(hwnd, *s), FALSE);
    SetScrollPos(hwnd, SB_VERT, s->top, s->redraw);
}

void SetTop(HWND hwnd, int top) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    // Callers may pass any number, such as -1 for a line up from the top or the row count for the
    // end. The clamp turns it into a top row that leaves no needless gap below the last row.
    top = std::clamp(top, 0, std::max(0, MaxTop(hwnd, *s)));
    // An unchanged top returns before the scroll bar is updated. Callers that changed the range
    // therefore call UpdateScrollBar themselves.
    if (top == s->top) return;
    int dy = 0;
    // Sums the rows between the old and the new top. Going from 2 to 5 with rows 16 high moves the
    // content up, so dy is -48.
    for (int i = std::min(top, s->top); i < std::max(top, s->top); ++i) dy += s->rows[i].height;
    if (top > s->top) dy = -dy;
    s->top = top;
    if (s->redraw && IsWindowVisible(hwnd)) {
        // Scrolling the pixels pays only while part of the old view stays in sight; a jump of a
        // full box height or more redraws everything.
        if (dy != 0 && std::abs(dy) < ClientHeight(hwnd)) ScrollWindow(hwnd, 0, dy, nullptr, nullptr);
        else InvalidateRect(hwnd, nullptr, TRUE);
    }
    UpdateScrollBar(hwnd);
}

void EnsureVisible(HWND hwnd, int row) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->valid(row)) return;
    if (row < s->top) {
        SetTop(hwnd, row);
        return;
    }
    const int height = ClientHeight(hwnd);
    // Walks up from the row while the rows above still fit, which puts it at the bottom of the
    // box. With 16-pixel rows, a height of 50 and top 0, row 5 gives top 3. Reaching the present
    // top means the row is already in full view, and nothing moves.
    int top = row;
    int used = s->rows[row].height;
    while (top > s->top && used + s->rows[top - 1].height <= height) used += s->rows[--top].height;
    if (top > s->top) SetTop(hwnd, top);
}

static void VerticalScroll(HWND hwnd, WPARAM code, int position) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    // A page is one row less than the rows in full view, so the last of them becomes the first
    // after paging down. With rows 0 to 2 in view the page is 2. It is at least 1, or paging would
    // stick in a very low box.
    const int page = std::max(1, LastVisibleRow(hwnd, *s) - s->top);
    switch (code) {
    case SB_LINEUP: SetTop(hwnd, s->top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, s->top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, s->top - page); break;
    case SB_PAGEDOWN: SetTop(hwnd, s->top + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: SetTop(hwnd, position); break;
    case SB_TOP: SetTop(hwnd, 0); break;
    case SB_BOTTOM: SetTop(hwnd, s->count()); break;
    default: break;
    }
}

// ===========================================================================
// 3. Selection and caret
// ===========================================================================

void SetRowSelected(HWND hwnd, int row, bool on) {
    ListBoxState* s = FindListBox(hwnd);
    // A row already in the wanted state is not drawn again. An invalid row is ignored, so
    // SetCurSel can pass -1 for "nothing was selected".
    if (!s || !s->valid(row) || s->rows[row].selected == on) return;
    s->rows[row].selected = on;
    DrawRowNow(hwnd, row, ODA_SELECT);
}

void SelectRange(HWND hwnd, int first, int last, bool on, bool keepOthers) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    // The ends may come in either order, so a range can run up or down from its starting row.
    if (first > last) std::swap(first, last);
    for (int i = 0; s && i < s->count(); ++i) {
        if (i >= first && i <= last) SetRowSelected(hwnd, i, on);
        else if (!keepOthers) SetRowSelected(hwnd, i, false);
        // Each row changed is drawn at once, so the state is fetched again before the next. The
        // loop ends if the box has gone, and the row count is read afresh on every pass.
        s = FindListBox(hwnd);
    }
}

void SetCaret(HWND hwnd, int row) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || row == s->caret) return;
    const int old = s->caret;
    // The new caret is stored before either row is drawn, so both are drawn with the caret in its
    // new place. The row is not checked: -1 is accepted and means no caret. Without the focus
    // nothing is drawn.
    s->caret = row;
    if (!s->focused) return;
    DrawRowNow(hwnd, old, ODA_FOCUS);
    DrawRowNow(hwnd, row, ODA_FOCUS);
}

static int SelectedSingle(const ListBoxState& s) {
    for (int i = 0; i < s.count(); ++i) {
        if (s.rows[i].selected) return i;
    }
    // This -1 is also LB_ERR, so LB_GETCURSEL passes it on as its answer for no selection.
    return -1;
}

static LRESULT SetCurSel(HWND hwnd, int row) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return LB_ERR;
    if (row != -1 && !s->valid(row)) return LB_ERR;
    if (s->mode != SelectionMode::Single) {
        SetCaret(hwnd, row);
        return row == -1 ? LB_ERR : row;
    }
    const int old = SelectedSingle(*s);
    // The old row is cleared before the new one is set, so two rows are never selected at once.
    // Choosing the row that is already selected skips this and avoids drawing it twice.
    if (old != row) SetRowSelected(hwnd, old, false);
    // For -1 a single-selection box ends here with the selection cleared and its caret and anchor
    // unchanged. LB_ERR is the normal answer in this case.
    if (row == -1) return LB_ERR;
    SetRowSelected(hwnd, row, true);
    SetCaret(hwnd, row);
    s = FindListBox(hwnd);
    if (s) s->anchor = row;
    EnsureVisible(hwnd, row);
    return row;
}

static LRESULT SetSel(HWND hwnd, bool on, int row) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || s->mode == SelectionMode::Single) return LB_ERR;
    if (row == -1) {
        for (int i = 0; s && i < s->count(); ++i) {
            SetRowSelected(hwnd, i, on);
            s = FindListBox(hwnd);
        }
        return LB_OKAY;
    }
    if (!s->valid(row)) return LB_ERR;
    SetRowSelected(hwnd, row, on);
    return LB_OKAY;
}

static LRESULT GetSelItems(const ListBoxState& s, int room, int* out) {
    if (s.mode == SelectionMode::Single) return LB_ERR;
    if (!out || room <= 0) return 0;
    int n = 0;
    // Row numbers are written in ascending order, and the walk stops when the caller's room is
    // used up, so the answer can be less than LB_GETSELCOUNT.
    for (int i = 0; i < s.count() && n < room; ++i) {
        if (s.rows[i].selected) out[n++] = i;
    }
    return n;
}

// ===========================================================================
// 4. Adding and removing rows
// ===========================================================================

static int MeasureRow(HWND hwnd, int index, DWORD data) {
    ListBoxState* s = FindListBox(hwnd);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    mis.itemID = static_cast<UINT>(index);
    mis.itemWidth = static_cast<UINT>(ClientWidth(hwnd));
    // The current height is filled in before asking, so a parent that does not answer leaves a
    // usable value. An answer of 0 becomes 1, since a row without height would make the division
    // in InitialiseHeights fail.
    mis.itemHeight = static_cast<UINT>(s ? s->itemHeight : 1);
    mis.itemData = data;
    SendMessage(GetParent(hwnd), WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    return std::clamp(static_cast<int>(mis.itemHeight), 1, kMaxRowHeight);
}

// Where LB_ADDSTRING puts a row in a sorted box: after the rows that sort equal.
static int SortedPosition(HWND hwnd, const ListRow& row) {
    // Binary search: rows before low sort before or equal to the new one, and rows from high on
    // sort after it. For a, b, b, c and a new b, the middle is 2 (b), then 3 (c), and the row goes
    // in at 3.
    int low = 0;
    int high = FindListBox(hwnd) ? FindListBox(hwnd)->count() : 0;
    while (low < high) {
        const int mid = (low + high) / 2;
        ListBoxState* s = FindListBox(hwnd);
        // WM_COMPAREITEM runs the parent's code, which may remove rows or the box itself. The
        // search then gives up with -1, which InsertRow takes as the end of the list if the box
        // still exists.
        if (!s || mid >= s->count()) return -1;
        int order;  // existing row against the new one
        if (s->hasStrings()) {
            order = lstrcmpi(s->rows[mid].text.c_str(), row.text.c_str());
        } else {
            COMPAREITEMSTRUCT cis{};
            cis.CtlType = ODT_LISTBOX;
            cis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
            cis.hwndItem = hwnd;
            cis.itemID1 = static_cast<UINT>(mid);
            cis.itemData1 = s->rows[mid].data;
            cis.itemID2 = 0xFFFF;
            cis.itemData2 = row.data;
            // An unanswered message gives 0, which counts as equal and moves low up each time, so
            // the row ends up last.
            order = static_cast<int>(SendMessage(GetParent(hwnd), WM_COMPAREITEM, cis.CtlID,
                                                 reinterpret_cast<LPARAM>(&cis)));
        }
        if (order <= 0) low = mid + 1;
        else high = mid;
    }
    return low;
}

static LRESULT InsertRow(HWND hwnd, int index, LPARAM value, bool sorted) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return LB_ERR;
    if (s->count() >= kMaxListRows) {
        NotifyParent(hwnd, LBN_ERRSPACE);
        return LB_ERRSPACE;
    }
    ListRow row;
    if (s->hasStrings()) {
        const char* text = reinterpret_cast<const char*>(value);
        // A null pointer adds a row with empty text instead of being read.
        row.text = text ? text : "";
    } else {
        row.data = static_cast<DWORD>(value);
    }
    if (sorted && (s->style & LBS_SORT)) index = SortedPosition(hwnd, row);
    s = FindListBox(hwnd);
    // Checked only after the sort, which may have sent messages. An index equal to the count is
    // valid and appends; -1 is turned into that index next.
    if (!s || index < -1 || index > s->count()) return LB_ERR;
    if (index == -1) index = s->count();

    row.height = s->itemHeight;
    if (s->variable()) {
        row.height = MeasureRow(hwnd, index, row.data);
        s = FindListBox(hwnd);
        if (!s) return LB_ERR;
        // The parent may have removed rows while it measured this one, so the index is brought
        // back within the list before the insert.
        index = std::min(index, s->count());
    }
    s->rows.insert(s->rows.begin() + index, std::move(row));
    // Caret and anchor stay with their rows: with the caret on 3, an insert at 3 moves it to 4. A
    // caret of -1 is left alone because index is at least 0 here.
    if (s->caret >= index) ++s->caret;
    if (s->anchor >= index) ++s->anchor;
    // During a mouse selection trackStart has an entry for each row, so the new row gets one too,
    // as not selected. Without it the entries after index would belong to the wrong rows.
    if (s->tracking) s->trackStart.insert(s->trackStart.begin() + std::min<size_t>(index, s->trackStart.size()), false);
    InvalidateFromRow(hwnd, index);
    UpdateScrollBar(hwnd);
    return index;
}

static LRESULT DeleteRow(HWND hwnd, int index) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->valid(index)) return LB_ERR;
    InvalidateFromRow(hwnd, index);
    s->rows.erase(s->rows.begin() + index);
    if (s->tracking && index < static_cast<int>(s->trackStart.size())) s->trackStart.erase(s->trackStart.begin() + index);
    const int n = s->count();
    // Rows after the deleted one move up by one. A caret on the deleted row keeps its number and
    // so lands on the next row, or on the new last row: deleting row 4 of 5 leaves it on 3. When
    // the list becomes empty it ends as -1.
    auto shift = [&](int& row) {
        if (row > index) --row;
        if (row >= n) row = n - 1;
    };
    shift(s->caret);
    shift(s->anchor);
    s->top = std::clamp(s->top, 0, std::max(0, MaxTop(hwnd, *s)));
    UpdateScrollBar(hwnd);
    return n;
}

static void ResetContent(HWND hwnd) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    s->rows.clear();
    s->trackStart.clear();
    // Top, caret and anchor are row numbers, and none of them is valid without rows, so they go
    // back to their starting values along with the list.
    s->top = 0;
    s->caret = -1;
    s->anchor = -1;
    if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
    UpdateScrollBar(hwnd);
}

static LRESULT SetItemHeight(HWND hwnd, int index, int height) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || height < 1 || height > kMaxRowHeight) return LB_ERR;
    if (s->variable()) {
        if (!s->valid(index)) return LB_ERR;
        s->rows[index].height = height;
        InvalidateFromRow(hwnd, index);
    } else {
        s->itemHeight = height;
        // The height is kept both in the box and in every row. RowOffset multiplies the box's
        // value while RowAtY and MaxTop add up the rows' own, so the two must change together.
        for (ListRow& row : s->rows) row.height = height;
        if (s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
    }
    // Lower rows let more of them fit and reduce the highest top row, so the present top is
    // clamped again. The scroll bar needs its own update because SetTop returns early when the top
    // stays.
    SetTop(hwnd, s->top);
    UpdateScrollBar(hwnd);
    return LB_OKAY;
}

// Case-blind search from the row after start, wrapping around; a prefix
// unless exact. Boxes without strings compare the item data.
static LRESULT FindRow(const ListBoxState& s, int start, LPARAM value, bool exact) {
    const int n = s.count();
    if (n == 0) return LB_ERR;
    // A start outside the list, like -1, begins the search at row 0.
    if (start < -1 || start >= n) start = -1;
    const char* text = reinterpret_cast<const char*>(value);
    const std::string wanted = s.hasStrings() && text ? text : "";
    for (int k = 1; k <= n; ++k) {
        // The start row is tried last, so repeated searches move on through the matches. With 5
        // rows and start 3 the order is 4, 0, 1, 2, 3.
        const int i = (start + k) % n;
        const ListRow& row = s.rows[i];
        if (!s.hasStrings()) {
            if (row.data == static_cast<DWORD>(value)) return i;
            continue;
        }
        if (exact) {
            if (lstrcmpi(row.text.c_str(), wanted.c_str()) == 0) return i;
        } else if (row.text.size() >= wanted.size()) {
            // Cuts the row to the length of the wanted text and compares the two without regard to
            // case. An empty text matches the first row tried.
            const std::string prefix = row.text.substr(0, wanted.size());
            if (lstrcmpi(prefix.c_str(), wanted.c_str()) == 0) return i;
        }
    }
    return LB_ERR;
}

// ===========================================================================
// 5. The window procedure
// ===========================================================================

static int DefaultItemHeight(HWND hwnd, HFONT font) {
    // Used when there is no device context or the font reports no height, so the result is above
    // zero for the division in InitialiseHeights.
    int height = 13;
    if (HDC dc = GetDC(hwnd)) {
        HGDIOBJ old = SelectObject(dc, ControlFont(font));
        TEXTMETRIC tm{};
        if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) height = tm.tmHeight;
        SelectObject(dc, old);
        ReleaseDC(hwnd, dc);
    }
    return height;
}

static void CreateListBox(HWND hwnd, const CREATESTRUCT* cs) {
    ListBoxState* s = ListBoxes().Create(hwnd);
    // The style is copied once, when the window is created, and the rest of the code reads this
    // copy.
    s->style = cs ? static_cast<DWORD>(cs->style) : static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    if (s->style & LBS_EXTENDEDSEL) s->mode = SelectionMode::Extended;
    else if (s->style & LBS_MULTIPLESEL) s->mode = SelectionMode::Multiple;
    s->redraw = !(s->style & LBS_NOREDRAW);
}

static void InitialiseHeights(HWND hwnd) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    // Set before the parent is asked, because MeasureRow offers this value as its default.
    s->itemHeight = DefaultItemHeight(hwnd, 0);
    if (s->style & LBS_OWNERDRAWFIXED) {
        // A fixed-height owner-drawn box asks its parent once, here, for all rows. A variable one
        // asks for each row as it is inserted.
        const int height = MeasureRow(hwnd, 0, 0);
        s = FindListBox(hwnd);
        if (!s) return;
        s->itemHeight = height;
    }
    if (!(s->style & LBS_NOINTEGRALHEIGHT) && !s->variable()) {
        const int client = ClientHeight(hwnd);
        // With a client height of 100 and rows of 16, the extra is 4 and the window becomes 4
        // pixels lower, leaving 6 whole rows. A box no higher than one row keeps its size.
        const int extra = client % s->itemHeight;
        if (client > s->itemHeight && extra > 0) {
            RECT w;
            GetWindowRect(hwnd, &w);
            SetWindowPos(hwnd, 0, 0, 0, w.right - w.left, w.bottom - w.top - extra,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

static void SetFont(HWND hwnd, HFONT font, bool redraw) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    s->font = font;
    // An owner-drawn box keeps the heights its parent gave; only the other kind takes its row
    // height from the new font.
    if (!s->ownerDraw()) {
        const int height = DefaultItemHeight(hwnd, font);
        s = FindListBox(hwnd);
        if (!s) return;
        s->itemHeight = height;
        for (ListRow& row : s->rows) row.height = height;
        SetTop(hwnd, s->top);
        UpdateScrollBar(hwnd);
    }
    if (redraw && s->redraw) InvalidateRect(hwnd, nullptr, TRUE);
}

// The background behind the rows is the parent's (its class brush), or the
// window colour when the parent's class has none.
static void EraseBackground(HWND hwnd, HDC dc) {
    HBRUSH brush = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (HWND parent = GetParent(hwnd)) {
        char className[64];
        WNDCLASS wc{};
        // The parent's class is looked up under its own instance first and then under 0, where the
        // system's classes are found. If both fail or the class has no brush, the window colour
        // stays.
        if (GetClassName(parent, className, sizeof className) > 0 &&
            (GetClassInfo(GetWindowWord(parent, GWW_HINSTANCE), className, &wc) || GetClassInfo(0, className, &wc)) &&
            wc.hbrBackground) {
            brush = wc.hbrBackground;
        }
    }
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(dc, &client, brush);
}

static void FocusChanged(HWND hwnd, bool focused) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    s->focused = focused;
    if (!focused && s->tracking) EndTracking(hwnd);
    DrawRowNow(hwnd, s->caret, ODA_FOCUS);
    s = FindListBox(hwnd);
    // The parent is told last, when the focus flag and the caret row are already up to date, and
    // only if the box still exists after the drawing.
    if (s && (s->style & LBS_NOTIFY)) NotifyParent(hwnd, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The state is made at WM_NCCREATE and freed at WM_NCDESTROY, so WM_CREATE and everything in
    // between can use it. Messages outside that span have no state and go to DefWindowProc.
    if (message == WM_NCCREATE) {
        NoteControlCreated(hwnd);
        CreateListBox(hwnd, reinterpret_cast<const CREATESTRUCT*>(lParam));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ForgetControl(hwnd);
        ListBoxes().Destroy(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return DefWindowProc(hwnd, message, wParam, lParam);

    switch (message) {
    case WM_CREATE:
        // The heights come first because the scroll range is worked out from them.
        InitialiseHeights(hwnd);
        UpdateScrollBar(hwnd);
        return 0;
    case WM_SIZE:
        // A higher box shows more rows, which lowers the highest top row, so the top is clamped
        // again. The scroll range changes with the size even when the top does not.
        SetTop(hwnd, s->top);
        UpdateScrollBar(hwnd);
        return 0;
    case WM_PAINT:
        PaintListBox(hwnd);
        return 0;
    case WM_ERASEBKGND:
        EraseBackground(hwnd, static_cast<HDC>(wParam));
        return 1;
    case WM_SETREDRAW:
        s->redraw = wParam != 0;
        DefWindowProc(hwnd, message, wParam, lParam);
        // While drawing was off the bar's position was set without being drawn, so it is brought
        // up to date when drawing comes back.
        if (s->redraw) UpdateScrollBar(hwnd);
        return 0;
    case WM_SETFONT:
        SetFont(hwnd, static_cast<HFONT>(wParam), LOWORD(static_cast<DWORD>(lParam)) != 0);
        return 0;
    case WM_GETFONT:
        return s->font;
    case WM_ENABLE:
        if (s->redraw) InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETFOCUS:
        FocusChanged(hwnd, true);
        return 0;
    case WM_KILLFOCUS:
        FocusChanged(hwnd, false);
        return 0;
    case WM_GETDLGCODE:
        // Inside a dialog this makes the arrow keys and typed characters reach the box instead of
        // moving the focus between controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
        VerticalScroll(hwnd, wParam, static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ListBoxButtonDown(hwnd, PointX(lParam), PointY(lParam), wParam, message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        ListBoxMouseMove(hwnd, PointX(lParam), PointY(lParam), wParam);
        return 0;
    case WM_LBUTTONUP:
        ListBoxButtonUp(hwnd);
        return 0;
    case WM_KEYDOWN:
        ListBoxKeyDown(hwnd, wParam);
        return 0;
    case WM_CHAR:
        ListBoxChar(hwnd, static_cast<char>(wParam));
        return 0;

    // The -1 means the end of the list and applies when the box is not sorted; otherwise
    // SortedPosition replaces it.
    case LB_ADDSTRING: return InsertRow(hwnd, -1, lParam, true);
    case LB_INSERTSTRING: return InsertRow(hwnd, Index16(wParam), lParam, false);
    case LB_DELETESTRING: return DeleteRow(hwnd, Index16(wParam));
    case LB_RESETCONTENT: ResetContent(hwnd); return LB_OKAY;
    case LB_GETCOUNT: return s->count();
    case LB_SETSEL: return SetSel(hwnd, wParam != 0, Index16(lParam));
    case LB_GETSEL: {
        const int row = Index16(wParam);
        return s->valid(row) ? (s->rows[row].selected ? 1 : 0) : LB_ERR;
    }
    case LB_SETCURSEL: return SetCurSel(hwnd, Index16(wParam));
    case LB_GETCURSEL:
        if (s->mode != SelectionMode::Single) return s->caret >= 0 ? s->caret : LB_ERR;
        return SelectedSingle(*s);
    case LB_GETSELCOUNT: {
        if (s->mode == SelectionMode::Single) return LB_ERR;
        return std::count_if(s->rows.begin(), s->rows.end(), [](const ListRow& r) { return r.selected; });
    }
    case LB_GETSELITEMS: return GetSelItems(*s, wParam, reinterpret_cast<int*>(lParam));
    case LB_SELITEMRANGE: {
        if (s->mode == SelectionMode::Single) return LB_ERR;
        int first = LOWORD(static_cast<DWORD>(lParam));
        int last = HIWORD(static_cast<DWORD>(lParam));
        if (first > last) std::swap(first, last);
        // A range that starts beyond the last row selects nothing and still succeeds. One that
        // only ends beyond it is cut: 7 to 20 in a box of 10 rows selects 7 to 9.
        if (s->count() == 0 || first >= s->count()) return LB_OKAY;
        SelectRange(hwnd, first, std::min(last, s->count() - 1), wParam != 0, true);
        return LB_OKAY;
    }
    case LB_SETCARETINDEX: {
        const int row = Index16(wParam);
        if (!s->valid(row)) return LB_ERR;
        SetCaret(hwnd, row);
        EnsureVisible(hwnd, row);
        return LB_OKAY;
    }
    case LB_GETCARETINDEX: return s->caret >= 0 ? s->caret : 0;
    case LB_SETANCHORINDEX: {
        const int row = Index16(wParam);
        if (!s->valid(row)) return LB_ERR;
        s->anchor = row;
        return LB_OKAY;
    }
    case LB_GETANCHORINDEX: return s->anchor;
    case LB_GETTOPINDEX: return s->top;
    case LB_SETTOPINDEX: {
        const int row = Index16(wParam);
        // Row 0 is accepted in an empty box although no such row exists, so setting the top to the
        // start does not fail there.
        if (!s->valid(row) && !(row == 0 && s->count() == 0)) return LB_ERR;
        SetTop(hwnd, row);
        return LB_OKAY;
    }
    case LB_GETITEMRECT: {
        const int row = Index16(wParam);
        RECT* out = reinterpret_cast<RECT*>(lParam);
        if (!s->valid(row) || !out) return LB_ERR;
        *out = RowRect(hwnd, *s, row);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: {
        if (!s->variable()) return s->itemHeight;
        const int row = Index16(wParam);
        return s->valid(row) ? s->rows[row].height : LB_ERR;
    }
    case LB_SETITEMHEIGHT:
        // The height is read as a signed 16-bit number, so values above 32767 turn negative and
        // SetItemHeight rejects them.
        return SetItemHeight(hwnd, Index16(wParam), static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))));
    case LB_GETITEMDATA: {
        const int row = Index16(wParam);
        return s->valid(row) ? static_cast<LRESULT>(s->rows[row].data) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        const int row = Index16(wParam);
        if (!s->valid(row)) return LB_ERR;
        s->rows[row].data = static_cast<DWORD>(lParam);
        return LB_OKAY;
    }
    case LB_GETTEXT: {
        const int row = Index16(wParam);
        char* out = reinterpret_cast<char*>(lParam);
        if (!s->valid(row) || !out) return LB_ERR;
        if (!s->hasStrings()) {
            const DWORD data = s->rows[row].data;
            // Without strings the answer is the item data, low byte first and with no zero after
            // it: 0x12345678 is stored as 78 56 34 12.
            for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((data >> (8 * i)) & 0xFF);
            return 4;
        }
        const std::string& text = s->rows[row].text;
        // The caller's buffer must have room for the text and its zero, one byte more than
        // LB_GETTEXTLEN answers. No size is passed that could be checked here.
        std::copy(text.begin(), text.end(), out);
        out[text.size()] = 0;
        return static_cast<LRESULT>(text.size());
    }
    case LB_GETTEXTLEN: {
        const int row = Index16(wParam);
        if (!s->valid(row)) return LB_ERR;
        return s->hasStrings() ? static_cast<LRESULT>(s->rows[row].text.size()) : 4;
    }
    case LB_FINDSTRING: return FindRow(*s, Index16(wParam), lParam, false);
    case LB_FINDSTRINGEXACT: return FindRow(*s, Index16(wParam), lParam, true);
    case LB_SELECTSTRING: {
        if (s->mode != SelectionMode::Single) return LB_ERR;
        const LRESULT row = FindRow(*s, Index16(wParam), lParam, false);
        if (row == LB_ERR) return LB_ERR;
        // The match is selected just as LB_SETCURSEL would do it, so caret and anchor move too and
        // the row is scrolled into view.
        return SetCurSel(hwnd, static_cast<int>(row));
    }
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace w16::controls
