// Dialog 1072: the mode a project file is read in, one of three buttons.
#include "dialogs/import_mode_dialog.h"

#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

namespace {

// Offers three radio buttons, with the last one checked at the start, and turns the choice into a
// number. That number goes through EndDialog to the caller of AskImportMode: a negative mode for
// OK, 0 for Cancel or closing.
BOOL Dialog1072Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, kProjectModeEverything, kProjectModeAsStored, kProjectModeAsStored);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            int mode = -1;
            for (int id = kProjectModeEverything; id <= kProjectModeAsStored; ++id) {
                if (IsDlgButtonChecked(dialog, id)) {
                    // Counts down with the id: button 10 gives -(10 - 10 + 1) = -1 and button 12
                    // gives -3, so no mode can be mistaken for the 0 of Cancel.
                    mode = -(id - kProjectModeEverything + 1);
                    break;
                }
            }
            EndDialog(dialog, mode);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

int16_t AskImportMode() {
    return HostDialogBox(kProjectModeDialog, GetLastActivePopup(HostGetFrameWindow()), Dialog1072Proc, 0,
                         HostGetInstance());
}
