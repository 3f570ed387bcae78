// Lines, pens and raster operations, rectangles, inversion and focus frames.
#include "support/win16_fixture.h"

namespace {

// Checks exactly which pixels GDI line, frame and fill calls touch. A typical test draws into the
// DC of a small MemoryCanvas and compares it with rows of characters from Art or with colours from
// GetPixel; the inverted frame is tried on a window instead, against a snapshot of its pixels. The
// selected pen and brush are state of the DC, so code that creates a pen selects another one back
// before deleting it. The test of selected objects shows why: a pen still in use refuses deletion.
class LinesTest : public Win16Test {};

// One line from (x0, y0) to (x1, y1) with a black pen of the given width, and the canvas expected
// after it: '#' is black, '.' is white.
struct LineCase {
    const char* what;
    int x0, y0, x1, y1, width;
    std::vector<std::string> art;  // the top-left 12 x 10 pixels afterwards
};

// The end point is left out whichever way the line runs: 2 to 6 paints x 2 to 5, while 6 to 2
// paints x 6 to 3. A 3-wide pen paints a 3 x 3 block around each point of the thin line, so 3 to 8
// has centres 3 to 7 and covers x 2 to 8. With equal start and end there is no centre, hence no
// pixel even for a wide pen.
TEST_F(LinesTest, LineToStopsShortOfItsEndPointAndWidePensCentreOnTheLine) {
    const LineCase cases[] = {
        {"horizontal", 2, 5, 6, 5, 1,
         {"............", "............", "............", "............", "............",
          "..####......", "............", "............", "............", "............"}},
        {"leftwards", 6, 5, 2, 5, 1,
         {"............", "............", "............", "............", "............",
          "...####.....", "............", "............", "............", "............"}},
        {"vertical", 3, 1, 3, 4, 1,
         {"............", "...#........", "...#........", "...#........", "............",
          "............", "............", "............", "............", "............"}},
        {"diagonal", 0, 0, 4, 4, 1,
         {"#...........", ".#..........", "..#.........", "...#........", "............",
          "............", "............", "............", "............", "............"}},
        {"shallow", 0, 0, 4, 2, 1,
         {"#...........", ".##.........", "...#........", "............", "............",
          "............", "............", "............", "............", "............"}},
        {"a zero-width pen draws one pixel wide", 1, 8, 5, 8, 0,
         {"............", "............", "............", "............", "............",
          "............", "............", "............", ".####.......", "............"}},
        {"horizontal, 3 wide", 3, 5, 8, 5, 3,
         {"............", "............", "............", "............", "..#######...",
          "..#######...", "..#######...", "............", "............", "............"}},
        {"vertical, 3 wide", 5, 3, 5, 8, 3,
         {"............", "............", "....###.....", "....###.....", "....###.....",
          "....###.....", "....###.....", "....###.....", "....###.....", "............"}},
        {"diagonal, 3 wide", 3, 3, 6, 6, 3,
         {"............", "............", "..###.......", "..####......", "..#####.....",
          "...####.....", "....###.....", "............", "............", "............"}},
        {"a point draws nothing", 4, 4, 4, 4, 3,
         {"............", "............", "............", "............", "............",
          "............", "............", "............", "............", "............"}},
    };
    for (const LineCase& c : cases) {
        MemoryCanvas canvas(12, 10);
        HPEN pen = CreatePen(PS_SOLID, c.width, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(canvas.dc(), pen);
        MoveTo(canvas.dc(), c.x0, c.y0);
        EXPECT_TRUE(LineTo(canvas.dc(), c.x1, c.y1));
        // The position moves to the end point although that pixel is not painted, so a following
        // LineTo would start there and paint it.
        EXPECT_EQ(GetCurrentPosition(canvas.dc()), MAKELONG(c.x1, c.y1)) << c.what;
        // The old pen goes back first, because DeleteObject refuses a pen that is still selected.
        SelectObject(canvas.dc(), old);
        DeleteObject(pen);
        EXPECT_EQ(canvas.Art(12, 10), c.art) << c.what;
    }
}

TEST_F(LinesTest, ANullPenDrawsNothing) {
    MemoryCanvas canvas(8, 8);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    MoveTo(canvas.dc(), 0, 0);
    LineTo(canvas.dc(), 7, 7);
    EXPECT_EQ(canvas.Art(8, 8), std::vector<std::string>(8, "........"));
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST_F(LinesTest, EveryBinaryRasterOperationCombinesPenAndScreenAsNamed) {
    // In each channel these colours pair pen and screen bits in all four ways: red 0xF0 over 0xCC
    // holds 1-1, 1-0, 0-1 and 0-0, two bits of each. Operations that differ for one pairing
    // therefore differ in colour: red becomes 0x3C with XOR and 0xC0 with AND.
    const COLORREF pen = RGB(0xF0, 0x3C, 0x0F), dst = RGB(0xCC, 0xAA, 0x55);
    struct Case {
        int rop;
        COLORREF (*result)(COLORREF p, COLORREF d);
    };
    const Case cases[] = {
        {R2_BLACK, [](COLORREF, COLORREF) -> COLORREF { return 0; }},
        {R2_NOTMERGEPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~(p | d); }},
        {R2_MASKNOTPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~p & d; }},
        {R2_NOTCOPYPEN, [](COLORREF p, COLORREF) -> COLORREF { return ~p; }},
        {R2_MASKPENNOT, [](COLORREF p, COLORREF d) -> COLORREF { return p & ~d; }},
        {R2_NOT, [](COLORREF, COLORREF d) -> COLORREF { return ~d; }},
        {R2_XORPEN, [](COLORREF p, COLORREF d) -> COLORREF { return p ^ d; }},
        {R2_NOTMASKPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~(p & d); }},
        {R2_MASKPEN, [](COLORREF p, COLORREF d) -> COLORREF { return p & d; }},
        {R2_NOTXORPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~(p ^ d); }},
        {R2_NOP, [](COLORREF, COLORREF d) -> COLORREF { return d; }},
        {R2_MERGENOTPEN, [](COLORREF p, COLORREF d) -> COLORREF { return ~p | d; }},
        {R2_COPYPEN, [](COLORREF p, COLORREF) -> COLORREF { return p; }},
        {R2_MERGEPENNOT, [](COLORREF p, COLORREF d) -> COLORREF { return p | ~d; }},
        {R2_MERGEPEN, [](COLORREF p, COLORREF d) -> COLORREF { return p | d; }},
        {R2_WHITE, [](COLORREF, COLORREF) -> COLORREF { return 0xFFFFFF; }},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(4, 1);
        SetPixel(canvas.dc(), 0, 0, dst);
        HPEN p = CreatePen(PS_SOLID, 1, pen);
        HGDIOBJ old = SelectObject(canvas.dc(), p);
        // SetROP2 returns the mode it replaces, which on a new DC is R2_COPYPEN.
        EXPECT_EQ(SetROP2(canvas.dc(), c.rop), R2_COPYPEN);
        MoveTo(canvas.dc(), 0, 0);
        // The end point is left out, so this paints just the pixel at (0, 0).
        LineTo(canvas.dc(), 1, 0);
        // The ~ in some of the formulas also sets the top byte, which holds no colour, so the mask
        // drops it.
        EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), c.result(pen, dst) & 0xFFFFFF) << "R2 " << c.rop;
        SelectObject(canvas.dc(), old);
        DeleteObject(p);
    }
}

