// Regions and clipping.
#include "support/win16_fixture.h"

namespace {

// Checks region arithmetic, painting through regions, clipping, and the plain rectangle helpers.
// Regions are built from rectangles, combined into an existing result region, and judged by the
// kind returned, the bounding box and single points inside or outside. The clipping test then
// shows a region at work as state of a DC: it limits both FillRect and GetPixel until it is
// restored or removed. Throughout, left and top belong to a rectangle while right and bottom do
// not.
class RegionsTest : public Win16Test {};

// Puts the bounding box into a vector, which the test macros can compare and print; a region
// without pixels gives four zeros.
std::vector<int> Box(HRGN r) {
    RECT b;
    GetRgnBox(r, &b);
    return {b.left, b.top, b.right, b.bottom};
}

TEST_F(RegionsTest, CombineRgnGivesTheKindBoxAndPointsOfEachOperation) {
    struct Probe {
        int x, y;
        bool in;
    };
    struct Case {
        const char* what;
        RECT a, b;
        int mode;
        int kind;
        std::vector<int> box;
        std::vector<Probe> probes;
    };
    // The kind describes the resulting shape, not the operation: RGN_OR of two overlapping squares
    // is complex, but of two squares sharing a full edge it is one rectangle and so simple. The
    // box may cover points outside the region, as (12, 2) in "or", which is why the probes are
    // needed. RGN_COPY takes the first operand and ignores the second.
    const Case cases[] = {
        {"and", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND, SIMPLEREGION, {5, 5, 10, 10},
         {{5, 5, true}, {9, 9, true}, {10, 10, false}, {2, 2, false}}},
        {"or", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR, COMPLEXREGION, {0, 0, 15, 15},
         {{2, 2, true}, {12, 12, true}, {12, 2, false}, {2, 12, false}, {14, 14, true}, {15, 15, false}}},
        {"xor", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_XOR, COMPLEXREGION, {0, 0, 15, 15},
         {{2, 2, true}, {7, 7, false}, {12, 12, true}, {9, 4, true}}},
        {"diff", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10},
         {{2, 2, true}, {7, 7, false}, {7, 2, true}, {12, 12, false}}},
        {"copy", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, {{7, 7, true}}},
        {"and of disjoint", {0, 0, 5, 5}, {6, 6, 9, 9}, RGN_AND, NULLREGION, {0, 0, 0, 0}, {{0, 0, false}}},
        {"or of neighbours merges", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR, SIMPLEREGION, {0, 0, 20, 10},
         {{10, 5, true}, {19, 9, true}}},
        {"diff of all", {2, 2, 4, 4}, {0, 0, 9, 9}, RGN_DIFF, NULLREGION, {0, 0, 0, 0}, {{3, 3, false}}},
        {"diff of the middle", {0, 0, 9, 9}, {3, 3, 6, 6}, RGN_DIFF, COMPLEXREGION, {0, 0, 9, 9},
         {{4, 4, false}, {4, 7, true}, {7, 4, true}, {0, 0, true}}},
    };
    for (const Case& c : cases) {
        // CombineRgn replaces the contents of a region that must already exist, so out starts as
        // an empty one.
        HRGN a = CreateRectRgnIndirect(&c.a), b = CreateRectRgnIndirect(&c.b), out = CreateRectRgn(0, 0, 0, 0);
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.kind) << c.what;
        EXPECT_EQ(Box(out), c.box) << c.what;
        for (const Probe& p : c.probes) EXPECT_EQ(PtInRegion(out, p.x, p.y) != 0, p.in) << c.what << " " << p.x << "," << p.y;
        DeleteObject(a);
        DeleteObject(b);
        DeleteObject(out);
    }
}

TEST_F(RegionsTest, RegionsCompareByTheirPixelsAndMove) {
    HRGN whole = CreateRectRgn(0, 0, 20, 10);
    HRGN left = CreateRectRgn(0, 0, 10, 10), right = CreateRectRgn(10, 0, 20, 10);
    HRGN joined = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(joined, left, right, RGN_OR);
    // How a region was put together does not matter: two halves joined equal the rectangle made in
    // one piece.
    EXPECT_TRUE(EqualRgn(whole, joined));
    EXPECT_FALSE(EqualRgn(whole, left));
    EXPECT_EQ(OffsetRgn(joined, 5, -3), SIMPLEREGION);
    EXPECT_EQ(Box(joined), (std::vector<int>{5, -3, 25, 7}));
    RECT inside{6, 0, 7, 1}, outside{30, 30, 40, 40};
    EXPECT_TRUE(RectInRegion(joined, &inside));
    EXPECT_FALSE(RectInRegion(joined, &outside));
    EXPECT_EQ(CombineRgn(joined, left, 0, RGN_AND), ERROR) << "a missing operand";
    // Corners given in the wrong order are swapped when the region is made, unlike a backwards
    // RECT passed to FillRect, which counts as empty.
    HRGN flipped = CreateRectRgn(10, 10, 0, 0);
    EXPECT_EQ(Box(flipped), (std::vector<int>{0, 0, 10, 10}));
    for (HRGN r : {whole, left, right, joined, flipped}) DeleteObject(r);
}

