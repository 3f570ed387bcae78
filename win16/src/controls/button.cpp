// The "button" class: push buttons (default ones with a thicker frame),
// check boxes, three-state boxes, radio buttons and group boxes.
//
// A click (the button pressed and released over it, or Space pressed and
// released while it has the focus) toggles an automatic check box, steps an
// automatic three-state box, checks an automatic radio button and clears the
// other radio buttons of its group (the siblings between WS_GROUP marks),
// then sends BN_CLICKED to the parent. Radio buttons and check boxes are
// drawn as a square box at the left (BS_LEFTTEXT: at the right); a checked
// radio button shows a filled square, a checked box a cross, an
// indeterminate box a grey fill. Checking a radio button makes it its
// group's tab stop; unchecking it takes the tab stop away.
#include "controls/control_state.h"
#include "controls/controls.h"
#include "dialogs/dialog_manager.h"

#include <algorithm>

namespace w16::controls {
namespace {

// Side in pixels of the square mark. The pattern rows in PaintRadioMark are exactly this many
// characters, so the size and the patterns have to change together.
constexpr int kBoxSize = 12;

// Per-window state, created on WM_NCCREATE and dropped on WM_NCDESTROY.
struct ButtonState {
    // Copy of GWL_STYLE, refreshed by ButtonProc before it handles a message, so type() follows
    // style changes made from outside.
    DWORD style = 0;
    // Written only by SetCheck, so it stays unchecked for push buttons and group boxes.
    UINT check = BST_UNCHECKED;
    bool pushed = false;
    bool focused = false;
    // True from a mouse press until its release or the loss of focus. A Space press sets pushed
    // but not this.
    bool tracking = false;
    HFONT font = 0;

    // The low four bits hold one button kind as a number, not as separate flags, so compare it
    // with == and do not test single bits.
    DWORD type() const { return style & 0x0F; }
};

StateTable<ButtonState>& Buttons() {
    static StateTable<ButtonState> table;
    return table;
}

bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheckable(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE ||
           IsRadio(type);
}

// Reads the style from the window itself, so it works without a state entry and does not depend on
// the cached copy.
DWORD TypeOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)) & 0x0F; }

void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, TRUE); }

// Stores a new check value and repaints, without notifying the parent or touching sibling radio
// buttons; ClickButton does both.
void SetCheck(HWND hwnd, UINT check) {
    ButtonState* s = Buttons().Find(hwnd);
    if (!s || !IsCheckable(s->type())) return;
    const bool threeState = s->type() == BS_3STATE || s->type() == BS_AUTO3STATE;
    // Clamps to the highest value the kind supports: 2 (indeterminate) sent to a plain check box
    // becomes 1 (checked), while a three-state box keeps it.
    check = std::min<UINT>(check, threeState ? BST_INDETERMINATE : BST_CHECKED);
    if (s->check == check) return;
    s->check = check;
    if (IsRadio(s->type())) {
        // The checked radio button is its group's tab stop.
        const DWORD style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>(check ? style | WS_TABSTOP : style & ~WS_TABSTOP));
        // The entry is looked up again after the style change instead of reusing the old pointer,
        // and the cached style is brought in line with the window.
        if ((s = Buttons().Find(hwnd))) s->style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    }
    Redraw(hwnd);
}

