// The construction window: the sequence as a strip along a time ruler. The
// ruler marks every second (a label every five); under it the picture track
// shows each use that takes a picture (its frame at the in point and its
// name), the sound track each use that takes sound (its waveform, and the
// name of a sound-only use). A use is as wide as it is long; the strip
// scrolls sideways. The playhead is a red line; while clips are dragged over
// the window a black bar shows where they would go.
//
// A click sets the playhead. Closing the window hides it (the sequence is
// the project's, and goes only with it); Return in a list window shows it
// again. A use dragged out of the window onto a list
// window is dropped there as a host clip (messages 6 and 8, the use's kinds).
#include "handlers/comp_state.h"
#include "handlers/handlers.h"

#include "host/host_state.h"

#include <algorithm>
#include <string>

namespace kv {
namespace {

// Painting and mouse input share one scale: ClientXAtTime turns ticks into client pixels and
// TimeAtClientX turns them back, both shifted by Comp().scroll, which is held in pixels.
// ConstructionWindowProc hands messages to Paint, Scroll and Press. Scroll and Press change only
// the shared state in Comp() and invalidate the window, so the next WM_PAINT shows the result.
// Uses carry no start time of their own: they lie end to end, and a position follows from the
// lengths before it. Press runs its own loop until the button is released, and DragUseOut takes
// that loop over once a drag begins.
constexpr int kNameInset = 3;
constexpr int kThumbWidth = 40;
constexpr uint16_t kFrameFlags = 0xC018;
constexpr int16_t kAudioTicksPerColumn = 20;
constexpr int kDragThreshold = 4;
// Both 16-bit halves are 32767, a point far outside any window in practice. DragUseOut sends it
// with clip 0 to a window the pointer has left.
constexpr intptr_t kNowhere = 0x7FFF7FFF;
constexpr COLORREF kPictureColour = RGB(176, 196, 222);
constexpr COLORREF kSoundColour = RGB(170, 214, 170);
constexpr COLORREF kTrackColour = RGB(96, 96, 96);
constexpr COLORREF kRulerColour = RGB(224, 224, 224);
constexpr COLORREF kPlayheadColour = RGB(220, 0, 0);

int SoundTop() { return PictureTop() + kPictureTrackHeight + kTrackGap; }
int StripBottom() { return SoundTop() + kSoundTrackHeight; }

void Fill(HDC dc, RECT r, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

// The buffer starts zeroed, so the name is empty if the host writes nothing.
std::string ClipName(ClipId clip) {
    char name[64] = {};
    uint8_t flag = 0;
    HostGetClipName(clip, name, &flag);
    return name;
}

void DrawRuler(HDC dc, const RECT& client) {
    Fill(dc, RECT{0, 0, client.right, kRulerHeight}, kRulerColour);
    int32_t first = TimeAtClientX(0) / kTicksPerSecond;
    // At scroll 0 the left edge lies before time zero, hence the clamp to second 0. The loop ends
    // only because x grows with each second until it passes the right edge.
    for (int32_t second = std::max<int32_t>(first, 0);; ++second) {
        int x = ClientXAtTime(second * kTicksPerSecond);
        if (x > client.right) break;
        bool labelled = second % 5 == 0;
        Line(dc, x, labelled ? 2 : kRulerHeight - 5, x, kRulerHeight);
        if (labelled) {
            // Keeps up to five characters from the third on. The formatted time must have at least
            // two characters, or substr throws.
            std::string label = FormatTime(second * kTicksPerSecond, ConstructionRate()).substr(2, 5);
            TextOut(dc, x + 2, 2, label.c_str(), static_cast<int>(label.size()));
        }
    }
    Line(dc, 0, kRulerHeight - 1, client.right, kRulerHeight - 1);
}

// Draws one use between two client x positions. With pictures 0 the picture box and name are still
// drawn, only the frame is left out.
void DrawUse(HDC dc, const ClipUse& use, int left, int right, uint16_t pictures) {
    std::string name = ClipName(use.clip);
    if (use.kinds & kUsePicture) {
        RECT box{static_cast<int16_t>(left), static_cast<int16_t>(PictureTop()), static_cast<int16_t>(right),
                 static_cast<int16_t>(PictureTop() + kPictureTrackHeight)};
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        // The fill stays one pixel inside the box so that the outline drawn by Rectangle remains.
        Fill(dc, RECT{static_cast<int16_t>(box.left + 1), static_cast<int16_t>(box.top + 1), static_cast<int16_t>(box.right - 1),
                      static_cast<int16_t>(box.bottom - 1)},
             kPictureColour);
        // The frame is cropped, not squeezed, in a narrow use: with left 100 and right 120 the
        // clip ends at 119, while the frame rectangle still runs from 101 to 141.
        int thumbRight = std::min<int>(left + 1 + kThumbWidth, right - 1);
        if (pictures && thumbRight > left + 1) {
            RECT frame{static_cast<int16_t>(left + 1), static_cast<int16_t>(box.top + 1), static_cast<int16_t>(left + 1 + kThumbWidth),
                       static_cast<int16_t>(box.top + 1 + kThumbWidth * 3 / 4)};
            SaveDC(dc);
            IntersectClipRect(dc, left + 1, box.top + 1, thumbRight, box.bottom - 1);
            HostBindPictureContext(pictures, dc);
            HostDrawClipFrame(use.in, use.clip, pictures, &frame, kFrameFlags);
            // The context is shared by all uses of this paint, so it is unbound from the DC after
            // each frame.
            HostBindPictureContext(pictures, 0);
            RestoreDC(dc, -1);
        }
        RECT text{static_cast<int16_t>(left + kNameInset), static_cast<int16_t>(box.bottom - 16), static_cast<int16_t>(right - 1),
                  static_cast<int16_t>(box.bottom - 1)};
        DrawText(dc, name.c_str(), -1, &text, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
    }
    if (use.kinds & kUseSound) {
        RECT box{static_cast<int16_t>(left), static_cast<int16_t>(SoundTop()), static_cast<int16_t>(right),
                 static_cast<int16_t>(SoundTop() + kSoundTrackHeight)};
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
        Fill(dc, RECT{static_cast<int16_t>(box.left + 1), static_cast<int16_t>(box.top + 1), static_cast<int16_t>(box.right - 1),
                      static_cast<int16_t>(box.bottom - 1)},
             kSoundColour);
        SaveDC(dc);
        IntersectClipRect(dc, left + 1, box.top + 1, right - 1, box.bottom - 1);
        // The vertical position comes first, then the horizontal: the middle of the track and the
        // first column inside the outline.
        const int32_t origin[2] = {box.top + kSoundTrackHeight / 2, left + 1};
        // The cap keeps the width within int16_t. A use drawn at the two-pixel minimum gives 0
        // here and gets no waveform.
        int width = std::min(right - left - 2, 4000);
        if (width > 0) {
            HostDrawClipAudio(dc, use.in, use.clip, kAudioTicksPerColumn, static_cast<int16_t>(width),
                              static_cast<int16_t>(kSoundTrackHeight / 2 - 2), origin);
        }
        if (!(use.kinds & kUsePicture)) {
            // Over its waveform the name stands on the track's colour.
            SetBkMode(dc, OPAQUE);
            SetBkColor(dc, kSoundColour);
            TextOut(dc, left + kNameInset, box.top + 2, name.c_str(), static_cast<int>(name.size()));
            SetBkMode(dc, TRANSPARENT);
        }
        // Takes back the clip region and also the background colour set for a sound-only name.
        RestoreDC(dc, -1);
    }
}

// Later drawing covers earlier drawing, so the order matters: ruler, empty tracks, uses, drop bar,
// and the playhead on top.
void Paint(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    RECT client;
    GetClientRect(window, &client);
    Fill(dc, client, GetSysColor(COLOR_WINDOW));
    HGDIOBJ oldFont = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
    SetBkMode(dc, TRANSPARENT);
    DrawRuler(dc, client);
    Fill(dc, RECT{0, static_cast<int16_t>(PictureTop()), client.right, static_cast<int16_t>(PictureTop() + kPictureTrackHeight)}, kTrackColour);
    Fill(dc, RECT{0, static_cast<int16_t>(SoundTop()), client.right, static_cast<int16_t>(StripBottom())}, kTrackColour);
    uint16_t pictures = HostNewPictureContext(window);
    const Sequence& s = Comp().sequence;
    int32_t start = 0;
    for (const ClipUse& use : s.uses) {
        int left = ClientXAtTime(start);
        int right = ClientXAtTime(start + UseLength(use));
        // The start moves on before the visibility test. A use skipped as off screen must still
        // push the later ones along: lengths of 600 and 900 ticks start the third use at 1500.
        start += UseLength(use);
        if (right < 0 || left > client.right) continue;
        // Even the shortest use is drawn two pixels wide so that it can be seen.
        DrawUse(dc, use, left, std::max(right, left + 2), pictures);
    }
    if (pictures) HostDisposePictureContext(pictures);
    // A negative dropMark means nothing is being dragged over the window. Otherwise it is a use
    // index, and the bar is three pixels wide, centred on that use's start.
    if (Comp().dropMark >= 0) {
        int x = ClientXAtTime(UseStart(s, static_cast<size_t>(Comp().dropMark)));
        Fill(dc, RECT{static_cast<int16_t>(x - 1), static_cast<int16_t>(PictureTop()), static_cast<int16_t>(x + 2),
                      static_cast<int16_t>(StripBottom())},
             RGB(0, 0, 0));
    }
    HPEN red = CreatePen(PS_SOLID, 1, kPlayheadColour);
    HGDIOBJ oldPen = SelectObject(dc, red);
    int x = ClientXAtTime(s.playhead);
    Line(dc, x, 0, x, StripBottom() + 1);
    // The pen must be out of the DC before it is deleted.
    SelectObject(dc, oldPen);
    DeleteObject(red);
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

void Scroll(HWND window, WPARAM code) {
    RECT client;
    GetClientRect(window, &client);
    int32_t page = std::max<int32_t>(client.right - kStripLeft * 2, kPixelsPerSecond);
    int32_t scroll = Comp().scroll;
    switch (code) {
    case SB_LINEUP: scroll -= kPixelsPerSecond; break;
    case SB_LINEDOWN: scroll += kPixelsPerSecond; break;
    case SB_PAGEUP: scroll -= page; break;
    case SB_PAGEDOWN: scroll += page; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: scroll = GetScrollPos(window, SB_HORZ) * kPixelsPerSecond; break;
    default: return;
    }
    // Adding the scroll back gives the unscrolled x of the sequence's end. With the end at 1300
    // and a page of 500 the scroll stops at 800; a sequence shorter than a page cannot scroll.
    int32_t most = std::max<int32_t>(0, ClientXAtTime(SequenceLength(Comp().sequence)) + Comp().scroll - page);
    Comp().scroll = std::clamp(scroll, 0, most);
    UpdateConstructionScroll();
    InvalidateRect(window, nullptr, TRUE);
}

POINT ScreenPoint(HWND window, LPARAM lParam) {
    // The halves are read as signed, so 0xFFFF is -1, not 65535.
    POINT p{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    ClientToScreen(window, &p);
    return p;
}

intptr_t Packed(POINT p) { return static_cast<intptr_t>(MAKELONG(p.x, p.y)); }

// Drags the use out of the window: module windows under the pointer are told (6) and get the drop (8).
void DragUseOut(const ClipUse& use, POINT start) {
    HWND target = 0;
    POINT last = start;
    while (HostMouseStillDown()) {
        POINT c;
        GetCursorPos(&c);
        // Messages go out only when the pointer has moved, not on every turn of the loop.
        if (c.x == last.x && c.y == last.y) continue;
        last = c;
        HWND under = HostWindowFromPoint(Packed(c));
        if (under && !IsModuleWindow(under)) under = 0;
        // The window being left hears of it before the next one is told of the drag.
        if (target && target != under) HostSendWindowMessage(target, kMsgClipDrop, kNowhere, 0, 0, use.kinds);
        target = under;
        if (target) HostSendWindowMessage(target, kMsgClipDragOver, Packed(c), 0, 0, use.kinds);
    }
    // The clip is looked up again at release, and without a record nothing is dropped.
    if (target && HostGetClipRecord(use.clip)) HostSendWindowMessage(target, kMsgClipDrop, Packed(last), use.clip, 0, use.kinds);
}

void Press(HWND window, LPARAM lParam) {
    POINT client{static_cast<int16_t>(LOWORD(static_cast<DWORD>(lParam))), static_cast<int16_t>(HIWORD(static_cast<DWORD>(lParam)))};
    Sequence& s = Comp().sequence;
    // A click left of the strip gives time 0, and one past the end gives the sequence's length.
    int32_t time = std::clamp(TimeAtClientX(client.x), 0, SequenceLength(s));
    size_t index = UseIndexAt(s, time);
    if (client.y >= PictureTop() && index < s.uses.size()) {
        POINT start = ScreenPoint(window, lParam);
        POINT c = start;
        while (HostMouseStillDown()) {
            GetCursorPos(&c);
            // Four pixels of movement still count as a click; the fifth, in either direction,
            // starts a drag.
            if (std::abs(c.x - start.x) > kDragThreshold || std::abs(c.y - start.y) > kDragThreshold) {
                // A copy, because a reference into the vector would dangle if the uses changed
                // during the drag.
                ClipUse use = s.uses[index];
                HostRetainClip(use.clip);  // the sequence may change under the drop
                DragUseOut(use, start);
                HostDisposeClip(use.clip);
                return;
            }
        }
    }
    // Reached by a press on the ruler or past the uses, and by one released before it became a
    // drag. A drag returns earlier and leaves the playhead alone.
    s.playhead = time;
    InvalidateRect(window, nullptr, TRUE);
}

}  // namespace

int32_t TimeAtClientX(int x) {
    // The product is formed in 64 bits before dividing, which avoids overflow and early rounding.
    // Points left of the strip's start can give negative times, so callers clamp.
    return static_cast<int32_t>((static_cast<int64_t>(x) - kStripLeft + Comp().scroll) * kTicksPerSecond / kPixelsPerSecond);
}

int ClientXAtTime(int32_t ticks) {
    return static_cast<int>(kStripLeft + static_cast<int64_t>(ticks) * kPixelsPerSecond / kTicksPerSecond - Comp().scroll);
}

void UpdateConstructionScroll() {
    HWND window = Comp().window;
    if (!window || !IsWindow(window)) return;
    // The extra second covers a part second at the end: 7.5 seconds give a range of 0 to 8.
    int seconds = static_cast<int>(SequenceLength(Comp().sequence) / kTicksPerSecond) + 1;
    SetScrollRange(window, SB_HORZ, 0, seconds, FALSE);
    // The bar counts whole seconds while Comp().scroll counts pixels, so Scroll multiplies the
    // bar's position back.
    SetScrollPos(window, SB_HORZ, Comp().scroll / kPixelsPerSecond, TRUE);
}

// Moves the construction window only when it overlaps the project window, and then gives it the
// frame's full client width.
void PlaceConstructionBeside(HWND project) {
    HWND window = Comp().window;
    HWND frame = Host().frameWindow;
    if (!window || !IsWindow(window) || !project || !IsWindow(project) || !frame) return;
    RECT p, c, client;
    GetWindowRect(project, &p);
    GetWindowRect(window, &c);
    RECT overlap;
    if (!IntersectRect(&overlap, &p, &c)) return;
    GetClientRect(frame, &client);
    POINT origin{0, 0};
    ClientToScreen(frame, &origin);
    const int height = c.bottom - c.top;
    const int below = p.bottom - origin.y;
    const int above = p.top - origin.y - height;
    // Below is tried first, then above, then the frame's bottom edge. In a frame 600 high, with a
    // height of 150, a project spanning 100 to 400 puts the top at 400. One spanning 100 to 500
    // leaves no room on either side, so the top becomes 450 and the two still overlap.
    int top = below + height <= client.bottom ? below : above >= 0 ? above : std::max(0, client.bottom - height);
    MoveWindow(window, 0, top, client.right, height, TRUE);
}

void RedrawConstruction() {
    HWND window = Comp().window;
    if (!window || !IsWindow(window)) return;
    // The sequence's length may have changed, so the scroll range is renewed along with the
    // picture.
    UpdateConstructionScroll();
    InvalidateRect(window, nullptr, TRUE);
}

LRESULT ConstructionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_HSCROLL: Scroll(window, wParam); return 0;
    case WM_LBUTTONDOWN: Press(window, lParam); return 0;
    case WM_CLOSE: ShowWindow(window, SW_HIDE); return 0;  // the sequence stays with its project
    case WM_DESTROY:
        // The destruction of a window that Comp() does not hold leaves the construction state
        // alone.
        if (Comp().window == window) ConstructionClosed();
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace kv
