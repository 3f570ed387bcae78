// The drop target frame: four inverted wide lines with open corners, drawn
// and removed so that the screen is as it was, for any row and the whole list.
#include "support/interaction_fixture.h"

#include "view/drop_frame.h"
#include "layout/layout.h"

#include <cstdio>
#include <regex>

namespace {

// Checks the outline that marks a drop target, first as line coordinates taken from the draw
// journal and then by its effect on the window's pixels. The fixture gives the library 140 clip
// rows, 0 to 139, and a folder at row 140, so that there is something to scroll and both kinds of
// row to aim at. The dropHighlight field of the window instance says where the frame stands and is
// checked alongside the pixels.
constexpr intptr_t kEntriesDragged = 0x80;

class DropFrameTest : public InteractionTest {
protected:
    void SetUp() override {
        InteractionTest::SetUp();
        clip_ = MakeClip(MakeWave("w.wav"), kTypeWAVE);
        for (int i = 0; i < 140; ++i) AddClipRow(clip_);
        AppendFolder(Items(), "Folder");
        Refill(window_);
    }

    // The lines ToggleDropFrame drew, as "x0,y0-x1,y1".
    std::vector<std::string> FrameLines(int16_t target) {
        w16::EnableDrawJournal(true);
        w16::ClearDrawJournal();
        ToggleDropFrame(target, window_, I());
        std::vector<std::string> lines;
        std::regex move(R"(MoveTo\(dc=\d+, (-?\d+), (-?\d+)\))");
        std::regex line(R"(LineTo\(dc=\d+, (-?\d+), (-?\d+)\))");
        std::string from;
        // A MoveTo sets the start that the next LineTo is paired with. LineTo does not advance it,
        // so two in a row would be listed from the same start.
        for (const std::string& l : w16::DrawJournal()) {
            std::smatch m;
            if (std::regex_search(l, m, move)) from = m[1].str() + "," + m[2].str();
            if (std::regex_search(l, m, line)) lines.push_back(from + "-" + m[1].str() + "," + m[2].str());
        }
        // Drawing inverts pixels, so a second toggle with the same target takes the frame off
        // before the next case. The lines are already collected, so this pass adds none to the
        // result.
        ToggleDropFrame(target, window_, I());
        w16::EnableDrawJournal(false);
        return lines;
    }

    static std::string Line(int x0, int y0, int x1, int y1) {
        char text[64];
        std::snprintf(text, sizeof text, "%d,%d-%d,%d", x0, y0, x1, y1);
        return text;
    }

    ClipId clip_ = 0;
};

TEST_F(DropFrameTest, FourEdgesWithOpenCornersAroundARowOrTheList) {
    RECT box;
    GetClientRect(ListBox(window_), &box);
    MapWindowPoints(ListBox(window_), window_, reinterpret_cast<POINT*>(&box), 2);
    const int H = I()->rowHeight;
    struct Case {
        int16_t target;
        RECT frame;
    };
    // Row n spans box.top + n * H to box.top + (n + 1) * H, which holds while the list is not
    // scrolled.
    const Case cases[] = {
        {kDropWholeList, box},
        {0, RECT{box.left, box.top, box.right, static_cast<int16_t>(box.top + H)}},
        {3, RECT{box.left, static_cast<int16_t>(box.top + 3 * H), box.right, static_cast<int16_t>(box.top + 4 * H)}},
    };
    for (const Case& c : cases) {
        const RECT& r = c.frame;
        // The edges run clockwise from the top left, and the order is compared too. A frame of
        // 0,20 to 100,60 gives 1,20-98,20, then 98,23-98,58, then 95,58-1,58, then 1,55-1,23.
        std::vector<std::string> expected{
            Line(r.left + 1, r.top, r.right - 2, r.top),
            Line(r.right - 2, r.top + 3, r.right - 2, r.bottom - 2),
            Line(r.right - 5, r.bottom - 2, r.left + 1, r.bottom - 2),
            Line(r.left + 1, r.bottom - 5, r.left + 1, r.top + 3),
        };
        EXPECT_EQ(FrameLines(c.target), expected) << c.target;
    }
}

TEST_F(DropFrameTest, DrawnAndRemovedTheScreenIsAsItWas) {
    // Rows 127 and 128 have to be in view for their frames to show, and the scrolled list has to
    // paint before the reference pixels are taken.
    SendMessage(ListBox(window_), LB_SETTOPINDEX, 126, 0);
    w16::PumpMessages();
    const std::vector<COLORREF> before = Pixels(window_);
    // The frame goes from one target straight to the next, so one that MoveDropFrame failed to
    // take off would still show in the final comparison.
    for (int16_t target : {int16_t{127}, int16_t{128}, kDropWholeList}) {
        MoveDropFrame(target, window_, I());
        EXPECT_EQ(I()->dropHighlight, target);
        EXPECT_TRUE(Pixels(window_) != before) << target << " drew nothing";
    }
    MoveDropFrame(kNoDropTarget, window_, I());
    EXPECT_EQ(I()->dropHighlight, kNoDropTarget);
    EXPECT_TRUE(Pixels(window_) == before);
}

TEST_F(DropFrameTest, DragOverFramesTheFolderAndTheDropRemovesIt) {
    HWND other = OpenLibrary();
    SetClientSize(other, 400, 300);
    MoveWindow(other, 650, 10, 400, 300, TRUE);
    w16::PumpMessages();
    SendMessage(ListBox(window_), LB_SETTOPINDEX, 138, 0);
    w16::PumpMessages();
    const std::vector<COLORREF> before = Pixels(window_);
    auto over = [&](int16_t row, int16_t zone) {
        POINT s = ToScreen(window_, RowPoint(window_, row, zone));
        return static_cast<intptr_t>(MAKELONG(static_cast<WORD>(s.x), static_cast<WORD>(s.y)));
    };
    // Over a clip row of a window that is not the drag's source: the whole list.
    Message(window_, kMsgItemsDragOver, over(139, kZoneVideo), 0, 0, kEntriesDragged);
    EXPECT_EQ(I()->dropHighlight, kDropWholeList);
    Message(window_, kMsgItemsDragOver, over(140, kZoneInfo), 0, 0, kEntriesDragged);
    EXPECT_EQ(I()->dropHighlight, 140);
    // The drag's own window takes no drop on a clip row: the frame goes.
    I()->dragging = 1;
    Message(window_, kMsgItemsDragOver, over(139, kZoneVideo), 0, 0, kEntriesDragged);
    EXPECT_EQ(I()->dropHighlight, kNoDropTarget);
    EXPECT_TRUE(Pixels(window_) == before);
    Message(window_, kMsgItemsDragOver, over(140, kZoneInfo), 0, 0, kEntriesDragged);
    EXPECT_EQ(I()->dropHighlight, 140) << "its own folders still take drops";
    I()->dragging = 0;
    // Data the window does not take leaves the frame where it is.
    Message(window_, kMsgItemsDragOver, over(139, kZoneInfo), 0, 0, 0x04);
    // The point lies on clip row 139, yet the highlight keeps the folder row set by the earlier
    // message.
    EXPECT_EQ(I()->dropHighlight, 140);
    // The drag left: the receiver finds no target there.
    Message(window_, kMsgItemsDrop, MAKELONG(0x7FFF, 0x7FFF), 0, static_cast<intptr_t>(other), kEntriesDragged);
    EXPECT_EQ(I()->dropHighlight, kNoDropTarget);
    EXPECT_TRUE(Pixels(window_) == before);
    HostCloseWindow(other);
}

}  // namespace
