/*
 * Handles the list box's messages ahead of its own window procedure, using the instance of the
 * parent window. The host may answer a message first; after that, clicks, keys, editor
 * notifications and a pending sort are dealt with here, and what is left goes on to the procedure
 * stored in listBoxProc. Mouse points are converted to the parent's coordinates, in which the hit
 * testing works. A press can end in a drag that closes the window, so the window and instance are
 * checked again before the message goes further.
 */
#include "input/list_box_proc.h"

#include "base/window_instance.h"
#include "edits/adding.h"
#include "model/sorting.h"
#include "edits/comment_editor.h"
#include "view/hit_test.h"
#include "input/mouse.h"
#include "input/type_ahead.h"
#include "view/selection.h"
#include "input/window_keys.h"
#include "edits/mark_modified.h"
#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>

namespace {

// With no stored procedure the message ends here with 0.
LRESULT OwnProc(const WindowInstance* instance, HWND listBox, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!instance->listBoxProc) return 0;
    return CallWindowProc(instance->listBoxProc, listBox, message, wParam, lParam);
}

// The words are signed, so 0xFFFB is -5. Going through screen coordinates takes account of where
// the list box lies in its parent.
POINT InWindow(HWND listBox, HWND window, LPARAM lParam) {
    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
            static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    ClientToScreen(listBox, &p);
    ScreenToClient(window, &p);
    return p;
}

}  // namespace

LRESULT ItemListBoxProc(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam) {
    ModuleEntry entry;
    HWND window = GetParent(listBox);
    LRESULT result = 0;
    // When the host takes the message, its result is returned as it stands.
    if (HostPreFilterWindowMessage(window, message, wParam, lParam, &result)) return result;
    WindowInstance* instance = GetInstance(window);
    if (!instance) return DefWindowProc(listBox, message, wParam, lParam);

    switch (message) {
    case WM_VSCROLL:
        // Ends the edit while its row is still where the editor was opened.
        CloseCommentEditor(window, instance);
        return OwnProc(instance, listBox, message, wParam, lParam);

    case WM_PAINT:
        // Returns before the sort test below, so a pending sort waits for a paint after the
        // filling.
        if (instance->filling) {
            HostSetCursor(kCursorBusy);
            result = OwnProc(instance, listBox, message, wParam, lParam);
            HostSetCursor(kCursorArrow);
            return result;
        }
        if (instance->needsResort) {
            // Cleared first, so that a paint set off by the sort or the selection would not sort
            // again.
            instance->needsResort = 0;
            SortItems(instance->items, instance->sortKey);
            // The records moved with their selected flags; the rows' selection follows them.
            ApplyRecordSelection(window, instance);
        }
        return OwnProc(instance, listBox, message, wParam, lParam);

    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        // During an edit the keys belong to the editor. Returning here keeps Delete, for one, from
        // reaching RunWindowKey and acting on the entries instead of the text.
        if (instance->editing) {
            SendMessage(instance->editWindow, message, wParam, lParam);
            MarkModified(window);
            return 0;
        }
        // Only the character of a key selects by letter: its key-down and key-up carry
        // virtual keys (function keys among them) that would step the selection again.
        if (message == WM_CHAR && TypeAhead(listBox, instance, wParam)) return 0;
        // The window's keys (Delete among them) work after a click has given the rows the focus.
        if (message == WM_KEYDOWN && RunWindowKey(window, wParam, instance)) return 0;
        return OwnProc(instance, listBox, message, wParam, lParam);

    case WM_COMMAND:
        // In Win16, wParam holds the control's id and the high word of lParam the notification
        // code.
        if (wParam == kCommentEditorId) {
            WORD code = HIWORD(static_cast<DWORD>(lParam));
            if (code == EN_SETFOCUS) {
                instance->editing = 1;
                return 1;
            }
            // Losing the focus closes the editor only while an edit is under way.
            if (code == EN_KILLFOCUS && instance->editing) CloseCommentEditor(window, instance);
        }
        return OwnProc(instance, listBox, message, wParam, lParam);

    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        HWND self = listBox;
        if (HandleClick(window, listBox, InWindow(listBox, window, lParam), instance, message == WM_RBUTTONDOWN))
            return 0;
        // A drag may have closed the window on the way.
        if (!IsWindow(self) || !GetInstance(window)) return 0;
        return OwnProc(instance, listBox, message, wParam, lParam);
    }

    case WM_LBUTTONDBLCLK: {
        int16_t row = -1;
        HitZone zone = HitTest(InWindow(listBox, window, lParam), &row, window, instance);
        // The range test depends on the order of the zone values from kZoneVideo to kZoneComments.
        // A double click outside them asks for the import of files.
        if (zone >= kZoneVideo && zone <= kZoneComments) return OwnProc(instance, listBox, message, wParam, lParam);
        HostSendHandlerMessage(instance->windowType, kMsgMenuCommand, kCmdImportFiles, 0, 0, 0);
        return 0;
    }

    default:
        return OwnProc(instance, listBox, message, wParam, lParam);
    }
}
