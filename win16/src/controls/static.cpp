// The "static" class: text left-aligned, centred or right-aligned (SS_LEFT,
// SS_CENTER, SS_RIGHT) and broken into lines at spaces where it would
// overflow, on the window colour. "&x" shows as x underlined, "&&" as one
// '&'; with SS_NOPREFIX (a text that is shown as it stands: a path, a name)
// every '&' shows.
// Statics are transparent to the mouse; SS_ICON shows nothing.
#include "controls/control_state.h"
#include "controls/controls.h"

namespace w16::controls {
namespace {

struct StaticState {
    HFONT font = 0;
};

// The table is built on the first call, so it doesn't depend on the initialization order of
// globals in other files.
StateTable<StaticState>& Statics() {
    static StateTable<StaticState> table;
    return table;
}

void Paint(HWND hwnd, const StaticState& s) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc) {
        RECT client;
        GetClientRect(hwnd, &client);
        FillWithSysColor(dc, client, COLOR_WINDOW);
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        const DWORD kind = style & 0x0F;
        if (kind != SS_ICON) {
            UINT format = DT_LEFT;
            if (kind == SS_CENTER) format = DT_CENTER;
            else if (kind == SS_RIGHT) format = DT_RIGHT;
            if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
            const std::string shown = WindowTextOf(hwnd);
            HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
            const int oldMode = SetBkMode(dc, TRANSPARENT);
            const COLORREF oldColor =
                SetTextColor(dc, GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            DrawText(dc, shown.c_str(), static_cast<int>(shown.size()), &client, format | DT_WORDBREAK);
            SetTextColor(dc, oldColor);
            SetBkMode(dc, oldMode);
            SelectObject(dc, oldFont);
        }
    }
    EndPaint(hwnd, &ps);
}

}  // namespace

// State lives from WM_NCCREATE to WM_NCDESTROY, so both are handled before the lookup. Messages
// outside that span find no state and get default handling.
LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        NoteControlCreated(hwnd);
        Statics().Create(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ForgetControl(hwnd);
        Statics().Destroy(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    StaticState* s = Statics().Find(hwnd);
    if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_PAINT: Paint(hwnd, *s); return 0;
    // Claims the erase as done, since Paint fills the whole client area itself; erasing first
    // would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_NCHITTEST: return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    // DefWindowProc stores the new text first, so the repaint that follows shows it.
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return r;
    }
    // The text colour depends on the enabled state, so a change needs a repaint.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // The font handle is only kept for drawing and never deleted here, so it must stay valid while
    // the control uses it. The low word of lParam tells whether to redraw now.
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD>(lParam))) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return s->font;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

void ResetStatics() { Statics().Clear(); }

}  // namespace w16::controls
