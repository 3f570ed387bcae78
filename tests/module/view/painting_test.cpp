// Header painting, the list fill and the selection status.
#include "support/module_fixture.h"

#include "view/hit_test.h"
#include "view/selection.h"

#include <string>
#include <vector>

namespace {

// Checks what the window shows of its list: header texts and lines, the rows filled in on
// painting, and the clip reported to the status display. The header text tests call PaintHeader
// directly and read the quoted texts from the draw journal; the others pump paint messages or read
// the message journal. Expected words come from the header string list through this helper, so the
// tests depend on string numbers and not on the wording.
std::string IndString(int16_t list, int16_t index) {
    char text[256];
    HostGetIndString(text, list, index);
    return text;
}

class PaintingTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        window_ = OpenLibrary();
        SetClientSize(window_, 640, 300);
        w16::PumpMessages();
    }

    // The texts the header drew, read from the draw journal.
    std::vector<std::string> HeaderTexts() {
        w16::EnableDrawJournal(true);
        w16::ClearDrawJournal();
        PaintHeader(window_, 0, Instance(window_));
        std::vector<std::string> texts;
        for (const std::string& line : w16::DrawJournal()) {
            // The first and last quote bound the text, so quotes inside it are kept. A line with a
            // single quote gives open equal to close and is skipped.
            size_t open = line.find('"');
            size_t close = line.rfind('"');
            if (open != std::string::npos && close > open) texts.push_back(line.substr(open + 1, close - open - 1));
        }
        w16::EnableDrawJournal(false);
        return texts;
    }

    bool Drew(const std::string& text) {
        // The header is painted again for this call, so the answer reflects the instance as it is
        // now.
        for (const std::string& t : HeaderTexts()) {
            if (t == text) return true;
        }
        return false;
    }

    HWND window_ = 0;
};

TEST_F(PaintingTest, TheCountIsWordedForThePictureSize) {
    struct Case {
        int records;
        int16_t viewSize;
        bool plural;
    };
    // A count of 0 is plural and 1 is not, but picture size 1 takes no plural ending even with 0
    // or 2 records.
    const Case cases[] = {{0, 1, false}, {0, 3, true}, {1, 3, false}, {2, 2, true}, {2, 1, false}, {5, 4, true}};
    ClipId clip = MakeClip(MakeWave("w.wav"), kTypeWAVE);
    for (const Case& c : cases) {
        Handle list = Instance(window_)->items;
        while (RecordCount(list) > c.records) {
            ListItem item;
            ReadRecord(list, 0, &item);
            HostDisposeClip(item.clipId);
            HostDisposeHandle(item.comments);
            HostRemoveRecord(0, list, kListItemSize);
        }
        while (RecordCount(list) < c.records) AppendClip(list, clip);
        Instance(window_)->viewSize = c.viewSize;
        // With 2 records at size 2 this is the number 2, string 6 and the plural ending, string 9.
        // Sizes 1 to 4 use strings 5 to 8.
        std::string expected = std::to_string(c.records) +
                               IndString(kHeaderStrings, static_cast<int16_t>(c.viewSize + 4)) +
                               (c.plural ? IndString(kHeaderStrings, 9) : "");
        EXPECT_TRUE(Drew(expected)) << "records " << c.records << " size " << c.viewSize << ": " << expected;
    }
}

TEST_F(PaintingTest, TheOtherViewModeShowsOnlyTheNumber) {
    Instance(window_)->viewMode = 1;
    std::vector<std::string> texts = HeaderTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], "0");
}

TEST_F(PaintingTest, ColumnTitlesAreDrawnInTheNormalView) {
    std::vector<std::string> texts = HeaderTexts();
    EXPECT_TRUE(Drew(IndString(kHeaderStrings, 1)));
    for (int16_t i = 0; i < Instance(window_)->commentCount; ++i)
        EXPECT_TRUE(Drew(IndString(kHeaderStrings, 2 + i))) << i;
}

TEST_F(PaintingTest, PaintingRefillsRowsThatDoNotMatchTheList) {
    ClipId clip = MakeClip(MakeWave("w.wav"), kTypeWAVE);
    AppendClip(Instance(window_)->items, clip);
    AppendClip(Instance(window_)->items, clip);
    // Appending changes the list alone; the rows are made when painting finds that they do not
    // match it.
    EXPECT_EQ(SendMessage(ListBox(window_), LB_GETCOUNT, 0, 0), 0);
    InvalidateRect(window_, nullptr, TRUE);
    w16::PumpMessages();
    EXPECT_EQ(SendMessage(ListBox(window_), LB_GETCOUNT, 0, 0), 2);
    EXPECT_EQ(Instance(window_)->filling, 0);
}

TEST_F(PaintingTest, SelectionStatusNamesTheFirstSelectedClip) {
    ClipId clip = MakeClip(MakeWave("w.wav"), kTypeWAVE);
    AppendFolder(Instance(window_)->items, "F");
    AppendClip(Instance(window_)->items, clip);
    Refill(window_);

    // Emptied so that the size check below counts just the three calls that follow, whatever was
    // reported during the set-up.
    kv::ClearJournal();
    ShowSelectionStatus(window_);
    SelectRow(1, SelectionUpdate::Replace, window_, Instance(window_));
    ShowSelectionStatus(window_);
    SelectRow(0, SelectionUpdate::Replace, window_, Instance(window_));
    ShowSelectionStatus(window_);
    std::vector<kv::JournalEntry> status = kv::JournalMessages(kTypeSTAT, kMsgShowClipStatus);
    ASSERT_EQ(status.size(), 3u);
    EXPECT_EQ(status[0].p[0], -1) << "nothing selected clears the display";
    EXPECT_EQ(status[1].p[0], clip);
    const WindowInstance* I = Instance(window_);
    // Frame rate goes in the low word and time format in the high word: 25 and 3 would give
    // 0x00030019.
    EXPECT_EQ(status[1].p[3], static_cast<intptr_t>(MAKELONG(static_cast<WORD>(I->frameRate), static_cast<WORD>(I->timeFormat))));
    EXPECT_EQ(status[2].p[0], -1) << "a folder is not a clip";
}

TEST_F(PaintingTest, HeaderUnderlinesSpanTheClientWidth) {
    InvalidateRect(window_, nullptr, TRUE);
    w16::PumpMessages();
    int16_t header = HeaderHeight();
    // The two lines are two pixels apart: a header 20 high has them at y 19 and 17. The x values
    // are the first, a middle and the last column of the 640 wide client area.
    for (int y : {header - 1, header - 3}) {
        for (int x : {0, 320, 639}) {
            POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            ClientToScreen(window_, &p);
            EXPECT_EQ(w16::ScreenPixel(p.x, p.y), RGB(0, 0, 0)) << x << "," << y;
        }
    }
}

}  // namespace
