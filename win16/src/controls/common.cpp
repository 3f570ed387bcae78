// What the predefined controls share: notifications, key state, fonts.
#include "controls/controls.h"

#include <map>

namespace w16::controls {
namespace {

struct Creations {
    std::map<HWND, uint32_t> order;
    uint32_t last = 0;
};

Creations& TheCreations() {
    static Creations creations;
    return creations;
}

}  // namespace

// Numbers start at 1, which leaves 0 free to mean an unknown window. They are not reused until
// ResetCreationOrder.
void NoteControlCreated(HWND control) { TheCreations().order[control] = ++TheCreations().last; }

void ForgetControl(HWND control) { TheCreations().order.erase(control); }

uint32_t CreationOrder(HWND control) {
    auto it = TheCreations().order.find(control);
    return it == TheCreations().order.end() ? 0 : it->second;
}

void ResetCreationOrder() { TheCreations() = Creations{}; }

bool NotifyParent(HWND control, WORD code) {
    HWND parent = GetParent(control);
    if (parent) {
        const int id = GetDlgCtrlID(control);
        // SendMessage returns only after the parent has handled the notification, and the parent
        // may destroy the control meanwhile; hence the check below.
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, code));
    }
    return IsWindow(control) != FALSE;
}

// The high bit of GetKeyState means down; the low bit is only the toggle state.
bool KeyHeld(int virtualKey) { return (GetKeyState(virtualKey) & 0x8000) != 0; }

HFONT ControlFont(HFONT font) { return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }

std::string WindowTextOf(HWND hwnd) {
    const int length = GetWindowTextLength(hwnd);
    if (length <= 0) return {};
    // One extra character makes room for the terminating null, and the resize below trims to what
    // was really copied.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    const int got = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(got < 0 ? 0 : got));
    return text;
}

std::string WithoutPrefix(const std::string& text) {
    std::string shown;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the ampersand and takes the next character as it is: "&Save && exit" gives "Save &
        // exit". A lone one at the end stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        shown.push_back(text[i]);
    }
    return shown;
}

void FillWithSysColor(HDC dc, const RECT& rect, int colorIndex) {
    HBRUSH brush = CreateSolidBrush(GetSysColor(colorIndex));
    FillRect(dc, &rect, brush);
    // The brush belongs to this function and is no longer needed once the area is filled.
    DeleteObject(brush);
}

}  // namespace w16::controls
