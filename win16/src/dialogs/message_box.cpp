// MessageBox: a small modal dialog (template number 0 for the dialog
// driver) with the text, one line per line of text, above a row of buttons:
// OK; OK, Cancel; Abort, Retry, Ignore; Yes, No, Cancel; Yes, No; or Retry,
// Cancel. MB_DEFBUTTON2 and MB_DEFBUTTON3 choose the default button. A
// caption of null shows "Error". Escape (or the driver's cancel) answers
// IDCANCEL when there is a Cancel button and IDOK for a box with only OK; a
// box with neither cannot be escaped by a person.
#include "dialogs/dialog_manager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Turns a text and a button set into a dialog template built in memory, runs it as a modal dialog
// and returns the id of the button that ended it. MessageBox measures the text, lays out the
// controls and passes its local MessageBoxRun as the creation parameter. MessageBoxProc receives
// that pointer with WM_INITDIALOG and keeps it in a static list, keyed by window, until
// WM_DESTROY. The list borrows the run, so the run must outlive the window.
constexpr int kMargin = 12;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 8;

struct ButtonSpec {
    int id;
    const char* text;
};

// An unknown type gets the single OK button, so the list is never empty; the default button's
// index relies on that.
std::vector<ButtonSpec> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, "OK"}, {IDCANCEL, "Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, "&Abort"}, {IDRETRY, "&Retry"}, {IDIGNORE, "&Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, "&Yes"}, {IDNO, "&No"}, {IDCANCEL, "Cancel"}};
    case MB_YESNO: return {{IDYES, "&Yes"}, {IDNO, "&No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, "&Retry"}, {IDCANCEL, "Cancel"}};
    default: return {{IDOK, "OK"}};
    }
}

struct MessageBoxRun {
    std::vector<ButtonSpec> buttons;
    int defaultIndex = 0;
};

bool HasButton(const MessageBoxRun& run, int id) {
    return std::any_of(run.buttons.begin(), run.buttons.end(), [id](const ButtonSpec& b) { return b.id == id; });
}

BOOL MessageBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // A list rather than one pointer, because a second box can open while the first is still up.
    static std::vector<std::pair<HWND, const MessageBoxRun*>> runs;
    if (message == WM_INITDIALOG) {
        const auto* run = reinterpret_cast<const MessageBoxRun*>(lParam);
        runs.emplace_back(dialog, run);
        if (HWND button = GetDlgItem(dialog, run->buttons[static_cast<size_t>(run->defaultIndex)].id)) SetFocus(button);
        // FALSE tells the dialog manager that the focus is already set, so it leaves the default
        // button focused.
        return FALSE;
    }
    auto it = std::find_if(runs.begin(), runs.end(), [dialog](const auto& r) { return r.first == dialog; });
    // Messages that arrive before WM_INITDIALOG or after WM_DESTROY have no run to consult.
    if (it == runs.end()) return FALSE;
    if (message == WM_DESTROY) {
        runs.erase(it);
        return FALSE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = wParam;
    if (id == IDCANCEL && !HasButton(*it->second, IDCANCEL)) {
        if (it->second->buttons.size() == 1 && it->second->buttons[0].id == IDOK) EndDialog(dialog, IDOK);
        return TRUE;
    }
    // Ids that belong to no button of this box are swallowed without ending it.
    if (HasButton(*it->second, id)) EndDialog(dialog, id);
    return TRUE;
}

