// The non-client area: frames, captions, menu bars, scroll bars and icons,
// drawn by the window manager in the system colours.
#include "internal/code_page.h"
#include "internal/gdi.h"
#include "internal/system.h"
#include "internal/window.h"

#include <win16/headless.h>

#include <algorithm>
#include <string>

namespace w16 {

// Measures and paints what surrounds a window's client area. PaintNonClient draws the frame, menu
// bar and scroll bars through one window DC, frees it, and then lets PaintCaption open its own; a
// minimised window gets at most its icon box. Menu labels take one path: ReadMenuLabel splits the
// raw text, LayoutMenuBar turns the parts into boxes, and PaintMenuBar draws from those boxes. The
// frame is drawn in coordinates relative to the window's top left corner.
std::vector<MenuBarItem> LayoutMenuBar(const Window* w) {
    std::vector<MenuBarItem> items;
    IRect m = MenuBarRect(w);
    if (m.Empty()) return items;
    FontMetrics font = MetricsFor(1, false);
    int x = m.left + 8;
    int count = GetMenuItemCount(w->menu);
    for (int i = 0; i < count; ++i) {
        MenuLabelParts label = ReadMenuLabel(w->menu, static_cast<UINT>(i), MF_BYPOSITION);
        int width = DeviceTextWidth(font, label.text.c_str(), static_cast<int>(label.text.size()));
        // The box reaches 6 pixels past the text on both sides and stops above the bar's bottom
        // line. With m.left 0 and a 30-pixel label, x is 8 and the box spans 2 to 44; the next
        // label starts at 54 and its box at 48, which leaves a gap of 4. The width has to be
        // measured before this line, which moves the text away.
        items.push_back({IRect{x - 6, m.top, x + width + 6, m.bottom - 1}, std::move(label.text), label.mnemonic});
        x += width + 16;
    }
    return items;
}

// Splits a label at its first tab into shown text and key while resolving the & prefixes: "&Open",
// a tab and "Ctrl+O" give the text "Open", mnemonic 0 and the key "Ctrl+O". When n is 0 or less
// the loop is skipped and the label stays empty.
MenuLabelParts ReadMenuLabel(HMENU menu, UINT item, UINT flags) {
    char buffer[128] = {};
    const int n = GetMenuString(menu, item, buffer, sizeof buffer, flags);
    MenuLabelParts label;
    int k = 0;
    for (; k < n && buffer[k] != '\t'; ++k) {
        if (buffer[k] != '&') {
            label.text += buffer[k];
        } else if (k + 1 < n && buffer[k + 1] == '&') {
            label.text += '&';
            ++k;
        } else if (label.mnemonic < 0 && k + 1 < n && buffer[k + 1] != '\t') {
            // The index counts bytes of the finished text, not of the buffer: "A&&B&C" becomes
            // "A&BC" with mnemonic 3. The first single & wins; later ones, and one at the end or
            // right before the tab, are dropped without a mark.
            label.mnemonic = static_cast<int>(label.text.size());
        }
    }
    // k is below n only when the loop stopped at a tab, so a label without one keeps an empty key.
    if (k < n) label.key.assign(buffer + k + 1, buffer + n);
    return label;
}

std::pair<std::string, std::string> MenuLabel(HMENU menu, UINT item, UINT flags) {
    MenuLabelParts label = ReadMenuLabel(menu, item, flags);
    return {std::move(label.text), std::move(label.key)};
}

void DrawMenuText(DeviceContext* dc, int x, int y, const std::string& text, int mnemonic, const IRect* clip) {
    const int n = static_cast<int>(text.size());
    DrawTextLine(dc, x, y, text.c_str(), n, clip);
    // A negative mnemonic means no underline; the upper bound keeps the pointer below inside the
    // text.
    if (mnemonic < 0 || mnemonic >= n) return;
    // As DrawText underlines the character after a prefix &: along the baseline, the glyph's width.
    const FontMetrics font = DeviceFont(dc);
    const int ux = x + DeviceTextWidth(font, text.c_str(), mnemonic);
    const char* at = text.c_str() + mnemonic;
    // The mnemonic is a byte index, but its character may take several bytes, so the decoded
    // length is measured. The line ends one scale unit short of that width.
    const int uw = DeviceTextWidth(font, at, DecodeCharacter(at, text.c_str() + text.size()).length) - font.scale;
    FillDevice(dc, {ux, y + font.ascent, ux + uw, y + font.ascent + font.scale}, ResolveColor(dc, dc->s.textColor),
               R2_COPYPEN, clip);
}

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// A frame DC that the census does not count, released on every path.
struct FrameDc {
    explicit FrameDc(Window* w) : dc(NewWindowDc(w->handle, DcKind::WindowFrame, true)) {
        if (dc) PrepareDc(dc);
    }
    ~FrameDc() {
        if (dc) FreeDc(dc);
    }
    // A copy would free the same DC a second time in its destructor.
    FrameDc(const FrameDc&) = delete;
    FrameDc& operator=(const FrameDc&) = delete;
    DeviceContext* dc;
};

// Four rows, 1, 3, 5 and 7 pixels wide, centred in the box. i counts from the tip, so the down
// arrow fills its rows from the bottom upwards.
void Triangle(DeviceContext* dc, const IRect& box, bool up) {
    int cx = (box.left + box.right) / 2;
    int top = box.top + (box.Height() - 4) / 2;
    for (int i = 0; i < 4; ++i) {
        int row = up ? top + i : top + 3 - i;
        FillRectWith(dc, {cx - i, row, cx + i + 1, row + 1}, kBlack);
    }
}

void Button(DeviceContext* dc, const IRect& box) {
    FillRectWith(dc, box, GetSysColor(COLOR_BTNFACE));
    FrameRectWith(dc, box, kBlack);
}

void PaintScrollBar(DeviceContext* dc, const IRect& bar, const ScrollBarState& s, bool vertical) {
    if (bar.Empty()) return;
    FillRectWith(dc, bar, GetSysColor(COLOR_SCROLLBAR));
    FrameRectWith(dc, bar, kBlack);
    int length = vertical ? bar.Height() : bar.Width();
    int a = kScrollBarWidth;
    IRect first = vertical ? IRect{bar.left, bar.top, bar.right, bar.top + a} : IRect{bar.left, bar.top, bar.left + a, bar.bottom};
    IRect last = vertical ? IRect{bar.left, bar.bottom - a, bar.right, bar.bottom}
                          : IRect{bar.right - a, bar.top, bar.right, bar.bottom};
    Button(dc, first);
    Button(dc, last);
    if (vertical) {
        Triangle(dc, first, true);
        Triangle(dc, last, false);
    } else {
        // Sideways arrows: columns of the triangle.
        for (IRect box : {first, last}) {
            // Both arrows share this loop; comparing with first tells which way the tip points.
            bool left = box == first;
            int cy = (box.top + box.bottom) / 2;
            int x0 = box.left + (box.Width() - 4) / 2;
            for (int i = 0; i < 4; ++i) {
                int col = left ? x0 + i : x0 + 3 - i;
                FillRectWith(dc, {col, cy - i, col + 1, cy + i + 1}, kBlack);
            }
        }
    }
    int track = length - 2 * a;
    // An empty range would divide by zero below, and a track no longer than the thumb leaves it no
    // room to move; in both cases only the arrows show.
    if (s.max > s.min && track > a) {
        // The thumb is as long as an arrow button, so its start travels track - a pixels. With 60
        // pixels of travel, range 0 to 100 and pos 50, it starts 30 pixels past the first arrow;
        // at max it ends exactly where the last arrow begins. Clamping keeps it off the arrows
        // when pos is outside the range.
        int offset = a + (std::clamp(s.pos, s.min, s.max) - s.min) * (track - a) / (s.max - s.min);
        IRect thumb = vertical ? IRect{bar.left, bar.top + offset, bar.right, bar.top + offset + a}
                               : IRect{bar.left + offset, bar.top, bar.left + offset + a, bar.bottom};
        Button(dc, thumb);
    }
}

void PaintMenuBar(DeviceContext* dc, const Window* w) {
    IRect m = MenuBarRect(w);
    if (m.Empty()) return;
    FillRectWith(dc, {m.left, m.top, m.right, m.bottom - 1}, GetSysColor(COLOR_MENU));
    FillRectWith(dc, {m.left, m.bottom - 1, m.right, m.bottom}, kBlack);
    dc->s.textColor = GetSysColor(COLOR_MENUTEXT);
    dc->s.bkMode = TRANSPARENT;
    FontMetrics font = DeviceFont(dc);
    const int open = OpenMenuBarItem(w->handle);
    int index = 0;
    for (const MenuBarItem& item : LayoutMenuBar(w)) {
        // The index must advance for every item, lit or not, to stay in step with the menu
        // positions LayoutMenuBar walked.
        const bool lit = index++ == open;
        if (lit) FillRectWith(dc, item.box, GetSysColor(COLOR_HIGHLIGHT));
        // Set again for each item, since the one before may have left the highlight colour in the
        // DC.
        dc->s.textColor = GetSysColor(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
        // Adding 6 undoes the margin LayoutMenuBar put left of the text, so the two values must
        // change together.
        DrawMenuText(dc, item.box.left + 6, m.top + (kMenuBarHeight - 1 - font.height) / 2, item.text, item.mnemonic,
                     &m);
    }
}

// A white box with a black outline, an 8-pixel band in the caption colour on top and a black line
// under the band. The outline comes after the fills, which would otherwise cover it.
void PaintIcon(DeviceContext* dc, const Window* w) {
    IRect r{0, 0, w->rect.Width(), w->rect.Height()};
    bool active = IsCaptionActive(w);
    FillRectWith(dc, r, kWhite);
    FillRectWith(dc, {r.left, r.top, r.right, r.top + 8},
                 GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    FrameRectWith(dc, r, kBlack);
    FillRectWith(dc, {r.left, r.top + 8, r.right, r.top + 9}, kBlack);
}

}  // namespace

// The caller passes the active state, so a caption can be redrawn in either state without
// repainting the rest of the frame.
void PaintCaption(Window* w, bool active) {
    if (!HasCaption(w) || !EffectivelyVisible(w)) return;
    FrameDc frame(w);
    DeviceContext* dc = frame.dc;
    if (!dc) return;
    CaptionLayout c = LayoutCaption(w);
    FillRectWith(dc, {c.caption.left, c.caption.top, c.caption.right, c.caption.bottom - 1},
                 GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    FillRectWith(dc, {c.caption.left, c.caption.bottom - 1, c.caption.right, c.caption.bottom}, kBlack);
    IRect textArea{c.caption.left + 2, c.caption.top, c.caption.right - 2, c.caption.bottom - 1};
    if (!c.sysMenu.Empty()) {
        FillRectWith(dc, c.sysMenu, GetSysColor(COLOR_BTNFACE));
        FillRectWith(dc, {c.sysMenu.right - 1, c.sysMenu.top, c.sysMenu.right, c.sysMenu.bottom}, kBlack);
        int mid = (c.sysMenu.top + c.sysMenu.bottom) / 2;
        IRect bar{c.sysMenu.left + 3, mid - 1, c.sysMenu.right - 4, mid + 2};
        FillRectWith(dc, bar, kWhite);
        FrameRectWith(dc, bar, kBlack);
        // The title area starts as the whole caption and shrinks past the boxes that exist, so
        // this must happen before the text is placed.
        textArea.left = c.sysMenu.right + 2;
    }
    for (IRect box : {c.minBox, c.maxBox}) {
        if (box.Empty()) continue;
        FillRectWith(dc, box, GetSysColor(COLOR_BTNFACE));
        FillRectWith(dc, {box.left, box.top, box.left + 1, box.bottom}, kBlack);
        // The maximise box gets the up arrow, the minimise box the down arrow.
        Triangle(dc, box, box == c.maxBox);
        // Taking the minimum makes the leftmost box set the limit, whichever of the two is present
        // or comes first.
        textArea.right = std::min(textArea.right, box.left - 2);
    }
    if (!w->text.empty() && !textArea.Empty()) {
        dc->s.textColor = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT);
        dc->s.bkMode = TRANSPARENT;
        FontMetrics font = DeviceFont(dc);
        int n = static_cast<int>(w->text.size());
        int width = DeviceTextWidth(font, w->text.c_str(), n);
        // A title that fits is centred: 60 pixels in an area of 100 start 20 in. A wider one
        // starts at the left edge, so its beginning stays readable and the clip cuts off its end.
        int x = width <= textArea.Width() ? textArea.left + (textArea.Width() - width) / 2 : textArea.left;
        int y = textArea.top + (textArea.Height() - font.height) / 2;
        DrawTextLine(dc, x, y, w->text.c_str(), n, &textArea);
    }
}

void PaintNonClient(Window* w) {
    // The inner block ends the life of the frame DC before PaintCaption creates another.
    if (!w || !EffectivelyVisible(w)) return;
    {
        FrameDc frame(w);
        DeviceContext* dc = frame.dc;
        if (!dc) return;
        if (w->style & WS_MINIMIZE) {
            if (w->cls && w->cls->icon) PaintIcon(dc, w);
            // Leaves the whole function, so a minimised window gets no caption, menu bar or scroll
            // bars.
            return;
        }
        int width = w->rect.Width(), height = w->rect.Height();
        IRect r{0, 0, width, height};
        // The left inset serves as the border width on all four sides.
        int b = FrameInsets(w->style, false).left;
        Insets in{b, b, b, b};
        bool active = IsCaptionActive(w);
        if (in.left >= kFrameBorder) {
            FrameRectWith(dc, r, kBlack);
            COLORREF border = GetSysColor(active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
            // The coloured bands lie between two black outlines, the inner one on the border's
            // last pixel. With a border of 4 and a width of 100, the top band covers x 1 to 99 and
            // y 1 to 3, and the inner outline starts at 3. The side bands run only between the top
            // and bottom ones.
            FillRectWith(dc, {1, 1, width - 1, in.top - 1}, border);
            FillRectWith(dc, {1, height - in.bottom + 1, width - 1, height - 1}, border);
            FillRectWith(dc, {1, in.top - 1, in.left - 1, height - in.bottom + 1}, border);
            FillRectWith(dc, {width - in.right + 1, in.top - 1, width - 1, height - in.bottom + 1}, border);
            FrameRectWith(dc, {in.left - 1, in.top - 1, width - in.right + 1, height - in.bottom + 1}, kBlack);
        } else if (in.left == kDialogBorder) {
            FrameRectWith(dc, r, kBlack);
            COLORREF border = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
            // Here the bands are 2 pixels thick inside the outline and take the caption colour,
            // not the border colour.
            FillRectWith(dc, {1, 1, width - 1, 3}, border);
            FillRectWith(dc, {1, height - 3, width - 1, height - 1}, border);
            FillRectWith(dc, {1, 3, 3, height - 3}, border);
            FillRectWith(dc, {width - 3, 3, width - 1, height - 3}, border);
        } else if (in.left == kThinBorder) {
            FrameRectWith(dc, r, kBlack);
        }
        PaintMenuBar(dc, w);
        PaintScrollBar(dc, VScrollRect(w), w->vscroll, true);
        PaintScrollBar(dc, HScrollRect(w), w->hscroll, false);
        // With both bars present neither covers the square where they meet, below the vertical
        // one, so it is filled here.
        if (HasVScroll(w) && HasHScroll(w)) {
            IRect v = VScrollRect(w);
            FillRectWith(dc, {v.left, v.bottom, v.right, v.bottom + kScrollBarWidth}, GetSysColor(COLOR_BTNFACE));
        }
    }
    PaintCaption(w, IsCaptionActive(w));
}

}  // namespace w16
