// Dialogs: the host's dialog runs, the value it keeps per dialog, and the
// small item helpers the module's dialog procedures use.
#include "core/dialogs.h"
#include "core/file_looks.h"

#include "host/host_state.h"
#include "host/journal.h"

#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace kv {
namespace {

// Entries are keyed by window handle and leave the map in three ways: HostRemoveDialogData, the
// sweep in HostSetDialogData, and the clearing at start and stop.
struct DialogState {
    std::map<HWND, LPARAM> data;
};

DialogState& State() {
    static DialogState state;
    return state;
}

}  // namespace

// Installed as the dialog observer by StartDialogs. A run that no script answered is journaled
// under its own kind, so it can be told from a scripted one.
void JournalDialogRun(const w16::DialogRun& run) {
    // What the user did meanwhile may have changed any file: a batch's looks end.
    ForgetLooks();
    JournalEntry e;
    e.kind = run.scripted ? JournalKind::Dialog : JournalKind::UnexpectedDialog;
    e.code = run.templateId;
    e.p[0] = run.result;
    e.p[1] = run.modal ? 1 : 0;
    e.text = run.title;
    if (!run.scripted && EchoingAlerts())
        std::fprintf(stderr, "unexpected dialog \"%s\" (%d)\n", run.title.c_str(), run.templateId);
    RecordJournal(std::move(e));
}

// The journal entry is not made here: it comes from the observer, so a run is recorded only
// between StartDialogs and StopDialogs.
int RunHostDialog(int templateId, HWND owner, DLGPROC proc, LPARAM param) {
    return DialogBoxParam(HostGetInstance(), MAKEINTRESOURCE(static_cast<WORD>(templateId)),
                          owner ? owner : HostGetFrameWindow(), proc, param);
}

void HostBeep() {
    MessageBeep(0);
    NoteBeeps();
}

// The print layer's report of a document that could not be written.
void ReportPrintFailure(const std::string& path) {
    HostAlertWithText(0, 0, kAlertStrings, kAlertPrintNotWritten, kFileErrorStrings, kErrWrite, path.c_str());
}

// Old values and alert answers go before the observers are set, so nothing left from an earlier
// session reaches the first dialog.
void StartDialogs() {
    State().data.clear();
    ClearAlertAnswers();
    w16::SetDialogObserver(JournalDialogRun);
    w16::SetPrintFailureObserver(ReportPrintFailure);
}

void StopDialogs() {
    w16::SetPrintFailureObserver(nullptr);
    w16::SetDialogObserver(nullptr);
    State().data.clear();
}

}  // namespace kv

// Unlike RunHostDialog, a null owner is passed on as it is and not replaced by the frame window.
int16_t HostDialogBox(int16_t templateId, HWND owner, DLGPROC proc, LPARAM param, HINSTANCE instance) {
    int result = DialogBoxParam(instance ? instance : HostGetInstance(), MAKEINTRESOURCE(static_cast<WORD>(templateId)),
                                owner, proc, param);
    return static_cast<int16_t>(result);
}

void HostDialogInit(HWND dialog, UINT message, WPARAM, LPARAM, int16_t) {
    if (message == WM_INITDIALOG) HostCenterDialog(dialog);
}

void HostDialogCleanup(HWND dialog, UINT, WPARAM, LPARAM) { HostRemoveDialogData(dialog); }

void HostSetDialogData(HWND dialog, LPARAM data) {
    auto& map = kv::State().data;
    // Entries of windows that no longer exist are swept out first, since a dialog may end without
    // HostDialogCleanup. erase returns the next iterator, which keeps the loop valid while it
    // removes.
    for (auto it = map.begin(); it != map.end();) {
        it = IsWindow(it->first) ? std::next(it) : map.erase(it);
    }
    map[dialog] = data;
}

