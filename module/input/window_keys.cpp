/*
 * Routes the keyboard messages of a list window: some keys change the picture size, delete the
 * selection or open the construction window, and others are passed to the list box.
 * HandleWindowKey sorts by message and editing state, then offers a key-down to RunWindowKey. That
 * method asks the host's key table first and compares fixed keys when the table answers -1.
 */
#include "input/window_keys.h"

#include "edits/adding.h"
#include "layout/layout.h"
#include "edits/removing.h"
#include "edits/view_change.h"
#include "edits/mark_modified.h"

#include <kelvarin/kelvarin.h>

namespace {

constexpr int16_t kLargestViewSize = 4;

}  // namespace

bool RunWindowKey(HWND window, WPARAM key, WindowInstance* instance) {
    int16_t command = HostTranslateKey(static_cast<int16_t>(key), kListKeyTable);
    if (command == kCmdBiggerPictures || command == kCmdSmallerPictures) {
        // The steps wrap around at both ends: bigger at 4 gives 1, smaller at 1 gives 4.
        int16_t size = instance->viewSize;
        if (command == kCmdBiggerPictures) {
            size = size >= kLargestViewSize ? 1 : static_cast<int16_t>(size + 1);
        } else {
            size = size <= 1 ? kLargestViewSize : static_cast<int16_t>(size - 1);
        }
        ApplyViewChange(window, instance->viewMode, size);
        MarkModified(window);
        return true;
    }
    if (command != -1) return false;  // the host's own command
    if (key == VK_DELETE || key == VK_BACK) {
        DeleteSelection(window, instance);
        return true;
    }
    if (key == VK_RETURN) {
        HostSendHandlerMessage(kTypeCOMP, kMsgMenuCommand, kCmdOpenConstruction, 0, 0, 0);
        return true;
    }
    return false;
}

void HandleWindowKey(HWND window, UINT message, WPARAM key, LPARAM lParam, WindowInstance* instance) {
    HWND listBox = ListBoxOf(window);
    // While editing is set, the list box gets the message before any key is examined, so Delete or
    // Backspace cannot remove entries from here.
    if (instance->editing) {
        SendMessage(listBox, message, key, lParam);
        return;
    }
    // Characters select by letter in the list box, as its own focus would have them.
    if (message == WM_CHAR) {
        SendMessage(listBox, message, key, lParam);
        return;
    }
    if (message != WM_KEYDOWN) return;
    if (RunWindowKey(window, key, instance)) return;
    // A key bound to another of the host's commands does nothing here.
    if (HostTranslateKey(static_cast<int16_t>(key), kListKeyTable) == -1) SendMessage(listBox, message, key, lParam);
}
