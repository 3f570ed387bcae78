// Dialog 1058: the name of a new or renamed folder.
#include "dialogs/name_dialog.h"

#include "base/host_library.h"
#include "edits/folders.h"
#include "model/item_texts.h"
#include "resources/control_ids.h"

#include <cstring>

namespace {

// Edits a text held in a memory block. RunNameDialog lends the caller's block to the dialog
// through the instance's nameDialogText; the procedure shows its text and, on OK, resizes the
// block and copies the new text in. An empty name beeps and keeps the dialog open, and Cancel
// leaves the block untouched.
BOOL NameDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HostDialogInit(dialog, message, wParam, lParam, kNameDialog);
        HostSetDialogData(dialog, lParam);
        HostCenterDialog(dialog);
        auto* instance = reinterpret_cast<WindowInstance*>(lParam);
        HWND field = GetDlgItem(dialog, kNameDialogField);
        SendMessage(field, WM_SETFONT, reinterpret_cast<WPARAM>(HostGetFont(kFontName)), 0);
        char text[256];
        BlockText(instance->nameDialogText, text, sizeof text);
        SetWindowText(field, text);
        SendMessage(field, EM_SETSEL, 0, MAKELONG(0, 0x7fff));
        SendMessage(field, EM_LIMITTEXT, kFolderNameLength, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (wParam == IDOK) {
            auto* instance = reinterpret_cast<WindowInstance*>(HostGetDialogData(dialog));
            char text[256] = {};
            GetDlgItemText(dialog, kNameDialogField, text, sizeof text);
            if (!text[0]) {
                MessageBeep(0);
                return TRUE;
            }
            HostCleanText(text, kFolderNameLength);
            // Tested a second time because HostCleanText works on the buffer in place and may
            // leave nothing of it.
            if (!text[0]) {
                MessageBeep(0);
                return TRUE;
            }
            // Counts the terminator: a name of 5 characters needs 6 bytes.
            int32_t size = static_cast<int32_t>(std::strlen(text) + 1);
            Handle name = instance ? instance->nameDialogText : 0;
            // With no block, or no memory to resize it, the dialog ends with the same result as
            // Cancel, so the caller sees false.
            if (!name || HostSetHandleSize(name, size) != kErrNone) {
                EndDialog(dialog, 0);
                return TRUE;
            }
            // The pointer is fetched after the resize, so it belongs to the block at its new size.
            std::memcpy(HostHandlePtr(name), text, static_cast<size_t>(size));
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        HostDialogCleanup(dialog, message, wParam, lParam);
        HostRemoveDialogData(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

bool RunNameDialog(Handle name, WindowInstance* instance) {
    instance->nameDialogText = name;
    int16_t result = HostDialogBox(kNameDialog, GetLastActivePopup(HostGetFrameWindow()), NameDialogProc,
                                   reinterpret_cast<LPARAM>(instance), HostGetInstance());
    // The block belongs to the caller, so the instance keeps no handle to it after the run.
    instance->nameDialogText = 0;
    return result == 1;
}
