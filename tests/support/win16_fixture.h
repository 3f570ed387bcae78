// The fixture of the win16 tests: a started win16 with a 640 x 480
// screen, a test window class whose procedure logs every message, and at the
// end a census check that the scenario left no window, DC, GDI object, menu
// or global block behind.
#pragma once

#include <gtest/gtest.h>
#include <win16/headless.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A window procedure's own answer to a message; nullopt leaves it to DefWindowProc.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class Win16Test : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static constexpr const char* kClass = "test";
    static constexpr const char* kDblClass = "testdbl";

    // A window of the logging class; handlers answer messages before DefWindowProc.
    HWND Make(DWORD style, int x, int y, int w, int h, HWND parent = 0, const char* title = "",
              const char* cls = kClass, int id = 0);
    void Handle(HWND hwnd, Handler handler);

    static std::vector<LoggedMessage>& Log();
    // The messages one window received, in order, among those asked for (all when empty).
    static std::vector<UINT> MessagesOf(HWND hwnd, const std::set<UINT>& only = {});
    static LRESULT Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Screen pixels as COLORREF.
    static COLORREF Pixel(int x, int y) { return w16::ScreenPixel(x, y); }
};

inline int16_t LoX(LPARAM l) { return static_cast<int16_t>(LOWORD(static_cast<DWORD>(l))); }
inline int16_t HiY(LPARAM l) { return static_cast<int16_t>(HIWORD(static_cast<DWORD>(l))); }

// A memory DC with a white bitmap, released on every path.
class MemoryCanvas {
public:
    MemoryCanvas(int width, int height);
    ~MemoryCanvas();
    MemoryCanvas(const MemoryCanvas&) = delete;
    MemoryCanvas& operator=(const MemoryCanvas&) = delete;
    HDC dc() const { return dc_; }
    // The picture as rows of '#' (not white) and '.' (white).
    std::vector<std::string> Art(int width, int height) const;

private:
    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ previous_ = 0;
};
