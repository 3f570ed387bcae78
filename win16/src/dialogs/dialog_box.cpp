// Dialog boxes: the window made from a DialogTemplate, its controls,
// WM_INITDIALOG, the modal loop and EndDialog.
//
// A dialog is a popup window with a caption and a dialog frame, its client
// area the template's size, centred on its owner (the owner's top-level
// window; the screen when there is none) and kept on the screen. Controls
// get the styles their kind implies: statics SS_LEFT, edits ES_AUTOHSCROLL
// with a border, push buttons, automatic check boxes and automatic radio
// buttons, group boxes, list boxes with LBS_NOTIFY, a border and a scroll
// bar; every control but statics, group boxes and radio buttons is a tab
// stop. A run of radio buttons forms a group: its first button and the
// control after its last one carry WS_GROUP, and its first is a tab stop.
// The template's own styles come on top.
//
// A modal dialog disables its owner while it runs. Its loop, until
// EndDialog: dispatch every message waiting (the input script included,
// through IsDialogMessage), then let the driver take one step of the
// dialog's script.
#include "dialogs/dialog_manager.h"

#include "controls/control_state.h"
#include "controls/controls.h"
#include "internal/hooks.h"

#include <win16/headless.h>

#include <algorithm>
#include <map>
#include <utility>

namespace w16::dialogs {
namespace {

using namespace controls;

// A modal loop dispatches at most this many messages before the driver's
// next step, so that a window that never stops painting cannot hold it.
constexpr int kMessagesPerStep = 10000;

StateTable<DialogState>& Dialogs() {
    static StateTable<DialogState> table;
    return table;
}

struct ControlClass {
    LPCSTR className;
    DWORD style;
};

ControlClass ClassOf(DialogControlKind kind) {
    switch (kind) {
    case DialogControlKind::Static: return {kStaticClass, SS_LEFT};
    case DialogControlKind::Edit: return {kEditClass, ES_LEFT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP};
    case DialogControlKind::PushButton: return {kButtonClass, BS_PUSHBUTTON | WS_TABSTOP};
    case DialogControlKind::DefPushButton: return {kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP};
    case DialogControlKind::CheckBox: return {kButtonClass, BS_AUTOCHECKBOX | WS_TABSTOP};
    case DialogControlKind::RadioButton: return {kButtonClass, BS_AUTORADIOBUTTON};
    case DialogControlKind::GroupBox: return {kButtonClass, BS_GROUPBOX};
    case DialogControlKind::ListBox: return {kListBoxClass, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP};
    }
    return {kStaticClass, SS_LEFT};
}

HWND TopLevelOf(HWND window) {
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
    return window;
}

RECT PlaceDialog(HWND owner, int width, int height) {
    RECT area;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &area);
    else SetRect(&area, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    int x = (area.left + area.right - width) / 2;
    int y = (area.top + area.bottom - height) / 2;
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    RECT r;
    SetRect(&r, x, y, x + width, y + height);
    return r;
}

void CreateControls(HWND dialog, HINSTANCE instance, const DialogTemplate* tmpl) {
    const int count = tmpl->controls ? std::max<int>(0, tmpl->controlCount) : 0;
    bool previousWasRadio = false;
    for (int i = 0; i < count; ++i) {
        const DialogControlTemplate& c = tmpl->controls[i];
        const ControlClass cls = ClassOf(c.kind);
        const bool radio = c.kind == DialogControlKind::RadioButton;
        DWORD style = WS_CHILD | WS_VISIBLE | cls.style | c.style;
        if (radio != previousWasRadio && (radio || i > 0)) style |= WS_GROUP;
        if (radio && !previousWasRadio) style |= WS_TABSTOP;
        if (c.kind == DialogControlKind::Static || c.kind == DialogControlKind::GroupBox) style |= WS_GROUP;
        previousWasRadio = radio;
        CreateWindow(cls.className, c.text ? c.text : "", style, c.rect.left, c.rect.top,
                                    c.rect.right - c.rect.left, c.rect.bottom - c.rect.top, dialog,
                                    static_cast<HMENU>(static_cast<uint16_t>(c.id)), instance, nullptr);
        if (!FindDialog(dialog)) return;
    }
}

}  // namespace

DialogState* FindDialog(HWND dialog) { return Dialogs().Find(dialog); }

std::vector<HWND> LiveDialogs() { return Dialogs().Handles(); }

void ClearDialogStates() { Dialogs().Clear(); }

void ForgetDialogState(HWND dialog) { Dialogs().Destroy(dialog); }

LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) Dialogs().Create(hwnd);
    const LRESULT result = DefDlgProc(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) ForgetDialogState(hwnd);
    return result;
}

