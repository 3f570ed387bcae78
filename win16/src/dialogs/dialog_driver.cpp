// The dialog driver: scripts queued per template number, one taken by every
// dialog run, and the record of runs.
//
// Actions act as a person would: SetText sets a control's text
// (SetDlgItemText), Check sets a button's check (BM_SETCHECK), Press clicks
// a button (an automatic check box or radio button changes its check) so
// that BN_CLICKED reaches the dialog procedure; pressing an id that names no
// control sends the dialog the command all the same. A control that is
// disabled or hidden cannot be pressed: the action is passed over. Wait
// lets the given number of polls go by. A modal dialog takes one action
// after every round of its message loop; a modeless one takes one at every
// PeekMessage. Cancelling sends IDCANCEL to the dialog procedure; a modal
// dialog whose procedure does not end it then is ended with IDCANCEL.
#include "dialogs/dialog_manager.h"

#include "controls/controls.h"
#include "internal/hooks.h"

#include <deque>
#include <map>

namespace w16::dialogs {

struct DriverState {
    std::map<int, std::deque<std::vector<DialogAction>>> scripts;
    std::vector<DialogRun> runs;
    void (*observer)(const DialogRun&) = nullptr;
    bool polling = false;
};

static DriverState& Driver() {
    static DriverState driver;
    return driver;
}

namespace {

using controls::ClickButton;

void Press(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(0, BN_CLICKED));
        return;
    }
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    if ((style & WS_DISABLED) || !(style & WS_VISIBLE)) return;
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) {
        ClickButton(control);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, BN_CLICKED));
}

void Click(HWND dialog, POINT point) {
    POINT screen = point;
    ClientToScreen(dialog, &screen);
    HWND target = dialog;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        if (IsWindowVisible(child) && PtInRect(&r, screen) &&
            SendMessage(child, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y)) != HTTRANSPARENT) {
            target = child;
            break;
        }
    }
    POINT local = screen;
    ScreenToClient(target, &local);
    LPARAM at = MAKELPARAM(local.x, local.y);
    SendMessage(target, WM_LBUTTONDOWN, MK_LBUTTON, at);
    if (IsWindow(target)) SendMessage(target, WM_LBUTTONUP, 0, at);
}

}  // namespace

bool TakeScript(int templateId, std::vector<DialogAction>* script) {
    auto it = Driver().scripts.find(templateId);
    if (it == Driver().scripts.end() || it->second.empty()) return false;
    *script = std::move(it->second.front());
    it->second.pop_front();
    if (it->second.empty()) Driver().scripts.erase(it);
    return true;
}

void RecordRun(const DialogRun& run) {
    Driver().runs.push_back(run);
    if (Driver().observer) Driver().observer(run);
}

// Selects the list box item of the text as a click would and tells the dialog.
void ClickItem(HWND dialog, const DialogAction& action, WORD notification) {
    HWND list = GetDlgItem(dialog, action.id);
    if (!list) return;
    LRESULT index = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(action.text.c_str()));
    if (index == LB_ERR) return;
    if (GetWindowLong(list, GWL_STYLE) & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) {
        if (!action.value) SendMessage(list, LB_SETSEL, FALSE, -1);
        SendMessage(list, LB_SETSEL, TRUE, index);
    } else {
        SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(action.id), MAKELPARAM(list, LBN_SELCHANGE));
    if (notification != LBN_SELCHANGE && IsWindow(list)) {
        SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(action.id), MAKELPARAM(list, notification));
    }
}

bool PerformNextAction(HWND dialog) {
    DialogState* s = FindDialog(dialog);
    if (!s || s->nextAction >= s->script.size()) return false;
    const DialogAction action = s->script[s->nextAction];
    if (action.kind == DialogActionKind::Wait) {
        if (s->waitLeft == 0) s->waitLeft = action.value > 0 ? action.value : 0;
        if (s->waitLeft > 0) --s->waitLeft;
        if (s->waitLeft == 0) ++s->nextAction;
        return true;
    }
    ++s->nextAction;
    switch (action.kind) {
    case DialogActionKind::SetText: SetDlgItemText(dialog, action.id, action.text.c_str()); break;
    case DialogActionKind::Check: CheckDlgButton(dialog, action.id, static_cast<UINT>(action.value)); break;
    case DialogActionKind::Press: Press(dialog, action.id); break;
    case DialogActionKind::Choose: ClickItem(dialog, action, LBN_SELCHANGE); break;
    case DialogActionKind::Open: ClickItem(dialog, action, LBN_DBLCLK); break;
    case DialogActionKind::Click: Click(dialog, action.point); break;
    case DialogActionKind::Call:
        if (action.call) action.call(dialog);
        break;
    case DialogActionKind::Wait: break;
    }
    return true;
}

void CancelDialog(HWND dialog) {
    DialogState* s = FindDialog(dialog);
    if (!s || s->ended) return;
    s->cancelled = true;
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    s = FindDialog(dialog);
    if (s && s->modal && !s->ended) EndDialog(dialog, IDCANCEL);
}

void PollModelessDialogs() {
    DriverState& driver = Driver();
    if (driver.polling) return;
    driver.polling = true;
    std::vector<HWND> modeless;
    for (HWND w : LiveDialogs()) {
        DialogState* s = FindDialog(w);
        if (s && !s->modal && !s->ended && s->nextAction < s->script.size()) modeless.push_back(w);
    }
    for (HWND dialog : modeless) {
        if (FindDialog(dialog)) PerformNextAction(dialog);
    }
    driver.polling = false;
}

void ResetDialogs() {
    Driver() = DriverState{};
    ClearDialogStates();
}

}  // namespace w16::dialogs

namespace w16 {


namespace {

DialogAction Action(DialogActionKind kind, int id = 0, const std::string& text = {}, int value = 0) {
    DialogAction action;
    action.kind = kind;
    action.id = id;
    action.text = text;
    action.value = value;
    return action;
}

}  // namespace

DialogAction SetTextAction(int id, const std::string& text) { return Action(DialogActionKind::SetText, id, text); }
DialogAction CheckAction(int id, int state) { return Action(DialogActionKind::Check, id, {}, state); }
DialogAction PressAction(int id) { return Action(DialogActionKind::Press, id); }
DialogAction WaitAction(int polls) { return Action(DialogActionKind::Wait, 0, {}, polls); }
DialogAction ClickAction(int x, int y) {
    DialogAction action = Action(DialogActionKind::Click);
    action.point = POINT{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return action;
}
DialogAction CallAction(std::function<void(HWND dialog)> call) {
    DialogAction action = Action(DialogActionKind::Call);
    action.call = std::move(call);
    return action;
}
DialogAction ChooseAction(int id, const std::string& item, bool also) {
    return Action(DialogActionKind::Choose, id, item, also ? 1 : 0);
}
DialogAction OpenAction(int id, const std::string& item) { return Action(DialogActionKind::Open, id, item); }

void ScriptDialog(int templateId, std::vector<DialogAction> actions) {
    dialogs::Driver().scripts[templateId].push_back(std::move(actions));
}

void ClearDialogScripts() { dialogs::Driver().scripts.clear(); }

size_t PendingDialogScripts(int templateId) {
    auto& scripts = dialogs::Driver().scripts;
    auto it = scripts.find(templateId);
    return it == scripts.end() ? 0 : it->second.size();
}

const std::vector<DialogRun>& DialogRuns() { return dialogs::Driver().runs; }

void ClearDialogRuns() { dialogs::Driver().runs.clear(); }

void SetDialogObserver(void (*observer)(const DialogRun&)) { dialogs::Driver().observer = observer; }

}  // namespace w16
