// A radio button's mark is round: a ring whose box corners stay empty, and a
// dot in its middle only while it is checked.
#include "support/control_fixture.h"

#include <win16/headless.h>

namespace {

class RadioMarkTest : public ControlTest {};

TEST_F(RadioMarkTest, ARingWithADotWhenChecked) {
    HWND radio = Create("button", "Radio", WS_CHILD | WS_VISIBLE | BS_RADIOBUTTON, 10, 10, 100, 16, 4);
    auto at = [&](int x, int y) {
        RECT r;
        GetWindowRect(radio, &r);
        return w16::ScreenPixel(r.left + x, r.top + 2 + y);  // the 12 x 12 box sits 2 pixels down in 16
    };
    const COLORREF black = RGB(0, 0, 0);
    UpdateWindow(radio);
    EXPECT_EQ(at(0, 6), black);  // the ring's left side
    EXPECT_EQ(at(6, 0), black);  // its top
    EXPECT_NE(at(0, 0), black);  // the box's corner is outside the ring
    EXPECT_NE(at(6, 6), black);  // no dot yet
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    UpdateWindow(radio);
    EXPECT_EQ(at(6, 6), black);
    EXPECT_NE(at(0, 0), black);
    DestroyWindow(radio);
}

}  // namespace
