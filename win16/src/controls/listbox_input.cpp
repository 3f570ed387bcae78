// Mouse and keyboard selection of the list box, as Windows 3.1 does it.
//
// Extended selection (LBS_EXTENDEDSEL):
//   click          selects only that row; it becomes the anchor and the caret
//   Shift+click    selects the range from the anchor, nothing else
//   Ctrl+click     toggles the row; it becomes the anchor and the caret
//   Ctrl+Shift+click  gives the range from the anchor the anchor's state,
//                  the other rows keep theirs
//   drag           the range from the anchor to the row under the pointer
//                  takes the anchor's state, the rows outside it go back to
//                  how they were when the button went down; above or below
//                  the box every move scrolls one row
//   arrows, Page Up/Down, Home, End  move the caret and select only it
//                  (Shift: the range from the anchor; Ctrl: the caret only)
//   space          selects only the caret row (Ctrl: toggles it; Shift: the
//                  range from the anchor)
// Multiple selection (LBS_MULTIPLESEL alone): a click toggles the row, keys
// move the caret only, space toggles the caret row.
// Single selection: clicks, drags and keys select the row they reach.
// Left and Right act as Up and Down. Page Up/Down move by the rows that fit
// in the box from the caret, less one (at least one row). A row is chosen
// under the pointer; a click below the last row chooses the last row.
// LBN_SELCHANGE (with LBS_NOTIFY) follows every button press, every move
// of a drag that reaches another row and every navigation key, changed or
// not; LBN_DBLCLK follows a double-click on a row.
#include "controls/listbox.h"

#include <algorithm>

namespace w16::controls {
namespace {

bool NotifySelChange(HWND hwnd) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return false;
    if (!(s->style & LBS_NOTIFY)) return true;
    return NotifyParent(hwnd, LBN_SELCHANGE);
}

void SelectOnly(HWND hwnd, int row) {
    SetCaret(hwnd, row);
    SelectRange(hwnd, row, row, true, false);
    if (ListBoxState* s = FindListBox(hwnd)) s->anchor = row;
}

void ToggleRow(HWND hwnd, int row) {
    SetCaret(hwnd, row);
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->valid(row)) return;
    SetRowSelected(hwnd, row, !s->rows[row].selected);
    if ((s = FindListBox(hwnd))) s->anchor = row;
}

// The range from the anchor to row; with keepOthers (Ctrl) it takes the
// anchor's state and the other rows stay.
void SelectFromAnchor(HWND hwnd, int row, bool keepOthers) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    if (!s->valid(s->anchor)) s->anchor = s->valid(s->caret) ? s->caret : row;
    const int anchor = s->anchor;
    const bool state = keepOthers ? s->rows[anchor].selected : true;
    SetCaret(hwnd, row);
    SelectRange(hwnd, anchor, row, state, keepOthers);
}

int PageStep(HWND hwnd, const ListBoxState& s, int from, int direction) {
    const int height = ClientHeight(hwnd);
    int used = 0;
    int rows = 0;
    for (int i = from; i >= 0 && i < s.count(); i += direction) {
        used += s.rows[i].height;
        if (used > height) break;
        ++rows;
    }
    return std::max(1, rows - 1);
}

void MoveByKey(HWND hwnd, int target, bool shift, bool ctrl) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    switch (s->mode) {
    case SelectionMode::Single: SelectOnly(hwnd, target); break;
    case SelectionMode::Multiple: SetCaret(hwnd, target); break;
    case SelectionMode::Extended:
        if (shift) SelectFromAnchor(hwnd, target, ctrl);
        else if (ctrl) SetCaret(hwnd, target);
        else SelectOnly(hwnd, target);
        break;
    }
    EnsureVisible(hwnd, target);
    NotifySelChange(hwnd);
}

void SpaceKey(HWND hwnd, bool shift, bool ctrl) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || s->mode == SelectionMode::Single) return;
    const int row = s->valid(s->caret) ? s->caret : 0;
    if (s->mode == SelectionMode::Multiple) ToggleRow(hwnd, row);
    else if (shift) SelectFromAnchor(hwnd, row, ctrl);
    else if (ctrl) ToggleRow(hwnd, row);
    else SelectOnly(hwnd, row);
    NotifySelChange(hwnd);
}

}  // namespace

