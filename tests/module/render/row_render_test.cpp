// Rows drawn by the list box through WM_DRAWITEM, checked on the screen's pixels.
#include "support/module_fixture.h"

#include "base/window_prefs.h"
#include "render/info_cell.h"
#include "render/row_renderer.h"
#include "edits/view_change.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

// Each channel is subtracted from 255, so RGB(64, 64, 64) becomes RGB(191, 191, 191). Inverting
// twice gives the first colour back.
COLORREF Inverted(COLORREF c) { return RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)); }

// The two clips are made here but not put in the list: a test appends what it needs to list_ and
// then calls Refill, because a row has no rectangle and no pixels before that. Pixels and
// RightmostInk both read through Pixel, and rectangles stay in list box client coordinates
// throughout.
class RowRenderTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        window_ = OpenLibrary();
        // The selection test reads list box columns 0 to 599, so a much narrower window would send
        // it outside the list.
        SetClientSize(window_, 640, 360);
        list_ = Instance(window_)->items;
        kv::AviSpec video;
        video.withSound = true;
        video.width = 80;
        video.height = 60;
        both_ = MakeClip(MakeAvi("both.avi", video), kTypeAVIV);
        kv::WaveSpec wave;
        // A square wave at full amplitude swings between the two extremes, which gives the
        // waveform test a mark it can count on finding.
        wave.signal = kv::WaveSignal::Square;
        wave.amplitude = 1.0;
        audioOnly_ = MakeClip(MakeWave("sound.wav", wave), kTypeWAVE);
    }

    // The point goes from list box client to screen coordinates and the colour is read from the
    // screen itself, so a test sees what was really painted. Pending paint messages must be
    // handled before the call. POINT holds 16-bit members here, hence the casts.
    COLORREF Pixel(int x, int y) {
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ClientToScreen(ListBox(window_), &p);
        return w16::ScreenPixel(p.x, p.y);
    }

    // Row r's rectangle in list box client coordinates.
    RECT Row(int16_t r) {
        // The result of LB_GETITEMRECT is not checked, so row r must already be in the list box.
        RECT rect{};
        SendMessage(ListBox(window_), LB_GETITEMRECT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&rect));
        return rect;
    }

    // The cell without its grid lines: the left edge skips the picture line, the exclusive right
    // edge falls on the information line, and the bottom leaves out the row's last pixel line. For
    // a row at 0,0 that is 61 high, with thumbWidth 80 and nameWidth 120, it covers x 81 to 199
    // and y 0 to 59.
    RECT InfoCell(const RECT& row) {
        const WindowInstance* I = Instance(window_);
        return RECT{static_cast<int16_t>(row.left + I->thumbWidth + 1), row.top,
                    static_cast<int16_t>(row.left + I->thumbWidth + I->nameWidth), static_cast<int16_t>(row.bottom - 1)};
    }

    // Row by row, left to right, so pixel (x, y) is at index (y - top) * width + (x - left). With
    // a width of 600, the pixel 5 across and 2 down is entry 1205. The selection test walks its
    // rectangle in the same order and depends on this.
    std::vector<COLORREF> Pixels(const RECT& r) {
        std::vector<COLORREF> out;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) out.push_back(Pixel(x, y));
        return out;
    }

    // The rightmost x of a pixel that differs from the background inside r, or -1.
    int RightmostInk(const RECT& r) {
        // Ink is whatever differs from the window colour, grid lines included, so callers pass
        // rectangles that leave the lines out. The x returned is a client coordinate, not an
        // offset into r.
        COLORREF background = GetSysColor(COLOR_WINDOW);
        int found = -1;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (Pixel(x, y) != background) found = std::max(found, x);
        return found;
    }

    HWND window_ = 0;
    Handle list_ = 0;
    ClipId both_ = 0;
    ClipId audioOnly_ = 0;
};

