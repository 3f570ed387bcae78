// Painting of the list box. Owner-drawn boxes send WM_DRAWITEM to the parent
// for every row shown (ODA_DRAWENTIRE while painting, ODA_SELECT for a row
// whose selection changed, ODA_FOCUS for the caret's rows while the box has
// the focus); other boxes draw their strings themselves, the selected rows
// in the highlight colours and the caret row with a focus rectangle.
#include "controls/listbox.h"

namespace w16::controls {
namespace {

// The row must be valid, since rows[row] is read unchecked; DrawRow tests it first. The focus bit
// needs both a focused box and the caret row, so a caret row in an unfocused box gets none.
UINT RowState(HWND hwnd, const ListBoxState& s, int row) {
    UINT state = 0;
    if (s.rows[row].selected) state |= ODS_SELECTED;
    if (s.focused && row == s.caret) state |= ODS_FOCUS;
    if (!IsWindowEnabled(hwnd)) state |= ODS_DISABLED;
    return state;
}

// SendMessage returns only after the parent has handled the row, so the struct can live on the
// stack. The parent's code may change or destroy the box, so s must not be used after the send.
void DrawOwnerRow(HWND hwnd, HDC dc, const ListBoxState& s, int row, UINT action) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    dis.itemID = static_cast<UINT>(row);
    dis.itemAction = action;
    dis.itemState = RowState(hwnd, s, row);
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    dis.rcItem = RowRect(hwnd, s, row);
    dis.itemData = s.rows[row].data;
    SendMessage(GetParent(hwnd), WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
}

// Redraws the whole row whatever the action was. DrawFocusRect inverts pixels, so the fill must
// come first: it wipes an old focus rectangle that a second call would otherwise leave or cancel.
void DrawStringRow(HWND hwnd, HDC dc, const ListBoxState& s, int row) {
    const RECT rect = RowRect(hwnd, s, row);
    const UINT state = RowState(hwnd, s, row);
    const bool selected = (state & ODS_SELECTED) != 0;
    HBRUSH brush = CreateSolidBrush(GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);

    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // Disabled wins over selected: a selected row in a disabled box has grey text on the highlight
    // colour.
    const COLORREF textColor = (state & ODS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT)
                               : selected             ? GetSysColor(COLOR_HIGHLIGHTTEXT)
                                                      : GetSysColor(COLOR_WINDOWTEXT);
    const COLORREF oldColor = SetTextColor(dc, textColor);
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s.font));
    const std::string& text = s.rows[row].text;
    ExtTextOut(dc, rect.left + 2, rect.top, ETO_CLIPPED, &rect, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(dc, oldFont);
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    if (state & ODS_FOCUS) DrawFocusRect(dc, &rect);
}

// Looks the state up afresh, because drawing an earlier row may have let the parent remove rows or
// the box.
void DrawRow(HWND hwnd, HDC dc, int row, UINT action) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->valid(row)) return;
    if (s->ownerDraw()) DrawOwnerRow(hwnd, dc, *s, row, action);
    else DrawStringRow(hwnd, dc, *s, row);
}

}  // namespace

// BeginPaint runs even with redraw off, as it clears the update region; otherwise WM_PAINT would
// keep coming.
void PaintListBox(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    ListBoxState* s = FindListBox(hwnd);
    if (dc && s && s->redraw) {
        const int height = ClientHeight(hwnd);
        int y = 0;
        for (int row = s->top; s && row < s->count() && y < height; ++row) {
            const int bottom = y + s->rows[row].height;
            // With 16-pixel rows and an update band of 20 to 40, the row at 0 is skipped, those at
            // 16 and 32 are drawn, and the one at 48 is skipped.
            if (bottom > ps.rcPaint.top && y < ps.rcPaint.bottom) DrawRow(hwnd, dc, row, ODA_DRAWENTIRE);
            y = bottom;
            // The parent may have destroyed the box while drawing; a null state ends the loop.
            s = FindListBox(hwnd);
        }
    }
    if (IsWindow(hwnd)) EndPaint(hwnd, &ps);
}

void DrawRowNow(HWND hwnd, int row, UINT action) {
    ListBoxState* s = FindListBox(hwnd);
    if (!s || !s->redraw || !s->valid(row) || !IsWindowVisible(hwnd) || !RowShown(hwnd, *s, row)) return;
    HDC dc = GetDC(hwnd);
    if (!dc) return;
    DrawRow(hwnd, dc, row, action);
    ReleaseDC(hwnd, dc);
}

}  // namespace w16::controls