// The frame of a drop target: four inverted lines of a 3-pixel pen that leave the corners open.
void DropFrame(HDC dc, int l, int t, int r, int b) {
    // R2_NOT ignores the pen's colour and inverts what is there, so a second call with the same
    // corners undoes the first. Strips that overlapped would flip pixels back within one call and
    // leave holes in the frame, so the offsets below keep the four apart.
    int oldRop = SetROP2(dc, R2_NOT);
    HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    // With corners 5, 5, 50, 30 the centres run from x 6 to 47, which the pen widens to x 5 to 48,
    // y 4 to 6. The right strip then starts below it and covers x 47 to 49, y 7 to 28.
    MoveTo(dc, l + 1, t);
    LineTo(dc, r - 2, t);
    MoveTo(dc, r - 2, t + 3);
    LineTo(dc, r - 2, b - 2);
    // Drawn leftwards, the bottom strip covers x 6 to 46, y 27 to 29; the left one, drawn upwards,
    // covers x 5 to 7, y 8 to 26.
    MoveTo(dc, r - 5, b - 2);
    LineTo(dc, l + 1, b - 2);
    MoveTo(dc, l + 1, b - 5);
    LineTo(dc, l + 1, t + 3);
    SelectObject(dc, old);
    DeleteObject(pen);
    SetROP2(dc, oldRop);
}

