// The list box: its rows, selection, caret and scrolling, shared by the
// files of the list box (messages, painting, mouse and keys).
#pragma once

#include "controls/control_state.h"
#include "controls/controls.h"

#include <deque>
#include <string>
#include <vector>

namespace w16::controls {

// Windows 3.1 indexes rows with 16-bit numbers.
constexpr int kMaxListRows = 32767;
constexpr int kMaxRowHeight = 32767;

enum class SelectionMode { Single, Multiple, Extended };

struct ListRow {
    DWORD data = 0;
    std::string text;
    int height = 0;
    bool selected = false;
};

struct ListBoxState {
    DWORD style = 0;
    SelectionMode mode = SelectionMode::Single;
    // A deque: rows are often inserted at the front (row 0) one by one,
    // which must not shift every row already there.
    std::deque<ListRow> rows;
    int top = 0;       // the first row shown
    int caret = -1;    // the row with the focus rectangle; -1 none
    int anchor = -1;   // where a Shift range starts (extended selection)
    int itemHeight = 0;  // fixed-height rows, and the first guess for variable ones
    HFONT font = 0;
    bool redraw = true;
    bool focused = false;

    // A mouse selection in progress (the button is held, the box has the capture).
    bool tracking = false;
    bool trackState = true;           // what the rows of the dragged range become
    std::vector<bool> trackStart;     // the selection when the button went down

    bool hasStrings() const;
    bool ownerDraw() const { return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) != 0; }
    bool variable() const { return (style & LBS_OWNERDRAWVARIABLE) != 0; }
    int count() const { return static_cast<int>(rows.size()); }
    bool valid(int row) const { return row >= 0 && row < count(); }
};

ListBoxState* FindListBox(HWND hwnd);

// ---- geometry (listbox.cpp) ----
int ClientHeight(HWND hwnd);
// Row's rectangle in client coordinates, relative to the top row.
RECT RowRect(HWND hwnd, const ListBoxState& s, int row);
// The row at a client y (rows from the top; -1 below the last row).
int RowAtY(const ListBoxState& s, int y);
// The highest top row that still fills the box.
int MaxTop(HWND hwnd, const ListBoxState& s);
// The last row whose whole height is visible (at least the top row).
int LastVisibleRow(HWND hwnd, const ListBoxState& s);
// True when some of the row is inside the client area.
bool RowShown(HWND hwnd, const ListBoxState& s, int row);

// ---- changes that draw (listbox.cpp) ----
void SetTop(HWND hwnd, int top);
void EnsureVisible(HWND hwnd, int row);
void UpdateScrollBar(HWND hwnd);
// Sets a row's selection; draws it (ODA_SELECT) when it changed.
void SetRowSelected(HWND hwnd, int row, bool on);
// Selects exactly the rows first..last (any order); with keepOthers the
// rows outside keep their state.
void SelectRange(HWND hwnd, int first, int last, bool on, bool keepOthers);
void SetCaret(HWND hwnd, int row);
void InvalidateFromRow(HWND hwnd, int row);

// ---- painting (listbox_paint.cpp) ----
void PaintListBox(HWND hwnd);
// Draws one row now (outside WM_PAINT) when the box may draw.
void DrawRowNow(HWND hwnd, int row, UINT action);

// ---- mouse and keys (listbox_input.cpp) ----
void ListBoxButtonDown(HWND hwnd, int x, int y, WPARAM keys, bool doubleClick);
void ListBoxMouseMove(HWND hwnd, int x, int y, WPARAM keys);
void ListBoxButtonUp(HWND hwnd);
void EndTracking(HWND hwnd);
void ListBoxKeyDown(HWND hwnd, int key);
void ListBoxChar(HWND hwnd, char c);

}  // namespace w16::controls