TEST_F(RowRenderTest, GridLinesSitWhereTheLayoutPutsThem) {
    AppendClip(list_, both_);
    Refill(window_);
    const WindowInstance* I = Instance(window_);
    // With fewer than two comment columns the separator loop below, which starts at 1, would check
    // nothing.
    ASSERT_GE(I->commentCount, 2);
    RECT row = Row(0);
    const int L = row.left, T = row.top, B = row.bottom;
    const int afterPicture = L + I->thumbWidth;
    const int afterInfo = afterPicture + I->nameWidth;

    // This line runs the full height, while the others are followed to one pixel short of it. The
    // last pixel row belongs to the bottom line, which is checked on its own at the end.
    for (int y = T; y < T + I->rowHeight; ++y) EXPECT_EQ(Pixel(afterPicture, y), kBlack) << "picture line, y " << y;
    for (int y = T; y < T + I->rowHeight - 1; ++y) EXPECT_EQ(Pixel(afterInfo, y), kBlack) << "info line, y " << y;
    for (int k = 1; k < I->commentCount; ++k) {
        // Column 0 has the information line at its left, so separators start at k = 1. With
        // afterInfo 200, commentWidth 100 and three columns, lines are expected at 300 and 400,
        // and the pixel at 500 must not be black.
        int x = afterInfo + k * I->commentWidth;
        for (int y = T; y < T + I->rowHeight - 1; ++y) EXPECT_EQ(Pixel(x, y), kBlack) << "column line " << k;
    }
    int afterLast = afterInfo + I->commentCount * I->commentWidth;
    // When the columns fill the row exactly, afterLast lies outside it and there is no pixel to
    // judge.
    if (afterLast < row.right) {
        EXPECT_NE(Pixel(afterLast, T + 3), kBlack) << "no line after the last column";
    }
    // A RECT's bottom is exclusive, so the last pixel row of the item is B - 1.
    for (int x = L; x < row.right; ++x) EXPECT_EQ(Pixel(x, B - 1), kBlack) << "bottom line, x " << x;
}

TEST_F(RowRenderTest, SelectingARowInvertsExactlyItsInformationCell) {
    AppendClip(list_, both_);
    AppendClip(list_, audioOnly_);
    Refill(window_);
    // Both rows are taken in, so a change that spills into the unselected second row is caught
    // too.
    RECT whole{0, 0, 600, static_cast<int16_t>(2 * Instance(window_)->rowHeight)};
    std::vector<COLORREF> before = Pixels(whole);
    RECT info = InfoCell(Row(0));
    std::vector<COLORREF> infoBefore = Pixels(info);

    SendMessage(ListBox(window_), LB_SETSEL, TRUE, 0);
    // The list box may repaint through posted messages, so they are handled before the pixels are
    // read again.
    w16::PumpMessages();
    std::vector<COLORREF> after = Pixels(whole);
    // One running index serves both vectors. It has to advance for each pixel, inside the cell or
    // outside, to stay in step with the order in which Pixels filled them.
    size_t i = 0;
    for (int y = whole.top; y < whole.bottom; ++y) {
        for (int x = whole.left; x < whole.right; ++x, ++i) {
            bool inside = x >= info.left && x < info.right && y >= info.top && y < info.bottom;
            if (inside) {
                EXPECT_EQ(after[i], Inverted(before[i])) << x << "," << y;
            } else {
                EXPECT_EQ(after[i], before[i]) << "outside the cell " << x << "," << y;
            }
        }
    }
    SendMessage(ListBox(window_), LB_SETSEL, FALSE, 0);
    w16::PumpMessages();
    // The comparison is with the pixels taken before the selection, so a cell inverted once too
    // often or drawn differently fails here.
    EXPECT_EQ(Pixels(info), infoBefore) << "deselecting draws the cell plain again";
}

