// PROJWNDPROC: the window procedure of every list window.
#include "input/window_proc.h"
#include "base/window_instance.h"
#include "model/item_list.h"
#include "render/row_renderer.h"
#include "edits/comment_editor.h"
#include "view/hit_test.h"
#include "layout/layout.h"
#include "input/mouse.h"
#include "view/painting.h"
#include "view/selection.h"
#include "input/window_keys.h"

#include <kelvarin/kelvarin.h>

namespace {

// Closing the comment editor comes first, so it happens on minimizing too. A minimized window then
// keeps its previous layout values, because the list box and the layout are not recomputed from
// its client area.
LRESULT OnSize(HWND window, WindowInstance* instance, UINT message, WPARAM wParam, LPARAM lParam) {
    CloseCommentEditor(window, instance);
    if (wParam == SIZE_MINIMIZED) return DefWindowProc(window, message, wParam, lParam);
    SizeListBox(window, instance);
    ComputeLayout(window, instance);
    InvalidateRect(window, nullptr, FALSE);
    return 0;
}

void OnPaint(HWND window, WindowInstance* instance) {
    if (HWND listBox = ListBoxOf(window)) {
        // Painting also brings the list box back in step: when its row count differs from the
        // record count, the rows are refilled before the header is drawn.
        if (SendMessage(listBox, LB_GETCOUNT, 0, 0) != RecordCount(instance->items)) FillRows(window, instance);
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) {
        RECT client;
        GetClientRect(window, &client);
        int16_t header = HeaderHeight();
        // Two lines close the header at its lower edge: a header 20 high gets them at y 19 and 17,
        // just below the header cells, which end at header - 3.
        MoveTo(dc, 0, header - 1);
        LineTo(dc, client.right, header - 1);
        MoveTo(dc, 0, header - 3);
        LineTo(dc, client.right, header - 3);
        PaintHeader(window, dc, instance);
    }
    EndPaint(window, &ps);
}

// True means the cursor has been set, and the window procedure then answers 1 so that default
// handling does not replace it. An iconic window, a cursor lock or another zone gives false and
// leaves the cursor to DefWindowProc.
bool OnSetCursor(HWND window, const WindowInstance* instance) {
    const HostGlobals* globals = HostGetGlobals();
    if (IsIconic(window) || globals->cursorLockA || globals->cursorLockB) return false;
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    int16_t row = -1;
    HitZone zone = HitTest(p, &row, window, instance);
    if (zone == kZoneVideo || zone == kZoneAudio) {
        HostSetCursor(kCursorPicture);
        return true;
    }
    if (zone == kZoneComments) {
        HostSetCursor(kCursorText);
        return true;
    }
    return false;
}

void OnPaletteChanged(HWND window) {
    const HostGlobals* globals = HostGetGlobals();
    // With paletteRepaint set the window is redrawn at once. Otherwise the pixels already on
    // screen are matched to the new palette in place, without a WM_PAINT.
    if (globals->paletteRepaint) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
        return;
    }
    HDC dc = GetDC(window);
    if (!dc) return;
    // UpdateColors works from the realized palette, so selecting and realizing come first. The
    // previous palette goes back before the DC is released.
    HPALETTE previous = SelectPalette(dc, globals->hostPalette, TRUE);
    RealizePalette(dc);
    UpdateColors(dc);
    SelectPalette(dc, previous, TRUE);
    ReleaseDC(window, dc);
}

LRESULT OnCommand(HWND window, WindowInstance* instance, WPARAM id, LPARAM lParam) {
    if (id != kListBoxId) return 1;
    // In 16-bit Windows the notification code is the high word of lParam and the control's handle
    // the low word; wParam is the bare control id.
    WORD code = HIWORD(static_cast<DWORD>(lParam));
    if (code == LBN_SELCHANGE) {
        ShowSelectionStatus(window);
        ReadRowSelection(window, instance->items);
        return 0;
    }
    if (code == LBN_DBLCLK) {
        OpenByDoubleClick(window, instance);
        return 1;
    }
    return 0;
}

}  // namespace

// A message passes up to three stages. The host's filter may consume it and supply the result; the
// first switch serves messages that need no instance; the second serves those that do. A new case
// that reads the instance therefore belongs in the second switch.
KVX_EXPORT LRESULT PROJWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    ModuleEntry entry;
    LRESULT result = 0;
    if (HostPreFilterWindowMessage(window, message, wParam, lParam, &result)) return result;
    WindowInstance* instance = GetInstance(window);

    switch (message) {
    case WM_CLOSE:
        HostCloseWindow(window);
        return 0;
    case WM_MOUSEACTIVATE:
        // A click into the client area does not activate through Windows; the click handling does it.
        if (LOWORD(static_cast<DWORD>(lParam)) == HTCLIENT) return MA_NOACTIVATE;
        HostSelectWindow(window);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_NCACTIVATE:
        if (wParam) HostWindowActivated();
        return DefWindowProc(window, message, wParam, lParam);
    case WM_NCRBUTTONDOWN:
        if (wParam == HTCAPTION) HostSendWindowMessage(window, kMsgMenuCommand, kCmdWindowOptions, 0, 0, 0);
        return DefWindowProc(window, message, wParam, lParam);
    case WM_PALETTECHANGED:
        OnPaletteChanged(window);
        return 0;
    default:
        break;
    }

    // From here on the handlers dereference instance without testing it, so a window that has none
    // gets default handling.
    if (!instance) return DefWindowProc(window, message, wParam, lParam);

    switch (message) {
    case WM_SIZE:
        return OnSize(window, instance, message, wParam, lParam);
    case WM_PAINT:
        OnPaint(window, instance);
        return 0;
    case WM_SETCURSOR:
        if (OnSetCursor(window, instance)) return 1;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_GETMINMAXINFO:
        FillSizeLimits(window, instance, reinterpret_cast<MINMAXINFO*>(lParam));
        return 1;
    case WM_DRAWITEM:
        OnDrawItem(window, reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_MEASUREITEM: {
        auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        measure->itemWidth = kMeasuredItemWidth;
        // The height is whatever rowHeight holds at this moment, so ComputeLayout has to have run
        // before the list box measures its rows.
        measure->itemHeight = static_cast<UINT>(instance->rowHeight);
        return 1;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
        HandleWindowKey(window, message, wParam, lParam, instance);
        return 0;
    case WM_COMMAND:
        return OnCommand(window, instance, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN: {
        HostSelectWindow(window);
        // The coordinates are packed as 16-bit words and have to be sign-extended: 0xFFFF means
        // -1, not 65535.
        POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))),
                static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
        if (HandleClick(window, ListBoxOf(window), p, instance, message == WM_RBUTTONDOWN)) return 0;
        // Handling a click can destroy the window even when it reports false, so neither the
        // window nor its instance is used again before this test.
        if (!IsWindow(window)) return 0;
        return DefWindowProc(window, message, wParam, lParam);
    }
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}
