// Texts in rectangles, text widths and fitting, as the information cell and
// the header draw them.
#include "support/host_fixture.h"
#include "support/screen_dc.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/kelvarin.h>

#include <cstring>
#include <string>

namespace {

// Ink takes each pixel of another colour as text, so the area must be filled with this before a
// drawing is measured.
constexpr COLORREF kPaper = RGB(255, 255, 255);

// Gives each test an open screen context with the host's normal font, black text and clean paper
// of 400 x 200 pixels.
class TextTest : public HostTest {
protected:
    void SetUp() override {
        // The base set-up comes first and the base tear-down last, so the host calls of this class
        // fall between them.
        HostTest::SetUp();
        dc_.open();
        // SelectObject returns the font it replaces. It is kept so that TearDown can put it back
        // before the context closes.
        font_ = SelectObject(dc_, HostGetFont(kFontNormal));
        SetTextColor(dc_, RGB(0, 0, 0));
        dc_.Fill(RECT{0, 0, 400, 200}, kPaper);
    }
    void TearDown() override {
        SelectObject(dc_, font_);
        dc_.close();
        HostTest::TearDown();
    }
    // The ink's extent inside a box of the screen; left > right when there is none.
    RECT Ink(const RECT& box) const {
        // The extent starts inside out, so the first ink pixel sets all four sides and a blank box
        // leaves it inverted.
        RECT ink = {box.right, box.bottom, box.left, box.top};
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                if (ScreenDC::Pixel(x, y) == kPaper) continue;
                ink.left = std::min<int16_t>(ink.left, static_cast<int16_t>(x));
                // Right and bottom are kept one past the ink: a single pixel at (30, 40) gives
                // {30, 40, 31, 41}.
                ink.right = std::max<int16_t>(ink.right, static_cast<int16_t>(x + 1));
                ink.top = std::min<int16_t>(ink.top, static_cast<int16_t>(y));
                ink.bottom = std::max<int16_t>(ink.bottom, static_cast<int16_t>(y + 1));
            }
        }
        return ink;
    }

    // Opened in SetUp rather than on construction, which would come before the base set-up.
    ScreenDC dc_{ScreenDC::Open::Later};
    HGDIOBJ font_ = 0;
};

TEST_F(TextTest, FontsFitTheInformationLines) {
    const int16_t line = HostGetGlobals()->headerTextHeight;
    EXPECT_GE(line, 8);
    EXPECT_LE(line, 12);
    for (int16_t kind : {0, 1, 3, 4}) {
        ASSERT_NE(HostGetFont(kind), 0) << kind;
        SelectObject(dc_, HostGetFont(kind));
        TEXTMETRIC tm{};
        ASSERT_TRUE(GetTextMetrics(dc_, &tm));
        // Each of these fonts must fit the header's line height, or the lines of text would
        // overlap.
        EXPECT_LE(tm.tmHeight, line) << kind;
    }
    EXPECT_NE(HostGetFont(kFontName), HostGetFont(kFontNormal));
    // This font is the larger one, for titles, and has to be taller than a line. TearDown still
    // restores the first font, because font_ is not changed here.
    SelectObject(dc_, HostGetPrinterFont(dc_));
    TEXTMETRIC title{};
    GetTextMetrics(dc_, &title);
    EXPECT_GT(title.tmHeight, line);
}