TEST_F(RowRenderTest, SelectionChangesRedrawNothingButTheCell) {
    AppendClip(list_, both_);
    Refill(window_);
    w16::EnableDrawJournal(true);
    // Cleared after Refill has drawn the row, so that the journal holds only what the selection
    // change draws. A row painted again in full would show up as a frame copy or as grid line
    // strokes.
    w16::ClearDrawJournal();
    kv::ClearJournal();
    SendMessage(ListBox(window_), LB_SETSEL, TRUE, 0);
    w16::PumpMessages();
    for (const std::string& line : w16::DrawJournal()) {
        EXPECT_EQ(line.find("StretchDIBits"), std::string::npos) << "no frame is drawn again: " << line;
        EXPECT_EQ(line.find("LineTo"), std::string::npos) << "no grid line is drawn again: " << line;
    }
    w16::EnableDrawJournal(false);
}

TEST_F(RowRenderTest, PicturesOffShowGreyBoxes) {
    AppendClip(list_, both_);
    // The flag is set before Refill, so the row is drawn with it from the start.
    Instance(window_)->noPictures = 1;
    Refill(window_);
    const WindowInstance* I = Instance(window_);
    RECT row = Row(0);
    EXPECT_EQ(Pixel(row.left + 2, row.top + 2), RGB(64, 64, 64));
    // The strip starts one row above the picture's bottom (B - 1 - audioHeight) and covers it.
    EXPECT_EQ(Pixel(row.left + I->thumbWidth - 1, row.top + I->thumbHeight - 2), RGB(64, 64, 64));
    // The strip fills audioHeight rows and ends just above the bottom grid line. With the row's
    // bottom at 77 and an audioHeight of 17 it starts at 59 and ends at 75, which is the row
    // sampled by bottom - 2. A picture 60 high then keeps rows 0 to 58 visible, and thumbHeight -
    // 2 samples the last of them.
    int stripTop = row.bottom - 1 - I->audioHeight;
    EXPECT_EQ(Pixel(row.left + 2, stripTop + 1), RGB(192, 192, 192));
    EXPECT_EQ(Pixel(row.left + I->thumbWidth - 1, row.bottom - 2), RGB(192, 192, 192));
}

TEST_F(RowRenderTest, AClipWithoutVideoShowsTheBackgroundAboveItsWaveform) {
    AppendClip(list_, audioOnly_);
    Refill(window_);
    const WindowInstance* I = Instance(window_);
    RECT row = Row(0);
    COLORREF background = GetSysColor(COLOR_WINDOW);
    // Every third pixel in both directions stands for the whole area, which saves many screen
    // reads. For a thumbHeight of 60 the last row sampled is 57, still above the strip.
    for (int y = row.top; y < row.top + I->thumbHeight; y += 3)
        for (int x = row.left; x < row.left + I->thumbWidth; x += 3) EXPECT_EQ(Pixel(x, y), background);
    // The bottom grid line and the picture line are left out of the rectangle, since either would
    // count as ink and let the test pass without a waveform.
    RECT strip{row.left, static_cast<int16_t>(row.bottom - 1 - I->audioHeight), static_cast<int16_t>(row.left + I->thumbWidth),
               static_cast<int16_t>(row.bottom - 1)};
    EXPECT_GE(RightmostInk(strip), strip.left) << "a full-scale square wave leaves its mark";
}

