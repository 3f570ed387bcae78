// The screen and its PNG export, the draw journal, the census and stopping.
#include "support/win16_fixture.h"

#include "support/host_fixture.h"

#include <cairo.h>

namespace {

// Checks what can be observed from outside the drawing calls: the pictures saved as PNG, the
// journal of calls, the counts of live objects, and the effect of Stop and Start. The PNG tests
// draw, save, load the file again with cairo and compare it with the screen or known colours. The
// later tests stop the whole environment in mid-test, after which earlier handles are dead, and
// start it again to look at what is left.
class ScreenTest : public Win16Test {};

// Cairo keeps a pixel as a 32-bit word with red in bits 16 to 23 and blue lowest, while a COLORREF
// has red lowest, so the channels are taken apart and put together again. Rows are stride bytes
// apart, which may be more than width * 4. x and y must lie within the image.
COLORREF PngPixel(cairo_surface_t* png, int x, int y) {
    auto* data = cairo_image_surface_get_data(png);
    int stride = cairo_image_surface_get_stride(png);
    uint32_t p = *reinterpret_cast<uint32_t*>(data + y * stride + x * 4);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

TEST_F(ScreenTest, TheScreenSurvivesARoundTripThroughPng) {
    TempDir dir;
    HDC screen = GetDC(0);
    for (int i = 0; i < 50; ++i) SetPixel(screen, 10 + i, 20 + i % 7, RGB(i * 5, 255 - i, i * 3));
    ReleaseDC(0, screen);
    ASSERT_TRUE(w16::SaveScreenPng(dir.file("screen.png")));
    cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("screen.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(png), 640);
    EXPECT_EQ(cairo_image_surface_get_height(png), 480);
    int differing = 0;
    // Every third row is enough to catch a shifted or swapped picture at a third of the cost.
    for (int y = 0; y < 480; y += 3)
        for (int x = 0; x < 640; ++x) differing += PngPixel(png, x, y) != w16::ScreenPixel(x, y);
    // The loop above would accept a file and a screen that are wrong in the same way, so the drawn
    // points are also held against the colours asked for, on the skipped rows too.
    for (int i = 0; i < 50; ++i) differing += PngPixel(png, 10 + i, 20 + i % 7) != RGB(i * 5, 255 - i, i * 3);
    EXPECT_EQ(differing, 0);
    cairo_surface_destroy(png);
    EXPECT_FALSE(w16::SaveScreenPng(dir.file("no/such/dir/x.png")));
}

TEST_F(ScreenTest, AWindowsPngHoldsTheWindowWithItsFrame) {
    TempDir dir;
    HWND w = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 30, 40, 50, 20);
    w16::PumpMessages();
    ASSERT_TRUE(w16::SaveWindowPng(w, dir.file("w.png")));
    cairo_surface_t* png = cairo_image_surface_create_from_png(dir.file("w.png").c_str());
    ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS);
    // The file has the window's outer size, so the border lies inside the 50 x 20 pixels.
    EXPECT_EQ(cairo_image_surface_get_width(png), 50);
    EXPECT_EQ(cairo_image_surface_get_height(png), 20);
    EXPECT_EQ(PngPixel(png, 0, 0), RGB(0, 0, 0)) << "the border";
    EXPECT_EQ(PngPixel(png, 10, 10), GetSysColor(COLOR_WINDOW));
    cairo_surface_destroy(png);
    EXPECT_FALSE(w16::SaveWindowPng(0, dir.file("none.png")));
    DestroyWindow(w);
    EXPECT_EQ(w16::ScreenPixel(-1, 5), 0u);
    // The screen is 640 wide, so 640 is the first column outside. The 0 returned there equals
    // black, so a caller cannot tell the two apart.
    EXPECT_EQ(w16::ScreenPixel(640, 5), 0u);
}

TEST_F(ScreenTest, TheJournalRecordsDrawingCallsOneLineEach) {
    HWND w = Make(WS_POPUP | WS_VISIBLE | WS_CAPTION, 0, 0, 100, 100, 0, "Journal");
    w16::PumpMessages();
    HDC dc = GetDC(w);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    w16::EnableDrawJournal(true);
    // Clearing after switching on makes the list start empty, whatever was recorded before.
    w16::ClearDrawJournal();
    HGDIOBJ old = SelectObject(dc, pen);
    MoveTo(dc, 1, 2);
    LineTo(dc, 10, 20);
    RECT r{0, 0, 10, 10};
    FillRect(dc, &r, brush);
    RECT inv{4, 0, 30, 18};
    InvertRect(dc, &inv);
    SetTextColor(dc, RGB(255, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    ExtTextOut(dc, 4, 2, 0, nullptr, "Name", 4, nullptr);
    ExtTextOut(dc, 4, 2, ETO_OPAQUE | ETO_CLIPPED, &r, "a\"b", 3, nullptr);
    SelectObject(dc, old);
    // The window manager's own drawing is not the caller's: a frame repaint adds nothing.
    SetWindowText(w, "Other");
    w16::EnableDrawJournal(false);
    // Drawn after the journal is off, this line must not appear below, while the entries already
    // made stay readable.
    LineTo(dc, 0, 0);
    auto n = [](unsigned v) { return std::to_string(v); };
    std::string d = n(dc);
    // Entries come in call order, with handles as numbers. Flags and a rectangle are written only
    // when the call has them, and a quote within the text gets a backslash.
    EXPECT_EQ(w16::DrawJournal(), (std::vector<std::string>{
                                      "SelectObject(dc=" + d + ", pen=" + n(pen) + ")",
                                      "MoveTo(dc=" + d + ", 1, 2)",
                                      "LineTo(dc=" + d + ", 10, 20)",
                                      "FillRect(dc=" + d + ", 0,0,10,10, brush=" + n(brush) + ")",
                                      "InvertRect(dc=" + d + ", 4,0,30,18)",
                                      "SetTextColor(dc=" + d + ", RGB(255,0,0))",
                                      "SetBkMode(dc=" + d + ", TRANSPARENT)",
                                      "ExtTextOut(dc=" + d + ", 4, 2, \"Name\")",
                                      "ExtTextOut(dc=" + d + ", 4, 2, \"a\\\"b\", opaque, clipped, rect=0,0,10,10)",
                                      "SelectObject(dc=" + d + ", pen=" + n(static_cast<unsigned>(old)) + ")",
                                  }));
    w16::ClearDrawJournal();
    EXPECT_TRUE(w16::DrawJournal().empty());
    ReleaseDC(w, dc);
    DeleteObject(pen);
    DeleteObject(brush);
    DestroyWindow(w);
}

TEST_F(ScreenTest, TheCensusCountsWhatIsAliveAndStopCleansUp) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    HDC dc = GetDC(w);
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 100);
    HMENU menu = CreateMenu();
    w16::Census c = w16::Count();
    EXPECT_EQ(c.windows, 1);
    EXPECT_EQ(c.deviceContexts, 1);
    EXPECT_EQ(c.gdiObjects, 1);
    EXPECT_EQ(c.globalBlocks, 1);
    EXPECT_EQ(c.menus, 1);
    DestroyWindow(w);
    EXPECT_EQ(w16::Count().deviceContexts, 1) << "a DC never released stays counted after its window";
    EXPECT_EQ(GlobalSize(block), 100u);
    // Stopping destroys whatever is left; starting again begins empty.
    w16::Stop();
    EXPECT_FALSE(w16::Started());
    ASSERT_TRUE(w16::Start(640, 480));
    c = w16::Count();
    // One sum covers the five kinds: the window's DC, the pen, the block and the menu were not
    // freed by the test, so Stop must have done it.
    EXPECT_EQ(c.windows + c.deviceContexts + c.gdiObjects + c.globalBlocks + c.menus, 0);
    // A handle from before the restart is no longer valid, so its size is 0 rather than 100.
    EXPECT_EQ(GlobalSize(block), 0u);
    (void)dc;
    (void)pen;
    (void)menu;
    EXPECT_FALSE(w16::Start(640, 480)) << "already started";
}

TEST_F(ScreenTest, StopCopesWithProceduresThatMisbehaveOnTheWayOut) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    Handle(w, [](HWND, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // A new window while the old ones are torn down.
        if (m == WM_DESTROY) CreateWindow(kClass, "late", WS_POPUP, 0, 0, 5, 5, 0, 0, 0, nullptr);
        return std::nullopt;
    });
    w16::Stop();
    ASSERT_TRUE(w16::Start(640, 480));
    EXPECT_EQ(w16::Count().windows, 0);
}

}  // namespace
