// The screen's damage for a presenter, resizing the screen, and the button
// polls that wait for a desktop.
#include "support/win16_fixture.h"

#include <cstdint>

namespace {

// Starts each test with an empty damage list: the base class sets up first, and whatever that
// damaged is then taken and dropped. Taking hands over the rectangles and clears them, so a test
// sees just what happened since the last take.
class DamageTest : public Win16Test {
protected:
    void SetUp() override {
        Win16Test::SetUp();
        w16::TakeScreenDamage();
    }
};

// Overlapping rectangles count twice, so the result is never less than the number of pixels
// covered. The cast comes before the product to keep it in 64 bits.
int64_t Area(const std::vector<RECT>& rects) {
    int64_t a = 0;
    for (const RECT& r : rects) a += static_cast<int64_t>(r.right - r.left) * (r.bottom - r.top);
    return a;
}

// Right and bottom are exclusive, as in a RECT: a rectangle ending at 640 covers x 639 and not
// 640.
bool Covers(const std::vector<RECT>& rects, int x, int y) {
    for (const RECT& r : rects) {
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    }
    return false;
}

TEST_F(DamageTest, ANewScreenIsDamagedWholeAndTakingClearsIt) {
    // SetUp has already taken the first damage, so a new screen is needed to see it.
    w16::Stop();
    ASSERT_TRUE(w16::Start(640, 480));
    std::vector<RECT> first = w16::TakeScreenDamage();
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(Covers(first, 0, 0) && Covers(first, 639, 479));
    EXPECT_TRUE(w16::TakeScreenDamage().empty());
    HDC memory = CreateCompatibleDC(0);
    HBITMAP bitmap = CreateCompatibleBitmap(memory, 20, 20);
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT r{0, 0, 20, 20};
    FillRect(memory, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EXPECT_TRUE(w16::TakeScreenDamage().empty()) << "drawing into a bitmap leaves the screen as it was";
    // A bitmap has to leave its DC before it can be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(DamageTest, DrawingDamagesWhatItTouchesAndLittleElse) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 100, 100, 200, 150);
    w16::PumpMessages();
    // Drops the damage from creating and painting the window, leaving just that of the drawings
    // below.
    w16::TakeScreenDamage();
    HDC dc = GetDC(w);
    RECT box{10, 10, 30, 20};
    FillRect(dc, &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    TextOut(dc, 50, 60, "Reel", 4);
    MoveToEx(dc, 0, 140, nullptr);
    LineTo(dc, 199, 140);
    ReleaseDC(w, dc);
    std::vector<RECT> damage = w16::TakeScreenDamage();
    EXPECT_LE(damage.size(), 8u);
    // Every pixel that changed is inside the damage.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            bool inBox = x >= 110 && x < 130 && y >= 110 && y < 120;
            // LineTo leaves out its end point: window x 0 to 198 at y 140 is screen x 100 to 298
            // at y 240.
            bool onLine = y == 240 && x >= 100 && x < 299;
            if (inBox || onLine) {
                EXPECT_TRUE(Covers(damage, x, y)) << x << "," << y;
            }
        }
    }
    // The text starts at window (50, 60), which is screen (150, 160); this point lies just inside
    // it.
    EXPECT_TRUE(Covers(damage, 152, 165)) << "the text";
    EXPECT_LT(Area(damage), 200 * 150 / 2) << "three small drawings damage far less than the window";
    // The window spans 100 to 300 across and 100 to 250 down, and no damage may reach beyond it.
    for (const RECT& r : damage) {
        EXPECT_GE(r.left, 100);
        EXPECT_GE(r.top, 100);
        EXPECT_LE(r.right, 300);
        EXPECT_LE(r.bottom, 250);
    }
    DestroyWindow(w);
}

// A drag's dotted outline is drawn and taken away by inverting every other
// pixel: a presenter must hear of both, or it keeps showing the outline.
TEST_F(DamageTest, ADottedFrameDamagesItsEdgesWhenDrawnAndWhenTakenAway) {
    HDC screen = GetDC(0);
    RECT outline{200, 150, 260, 217};
    // Drawing the same frame twice inverts the same pixels back. Damage is taken in each round, so
    // the second round cannot pass on what the first one left.
    for (const char* what : {"drawn", "taken away"}) {
        SCOPED_TRACE(what);
        DrawFocusRect(screen, &outline);
        std::vector<RECT> damage = w16::TakeScreenDamage();
        for (int x = outline.left; x < outline.right; ++x) {
            // The far edges lie one pixel inside the exclusive right and bottom.
            EXPECT_TRUE(Covers(damage, x, outline.top) && Covers(damage, x, outline.bottom - 1)) << x;
        }
        for (int y = outline.top; y < outline.bottom; ++y) {
            EXPECT_TRUE(Covers(damage, outline.left, y) && Covers(damage, outline.right - 1, y)) << y;
        }
    }
    ReleaseDC(0, screen);
}

TEST_F(DamageTest, ManySmallDrawingsStayAFewRectangles) {
    HDC screen = GetDC(0);
    // Spreads points over the whole screen: i = 18 gives x 666 % 640 = 26. Keeping 400 of them in
    // at most 8 rectangles requires merging, which may add area but must lose no point.
    for (int i = 0; i < 400; ++i) SetPixel(screen, (i * 37) % 640, (i * 91) % 480, RGB(255, 0, 0));
    ReleaseDC(0, screen);
    std::vector<RECT> damage = w16::TakeScreenDamage();
    EXPECT_LE(damage.size(), 8u);
    for (int i = 0; i < 400; ++i) EXPECT_TRUE(Covers(damage, (i * 37) % 640, (i * 91) % 480)) << i;
}

TEST_F(DamageTest, ScrollingDamagesWhatMoved) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 100, 100);
    w16::PumpMessages();
    w16::TakeScreenDamage();
    ScrollWindow(w, 0, -10, nullptr, nullptr);
    std::vector<RECT> damage = w16::TakeScreenDamage();
    // Rows 10 to 99 move up to 0 to 89, so both ends of the moved part are checked. Rows 90 to 99
    // are uncovered and wait for the next paint.
    EXPECT_TRUE(Covers(damage, 50, 0) && Covers(damage, 50, 89));
    w16::PumpMessages();  // the uncovered strip is painted
    EXPECT_TRUE(Covers(w16::TakeScreenDamage(), 50, 95));
    DestroyWindow(w);
}

