// The host's pictures drawn and loaded as images.
#include "support/host_fixture.h"
#include "support/screen_dc.h"

#include <kelvarin/kelvarin.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);

using PicturesTest = HostTest;

// Each picture is drawn twice on the red backdrop, with flag 0 at x 10 and flag 1 at x 100, and
// the two copies are compared pixel by pixel.
TEST_F(PicturesTest, WhiteIsTransparentOnlyWithFlagOne) {
    ScreenDC dc;
    // 213 and 216 are the ends of the closed folder run of the next test, 217 and 220 the ends of
    // the open one.
    for (int16_t id : {31, 32, 213, 216, 217, 220}) {
        SCOPED_TRACE(id);
        HostExtent size = HostGetPictureSize(id);
        ASSERT_GT(size.width, 0);
        dc.Fill(RECT{0, 0, 200, 200}, kRed);
        // The copies lie 90 pixels apart, so a picture must be narrower than that, or the second
        // copy covers the edge checked below.
        HostDrawPicture(id, dc, 10, 20, 0, 0, 0);
        HostDrawPicture(id, dc, 100, 20, 0, 0, 1);
        int white = 0;
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x) {
                COLORREF opaque = ScreenDC::Pixel(10 + x, 20 + y);
                COLORREF seeThrough = ScreenDC::Pixel(100 + x, 20 + y);
                if (opaque == RGB(255, 255, 255)) {
                    ++white;
                    ASSERT_EQ(seeThrough, kRed) << x << "," << y;
                } else {
                    ASSERT_EQ(seeThrough, opaque) << x << "," << y;
                }
            }
        }
        // A picture without white would pass the loop and prove nothing about the flag.
        EXPECT_GT(white, 0);
        // Nothing beyond the picture's size.
        EXPECT_EQ(ScreenDC::Pixel(10 + size.width, 20), kRed);
        EXPECT_EQ(ScreenDC::Pixel(10, 20 + size.height), kRed);
        EXPECT_EQ(ScreenDC::Pixel(9, 20), kRed);
    }
}

TEST_F(PicturesTest, OpenAndClosedFoldersDiffer) {
    ScreenDC dc;
    for (int16_t step = 0; step < 4; ++step) {
        // Step 0 pairs picture 213 with 217, step 3 pairs 216 with 220.
        HostExtent closed = HostGetPictureSize(static_cast<int16_t>(213 + step));
        HostExtent open = HostGetPictureSize(static_cast<int16_t>(217 + step));
        EXPECT_EQ(closed.width, open.width);
        EXPECT_EQ(closed.height, open.height);
        dc.Fill(RECT{0, 0, 200, 100}, kRed);
        HostDrawPicture(static_cast<int16_t>(213 + step), dc, 0, 0, 0, 0, 0);
        HostDrawPicture(static_cast<int16_t>(217 + step), dc, 100, 0, 0, 0, 0);
        int differing = 0;
        for (int y = 0; y < closed.height; ++y)
            for (int x = 0; x < closed.width; ++x) differing += ScreenDC::Pixel(x, y) != ScreenDC::Pixel(100 + x, y);
        // More than one row's worth of pixels must differ, so a few stray ones are not enough.
        EXPECT_GT(differing, closed.width) << step;
    }
}

TEST_F(PicturesTest, TheOptionsDialogsImagesMatchTheirSamples) {
    ScreenDC dc;
    // k = 4 compares image 289 with picture 155, k = 7 image 292 with picture 158.
    for (int16_t k = 4; k <= 7; ++k) {
        SCOPED_TRACE(k);
        HostExtent size = HostGetPictureSize(static_cast<int16_t>(151 + k));
        const RECT where = {50, 60, static_cast<int16_t>(50 + size.width), static_cast<int16_t>(60 + size.height)};
        Handle image = HostLoadPicture(static_cast<int16_t>(285 + k), HostGetInstance(), &where);
        ASSERT_NE(image, 0u);
        dc.Fill(RECT{0, 0, 300, 200}, kRed);
        const RECT source = {0, 0, size.width, size.height};
        HostDrawPictureRect(image, dc, &source, &where);
        // The image is on the screen by now, so its handle can go before the pixels are compared.
        HostDisposeHandle(image);
        HostDrawPicture(static_cast<int16_t>(151 + k), dc, 150, 60, 0, 0, 0);
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) ASSERT_EQ(ScreenDC::Pixel(50 + x, 60 + y), ScreenDC::Pixel(150 + x, 60 + y));
        EXPECT_EQ(ScreenDC::Pixel(50 + size.width, 60), kRed);
    }
}

TEST_F(PicturesTest, PartOfAnImageStretched) {
    ScreenDC dc;
    Handle image = HostLoadPicture(292, HostGetInstance(), nullptr);
    ASSERT_NE(image, 0u);
    dc.Fill(RECT{0, 0, 300, 200}, kRed);
    // Drawn at the origin, picture 158 is the reference: its screen coordinates equal those of
    // image 292, the pair matched at k = 7 above.
    HostDrawPicture(158, dc, 0, 0, 0, 0, 0);
    // The pixel at (2, 3) of the image, doubled into a 2 x 2 block.
    const RECT source = {2, 3, 4, 5};
    // Two pixels become four on each axis, a factor of 2.
    const RECT destination = {100, 100, 104, 104};
    HostDrawPictureRect(image, dc, &source, &destination);
    EXPECT_EQ(ScreenDC::Pixel(100, 100), ScreenDC::Pixel(2, 3));
    EXPECT_EQ(ScreenDC::Pixel(101, 101), ScreenDC::Pixel(2, 3));
    // Offset 3 halves to 1, which gives source pixel (2 + 1, 3 + 1). Offset 1 above halves to 0
    // and stays on (2, 3).
    EXPECT_EQ(ScreenDC::Pixel(103, 103), ScreenDC::Pixel(3, 4));
    EXPECT_EQ(ScreenDC::Pixel(104, 104), kRed);
    HostDisposeHandle(image);
    // An unknown id gives a zero handle, which is what the assertions on loaded images rely on.
    EXPECT_EQ(HostLoadPicture(4242, HostGetInstance(), nullptr), 0u);
}

}  // namespace