// Clears the other radio buttons of the group that holds button.
void ClearRadioGroup(HWND button) {
    for (HWND w : dialogs::GroupOf(GetParent(button), button)) {
        // The siblings may be any kind of control, so each is asked what it is through
        // WM_GETDLGCODE. Only those that answer as radio buttons get BM_SETCHECK, which also
        // removes their tab stop.
        if (w != button && (SendMessage(w, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) {
            SendMessage(w, BM_SETCHECK, BST_UNCHECKED, 0);
        }
    }
}

void SetPushed(HWND hwnd, bool pushed) {
    ButtonState* s = Buttons().Find(hwnd);
    // Stopping on an unchanged value keeps repeated mouse moves and Space auto-repeat from
    // repainting the button each time.
    if (!s || s->pushed == pushed) return;
    s->pushed = pushed;
    Redraw(hwnd);
}

// ---- painting ----

void DrawLabel(HDC dc, ButtonState& s, const std::string& text, RECT rect, UINT format, bool enabled) {
    // The font, background mode and text colour are saved here and put back at the end, so the
    // caller's DC leaves unchanged.
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    // "&x" draws x underlined: the letter Alt+x presses.
    DrawText(dc, text.c_str(), static_cast<int>(text.size()), &rect, format | DT_SINGLELINE);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void PaintPush(HDC dc, ButtonState& s, const RECT& client, const std::string& text, bool enabled) {
    FillWithSysColor(dc, client, COLOR_BTNFACE);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    RECT frame = client;
    FrameRect(dc, &frame, black);
    if (s.type() == BS_DEFPUSHBUTTON) {
        // The second frame sits one pixel inside the first, giving a default button a border two
        // pixels thick.
        InflateRect(&frame, -1, -1);
        FrameRect(dc, &frame, black);
    }
    RECT label = client;
    if (s.pushed) OffsetRect(&label, 1, 1);
    DrawLabel(dc, s, text, label, DT_CENTER | DT_VCENTER, enabled);
    // Inverting comes after the label so that face and text flip together. The inset of 2 leaves
    // the border alone, even the thick one.
    if (s.pushed) {
        RECT inner = client;
        InflateRect(&inner, -2, -2);
        InvertRect(dc, &inner);
    }
    if (s.focused) {
        RECT focus = client;
        InflateRect(&focus, -4, -4);
        // With an inset of 4 on each side, a button 8 pixels wide or high leaves an empty
        // rectangle, and no focus mark is drawn.
        if (!IsRectEmpty(&focus)) DrawFocusRect(dc, &focus);
    }
}

// A radio button's round mark in its 12 x 12 box: a ring, and a dot when checked.
void PaintRadioMark(HDC dc, const RECT& box, bool checked) {
    static const char* const kRing[kBoxSize] = {
        "....####....", "..##....##..", ".#........#.", ".#........#.", "#..........#", "#..........#",
        "#..........#", "#..........#", ".#........#.", ".#........#.", "..##....##..", "....####....",
    };
    static const char* const kDot[kBoxSize] = {
        "............", "............", "............", ".....##.....", "....####....", "...######...",
        "...######...", "....####....", ".....##.....", "............", "............", "............",
    };
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // Each row is painted as horizontal runs, one FillRect per run. Row 5 of a checked button
    // gives three: columns 0 to 1, 3 to 9 and 11 to 12, right ends excluded.
    for (int y = 0; y < kBoxSize; ++y) {
        for (int x = 0; x < kBoxSize; ++x) {
            if (kRing[y][x] != '#' && !(checked && kDot[y][x] == '#')) continue;
            int end = x;
            while (end < kBoxSize && (kRing[y][end] == '#' || (checked && kDot[y][end] == '#'))) ++end;
            RECT run{static_cast<int16_t>(box.left + x), static_cast<int16_t>(box.top + y),
                     static_cast<int16_t>(box.left + end), static_cast<int16_t>(box.top + y + 1)};
            FillRect(dc, &run, black);
            // Column end is either unset or past the row, so the extra step of the loop's ++x
            // skips nothing that needs painting.
            x = end;
        }
    }
}

void PaintCheck(HWND hwnd, HDC dc, ButtonState& s, const RECT& client, const std::string& text, bool enabled) {
    FillWithSysColor(dc, client, COLOR_WINDOW);
    const bool leftText = (s.style & BS_LEFTTEXT) != 0;
    // Centres the box vertically: a client area 20 high puts it at 4 to 16.
    const int top = (client.top + client.bottom - kBoxSize) / 2;
    RECT box;
    if (leftText) SetRect(&box, client.right - kBoxSize, top, client.right, top + kBoxSize);
    else SetRect(&box, client.left, top, client.left + kBoxSize, top + kBoxSize);
    if (IsRadio(s.type())) {
        PaintRadioMark(dc, box, s.check == BST_CHECKED);
    } else {
        FrameRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        if (s.check == BST_INDETERMINATE) {
            RECT inner = box;
            InflateRect(&inner, -1, -1);
            FillWithSysColor(dc, inner, COLOR_BTNSHADOW);
        } else if (s.check == BST_CHECKED) {
            // LineTo leaves out its end point, hence the uneven offsets. In a box at 0 to 12 the
            // strokes run from (2,2) to (9,9) and from (9,2) to (2,9), so the cross is
            // symmetrical.
            MoveTo(dc, box.left + 2, box.top + 2);
            LineTo(dc, box.right - 2, box.bottom - 2);
            MoveTo(dc, box.right - 3, box.top + 2);
            LineTo(dc, box.left + 1, box.bottom - 2);
        }
    }
    // Only the inside of the box is inverted while pressed; the label stays as it is.
    if (s.pushed) {
        RECT inner = box;
        InflateRect(&inner, -1, -1);
        InvertRect(dc, &inner);
    }
    RECT label = client;
    if (leftText) label.right = box.left - 4;
    else label.left = box.right + 4;
    DrawLabel(dc, s, text, label, DT_LEFT | DT_VCENTER, enabled);
    if (s.focused && !text.empty()) {
        RECT focus = label;
        InflateRect(&focus, 1, 0);
        DrawFocusRect(dc, &focus);
    }
    (void)hwnd;
}

void PaintGroup(HDC dc, ButtonState& s, const RECT& client, const std::string& text, bool enabled) {
    TEXTMETRIC tm{};
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
    GetTextMetrics(dc, &tm);
    SelectObject(dc, oldFont);
    RECT frame = client;
    // Lowers the top edge to the middle of the caption's line: with a text height of 16 the frame
    // starts at 8.
    frame.top += tm.tmHeight / 2;
    FrameRect(dc, &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (text.empty()) return;
    RECT label;
    // The width is measured without the & markers, since they are not drawn and would make the gap
    // in the frame too wide.
    const std::string shown = WithoutPrefix(text);
    SetRect(&label, client.left + 8, client.top, client.right - 8, client.top + tm.tmHeight);
    HGDIOBJ font = SelectObject(dc, ControlFont(s.font));
    const DWORD extent = GetTextExtent(dc, shown.c_str(), static_cast<int>(shown.size()));
    SelectObject(dc, font);
    // With a client width of 100 and text 40 wide, the gap is 8 to 52 and the text starts at 10,
    // leaving 2 pixels on each side. A long caption is cut off at 92.
    label.right = std::min<int>(label.right, label.left + LOWORD(extent) + 4);
    // Erases the frame line behind the caption, so it must come after FrameRect and before
    // DrawLabel.
    FillWithSysColor(dc, label, COLOR_WINDOW);
    OffsetRect(&label, 2, 0);
    DrawLabel(dc, s, text, label, DT_LEFT, enabled);
}

void Paint(HWND hwnd) {
    PAINTSTRUCT ps{};
    // BeginPaint and EndPaint run even when there is no state, because the update region must be
    // validated or WM_PAINT would keep coming.
    HDC dc = BeginPaint(hwnd, &ps);
    ButtonState* s = Buttons().Find(hwnd);
    if (dc && s) {
        RECT client;
        GetClientRect(hwnd, &client);
        const std::string text = WindowTextOf(hwnd);
        const bool enabled = IsWindowEnabled(hwnd) != FALSE;
        if (IsPush(s->type())) PaintPush(dc, *s, client, text, enabled);
        else if (s->type() == BS_GROUPBOX) PaintGroup(dc, *s, client, text, enabled);
        else PaintCheck(hwnd, dc, *s, client, text, enabled);
    }
    EndPaint(hwnd, &ps);
}

bool InsideClient(HWND hwnd, LPARAM lParam) {
    RECT client;
    GetClientRect(hwnd, &client);
    // The coordinates are signed: with the mouse captured, a point left of or above the button is
    // negative. PtInRect excludes the right and bottom edges, so in a width of 60, x = 59 is
    // inside and 60 is not.
    POINT p{static_cast<int16_t>(PointX(lParam)), static_cast<int16_t>(PointY(lParam))};
    return PtInRect(&client, p) != FALSE;
}

}  // namespace

void ResetButtons() { Buttons().Clear(); }

// Performs the effect of a click for mouse and keyboard alike. The check state changes before the
// parent is told, so a BN_CLICKED handler that sends BM_GETCHECK sees the new value.
void ClickButton(HWND button) {
    const DWORD type = TypeOf(button);
    ButtonState* s = Buttons().Find(button);
    if (s) {
        switch (type) {
        case BS_AUTOCHECKBOX: SetCheck(button, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
        // Cycles 0, 1, 2 and back to 0: unchecked, checked, indeterminate.
        case BS_AUTO3STATE: SetCheck(button, (s->check + 1) % 3); break;
        case BS_AUTORADIOBUTTON:
            SetCheck(button, BST_CHECKED);
            // Runs even if the button was already checked, so a click also clears siblings that
            // had been checked through BM_SETCHECK.
            ClearRadioGroup(button);
            break;
        default: break;
        }
    }
    // The messages sent above can run other code, so the window is tested again before the parent
    // is notified.
    if (IsWindow(button)) NotifyParent(button, BN_CLICKED);
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        NoteControlCreated(hwnd);
        ButtonState* s = Buttons().Create(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        // Takes the style from the creation data when there is some, otherwise from the window.
        s->style = cs ? static_cast<DWORD>(cs->style) : static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    if (message == WM_NCDESTROY) {
        ForgetControl(hwnd);
        Buttons().Destroy(hwnd);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    ButtonState* s = Buttons().Find(hwnd);
    // Covers messages that arrive before WM_NCCREATE or after the state is gone.
    if (!s) return DefWindowProc(hwnd, message, wParam, lParam);
    s->style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));

    switch (message) {
    case WM_PAINT: Paint(hwnd); return 0;
    case WM_ERASEBKGND: return 1;  // painting covers the whole button
    case WM_NCHITTEST:
        // A group box is a frame around other controls: the mouse goes through it.
        if (const ButtonState* g = Buttons().Find(hwnd); g && g->type() == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_GETDLGCODE:
        if (s->type() == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (s->type() == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (IsRadio(s->type())) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (s->type() == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_SETTEXT: {
        // The default procedure stores the text first; the repaint then reads it back from the
        // window.
        const LRESULT r = DefWindowProc(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return r;
    }
    case WM_SETFONT:
        s->font = static_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD>(lParam))) Redraw(hwnd);
        return 0;
    case WM_GETFONT: return s->font;
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_SETFOCUS:
        s->focused = true;
        Redraw(hwnd);
        return 0;
    case WM_KILLFOCUS:
        s->focused = false;
        // Losing the focus cancels a press in progress. With pushed cleared, a later button or
        // Space release does not click.
        if (s->tracking) {
            s->tracking = false;
            if (GetCapture() == hwnd) ReleaseCapture();
        }
        SetPushed(hwnd, false);
        Redraw(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as this message, so handling it like a normal
    // press makes two fast clicks count as two.
    case WM_LBUTTONDBLCLK:
        if (s->type() == BS_GROUPBOX) return 0;
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // SetFocus sends messages before it returns, and their handlers may destroy this button,
        // so the state is fetched again.
        if (!(s = Buttons().Find(hwnd))) return 0;
        s->tracking = true;
        SetCapture(hwnd);
        SetPushed(hwnd, true);
        return 0;
    case WM_MOUSEMOVE:
        // Dragging off the button releases it visually and dragging back presses it again, as long
        // as the left button is held.
        if (s->tracking) SetPushed(hwnd, (wParam & MK_LBUTTON) && InsideClient(hwnd, lParam));
        return 0;
    case WM_LBUTTONUP: {
        if (!s->tracking) return 0;
        s->tracking = false;
        // Worked out before SetPushed clears the flag it depends on.
        const bool click = s->pushed && InsideClient(hwnd, lParam);
        if (GetCapture() == hwnd) ReleaseCapture();
        SetPushed(hwnd, false);
        if (click) ClickButton(hwnd);
        return 0;
    }
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && s->type() != BS_GROUPBOX) SetPushed(hwnd, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && s->pushed) {
            SetPushed(hwnd, false);
            ClickButton(hwnd);
        }
        return 0;
    case BM_GETCHECK: return IsCheckable(s->type()) ? s->check : 0;
    case BM_SETCHECK: SetCheck(hwnd, wParam); return 0;
    case BM_GETSTATE:
        // The check value, 0 to 2, fills the low two bits and the flags lie above it: checked,
        // pushed and focused gives 1 + 4 + 8 = 13.
        return static_cast<LRESULT>(s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0));
    case BM_SETSTATE: SetPushed(hwnd, wParam != 0); return 0;
    case BM_SETSTYLE:
        // Replaces only the low word, which holds the button styles; the WS_ bits in the high
        // word, such as WS_TABSTOP, are kept.
        SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG_PTR>((s->style & ~0xFFFFu) | (wParam & 0xFFFF)));
        s->style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
        if (LOWORD(static_cast<DWORD>(lParam))) Redraw(hwnd);
        return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace w16::controls