TEST_F(TextTest, JustificationAndClipping) {
    const char* text = "Clip 12";
    const int width = HostTextWidth(dc_, text);
    ASSERT_GT(width, 20);
    struct Case {
        int16_t justification;
        int expectedLeft;
    };
    const RECT box = {20, 30, 220, 50};
    // The box is 200 wide: 0 starts at its left edge, -1 ends at its right edge, 1 centres. A text
    // 40 wide would start at 20, 180 and 100.
    const Case cases[] = {{0, 20}, {-1, 220 - width}, {1, 20 + (200 - width) / 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.justification);
        dc_.Fill(RECT{0, 0, 400, 200}, kPaper);
        HostDrawTextInRect(dc_, text, static_cast<int16_t>(std::strlen(text)), &box, c.justification);
        RECT ink = Ink(RECT{0, 0, 400, 100});
        EXPECT_GE(ink.left, c.expectedLeft);
        // Two pixels of slack allow for the blank margin before the first glyph's ink.
        EXPECT_LE(ink.left, c.expectedLeft + 2);
        EXPECT_LE(ink.right, c.expectedLeft + width);
        EXPECT_GE(ink.top, box.top);
        EXPECT_LE(ink.top, box.top + 4);  // at the top of the rectangle
        dc_.Fill(RECT{0, 0, 400, 200}, kPaper);
        HostDrawTextJustified(dc_, text, static_cast<int16_t>(std::strlen(text)), &box, c.justification);
        // The second function is held to the same left edge as the first; its vertical position is
        // not compared.
        EXPECT_EQ(Ink(RECT{0, 0, 400, 100}).left, ink.left);
    }
    // A long text stays inside a small rectangle, and only its first length characters are drawn.
    dc_.Fill(RECT{0, 0, 400, 200}, kPaper);
    // 40 pixels wide and 6 high, less than the smallest line height accepted above, so the text
    // has to be cut on the right and in height.
    const RECT small = {50, 60, 90, 66};
    HostDrawTextInRect(dc_, "WWWWWWWWWWWWWWWWWWWW", 20, &small, 0);
    RECT ink = Ink(RECT{0, 0, 400, 200});
    EXPECT_GE(ink.left, small.left);
    EXPECT_LE(ink.right, small.right);
    EXPECT_GE(ink.top, small.top);
    EXPECT_LE(ink.bottom, small.bottom);
    dc_.Fill(RECT{0, 0, 400, 200}, kPaper);
    // Six characters are passed with a length of 2, so the ink must end within the width of AB.
    HostDrawTextInRect(dc_, "ABCDEF", 2, &box, 0);
    EXPECT_LE(Ink(RECT{0, 0, 400, 200}).right, box.left + HostTextWidth(dc_, "AB"));
}

TEST_F(TextTest, TheBackgroundShowsThrough) {
    dc_.Fill(RECT{0, 0, 400, 200}, RGB(0, 0, 255));
    // The context is set to paint yellow behind text. The host must leave the background alone all
    // the same, and the mode must be OPAQUE again afterwards.
    SetBkMode(dc_, OPAQUE);
    SetBkColor(dc_, RGB(255, 255, 0));
    const RECT box = {10, 10, 200, 30};
    HostDrawTextInRect(dc_, "x", 1, &box, 0);
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 200; ++x) ASSERT_NE(ScreenDC::Pixel(x, y), RGB(255, 255, 0)) << x << "," << y;
    EXPECT_EQ(GetBkMode(dc_), OPAQUE);
}

