// Text: TextOut, ExtTextOut, DrawText and the measuring calls, in the bitmap
// font of font.cpp. The reference point of TextOut is the top-left corner of
// the first character cell; the current position does not move.
#include "internal/code_page.h"
#include "internal/gdi.h"

#include <win16/headless.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace w16 {

namespace {

// Device pixels for a logical length on the y axis, unrounded.
double ExactDeviceLengthY(const DcState& s, int len) {
    // The extents' signs only turn the axis, so a length uses absolute values: 12 units with a
    // viewport of 300 over a window of 72 are 50 pixels.
    return s.winExtY == 0 ? 0 : static_cast<double>(len) * std::abs(s.vpExtY) / std::abs(s.winExtY);
}

// A printer's font has the size the mapping gives it: cell heights (h > 0)
// are 12 base pixels, character heights (h < 0) 10, the default font 12 logical units.
FontMetrics PrinterFont(const DcState& s, int height, bool bold) {
    constexpr double kCellRows = 12, kCharacterRows = 10;
    // At one pixel per unit, a cell height of 24 and a character height of -20 both give size 2.
    // Fractions are kept.
    double size = height > 0 ? ExactDeviceLengthY(s, height) / kCellRows
                  : height < 0 ? ExactDeviceLengthY(s, -height) / kCharacterRows
                               : ExactDeviceLengthY(s, 12) / kCellRows;
    return ScalableMetricsFor(size, bold);
}

}  // namespace

// Measuring and drawing both take their metrics from here, so their widths agree. A printer gets a
// fractional size, other devices a whole scale. Without a font object a printer uses height 0, the
// default, and other devices scale 1.
FontMetrics DeviceFont(DeviceContext* dc) {
    GdiObject* f = GetGdiObject(dc->s.font, ObjectKind::Font);
    if (IsPrinterDc(dc)) return PrinterFont(dc->s, f ? f->font.height : 0, f && f->font.bold);
    if (!f) return MetricsFor(1, false);
    int height = f->font.height;
    // Converted as a positive length with the sign put back, since the sign tells cell heights
    // from character heights.
    int device = height == 0 ? 0 : (height > 0 ? DeviceLengthY(dc->s, height) : -DeviceLengthY(dc->s, -height));
    int scale = ScaleForHeight(device);
    // Logical units larger than pixels scale the default font too.
    if (height == 0) scale = ScaleForHeight(DeviceLengthY(dc->s, 12));
    return MetricsFor(scale, f->font.bold);
}

// Expects a resolved count: a negative one draws nothing here. All text is decoded into characters
// and advances first, because the clip test and the opaque background need the total width before
// any glyph is drawn.
void DrawDeviceText(DeviceContext* dc, int x, int y, const char* text, int count, const int16_t* dx,
                    const IRect* clip) {
    if (!text || count <= 0) return;
    FontMetrics f = DeviceFont(dc);
    GdiObject* font = GetGdiObject(dc->s.font, ObjectKind::Font);
    bool underline = font && font->font.underline;
    // One advance per character; dx holds one per byte, and a character takes the sum of its bytes'.
    std::vector<Character> characters;
    std::vector<int> advances;
    int total = 0;
    for (int i = 0; i < count;) {
        const Character c = DecodeCharacter(text + i, text + count);
        int advance = 0;
        if (dx) {
            // dx must hold count entries. At one pixel per unit, a three-byte character with 4, 3
            // and 3 advances by 10.
            for (int k = 0; k < c.length; ++k) advance += DeviceLengthX(dc->s, dx[i + k]);
        } else {
            advance = CharacterWidth(f, c.code);
        }
        characters.push_back(c);
        advances.push_back(advance);
        total += advance;
        i += c.length;
    }
    // Text wholly outside what the DC may touch draws nothing; a glyph may reach past its advance.
    PrepareDc(dc);
    // Negative dx values can make total negative, hence min and max: x 50 and total -8 give a cell
    // from 42 to 50 plus the widest character.
    IRect cell{std::min(x, x + total), y, std::max(x, x + total) + MaxCharWidth(f), y + f.height};
    if (clip) cell = cell.Intersect(*clip);
    if (!MayTouch(dc, cell)) return;
    // Filled for the whole run before any glyph; filling cell by cell would wipe ink that reaches
    // into the next cell.
    if (dc->s.bkMode == OPAQUE)
        FillDevice(dc, {x, y, x + total, y + f.height}, ResolveColor(dc, dc->s.bkColor), R2_COPYPEN, clip);
    uint32_t ink = ResolveColor(dc, dc->s.textColor);
    if (IsPrinterDc(dc)) {
        PrinterText(dc, x, y, characters, advances, f, ink, clip, underline);
        return;
    }
    int cx = x;
    for (size_t i = 0; i < characters.size(); ++i) {
        DrawGlyphRuns(dc, cx, y, characters[i].code, f, ink, clip, underline);
        cx += advances[i];
    }
}