TEST_F(RegionsTest, RegionsPaintIntoADc) {
    MemoryCanvas canvas(8, 6);
    HRGN a = CreateRectRgn(1, 1, 4, 4), b = CreateRectRgn(3, 2, 7, 5);
    // The result may be one of the operands; from here on a is the union.
    CombineRgn(a, a, b, RGN_OR);
    FillRgn(canvas.dc(), a, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(canvas.Art(8, 6), (std::vector<std::string>{"........", ".###....", ".######.", ".######.",
                                                           "...####.", "........"}));
    InvertRgn(canvas.dc(), b);
    EXPECT_EQ(canvas.Art(8, 6), (std::vector<std::string>{"........", ".###....", ".##.....", ".##.....",
                                                           "........", "........"}));
    RECT all{0, 0, 8, 6};
    FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A pixel stays white when its four direct neighbours are in the region: (3, 2) does, although
    // its diagonal neighbour (4, 1) is outside, while (4, 2) is painted because (4, 1) lies right
    // above it.
    FrameRgn(canvas.dc(), a, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), 1, 1);
    // The frame is what the region loses when it shrinks by a pixel on every side.
    EXPECT_EQ(canvas.Art(8, 6), (std::vector<std::string>{"........", ".###....", ".#..###.", ".##...#.",
                                                           "...####.", "........"}));
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(RegionsTest, ClippingNarrowsDrawingAndGetClipBoxReportsIt) {
    MemoryCanvas canvas(10, 6);
    HDC dc = canvas.dc();
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.right, 10);
    int saved = SaveDC(dc);
    EXPECT_EQ(IntersectClipRect(dc, 1, 1, 9, 5), SIMPLEREGION);
    // The hole makes the clipping complex but leaves its box at 1, 1, 9, 5, since the box only
    // follows the outer edges.
    EXPECT_EQ(ExcludeClipRect(dc, 4, 2, 6, 4), COMPLEXREGION);
    EXPECT_EQ(GetClipBox(dc, &box), COMPLEXREGION);
    EXPECT_EQ((std::vector<int>{box.left, box.top, box.right, box.bottom}), (std::vector<int>{1, 1, 9, 5}));
    RECT all{0, 0, 10, 6};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID) << "outside the clipping";
    // Restoring the state drops both clip calls at once, so the pixels they kept white can be read
    // again.
    RestoreDC(dc, saved);
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_EQ(canvas.Art(10, 6), (std::vector<std::string>{"..........", ".########.", ".###..###.", ".###..###.",
                                                            ".########.", ".........."}));
    // A region selected into the DC is its clipping, copied.
    HRGN r = CreateRectRgn(0, 0, 2, 2);
    // For a region SelectObject returns the kind of the clipping, not the previous handle, so
    // there is nothing to select back. The DC holds a copy, and r can be deleted at once.
    EXPECT_EQ(SelectObject(dc, r), SIMPLEREGION);
    DeleteObject(r);
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 5, 4), CLR_INVALID);
    // A region of 0 removes the clipping. The pixel at (5, 4) is then readable and still black
    // from the first fill, so the white fill stayed within its 2 x 2 corner.
    EXPECT_EQ(SelectClipRgn(dc, 0), SIMPLEREGION);
    EXPECT_EQ(GetPixel(dc, 5, 4), RGB(0, 0, 0));
}

}  // namespace

namespace {

std::vector<int> V(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// These helpers only calculate on RECTs and need no DC or window, so the test runs without the
// fixture.
TEST(RectHelpersTest, RightAndBottomAreExclusiveAndEmptyRectanglesGiveWay) {
    RECT a{0, 0, 10, 10}, b{5, 5, 15, 15}, empty{3, 3, 3, 8}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(V(out), (std::vector<int>{5, 5, 10, 10}));
    // This rectangle starts at x 10, the first column no longer in a. The failed intersection also
    // clears out, so no old result stays behind.
    RECT c{10, 0, 20, 10};
    EXPECT_FALSE(IntersectRect(&out, &a, &c)) << "touching is not overlapping";
    EXPECT_EQ(V(out), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_TRUE(UnionRect(&out, &a, &empty));
    EXPECT_EQ(V(out), V(a)) << "an empty rectangle adds nothing";
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    // The union is the box around both, including corners that neither covers.
    EXPECT_EQ(V(out), (std::vector<int>{0, 0, 15, 15}));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&a, POINT{5, 10}));
    EXPECT_TRUE(IsRectEmpty(&empty));
    RECT r = a;
    // Negative amounts shrink the rectangle on both sides: 0 + 4 and 10 - 4 across, 0 + 2 and 10 -
    // 2 down.
    InflateRect(&r, -4, -2);
    EXPECT_EQ(V(r), (std::vector<int>{4, 2, 6, 8}));
    OffsetRect(&r, 1, -1);
    EXPECT_EQ(V(r), (std::vector<int>{5, 1, 7, 7}));
    EXPECT_TRUE(EqualRect(&r, &r));
    SetRect(&r, 1, 2, 3, 4);
    EXPECT_EQ(V(r), (std::vector<int>{1, 2, 3, 4}));
    SetRectEmpty(&r);
    EXPECT_TRUE(IsRectEmpty(&r));
}

}  // namespace
