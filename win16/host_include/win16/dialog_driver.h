// The dialog driver: answers dialogs the way a person would, from scripts
// keyed by dialog template id. Every dialog run (modal or modeless) takes the
// next script queued for its template; the script's actions run after
// WM_INITDIALOG, in order. A modal dialog still open when its script ends is
// cancelled (IDCANCEL), and a dialog with no script is cancelled at once and
// recorded as unexpected. A modeless dialog performs one action each time
// the message queue is polled (PeekMessage), so Wait steps let a job run on.
#pragma once

#include <win16/windows.h>

#include <functional>
#include <string>
#include <vector>

namespace w16 {

enum class DialogActionKind { SetText, Check, Press, Wait, Choose, Open, Click, Call };

struct DialogAction {
    DialogActionKind kind = DialogActionKind::Wait;
    int id = 0;          // control id (SetText, Check, Press)
    std::string text;    // SetText
    int value = 0;       // Check: the check state; Wait: polls to wait; Choose: 1 adds to the selection
    POINT point{};       // Click: where, in the dialog's client coordinates
    std::function<void(HWND dialog)> call;  // Call: looks at or saves the open dialog
};

DialogAction SetTextAction(int id, const std::string& text);
DialogAction CheckAction(int id, int state = 1);
DialogAction PressAction(int id);
DialogAction WaitAction(int polls = 1);
// A click on the list box item of that text (with also: Ctrl held, adding it to the selection).
DialogAction ChooseAction(int id, const std::string& item, bool also = false);
// A double-click on the list box item of that text.
DialogAction OpenAction(int id, const std::string& item);
// A left click (button down, then up) at a point of the dialog's client area,
// delivered to the control under it, or to the dialog where there is none.
DialogAction ClickAction(int x, int y);
// Runs a function with the open dialog (a test looks at it or saves a picture).
DialogAction CallAction(std::function<void(HWND dialog)> call);

// Queues one script for the next run of a template.
void ScriptDialog(int templateId, std::vector<DialogAction> actions);
void ClearDialogScripts();
size_t PendingDialogScripts(int templateId);

struct DialogRun {
    int templateId;
    std::string title;
    bool scripted;       // answered by a script, or by the person at an attached desktop
    bool modal;
    int result;          // EndDialog's result (modal); 0 for modeless
};
const std::vector<DialogRun>& DialogRuns();
void ClearDialogRuns();
// Called for every dialog run as it ends (the host journals them); null to stop.
void SetDialogObserver(void (*observer)(const DialogRun&));

}  // namespace w16
