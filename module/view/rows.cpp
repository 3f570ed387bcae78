/*
 * Wraps the list-box messages that insert, delete, count, scroll and mark rows, and gives two
 * scope guards for bulk changes. A refill sets Filling around the whole job and RowsHeld around
 * the insertions, so drawing comes back before the filling flag is cleared. Without a list box the
 * row functions do nothing and RowCount gives 0.
 */
#include "view/rows.h"

#include "layout/layout.h"

void InsertRows(HWND window, int16_t at, int16_t count) {
    HWND listBox = ListBoxOf(window);
    for (int16_t i = 0; listBox && i < count; ++i) SendMessage(listBox, LB_INSERTSTRING, static_cast<WPARAM>(at), 1);
}

void DeleteRow(HWND window, int16_t row) {
    if (HWND listBox = ListBoxOf(window)) SendMessage(listBox, LB_DELETESTRING, static_cast<WPARAM>(row), 0);
}

void DeleteRows(HWND window, int16_t first, int16_t count) {
    HWND listBox = ListBoxOf(window);
    // The index stays the same because later rows move up: first 2 and count 3 remove the rows
    // that were 2, 3 and 4.
    for (int16_t i = 0; listBox && i < count; ++i) SendMessage(listBox, LB_DELETESTRING, static_cast<WPARAM>(first), 0);
}

void DeleteEveryRow(HWND window) {
    if (HWND listBox = ListBoxOf(window)) SendMessage(listBox, LB_RESETCONTENT, 0, 0);
}

int16_t RowCount(HWND window) {
    HWND listBox = ListBoxOf(window);
    return listBox ? static_cast<int16_t>(SendMessage(listBox, LB_GETCOUNT, 0, 0)) : 0;
}

void ShowRowAtTop(HWND window, int16_t row) {
    if (HWND listBox = ListBoxOf(window)) SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(row), 0);
}

void MarkRow(HWND window, int16_t row, bool selected) {
    if (HWND listBox = ListBoxOf(window)) SendMessage(listBox, LB_SETSEL, selected ? TRUE : FALSE, row);
}

namespace {

HWND HeldWindow(HWND window, Held held) {
    if (held == Held::Rows) return ListBoxOf(window);
    // A zero result means nothing is held, and the destructor then switches nothing back on.
    return (GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) ? window : 0;
}

}  // namespace

RowsHeld::RowsHeld(HWND window, Repaint repaint, Held held)
    : window_(window), target_(HeldWindow(window, held)), repaint_(repaint) {
    if (target_) SendMessage(target_, WM_SETREDRAW, FALSE, 0);
}

RowsHeld::~RowsHeld() {
    if (!IsWindow(window_)) return;
    // Drawing must be on again before the invalidation below, which a window with drawing off
    // could lose. Holds on one window do not nest: the inner one's end switches drawing on for
    // both.
    if (target_ && IsWindow(target_)) SendMessage(target_, WM_SETREDRAW, TRUE, 0);
    switch (repaint_) {
    case Repaint::Nothing:
        break;
    case Repaint::Rows:
        InvalidateRows(window_);
        break;
    case Repaint::Window:
        InvalidateRect(window_, nullptr, FALSE);
        break;
    case Repaint::WindowErased:
        InvalidateRect(window_, nullptr, TRUE);
        break;
    }
}

Filling::Filling(HWND window, WindowInstance* instance) : window_(window), instance_(instance) {
    instance_->filling = 1;
}

Filling::~Filling() {
    // The instance is not touched once the window is gone. The flag is no counter, so a nested
    // Filling would clear it early.
    if (IsWindow(window_)) instance_->filling = 0;
}
