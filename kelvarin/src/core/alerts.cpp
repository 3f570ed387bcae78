// Alerts: a text from a host string list, shown in the host's alert dialog
// (template 3000 + buttons: OK, or OK and Cancel) and journalled.
//
// The text may hold "^0" and "^1". For HostAlert, when p1 names an error
// list (kFileErrorStrings or kMediaErrorStrings), "^0" is the text of error p2 in that list; otherwise
// "^0" and "^1" are p1 and p2 in decimal. For HostAlertWithText, "^0" is the
// error's text and "^1" the extra text.
#include "core/dialogs.h"

#include "host/journal.h"

#include <kelvarin/host.h>
#include <win16/dialog_driver.h>

#include <cstdio>
#include <deque>
#include <string>

namespace kv {
namespace {

// An entry without a text falls back to the number, so error 12 reads "Error 12." and "^0" is not
// left blank in the alert.
std::string ErrorText(int16_t list, int32_t error) {
    char text[256];
    HostGetIndString(text, list, static_cast<int16_t>(error));
    if (text[0]) return text;
    return "Error " + std::to_string(error) + ".";
}

// The pattern is read once and what is put in is not scanned again, so a "^1" inside a file name
// stays as it stands. With the texts A and B, "^0 to ^1" gives "A to B"; a "^" at the end or
// before another character is copied as it is.
std::string Fill(int16_t list, int16_t index, const std::string& first, const std::string& second) {
    char text[256];
    HostGetIndString(text, list, index);
    // A list entry without a text still yields a message that tells which one it was: list 1100,
    // index 6 with 5 and 0 gives "Alert 1100/6: 5 0".
    std::string pattern = text[0] ? text : "Alert " + std::to_string(list) + "/" + std::to_string(index) + ": ^0 ^1";
    std::string out;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '^' && i + 1 < pattern.size() && (pattern[i + 1] == '0' || pattern[i + 1] == '1')) {
            out += pattern[i + 1] == '0' ? first : second;
            ++i;
        } else {
            out += pattern[i];
        }
    }
    return out;
}

// A text longer than the template's box makes the box, and the alert with
// it, taller, and moves the buttons down: every word of it is shown.
void FitAlertToText(HWND dialog) {
    HWND text = GetDlgItem(dialog, kDialogMessageText);
    if (!text) return;
    RECT box;
    GetWindowRect(text, &box);
    // One byte more than the length, because GetWindowText counts the closing NUL in the size it
    // is given.
    std::string words(static_cast<size_t>(GetWindowTextLength(text)) + 1, '\0');
    GetWindowText(text, words.data(), static_cast<int>(words.size()));
    HDC dc = GetDC(text);
    auto font = static_cast<HGDIOBJ>(SendMessage(text, WM_GETFONT, 0, 0));
    // WM_GETFONT gives null for a control that draws in the system font, so that font is measured
    // instead.
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    // DrawText keeps this width, wraps the words to it and only moves the bottom down. As the top
    // is 0, the bottom is then the height needed.
    RECT needed = {0, 0, static_cast<int16_t>(box.right - box.left), 0};
    DrawText(dc, words.c_str(), -1, &needed, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    SelectObject(dc, old);
    ReleaseDC(text, dc);
    // A text 60 high in a box 40 high gives 20; at zero or less the template's layout stays as it
    // is.
    const int grow = needed.bottom - (box.bottom - box.top);
    if (grow <= 0) return;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(child, &r);
        POINT at = {r.left, r.top};
        // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its
        // parent's client area.
        ScreenToClient(dialog, &at);
        if (child == text)
            MoveWindow(child, at.x, at.y, r.right - r.left, r.bottom - r.top + grow, TRUE);
        else
            MoveWindow(child, at.x, at.y + grow, r.right - r.left, r.bottom - r.top, TRUE);
    }
    RECT frame;
    GetWindowRect(dialog, &frame);
    MoveWindow(dialog, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top + grow, TRUE);
}

// Serves both ShowAlert and AskYesNoCancel. The button's id becomes the dialog's result, and each
// caller turns it into its own answer.
BOOL AlertProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            // The order matters: the text must be in place before it is measured, and the dialog
            // must have its final height before it is centred.
            SetDlgItemText(dialog, kDialogMessageText, reinterpret_cast<const char*>(lParam));
            FitAlertToText(dialog);
            HostCenterDialog(dialog);
            return TRUE;
        case WM_COMMAND:
            if (wParam == IDOK || wParam == IDCANCEL || wParam == IDYES || wParam == IDNO) {
                EndDialog(dialog, wParam);
                return TRUE;
            }
            break;
    }
    return FALSE;
}