TEST_F(RowRenderTest, FolderPicturesShowWhetherTheFolderIsOpen) {
    AppendFolder(list_, "Closed");
    AppendFolder(list_, "Open");
    ListItem open;
    // The record is read whole, changed in one member and written back, so the rest of the
    // folder's item stays as it was.
    ReadRecord(list_, 1, &open);
    open.kind = kKindOpenFolder;  // as the folder's window would make it
    WriteRecord(list_, 1, open);
    Refill(window_);

    const WindowInstance* I = Instance(window_);
    int16_t S = I->viewSize;
    for (int16_t r = 0; r < 2; ++r) {
        // The picture numbers count up with the view size, which starts at 1: size 1 gives 213 for
        // the closed folder and 217 for the open one, size 4 gives 216 and 220.
        int16_t picture = static_cast<int16_t>((r == 0 ? 213 : 217) + S - 1);
        HostExtent size = HostGetPictureSize(picture);
        RECT row = Row(r);
        // Centred in the picture cell: across thumbWidth, and down the row's height without its
        // bottom line. A picture 32 wide in a cell of 80 starts 24 pixels in.
        int x = row.left + (I->thumbWidth - size.width) / 2;
        int y = row.top + ((row.bottom - 1 - row.top) - size.height) / 2;
        // Draw the expected picture on a spare part of the screen and compare.
        HDC screen = GetDC(0);
        RECT spare{900, 600, static_cast<int16_t>(900 + size.width), static_cast<int16_t>(600 + size.height)};
        // The spare area is erased first, so that places the picture might leave uncovered do not
        // show what was on the screen before.
        HostEraseRect(screen, &spare);
        HostDrawPicture(picture, screen, 900, 600, 0, 0, 1);
        ReleaseDC(0, screen);
        // Mismatches are counted and not reported one by one, so a wrong picture gives a single
        // failure with its number.
        int differences = 0;
        for (int dy = 0; dy < size.height; ++dy) {
            for (int dx = 0; dx < size.width; ++dx) {
                if (Pixel(x + dx, y + dy) != w16::ScreenPixel(900 + dx, 600 + dy)) ++differences;
            }
        }
        EXPECT_EQ(differences, 0) << "picture " << picture;
    }
    // The item goes back to a plain folder before the fixture is torn down.
    ReadRecord(list_, 1, &open);
    open.kind = kKindFolder;
    WriteRecord(list_, 1, open);
}

TEST_F(RowRenderTest, TheNameEndsBeforeTheNumber) {
    // Two clips of one media name: the host numbers them 1 and 2; a third has no number.
    std::string longName = MakeAvi("A clip with a long name indeed.avi");
    ClipId numbered = MakeClip(longName, kTypeAVIV);
    ClipId plain = MakeClip(MakeAvi("Plain name that is long enough to be cut.avi"), kTypeAVIV);
    // The numbers are written straight into the clip records, so the test does not depend on how
    // the host hands them out. Zero stands for a clip without a number.
    HostGetClipRecord(numbered)->clipNumber = 3;
    HostGetClipRecord(plain)->clipNumber = 0;
    AppendClip(list_, numbered);
    AppendClip(list_, plain);
    ApplyViewChange(window_, 0, 4);
    w16::PumpMessages();

    const WindowInstance* I = Instance(window_);
    for (int16_t r = 0; r < 2; ++r) {
        RECT row = Row(r);
        RECT field;
        // The origin is the top left corner of the information cell, which turns the layout's
        // field into list box coordinates that can be compared with pixels.
        HostGetLayoutFieldRect(static_cast<int16_t>(kFirstTextLayout + I->viewSize - 1), 1, &field,
                               POINT{static_cast<int16_t>(row.left + I->thumbWidth + 1), row.top});
        ASSERT_FALSE(HostIsRectEmpty(&field));
        // The information cell's own grid line lies at its right edge; the name stays inside the cell.
        RECT cell = InfoCell(row);
        RECT inside;
        IntersectRect(&inside, &field, &cell);
        int ink = RightmostInk(inside);
        // A row without ink gives -1, which would pass both upper limits below. This check makes
        // sure that a name was drawn at all.
        ASSERT_GE(ink, field.left) << "row " << r;
        // The right edge is exclusive: with field.right at 200 the free pixels are 197 to 199, so
        // the last ink may be at 196. For the clip without a number 192 to 199 stay free and the
        // limit is 191.
        EXPECT_LE(ink, field.right - 4) << "3 pixels stay free at the field's right edge, row " << r;
        if (r == 1) {
            EXPECT_LE(ink, field.right - 9) << "without a number the name ends 8 before the edge";
        }
    }
}

