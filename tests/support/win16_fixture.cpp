/*
 * Runs each test between a fresh start and stop of win16, and gives it windows whose traffic it
 * can script and inspect. Both window classes share one procedure, which logs a message, offers it
 * to the window's handler if there is one, and falls back to DefWindowProc. The log and the
 * handler map are static because the procedure has no fixture object to reach, so set-up must
 * empty both. The canvas class is separate and draws off screen.
 */
#include "support/win16_fixture.h"

namespace {
std::map<HWND, Handler>& Handlers() {
    static std::map<HWND, Handler> handlers;
    return handlers;
}
}  // namespace

std::vector<LoggedMessage>& Win16Test::Log() {
    static std::vector<LoggedMessage> log;
    return log;
}

LRESULT Win16Test::Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Log().push_back({hwnd, message, wParam, lParam});
    auto it = Handlers().find(hwnd);
    if (it != Handlers().end() && it->second) {
        // Calls a copy, because the handler may destroy its window or install another handler,
        // either of which would otherwise destroy the function while it runs.
        Handler h = it->second;
        if (std::optional<LRESULT> r = h(hwnd, message, wParam, lParam)) return *r;
    }
    // Drops the handler with the window, so a later window given the same handle value does not
    // inherit it.
    if (message == WM_NCDESTROY) Handlers().erase(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void Win16Test::SetUp() {
    ASSERT_TRUE(w16::Start(640, 480));
    Log().clear();
    Handlers().clear();
    WNDCLASS wc{};
    wc.lpfnWndProc = Proc;
    wc.hbrBackground = static_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.hCursor = LoadCursor(0, IDC_ARROW);
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClass(&wc), 0);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kDblClass;
    ASSERT_NE(RegisterClass(&wc), 0);
}

void Win16Test::TearDown() {
    w16::ClearInput();
    // Counts before stopping win16, while what the test left behind still exists.
    w16::Census c = w16::Count();
    EXPECT_EQ(c.windows, 0) << "windows left";
    EXPECT_EQ(c.deviceContexts, 0) << "DCs not released";
    EXPECT_EQ(c.gdiObjects, 0) << "GDI objects not deleted";
    EXPECT_EQ(c.menus, 0) << "menus not destroyed";
    EXPECT_EQ(c.globalBlocks, 0) << "global blocks not freed";
    w16::Stop();
    Handlers().clear();
}

HWND Win16Test::Make(DWORD style, int x, int y, int w, int h, HWND parent, const char* title, const char* cls, int id) {
    HWND hwnd = CreateWindow(cls, title, style, x, y, w, h, parent, static_cast<HMENU>(id), 0, nullptr);
    EXPECT_NE(hwnd, 0);
    return hwnd;
}

void Win16Test::Handle(HWND hwnd, Handler handler) { Handlers()[hwnd] = std::move(handler); }

std::vector<UINT> Win16Test::MessagesOf(HWND hwnd, const std::set<UINT>& only) {
    std::vector<UINT> out;
    for (const LoggedMessage& m : Log())
        if (m.hwnd == hwnd && (only.empty() || only.count(m.message))) out.push_back(m.message);
    return out;
}

MemoryCanvas::MemoryCanvas(int width, int height) {
    dc_ = CreateCompatibleDC(0);
    bitmap_ = CreateCompatibleBitmap(dc_, width, height);
    previous_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

MemoryCanvas::~MemoryCanvas() {
    // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
    SelectObject(dc_, previous_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

std::vector<std::string> MemoryCanvas::Art(int width, int height) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += GetPixel(dc_, x, y) == RGB(255, 255, 255) ? '.' : '#';
        rows.push_back(row);
    }
    return rows;
}