void ListBoxButtonDown(HWND hwnd, int x, int y, WPARAM keys, bool doubleClick) {
    if (GetFocus() != hwnd) SetFocus(hwnd);
    ListBoxState* s = FindListBox(hwnd);
    if (!s || s->count() == 0) return;
    int row = RowAtY(*s, y);
    RECT client;
    GetClientRect(hwnd, &client);
    const bool onRow = row >= 0 && x >= client.left && x < client.right;
    if (row < 0) row = y < 0 ? s->top : s->count() - 1;

    const bool shift = (keys & MK_SHIFT) != 0;
    const bool ctrl = (keys & MK_CONTROL) != 0;
    switch (s->mode) {
    case SelectionMode::Single: SelectOnly(hwnd, row); break;
    case SelectionMode::Multiple: ToggleRow(hwnd, row); break;
    case SelectionMode::Extended:
        if (shift && s->valid(s->anchor)) SelectFromAnchor(hwnd, row, ctrl);
        else if (ctrl) ToggleRow(hwnd, row);
        else SelectOnly(hwnd, row);
        break;
    }
    if (!(s = FindListBox(hwnd))) return;
    s->tracking = true;
    s->trackState = s->valid(s->anchor) ? s->rows[s->anchor].selected : true;
    s->trackStart.assign(s->rows.size(), false);
    for (size_t i = 0; i < s->rows.size(); ++i) s->trackStart[i] = s->rows[i].selected;
    SetCapture(hwnd);

    if (!NotifySelChange(hwnd)) return;
    if (doubleClick && onRow && (s = FindListBox(hwnd)) && (s->style & LBS_NOTIFY)) NotifyParent(hwnd, LBN_DBLCLK);
}

void ListBoxMouseMove(HWND hwnd, int, int y, WPARAM keys) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->tracking) return;
    if (!(keys & MK_LBUTTON)) {
        EndTracking(hwnd);
        return;
    }
    if (s->mode == SelectionMode::Multiple || s->count() == 0) return;

    int row;
    if (y < 0) {
        SetTop(hwnd, s->top - 1);
        row = s->top;
    } else if (y >= ClientHeight(hwnd)) {
        SetTop(hwnd, s->top + 1);
        row = LastVisibleRow(hwnd, *s);
    } else {
        row = RowAtY(*s, y);
        if (row < 0) row = s->count() - 1;
    }
    if (row == s->caret) return;

    if (s->mode == SelectionMode::Single) {
        SelectOnly(hwnd, row);
    } else {
        SetCaret(hwnd, row);
        s = FindListBox(hwnd);
        if (!s) return;
        const int low = std::min(s->anchor, row);
        const int high = std::max(s->anchor, row);
        for (int i = 0; s && i < s->count(); ++i) {
            const bool inRange = i >= low && i <= high;
            const bool before = i < static_cast<int>(s->trackStart.size()) && s->trackStart[i];
            SetRowSelected(hwnd, i, inRange ? s->trackState : before);
            s = FindListBox(hwnd);
        }
    }
    NotifySelChange(hwnd);
}

void ListBoxButtonUp(HWND hwnd) {
    ListBoxState* s = FindListBox(hwnd);
    if (s && s->tracking) EndTracking(hwnd);
}

void EndTracking(HWND hwnd) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s) return;
    s->tracking = false;
    s->trackStart.clear();
    if (GetCapture() == hwnd) ReleaseCapture();
}

void ListBoxKeyDown(HWND hwnd, int key) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || s->count() == 0) return;
    const bool shift = KeyHeld(VK_SHIFT);
    const bool ctrl = KeyHeld(VK_CONTROL);
    const int n = s->count();
    const int from = s->valid(s->caret) ? s->caret : -1;
    int target;
    switch (key) {
    case VK_UP:
    case VK_LEFT: target = from < 0 ? 0 : std::max(0, from - 1); break;
    case VK_DOWN:
    case VK_RIGHT: target = from < 0 ? 0 : std::min(n - 1, from + 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = n - 1; break;
    case VK_PRIOR: target = from < 0 ? 0 : std::max(0, from - PageStep(hwnd, *s, from, -1)); break;
    case VK_NEXT: target = from < 0 ? 0 : std::min(n - 1, from + PageStep(hwnd, *s, from, +1)); break;
    case VK_SPACE: SpaceKey(hwnd, shift, ctrl); return;
    default: return;
    }
    MoveByKey(hwnd, target, shift, ctrl);
}

// A character selects the next row whose text starts with it (boxes with strings).
void ListBoxChar(HWND hwnd, char c) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->hasStrings() || s->count() == 0 || static_cast<unsigned char>(c) <= ' ') return;
    char wanted[2] = {c, 0};
    AnsiUpper(wanted);
    const int n = s->count();
    const int from = s->valid(s->caret) ? s->caret : -1;
    for (int k = 1; k <= n; ++k) {
        const int i = (from + k + n) % n;
        const std::string& text = s->rows[i].text;
        if (text.empty()) continue;
        char first[2] = {text[0], 0};
        AnsiUpper(first);
        if (first[0] == wanted[0]) {
            MoveByKey(hwnd, i, false, false);
            return;
        }
    }
}

}  // namespace w16::controls
