// Update regions, WM_PAINT, BeginPaint clipping, WM_SETREDRAW, the visible
// regions of window DCs, ScrollWindow and exposure.
#include "support/win16_fixture.h"

namespace {

const COLORREF kRed = RGB(255, 0, 0);
const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

class PaintingTest : public Win16Test {
protected:
    // A handler that fills the whole client area with *color on every paint.
    Handler Painter(const COLORREF* color, RECT* lastPaint = nullptr) {
        // The pointers are captured, not the values, so a test can change the colour after
        // installing the handler. What they point to must live as long as the window may paint.
        return [color, lastPaint](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (m != WM_PAINT) return std::nullopt;
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(h, &ps);
            if (lastPaint) *lastPaint = ps.rcPaint;
            RECT all;
            // Fills the whole client area even when less is invalid, so whatever keeps its old
            // colour was protected by the clipping of BeginPaint.
            GetClientRect(h, &all);
            HBRUSH b = CreateSolidBrush(*color);
            FillRect(dc, &all, b);
            DeleteObject(b);
            EndPaint(h, &ps);
            return 0;
        };
    }
    static void Fill(HWND h, COLORREF c, bool frame = false) {
        HDC dc = frame ? GetWindowDC(h) : GetDC(h);
        // Larger than the windows of these tests, so that the DC's visible region alone decides
        // which pixels change. This draws outside WM_PAINT and leaves the update region as it is.
        RECT r{0, 0, 1000, 1000};
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &r, b);
        DeleteObject(b);
        ReleaseDC(h, dc);
    }
    // Lists the windows in the order they were painted since the log was last cleared; one painted
    // twice appears twice.
    std::vector<HWND> Painted() {
        std::vector<HWND> out;
        for (const LoggedMessage& m : Log())
            if (m.message == WM_PAINT) out.push_back(m.hwnd);
        return out;
    }
};

TEST_F(PaintingTest, ParentsPaintBeforeChildrenAndUnclippedChildrenPaintAgain) {
    struct Case {
        DWORD parentStyle;
        bool childPaints;
    };
    // Without WS_CLIPCHILDREN the parent's painting goes over the child, so the child has to paint
    // again. With it the child's pixels are left alone and the child is not asked to.
    for (const Case c : {Case{0, true}, Case{WS_CLIPCHILDREN, false}}) {
        HWND p = Make(WS_POPUP | WS_VISIBLE | c.parentStyle, 0, 0, 200, 200);
        HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, p);
        w16::PumpMessages();
        // The first paints of both windows are in the log by now; clearing it leaves only those
        // caused by the InvalidateRect below.
        Log().clear();
        InvalidateRect(p, nullptr, TRUE);
        w16::PumpMessages();
        std::vector<HWND> expected{p};
        if (c.childPaints) expected.push_back(child);
        EXPECT_EQ(Painted(), expected) << "parent style " << std::hex << c.parentStyle;
        // Painted once: nothing is left to paint.
        MSG msg;
        EXPECT_FALSE(PeekMessage(&msg, 0, WM_PAINT, WM_PAINT, PM_NOREMOVE));
        DestroyWindow(p);
    }
}

TEST_F(PaintingTest, UpdateRegionCollectsInvalidAreasUntilValidated) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w16::PumpMessages();
    // The box around all three runs from the smallest left and top, 10 and 5, to 150, which is cut
    // to 100. Validating the last one leaves a and b, with right edge 40 and bottom edge 20.
    RECT a{10, 10, 20, 20}, b{30, 5, 40, 15}, outside{90, 90, 150, 150};
    InvalidateRect(w, &a, FALSE);
    InvalidateRect(w, &b, FALSE);
    InvalidateRect(w, &outside, FALSE);
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}), (std::vector<int>{10, 5, 100, 100}))
        << "the box of everything, cut to the client area";
    ValidateRect(w, &outside);
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}), (std::vector<int>{10, 5, 40, 20}));
    ValidateRect(w, nullptr);
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
    Log().clear();
    w16::PumpMessages();
    EXPECT_TRUE(Painted().empty());
    DestroyWindow(w);
}