TEST_F(LinesTest, AnInvertedWideFrameDrawnTwiceLeavesEveryPixelAsItWas) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 60, 40);
    w16::PumpMessages();
    HDC dc = GetDC(w);
    // Colours that change with position reveal a pixel that was not restored. The factors keep red
    // and green within a byte: 59 * 4 is 236 and 39 * 6 is 234.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) SetPixel(dc, x, y, RGB(x * 4, y * 6, (x * y) & 0xFF));
    std::vector<COLORREF> before;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) before.push_back(Pixel(x, y));
    const int l = 5, t = 5, r = 50, b = 30;
    DropFrame(dc, l, t, r, b);
    auto inverted = [&](int x, int y) { return Pixel(x, y) == (~before[static_cast<size_t>(y * 60 + x)] & 0xFFFFFF); };
    auto unchanged = [&](int x, int y) { return Pixel(x, y) == before[static_cast<size_t>(y * 60 + x)]; };
    // Edges and ends of the strips: (5, 4) starts the top one, (49, 7) and (49, 28) bound the
    // right one, and (5, 8) is the upper end of the left one.
    for (auto [x, y] : {std::pair{l, t - 1}, std::pair{r - 2, t + 1}, std::pair{r - 1, t + 2}, std::pair{r - 1, b - 2},
                        std::pair{l + 1, b - 1}, std::pair{l, t + 3}, std::pair{20, t}})
        EXPECT_TRUE(inverted(x, y)) << x << "," << y;
    // Pixels just outside: (5, 7) is the gap between the top and left strips, (49, 6) lies past
    // the end of the top one, (20, 7) below it and (4, 5) to its left.
    for (auto [x, y] : {std::pair{l, t + 2}, std::pair{r - 1, t + 1}, std::pair{20, t + 2}, std::pair{l - 1, t}})
        EXPECT_TRUE(unchanged(x, y)) << x << "," << y;
    DropFrame(dc, l, t, r, b);
    ReleaseDC(w, dc);
    int differing = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 60; ++x) differing += !unchanged(x, y);
    EXPECT_EQ(differing, 0);
    DestroyWindow(w);
}

TEST_F(LinesTest, AFocusRectangleIsDottedAndRemovedByDrawingItAgain) {
    MemoryCanvas canvas(8, 6);
    RECT r{1, 1, 7, 5};
    DrawFocusRect(canvas.dc(), &r);
    // The frame runs over x 1 to 6 and y 1 to 4, and its pixels with an even x + y are inverted:
    // (1, 1) and (6, 2) are, (1, 2) is not.
    EXPECT_EQ(canvas.Art(8, 6), (std::vector<std::string>{"........", ".#.#.#..", "......#.", ".#......",
                                                           "..#.#.#.", "........"}));
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.Art(8, 6), std::vector<std::string>(6, "........"));
}

