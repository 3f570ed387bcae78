// The bitmap font: metrics, extents, glyph pixels, and the text calls.
#include "support/win16_fixture.h"

#include <algorithm>

namespace {

// Checks how text is measured and drawn with a bitmap font whose cell is 12 pixels high. The tests
// move from the font's metrics to widths of strings, then to single glyph pixels, and last to the
// calls that place text: TextOut, ExtTextOut and DrawText. Font, colours and background mode are
// state of the DC and must be set before the text call. Several tests use opaque cells, or "\x01",
// which draws as a box, as a visible reference.
class TextTest : public Win16Test {};

// Ascent and descent add up to the height, 9 + 3. The baseline therefore lies under row 8, and the
// internal leading of 2 leaves rows 0 and 1 for accents over capitals.
TEST_F(TextTest, MetricsOfTheBaseFont) {
    MemoryCanvas canvas(2, 2);
    TEXTMETRIC tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAscent, 9);
    EXPECT_EQ(tm.tmDescent, 3);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 6);
    EXPECT_EQ(tm.tmMaxCharWidth, 6);
    EXPECT_EQ(tm.tmWeight, FW_NORMAL);
}

TEST_F(TextTest, ExtentsFollowWeightAndSize) {
    struct Case {
        int height, weight;
        const char* text;
        int width, lineHeight;
    };
    const Case cases[] = {
        {0, FW_NORMAL, "Name", 24, 12},  {0, FW_NORMAL, "Iil.", 10, 12}, {0, FW_NORMAL, "", 0, 12},
        {12, FW_BOLD, "Name", 28, 12},   {24, FW_NORMAL, "Name", 48, 24}, {-20, FW_NORMAL, "Name", 48, 24},
        {16, FW_NORMAL, "Name", 24, 12}, {18, 600, "Name", 56, 24},       {0, FW_NORMAL, "\x01", 6, 12},
        {0, FW_NORMAL, "\xE9t\xE9", 17, 12},
        {0, FW_NORMAL, "\xC3\xA9t\xC3\xA9", 17, 12},     // UTF-8 measures by character
        {0, FW_NORMAL, "\xE6\x97\xA5\xE6\x9C\xAC", 24, 12},  // ideographs take two columns each
        {24, FW_NORMAL, "\xE6\x97\xA5", 24, 24},
    };
    // Heights settle on a multiple of 12: 0 and 16 give 12, while 18 and -20 give 24. Bold adds a
    // pixel per letter, so "Name" grows from 24 to 28, and doubling the size doubles that to 56; a
    // weight of 600 already counts as bold. An empty string has no width but keeps the line
    // height.
    for (const Case& c : cases) {
        MemoryCanvas canvas(2, 2);
        HFONT f = CreateFont(c.height, 0, 0, 0, c.weight, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
        HGDIOBJ old = SelectObject(canvas.dc(), f);
        // The length is in bytes, not characters: the accented UTF-8 string has five bytes but
        // measures 17, like its three-byte form.
        EXPECT_EQ(GetTextExtent(canvas.dc(), c.text, static_cast<int>(strlen(c.text))), MAKELONG(c.width, c.lineHeight))
            << c.text << " at " << c.height << "/" << c.weight;
        SelectObject(canvas.dc(), old);
        DeleteObject(f);
    }
}

TEST_F(TextTest, GlyphsDrawTheirPixelsFromTheTopLeftOfTheCell) {
    struct Case {
        const char* text;
        bool bold;
        std::vector<std::string> art;  // 6 x 12
    };
    const Case cases[] = {
        {"I", false,
         {"......", "......", ".###..", "..#...", "..#...", "..#...", "..#...", "..#...", ".###..", "......", "......",
          "......"}},
        {"I", true,
         {"......", "......", ".####.", "..##..", "..##..", "..##..", "..##..", "..##..", ".####.", "......", "......",
          "......"}},
        {"g", false,
         {"......", "......", "......", "......", "..####", ".#...#", ".#...#", ".#...#", "..####", ".....#", "..###.",
          "......"}},
        {"iI", false,  // each glyph one pixel after the one before
         {"......", "......", ".#.###", "....#.", ".#..#.", ".#..#.", ".#..#.", ".#..#.", ".#.###", "......", "......",
          "......"}},
        {"\xC9", false,  // a capital with its accent in the leading
         {"....#.", "...#..", ".#####", ".#....", ".#....", ".####.", ".#....", ".#....", ".#####", "......", "......",
          "......"}},
        {"m", true,  // bold keeps the one-pixel gaps between the stems
         {"......", "......", "......", "......", ".##.##", ".#.#.#", ".#.#.#", ".#.#.#", ".#.#.#", "......", "......",
          "......"}},
        {"w", true,
         {"......", "......", "......", "......", ".##..#", ".##..#", ".#.#.#", ".#.#.#", "..#.##", "......", "......",
          "......"}},
        {"\xC3\x89", false,  // the same capital in UTF-8
         {"....#.", "...#..", ".#####", ".#....", ".#....", ".####.", ".#....", ".#....", ".#####", "......", "......",
          "......"}},
    };
    // Capitals fill rows 2 to 8, and the tail of "g" goes below the baseline into rows 9 and 10.
    // Bold "I" is the plain one joined with itself a pixel to the right, so its stem is two pixels
    // wide.
    for (const Case& c : cases) {
        MemoryCanvas canvas(6, 12);
        HFONT f = CreateFont(0, 0, 0, 0, c.bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "");
        HGDIOBJ old = SelectObject(canvas.dc(), f);
        SetBkMode(canvas.dc(), TRANSPARENT);
        // Starting at x 1 keeps column 0 blank, so a glyph that began too far left would show.
        TextOut(canvas.dc(), 1, 0, c.text, static_cast<int>(strlen(c.text)));
        EXPECT_EQ(canvas.Art(6, 12), c.art) << c.text << (c.bold ? " bold" : "");
        SelectObject(canvas.dc(), old);
        DeleteObject(f);
    }
}

// Characters the bitmap font lacks come from a system font, on its grid.
TEST_F(TextTest, OtherCharactersDrawFromASystemFontOnTheGrid) {
    auto Draw = [](const char* text) {
        MemoryCanvas canvas(40, 12);
        SetBkMode(canvas.dc(), TRANSPARENT);
        TextOut(canvas.dc(), 0, 0, text, static_cast<int>(strlen(text)));
        return canvas.Art(40, 12);
    };
    auto Ink = [](const std::vector<std::string>& art) {
        int n = 0;
        for (const std::string& row : art) n += static_cast<int>(std::count(row.begin(), row.end(), '#'));
        return n;
    };
    // "\x01" has no glyph of its own, so its picture is the box that the other characters are
    // compared with.
    const std::vector<std::string> box = Draw("\x01");
    // Omega, Zhe, sun, euro, clapper board (an emoji)
    const char* scripts[] = {"\xCE\xA9", "\xD0\x96", "\xE6\x97\xA5", "\xE2\x82\xAC", "\xF0\x9F\x8E\xAC"};
    for (const char* text : scripts) {
        const std::vector<std::string> art = Draw(text);
        EXPECT_GT(Ink(art), 8) << text;
        EXPECT_NE(art, box) << text << " draws a glyph, not the box";
        // A narrow glyph's descender ends where the bitmap font's do, above the last row.
        if (static_cast<unsigned char>(text[0]) < 0xE3) {
            // The lead byte picks out Omega, Zhe and the euro sign (0xCE, 0xD0, 0xE2); the sun
            // character and the emoji start with 0xE6 and 0xF0 and may use the last row.
            EXPECT_EQ(art[11].find('#'), std::string::npos) << text << ": the last row stays clear";
        }
    }
    // Both strings have two characters of the same width, so a shared placeholder would make them
    // equal.
    EXPECT_NE(Draw("\xE6\x97\xA5\xE6\x9C\xAC"), Draw("\xE6\x9D\xB1\xE4\xBA\xAC")) << "two CJK names draw differently";
    // A character no font has draws as one box: a private-use code.
    std::vector<std::string> unknown = Draw("\xEE\x80\x80");
    EXPECT_EQ(unknown, box);
}

TEST_F(TextTest, OpaqueTextFillsItsCellsWithTheBackgroundColour) {
    MemoryCanvas canvas(20, 14);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    SetTextColor(canvas.dc(), RGB(255, 255, 0));
    // Each letter takes 6 columns, so from (2, 1) the two cells cover x 2 to 13 and y 1 to 12.
    TextOut(canvas.dc(), 2, 1, "Ab", 2);
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 1), RGB(0, 0, 255)) << "the cell's corner";
    EXPECT_EQ(GetPixel(canvas.dc(), 13, 12), RGB(0, 0, 255)) << "the last pixel of the two cells";
    EXPECT_EQ(GetPixel(canvas.dc(), 14, 12), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 2, 13), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(canvas.dc(), 3, 3), RGB(255, 255, 0)) << "the top of the A";
}

