// What a window draws as things change must be what it draws from scratch:
// the header's count and titles, and the screen after a drag and drop, are
// compared with the screen that a repaint of every window gives.
#include "interaction_fixture.h"

#include "model/folders.h"
#include "view/selection.h"

#include <cstdio>

namespace {

class RedrawTest : public InteractionTest {
protected:
    static std::vector<COLORREF> Screen() {
        std::vector<COLORREF> pixels;
        for (int y = 0; y < w16::ScreenHeight(); ++y) {
            for (int x = 0; x < w16::ScreenWidth(); ++x) pixels.push_back(w16::ScreenPixel(x, y));
        }
        return pixels;
    }

    // The screen as it stands against the screen every window paints afresh;
    // the differing pixels are saved beside the test as two PNGs to look at.
    testing::AssertionResult AsRepainted(const std::string& name) {
        w16::PumpMessages();
        const std::vector<COLORREF> shown = Screen();
        std::string shownPng = dir_.file(name + "-shown.png");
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
        for (const std::string& f : folders) AppendFolder(Items(), f.c_str());
        Refill(window_);
        InvalidateRect(window_, nullptr, TRUE);
        w16::PumpMessages();
    }
    void Select(HWND window, std::vector<int16_t> rows) {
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
        EXPECT_EQ(I()->sortKey, column + 1);
        EXPECT_TRUE(AsRepainted("titles"));
    }
}

TEST_F(RedrawTest, ADragOntoAFolderRowOfItsWindowRecountsTheHeader) {
    Rows(5, {"Zoo"});
    Select(window_, {0, 1});
    Drag(window_, RowPoint(window_, 0, kZoneVideo), window_, RowPoint(window_, 5, kZoneInfo));
    ASSERT_EQ(RecordCount(Items()), 4);
    EXPECT_TRUE(AsRepainted("moved-in"));
}

TEST_F(RedrawTest, ADropOntoAFolderRowOfAFolderWindowLeavesNoOutline) {
    Rows(3, {"Graphics"});
    Handle graphics = 0;
    {
        ListItem folder;
        ReadRecord(Items(), 3, &folder);
        graphics = folder.subItems;
    }
    AppendClip(graphics, NamedClip("logo"));
    AppendFolder(graphics, "Old versions");
    Refill(window_);
    HWND folder = 0;
    ASSERT_TRUE(OpenFolderWindow(graphics, &folder, window_));
    MoveWindow(folder, 20, 420, 330, 250, TRUE);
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

}  // namespace
