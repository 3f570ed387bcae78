// The edit control's lines, character positions and painting.
//
// Characters are measured once per font (their widths, and the line height
// from the font's metrics). A tab is four average characters wide. The text
// is drawn from kEditMargin pixels inside the client area; the selection is
// shown inverted while the control has the focus (always with
// ES_NOHIDESEL), and the caret is a line one pixel wide at the caret.
#include "controls/edit.h"

#include "internal/code_page.h"

#include <algorithm>

namespace w16::controls {
namespace {

// The width of the character at index.
int CharWidth(const EditState& s, int index) {
    const char c = s.text[static_cast<size_t>(index)];
    // Tabs are checked before ES_PASSWORD, so a tab keeps its tab width there too, matching
    // PaintEdit, which leaves a gap for it. With an 'x' 6 pixels wide a tab takes 24; a measured
    // width of 0 counts as 1, so a tab is at least 4 pixels wide.
    if (c == '\t') return 4 * std::max<int>(1, s.widths['x']);
    if (s.style & ES_PASSWORD) return s.widths['*'];
    const Character ch = DecodeCharacter(s.text.data() + index, s.text.data() + s.text.size());
    // The width table covers only characters of one byte. Longer UTF-8 characters are measured
    // from the font's metrics instead.
    if (ch.length == 1) return s.widths[static_cast<uint8_t>(c)];
    return CharacterWidth(s.metrics, ch.code);
}

int RunWidth(const EditState& s, int start, int end) {
    int width = 0;
    // Steps by whole characters, so start must be the first byte of one. A character that begins
    // before end counts in full.
    for (int i = start; i < end; i += CharLength(s, i)) width += CharWidth(s, i);
    return width;
}

int ClientWidth(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.right - r.left;
}

int ClientHeight(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r.bottom - r.top;
}

int VisibleLines(HWND hwnd, const EditState& s) {
    // Counts only lines that fit completely: a client 50 pixels high with 16-pixel lines gives (50
    // - 2) / 16 = 3. The answer is at least 1, so a tiny control still has a line to scroll to.
    return std::max(1, (ClientHeight(hwnd) - 2 * kEditMargin) / std::max(1, s.lineHeight));
}

// Splits one paragraph (no line breaks inside) into lines no wider than width.
void WrapParagraph(const EditState& s, int start, int end, int width, std::vector<EditLine>& out) {
    int lineStart = start;
    while (true) {
        int used = 0;
        int lastBreak = -1;  // the index after the last space of this line
        int i = lineStart;
        for (; i < end; i += CharLength(s, i)) {
            const int w = CharWidth(s, i);
            // A space never starts a new line; it may run past the right edge. The test against
            // lineStart lets the first character through even when it is too wide, without which a
            // narrow control would loop forever.
            if (used + w > width && i > lineStart && s.text[i] != ' ') break;
            used += w;
            if (s.text[i] == ' ') lastBreak = i + 1;
        }
        i = std::min(i, end);
        // The rest fits. An empty paragraph also comes here and yields a line of length 0, so
        // blank lines keep their place on screen.
        if (i >= end) {
            out.push_back({lineStart, end - lineStart});
            return;
        }
        // Breaks after the last space, or in mid-word when there is none. With 10-pixel characters
        // and a width of 50, "abc defg" overflows at 'e' (index 5), and the last space puts the
        // break at 4: "abc " and "defg".
        const int breakAt = lastBreak > lineStart ? lastBreak : i;
        out.push_back({lineStart, breakAt - lineStart});
        lineStart = breakAt;
    }
}

}  // namespace

char ShownChar(const EditState& s, char c) { return (s.style & ES_PASSWORD) ? '*' : c; }

int CharLength(const EditState& s, int index) {
    // Answers 1 even outside the text, so a loop that steps by this length keeps moving.
    if (index < 0 || index >= s.length()) return 1;
    return DecodeCharacter(s.text.data() + index, s.text.data() + s.text.size()).length;
}

int CharStart(const EditState& s, int index) {
    index = std::clamp(index, 0, s.length());
    if (index == s.length()) return index;
    const char* text = s.text.data();
    const char* end = text + s.text.size();
    // Only a byte of the form 10xxxxxx can lie inside a UTF-8 character; any other byte starts
    // one.
    if ((static_cast<unsigned char>(text[index]) & 0xC0) != 0x80) return index;
    // A UTF-8 character has at most four bytes, so its lead is at most three back. The lead counts
    // only if its character really reaches index: in the bytes 61 C3 A9, index 2 goes back to 1,
    // because 1 + 2 is past 2.
    for (int lead = index - 1; lead >= 0 && lead >= index - 3; --lead) {
        const Character c = DecodeCharacter(text + lead, end);
        if (!c.stray && lead + c.length > index) return lead;
        if ((static_cast<unsigned char>(text[lead]) & 0xC0) != 0x80) break;
    }
    return index;  // a stray byte is a character of its own
}

void MeasureFont(HWND hwnd, EditState& s) {
    HDC dc = GetDC(hwnd);
    if (!dc) {
        s.widths.fill(7);
        s.lineHeight = 12;
        return;
    }
    HGDIOBJ old = SelectObject(dc, ControlFont(s.font));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    s.lineHeight = tm.tmHeight > 0 ? tm.tmHeight : 12;
    if (DeviceContext* record = GetDcRecord(dc)) s.metrics = DeviceFont(record);
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        const DWORD extent = GetTextExtent(dc, &ch, 1);
        // Widths are kept in a byte each, so a wider character is recorded as 255 rather than
        // wrapping to a small number.
        s.widths[c] = static_cast<uint8_t>(std::min<int>(255, LOWORD(extent)));
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
}

void Relayout(HWND hwnd, EditState& s) {
    // Rebuilds the lines in order of their start, which the binary search in LineOfChar relies on.
    // At least one line comes out even for empty text, so CharX and CharFromPoint can index the
    // list.
    s.lines.clear();
    if (!s.multiLine()) {
        s.lines.push_back({0, s.length()});
        return;
    }
    const bool wrap = !(s.style & ES_AUTOHSCROLL);
    const int width = std::max(1, ClientWidth(hwnd) - 2 * kEditMargin);
    int start = 0;
    for (;;) {
        size_t found = s.text.find("\r\n", static_cast<size_t>(start));
        const int end = found == std::string::npos ? s.length() : static_cast<int>(found);
        if (wrap) WrapParagraph(s, start, end, width, s.lines);
        else s.lines.push_back({start, end - start});
        // The check comes after the line is added, so text ending in a line break gets a last
        // empty line: "ab\r\n" gives {0, 2} and {4, 0}, and the caret can stand after the break.
        if (found == std::string::npos) break;
        start = end + 2;
    }
    s.firstLine = std::clamp(s.firstLine, 0, static_cast<int>(s.lines.size()) - 1);
}

int LineOfChar(const EditState& s, int index) {
    // Finds the first line that starts after index and takes the one before it. An index at a wrap
    // therefore belongs to the lower line, and one inside "\r\n" to the line that the break ends.
    auto it = std::upper_bound(s.lines.begin(), s.lines.end(), index,
                               [](int i, const EditLine& line) { return i < line.start; });
    return std::max(0, static_cast<int>(it - s.lines.begin()) - 1);
}

int CharX(const EditState& s, int index) {
    const EditLine& line = s.lines[LineOfChar(s, index)];
    // An index within the line break is treated as the end of the line, so the break itself adds
    // no width.
    const int end = std::min(index, line.start + line.length);
    return kEditMargin - s.scrollX + RunWidth(s, line.start, end);
}

int CharFromPoint(const EditState& s, int x, int y) {
    int line = 0;
    if (s.multiLine()) {
        const int height = std::max(1, s.lineHeight);
        const int offset = y - kEditMargin;
        // Rounds towards the lines above, also for points over the top edge. With 16-pixel lines y
        // = 0 is offset -1 and gives one line above firstLine, where plain division would give
        // firstLine itself.
        line = s.firstLine + (offset >= 0 ? offset / height : -((-offset + height - 1) / height));
    }
    line = std::clamp(line, 0, static_cast<int>(s.lines.size()) - 1);
    const EditLine& l = s.lines[line];
    int left = kEditMargin - s.scrollX;
    for (int i = l.start; i < l.start + l.length; i += CharLength(s, i)) {
        const int w = CharWidth(s, i);
        // The left half of a character, with the middle pixel of an odd width, picks the place
        // before it. For a width of 7 that is the first 4 pixels.
        if (x < left + w / 2 + (w % 2)) return i;
        left += w;
    }
    return l.start + l.length;
}

void ScrollToCaret(HWND hwnd, EditState& s) {
    if (s.multiLine()) {
        const int line = LineOfChar(s, s.caret);
        const int visible = VisibleLines(hwnd, s);
        if (line < s.firstLine) s.firstLine = line;
        else if (line >= s.firstLine + visible) s.firstLine = line - visible + 1;
    }
    // Keep the caret inside the control, scrolling a quarter of its width at a time.
    const int width = std::max(1, ClientWidth(hwnd) - 2 * kEditMargin);
    // Takes the scroll and the margin back out of CharX, giving the caret's distance from the
    // start of the line. For a width of 100 and no scroll, a caret at 130 sets scrollX to 56,
    // which shows it 74 pixels in.
    const int x = CharX(s, s.caret) + s.scrollX - kEditMargin;
    if (x < s.scrollX) s.scrollX = std::max(0, x - width / 4);
    else if (x >= s.scrollX + width) s.scrollX = x - width + width / 4 + 1;
    if (s.scrollX < 0) s.scrollX = 0;
}

void PaintEdit(HWND hwnd) {
    PAINTSTRUCT ps{};
    HDC dc = BeginPaint(hwnd, &ps);
    EditState* s = FindEdit(hwnd);
    if (!dc || !s) {
        EndPaint(hwnd, &ps);
        return;
    }
    HGDIOBJ oldFont = SelectObject(dc, ControlFont(s->font));
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const bool enabled = IsWindowEnabled(hwnd) != FALSE;
    const COLORREF oldColor = SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    const bool showSelection = s->focused || (s->style & ES_NOHIDESEL);
    // One more than the whole lines that fit, so a line cut off by the bottom edge is painted too.
    const int visible = s->multiLine() ? VisibleLines(hwnd, *s) + 1 : 1;
    RECT client;
    GetClientRect(hwnd, &client);

    for (int k = 0; k < visible; ++k) {
        const int index = s->firstLine + k;
        if (index >= static_cast<int>(s->lines.size())) break;
        const EditLine& line = s->lines[index];
        const int y = kEditMargin + k * s->lineHeight;
        const int lineEnd = line.start + line.length;
        int segment = line.start;
        // Runs one step past the last character so that the final piece is drawn as well. Tabs
        // split the line and are not drawn: "ab\tcd" is put out as "ab" at index 0 and "cd" at
        // index 3.
        for (int i = line.start; i <= lineEnd; i += (i < lineEnd ? CharLength(*s, i) : 1)) {
            if (i < lineEnd && s->text[i] != '\t') continue;
            if (i > segment) {
                std::string shown;
                if (s->style & ES_PASSWORD) {
                    for (int j = segment; j < i; j += CharLength(*s, j)) shown.push_back('*');
                } else {
                    shown = s->text.substr(static_cast<size_t>(segment), static_cast<size_t>(i - segment));
                }
                // Each piece is placed by the measured widths from the start of the line, the same
                // sums that CharX uses, so text, selection and caret line up after a tab.
                TextOut(dc, kEditMargin - s->scrollX + RunWidth(*s, line.start, segment), y, shown.c_str(),
                        static_cast<int>(shown.size()));
            }
            segment = i + 1;
        }
        if (showSelection && s->selStart() != s->selEnd()) {
            const int from = std::max(s->selStart(), line.start);
            const int to = std::min(s->selEnd(), line.start + line.length);
            if (from < to) {
                RECT sel;
                // The right edge is the left edge plus the run's width, not CharX of the end: at a
                // wrap that index already belongs to the next line, and CharX would measure there.
                SetRect(&sel, CharX(*s, from), y, CharX(*s, from) + RunWidth(*s, from, to), y + s->lineHeight);
                IntersectRect(&sel, &sel, &client);
                InvertRect(dc, &sel);
            }
        }
    }
    // The caret is drawn by inverting pixels after the text, and only when nothing is selected. It
    // is part of painting, so moving it needs a repaint.
    if (s->focused && s->selStart() == s->selEnd()) {
        const int line = LineOfChar(*s, s->caret);
        if (line >= s->firstLine && line < s->firstLine + visible) {
            RECT caret;
            const int x = CharX(*s, s->caret);
            const int y = kEditMargin + (line - s->firstLine) * s->lineHeight;
            SetRect(&caret, x, y, x + 1, y + s->lineHeight);
            IntersectRect(&caret, &caret, &client);
            InvertRect(dc, &caret);
        }
    }
    SetTextColor(dc, oldColor);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &ps);
}

}  // namespace w16::controls
