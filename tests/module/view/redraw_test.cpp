// What a window draws as things change must be what it draws from scratch:
// the header's count and titles, and the screen after a drag and drop, are
// compared with the screen that a repaint of every window gives.
#include "support/interaction_fixture.h"

#include "base/window_prefs.h"
#include "edits/folders.h"
#include "edits/removing.h"
#include "view/selection.h"

#include <cstdio>

namespace {

// Finds stale pixels by comparing the screen after a change with the same screen painted from
// scratch. A test builds rows, drives the window with keys, clicks, drags or host messages, and
// then calls AsRepainted, which pumps, captures, repaints and captures again. The repaint stays on
// the screen, so a following step starts from a fresh picture and its differences are not mixed
// with earlier ones. Selections are made in the list box and then read into the records, since
// both hold them.
class RedrawTest : public InteractionTest {
protected:
    static std::vector<COLORREF> Screen() {
        std::vector<COLORREF> pixels;
        // Pixels go row by row, so index i is x = i % width, y = i / width, as the failure message
        // relies on. At width 800, index 1605 is (5, 2).
        for (int y = 0; y < w16::ScreenHeight(); ++y) {
            for (int x = 0; x < w16::ScreenWidth(); ++x) pixels.push_back(w16::ScreenPixel(x, y));
        }
        return pixels;
    }

    // The screen as it stands against the screen every window paints afresh;
    // the differing pixels are saved beside the test as two PNGs to look at.
    testing::AssertionResult AsRepainted(const std::string& name) {
        // Paint messages still waiting are part of the normal result, so they are let through
        // before the capture.
        w16::PumpMessages();
        const std::vector<COLORREF> shown = Screen();
        std::string shownPng = dir_.file(name + "-shown.png");
        // Has to be saved before the repaint, which replaces the picture it shows.
        w16::SaveScreenPng(shownPng);
        w16::RepaintScreen();
        w16::PumpMessages();
        const std::vector<COLORREF> repainted = Screen();
        int differ = 0;
        int first = -1;
        for (size_t i = 0; i < shown.size(); ++i) {
            if (shown[i] == repainted[i]) continue;
            if (first < 0) first = static_cast<int>(i);
            ++differ;
        }
        if (differ == 0) return testing::AssertionSuccess();
        // The pair of pictures is kept when HPROJ_KEEP_PNG names a directory. The repainted one
        // can be written this late because the repaint is still on the screen.
        if (const char* keep = std::getenv("HPROJ_KEEP_PNG")) {
            w16::SaveScreenPng(std::string(keep) + "/" + name + "-repainted.png");
            std::rename(shownPng.c_str(), (std::string(keep) + "/" + name + "-shown.png").c_str());
        }
        return testing::AssertionFailure() << differ << " pixels differ from a repaint, the first at ("
                                           << first % w16::ScreenWidth() << ", " << first / w16::ScreenWidth() << ")";
    }

    void Rows(int clips, const std::vector<std::string>& folders = {}) {
        for (int i = 0; i < clips; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "clip%02d", i);
            AddClipRow(NamedClip(name));
        }
        // Folders go after the clips, so in a list that was empty the first folder's row equals
        // the number of clips.
        for (const std::string& f : folders) AppendFolder(Items(), f.c_str());
        Refill(window_);
        InvalidateRect(window_, nullptr, TRUE);
        w16::PumpMessages();
    }
    void Select(HWND window, std::vector<int16_t> rows) {
        // Index -1 addresses all rows, which clears the old selection before the new rows are set.
        SendMessage(ListBox(window), LB_SETSEL, FALSE, -1);
        for (int16_t r : rows) SendMessage(ListBox(window), LB_SETSEL, TRUE, r);
        ReadRowSelection(window, Instance(window)->items);
    }
    POINT TitlePoint(int16_t column) {
        RECT cell = column < 0 ? NameTitleCell(I()) : CommentTitleCell(column, I());
        return POINT{static_cast<int16_t>(cell.left + 2), static_cast<int16_t>((cell.top + cell.bottom) / 2)};
    }
};

TEST_F(RedrawTest, TheItemCountIsRedrawnOverAnErasedCell) {
    Rows(10);
    ASSERT_TRUE(AsRepainted("start"));
    struct Step {
        const char* what;
        int key;        // a key that removes the selection, or 0: a clip the host adds
        int16_t row;
    };
    // The count changes between two digits and one, so a cell that is not erased would leave part
    // of the 10 around the 9. Removing row 9 and later row 0 covers both the last and the first
    // row.
    const Step steps[] = {{"10 to 9", VK_DELETE, 9}, {"9 to 10", 0, -1}, {"10 to 9 again", VK_DELETE, 0}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.key) {
            Select(window_, {s.row});
            SendMessage(window_, WM_KEYDOWN, static_cast<WPARAM>(s.key), 0);
        } else {
            HostSendWindowMessage(window_, kMsgAddClip, NamedClip("added"), 0, 0, 0);
        }
        EXPECT_TRUE(AsRepainted("count"));
    }
}

TEST_F(RedrawTest, AClickOnAColumnTitleRedrawsEveryTitle) {
    Rows(3);
    for (int16_t column : {int16_t{0}, int16_t{1}, int16_t{-1}}) {
        SCOPED_TRACE(column);
        Click(window_, TitlePoint(column));
        // The name title, column -1, gives key 0, and comment column n gives n + 1.
        EXPECT_EQ(I()->sortKey, column + 1);
        EXPECT_TRUE(AsRepainted("titles"));
    }
}

