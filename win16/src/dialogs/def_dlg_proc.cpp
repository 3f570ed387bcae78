// DefDlgProc and IsDialogMessage: what every dialog does by default, and the
// dialog keys.
//
// DefDlgProc first offers a message to the dialog procedure. When the
// procedure answers TRUE the message is done: the result is the procedure's
// answer for WM_INITDIALOG, WM_CTLCOLOR and WM_COMPAREITEM, and the
// DWL_MSGRESULT value for the others. Otherwise: WM_CLOSE sends IDCANCEL,
// Enter presses the default push button (IDOK when there is none), Escape
// sends IDCANCEL, WM_SETFOCUS gives the focus back to the control that had
// it, DM_GETDEFID/DM_SETDEFID read and move the default push button,
// WM_NEXTDLGCTL moves the focus; everything else goes to DefWindowProc.
//
// IsDialogMessage takes every message for the dialog or one of its controls
// and dispatches it, handling the dialog keys unless the control asks for
// them (WM_GETDLGCODE): Tab and Shift+Tab move between tab stops, the arrows
// between the controls of a group (a radio button reached is clicked),
// Enter presses the focused push button or the default one, Escape cancels.
#include "dialogs/dialog_manager.h"

#include "controls/controls.h"

#include <algorithm>
#include <cctype>