namespace {

int LogicalWidth(DeviceContext* dc, int device) {
    // Subtracting the converted 0 cancels the origins and leaves a length, made positive where the
    // axis runs backwards.
    int l = DeviceToLogicalX(dc->s, device) - DeviceToLogicalX(dc->s, 0);
    return std::abs(l);
}

int LogicalHeight(DeviceContext* dc, int device) {
    int l = DeviceToLogicalY(dc->s, device) - DeviceToLogicalY(dc->s, 0);
    return std::abs(l);
}

// A negative count means the text runs to its zero byte; null text has length 0 and is not read.
int TextLength(const char* text, int count) {
    if (!text) return 0;
    return count < 0 ? static_cast<int>(std::strlen(text)) : count;
}

}  // namespace

}  // namespace w16

using namespace w16;

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return FALSE;
    count = TextLength(text, count);
    if (JournalOn()) JournalLine("TextOut(dc=%u, %d, %d, %s)", hdc, x, y, JournalText(text, count).c_str());
    DrawDeviceText(dc, LogicalToDeviceX(dc->s, x), LogicalToDeviceY(dc->s, y), text, count, nullptr, nullptr);
    return TRUE;
}

// The opaque rectangle is filled before the text, which would otherwise be covered. Null text
// makes n 0, so a call can serve just to fill the rectangle. Unlike in TextOut, count is taken as
// given, with no search for a zero byte.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count, const int16_t* dx) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return FALSE;
    int n = text ? static_cast<int>(count) : 0;
    if (JournalOn()) {
        std::string extra;
        if (options & ETO_OPAQUE) extra += ", opaque";
        if (options & ETO_CLIPPED) extra += ", clipped";
        if (rect) {
            char r[64];
            std::snprintf(r, sizeof r, ", rect=%d,%d,%d,%d", rect->left, rect->top, rect->right, rect->bottom);
            extra += r;
        }
        JournalLine("ExtTextOut(dc=%u, %d, %d, %s%s)", hdc, x, y, JournalText(text, n).c_str(), extra.c_str());
    }
    IRect box;
    if (rect) box = LogicalToDeviceRect(dc->s, rect->left, rect->top, rect->right, rect->bottom);
    if (rect && (options & ETO_OPAQUE)) FillDevice(dc, box, ResolveColor(dc, dc->s.bkColor), R2_COPYPEN);
    const IRect* clip = (rect && (options & ETO_CLIPPED)) ? &box : nullptr;
    DrawDeviceText(dc, LogicalToDeviceX(dc->s, x), LogicalToDeviceY(dc->s, y), text, n, dx, clip);
    return TRUE;
}

