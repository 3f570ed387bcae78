// Adding entries: capacity and the overflow folder, clips the host adds,
// copies placed near their source.
#include "support/edit_fixture.h"

#include "edits/adding.h"
#include "edits/folders.h"

namespace {

// Adds clips to a library window's list, by direct calls or by host messages, and checks where
// each record ends up. A full list hands new entries to an overflow folder at its end, while the
// place of a copy depends on its source and on the instance's two copy options. The tests fill the
// lists record by record and then call Refill, so that the window's rows agree with the records
// before anything is added. SetUp provides the open window, its list and the overflow folder's
// name from the string resources.
class AddingTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        window_ = OpenLibrary();
        list_ = Instance(window_)->items;
        overflow_ = IndString(kAddingStrings, kOverflowFolderName);
    }

    // The record has no comment texts, but its comments field is a real handle of size 0.
    ListItem NewRecord(const std::string& name) {
        ListItem item{};
        item.clipId = NamedClip(name);
        item.recordFlags = kRecordFlagFull;
        item.comments = HostNewHandle(0);
        return item;
    }

    HWND window_ = 0;
    Handle list_ = 0;
    std::string overflow_;
};

TEST_F(AddingTest, CapacityAndTheOverflowFolder) {
    struct Case {
        int before;           // clips in the window's own list
        bool overflowBefore;  // an overflow folder (already) at the end
        int ownAfter;         // records of the own list afterwards
        int inOverflow;       // records in the overflow folder afterwards (-1: no overflow folder)
    };
    // A list takes 999 clips of its own, and the 1000th record is the overflow folder. With 999
    // clips, the new one makes the folder and goes into it. With 998 clips and a folder there are
    // 999 records, so the new clip still fits and the folder stays empty.
    const Case cases[] = {
        {998, false, 999, -1},
        {999, false, 1000, 1},
        {998, true, 1000, 0},  // 998 clips + the folder take one more of their own
        {999, true, 1000, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << (c.overflowBefore ? " with overflow" : ""));
        HWND window = OpenLibrary();
        Handle list = Instance(window)->items;
        AppendMany(list, c.before);
        if (c.overflowBefore) AppendNewFolder(overflow_.c_str(), list);
        Refill(window);
        InsertItem(NewRecord("zz new"), list, kAppendIndex, window, Instance(window));
        EXPECT_EQ(RecordCount(list), c.ownAfter);
        EXPECT_EQ(RowCount(window), c.ownAfter);
        Handle overflowList = 0;
        HWND overflowWindow = 0;
        // Searches this window's own list only, so an overflow folder nested deeper would not
        // count.
        bool found = FindFolderByName(overflow_.c_str(), list, window, FolderMatch::OwnList, nullptr, &overflowList,
                                      &overflowWindow);
        // -1 expects no folder at all, while 0 expects one that is empty.
        EXPECT_EQ(found, c.inOverflow >= 0);
        if (found) {
            EXPECT_EQ(RecordCount(overflowList), c.inOverflow);
            if (!c.overflowBefore) {  // made now: the 1000th record
                EXPECT_EQ(NameOf(Record(list, 999)), "[" + overflow_ + "]");
            }
        }
        // The last name may be read only when a record is expected, since back() on an empty
        // vector is undefined.
        if (c.inOverflow > 0) {
            EXPECT_EQ(Names(overflowList).back(), "zz new");
        }
        HostCloseWindow(window);
    }
}

TEST_F(AddingTest, AFullOverflowFolderOverflowsIntoOneOfItsOwn) {
    AppendMany(list_, 999);
    Handle overflowList = AppendNewFolder(overflow_.c_str(), list_);
    // Both levels are now at their limit: the list has 999 clips and the folder, and the folder
    // has 999 clips. The new clip therefore needs a second folder, as record 999 of the first.
    AppendMany(overflowList, 999, "o");
    Refill(window_);
    InsertItem(NewRecord("zz new"), list_, kAppendIndex, window_, Instance(window_));
    EXPECT_EQ(RecordCount(list_), 1000);
    ASSERT_EQ(RecordCount(overflowList), 1000);
    ListItem inner = Record(overflowList, 999);
    ASSERT_TRUE(IsFolder(inner));
    EXPECT_EQ(NameOf(inner), "[" + overflow_ + "]");
    EXPECT_EQ(Names(inner.subItems), std::vector<std::string>{"zz new"});
}

