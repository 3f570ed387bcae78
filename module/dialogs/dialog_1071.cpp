// Host dialog 1071: two choices and a number from 0 to 99, kept in the
// instance; a confirmed run ends with the host's alert 23.
#include "dialogs/dialog_1071.h"
#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

namespace {
// Runs a modal dialog that edits three fields of a WindowInstance. RunDialog1071 resets the
// fields, so values from an earlier run don't come back, and passes the instance as the init
// parameter. The procedure keeps that pointer as dialog data, fills the controls from it and
// writes the fields back when OK is chosen. The result, 1 for OK and 0 for Cancel, decides whether
// the alert follows.
constexpr int16_t kNumberDigits = 2;
constexpr int32_t kLowestNumber = 0;
constexpr int32_t kHighestNumber = 99;

BOOL Dialog1071Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HostDialogInit(dialog, message, wParam, lParam, kDialog1071);
        HostSetDialogData(dialog, lParam);
        HostCenterDialog(dialog);
        auto* instance = reinterpret_cast<WindowInstance*>(lParam);
        SendDlgItemMessage(dialog, kDialog1071NumberField, EM_LIMITTEXT, kNumberDigits, 0);
        HostSetDialogItemNumber(dialog, kDialog1071NumberField, instance->extraNumber);
        SendDlgItemMessage(dialog, kDialog1071NumberField, EM_SETSEL, 0, MAKELONG(0, 0x7fff));
        HostSetDialogItemValue(dialog, kDialog1071ChoiceABox, instance->extraCheckA);
        HostSetDialogItemValue(dialog, kDialog1071ChoiceBBox, instance->extraCheckB);
        SetFocus(GetDlgItem(dialog, kDialog1071NumberField));
        // FALSE tells the dialog manager that the focus was set here; TRUE would let it move the
        // focus to its own default control.
        return FALSE;
    }
    case WM_COMMAND: {
        auto* instance = reinterpret_cast<WindowInstance*>(HostGetDialogData(dialog));
        if (!instance) return FALSE;
        if (wParam == IDOK) {
            // Checked before any field is written: a nonzero answer leaves the dialog open and the
            // instance as it was, so the three values change together or not at all.
            if (HostCheckDialogNumber(dialog, kDialog1071NumberField, kLowestNumber, kHighestNumber)) return TRUE;
            instance->extraCheckB = static_cast<uint8_t>(HostGetDialogItemValue(dialog, kDialog1071ChoiceBBox) ? 1 : 0);
            instance->extraCheckA = static_cast<uint8_t>(HostGetDialogItemValue(dialog, kDialog1071ChoiceABox) ? 1 : 0);
            instance->extraNumber = static_cast<int16_t>(HostGetDialogItemNumber(dialog, kDialog1071NumberField));
            EndDialog(dialog, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        HostDialogCleanup(dialog, message, wParam, lParam);
        HostRemoveDialogData(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void RunDialog1071(WindowInstance* instance) {
    if (!instance) return;
    instance->extraNumber = 1;
    instance->extraCheckA = 1;
    instance->extraCheckB = 0;
    int16_t result = HostDialogBox(kDialog1071, GetLastActivePopup(HostGetFrameWindow()), Dialog1071Proc,
                                   reinterpret_cast<LPARAM>(instance), HostGetInstance());
    if (result == 1) HostAlert(0, 0, kAlertStrings, kAlertNotAvailable, 0, 0);
}