TEST_F(PaintingTest, APaintDrawsOnlyInsideTheInvalidArea) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    COLORREF color = kRed;
    RECT paint{};
    Handle(w, Painter(&color, &paint));
    w16::PumpMessages();
    ASSERT_EQ(Pixel(50, 50), kRed);
    // The handler reads the colour through its pointer, so the next paint is blue without a new
    // handler.
    color = kBlue;
    RECT r{10, 10, 30, 20};
    InvalidateRect(w, &r, FALSE);
    w16::PumpMessages();
    EXPECT_EQ((std::vector<int>{paint.left, paint.top, paint.right, paint.bottom}), (std::vector<int>{10, 10, 30, 20}));
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    // Right and bottom edges are exclusive: for the rectangle 10, 10, 30, 20 the last blue pixel
    // is 29, 19, while x 30 and y 20 are still red.
    for (Probe p : {Probe{10, 10, kBlue}, Probe{29, 19, kBlue}, Probe{30, 15, kRed}, Probe{15, 20, kRed},
                    Probe{9, 15, kRed}, Probe{50, 50, kRed}})
        EXPECT_EQ(Pixel(p.x, p.y), p.expected) << p.x << "," << p.y;
    DestroyWindow(w);
}

TEST_F(PaintingTest, BeginPaintErasesWithTheClassBrushWhenAsked) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w16::PumpMessages();
    // Red differs from the class brush, so the erased half can be told from the untouched one.
    Fill(w, kRed);
    // Starts as TRUE, so the check for FALSE passes only if the handler ran and stored fErase.
    BOOL erase = TRUE;
    Handle(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        // The handler draws nothing itself, so any change of colour comes from the erasing done
        // within BeginPaint.
        BeginPaint(h, &ps);
        erase = ps.fErase;
        EndPaint(h, &ps);
        return 0;
    });
    RECT r{0, 0, 50, 100};
    InvalidateRect(w, &r, TRUE);
    w16::PumpMessages();
    EXPECT_FALSE(erase) << "DefWindowProc erased it";
    EXPECT_EQ(Pixel(10, 10), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(Pixel(60, 10), kRed);
    DestroyWindow(w);
}

TEST_F(PaintingTest, UpdateWindowPaintsAtOnce) {
    HWND p = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, p);
    w16::PumpMessages();
    Log().clear();
    InvalidateRect(p, nullptr, FALSE);
    // No pump follows, so the paints in the log were made during this call, the child's included,
    // and the queue has nothing left to offer.
    UpdateWindow(p);
    EXPECT_EQ(Painted(), (std::vector<HWND>{p, c}));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE));
    DestroyWindow(p);
}

TEST_F(PaintingTest, RedrawSwitchedOffNeitherPaintsNorIsDrawnInto) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    COLORREF color = kRed;
    Handle(w, Painter(&color));
    w16::PumpMessages();
    SendMessage(w, WM_SETREDRAW, FALSE, 0);
    Log().clear();
    // Invalidated while redraw is off. The area is not kept for later: switching redraw on and
    // pumping paints nothing until the window is invalidated again.
    InvalidateRect(w, nullptr, TRUE);
    w16::PumpMessages();
    EXPECT_TRUE(Painted().empty());
    Fill(w, kBlue);
    EXPECT_EQ(Pixel(50, 50), kRed) << "a DC of the window draws nothing";
    EXPECT_FALSE(IsWindowVisible(w));
    SendMessage(w, WM_SETREDRAW, TRUE, 0);
    w16::PumpMessages();
    EXPECT_TRUE(Painted().empty()) << "switching it on repaints nothing by itself";
    color = kBlue;
    InvalidateRect(w, nullptr, TRUE);
    w16::PumpMessages();
    EXPECT_EQ(Painted(), std::vector<HWND>{w});
    EXPECT_EQ(Pixel(50, 50), kBlue);
    DestroyWindow(w);
}

