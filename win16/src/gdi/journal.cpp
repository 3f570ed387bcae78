// The draw journal: when enabled, one line for every GDI call that draws or
// changes drawing state, made through the public functions (the window
// manager's own frames and backgrounds are not in it). Arguments are the
// caller's logical ones, in the call's order:
//
//   MoveTo(dc=D, x, y)                      LineTo(dc=D, x, y)
//   Rectangle(dc=D, l,t,r,b)                FillRect(dc=D, l,t,r,b, brush=B)
//   FrameRect(dc=D, l,t,r,b, brush=B)       InvertRect(dc=D, l,t,r,b)
//   DrawFocusRect(dc=D, l,t,r,b)            PatBlt(dc=D, x,y,w,h, rop=0xRRRRRRRR)
//   BitBlt(dc=D, x,y,w,h, src=S, sx,sy, rop=0x...)
//   StretchDIBits(dc=D, x,y,w,h, src=sx,sy,sw,sh, rop=0x...)
//   SetDIBitsToDevice(dc=D, x,y,w,h, src=sx,sy, scans=start,count)
//   SetPixel(dc=D, x, y, RGB(r,g,b))
//   TextOut(dc=D, x, y, "text")
//   ExtTextOut(dc=D, x, y, "text")          with ", opaque", ", clipped" and ", rect=l,t,r,b" when given
//   DrawText(dc=D, "text", l,t,r,b, format=0xF)     (not for DT_CALCRECT)
//   FillRgn(dc=D, region=R, brush=B)        PaintRgn(dc=D, region=R)      InvertRgn(dc=D, region=R)
//   FrameRgn(dc=D, region=R, brush=B, w, h)
//   SelectObject(dc=D, pen=P)               (or brush=, font=, bitmap=, region=)
//   SelectPalette(dc=D, palette=P)          RealizePalette(dc=D)
//   DeleteObject(pen=P)                     (or brush=, font=, ...; only when deleted)
//   SetTextColor(dc=D, RGB(r,g,b))          SetBkColor(dc=D, RGB(r,g,b))
//   SetBkMode(dc=D, OPAQUE)                 (or TRANSPARENT)
//   SetROP2(dc=D, n)                        SetStretchBltMode(dc=D, n)
//   SelectClipRgn(dc=D, region=R)           (region=0: clipping removed)
//   IntersectClipRect(dc=D, l,t,r,b)        ExcludeClipRect(dc=D, l,t,r,b)
//   SaveDC(dc=D)                            RestoreDC(dc=D, n)
//   SetMapMode(dc=D, n)                     SetWindowExt(dc=D, x, y)     SetViewportExt(dc=D, x, y)
//   SetWindowOrg(dc=D, x, y)                SetViewportOrg(dc=D, x, y)
//
// Handles are decimal. Texts are quoted with \" \\ and \xHH for bytes outside
// printable ASCII. Calls on a handle that is not a DC are not journaled.
#include "internal/gdi.h"

#include <win16/headless.h>

#include <cstdarg>
#include <cstdio>

namespace w16 {

namespace {
struct JournalState {
    bool on = false;
    std::vector<std::string> lines;
};
JournalState& State() {
    static JournalState state;
    return state;
}
}  // namespace

bool JournalOn() { return State().on; }

void JournalLine(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    State().lines.emplace_back(buffer);
}

std::string JournalColor(COLORREF c) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "RGB(%u,%u,%u)", GetRValue(c), GetGValue(c), GetBValue(c));
    return buffer;
}

std::string JournalText(const char* text, int count) {
    std::string out = "\"";
    for (int i = 0; text && i < count; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        }
    }
    return out + "\"";
}

const char* JournalKindName(ObjectKind kind) {
    switch (kind) {
        case ObjectKind::Pen: return "pen";
        case ObjectKind::Brush: return "brush";
        case ObjectKind::Font: return "font";
        case ObjectKind::Region: return "region";
        case ObjectKind::Palette: return "palette";
        case ObjectKind::Bitmap: return "bitmap";
        default: return "object";
    }
}

void ResetJournal() { State() = JournalState{}; }

void EnableDrawJournal(bool on) { State().on = on; }
const std::vector<std::string>& DrawJournal() { return State().lines; }
void ClearDrawJournal() { State().lines.clear(); }

}  // namespace w16