// Starts with one line, so null or empty text still yields one empty line. "a\r\nb" gives "a" and
// "b", and a trailing newline adds an empty line.
std::vector<std::string> SplitLines(const char* text) {
    std::vector<std::string> lines(1);
    for (const char* p = text ? text : ""; *p; ++p) {
        if (*p == '\r') continue;
        if (*p == '\n') lines.emplace_back();
        else lines.back().push_back(*p);
    }
    return lines;
}

}  // namespace

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    MessageBoxRun run;
    run.buttons = ButtonsFor(type);
    const int wanted = (type & MB_DEFBUTTON3) == MB_DEFBUTTON3 ? 2 : (type & MB_DEFBUTTON2) ? 1 : 0;
    // A default beyond the last button falls back to the last: MB_YESNO with MB_DEFBUTTON3 wants
    // 2, gets 1 and so selects No.
    run.defaultIndex = std::min<int>(wanted, static_cast<int>(run.buttons.size()) - 1);

    const std::vector<std::string> lines = SplitLines(text);
    int textWidth = 0;
    int lineHeight = 12;
    // Without a screen DC the box is still made, with 12-pixel lines and a width set by the
    // buttons.
    if (HDC dc = GetDC(0)) {
        HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        if (GetTextMetrics(dc, &tm) && tm.tmHeight > 0) lineHeight = tm.tmHeight;
        for (const std::string& line : lines) {
            textWidth = std::max<int>(textWidth, LOWORD(GetTextExtent(dc, line.c_str(), static_cast<int>(line.size()))));
        }
        SelectObject(dc, old);
        ReleaseDC(0, dc);
    }
    const int buttonCount = static_cast<int>(run.buttons.size());
    const int buttonsWidth = buttonCount * kButtonWidth + (buttonCount - 1) * kButtonGap;
    // Three buttons take 3 * 64 + 2 * 8 = 208, so the box is at least 232 wide; a lone OK needs 88
    // and gets the minimum of 120.
    const int width = std::max({textWidth + 2 * kMargin, buttonsWidth + 2 * kMargin, 120});
    const int textHeight = static_cast<int>(lines.size()) * lineHeight;
    const int height = kMargin + textHeight + kMargin + kButtonHeight + kMargin;

    std::vector<DialogControlTemplate> controls;
    for (size_t i = 0; i < lines.size(); ++i) {
        DialogControlTemplate c{};
        c.kind = DialogControlKind::Static;
        c.id = -1;
        c.style = SS_NOPREFIX;  // the caller's text, every '&' of it
        const int top = kMargin + static_cast<int>(i) * lineHeight;
        SetRect(&c.rect, kMargin, top, width - kMargin, top + lineHeight);
        // Borrows the string's buffer, so lines must stay unchanged until the dialog has been
        // made.
        c.text = lines[i].c_str();
        controls.push_back(c);
    }
    const int buttonTop = kMargin + textHeight + kMargin;
    int left = (width - buttonsWidth) / 2;
    for (int i = 0; i < buttonCount; ++i) {
        DialogControlTemplate c{};
        c.kind = i == run.defaultIndex ? DialogControlKind::DefPushButton : DialogControlKind::PushButton;
        c.id = static_cast<int16_t>(run.buttons[static_cast<size_t>(i)].id);
        SetRect(&c.rect, left, buttonTop, left + kButtonWidth, buttonTop + kButtonHeight);
        c.text = run.buttons[static_cast<size_t>(i)].text;
        controls.push_back(c);
        left += kButtonWidth + kButtonGap;
    }
    DialogTemplate tmpl{};
    tmpl.title = caption ? caption : "Error";
    tmpl.width = static_cast<int16_t>(width);
    tmpl.height = static_cast<int16_t>(height);
    tmpl.style = (type & MB_SYSTEMMODAL) ? DS_SYSMODAL : 0;
    // Taken after the last push_back, since a growing vector would move the array.
    tmpl.controls = controls.data();
    tmpl.controlCount = static_cast<int16_t>(controls.size());

    const HINSTANCE instance = owner ? GetWindowWord(owner, GWW_HINSTANCE) : 0;
    HWND dialog = w16::dialogs::CreateDialogFromTemplate(instance, &tmpl, w16::dialogs::kMessageBoxTemplate, owner, MessageBoxProc,
                                                reinterpret_cast<LPARAM>(&run), true);
    // 0 means that no dialog could be made; it is not the id of any button.
    return dialog ? w16::dialogs::RunModalDialog(dialog) : 0;
}