TEST_F(DamageTest, AResizedScreenKeepsItsWindowsAndRepaints) {
    HWND w = Make(WS_POPUP | WS_VISIBLE | WS_BORDER, 10, 10, 50, 40);
    w16::PumpMessages();
    ASSERT_TRUE(w16::ResizeScreen(320, 200));
    EXPECT_EQ(w16::ScreenWidth(), 320);
    EXPECT_EQ(w16::ScreenHeight(), 200);
    w16::ScreenPixels image = w16::ScreenImage();
    EXPECT_EQ(image.width, 320);
    // A row in memory may be longer than the visible width, so code walking the image must step by
    // stride.
    EXPECT_GE(image.stride, 320);
    EXPECT_EQ(Pixel(10, 10), RGB(0, 0, 0)) << "the window's border";
    EXPECT_EQ(Pixel(300, 150), GetSysColor(COLOR_BACKGROUND));
    std::vector<RECT> damage = w16::TakeScreenDamage();
    EXPECT_TRUE(Covers(damage, 0, 0) && Covers(damage, 319, 199));
    ASSERT_TRUE(w16::ResizeScreen(800, 600));
    // This point lay outside the screen of 320 by 200 and also outside the first one of 640 by
    // 480.
    EXPECT_EQ(Pixel(700, 500), GetSysColor(COLOR_BACKGROUND)) << "the new part is the desktop";
    RECT desk;
    GetWindowRect(GetDesktopWindow(), &desk);
    EXPECT_EQ(desk.right, 800);
    for (auto [width, height] : {std::pair{0, 10}, {10, -1}, {w16::kLargestScreen + 1, 10}})
        EXPECT_FALSE(w16::ResizeScreen(width, height)) << width << "x" << height;
    // A refused size leaves the screen as it was.
    EXPECT_EQ(w16::ScreenWidth(), 800);
    DestroyWindow(w);
}

