#include "view/view_change.h"

#include "base/host_library.h"
#include "base/window_instance.h"
#include "layout/layout.h"
#include "model/item_list.h"
#include "view/comment_editor.h"
#include "view/painting.h"
#include "view/selection.h"

#include <kelvarin/kelvarin.h>

namespace {

// Drawing is off while the rows are rebuilt. A window not shown yet (XNEW sets
// one up hidden) is left as it is: switching drawing on would show it without
// its frame, and its showing would then draw nothing.
class DrawingOff {
public:
    explicit DrawingOff(HWND window)
        : window_((GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) ? window : 0) {
        if (window_) SendMessage(window_, WM_SETREDRAW, FALSE, 0);
    }
    ~DrawingOff() {
        if (window_ && IsWindow(window_)) SendMessage(window_, WM_SETREDRAW, TRUE, 0);
    }
    DrawingOff(const DrawingOff&) = delete;
    DrawingOff& operator=(const DrawingOff&) = delete;

private:
    HWND window_;
};

}  // namespace

void ApplyViewChange(HWND window, int16_t viewMode, int16_t viewSize) {
    WindowInstance* instance = GetInstance(window);
    if (!instance) return;
    if (instance->viewMode == viewMode && instance->viewSize == viewSize) return;

    CloseCommentEditor(window, instance);
    instance->viewMode = viewMode;
    instance->viewSize = viewSize;

    int16_t count = RecordCount(instance->items);
    // A window whose rows are not filled yet (a folder window opening) keeps the records' own selection.
    if (SendMessage(ListBoxOf(window), LB_GETCOUNT, 0, 0) == count) ReadRowSelection(window, instance->items);
    TempPtr<uint8_t> saved(HostNewPtrClear(count > 0 ? count : 1));
    if (saved) {
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            if (ReadRecord(instance->items, i, &item)) saved[static_cast<size_t>(i)] = item.selected;
        }
    }

    ComputeLayout(window, instance);
    HWND listBox = ListBoxOf(window);
    for (int16_t i = 0; i < count; ++i) SendMessage(listBox, LB_DELETESTRING, 0, 0);

    InvalidateRect(window, nullptr, TRUE);
    {
        DrawingOff drawingOff(window);
        FillRows(window, instance);

        if (saved) {
            for (int16_t i = 0; i < count; ++i) {
                if (!saved[static_cast<size_t>(i)]) continue;
                SendMessage(listBox, LB_SETSEL, TRUE, i);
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
