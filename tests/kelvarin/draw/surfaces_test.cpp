// Backgrounds and clipping of device contexts.
#include "support/host_fixture.h"
#include "support/screen_dc.h"

#include <kelvarin/kelvarin.h>

namespace {

using SurfacesTest = HostTest;

TEST_F(SurfacesTest, EraseFillsWithTheWindowColour) {
    ScreenDC dc;
    EXPECT_TRUE(HostIsScreenDC(dc));
    // A colour unlike the window's, so that erased and untouched pixels can be told apart.
    dc.Fill(RECT{0, 0, 100, 100}, RGB(1, 2, 3));
    const RECT r = {10, 10, 20, 20};
    HostEraseRect(dc, &r);
    // The mask keeps the three colour bytes, the form in which RGB builds its values.
    EXPECT_EQ(ScreenDC::Pixel(10, 10), GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    // Right and bottom are exclusive: 19 is the last pixel erased, 20 the first one left.
    EXPECT_EQ(ScreenDC::Pixel(20, 20), RGB(1, 2, 3));
    HRGN region = CreateRectRgn(30, 30, 40, 40);
    HostEraseRgn(dc, region);
    // The test created the region, so it deletes it once the host has used it.
    DeleteObject(region);
    EXPECT_EQ(ScreenDC::Pixel(35, 35), GetSysColor(COLOR_WINDOW) & 0xFFFFFF);
    EXPECT_EQ(ScreenDC::Pixel(40, 35), RGB(1, 2, 3));
}

TEST_F(SurfacesTest, TheClassBackgroundOfAWindow) {
    HBRUSH own = CreateSolidBrush(RGB(10, 20, 30));
    struct Case {
        const char* name;
        // As in WNDCLASS, this is a system colour index plus one, a real brush, or 0. For 0 the
        // host is expected to fall back to the window colour.
        HBRUSH brush;
        COLORREF expected;
    };
    const Case cases[] = {
        {"KvSysColour", static_cast<HBRUSH>(COLOR_APPWORKSPACE + 1), GetSysColor(COLOR_APPWORKSPACE) & 0xFFFFFF},
        {"KvOwnBrush", own, RGB(10, 20, 30)},
        {"KvNoBrush", 0, GetSysColor(COLOR_WINDOW) & 0xFFFFFF},
    };
    ScreenDC dc;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.hInstance = HostGetInstance();
        wc.hbrBackground = c.brush;
        // The brush belongs to the class, so each case registers a class of its own.
        wc.lpszClassName = c.name;
        ASSERT_NE(RegisterClass(&wc), 0);
        // The window lacks WS_VISIBLE, so the pixels read below come from the host's drawing into
        // dc.
        HWND window = CreateWindow(c.name, "", WS_POPUP, 0, 0, 50, 50, 0, 0, HostGetInstance(), nullptr);
        ASSERT_NE(window, 0);
        dc.Fill(RECT{0, 0, 100, 100}, RGB(1, 2, 3));
        const RECT r = {5, 5, 15, 15};
        HostFillBackground(window, dc, &r);
        EXPECT_EQ(ScreenDC::Pixel(5, 5), c.expected);
        EXPECT_EQ(ScreenDC::Pixel(15, 15), RGB(1, 2, 3));
        // A class can't be unregistered while a window of it exists, hence this order.
        DestroyWindow(window);
        UnregisterClass(c.name, HostGetInstance());
    }
    DeleteObject(own);
}

TEST_F(SurfacesTest, SettingAClipRectangleReplacesTheClip) {
    ScreenDC dc;
    dc.Fill(RECT{0, 0, 100, 100}, RGB(1, 2, 3));
    const RECT first = {10, 10, 20, 20};
    HostSetClipRect(dc, &first);
    RECT got{};
    HostGetClipRect(dc, &got);
    EXPECT_TRUE(EqualRect(&got, &first));
    // The fill covers the whole area, but the clip lets it reach pixels 10 to 19 on each axis.
    dc.Fill(RECT{0, 0, 100, 100}, RGB(200, 0, 0));
    EXPECT_EQ(ScreenDC::Pixel(10, 10), RGB(200, 0, 0));
    EXPECT_EQ(ScreenDC::Pixel(20, 20), RGB(1, 2, 3));
    // A second rectangle outside the first still draws: it replaces, it does not intersect.
    const RECT second = {30, 30, 40, 40};
    HostSetClipRect(dc, &second);
    dc.Fill(RECT{0, 0, 100, 100}, RGB(0, 200, 0));
    EXPECT_EQ(ScreenDC::Pixel(35, 35), RGB(0, 200, 0));
    // Red from the first clip survives, since (15, 15) lies outside the second.
    EXPECT_EQ(ScreenDC::Pixel(15, 15), RGB(200, 0, 0));
    HostGetClipRect(dc, &got);
    EXPECT_TRUE(EqualRect(&got, &second));
}

TEST_F(SurfacesTest, EmptyRectangles) {
    // In order: all zero, no width, no height, and inside out with right 5 less than left 9
    // although the height is 4.
    const RECT cases[] = {{0, 0, 0, 0}, {5, 5, 5, 9}, {5, 5, 9, 5}, {9, 0, 5, 4}};
    for (const RECT& r : cases) EXPECT_TRUE(HostIsRectEmpty(&r));
    const RECT full = {0, 0, 1, 1};
    EXPECT_FALSE(HostIsRectEmpty(&full));
}

TEST_F(SurfacesTest, APrinterIsNotTheScreen) {
    TempDir dir;
    w16::PrinterSettings settings;
    // The output goes to a file in a temporary directory.
    settings.outputPath = dir.file("out.pdf");
    w16::SetPrinter(settings);
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    // PD_RETURNDC makes PrintDlg hand back a device context in hDC, which the caller must delete.
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    ASSERT_NE(pd.hDC, 0);
    EXPECT_FALSE(HostIsScreenDC(pd.hDC));
    DeleteDC(pd.hDC);
    // Both blocks are global memory that passes to the caller, and either may be null.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
}

}  // namespace
