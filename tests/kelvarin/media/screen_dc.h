// A device context of the whole screen for drawing tests, and its pixels.
#pragma once

#include <win16/headless.h>
#include <win16/windows.h>

class ScreenDC {
public:
    ScreenDC() : dc_(GetDC(0)) {}
    ~ScreenDC() { ReleaseDC(0, dc_); }
    ScreenDC(const ScreenDC&) = delete;
    ScreenDC& operator=(const ScreenDC&) = delete;
    operator HDC() const { return dc_; }

    void Fill(const RECT& r, COLORREF colour) const {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc_, &r, brush);
        DeleteObject(brush);
    }
    static COLORREF Pixel(int x, int y) { return w16::ScreenPixel(x, y) & 0xFFFFFF; }

private:
    HDC dc_;
};
