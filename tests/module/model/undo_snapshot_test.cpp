// Taking, retaking and dropping a window's undo snapshot.
#include "support/model_fixture.h"

#include "base/host_library.h"
#include "base/window_instance.h"
#include "model/undo.h"

namespace {

using namespace std::string_literals;

class UndoSnapshotTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        instance_.items = Tree({Clip("a", "before"), Folder("F", {Clip("b")})});
        // Messages sent while the list was being built must not be counted as sent by the snapshot
        // calls.
        kv::ClearJournal();
    }
    void TearDown() override {
        // A test may end with a snapshot still held. It is dropped before the fixture's own
        // teardown; when the test has already dropped it, the second call does nothing.
        DropUndoSnapshot(&instance_);
        ModelTest::TearDown();
    }
    WindowInstance instance_{};
};

TEST_F(UndoSnapshotTest, TakeTellsTheHostAndKeepsTheListAsItWas) {
    TakeUndoSnapshot(22, &instance_);
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u);
    ASSERT_NE(instance_.undoItems, 0u);
    EXPECT_NE(instance_.undoItems, instance_.items);
    EXPECT_EQ(instance_.undoAction, 22);

    // RecordAt gives a copy of the record, so the changed comment handle has to be written back
    // with WriteRecord before the live list holds it.
    ListItem live = RecordAt(instance_.items, 0);
    TempHandle text(Block("after"));
    ReplaceCommentText(&live.comments, 0, text.get());
    WriteRecord(instance_.items, 0, live);
    // The old text is still there only if the snapshot owns a copy of the comments; with a shared
    // block it would read "after". The descriptions still agree because no name was changed.
    EXPECT_EQ(BytesOf(RecordAt(instance_.undoItems, 0).comments), "before");
    EXPECT_EQ(DescribeList(instance_.undoItems), DescribeList(instance_.items));
}

TEST_F(UndoSnapshotTest, RetakeReplacesTheSnapshotSilently) {
    TakeUndoSnapshot(0, &instance_);
    // Set to something other than zero so that the reset by the retake can be seen.
    instance_.undoRedo = 0x8000;
    kv::ClearJournal();

    ListItem removed = RecordAt(instance_.items, 1);  // the folder leaves; the old snapshot still has it
    HostRemoveRecord(1, instance_.items, kListItemSize);
    RetakeUndoSnapshot(1, &instance_);
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).empty());
    EXPECT_NE(instance_.undoItems, 0u);
    EXPECT_EQ(instance_.undoAction, 1);
    EXPECT_EQ(instance_.undoRedo, 0);
    // The folder is gone, so the snapshot was made anew from the present list and the old one was
    // not kept.
    EXPECT_EQ(DescribeList(instance_.undoItems), (std::vector<std::string>{"a"}));
    // The folder left the live list and the snapshot has its own copies, so nothing else would
    // release these contents.
    ReleaseItemContents(removed);
}

TEST_F(UndoSnapshotTest, DropReleasesTheSnapshotAndClearsRedo) {
    // Taken before the snapshot exists, so whatever the drop fails to release shows up in the
    // report.
    kv::Census census = kv::TakeCensus();
    TakeUndoSnapshot(17, &instance_);
    instance_.undoRedo = 0x8000;
    DropUndoSnapshot(&instance_);
    EXPECT_EQ(instance_.undoItems, 0u);
    EXPECT_EQ(instance_.undoRedo, 0);
    EXPECT_EQ(kv::LeakReport(census), "");
    DropUndoSnapshot(&instance_);  // nothing to drop: harmless
}

// With no window to pass the host's drop message back, a second take must
// still not lose the first snapshot.
TEST_F(UndoSnapshotTest, TakingAgainNeverLeaksTheOldSnapshot) {
    kv::Census census = kv::TakeCensus();
    TakeUndoSnapshot(3, &instance_);
    // The first snapshot is still held here, so this call has to release it before storing its
    // own. The census covers both.
    TakeUndoSnapshot(19, &instance_);
    EXPECT_EQ(instance_.undoAction, 19);
    DropUndoSnapshot(&instance_);
    EXPECT_EQ(kv::LeakReport(census), "");
}

}  // namespace
