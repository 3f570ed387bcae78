/*
 * Handles keys sent to the window rather than its list box: picture size commands from the key
 * table, deletion, Return, and the rest handed to the list box.
 */
#include "view/window_keys.h"

#include "model/adding.h"
#include "layout/layout.h"
#include "model/removing.h"
#include "view/view_change.h"

#include <kelvarin/kelvarin.h>

namespace {

constexpr int16_t kKeyTable = 1002;
constexpr int16_t kLargestViewSize = 4;

}  // namespace

void HandleWindowKey(HWND window, UINT message, WPARAM key, LPARAM lParam, WindowInstance* instance) {
    HWND listBox = ListBoxOf(window);
    if (instance->editing) {
        // The list box's procedure passes them on to the comment editor.
        SendMessage(listBox, message, key, lParam);
        return;
    }
    if (message != WM_KEYDOWN) return;

    int16_t command = HostTranslateKey(static_cast<int16_t>(key), kKeyTable);
    if (command == kCmdBiggerPictures || command == kCmdSmallerPictures) {
        int16_t size = instance->viewSize;
        if (command == kCmdBiggerPictures) {
            // Sizes run from 1 to 4 and wrap: bigger than 4 is 1, smaller than 1 is 4.
            size = size >= kLargestViewSize ? 1 : static_cast<int16_t>(size + 1);
        } else {
            size = size <= 1 ? kLargestViewSize : static_cast<int16_t>(size - 1);
        }
        ApplyViewChange(window, instance->viewMode, size);
        MarkModified(window);
        return;
    }
    // Only a key without a command in the table (-1) is handled below; other commands are left
    // alone.
    if (command != -1) return;
    if (key == VK_DELETE || key == VK_BACK) {
        DeleteSelection(window, instance);
    } else if (key == VK_RETURN) {
        HostSendHandlerMessage(kTypeCOMP, kMsgMenuCommand, kCmdOpenConstruction, 0, 0, 0);
    } else {
        SendMessage(listBox, message, key, lParam);
    }
}
