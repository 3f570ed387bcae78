// The geometry of the non-client area: caption boxes, scroll bars, the menu
// bar, and the hit test over them. nonclient.cpp paints these parts.
#include "internal/system.h"
#include "internal/window.h"

#include <win16/headless.h>

namespace w16 {

namespace {

// Works out where each part of a window's frame lies, in window coordinates with 0, 0 at the
// window's top left corner. A part the window does not have comes back as an empty rectangle, by
// which painting and hit test pass it over. NonClientHitTest turns a screen point into these
// coordinates and tries the same rectangles the painting code uses, so moving a part here moves
// both its picture and its clicks.
constexpr int kCaptionButton = kCaptionHeight;  // the system menu and minimise boxes are square
constexpr int kCornerSize = kCaptionHeight;

}  // namespace

CaptionLayout LayoutCaption(const Window* w) {
    CaptionLayout c;
    int b = FrameInsets(w->style, false).left;
    int width = w->rect.Width();
    c.caption = {b, b, width - b, b + kCaptionHeight};
    int right = c.caption.right;
    if (w->style & WS_SYSMENU) c.sysMenu = {c.caption.left, c.caption.top, c.caption.left + kCaptionButton, c.caption.bottom - 1};
    // Boxes are placed from the right edge inwards. With a width of 200, a border of 4 and buttons
    // of 20, the maximise box spans 176 to 196 and the minimise box 156 to 176; without a maximise
    // box, the minimise box takes 176 to 196. They end one row early to spare the caption's bottom
    // line.
    if (w->style & WS_MAXIMIZEBOX) {
        c.maxBox = {right - kCaptionButton, c.caption.top, right, c.caption.bottom - 1};
        right -= kCaptionButton;
    }
    if (w->style & WS_MINIMIZEBOX) c.minBox = {right - kCaptionButton, c.caption.top, right, c.caption.bottom - 1};
    return c;
}

IRect VScrollRect(const Window* w) {
    if (!HasVScroll(w)) return {};
    IRect c = ClientRectInWindow(w);
    // The bar lies just outside the client rectangle, which therefore has to leave room for it
    // already.
    return {c.right, c.top, c.right + kScrollBarWidth, c.bottom};
}

IRect HScrollRect(const Window* w) {
    if (!HasHScroll(w)) return {};
    IRect c = ClientRectInWindow(w);
    return {c.left, c.bottom, c.right, c.bottom + kScrollBarWidth};
}

IRect MenuBarRect(const Window* w) {
    if (!HasMenuBar(w)) return {};
    Insets in = FrameInsets(w->style, false);
    return {in.left, in.top, w->rect.Width() - in.right, in.top + kMenuBarHeight};
}

int NonClientHitTest(const Window* w, POINT screen) {
    IRect wr = WindowRectScreen(w);
    if (!wr.Contains(screen.x, screen.y)) return HTNOWHERE;
    // A minimised window counts as caption all over, with no parts to tell apart.
    if (w->style & WS_MINIMIZE) return HTCAPTION;
    int x = screen.x - wr.left, y = screen.y - wr.top;
    if (ClientRectInWindow(w).Contains(x, y)) return HTCLIENT;
    if (VScrollRect(w).Contains(x, y)) return HTVSCROLL;
    if (HScrollRect(w).Contains(x, y)) return HTHSCROLL;
    if (MenuBarRect(w).Contains(x, y)) return HTMENU;
    if (HasCaption(w)) {
        CaptionLayout c = LayoutCaption(w);
        if (c.caption.Contains(x, y)) {
            if (c.sysMenu.Contains(x, y)) return HTSYSMENU;
            if (c.minBox.Contains(x, y)) return HTMINBUTTON;
            if (c.maxBox.Contains(x, y)) return HTMAXBUTTON;
            return HTCAPTION;
        }
    }
    if (w->style & WS_THICKFRAME) {
        int width = wr.Width(), height = wr.Height();
        bool left = x < kFrameBorder, right = x >= width - kFrameBorder;
        bool top = y < kFrameBorder, bottom = y >= height - kFrameBorder;
        bool nearLeft = x < kCornerSize, nearRight = x >= width - kCornerSize;
        bool nearTop = y < kCornerSize, nearBottom = y >= height - kCornerSize;
        // Corners come before plain edges and reach kCornerSize along both sides. With a border of
        // 4 and a corner of 20, the point 2, 10 is on the left edge but near the top, so it sizes
        // from the top left.
        if ((top && nearLeft) || (left && nearTop)) return HTTOPLEFT;
        if ((top && nearRight) || (right && nearTop)) return HTTOPRIGHT;
        if ((bottom && nearLeft) || (left && nearBottom)) return HTBOTTOMLEFT;
        if ((bottom && nearRight) || (right && nearBottom)) return HTBOTTOMRIGHT;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
        if (top) return HTTOP;
        if (bottom) return HTBOTTOM;
    }
    // What is left over ends here: a border that cannot be sized, and the square between two
    // scroll bars.
    return HTBORDER;
}

}  // namespace w16
