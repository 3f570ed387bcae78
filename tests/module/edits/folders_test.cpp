// Folders: creating folders, folder windows and the tree queries.
#include "support/edit_fixture.h"

#include "edits/adding.h"
#include "edits/folders.h"

namespace {

// OpenLibrary gives the root window of a tree and list_ is the handle of its item list. The tests
// append records to that list, or to the list of a folder in it, and call Refill so that the
// window's rows match before they select, open or close anything.
class FoldersTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        window_ = OpenLibrary();
        list_ = Instance(window_)->items;
    }
    // The size counts the terminating null as well. The caller owns the handle and has to dispose
    // of it after the folder is made.
    Handle NameBlock(const std::string& name) {
        return HostNewHandleFromData(name.c_str(), static_cast<int32_t>(name.size() + 1));
    }
    HWND window_ = 0;
    Handle list_ = 0;
};

TEST_F(FoldersTest, ANewFolderTakesItsNamePlaceAndIsSelectedAlone) {
    AppendNamed(list_, "apple");
    AppendNamed(list_, "zebra");
    Refill(window_);
    Handle name = NameBlock("mango");
    EXPECT_EQ(CreateFolder(name, window_, Instance(window_)), 1);
    HostDisposeHandle(name);  // the record holds its own copy
    // The folder goes to its place by name, between "apple" and "zebra"; the brackets are how
    // Names marks a folder. It is also the one selected row afterwards, at index 1.
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"apple", "[mango]", "zebra"}));
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{1});
    ListItem folder = Record(list_, 1);
    EXPECT_EQ(+folder.kind, kKindFolder);
    EXPECT_EQ(+folder.recordFlags, kRecordFlagFull);
    EXPECT_NE(+folder.subItems, 0u);
}

TEST_F(FoldersTest, ANewFolderInAFullListIsReachedWhereItReallyWent) {
    // With 999 records the list has room for one more, and that place goes to an overflow folder
    // at index 999. The new folder is put inside it.
    AppendMany(list_, 999);
    Refill(window_);
    Handle name = NameBlock("late");
    Handle made = CreateFolderList(name, window_, Instance(window_));
    HostDisposeHandle(name);
    // The overflow folder's name is read from the string resources, so the test does not depend on
    // its wording.
    std::string overflow = IndString(kAddingStrings, kOverflowFolderName);
    ListItem last = Record(list_, 999);
    ASSERT_EQ(NameOf(last), "[" + overflow + "]");
    ASSERT_EQ(RecordCount(last.subItems), 1);
    // The returned handle must be the list of "late" itself. A caller that got the overflow
    // folder's list instead would put its items one level too high.
    EXPECT_EQ(+Record(last.subItems, 0).subItems, made);
    EXPECT_EQ(NameOf(Record(last.subItems, 0)), "[late]");
}

TEST_F(FoldersTest, AFolderWindowOpensOnceAndBringsItsWindowForward) {
    Handle folder = AppendFolder(list_, "shots");
    Refill(window_);
    HWND opened = 0;
    ASSERT_TRUE(OpenFolderWindow(folder, &opened, window_));
    ASSERT_NE(opened, 0);
    EXPECT_EQ(+Record(list_, 0).kind, kKindOpenFolder);
    EXPECT_EQ(+Record(list_, 0).folderWindow, opened);
    EXPECT_EQ(Instance(opened)->parentWindow, window_);
    HWND again = 0;
    // The result says whether a window was newly opened. For a folder that is already open it is
    // false, but the window is still handed back, so callers must not take false to mean that
    // there is no window.
    EXPECT_FALSE(OpenFolderWindow(folder, &again, window_));
    EXPECT_EQ(again, opened);
    HWND root = 0;
    // The root's list belongs to no folder record, yet it is recognised from a window further down
    // and answered with the root window.
    EXPECT_FALSE(OpenFolderWindow(list_, &root, opened));
    EXPECT_EQ(root, window_);
    EXPECT_EQ(GetRootWindow(opened), window_);
    EXPECT_TRUE(AskWindowInTree(opened, opened));
    EXPECT_TRUE(AskWindowInTree(window_, opened));
    // Closing has to reset both kind and folderWindow in the parent's record; otherwise the next
    // opening would hand back a window that no longer exists.
    HostCloseWindow(opened);
    EXPECT_EQ(+Record(list_, 0).kind, kKindFolder);
    EXPECT_EQ(+Record(list_, 0).folderWindow, 0);
}