TEST_F(PaintingTest, AChildDrawsOnlyInsideItsParentsClientArea) {
    // The border takes one pixel on each side, so the client area is 100 by 100 and starts at 101,
    // 101 on the screen. The child runs from 50 to 150 in it, so only its first 50 pixels each way
    // can show.
    HWND p = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 100, 100, 102, 102);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, p);
    w16::PumpMessages();
    // The colour beyond the parent, whose right edge is at 202, taken before the child draws.
    COLORREF desktop = Pixel(250, 160);
    Fill(c, kBlack);
    EXPECT_EQ(Pixel(101 + 60, 101 + 60), kBlack);
    EXPECT_EQ(Pixel(101 + 99, 101 + 99), kBlack);
    EXPECT_EQ(Pixel(101 + 100, 101 + 60), RGB(0, 0, 0)) << "the parent's border";
    // Client x 110 lies inside the child, which reaches to 150, but outside the parent, so the
    // desktop's colour has to stay.
    EXPECT_EQ(Pixel(101 + 110, 101 + 60), desktop);
    HDC dc = GetDC(c);
    RECT box;
    // What remains is a single rectangle, given in the child's own coordinates and therefore
    // starting at 0, 0.
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{0, 0, 50, 50}));
    ReleaseDC(c, dc);
    DestroyWindow(p);
}

TEST_F(PaintingTest, SiblingsAboveAreSparedWhereSiblingsClip) {
    struct Case {
        DWORD style;
        COLORREF overlap;  // what the upper sibling shows after the lower one drew
    };
    // The style is set on the lower window because it is the one that draws. The lower covers 10
    // to 70 and the upper 40 to 100, so 50, 50 lies in both and 20, 20 in the lower alone.
    for (Case c : {Case{WS_CLIPSIBLINGS, kWhite}, Case{0, kBlack}}) {
        HWND p = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);
        HWND lower = Make(WS_CHILD | WS_VISIBLE | c.style, 10, 10, 60, 60, p);
        HWND upper = Make(WS_CHILD | WS_VISIBLE, 40, 40, 60, 60, p);
        w16::PumpMessages();
        Fill(lower, kBlack);
        EXPECT_EQ(Pixel(20, 20), kBlack);
        EXPECT_EQ(Pixel(50, 50), c.overlap) << "style " << std::hex << c.style;
        (void)upper;
        DestroyWindow(p);
    }
}

TEST_F(PaintingTest, ClipChildrenKeepsAParentOffItsChildren) {
    HWND p = Make(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 200, 200);
    HWND c = Make(WS_CHILD | WS_VISIBLE, 50, 50, 50, 50, p);
    // Made without WS_VISIBLE, so its place at 120 to 170 belongs to the parent's drawing.
    HWND hidden = Make(WS_CHILD, 120, 120, 50, 50, p);
    w16::PumpMessages();
    Fill(p, kBlack);
    EXPECT_EQ(Pixel(10, 10), kBlack);
    EXPECT_EQ(Pixel(60, 60), kWhite);
    EXPECT_EQ(Pixel(130, 130), kBlack) << "a hidden child takes nothing away";
    // Nor does a child under a hidden parent draw anything.
    HWND inner = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, hidden);
    // The inner window has WS_VISIBLE itself, but its parent is hidden, so the black the top
    // window drew there stays.
    Fill(inner, kRed);
    EXPECT_EQ(Pixel(130, 130), kBlack);
    (void)c;
    DestroyWindow(p);
}

TEST_F(PaintingTest, MovingAWindowRepaintsWhatItUncovered) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    COLORREF color = kRed;
    Handle(w, Painter(&color));
    w16::PumpMessages();
    ASSERT_EQ(Pixel(50, 50), kRed);
    // The window leaves its old place entirely, so 50, 50 has to show the desktop again while 250,
    // 50 shows the window.
    MoveWindow(w, 200, 0, 100, 100, TRUE);
    w16::PumpMessages();
    EXPECT_EQ(Pixel(50, 50), GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(Pixel(250, 50), kRed);
    ShowWindow(w, SW_HIDE);
    w16::PumpMessages();
    EXPECT_EQ(Pixel(250, 50), GetSysColor(COLOR_BACKGROUND));
    DestroyWindow(w);
}

