// The geometry of a list window: comment columns, the list area, the list box, size limits.
#include "support/module_fixture.h"
#include "edits/view_change.h"

namespace {

// Checks the sizes a list window computes for itself and how its list box follows them. Each test
// opens a library window, changes one input (client size, view size, view mode or frame rate) and
// compares the fields of the window's instance, or the list box's own answers, with worked
// numbers. Resizes and view changes go through the window, while one test calls the layout
// computation directly.
class LayoutTest : public ModuleTest {
protected:
    // Gives the window a client width whose free width (beside pictures and names) is `free`.
    void SetFreeWidth(HWND window, int free) {
        WindowInstance* instance = Instance(window);
        // The inverse of the layout's sum: with pictures 64 and names 200 wide, a free width of
        // 160 needs a client width of 160 + 15 + 200 + 64 = 439.
        SetClientSize(window, free + 15 + instance->nameWidth + instance->thumbWidth, 300);
        w16::PumpMessages();
    }
};

TEST_F(LayoutTest, CommentColumnsShareTheFreeWidth) {
    struct Case {
        int free;
        int16_t count;
        int16_t width;
    };
    // The count is the free width divided by 80, held between 1 and 3, and the columns split the
    // width with the remainder dropped: 239 gives 2 columns of 119, 1000 gives 3 of 333. A
    // negative free width gives one column of width 0.
    const Case cases[] = {
        {79, 1, 79}, {0, 1, 0}, {-40, 1, 0}, {80, 1, 80}, {159, 1, 159}, {160, 2, 80},
        {239, 2, 119}, {240, 3, 80}, {1000, 3, 333},
    };
    HWND window = OpenLibrary();
    for (const Case& c : cases) {
        SetFreeWidth(window, c.free);
        EXPECT_EQ(Instance(window)->commentCount, c.count) << "free width " << c.free;
        EXPECT_EQ(Instance(window)->commentWidth, c.width) << "free width " << c.free;
    }
}

TEST_F(LayoutTest, LayoutValuesComeFromTheHostTables) {
    // The host's 4:3 picture sizes (the rate of a new library, 30) and its text layouts 2000-2003.
    struct Case {
        int16_t size;
        int16_t thumbWidth;
        int16_t thumbHeight;
        int16_t rowHeight;
        int16_t nameWidth;
    };
    const Case cases[] = {
        {1, 32, 24, 34, 140}, {2, 48, 36, 50, 170}, {3, 64, 48, 66, 200}, {4, 96, 72, 96, 230},
    };
    HWND window = OpenLibrary();
    for (const Case& c : cases) {
        ApplyViewChange(window, 0, c.size);
        WindowInstance* instance = Instance(window);
        // The picture widths in the table hold for this rate only; another rate has other widths.
        ASSERT_EQ(instance->frameRate, 30);
        EXPECT_EQ(instance->thumbWidth, c.thumbWidth) << "size " << c.size;
        EXPECT_EQ(instance->thumbHeight, c.thumbHeight) << "size " << c.size;
        EXPECT_EQ(instance->rowHeight, c.rowHeight) << "size " << c.size;
        EXPECT_EQ(instance->nameWidth, c.nameWidth) << "size " << c.size;
        // What the picture leaves of the row's height: 34 - 24 = 10 at size 1, 96 - 72 = 24 at
        // size 4.
        EXPECT_EQ(instance->audioHeight, instance->rowHeight - instance->thumbHeight);
        EXPECT_GE(instance->audioHeight, 0);
    }
}

TEST_F(LayoutTest, ViewSizeZeroIsTakenAsThree) {
    HWND window = OpenLibrary();
    // Written straight into the field, so that the computation itself has to replace the zero and
    // store 3 back.
    Instance(window)->viewSize = 0;
    ComputeLayout(window, Instance(window));
    EXPECT_EQ(Instance(window)->viewSize, 3);
}

TEST_F(LayoutTest, AFrameRateChangeResizesPicturesWithoutRefillingRows) {
    HWND window = OpenLibrary();
    AppendClip(Instance(window)->items, MakeClip(MakeAvi("a.avi"), kTypeAVIV));
    Refill(window);
    int16_t width30 = Instance(window)->thumbWidth;
    int16_t height30 = Instance(window)->thumbHeight;
    int16_t comments30 = Instance(window)->commentWidth;
    // A row's height stays what the list box was told when the row went in.
    int16_t rowBefore = static_cast<int16_t>(SendMessage(ListBox(window), LB_GETITEMHEIGHT, 0, 0));

    // At 24 frames a second the pictures are a little wider: 70 x 48 at size step 3, against 64 x 48.
    HostSendWindowMessage(window, kMsgFrameRateChanged, 24, 0, 0, 0);
    EXPECT_EQ(width30, 64);
    EXPECT_EQ(Instance(window)->thumbWidth, 70);
    EXPECT_EQ(Instance(window)->thumbHeight, 48);
    // The 6 pixels the pictures gain are taken from the free width that the comment columns share.
    EXPECT_NE(Instance(window)->commentWidth, comments30);
    EXPECT_EQ(SendMessage(ListBox(window), LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(ListBox(window), LB_GETITEMHEIGHT, 0, 0), rowBefore);
    (void)height30;
}

TEST_F(LayoutTest, AFrameRateWithoutATableFallsBackToThirty) {
    HWND window = OpenLibrary();
    HostSendWindowMessage(window, kMsgFrameRateChanged, 7, 0, 0, 0);
    // The unknown rate is still stored as given; the fallback shows only in the picture width,
    // which is that of 30.
    EXPECT_EQ(Instance(window)->frameRate, 7);
    EXPECT_EQ(Instance(window)->thumbWidth, 64);
}

TEST_F(LayoutTest, ListBoxCoversTheListAreaBelowTheHeader) {
    HWND window = OpenLibrary();
    SetClientSize(window, 500, 320);
    w16::PumpMessages();
    RECT box;
    GetWindowRect(ListBox(window), &box);
    POINT topLeft{box.left, box.top};
    // GetWindowRect answers in screen coordinates, while the layout is measured from the client
    // area's corner.
    ScreenToClient(window, &topLeft);
    int16_t header = HeaderHeight();
    EXPECT_EQ(topLeft.x, 0);
    EXPECT_EQ(topLeft.y, header + 1);
    // The box reaches one pixel past the client area on the right, and at the bottom too: it
    // starts at header + 1 and is 320 - header high, so it ends at 321.
    EXPECT_EQ(box.right - box.left, 501);
    EXPECT_EQ(box.bottom - box.top, 320 - header);

    // The other view mode leaves a strip at the bottom.
    ApplyViewChange(window, 1, Instance(window)->viewSize);
    // The client size has not changed, so the size message is sent by hand to have the list box
    // placed for the new mode.
    SendMessage(window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(500, 320));
    GetWindowRect(ListBox(window), &box);
    EXPECT_EQ(box.bottom - box.top, 320 - 15 - header);
    RECT area = ListArea(window, Instance(window));
    EXPECT_EQ(area.right, 500 - 15);
    EXPECT_EQ(area.bottom, 320 - 15);
}

TEST_F(LayoutTest, SizeLimitsFollowTheLayout) {
    HWND window = OpenLibrary();
    MINMAXINFO info{};
    // The four proposals all differ, so a value passed through can be told from one that was
    // replaced.
    info.ptMaxSize = POINT{777, 666};
    info.ptMaxTrackSize = POINT{888, 555};
    EXPECT_EQ(SendMessage(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)), 1);
    WindowInstance* instance = Instance(window);
    HostExtent frame = HostGetFrameExtra(window);
    RECT parent;
    GetClientRect(GetParent(window), &parent);
    EXPECT_EQ(info.ptMaxPosition.x, 5);
    EXPECT_EQ(info.ptMaxPosition.y, 5);
    EXPECT_EQ(info.ptMaxSize.x, 777) << "the width keeps what Windows proposes";
    // The top position of 5 and a height 10 less than the parent's leave 5 pixels free above and
    // below.
    EXPECT_EQ(info.ptMaxSize.y, parent.bottom - 10);
    EXPECT_EQ(info.ptMaxTrackSize.x, 888);
    EXPECT_EQ(info.ptMaxTrackSize.y, parent.bottom - 10);
    // At its narrowest the window shows pictures and names, with no width left for comments.
    EXPECT_EQ(info.ptMinTrackSize.x, instance->nameWidth + instance->thumbWidth + frame.width);
    // Room for one whole row under the header; the extra 1 is the pixel by which the list box
    // starts below it.
    EXPECT_EQ(info.ptMinTrackSize.y, frame.height + instance->rowHeight + HeaderHeight() + 1);
}

TEST_F(LayoutTest, AViewChangeKeepsTheSelectionAndRebuildsTheRows) {
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    ClipId clip = MakeClip(MakeWave("t.wav"), kTypeWAVE);
    // All four records name the same clip, so only their position tells the selected rows apart.
    for (int i = 0; i < 4; ++i) AppendClip(list, clip);
    Refill(window);
    SendMessage(ListBox(window), LB_SETSEL, TRUE, 1);
    SendMessage(ListBox(window), LB_SETSEL, TRUE, 3);

    ApplyViewChange(window, 0, 1);
    EXPECT_EQ(Instance(window)->viewSize, 1);
    EXPECT_EQ(SendMessage(ListBox(window), LB_GETCOUNT, 0, 0), 4);
    // Unlike after a frame rate change, the rows are put in anew and take the new height.
    EXPECT_EQ(SendMessage(ListBox(window), LB_GETITEMHEIGHT, 0, 0), Instance(window)->rowHeight);
    for (int16_t row = 0; row < 4; ++row) {
        bool expected = row == 1 || row == 3;
        // LB_GETSEL answers a negative value on error, so only a positive one counts as selected.
        EXPECT_EQ(SendMessage(ListBox(window), LB_GETSEL, static_cast<WPARAM>(row), 0) > 0, expected) << row;
        ListItem item;
        ReadRecord(list, row, &item);
        // The selection has to be in the records as well as in the list box.
        EXPECT_EQ(item.selected != 0, expected) << row;
    }
}

}  // namespace