TEST_F(RowRenderTest, MarksAreLeftOutInALibrary) {
    AppendClip(list_, both_);
    kv::SetClipUsed(both_, 3);
    ApplyViewChange(window_, 0, 4);
    w16::PumpMessages();
    const WindowInstance* I = Instance(window_);
    RECT row = Row(0);
    POINT origin{static_cast<int16_t>(row.left + I->thumbWidth + 1), row.top};
    // The same layout as kFirstTextLayout + viewSize - 1 for the view size 4 set above.
    int16_t layout = static_cast<int16_t>(kFirstTextLayout + 3);
    for (int16_t field : {int16_t{6}, int16_t{7}}) {
        RECT r;
        HostGetLayoutFieldRect(layout, field, &r, origin);
        // An empty field has no pixels to look at.
        if (HostIsRectEmpty(&r)) continue;
        EXPECT_EQ(RightmostInk(r), -1) << "no mark in field " << field;
    }
    // Leaving the marks out is a matter of drawing only: the question about the clip must still
    // reach the construction window, so a shortcut that skips it in a library fails here.
    EXPECT_FALSE(kv::JournalMessages(kTypeCOMP, kMsgHoldsClip).empty()) << "the construction window is still asked";
}

TEST_F(RowRenderTest, NarrowWindowsDrawNoCommentCells) {
    ClipId clip = both_;
    const char comments[] = "first\0second\0third";
    // sizeof counts the literal's own terminator, so the block is 19 bytes: three strings, each
    // closed by a zero.
    AppendClip(list_, clip, comments, sizeof comments);
    Refill(window_);
    const WindowInstance* wide = Instance(window_);
    // Only 15 pixels remain beside the picture and information cells. The widths are read before
    // the window changes size, and the instance is looked up again afterwards.
    SetClientSize(window_, wide->thumbWidth + wide->nameWidth + 15, 300);
    w16::PumpMessages();
    EXPECT_EQ(Instance(window_)->commentWidth, 0);
    // The count stays at 1 when the width drops to 0, so code that needs to know whether comment
    // cells are drawn must look at the width.
    EXPECT_EQ(Instance(window_)->commentCount, 1);
    RECT row = Row(0);
    EXPECT_EQ(row.bottom - row.top, Instance(window_)->rowHeight);
}

// On paper nothing is erased and nothing inverted: a folder row, whose
// picture is a blit, draws no fill at all on a printer DC, while the same
// row on the screen erases its cells.
TEST_F(RowRenderTest, APrinterDCIsNotErased) {
    AppendFolder(list_, "Folder");
    Refill(window_);
    WindowInstance* I = Instance(window_);
    ListItem item;
    ReadRecord(list_, 0, &item);
    RECT rect{0, 40, 500, static_cast<int16_t>(40 + I->rowHeight)};

    // Counts journal lines that begin with one of the three calls; rfind with position 0 matches
    // at the start of the line only.
    auto fills = [](const std::vector<std::string>& journal) {
        int n = 0;
        for (const std::string& line : journal) {
            if (line.rfind("FillRect", 0) == 0 || line.rfind("FillRgn", 0) == 0 || line.rfind("InvertRect", 0) == 0) ++n;
        }
        return n;
    };

    w16::EnableDrawJournal(true);
    w16::ClearDrawJournal();
    HDC screen = GetDC(ListBox(window_));
    // The screen pass comes first to show that the counter does see fills for this row. Without
    // it, a count of zero on paper would prove nothing.
    DrawItemRow(ListBox(window_), screen, item, rect, I, true, true);
    ReleaseDC(ListBox(window_), screen);
    int screenFills = fills(w16::DrawJournal());

    w16::PrinterSettings printer;
    printer.outputPath = dir_.file("row.pdf");
    w16::SetPrinter(printer);
    PRINTDLG pd{};
    pd.lStructSize = sizeof pd;
    pd.Flags = PD_RETURNDC;
    ASSERT_TRUE(PrintDlg(&pd));
    DOCINFO doc{sizeof(DOCINFO), "row", nullptr};
    ASSERT_GT(StartDoc(pd.hDC, &doc), 0);
    EXPECT_FALSE(HostIsScreenDC(pd.hDC));
    // The screen's fills are dropped here so that they are not counted for the paper.
    w16::ClearDrawJournal();
    DrawItemRow(window_, pd.hDC, item, rect, I, true, false);
    int paperFills = fills(w16::DrawJournal());
    w16::EnableDrawJournal(false);

    EXPECT_GT(screenFills, 0) << "the screen erases the row's cells";
    EXPECT_EQ(paperFills, 0) << "paper shows through";
    // The page is ended before the document, and the DC is deleted only after both.
    Escape(pd.hDC, NEWFRAME, 0, nullptr, nullptr);
    EndDoc(pd.hDC);
    DeleteDC(pd.hDC);
    // PrintDlg hands these two memory blocks to its caller, who has to free them; either may be
    // zero.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
}

}  // namespace