// Measures in device pixels, then converts to logical units. The width goes in the low word and
// the height in the high word: 40 by 12 returns 0x000C0028. The height is one line's, whatever the
// text holds.
DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc) return 0;
    count = TextLength(text, count);
    FontMetrics f = DeviceFont(dc);
    int w = LogicalWidth(dc, DeviceTextWidth(f, text, count));
    int h = LogicalHeight(dc, f.height);
    return MAKELONG(static_cast<WORD>(w), static_cast<WORD>(h));
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* out) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !out) return FALSE;
    FontMetrics f = DeviceFont(dc);
    *out = TEXTMETRIC{};
    out->tmHeight = static_cast<int16_t>(LogicalHeight(dc, f.height));
    out->tmAscent = static_cast<int16_t>(LogicalHeight(dc, f.ascent));
    out->tmDescent = static_cast<int16_t>(LogicalHeight(dc, f.descent));
    // A cell of 12 base pixels less a character height of 10 leaves 2, which is 6 device pixels at
    // scale 3.
    out->tmInternalLeading = static_cast<int16_t>(LogicalHeight(dc, 2 * f.scale));
    out->tmExternalLeading = 0;
    out->tmAveCharWidth = static_cast<int16_t>(LogicalWidth(dc, AverageCharWidth(f)));
    out->tmMaxCharWidth = static_cast<int16_t>(LogicalWidth(dc, MaxCharWidth(f)));
    out->tmWeight = static_cast<int16_t>(f.bold ? FW_BOLD : FW_NORMAL);
    GdiObject* font = GetGdiObject(dc->s.font, ObjectKind::Font);
    out->tmUnderlined = font && font->font.underline;
    out->tmFirstChar = 0x20;
    out->tmLastChar = 0xFF;
    out->tmDefaultChar = 0x80;
    out->tmBreakChar = 0x20;
    out->tmPitchAndFamily = 0x21;  // variable pitch, swiss
    out->tmCharSet = 0;
    out->tmOverhang = 0;
    out->tmDigitizedAspectX = 96;
    out->tmDigitizedAspectY = 96;
    return TRUE;
}

namespace {

// A line ready to measure and draw, its prefixes removed; underline is a byte index into that
// text, -1 for none.
struct TextLine {
    std::string text;
    int underline = -1;  // the character after a prefix '&'
};

// "&Save && E&xit" becomes "Save & Exit" with underline 8, the x. Each single '&' before a
// character overwrites the index, so the last one wins; one at the very end is just dropped.
TextLine StripPrefix(const std::string& s, bool prefix) {
    TextLine line;
    for (size_t i = 0; i < s.size(); ++i) {
        if (prefix && s[i] == '&') {
            if (i + 1 < s.size() && s[i + 1] == '&') {
                line.text += '&';
                ++i;
            } else if (i + 1 < s.size()) {
                line.underline = static_cast<int>(line.text.size());
            }
            continue;
        }
        line.text += s[i];
    }
    return line;
}

std::string ExpandTabs(const std::string& s, UINT format) {
    if (!(format & DT_EXPANDTABS)) return s;
    std::string out;
    for (char c : s) {
        // Pads to the next multiple of 8 bytes: after "ab" a tab adds 6 spaces, after 8 bytes a
        // full 8.
        if (c == '\t')
            out.append(8 - out.size() % 8, ' ');
        else
            out += c;
    }
    return out;
}

// Breaks the text into lines: at line ends, and at spaces where a line would overflow (DT_WORDBREAK).
std::vector<TextLine> SplitLines(const char* text, int count, UINT format, const FontMetrics& f, int width) {
    // Works in two passes: line ends cut the text into raw pieces, then each piece has its tabs
    // expanded and, if asked, is wrapped to width, which is in device pixels.
    bool prefix = !(format & DT_NOPREFIX);
    std::vector<std::string> raw;
    std::string cur;
    for (int i = 0; i < count; ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            if (format & DT_SINGLELINE) continue;
            if (c == '\r' && i + 1 < count && text[i + 1] == '\n') ++i;
            raw.push_back(cur);
            cur.clear();
            continue;
        }
        cur += c;
    }
    // Pushed even when empty, so there is at least one line, and "a\n" gives two.
    raw.push_back(cur);
    std::vector<TextLine> lines;
    for (const std::string& r : raw) {
        std::string s = ExpandTabs(r, format);
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.push_back(StripPrefix(s, prefix));
            continue;
        }
        size_t start = 0;
        while (true) {
            size_t end = s.size();
            size_t lastBreak = std::string::npos;
            for (size_t k = start; k <= s.size(); ++k) {
                TextLine probe = StripPrefix(s.substr(start, k - start), prefix);
                // Measured without prefixes, as the line will be drawn, and before a space at k is
                // noted, so that a break is noted only if the text ahead of it fits or no earlier
                // break exists. With room for five equal characters, "aa bb cc" overflows at "aa
                // bb " and is cut at index 5. A word too wide for the line runs on to the next
                // space.
                if (DeviceTextWidth(f, probe.text.c_str(), static_cast<int>(probe.text.size())) > width && lastBreak != std::string::npos) {
                    end = lastBreak;
                    break;
                }
                if (k < s.size() && s[k] == ' ') lastBreak = k;
                while (k + 1 < s.size() && (static_cast<unsigned char>(s[k + 1]) & 0xC0) == 0x80) ++k;  // whole characters
            }
            lines.push_back(StripPrefix(s.substr(start, end - start), prefix));
            if (end >= s.size()) break;
            // The spaces at the break belong to neither line; skipping them also keeps the loop
            // moving forward.
            start = end;
            while (start < s.size() && s[start] == ' ') ++start;
        }
    }
    return lines;
}

}  // namespace

