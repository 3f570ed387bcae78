// A device context of the whole screen for drawing tests, and its pixels.
// A fixture opens it after the host has started and closes it before the
// leak check.
#pragma once

#include <win16/headless.h>
#include <win16/windows.h>

class ScreenDC {
public:
    enum class Open { Now, Later };
    explicit ScreenDC(Open when = Open::Now) {
        if (when == Open::Now) open();
    }
    ~ScreenDC() { close(); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;

    void open() {
        if (!dc_) dc_ = GetDC(0);
    }
    void close() {
        if (dc_) ReleaseDC(0, dc_);
        dc_ = 0;
    }
    operator HDC() const { return dc_; }

    void Fill(const RECT& r, COLORREF colour) const {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    static COLORREF Pixel(int x, int y) { return w16::ScreenPixel(x, y) & 0xFFFFFF; }

private:
    HDC dc_ = 0;
};