// The rectangle 1, 1, 9, 7 has its frame on x 1 to 8 and y 1 to 6. Without a pen the fill does not
// grow into the whole frame: it covers x 1 to 7 and y 1 to 5, a pixel less at the right and
// bottom. A 3-wide pen is centred on the frame, so it reaches x 0 to 9 and leaves only x 3 to 6, y
// 3 to 4 to the brush.
TEST_F(LinesTest, RectanglesFrameWithThePenAndFillWithTheBrush) {
    struct Case {
        const char* what;
        int pen;    // stock pen
        int brush;  // stock brush
        int width;  // a created pen of this width when not 0
        std::vector<std::string> art;
    };
    const Case cases[] = {
        {"black pen, gray brush", BLACK_PEN, GRAY_BRUSH, 0,
         {"..........", ".########.", ".#++++++#.", ".#++++++#.", ".#++++++#.", ".#++++++#.", ".########.",
          ".........."}},
        {"null pen", NULL_PEN, GRAY_BRUSH, 0,
         {"..........", ".+++++++..", ".+++++++..", ".+++++++..", ".+++++++..", ".+++++++..", "..........",
          ".........."}},
        {"null brush", BLACK_PEN, NULL_BRUSH, 0,
         {"..........", ".########.", ".#......#.", ".#......#.", ".#......#.", ".#......#.", ".########.",
          ".........."}},
        {"3-wide pen", BLACK_PEN, GRAY_BRUSH, 3,
         {"##########", "##########", "##########", "###++++###", "###++++###", "##########", "##########",
          "##########"}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(10, 8);
        // A width other than 0 takes precedence over the stock pen of the case, and only such a
        // pen is deleted below.
        HPEN pen = c.width ? CreatePen(PS_SOLID, c.width, 0) : 0;
        HGDIOBJ oldPen = SelectObject(canvas.dc(), pen ? pen : GetStockObject(c.pen));
        HGDIOBJ oldBrush = SelectObject(canvas.dc(), GetStockObject(c.brush));
        Rectangle(canvas.dc(), 1, 1, 9, 7);
        std::vector<std::string> art;
        for (int y = 0; y < 8; ++y) {
            std::string row;
            for (int x = 0; x < 10; ++x) {
                COLORREF p = GetPixel(canvas.dc(), x, y);
                row += p == RGB(255, 255, 255) ? '.' : p == RGB(0, 0, 0) ? '#' : '+';
            }
            art.push_back(row);
        }
        EXPECT_EQ(art, c.art) << c.what;
        SelectObject(canvas.dc(), oldPen);
        SelectObject(canvas.dc(), oldBrush);
        if (pen) DeleteObject(pen);
    }
}

TEST_F(LinesTest, FillFrameAndInvertWorkOnTheirRectanglesOnly) {
    MemoryCanvas canvas(8, 6);
    RECT frame{0, 0, 8, 6}, fill{2, 2, 4, 4}, invert{3, 1, 6, 3};
    FrameRect(canvas.dc(), &frame, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    FillRect(canvas.dc(), &fill, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // The fill and this rectangle share (3, 2), which turns from black to white, while x 3 to 5 of
    // row 1 turn from white to black.
    InvertRect(canvas.dc(), &invert);
    EXPECT_EQ(canvas.Art(8, 6), (std::vector<std::string>{"########", "#..###.#", "#.#.##.#", "#.##...#", "#......#",
                                                           "########"}));
    // A rectangle whose right or bottom lies before its left or top is empty.
    RECT backwards{6, 4, 1, 5}, flat{1, 4, 6, 4};
    FillRect(canvas.dc(), &backwards, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    InvertRect(canvas.dc(), &flat);
    // Row 4 is where both rectangles would show if their edges were put in order or their height
    // rounded up.
    EXPECT_EQ(canvas.Art(8, 6)[4], "#......#");
}

TEST_F(LinesTest, StockBrushesHaveTheirGreys) {
    struct Case {
        int brush;
        COLORREF color;
    };
    for (Case c : {Case{WHITE_BRUSH, RGB(255, 255, 255)}, Case{LTGRAY_BRUSH, RGB(192, 192, 192)},
                   Case{GRAY_BRUSH, RGB(128, 128, 128)}, Case{DKGRAY_BRUSH, RGB(64, 64, 64)},
                   Case{BLACK_BRUSH, RGB(0, 0, 0)}}) {
        MemoryCanvas canvas(2, 2);
        RECT r{0, 0, 2, 2};
        FillRect(canvas.dc(), &r, static_cast<HBRUSH>(GetStockObject(c.brush)));
        EXPECT_EQ(GetPixel(canvas.dc(), 1, 1), c.color) << "brush " << c.brush;
    }
    // A system colour plus one stands for that colour's brush.
    MemoryCanvas canvas(2, 2);
    RECT r{0, 0, 2, 2};
    // A colour index can be 0, as COLOR_SCROLLBAR is, so adding one keeps 0 free to mean no brush.
    FillRect(canvas.dc(), &r, static_cast<HBRUSH>(COLOR_ACTIVECAPTION + 1));
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), GetSysColor(COLOR_ACTIVECAPTION));
}

TEST_F(LinesTest, SelectedObjectsComeBackAndAreNotDeletedWhileSelected) {
    MemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    EXPECT_EQ(SelectObject(canvas.dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_EQ(w16::Count().gdiObjects, 2) << "the pen and the canvas bitmap";
    int saved = SaveDC(canvas.dc());
    // The pen is no longer current, but the state from SaveDC still refers to it. It can be
    // deleted only after RestoreDC has used up that state and another pen has been selected.
    EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(WHITE_PEN)), pen);
    EXPECT_FALSE(DeleteObject(pen)) << "still held by the saved state";
    EXPECT_TRUE(RestoreDC(canvas.dc(), saved));
    EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_PEN)), pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)) << "already gone";
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "stock objects are never deleted";
    EXPECT_NE(GetStockObject(BLACK_PEN), 0);
}

}  // namespace