// Returns 0 both when nothing was stored and when 0 was stored.
LPARAM HostGetDialogData(HWND dialog) {
    auto it = kv::State().data.find(dialog);
    return it == kv::State().data.end() ? 0 : it->second;
}

void HostRemoveDialogData(HWND dialog) { kv::State().data.erase(dialog); }

void HostCenterDialog(HWND dialog) {
    RECT box, frame;
    GetWindowRect(dialog, &box);
    HWND main = HostGetFrameWindow();
    if (main && IsWindow(main)) {
        GetWindowRect(main, &frame);
    } else {
        SetRect(&frame, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }
    int width = box.right - box.left;
    int height = box.bottom - box.top;
    // Half the spare width goes on each side: a frame from 100 to 740 and a box 200 wide give 100
    // + (640 - 200) / 2 = 320. A box wider than the frame starts left of it, as nothing is
    // clamped.
    int x = frame.left + (frame.right - frame.left - width) / 2;
    int y = frame.top + (frame.bottom - frame.top - height) / 2;
    // A child dialog is placed in its parent's client coordinates.
    if (GetWindowLong(dialog, GWL_STYLE) & WS_CHILD) {
        POINT pt{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ScreenToClient(GetParent(dialog), &pt);
        x = pt.x;
        y = pt.y;
    }
    SetWindowPos(dialog, 0, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int16_t HostGetDialogItemValue(HWND dialog, int16_t id) { return static_cast<int16_t>(IsDlgButtonChecked(dialog, id)); }

void HostSetDialogItemValue(HWND dialog, int16_t id, int16_t value) {
    CheckDlgButton(dialog, id, static_cast<UINT>(value));
}

namespace {

// The item's text as a whole decimal number (spaces around it allowed).
bool ItemNumber(HWND dialog, int16_t id, long* value) {
    char text[64];
    GetDlgItemText(dialog, id, text, sizeof text);
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    // No digits were read, as with an empty field. After the trailing spaces only the end of the
    // text may follow: "12 " gives 12, while "12a" and "1 2" are refused and leave the caller's
    // value alone.
    if (end == text) return false;
    while (*end == ' ') ++end;
    if (*end) return false;
    *value = v;
    return true;
}

}  // namespace

// Text that is no number gives 0, the same as a typed 0; HostCheckDialogNumber tells them apart.
// Numbers beyond 32 bits stop at the nearest limit, so 3000000000 gives 2147483647.
int32_t HostGetDialogItemNumber(HWND dialog, int16_t id) {
    long value = 0;
    if (!ItemNumber(dialog, id, &value)) return 0;
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(value);
}

void HostSetDialogItemNumber(HWND dialog, int16_t id, int32_t value) {
    // The longest value, -2147483648, takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    SetDlgItemText(dialog, id, text);
}

// Returns 0 when the number is accepted and 1, after a beep, when it is not; both bounds are
// inclusive.
int16_t HostCheckDialogNumber(HWND dialog, int16_t id, int32_t low, int32_t high) {
    long value = 0;
    if (ItemNumber(dialog, id, &value) && value >= low && value <= high) return 0;
    kv::HostBeep();
    return 1;
}

void HostGetDialogItemRect(HWND dialog, int16_t id, RECT* rect) {
    if (!rect) return;
    // Emptied first, so a missing item leaves an empty rectangle.
    SetRectEmpty(rect);
    HWND item = GetDlgItem(dialog, id);
    if (!item) return;
    GetWindowRect(item, rect);
    // The rectangle is mapped from screen to dialog coordinates as two points, its top left and
    // bottom right corners.
    MapWindowPoints(0, dialog, reinterpret_cast<POINT*>(rect), 2);
}

void HostEnableDialogItem(HWND dialog, int16_t id, int16_t state) {
    HWND item = GetDlgItem(dialog, id);
    // Only 255 disables the item; any other state, 0 included, enables it.
    if (item) EnableWindow(item, state == 255 ? FALSE : TRUE);
}
