// The undo copy of a list (what it shares, what it copies, what releasing it
// gives back) and the release of lists and records that own everything.
#include "support/model_fixture.h"

#include <map>

namespace {

constexpr HWND kSomeFolderWindow = 0x0777;

uint16_t References(ClipId clip) {
    const HostClipRecord* record = HostGetClipRecord(clip);
    return record ? record->refCount : 0;
}

class ItemCopyTest : public ModelTest {
protected:
    // [a, F{b, G{c}}, O{d} with an open window, e]
    void SetUp() override {
        ModelTest::SetUp();
        top_ = Tree({Clip("a", std::string("one\0two", 7)),
                     Folder("F", {Clip("b", "bee"), Folder("G", {Clip("c")}, "gee")}, "eff"),
                     Folder("O", {Clip("d", "dee")}), Clip("e")});
        ListItem open = RecordAt(top_, 2);
        open.kind = kKindOpenFolder;
        open.folderWindow = kSomeFolderWindow;
        WriteRecord(top_, 2, open);
        for (const char* name : {"a", "b", "c", "d", "e"}) clips_[name] = FindClip(top_, name);
    }

    ClipId FindClip(Handle list, const std::string& name) {
        ItemWalk walk(list, walkNested);
        ListItem record;
        while (walk.Next(&record))
            if (Describe(record) == name) return record.clipId;
        ADD_FAILURE() << "no clip " << name;
        return 0;
    }

    // Every record of a tree as text: what it is, its comment bytes, its depth.
    static std::string Snapshot(Handle list) {
        std::string out;
        ItemWalk walk(list, walkFolders | walkNested);
        ListItem record;
        while (walk.Next(&record))
            out += std::to_string(walk.depth()) + Describe(record) + "=" + BytesOf(record.comments) + ";";
        return out;
    }

    Handle top_ = 0;
    std::map<std::string, ClipId> clips_;
};

TEST_F(ItemCopyTest, CopySharesOnlyOpenFolderListsAndCopiesTheRestNamesIncluded) {
    std::string before = Snapshot(top_);
    kv::Census census = kv::TakeCensus();

    Handle copy = DuplicateItemList(top_);
    ASSERT_NE(copy, 0u);
    ASSERT_NE(copy, top_);
    EXPECT_EQ(Snapshot(copy), before);

    for (int16_t i = 0; i < RecordCount(top_); ++i) {
        ListItem source = RecordAt(top_, i);
        ListItem copied = RecordAt(copy, i);
        SCOPED_TRACE(Describe(source));
        EXPECT_NE(Handle{copied.comments}, Handle{source.comments});
        if (IsFolder(source)) {
            EXPECT_NE(Handle{copied.folderName}, Handle{source.folderName});
            EXPECT_EQ(BytesOf(copied.folderName), BytesOf(source.folderName));
        }
        if (source.kind == kKindFolder) {
            EXPECT_NE(Handle{copied.subItems}, Handle{source.subItems});
        }
        if (source.kind == kKindOpenFolder) {
            EXPECT_EQ(Handle{copied.subItems}, Handle{source.subItems});
        }
    }
    // Inside the closed folder F, G's list is copied too.
    ListItem g = RecordAt(RecordAt(top_, 1).subItems, 1);
    ListItem gCopy = RecordAt(RecordAt(copy, 1).subItems, 1);
    EXPECT_NE(Handle{gCopy.subItems}, Handle{g.subItems});
    EXPECT_NE(Handle{gCopy.folderName}, Handle{g.folderName});

    // One more reference to every copied clip; d lives in the shared list only.
    for (const char* name : {"a", "b", "c", "e"}) EXPECT_EQ(References(clips_[name]), 2) << name;
    EXPECT_EQ(References(clips_["d"]), 1);

    DisposeItemList(copy);
    for (const char* name : {"a", "b", "c", "d", "e"}) EXPECT_EQ(References(clips_[name]), 1) << name;
    EXPECT_EQ(kv::LeakReport(census), "");
    // The shared blocks are alive and intact.
    EXPECT_EQ(Snapshot(top_), before);
    EXPECT_EQ(BytesOf(RecordAt(top_, 2).folderName), std::string("O\0", 2));
}

// Every allocation of the copy failing in turn: the copy is either whole or
// not made, and a copy not made leaves nothing behind.
TEST_F(ItemCopyTest, CopyThatRunsOutOfMemoryGivesEverythingBack) {
    std::string before = Snapshot(top_);
    kv::Census census = kv::TakeCensus();
    bool completed = false;
    for (int n = 1; n < 100 && !completed; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n) + " fails");
        kv::FailNthAllocation(n);
        Handle copy = DuplicateItemList(top_);
        kv::FailNthAllocation(0);
        if (copy) {
            EXPECT_EQ(Snapshot(copy), before);
            DisposeItemList(copy);
            completed = n > 1;  // the copy took fewer than n allocations
        }
        EXPECT_EQ(kv::LeakReport(census), "");
        for (const char* name : {"a", "b", "c", "d", "e"}) EXPECT_EQ(References(clips_[name]), 1) << name;
        EXPECT_EQ(Snapshot(top_), before);
    }
    EXPECT_TRUE(completed);
}

TEST_F(ItemCopyTest, CopyOfNoListIsNoList) { EXPECT_EQ(DuplicateItemList(0), 0u); }

// A record taken out of its list releases all it owns, at every depth,
// including the list of a folder whose window was open (its window is the
// caller's to close).
TEST_F(ModelTest, RemovedRecordsAndOwnedListsReleaseEverything) {
    kv::Census census = kv::TakeCensus();
    Handle list = NewList({Clip("a", "x"), Folder("F", {Clip("b"), Folder("G", {Clip("c", "y")})}, "z"),
                           Folder("O", {Clip("d")})});
    ListItem open = RecordAt(list, 2);
    open.kind = kKindOpenFolder;
    open.folderWindow = kSomeFolderWindow;
    WriteRecord(list, 2, open);

    ListItem folder = RecordAt(list, 1);
    ASSERT_EQ(HostRemoveRecord(1, list, kListItemSize), kErrNone);
    ReleaseItemContents(folder);
    EXPECT_EQ(DescribeList(list), (std::vector<std::string>{"a", "[O]"}));
    EXPECT_EQ(kv::TakeCensus().clips, census.clips + 2);

    DisposeOwnedList(list);
    EXPECT_EQ(kv::LeakReport(census), "");
}

}  // namespace