TEST_F(TextTest, ExtTextOutFillsAndClipsToItsRectangle) {
    MemoryCanvas canvas(30, 14);
    HDC dc = canvas.dc();
    SetBkMode(dc, TRANSPARENT);
    // The background colour serves the opaque rectangle further down, which is filled even though
    // the mode is TRANSPARENT.
    SetBkColor(dc, RGB(0, 0, 0));
    RECT r{0, 0, 8, 14};
    ExtTextOut(dc, 0, 0, ETO_CLIPPED, &r, "HHHH", 4, nullptr);
    EXPECT_EQ(GetPixel(dc, 6, 5), RGB(0, 0, 0)) << "the second H's left stem";
    EXPECT_EQ(GetPixel(dc, 10, 5), RGB(255, 255, 255)) << "clipped away";
    RECT fill{20, 2, 25, 6};
    // With ETO_OPAQUE and no characters the call simply fills the rectangle, here up to x 24 and y
    // 5.
    ExtTextOut(dc, 20, 2, ETO_OPAQUE, &fill, "", 0, nullptr);
    EXPECT_EQ(GetPixel(dc, 24, 5), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 25, 5), RGB(255, 255, 255));
    // Character advances given by the caller.
    MemoryCanvas spaced(30, 12);
    SetBkMode(spaced.dc(), TRANSPARENT);
    const int16_t dx[2] = {10, 10};
    // By its own width the second "I" would start at x 4; the first advance of 10 puts it at x 10,
    // and its stem one further, at 11.
    ExtTextOut(spaced.dc(), 0, 0, 0, nullptr, "II", 2, dx);
    EXPECT_EQ(GetPixel(spaced.dc(), 11, 4), RGB(0, 0, 0));
}