// Answers waiting for coming alerts, oldest first. ShowAlert takes them from the front;
// AskYesNoCancel does not use them.
std::deque<int>& AlertAnswers() {
    static std::deque<int> answers;
    return answers;
}

// Returns 1 for OK and 2 for every other result of the dialog. The text comes already filled in;
// list, index, p1 and p2 serve only the journal and the echo.
int16_t ShowAlert(int16_t buttons, int16_t list, int16_t index, intptr_t p1, intptr_t p2, const std::string& text) {
    int templateId = kAlertDialog + (buttons ? 1 : 0);
    if (!AlertAnswers().empty()) {
        // A queued answer presses its button in whichever alert comes.
        int answer = AlertAnswers().front();
        // Taken off before the dialog runs, so that one answer serves one alert. A 2 presses
        // Cancel, any other value OK.
        AlertAnswers().pop_front();
        w16::ScriptDialog(templateId, {w16::PressAction(answer == 2 ? IDCANCEL : IDOK)});
    }
    int result = RunHostDialog(templateId, GetLastActivePopup(HostGetFrameWindow()), AlertProc,
                               reinterpret_cast<LPARAM>(text.c_str()));
    int16_t answer = result == IDOK ? 1 : 2;
    JournalEntry e;
    e.kind = JournalKind::Alert;
    e.code = list;
    e.p[0] = index;
    e.p[1] = p1;
    e.p[2] = p2;
    e.p[3] = answer;
    e.text = text;
    RecordJournal(std::move(e));
    if (EchoingAlerts()) {
        std::fprintf(stderr, "alert: %s (alert %d %d, %ld %ld)\n", text.c_str(), list, index, static_cast<long>(p1),
                     static_cast<long>(p2));
    }
    return answer;
}

}  // namespace

int16_t AlertWithTexts(int16_t buttons, int16_t list, int16_t index, const std::string& first,
                       const std::string& second) {
    return ShowAlert(buttons, list, index, 0, 0, Fill(list, index, first, second));
}

// Returns a button id, IDYES, IDNO or IDCANCEL, and not the 1 or 2 of ShowAlert.
int AskYesNoCancel(const std::string& text) {
    int result = RunHostDialog(kAskDialog, GetLastActivePopup(HostGetFrameWindow()), AlertProc,
                               reinterpret_cast<LPARAM>(text.c_str()));
    // Any other result counts as Cancel, so callers have three cases to handle.
    if (result != IDYES && result != IDNO) result = IDCANCEL;
    JournalEntry e;
    e.kind = JournalKind::Alert;
    // A question comes from no string list, so the dialog's id stands in the list's place and p[3]
    // holds the button id.
    e.code = kAskDialog;
    e.p[3] = result;
    e.text = text;
    RecordJournal(std::move(e));
    if (EchoingAlerts()) std::fprintf(stderr, "question: %s\n", text.c_str());
    return result;
}

void AnswerNextAlert(int answer) { AlertAnswers().push_back(answer); }
size_t PendingAlertAnswers() { return AlertAnswers().size(); }
void ClearAlertAnswers() { AlertAnswers().clear(); }

}  // namespace kv

int16_t HostAlert(int16_t, int16_t buttons, int16_t list, int16_t index, int32_t p1, int32_t p2) {
    // "^1" is p2 in decimal in both cases: with p1 1010 and p2 5, "^0" is the text of error 5 and
    // "^1" is "5".
    std::string first, second = std::to_string(p2);
    if (p1 == kFileErrorStrings || p1 == kMediaErrorStrings) {
        first = kv::ErrorText(static_cast<int16_t>(p1), p2);
    } else {
        first = std::to_string(p1);
    }
    return kv::ShowAlert(buttons, list, index, p1, p2, kv::Fill(list, index, first, second));
}

int16_t HostAlertWithText(int16_t, int16_t buttons, int16_t list, int16_t index, int16_t errorList, int32_t error,
                          const char* text) {
    // A null text becomes an empty one, since a std::string must not be made from a null pointer.
    std::string filled = kv::Fill(list, index, kv::ErrorText(errorList, error), text ? text : "");
    return kv::ShowAlert(buttons, list, index, errorList, error, filled);
}