// Splits the text into lines, then either measures them (DT_CALCRECT) or draws them one font
// height apart. Both ways return the height of all lines in logical units, not counting any offset
// from vertical alignment.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    DeviceContext* dc = GetDcRecord(hdc);
    if (!dc || !rect) return 0;
    count = TextLength(text, count);
    if (JournalOn() && !(format & DT_CALCRECT))
        JournalLine("DrawText(dc=%u, %s, %d,%d,%d,%d, format=0x%X)", hdc, JournalText(text, count).c_str(), rect->left,
                    rect->top, rect->right, rect->bottom, format);
    FontMetrics f = DeviceFont(dc);
    IRect box = LogicalToDeviceRect(dc->s, rect->left, rect->top, rect->right, rect->bottom);
    std::vector<TextLine> lines = SplitLines(text ? text : "", count, format, f, box.Width());
    int widest = 0;
    for (const TextLine& l : lines)
        widest = std::max(widest, DeviceTextWidth(f, l.text.c_str(), static_cast<int>(l.text.size())));
    int total = f.height * static_cast<int>(lines.size());
    if (format & DT_CALCRECT) {
        // Only right and bottom change; the old width has already decided where lines wrap.
        rect->right = static_cast<int16_t>(rect->left + LogicalWidth(dc, widest));
        rect->bottom = static_cast<int16_t>(rect->top + LogicalHeight(dc, total));
        return LogicalHeight(dc, total);
    }
    int y = box.top;
    // Vertical alignment counts for a single line only: a 12-pixel font centred in a box 20 high
    // starts 4 below its top.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = box.top + (box.Height() - f.height) / 2;
        else if (format & DT_BOTTOM)
            y = box.bottom - f.height;
    }
    const IRect* clip = (format & DT_NOCLIP) ? nullptr : &box;
    for (const TextLine& l : lines) {
        int n = static_cast<int>(l.text.size());
        int w = DeviceTextWidth(f, l.text.c_str(), n);
        int x = box.left;
        // Each line is aligned by its own width: 40 pixels in a box of 100 start 30 from the left.
        // DT_CENTER wins over DT_RIGHT.
        if (format & DT_CENTER)
            x = box.left + (box.Width() - w) / 2;
        else if (format & DT_RIGHT)
            x = box.right - w;
        DrawDeviceText(dc, x, y, l.text.c_str(), n, nullptr, clip);
        if (l.underline >= 0 && l.underline < n) {
            // The bar starts where the text ahead of the marked character ends.
            int ux = x + DeviceTextWidth(f, l.text.c_str(), l.underline);
            const char* at = l.text.c_str() + l.underline;
            // The decoded length covers every byte of the character. One base pixel is taken off
            // the bar's end, so a 7-pixel advance at scale 1 gets a bar of 6, drawn just below the
            // ascent.
            int uw = DeviceTextWidth(f, at, DecodeCharacter(at, l.text.c_str() + n).length) - f.scale;
            FillDevice(dc, {ux, y + f.ascent, ux + uw, y + f.ascent + f.scale}, ResolveColor(dc, dc->s.textColor),
                       R2_COPYPEN, clip);
        }
        y += f.height;
    }
    return LogicalHeight(dc, total);
}
