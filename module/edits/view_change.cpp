#include "edits/view_change.h"

#include "base/host_library.h"
#include "base/window_instance.h"
#include "layout/layout.h"
#include "model/item_list.h"
#include "edits/comment_editor.h"
#include "view/painting.h"
#include "view/rows.h"
#include "view/selection.h"

#include <kelvarin/kelvarin.h>

void ApplyViewChange(HWND window, int16_t viewMode, int16_t viewSize) {
    WindowInstance* instance = GetInstance(window);
    if (!instance) return;
    if (instance->viewMode == viewMode && instance->viewSize == viewSize) return;

    CloseCommentEditor(window, instance);
    instance->viewMode = viewMode;
    instance->viewSize = viewSize;

    int16_t count = RecordCount(instance->items);
    // A window whose rows are not filled yet (a folder window opening) keeps the records' own selection.
    if (RowCount(window) == count) ReadRowSelection(window, instance->items);
    TempPtr<uint8_t> saved(HostNewPtrClear(count > 0 ? count : 1));
    if (saved) {
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            if (ReadRecord(instance->items, i, &item)) saved[static_cast<size_t>(i)] = item.selected;
        }
    }

    ComputeLayout(window, instance);
    DeleteEveryRow(window);  // at once: row by row from the top moves every row below each time

    InvalidateRect(window, nullptr, TRUE);
    {
        // A window not shown yet (XNEW sets one up hidden) keeps drawing on:
        // switching it on would show it without its frame.
        RowsHeld held(window, Repaint::Nothing, Held::Window);
        FillRows(window, instance);

        if (saved) {
            for (int16_t i = 0; i < count; ++i) {
                if (!saved[static_cast<size_t>(i)]) continue;
                MarkRow(window, i, true);
                ListItem item;
                if (ReadRecord(instance->items, i, &item)) {
                    item.selected = 1;
                    WriteRecord(instance->items, i, item);
                }
            }
        }
    }
    InvalidateRect(window, nullptr, TRUE);
}