TEST_F(TextTest, DrawTextAlignsWithinItsRectangle) {
    struct Case {
        UINT format;
        int x, y;  // where the first character cell starts
    };
    // "ab" is 12 pixels wide, 12 high; the rectangle is (10, 10, 70, 30).
    const Case cases[] = {
        {DT_LEFT | DT_SINGLELINE, 10, 10},
        {DT_CENTER | DT_SINGLELINE, 34, 10},
        {DT_RIGHT | DT_SINGLELINE, 58, 10},
        {DT_CENTER | DT_VCENTER | DT_SINGLELINE, 34, 14},
        {DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, 58, 18},
    };
    // The offsets follow from the spare room: centred, (60 - 12) / 2 = 24 puts the cell at x 34,
    // and right-aligned it starts at 70 - 12 = 58. Vertically (20 - 12) / 2 = 4 gives y 14, and
    // the bottom gives 30 - 12 = 18.
    for (const Case& c : cases) {
        MemoryCanvas canvas(80, 40);
        SetBkColor(canvas.dc(), RGB(0, 0, 0));  // opaque cells show where the text sits
        RECT r{10, 10, 70, 30};
        EXPECT_EQ(DrawText(canvas.dc(), "ab", -1, &r, c.format), 12);
        EXPECT_EQ(GetPixel(canvas.dc(), c.x, c.y), RGB(0, 0, 0)) << std::hex << c.format;
        EXPECT_EQ(GetPixel(canvas.dc(), c.x - 1, c.y), RGB(255, 255, 255)) << std::hex << c.format;
        EXPECT_EQ(GetPixel(canvas.dc(), c.x + 11, c.y + 11), RGB(0, 0, 0)) << std::hex << c.format;
    }
}

TEST_F(TextTest, DrawTextMeasuresLinesAndHandlesPrefixes) {
    MemoryCanvas canvas(80, 40);
    HDC dc = canvas.dc();
    RECT r{5, 5, 5, 5};
    // "\r\n" is one line break, so there are two lines of 12. DT_CALCRECT keeps the left and top
    // and moves the others: "longer" is 31 wide, hence 5 + 31 = 36 and 5 + 24 = 29.
    EXPECT_EQ(DrawText(dc, "ab\r\nlonger", -1, &r, DT_CALCRECT), 24);
    EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}), (std::vector<int>{5, 5, 36, 29}));
    EXPECT_EQ(GetPixel(dc, 6, 6), RGB(255, 255, 255)) << "measuring draws nothing";
    r = {0, 0, 80, 20};
    DrawText(dc, "A&&&B", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_EQ(r.right, 18) << "'&&' shows one '&', '&B' underlines the B";
    // Measuring has overwritten r, so it is set again before each call.
    r = {0, 0, 80, 20};
    DrawText(dc, "A&&&B", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, 30);
    r = {0, 0, 80, 20};
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, "&F", -1, &r, DT_SINGLELINE);
    // Row 9 is the first one below the baseline, and the letter "F" itself has no pixels there.
    EXPECT_EQ(GetPixel(dc, 1, 9), RGB(0, 0, 0)) << "the underline under the F";
    // Word breaks at spaces when a line would overflow.
    r = {0, 0, 30, 40};
    // At 30 pixels each word gets its own line, three times 12. The right edge then shrinks from
    // the limit of 30 to the widest line.
    EXPECT_EQ(DrawText(dc, "one two three", -1, &r, DT_CALCRECT | DT_WORDBREAK), 36);
    EXPECT_EQ(r.right, 28) << "the widest line, \"three\"";
    r = {0, 0, 40, 40};
    EXPECT_EQ(DrawText(dc, "one two three", -1, &r, DT_CALCRECT | DT_WORDBREAK), 24) << "\"one two\" fits in 40";
}

}  // namespace