TEST_F(FoldersTest, TwentyFourWindowsStillOpenAFolderTwentyFiveDoNot) {
    Handle folder = AppendFolder(list_, "shots");
    Refill(window_);
    std::vector<HWND> others;
    while (HostCountWindows() < 24) others.push_back(OpenLibrary());
    // The count is tested before the new window is made: with 24 open the folder becomes the 25th
    // window, with 25 open it is refused with text 52 and its record stays a closed folder.
    ASSERT_EQ(HostCountWindows(), 24);
    HWND opened = 0;
    EXPECT_TRUE(OpenFolderWindow(folder, &opened, window_));
    EXPECT_EQ(HostCountWindows(), 25);
    HostCloseWindow(opened);
    // Closing the folder brought the count back to 24, so one more library makes the 25 that the
    // refusal needs.
    others.push_back(OpenLibrary());
    ASSERT_EQ(HostCountWindows(), 25);
    kv::ClearJournal();
    EXPECT_FALSE(OpenFolderWindow(folder, &opened, window_));
    EXPECT_EQ(Alerts(kTextStrings, 52), 1);
    EXPECT_EQ(+Record(list_, 0).kind, kKindFolder);
}

TEST_F(FoldersTest, AFirstOpeningTakesTheParentsPlacementLaterOnesTheirOwn) {
    Handle folder = AppendFolder(list_, "shots");
    HostMoveWindow(window_, 50, 60, 0);
    SetClientSize(window_, 500, 260);
    Refill(window_);
    Instance(window_)->viewMode = 0;
    int16_t parent[4];
    // The four values are left, top, width and height, as the {40, 30, 300, 180} at the end shows.
    HostGetWindowPlacement(window_, parent);
    HWND opened = 0;
    ASSERT_TRUE(OpenFolderWindow(folder, &opened, window_));
    int16_t first[4];
    HostGetWindowPlacement(opened, first);
    EXPECT_EQ(std::vector<int16_t>(first, first + 4), std::vector<int16_t>(parent, parent + 4));
    EXPECT_EQ(Instance(opened)->viewSize, Instance(window_)->viewSize);

    // The move and the new size must come before the close, because the closing window writes its
    // placement into the folder's record, from where the second opening takes it.
    HostMoveWindow(opened, 40, 30, 0);
    SetClientSize(opened, 300, 180);
    HostCloseWindow(opened);
    ListItem stored = Record(list_, 0);
    EXPECT_EQ(+stored.windowLeft, 40);
    EXPECT_EQ(+stored.windowWidth, 300);
    ASSERT_TRUE(OpenFolderWindow(folder, &opened, window_));
    int16_t second[4];
    HostGetWindowPlacement(opened, second);
    EXPECT_EQ(std::vector<int16_t>(second, second + 4), (std::vector<int16_t>{40, 30, 300, 180}));
}