TEST_F(PaintingTest, ScrollWindowMovesPixelsAndInvalidatesWhatIsLeft) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    Handle(w, [&](HWND h, UINT m, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (m != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        // Row y is drawn with red value y, so the colour of a pixel tells which row it was painted
        // for.
        for (int y = 0; y < 100; ++y) {
            HPEN pen = CreatePen(PS_SOLID, 1, RGB(y, 0, 0));
            HGDIOBJ old = SelectObject(dc, pen);
            MoveTo(dc, 0, y);
            LineTo(dc, 100, y);
            // The old pen goes back in before the delete, since a pen must not be deleted while it
            // is selected into a DC.
            SelectObject(dc, old);
            DeleteObject(pen);
        }
        EndPaint(h, &ps);
        return 0;
    });
    w16::PumpMessages();
    ASSERT_EQ(Pixel(5, 30), RGB(30, 0, 0));
    // Moves the picture up by ten rows, so row 30 shows what row 40 had and row 89 what row 99
    // had. Both are read before the next pump, which shows that the pixels were moved and not
    // painted anew.
    ScrollWindow(w, 0, -10, nullptr, nullptr);
    EXPECT_EQ(Pixel(5, 30), RGB(40, 0, 0));
    EXPECT_EQ(Pixel(5, 89), RGB(99, 0, 0));
    RECT u;
    ASSERT_TRUE(GetUpdateRect(w, &u, FALSE));
    EXPECT_EQ((std::vector<int>{u.left, u.top, u.right, u.bottom}), (std::vector<int>{0, 90, 100, 100}));
    w16::PumpMessages();
    // The paint fills the uncovered strip from 90 to 100 with its proper rows. Row 30 keeps 40,
    // because the handler's line for that row falls outside the invalid area.
    EXPECT_EQ(Pixel(5, 95), RGB(95, 0, 0));
    EXPECT_EQ(Pixel(5, 30), RGB(40, 0, 0));
    DestroyWindow(w);
}

TEST_F(PaintingTest, TheCaptionShowsWhetherItsWindowIsActive) {
    DWORD style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME;
    HWND a = Make(style, 0, 0, 150, 100, 0, "A");
    HWND b = Make(style, 200, 0, 150, 100, 0, "B");
    w16::PumpMessages();
    // The pixels are read without a pump in between, so both captions have to be redrawn during
    // the call.
    SetActiveWindow(a);
    // A point of the caption away from the centred title.
    EXPECT_EQ(Pixel(10, 10), GetSysColor(COLOR_ACTIVECAPTION));
    EXPECT_EQ(Pixel(210, 10), GetSysColor(COLOR_INACTIVECAPTION));
    SetActiveWindow(b);
    EXPECT_EQ(Pixel(10, 10), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(Pixel(210, 10), GetSysColor(COLOR_ACTIVECAPTION));
    DestroyWindow(a);
    DestroyWindow(b);
}

TEST_F(PaintingTest, RepaintScreenDrawsEverythingAgain) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 100, 100);
    COLORREF color = kRed;
    Handle(w, Painter(&color));
    w16::PumpMessages();
    HDC screen = GetDC(0);
    RECT all{0, 0, 640, 480};
    // Blackens the whole screen behind the windows' backs; nothing is invalidated by it, so a pump
    // alone has no cause to repaint.
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(0, screen);
    ASSERT_EQ(Pixel(150, 150), kBlack);
    // No pump follows, so both the desktop and the window have to be painted by the time this
    // returns.
    w16::RepaintScreen();
    EXPECT_EQ(Pixel(10, 10), GetSysColor(COLOR_BACKGROUND));
    EXPECT_EQ(Pixel(150, 150), kRed);
    DestroyWindow(w);
}

}  // namespace