TEST_F(AddingTest, AFullListWithoutMemoryForItsOverflowFolderTakesNothingAndSaysSo) {
    // The window from SetUp goes first, so that the leak report closing each round does not find
    // its blocks.
    HostCloseWindow(window_);
    bool completed = false;
    // Each round lets a later allocation fail: the first, then the second, and so on. When an
    // insertion ends with the fault still pending, it needed fewer than n allocations, and every
    // failure point has been tried.
    for (int n = 1; !completed; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n);
        HWND window = OpenLibrary();
        Handle list = Instance(window)->items;
        AppendMany(list, kListCapacity);
        Refill(window);
        ClipId clip = NamedClip("zz new");
        kv::FailNthAllocation(n);
        bool outOfMemory = false;
        // The result is inverted: true means that the clip was not added.
        bool notAdded = AddClipToWindow(clip, list, 0, nullptr, window, Instance(window), &outOfMemory);
        // Has to be read before the next call withdraws the fault.
        completed = kv::AllocationFaultPending();
        kv::FailNthAllocation(0);
        if (notAdded) {
            EXPECT_TRUE(outOfMemory) << "a clip left out for want of memory is no refusal";
            // A failed insertion must leave no empty overflow folder behind, so the count is
            // exactly what it was.
            EXPECT_EQ(RecordCount(list), kListCapacity);
            EXPECT_EQ(RowCount(window), kListCapacity);
        } else {
            EXPECT_EQ(RecordCount(list), kListCapacity + 1);
            EXPECT_EQ(Names(Record(list, kListCapacity).subItems), std::vector<std::string>{"zz new"});
        }
        if (completed) { EXPECT_FALSE(notAdded); }
        HostCloseWindow(window);
        // Compared after each round, so a leak is reported with the number of the allocation that
        // failed.
        ASSERT_EQ(kv::LeakReport(baseline_), "");
        ASSERT_LT(n, 100) << "the insertion never ends";
    }
}

TEST_F(AddingTest, AHostClipGoesToItsNamePlaceSelectedAlone) {
    AppendNamed(list_, "alpha");
    AppendNamed(list_, "gamma");
    Refill(window_);
    // Both old entries are selected first, to show that adding the clip clears them.
    SelectRows(window_, {0, 1});
    kv::ClearJournal();
    ClipId clip = NamedClip("beta");
    EXPECT_EQ(HostSendWindowMessage(window_, kMsgAddClip, clip, 7, 0, 0), 1);
    HostDisposeClip(clip);  // the host's own reference; the record holds another
    EXPECT_EQ(Names(list_), (std::vector<std::string>{"alpha", "beta", "gamma"}));
    EXPECT_EQ(SelectedRows(window_), std::vector<int>{1});
    // The unary plus turns the field into a promoted temporary, so the macro does not bind a
    // reference to the record's field.
    EXPECT_EQ(+Record(list_, 1).selected, 1);
    EXPECT_EQ(+Record(list_, 0).selected, 0);
    auto consent = kv::JournalMessages(kTypeHIDE, kMsgMayAddClip);
    ASSERT_EQ(consent.size(), 1u);
    EXPECT_EQ(consent[0].p[0], clip);
    EXPECT_EQ(consent[0].p[2], 7);  // the host value
    auto status = kv::JournalMessages(kTypeSTAT, kMsgShowClipStatus);
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.back().p[0], clip);
    EXPECT_NE(Instance(window_)->undoItems, 0u);  // message 14 takes a snapshot first
    EXPECT_EQ(HostIsFileModified(Instance(window_)->fileRef), 1);
}

TEST_F(AddingTest, ARefusedClipIsReleasedAndNothingIsAdded) {
    // The answer 0 to the consent message refuses the clip.
    kv::SetHandlerAnswer(kTypeHIDE, kMsgMayAddClip, 0);
    ClipId clip = NamedClip("refused");
    HandlerMessage message{kMsgAddClip, clip, 0, 0, 0};
    HostSendWindowRecordMessage(window_, &message);
    EXPECT_EQ(RecordCount(list_), 0);
    // Fatal, because the next line dereferences the record.
    ASSERT_NE(HostGetClipRecord(clip), nullptr);
    EXPECT_EQ(HostGetClipRecord(clip)->refCount, 1);  // only the host's own
    HostDisposeClip(clip);
}

