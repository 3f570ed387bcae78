// Input polling: the pointer and keys as the input script sets them.
#include "core/progress.h"
#include "media/probe_pool.h"

#include <kelvarin/kelvarin.h>
#include <win16/headless.h>

#include <cstdlib>
#include <vector>

namespace {

constexpr int kDragThreshold = 4;
bool escapeWasDown = false;

}  // namespace

int16_t HostMouseStillDown() {
    w16::PollInput();
    return GetAsyncKeyState(VK_LBUTTON) < 0 ? 1 : 0;
}

int16_t HostNearPoint(POINT point, POINT start) {
    return std::abs(point.x - start.x) <= kDragThreshold && std::abs(point.y - start.y) <= kDragThreshold ? 1 : 0;
}

int16_t HostKeyDown(int16_t virtualKey) { return GetAsyncKeyState(virtualKey) < 0 ? 1 : 0; }

// Escape pressed since the last call: a key-down message of Escape waiting in
// the queue, or the key going down. Other keys found on the way are put back.
int16_t HostAbortRequested() {
    bool pressed = false;
    std::vector<MSG> others;
    MSG msg;
    while (PeekMessage(&msg, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) {
        if (msg.wParam == VK_ESCAPE) {
            pressed = true;
        } else {
            others.push_back(msg);
        }
    }
    for (const MSG& m : others) PostMessage(m.hwnd, m.message, m.wParam, m.lParam);
    bool down = GetAsyncKeyState(VK_ESCAPE) < 0;
    if (down && !escapeWasDown) pressed = true;
    escapeWasDown = down;
    if (kv::AbortChecked()) pressed = true;
    // What was being read ahead for the job is not wanted any more.
    if (pressed) kv::CancelProbesAhead();
    return pressed ? 1 : 0;
}