TEST_F(TextTest, FitTextFitsAndNeverWritesPastItsBuffer) {
    const std::string longName(300, 'W');
    struct Case {
        std::string text;
        int16_t maxWidth;
        bool shortened;
    };
    // Either limit can shorten a text: 300 characters at width 20000 meet the end of the buffer,
    // 60 meets the width. 127 characters plus the terminator just fill 128 bytes and stay whole.
    // At width 0 not even the dots fit.
    const Case cases[] = {
        {"Interview", 2000, false}, {"Interview take two", 40, true}, {longName, 20000, true},
        {longName, 60, true},       {"", 10, false},                   {"Abc", 0, true},
        {std::string(127, 'i'), 20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text.size() << " characters in " << c.maxWidth);
        // 128 bytes are the host's buffer and the 64 after them a guard, filled with 0x7E so that
        // any write there shows.
        char buffer[128 + 64];
        std::memset(buffer, 0x7E, sizeof buffer);
        HostFitText(dc_, c.text.c_str(), buffer, c.maxWidth);
        // The search stops at 128, so a missing terminator gives 128 and fails the next assertion
        // instead of running into the guard.
        const size_t length = strnlen(buffer, 128);
        ASSERT_LT(length, 128u);
        for (size_t i = 128; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], 0x7E) << "written past the buffer at " << i;
        EXPECT_LE(HostTextWidth(dc_, buffer), c.maxWidth);
        if (!c.shortened) {
            EXPECT_EQ(buffer, c.text);
        } else if (c.maxWidth >= HostTextWidth(dc_, "...")) {
            ASSERT_GE(length, 3u);
            EXPECT_EQ(std::string(buffer + length - 3), "...");
            EXPECT_EQ(std::string(buffer, length - 3), c.text.substr(0, length - 3));
            // One more character would not have fitted.
            if (length - 3 < c.text.size() && length < 127) {
                // length - 3 characters of the text were kept, so length - 2 is one more. If the
                // result were Inter... with length 8, this would try Interv... and expect it to be
                // too wide.
                std::string longer = c.text.substr(0, length - 2) + "...";
                EXPECT_GT(HostTextWidth(dc_, longer.c_str()), c.maxWidth);
            }
        }
    }
    // The text and the buffer may be one.
    char same[128] = "A name far too long for its field";
    HostFitText(dc_, same, same, 50);
    // The start of the name must survive, which shows that the host did not overwrite the text
    // before reading it.
    EXPECT_EQ(std::strncmp(same, "A n", 3), 0);
    EXPECT_LE(HostTextWidth(dc_, same), 50);
}

TEST_F(TextTest, AFormattedTextIsDrawnAsItsText) {
    const RECT box = {10, 10, 200, 24};
    HostDrawFormattedText(dc_, kFormatFrameSize, &box, 0, 0, 320, 240);
    const RECT formatted = Ink(RECT{0, 0, 400, 100});
    dc_.Fill(RECT{0, 0, 400, 200}, kPaper);
    // Built from the same format and numbers as the drawing above, so both ways must leave ink of
    // the same extent.
    const std::string text = kv::FormatHostText(kFormatFrameSize, 0, 320, 240);
    HostDrawTextInRect(dc_, text.c_str(), static_cast<int16_t>(text.size()), &box, 0);
    const RECT plain = Ink(RECT{0, 0, 400, 100});
    EXPECT_TRUE(EqualRect(&formatted, &plain));
    // Two blank drawings would have equal extents too, so there must be ink.
    EXPECT_LT(plain.left, plain.right);
    dc_.Fill(RECT{0, 0, 400, 200}, kPaper);
    // 1234 stands for a format the host doesn't know: nothing is drawn, and Ink returns its
    // inverted rectangle.
    HostDrawFormattedText(dc_, 1234, &box, 0, 0, 1, 2, 3);
    const RECT none = Ink(RECT{0, 0, 400, 100});
    EXPECT_GT(none.left, none.right);
}

TEST_F(TextTest, CursorsByKind) {
    HostSetCursor(kCursorBusy);
    EXPECT_EQ(kv::CurrentCursorKind(), kCursorBusy);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_WAIT));
    HostSetCursor(kCursorText);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_IBEAM));
    HostSetCursor(kCursorPicture);
    HCURSOR picture = GetCursor();
    HostSetCursor(kCursorDrag);
    HCURSOR drag = GetCursor();
    // These two kinds are checked by being different from each other, and the picture cursor also
    // by not being the arrow.
    EXPECT_NE(picture, drag);
    EXPECT_NE(picture, LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(kv::CurrentCursorKind(), kCursorDrag);
    HostSetCursor(kCursorArrow);
    EXPECT_EQ(GetCursor(), LoadCursor(0, IDC_ARROW));
    EXPECT_EQ(kv::CurrentCursorKind(), kCursorArrow);
}

}  // namespace
