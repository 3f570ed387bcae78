// Dialog 1072: the mode a project file is read in, one of three buttons.
#include "dialogs/import_mode_dialog.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

namespace {

constexpr int kRadioFirst = 10;
constexpr int kRadioLast = 12;

BOOL Dialog1072Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, kRadioFirst, kRadioLast, kRadioLast);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            int mode = -1;
            for (int id = kRadioFirst; id <= kRadioLast; ++id) {
                if (IsDlgButtonChecked(dialog, id)) {
                    mode = -(id - kRadioFirst + 1);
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
