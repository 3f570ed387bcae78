// The status line is a child window along the bottom of the main window's
// client area, above the documents, made at the first busy step of a piece
// of work: a bar whose lit segment moves on with every step (the host's steps
// carry no total) and a Cancel button. During the work nobody pumps the
// queue, so each step lets the desktop deliver its input and dispatches what
// was posted to the status line itself: a click on Cancel still lands.
#include "gui/progress_line.h"

#include "gui/desktop_window.h"

#include "session.h"

#include <kelvarin/host.h>
#include <kelvarin/kelvarin.h>
#include <win16/headless.h>

namespace gui {
namespace {

constexpr char kStatusClass[] = "KvStatusLine";
constexpr int kHeight = 24;
constexpr int kBarWidth = 200;
constexpr int kSegment = 40;
constexpr int kCancelId = 2;
constexpr int kStepsPerShow = 8;  // a screen update every few steps keeps long work fast

struct Progress {
    HWND line = 0;
    int64_t steps = 0;
    int64_t shownAt = 0;
    bool cancelled = false;
};
Progress g;

LRESULT StatusProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        FillRect(dc, &client, face);
        DeleteObject(face);
        SetBkMode(dc, TRANSPARENT);
        const char label[] = "Working...";
        TextOut(dc, 8, 6, label, static_cast<int>(sizeof label - 1));
        RECT bar{80, 5, 80 + kBarWidth, kHeight - 5};
        HBRUSH frame = CreateSolidBrush(0);
        FrameRect(dc, &bar, frame);
        DeleteObject(frame);
        const int travel = kBarWidth - 2 - kSegment;
        const int at = static_cast<int>((g.steps * 4) % (2 * travel));
        const int left = bar.left + 1 + (at < travel ? at : 2 * travel - at);
        RECT lit{static_cast<int16_t>(left), static_cast<int16_t>(bar.top + 1), static_cast<int16_t>(left + kSegment),
                 static_cast<int16_t>(bar.bottom - 1)};
        HBRUSH fill = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
        FillRect(dc, &lit, fill);
        DeleteObject(fill);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_COMMAND:
        if (wParam == kCancelId) g.cancelled = true;
        return 0;
    default:
        return DefWindowProc(window, message, wParam, lParam);
    }
}

void MakeLine() {
    HWND frame = HostGetFrameWindow();
    WNDCLASS wc{};
    if (!GetClassInfo(0, kStatusClass, &wc)) {
        wc.lpfnWndProc = StatusProc;
        wc.lpszClassName = kStatusClass;
        wc.hCursor = LoadCursor(0, IDC_ARROW);
        RegisterClass(&wc);
    }
    RECT client;
    GetClientRect(frame, &client);
    g.line = CreateWindow(kStatusClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, client.bottom - kHeight,
                          client.right, kHeight, frame, 0, 0, nullptr);
    if (!g.line) return;
    CreateWindow("button", "Cancel", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 80 + kBarWidth + 12, 2, 72, kHeight - 4,
                 g.line, static_cast<HMENU>(kCancelId), 0, nullptr);
    SetWindowPos(g.line, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Step(int64_t) {
    ++g.steps;
    NoteBusyStep(g.steps);
    if (g.steps - g.shownAt < kStepsPerShow) return;
    g.shownAt = g.steps;
    if (!g.line) MakeLine();
    if (!g.line) return;
    // Windows the work opens come up above it: the line stays on top.
    if (GetWindow(HostGetFrameWindow(), GW_CHILD) != g.line)
        SetWindowPos(g.line, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    InvalidateRect(g.line, nullptr, FALSE);
    WaitForEvents(0);
    MSG msg;
    // Only what goes to the status line: the rest waits for the work to end.
    while (PeekMessage(&msg, g.line, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    UpdateWindow(g.line);
    PresentScreen();
}

bool Cancelled() { return g.cancelled; }

}  // namespace

void StartProgressLine() {
    g = Progress{};
    kv::SetBusyObserver(Step);
    kv::SetAbortCheck(Cancelled);
}

void EndProgressLine() {
    EndBusyLine();
    if (g.line && IsWindow(g.line)) DestroyWindow(g.line);
    g.line = 0;
    g.steps = 0;
    g.shownAt = 0;
    g.cancelled = false;
}

void StopProgressLine() {
    EndProgressLine();
    kv::SetBusyObserver(NoteBusyStep);
    kv::SetAbortCheck(nullptr);
}

}  // namespace gui