TEST_F(RedrawTest, ADragOntoAFolderRowOfItsWindowRecountsTheHeader) {
    Rows(5, {"Zoo"});
    Select(window_, {0, 1});
    Drag(window_, RowPoint(window_, 0, kZoneVideo), window_, RowPoint(window_, 5, kZoneInfo));
    // Five clips and a folder make six records, and two move into the folder. The count also
    // proves that the drop happened before the screen is compared.
    ASSERT_EQ(RecordCount(Items()), 4);
    EXPECT_TRUE(AsRepainted("moved-in"));
}

TEST_F(RedrawTest, ADropOntoAFolderRowOfAFolderWindowLeavesNoOutline) {
    // The folder window below the library, and over it as a person leaves it after opening.
    const POINT places[] = {{20, 420}, {250, 120}};
    for (POINT place : places) {
        SCOPED_TRACE(place.y);
        while (RecordCount(Items()) > 0) RemoveItemAt(0, window_, I());
        Rows(3, {"Graphics"});
        ListItem record;
        // Row 3 is the folder, after clips 0 to 2. Its own list is filled before its window is
        // opened: logo becomes row 0 and Old versions row 1, the row the drag aims at.
        ReadRecord(Items(), 3, &record);
        Handle graphics = record.subItems;
        AppendClip(graphics, NamedClip("logo"));
        AppendFolder(graphics, "Old versions");
        HWND folder = 0;
        ASSERT_TRUE(OpenFolderWindow(graphics, &folder, window_));
        MoveWindow(folder, place.x, place.y, 330, 250, TRUE);
        w16::PumpMessages();
        ASSERT_TRUE(AsRepainted("folder-open"));

        Select(window_, {1});
        Drag(window_, RowPoint(window_, 1, kZoneVideo), folder, RowPoint(folder, 1, kZoneInfo));
        ListItem old;
        ASSERT_TRUE(ReadRecord(Instance(folder)->items, 1, &old));
        EXPECT_EQ(RecordCount(old.subItems), 1) << "the clip went into Old versions";
        EXPECT_TRUE(AsRepainted("dropped"));
        HostCloseWindow(folder);
    }
}

TEST_F(RedrawTest, AFolderWindowOpensFramedAndActiveOnADoubleClick) {
    enum class Placement { Default, Stored };
    for (Placement placement : {Placement::Default, Placement::Stored}) {
        SCOPED_TRACE(static_cast<int>(placement));
        while (RecordCount(Items()) > 0) RemoveItemAt(0, window_, I());
        Handle reel = AppendFolder(Items(), "Reel");
        AppendClip(reel, NamedClip("inside"));
        // The stored case gives the record a window position, size and view; the default case
        // leaves what AppendFolder set.
        if (placement == Placement::Stored) {
            ListItem folder;
            ReadRecord(Items(), 0, &folder);
            folder.windowLeft = 40;
            folder.windowTop = 430;
            folder.windowWidth = 300;
            folder.windowHeight = 180;
            folder.folderView = PackFolderView(0, 2, 0, 0);
            WriteRecord(Items(), 0, folder);
        }
        Refill(window_);
        InvalidateRect(window_, nullptr, TRUE);
        // Selects the library first, so the caption colours below show that activation moved from
        // it to the folder.
        HostSelectWindow(window_);
        POINT p = ToScreen(window_, RowPoint(window_, 0, kZoneVideo));
        w16::QueueInput({w16::MoveTo(p.x, p.y), w16::DoubleClickAt(p.x, p.y)});
        w16::PumpMessages();

        // The record is read again after the double-click, because the handle of the opened window
        // is stored in it.
        ListItem opened;
        ASSERT_TRUE(ReadRecord(Items(), 0, &opened));
        HWND folder = opened.folderWindow;
        ASSERT_TRUE(folder && IsWindow(folder)) << "the double-click opened no window";
        EXPECT_TRUE(GetWindowLong(folder, GWL_STYLE) & WS_THICKFRAME);
        RECT r;
        GetWindowRect(folder, &r);
        // Half way down the left edge, away from the corners of the frame.
        const int middle = (r.top + r.bottom) / 2;
        EXPECT_EQ(w16::ScreenPixel(r.left, middle), RGB(0, 0, 0)) << "the frame's outer line";
        EXPECT_EQ(w16::ScreenPixel(r.left + 1, middle), GetSysColor(COLOR_ACTIVEBORDER)) << "the sizing border";
        // Left of the centred titles, right of the control-menu boxes.
        auto captionPixel = [](HWND w) {
            RECT c;
            GetWindowRect(w, &c);
            return w16::ScreenPixel(c.left + w16::kFrameBorder + 30, c.top + w16::kFrameBorder + 2);
        };
        EXPECT_EQ(captionPixel(folder), GetSysColor(COLOR_ACTIVECAPTION)) << "the new window is the active one";
        EXPECT_EQ(captionPixel(window_), GetSysColor(COLOR_INACTIVECAPTION)) << "the library's caption";
        EXPECT_TRUE(AsRepainted("folder-window"));
        HostCloseWindow(folder);
    }
}

}  // namespace