TEST_F(AddingTest, ACopyOfAClipInAClosedFolderIsMarkedAndCollected) {
    // This folder is never opened, so the copy has to find its place through the list alone.
    Handle folder = AppendFolder(list_, "shots");
    ClipId source = AppendNamed(folder, "take");
    AppendNamed(list_, "other");
    Refill(window_);
    Instance(window_)->addCommentOption = 1;
    Instance(window_)->addFolderOption = 1;
    HandlerMessage message{kMsgAddClip, source, 0, 0, 0};
    HostSendWindowRecordMessage(window_, &message);
    // Sending the message as a record lets the handler change it: p1 went in as the source and
    // comes back as the copy.
    ClipId copy = static_cast<ClipId>(message.p1);
    EXPECT_NE(copy, source);
    std::string collect = IndString(kAddingStrings, kCollectFolderName);
    // The collecting folder is made in the source's own folder, behind the source, and not at the
    // top of the tree.
    ASSERT_EQ(Names(folder), (std::vector<std::string>{"take", "[" + collect + "]"}));
    ListItem collecting = Record(folder, 1);
    ASSERT_EQ(RecordCount(collecting.subItems), 1);
    ListItem added = Record(collecting.subItems, 0);
    EXPECT_EQ(+added.clipId, copy);
    EXPECT_EQ(CommentOf(added), IndString(kAddingStrings, kCopyComment));
    EXPECT_EQ(RecordCount(list_), 2);  // nothing added to the window's own list
}

TEST_F(AddingTest, ACopyWithoutTheOptionsGoesNextToItsSourceInTheOpenFolder) {
    Handle folder = AppendFolder(list_, "shots");
    ClipId source = AppendNamed(folder, "take");
    Refill(window_);
    HWND folderWindow = OpenFolder(window_, list_, 0);
    HandlerMessage message{kMsgAddClipCopy, source, 0, 0, 0};
    EXPECT_EQ(HostSendWindowRecordMessage(folderWindow, &message), 1);  // passed to the root
    // The names are equal, so the position tells them apart: the source stays at 0 and the copy
    // follows at 1, with no comment since marking is not turned on.
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"take", "take"}));
    EXPECT_EQ(RowCount(folderWindow), 2);
    EXPECT_EQ(CommentOf(Record(folder, 1)), "");
}

TEST_F(AddingTest, TreeQueriesFindClipsAtAnyDepth) {
    Handle outer = AppendFolder(list_, "outer");
    Handle inner = AppendFolder(outer, "inner");
    ClipId deep = AppendNamed(inner, "deep");
    ClipId top = AppendNamed(list_, "top");
    ClipId stranger = NamedClip("stranger");
    EXPECT_TRUE(ContainsClip(deep, Instance(window_)));
    EXPECT_TRUE(ContainsClip(top, Instance(window_)));
    EXPECT_FALSE(ContainsClip(stranger, Instance(window_)));
    Handle where = 0;
    // Starts as the window, so the 0 expected below must have been written by the search.
    HWND shownBy = window_;
    ASSERT_TRUE(FindClipList(deep, list_, window_, &where, &shownBy));
    EXPECT_EQ(where, inner);
    EXPECT_EQ(shownBy, 0);  // a closed folder's list
    // The search before left 0 in shownBy, so this one has to write the window again.
    ASSERT_TRUE(FindClipList(top, list_, window_, &where, &shownBy));
    EXPECT_EQ(where, list_);
    EXPECT_EQ(shownBy, window_);
    EXPECT_EQ(HostSendWindowMessage(window_, kMsgHoldsClip, deep, 0, 0, 0), 1);
    EXPECT_EQ(HostSendWindowMessage(window_, kMsgHoldsClip, stranger, 0, 0, 0), 0);
    // No list holds this clip, so the test has to release it itself.
    HostDisposeClip(stranger);
}

}  // namespace
