/*
 * Keeps two copies of the selection in step: the list box's row states and the selected byte in
 * each record. ReadRowSelection copies from the list box to the records, ApplyRecordSelection
 * copies the other way, and SetRowSelected changes both for one row. ClearRowSelection touches the
 * list box alone, so a caller that needs matching records must follow it with ReadRowSelection.
 */
#include "view/selection.h"

#include "model/item_list.h"
#include "layout/layout.h"

void ReadRowSelection(HWND window, Handle list) {
    HWND listBox = ListBoxOf(window);
    int16_t count = RecordCount(list);
    for (int16_t j = 0; j < count; ++j) {
        ListItem item;
        if (!ReadRecord(list, j, &item)) break;
        LRESULT state = listBox ? SendMessage(listBox, LB_GETSEL, static_cast<WPARAM>(j), 0) : 0;
        // LB_ERR is nonzero, so it is tested by name; a record whose row is missing, or a window
        // without a list box, counts as unselected.
        uint8_t selected = (state == LB_ERR || state == 0) ? 0 : 1;
        if (item.selected != selected) {
            item.selected = selected;
            WriteRecord(list, j, item);
        }
    }
}

static bool RowIsSelected(HWND listBox, int16_t row) {
    LRESULT state = SendMessage(listBox, LB_GETSEL, static_cast<WPARAM>(row), 0);
    return state != 0 && state != LB_ERR;
}

int16_t FirstSelectedRow(HWND window, int16_t count) {
    HWND listBox = ListBoxOf(window);
    if (!listBox) return -1;
    for (int16_t row = 0; row < count; ++row) {
        if (RowIsSelected(listBox, row)) return row;
    }
    return -1;
}

int16_t LastSelectedRow(HWND window, int16_t count) {
    HWND listBox = ListBoxOf(window);
    if (!listBox) return -1;
    // With count 0 the loop starts at -1 and ends at once.
    for (int16_t row = static_cast<int16_t>(count - 1); row >= 0; --row) {
        if (RowIsSelected(listBox, row)) return row;
    }
    return -1;
}

void ClearRowSelection(HWND window) {
    HWND listBox = ListBoxOf(window);
    if (!listBox) return;
    // Row -1 means every row, but LB_SETSEL works only on multiple-selection list boxes;
    // LB_SETCURSEL with -1 does the same for single-selection ones.
    SendMessage(listBox, LB_SETSEL, FALSE, -1);
    SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
}

void SetRowSelected(int16_t row, uint8_t state, HWND window, WindowInstance* instance) {
    ListItem item;
    // The record decides whether there is work: if it already has this state, the list box is not
    // touched either.
    if (!ReadRecord(instance->items, row, &item) || item.selected == state) return;
    item.selected = state;
    WriteRecord(instance->items, row, item);
    if (HWND listBox = ListBoxOf(window)) SendMessage(listBox, LB_SETSEL, state ? TRUE : FALSE, row);
}

void SelectRow(int16_t row, SelectionUpdate update, HWND window, WindowInstance* instance) {
    if (row < 0) return;
    ListItem item;
    if (!ReadRecord(instance->items, row, &item)) return;
    // A row already selected keeps the others selected too, even with Replace.
    if (!item.selected) {
        if (update == SelectionUpdate::Replace) ClearRowSelection(window);
        SetRowSelected(row, 1, window, instance);
    }
    // Brings the other records up to date. With rows 1 and 3 selected, replacing by row 5 clears
    // the list box and sets row 5; this pass then writes 0 into records 1 and 3.
    ReadRowSelection(window, instance->items);
}

void ApplyRecordSelection(HWND window, WindowInstance* instance) {
    HWND listBox = ListBoxOf(window);
    if (!listBox || !instance) return;
    int16_t count = RecordCount(instance->items);
    for (int16_t i = 0; i < count; ++i) {
        ListItem item;
        if (!ReadRecord(instance->items, i, &item)) break;
        SendMessage(listBox, LB_SETSEL, item.selected ? TRUE : FALSE, i);
    }
    InvalidateRect(listBox, nullptr, FALSE);
}