namespace {

// Return in the comment editor stores CR LF: the cell shows the lines one
// under the other, as many as fit whole, and draws no line break as a glyph.
TEST_F(RowRenderTest, ACommentWithLineBreaksShowsItsLines) {
    // Eight lines, the third one empty. The two written zeros and the literal's own terminator
    // close three comments, of which the second and third are empty.
    const char comments[] = "one\r\ntwo\r\n\r\nfour\r\nfive\r\nsix\r\nseven\r\neight\0\0";
    AppendClip(list_, both_, comments, sizeof comments);
    Refill(window_);
    WindowInstance* I = Instance(window_);
    ASSERT_GT(I->commentWidth, 0);
    ListItem item;
    ReadRecord(list_, 0, &item);
    RECT rect{0, 0, 640, static_cast<int16_t>(I->rowHeight)};
    w16::EnableDrawJournal(true);
    w16::ClearDrawJournal();
    HDC screen = GetDC(ListBox(window_));
    DrawItemRow(ListBox(window_), screen, item, rect, I, true, true);
    ReleaseDC(ListBox(window_), screen);
    std::vector<std::string> texts;
    for (const std::string& line : w16::DrawJournal()) {
        // Keeps only text output that was given a rectangle, the form in which the comment lines
        // are looked for.
        if (line.rfind("ExtTextOut", 0) == 0 && line.find("rect=") != std::string::npos) texts.push_back(line);
    }
    w16::EnableDrawJournal(false);
    const int room = (I->rowHeight - 1 - 1 - 2) / 12;  // the cell's text area in 12-pixel lines
    ASSERT_GE(room, 2);
    const char* words[] = {"one", "two", "", "four", "five", "six", "seven", "eight"};
    std::vector<std::string> expected;
    for (int k = 0; k < room && k < 8; ++k) {
        // Line k is drawn at y 2 + 12 * k, and an empty line takes its place without any text.
        // With a row 61 high the room is 57 / 12 = 4 lines, so "one", "two" and "four" are
        // expected at 2, 14 and 38.
        if (*words[k]) expected.push_back(", " + std::to_string(2 + 12 * k) + ", \"" + words[k] + "\"");
    }
    std::vector<std::string> comment;
    for (const std::string& line : texts) {
        if (line.find("\\x0D") != std::string::npos) ADD_FAILURE() << "a line break drawn as a glyph: " << line;
        for (const char* word : words) {
            // The quotes belong to the search, so a word counts only when it was drawn as a whole
            // text of its own.
            if (*word && line.find(std::string("\"") + word + "\"") != std::string::npos) comment.push_back(line);
        }
    }
    // Equal counts rule out a line drawn twice or one that does not fit, and keep the index into
    // comment valid in the loop below.
    ASSERT_EQ(comment.size(), expected.size()) << "the lines that fit, each drawn once";
    for (size_t k = 0; k < expected.size(); ++k) EXPECT_NE(comment[k].find(expected[k]), std::string::npos) << comment[k];
}

}  // namespace
