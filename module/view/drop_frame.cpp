/*
 * Works out the frame's rectangle in window coordinates and inverts it with four pen strokes.
 * MoveDropFrame keeps dropHighlight in step with the screen; ToggleDropFrame draws without
 * touching it. Erasing computes the rectangle anew, so the scroll position and row height must
 * still be those of the drawing.
 */
#include "view/drop_frame.h"

#include "layout/layout.h"

#include <kelvarin/kelvarin.h>

namespace {

constexpr int kFramePenWidth = 3;

RECT FrameRect(int16_t target, HWND window, HWND listBox, const WindowInstance* instance) {
    RECT frame;
    GetClientRect(listBox, &frame);
    if (target == kDropWholeList) {
        HostMapRect(&frame, listBox, window);
        return frame;
    }
    MapWindowPoints(listBox, window, reinterpret_cast<POINT*>(&frame), 2);
    frame.bottom = frame.top + static_cast<int>(SendMessage(listBox, LB_GETITEMHEIGHT, 0, 0));
    int top = static_cast<int>(SendMessage(listBox, LB_GETTOPINDEX, 0, 0));
    // The frame starts on the first visible row and moves down: target 7 with top 5 and a row
    // height of 40 shifts it by 80.
    OffsetRect(&frame, 0, (target - top) * instance->rowHeight);
    return frame;
}

void Edge(HDC dc, int x0, int y0, int x1, int y1) {
    MoveTo(dc, x0, y0);
    LineTo(dc, x1, y1);
}

}  // namespace

void ToggleDropFrame(int16_t target, HWND window, const WindowInstance* instance) {
    if (target == kNoDropTarget) return;
    HWND listBox = ListBoxOf(window);
    if (!listBox) return;
    RECT r = FrameRect(target, window, listBox, instance);
    HDC dc = GetDC(window);
    if (!dc) return;
    // R2_NOT inverts what lies under the pen, whatever the pen's colour.
    int mode = SetROP2(dc, R2_NOT);
    HPEN pen = CreatePen(PS_SOLID, kFramePenWidth, RGB(0, 0, 0));
    HGDIOBJ previous = SelectObject(dc, pen);
    // Open corners: the wide pen never inverts a pixel twice.
    Edge(dc, r.left + 1, r.top, r.right - 2, r.top);
    Edge(dc, r.right - 2, r.top + 3, r.right - 2, r.bottom - 2);
    Edge(dc, r.right - 5, r.bottom - 2, r.left + 1, r.bottom - 2);
    Edge(dc, r.left + 1, r.bottom - 5, r.left + 1, r.top + 3);
    SetROP2(dc, mode);
    // The pen has to leave the device context before it is deleted.
    SelectObject(dc, previous);
    DeleteObject(pen);
    ReleaseDC(window, dc);
}

void MoveDropFrame(int16_t target, HWND window, WindowInstance* instance) {
    // Going on with the same target would erase and redraw the frame, which flickers.
    if (target == instance->dropHighlight) return;
    if (instance->dropHighlight != kNoDropTarget) ToggleDropFrame(instance->dropHighlight, window, instance);
    if (target != kNoDropTarget) ToggleDropFrame(target, window, instance);
    instance->dropHighlight = target;
}
