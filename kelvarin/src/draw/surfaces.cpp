// Device-context helpers: screen or paper, backgrounds, clipping.
#include <kelvarin/kelvarin.h>

namespace {

// A brush value of a window class: COLOR_x + 1 names a system colour.
constexpr int kLastSystemColour = COLOR_BTNTEXT;

void FillWithColour(HDC dc, const RECT* rect, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    if (!brush) return;
    FillRect(dc, rect, brush);
    DeleteObject(brush);
}

}  // namespace

BOOL HostIsScreenDC(HDC dc) { return dc && GetDeviceCaps(dc, TECHNOLOGY) == DT_RASDISPLAY ? TRUE : FALSE; }

void HostEraseRect(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    FillWithColour(dc, rect, GetSysColor(COLOR_WINDOW));
}

void HostEraseRgn(HDC dc, HRGN region) {
    if (!dc || !region) return;
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    if (!brush) return;
    FillRgn(dc, region, brush);
    DeleteObject(brush);
}

// The class background of the window; a class without one (the list box's)
// shows the window colour, as its control would.
void HostFillBackground(HWND window, HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    WNDCLASS wc{};
    char name[64] = "";
    bool found = false;
    if (window && GetClassName(window, name, sizeof name) > 0) {
        HINSTANCE instance = GetWindowWord(window, GWW_HINSTANCE);
        found = GetClassInfo(instance, name, &wc) || GetClassInfo(0, name, &wc);
    }
    HBRUSH brush = found ? wc.hbrBackground : 0;
    if (brush == 0) {
        FillWithColour(dc, rect, GetSysColor(COLOR_WINDOW));
    } else if (brush <= kLastSystemColour + 1) {
        FillWithColour(dc, rect, GetSysColor(brush - 1));
    } else {
        FillRect(dc, rect, brush);
    }
}

void HostGetClipRect(HDC dc, RECT* rect) {
    if (!rect) return;
    *rect = RECT{0, 0, 0, 0};
    if (dc) GetClipBox(dc, rect);
}

// Replaces the clipping with the rectangle, within the DC's visible region.
void HostSetClipRect(HDC dc, const RECT* rect) {
    if (!dc || !rect) return;
    SelectClipRgn(dc, 0);
    IntersectClipRect(dc, rect->left, rect->top, rect->right, rect->bottom);
}

BOOL HostIsRectEmpty(const RECT* rect) { return !rect || rect->right <= rect->left || rect->bottom <= rect->top; }