namespace w16::dialogs {
namespace {

using controls::ClickButton;
using controls::KeyHeld;

bool IsDialogOrChild(HWND dialog, HWND hwnd) { return hwnd == dialog || IsChild(dialog, hwnd); }

// The control of the dialog that is or holds hwnd.
HWND DialogControlOf(HWND dialog, HWND hwnd) {
    while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
    return hwnd;
}

// A control that could take the focus: shown and enabled itself, whether or
// not the dialog is shown yet.
bool CanFocus(HWND control) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

LRESULT DialogCode(HWND control, const MSG* msg) {
    return SendMessage(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

HWND DefaultButton(HWND dialog) {
    const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
    if (HIWORD(static_cast<DWORD>(answer)) == DC_HASDEFID) return GetDlgItem(dialog, LOWORD(static_cast<DWORD>(answer)));
    return 0;
}

int DefaultId(HWND dialog) {
    for (HWND control : ControlsInOrder(dialog)) {
        if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(control);
    }
    return 0;
}

void SetDefaultId(HWND dialog, int id) {
    for (HWND control : ControlsInOrder(dialog)) {
        const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
        const bool wanted = GetDlgCtrlID(control) == id;
        if ((code & DLGC_DEFPUSHBUTTON) && !wanted) SendMessage(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if ((code & DLGC_UNDEFPUSHBUTTON) && wanted) SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    }
}

// Sends the dialog the command of a button press (Enter, Escape).
void SendCommand(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(button, BN_CLICKED));
}

void PressEnter(HWND dialog, HWND focus) {
    HWND control = DialogControlOf(dialog, focus);
    if (control && (SendMessage(control, WM_GETDLGCODE, 0, 0) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        if (IsWindowEnabled(control)) ClickButton(control);
        else MessageBeep(0);
        return;
    }
    HWND def = DefaultButton(dialog);
    SendCommand(dialog, def ? GetDlgCtrlID(def) : IDOK);
}

void ArrowKey(HWND dialog, HWND control, bool backwards) {
    const std::vector<HWND> group = GroupOf(dialog, control);
    auto at = std::find(group.begin(), group.end(), control);
    if (at == group.end() || group.size() < 2) return;
    size_t i = static_cast<size_t>(at - group.begin());
    for (size_t k = 1; k < group.size(); ++k) {
        const size_t j = backwards ? (i + group.size() - k) % group.size() : (i + k) % group.size();
        HWND next = group[j];
        if (!CanFocus(next)) continue;
        FocusControl(dialog, next);
        if (IsWindow(next) && (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) ClickButton(next);
        return;
    }
}

// The letter a control's text underlines ("&Yes": 'Y'), upper case; 0 for none.
int MnemonicOf(HWND control) {
    char text[256] = "";
    GetWindowText(control, text, sizeof text);
    for (const char* p = text; *p; ++p) {
        if (*p != '&') continue;
        if (p[1] == '&') {
            ++p;
            continue;
        }
        const auto c = static_cast<unsigned char>(p[1]);
        return c < 0x80 ? std::toupper(c) : 0;
    }
    return 0;
}

// Alt+letter: the button whose text underlines it is pressed (a check box or
// radio button is clicked), a label's letter moves the focus to the field
// after it; true when a control took it.
bool MnemonicKey(HWND dialog, int key) {
    if (!((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) return false;
    const std::vector<HWND> all = ControlsInOrder(dialog);
    for (size_t i = 0; i < all.size(); ++i) {
        HWND control = all[i];
        if (MnemonicOf(control) != key || !(StyleOf(control) & WS_VISIBLE)) continue;
        const LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
        if (code & DLGC_STATIC) {
            HWND next = NextTabControl(dialog, control, false);
            if (next) FocusControl(dialog, next);
            return true;
        }
        if (!CanFocus(control)) {
            MessageBeep(0);
            return true;
        }
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_BUTTON | DLGC_RADIOBUTTON)) {
            FocusControl(dialog, control);
            if (IsWindow(control)) ClickButton(control);
            return true;
        }
        FocusControl(dialog, control);
        return true;
    }
    return false;
}

// A dialog key for the dialog itself or a control; true when it was used.
bool DialogKey(HWND dialog, HWND target, const MSG* msg) {
    const int key = msg->wParam;
    const LRESULT code = target == dialog ? 0 : DialogCode(target, msg);
    if (code & DLGC_WANTALLKEYS) return false;
    switch (key) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return false;
        if (HWND next = NextTabControl(dialog, DialogControlOf(dialog, target), KeyHeld(VK_SHIFT))) {
            FocusControl(dialog, next);
        }
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & DLGC_WANTARROWS) return false;
        ArrowKey(dialog, DialogControlOf(dialog, target), key == VK_LEFT || key == VK_UP);
        return true;
    case VK_RETURN: PressEnter(dialog, target); return true;
    case VK_ESCAPE: SendCommand(dialog, IDCANCEL); return true;
    default: return false;
    }
}

bool ProcedureAnswersItself(UINT message) {
    return message == WM_INITDIALOG || message == WM_CTLCOLOR || message == WM_COMPAREITEM;
}

}  // namespace

std::vector<HWND> ControlsInOrder(HWND dialog) {
    std::vector<HWND> order;
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) order.push_back(w);
    // Controls in the order they were made (a template's order), other windows after them.
    std::stable_sort(order.begin(), order.end(), [](HWND a, HWND b) {
        const uint32_t ca = controls::CreationOrder(a);
        const uint32_t cb = controls::CreationOrder(b);
        return (ca ? ca : UINT32_MAX) < (cb ? cb : UINT32_MAX);
    });
    return order;
}

std::vector<HWND> GroupOf(HWND dialog, HWND control) {
    const std::vector<HWND> all = ControlsInOrder(dialog);
    auto at = std::find(all.begin(), all.end(), control);
    if (at == all.end()) return {control};
    auto first = at;
    while (first != all.begin() && !(StyleOf(*first) & WS_GROUP)) --first;
    auto last = at + 1;
    while (last != all.end() && !(StyleOf(*last) & WS_GROUP)) ++last;
    return std::vector<HWND>(first, last);
}

HWND NextTabControl(HWND dialog, HWND from, bool backwards) {
    const std::vector<HWND> all = ControlsInOrder(dialog);
    if (all.empty()) return 0;
    auto at = std::find(all.begin(), all.end(), from);
    const size_t n = all.size();
    const size_t start = at == all.end() ? (backwards ? 0 : n - 1) : static_cast<size_t>(at - all.begin());
    for (size_t k = 1; k <= n; ++k) {
        const size_t j = backwards ? (start + n - k) % n : (start + k) % n;
        if ((StyleOf(all[j]) & WS_TABSTOP) && CanFocus(all[j])) return all[j];
    }
    return 0;
}

void FocusControl(HWND dialog, HWND control) {
    if (!control) return;
    SetFocus(control);
    if (!IsWindow(control)) return;
    if (DialogState* s = FindDialog(dialog)) s->lastFocus = control;
    if (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

}  // namespace w16::dialogs

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    using namespace w16::dialogs;
    DialogState* s = FindDialog(dialog);
    if (s && s->proc) {
        const BOOL handled = s->proc(dialog, message, wParam, lParam);
        if (handled) {
            if (ProcedureAnswersItself(message)) return handled;
            return IsWindow(dialog) ? GetWindowLong(dialog, DWL_MSGRESULT) : 0;
        }
        s = FindDialog(dialog);
    }
    switch (message) {
    case WM_CLOSE:
        SendCommand(dialog, IDCANCEL);
        return 0;
    case WM_KEYDOWN: {
        MSG msg{dialog, message, wParam, lParam, 0, {0, 0}};
        if (wParam == VK_RETURN || wParam == VK_ESCAPE) DialogKey(dialog, dialog, &msg);
        return 0;
    }
    case WM_SETFOCUS: {
        HWND target = s && IsWindow(s->lastFocus) && IsChild(dialog, s->lastFocus) ? s->lastFocus
                                                                                    : NextTabControl(dialog, 0, false);
        if (target) FocusControl(dialog, target);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE && s) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus)) s->lastFocus = focus;
        }
        return DefWindowProc(dialog, message, wParam, lParam);
    case DM_GETDEFID: {
        const int id = DefaultId(dialog);
        return id ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID: SetDefaultId(dialog, wParam); return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(static_cast<DWORD>(lParam))
                          ? static_cast<HWND>(wParam)
                          : NextTabControl(dialog, DialogControlOf(dialog, GetFocus()), wParam != 0);
        if (target) FocusControl(dialog, target);
        return 0;
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    using namespace w16::dialogs;
    if (!dialog || !msg || !IsWindow(dialog) || !msg->hwnd || !IsDialogOrChild(dialog, msg->hwnd)) return FALSE;
    if (msg->message == WM_KEYDOWN && DialogKey(dialog, msg->hwnd, msg)) return TRUE;
    if (msg->message == WM_SYSKEYDOWN && MnemonicKey(dialog, static_cast<int>(msg->wParam))) return TRUE;
    if (msg->message == WM_CHAR && msg->hwnd != dialog) {
        const LRESULT code = DialogCode(msg->hwnd, msg);
        const char c = static_cast<char>(msg->wParam);
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) && (c == '\t' || c == '\r' || c == 0x1B)) return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