TEST_F(FoldersTest, TreeQueriesReportTheWindowsAndListsOfATree) {
    Handle outer = AppendFolder(list_, "outer");
    Handle inner = AppendFolder(outer, "inner");
    Handle deepest = AppendFolder(inner, "deepest");
    Refill(window_);
    // Only outer gets a window; inner and deepest stay closed. The queries below therefore meet
    // both a list that is shown and lists that are not.
    HWND outerWindow = OpenFolder(window_, list_, 0);

    int16_t index = -1;
    Handle where = 0;
    HWND shownBy = 0;
    // The name is matched without regard to case. ContainingList hands back the list that holds
    // the folder's record, here inner, while OwnList below hands back the folder's own list and
    // its own window.
    ASSERT_TRUE(FindFolderByName("DEEPEST", list_, window_, FolderMatch::ContainingList, &index, &where, &shownBy));
    EXPECT_EQ(where, inner);
    EXPECT_EQ(shownBy, window_);  // the window passed in at the top
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(FindFolderByName("outer", list_, window_, FolderMatch::OwnList, &index, &where, &shownBy));
    EXPECT_EQ(where, outer);
    EXPECT_EQ(shownBy, outerWindow);
    EXPECT_FALSE(FindFolderByName("none", list_, window_, FolderMatch::OwnList, &index, &where, &shownBy));

    HWND holder = 0;
    // Goes from a list to the folder record that owns it. The holder is the window showing the
    // list with that record, so it is 0 for deepest, whose record lies in the closed inner, and
    // outer's window for inner.
    ASSERT_TRUE(FindFolderOfList(deepest, list_, window_, &holder, &index, &where));
    EXPECT_EQ(where, inner);
    EXPECT_EQ(holder, 0);  // inner is closed
    ASSERT_TRUE(FindFolderOfList(inner, list_, window_, &holder, &index, &where));
    EXPECT_EQ(holder, outerWindow);

    // Any window of the tree can be given as the starting point: the root is found from outer's
    // window and outer's window from the root.
    EXPECT_EQ(WindowShowingList(list_, outerWindow), window_);
    EXPECT_EQ(WindowShowingList(outer, window_), outerWindow);
    EXPECT_EQ(WindowShowingList(inner, window_), 0);

    char name[kNameBufferSize];
    EXPECT_TRUE(FolderNameOfList(list_, inner, name));
    EXPECT_STREQ(name, "inner");
    // The root list has no folder and so no name. The buffer is emptied as well, so the "inner"
    // from the call before does not remain in it.
    EXPECT_FALSE(FolderNameOfList(list_, list_, name));
    EXPECT_STREQ(name, "");

    EXPECT_TRUE(FolderWindowInList(outerWindow, list_));
    EXPECT_FALSE(FolderWindowInList(window_, list_));
    SelectRows(window_, {0});
    EXPECT_TRUE(SelectionHoldsWindow(outerWindow, Instance(window_)));
    SelectRows(window_, {});
    EXPECT_FALSE(SelectionHoldsWindow(outerWindow, Instance(window_)));
}

TEST_F(FoldersTest, DeselectTreeClearsOpenFoldersInTheirWindowsAndClosedOnesInTheirRecords) {
    Handle open = AppendFolder(list_, "open");
    Handle closed = AppendFolder(list_, "closed");
    AppendNamed(open, "a");
    AppendNamed(closed, "b");
    // The closed folder has no window to select in, so the flag is set in its record. Record
    // returns a copy, which has to be written back to take effect.
    ListItem b = Record(closed, 0);
    b.selected = 1;
    WriteRecord(closed, 0, b);
    Refill(window_);
    HWND openWindow = OpenFolder(window_, list_, 0);
    Refill(openWindow);
    SelectRows(openWindow, {0});
    SelectRows(window_, {1});
    // The call gets the window of the open folder, yet the root's selection and the closed folder
    // beside it must be cleared too: it works on the whole tree and not on the part below the
    // given window.
    DeselectTree(openWindow);
    EXPECT_TRUE(SelectedRows(window_).empty());
    EXPECT_TRUE(SelectedRows(openWindow).empty());
    EXPECT_EQ(+Record(open, 0).selected, 0);
    EXPECT_EQ(+Record(closed, 0).selected, 0);
    EXPECT_EQ(+Record(list_, 1).selected, 0);
}

}  // namespace
