// The dialog manager: dialog windows made from templates, their modal loop,
// keyboard navigation and the dialog driver that answers them.
#pragma once

#include <win16/dialog_driver.h>
#include <win16/windows.h>

#include <string>
#include <vector>

namespace w16::dialogs {

inline constexpr char kDialogClass[] = "#32770";
// Room for DWL_MSGRESULT and the words a dialog procedure may keep.
constexpr int kDialogWindowExtra = 30;
// The template number of a dialog made from a template that has none.
constexpr int kUnnumberedTemplate = -1;
// The template number of MessageBox.
constexpr int kMessageBoxTemplate = 0;

struct DialogState {
    DLGPROC proc = nullptr;
    bool modal = false;
    bool ended = false;
    int result = 0;
    int templateId = kUnnumberedTemplate;
    HWND owner = 0;
    bool ownerDisabled = false;  // the modal loop disabled the owner
    HWND lastFocus = 0;

    // The dialog driver.
    bool scripted = false;
    std::vector<DialogAction> script;
    size_t nextAction = 0;
    int waitLeft = 0;      // polls still to wait in the current Wait step
    bool cancelled = false;
};

DialogState* FindDialog(HWND dialog);
std::vector<HWND> LiveDialogs();
void ClearDialogStates();

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Creates the dialog window, its controls, sends WM_INITDIALOG and hands it
// to the driver. 0 when the window cannot be made.
HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate* tmpl, int templateId, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal);
// Runs a created modal dialog until EndDialog and destroys it; the result.
int RunModalDialog(HWND dialog);

// ---- navigation (def_dlg_proc.cpp) ----
// A window's controls in tab order: the order they were made in (a
// template's order), then any other child windows.
std::vector<HWND> ControlsInOrder(HWND dialog);
HWND NextTabControl(HWND dialog, HWND from, bool backwards);
// The controls of the group that holds control (from a WS_GROUP mark to the
// next), in tab order.
std::vector<HWND> GroupOf(HWND dialog, HWND control);
// Gives a control the focus the way the dialog manager does (an edit's text selected).
void FocusControl(HWND dialog, HWND control);

// ---- the driver (dialog_driver.cpp) ----
// Takes the next script queued for the template, if any.
bool TakeScript(int templateId, std::vector<DialogAction>* script);
void RecordRun(const DialogRun& run);
// Performs the dialog's next action; false when its script has nothing left.
bool PerformNextAction(HWND dialog);
// Cancels a dialog as the driver does (IDCANCEL to its procedure).
void CancelDialog(HWND dialog);
void PollModelessDialogs();
void ResetDialogs();
void ForgetDialogState(HWND dialog);

}  // namespace w16::dialogs