// A desktop whose button is held for a few waits, then let go.
int waits = 0;
// Stands in for a desktop's wait. The third call queues the release, and true means that the
// desktop is still there.
bool HoldThenRelease(int) {
    if (++waits == 3) w16::QueueInput(w16::Release(5, 5));
    return true;
}
// Returning false says the desktop has gone; the count still shows that it was asked.
bool Gone(int) {
    ++waits;
    return false;
}

TEST_F(DamageTest, AButtonPollWaitsForTheDesktopUntilTheButtonIsLetGo) {
    waits = 0;
    w16::QueueInput(w16::Press(5, 5));
    // The press is taken before a desktop is attached, so this poll adds nothing to waits.
    ASSERT_TRUE(w16::PollInput());
    ASSERT_LT(GetAsyncKeyState(VK_LBUTTON), 0);
    w16::AttachDesktop(HoldThenRelease);
    int polls = 0;
    while (GetAsyncKeyState(VK_LBUTTON) < 0 && w16::PollInput()) ++polls;
    // Each poll finds the queue empty and waits once. The third wait queues the release and the
    // same poll takes it, so the loop ends with three of each.
    EXPECT_EQ(waits, 3) << "headless the button would have been let go at once";
    EXPECT_EQ(polls, 3);
    // Peeking at the queue never waits.
    MSG msg;
    waits = 0;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {}
    EXPECT_EQ(waits, 0);
    // A desktop that has gone lets go of the button.
    w16::QueueInput(w16::Press(5, 5));
    w16::AttachDesktop(Gone);
    // This poll takes the queued press. The next finds nothing, asks the desktop, learns that it
    // has gone and lets the button up.
    ASSERT_TRUE(w16::PollInput());
    EXPECT_FALSE(w16::PollInput());
    EXPECT_GE(GetAsyncKeyState(VK_LBUTTON), 0);
    // Detached so that later polls do not call a function belonging to this test.
    w16::AttachDesktop(nullptr);
    w16::PumpMessages();
}

int typed = 0;
bool TypeOnceThenGo(int timeoutMs) {
    EXPECT_EQ(timeoutMs, -1) << "GetMessage waits as long as it takes";
    // The first call sees 0 and goes on to type; the second sees 1 and reports the desktop gone,
    // leaving typed at 2.
    if (typed++ > 0) return false;
    w16::QueueInput(w16::CharStep('k'));
    return true;
}

TEST_F(DamageTest, GetMessageWaitsForTheDesktopUntilItGoes) {
    HWND w = Make(WS_POPUP | WS_VISIBLE, 0, 0, 50, 50);
    // The focus gives the character a window to go to, and pumping next clears earlier messages so
    // that WM_CHAR comes first.
    SetFocus(w);
    w16::PumpMessages();
    typed = 0;
    w16::AttachDesktop(TypeOnceThenGo);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    EXPECT_EQ(msg.message, WM_CHAR);
    EXPECT_EQ(msg.wParam, 'k');
    EXPECT_FALSE(GetMessage(&msg, 0, 0, 0)) << "the desktop went away: as WM_QUIT";
    // One call brought the 'k' and one ended the wait.
    EXPECT_EQ(typed, 2);
    w16::AttachDesktop(nullptr);
    DestroyWindow(w);
}

}  // namespace