HWND CreateDialogFromTemplate(HINSTANCE instance, const DialogTemplate* tmpl, int templateId, HWND owner,
                              DLGPROC proc, LPARAM param, bool modal) {
    if (!tmpl) return 0;
    owner = TopLevelOf(owner);
    const DWORD style = (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | tmpl->style) & ~WS_CHILD;
    RECT frame;
    SetRect(&frame, 0, 0, std::max<int>(0, tmpl->width), std::max<int>(0, tmpl->height));
    AdjustWindowRect(&frame, style, FALSE);
    const RECT place = PlaceDialog(owner, frame.right - frame.left, frame.bottom - frame.top);
    HWND dialog = CreateWindow(kDialogClass, tmpl->title ? tmpl->title : "", style & ~WS_VISIBLE, place.left,
                               place.top, place.right - place.left, place.bottom - place.top, owner, 0, instance,
                               nullptr);
    if (!dialog) return 0;
    DialogState* s = FindDialog(dialog);
    if (!s) {
        DestroyWindow(dialog);
        return 0;
    }
    s->modal = modal;
    s->owner = owner;
    s->templateId = templateId;
    s->scripted = TakeScript(templateId, &s->script);
    CreateControls(dialog, instance, tmpl);
    if (!(s = FindDialog(dialog))) return 0;
    s->proc = proc;

    HWND first = NextTabControl(dialog, 0, false);
    const bool setFocus = proc ? proc(dialog, WM_INITDIALOG, first, param) != FALSE : true;
    if (!(s = FindDialog(dialog))) return 0;
    if (modal || (style & WS_VISIBLE)) {
        if (!s->ended) ShowWindow(dialog, SW_SHOW);
        if (!(s = FindDialog(dialog))) return 0;
    }
    if (setFocus && first && !s->ended) FocusControl(dialog, first);
    if (!(s = FindDialog(dialog))) return 0;

    if (!modal) {
        char title[256];
        GetWindowText(dialog, title, sizeof title);
        const bool byPerson = !s->scripted && DesktopAttached();
        RecordRun({templateId, title, s->scripted || byPerson, false, 0});
        if (!s->scripted && !byPerson && (s = FindDialog(dialog)) && !s->ended) CancelDialog(dialog);
    }
    return IsWindow(dialog) ? dialog : 0;
}

int RunModalDialog(HWND dialog) {
    DialogState* s = FindDialog(dialog);
    if (!s) return -1;
    if (s->owner && IsWindowEnabled(s->owner)) {
        EnableWindow(s->owner, FALSE);
        s->ownerDisabled = true;
    }
    // A person at a desktop answers a dialog that has no script.
    const bool byPerson = !s->scripted && DesktopAttached();
    if (!s->scripted && !byPerson && !s->ended) CancelDialog(dialog);

    while ((s = FindDialog(dialog)) && !s->ended) {
        MSG msg;
        bool idle = true;
        for (int n = 0; n < kMessagesPerStep && PeekMessage(&msg, 0, 0, 0, PM_REMOVE); ++n) {
            idle = false;
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                EndDialog(dialog, IDCANCEL);
                break;
            }
            if (!IsDialogMessage(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
            }
            if (!(s = FindDialog(dialog)) || s->ended) break;
        }
        if (!(s = FindDialog(dialog)) || s->ended) break;
        if (byPerson) {
            if (idle && !WaitForDesktop(-1)) CancelDialog(dialog);
        } else if (!PerformNextAction(dialog)) {
            CancelDialog(dialog);
        }
    }

    s = FindDialog(dialog);
    const int result = s ? s->result : IDCANCEL;
    const bool scripted = s && (s->scripted || byPerson);
    const int templateId = s ? s->templateId : kUnnumberedTemplate;
    const HWND owner = s ? s->owner : 0;
    if (s && s->ownerDisabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    char title[256] = "";
    if (IsWindow(dialog)) {
        GetWindowText(dialog, title, sizeof title);
        DestroyWindow(dialog);
    }
    if (owner && IsWindow(owner)) SetActiveWindow(owner);
    RecordRun({templateId, title, scripted, true, result});
    return result;
}

}  // namespace w16::dialogs

namespace {

// The number a host registered the template under, or kUnnumberedTemplate.
// The registry maps numbers to templates, so an unknown template costs a
// look at every number; a number once found is remembered.
int TemplateNumber(HINSTANCE instance, const DialogTemplate* tmpl) {
    static std::map<std::pair<HINSTANCE, const DialogTemplate*>, int> known;
    auto it = known.find({instance, tmpl});
    if (it != known.end() && w16::FindDialogTemplate(instance, MAKEINTRESOURCE(static_cast<WORD>(it->second))) == tmpl) {
        return it->second;
    }
    for (int id = 0; id <= 0xFFFF; ++id) {
        if (w16::FindDialogTemplate(instance, MAKEINTRESOURCE(static_cast<WORD>(id))) == tmpl) {
            known[{instance, tmpl}] = id;
            return id;
        }
    }
    return w16::dialogs::kUnnumberedTemplate;
}

int NumberOf(LPCSTR templateName) {
    return IS_INTRESOURCE(templateName) ? static_cast<int>(reinterpret_cast<uintptr_t>(templateName))
                                        : w16::dialogs::kUnnumberedTemplate;
}

}  // namespace

int DialogBoxParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* tmpl = w16::FindDialogTemplate(instance, templateName);
    if (!tmpl) return -1;
    HWND dialog = w16::dialogs::CreateDialogFromTemplate(instance, tmpl, NumberOf(templateName), owner, proc, param, true);
    return dialog ? w16::dialogs::RunModalDialog(dialog) : -1;
}

int DialogBoxIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param) {
    if (!tmpl) return -1;
    HWND dialog = w16::dialogs::CreateDialogFromTemplate(instance, tmpl, TemplateNumber(instance, tmpl), owner, proc, param, true);
    return dialog ? w16::dialogs::RunModalDialog(dialog) : -1;
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param) {
    const DialogTemplate* tmpl = w16::FindDialogTemplate(instance, templateName);
    if (!tmpl) return 0;
    return w16::dialogs::CreateDialogFromTemplate(instance, tmpl, NumberOf(templateName), owner, proc, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc, LPARAM param) {
    if (!tmpl) return 0;
    return w16::dialogs::CreateDialogFromTemplate(instance, tmpl, TemplateNumber(instance, tmpl), owner, proc, param, false);
}

void EndDialog(HWND dialog, int result) {
    w16::dialogs::DialogState* s = w16::dialogs::FindDialog(dialog);
    if (!s || s->ended) return;
    s->ended = true;
    s->result = result;
    if (s->ownerDisabled && IsWindow(s->owner)) {
        EnableWindow(s->owner, TRUE);
        s->ownerDisabled = false;
    }
    if (s->modal) ShowWindow(dialog, SW_HIDE);
}
