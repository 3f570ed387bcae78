// What is selected after an entry spilled into the overflow folder of a full
// list: the entry where it went, or nothing, and never the row that happens
// to stand at its name place (a Clear straight after would remove that row).
#include "support/edit_fixture.h"

#include "edits/adding.h"
#include "edits/folders.h"

#include <algorithm>

namespace {

// Adds clips through a window message and folders through CreateFolder, to full lists and to a
// short one, then checks which rows end up selected. Selected reads the list box and compares
// every record with it, so each selection check also proves that the two agree. OverflowList
// searches from list_ and window_, so a test that opens another window must point both at it
// first.
class OverflowSelectionTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        window_ = OpenLibrary();
        list_ = Instance(window_)->items;
        overflow_ = IndString(kAddingStrings, kOverflowFolderName);
    }

    // The rows of the window selected in the list box or in the records.
    std::vector<int> Selected(HWND window) {
        std::vector<int> rows = SelectedRows(window);
        Handle list = Instance(window)->items;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            EXPECT_EQ(Record(list, i).selected != 0, std::find(rows.begin(), rows.end(), i) != rows.end())
                << "row " << i << ": records and list box differ";
        }
        return rows;
    }
    Handle OverflowList() {
        Handle found = 0;
        HWND shownBy = 0;
        FindFolderByName(overflow_.c_str(), list_, window_, FolderMatch::OwnList, nullptr, &found, &shownBy);
        return found;
    }

    HWND window_ = 0;
    Handle list_ = 0;
    std::string overflow_;
};

TEST_F(OverflowSelectionTest, AClipTheHostAddsToAFullListSelectsNoUnrelatedRow) {
    enum class Overflow { None, Closed, Open };
    for (Overflow overflow : {Overflow::None, Overflow::Closed, Overflow::Open}) {
        SCOPED_TRACE(static_cast<int>(overflow));
        HWND window = OpenLibrary();
        // OverflowList below reads these members, so each pass has to move them from the SetUp
        // window to its own.
        list_ = Instance(window)->items;
        window_ = window;
        AppendMany(list_, kListCapacity);
        if (overflow != Overflow::None) AppendNewFolder(overflow_.c_str(), list_);
        // With None there is no overflow folder yet, so the fallback list gets 0 entries and stays
        // exactly full.
        AppendMany(OverflowList() ? OverflowList() : list_, overflow == Overflow::None ? 0 : 2, "z");
        Refill(window);
        HWND overflowWindow = 0;
        if (overflow == Overflow::Open) {
            ASSERT_TRUE(OpenFolderWindow(OverflowList(), &overflowWindow, window));
        }
        // An older selection, so that the empty result expected below also proves row 3 was
        // deselected.
        SelectRows(window, {3});

        // "c100 new" sorts at row 101 of the full list, a row of another clip.
        ClipId clip = NamedClip("c100 new");
        HostSendWindowMessage(window, kMsgAddClip, clip, 0, 0, 0);
        HostDisposeClip(clip);
        // The count is the same in all three cases: the one extra row is the overflow folder, made
        // by the add or already there, and never the clip.
        ASSERT_EQ(RecordCount(list_), kListCapacityWithOverflow);
        Handle spilled = OverflowList();
        ASSERT_NE(spilled, 0u);
        std::vector<std::string> names = Names(spilled);
        ASSERT_NE(std::find(names.begin(), names.end(), "c100 new"), names.end());

        EXPECT_EQ(Selected(window), std::vector<int>{}) << "the clip is in no row of this window";
        // Only the Open case has a second window; there the clip is looked up by name, since its
        // row depends on the entries around it.
        if (overflowWindow) {
            std::vector<int> there = Selected(overflowWindow);
            ASSERT_EQ(there.size(), 1u);
            EXPECT_EQ(NameOf(Record(spilled, static_cast<int16_t>(there[0]))), "c100 new");
        }
        HostCloseWindow(window);
    }
}

TEST_F(OverflowSelectionTest, ANewFolderOfAFullListSelectsNoUnrelatedRow) {
    AppendMany(list_, kListCapacity);
    Refill(window_);
    // 11 characters and the terminating zero make 12 bytes.
    Handle name = HostNewHandleFromData("c100 folder", 12);
    EXPECT_EQ(CreateFolder(name, window_, Instance(window_)), -1) << "not placed in this list";
    HostDisposeHandle(name);
    // No overflow folder existed before, so CreateFolder had to make it, and the new folder is its
    // only entry.
    std::vector<std::string> inOverflow = Names(OverflowList());
    EXPECT_EQ(inOverflow, std::vector<std::string>{"[c100 folder]"});
    EXPECT_EQ(Selected(window_), std::vector<int>{});
}

TEST_F(OverflowSelectionTest, BelowTheCapacityTheNewEntryIsSelectedAlone) {
    AppendMany(list_, 5);
    Refill(window_);
    SelectRows(window_, {0, 4});
    ClipId clip = NamedClip("c002 new");
    HostSendWindowMessage(window_, kMsgAddClip, clip, 0, 0, 0);
    HostDisposeClip(clip);
    // "c002 new" sorts behind c000, c001 and c002, so it lands in row 3, and the old selection of
    // rows 0 and 4 is gone.
    EXPECT_EQ(Selected(window_), std::vector<int>{3});
    EXPECT_EQ(NameOf(Record(list_, 3)), "c002 new");
    Handle name = HostNewHandleFromData("c000 folder", 12);
    EXPECT_EQ(CreateFolder(name, window_, Instance(window_)), 1);
    HostDisposeHandle(name);
    // "c000 folder" goes in right behind c000, at row 1; the clip selected before moves down a row
    // and loses its selection.
    EXPECT_EQ(Selected(window_), std::vector<int>{1});
}

}  // namespace
