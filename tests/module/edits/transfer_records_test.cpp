// Transfer blocks inserted back into lists: positions, shared or duplicated
// clips, folders rebuilt, and a full list.
#include "support/transfer_fixture.h"

#include "edits/adding.h"
#include "edits/transfer_records.h"

namespace {

using TransferTest = TransferFixture;

// Follows two positions through a block built with origin (0, 10) and inserted at offset (2, 1).
// Clip a goes from (50, 40) to (50, 30) in the block and to (52, 31) in the target. Clip b has a
// relative y of 0, which counts as no position, so it arrives at (0, 0) and not at (32, 1).
TEST_F(TransferTest, PositionsTravelInFreeViewsOnlyAndAZeroYCarriesNone) {
    ClipId a = AppendNamed(list_, "a");
    ClipId b = AppendNamed(list_, "b");
    ListItem ra = Record(list_, 0);
    ra.posX = 50;
    ra.posY = 40;
    // The record was changed in a local copy, so it must be written back before the block is
    // built.
    WriteRecord(list_, 0, ra);
    ListItem rb = Record(list_, 1);
    rb.posX = 30;
    rb.posY = 10;  // y = 10 - 10 = 0 relative: read without a position
    WriteRecord(list_, 1, rb);
    Refill(window_);
    SelectRows(window_, {0, 1});
    // The view mode has to be set before the block is built, because that is when the positions
    // are taken from the records.
    Instance(window_)->viewMode = 1;
    uint16_t flags = 0;
    Handle block = BuildTransferBlock(0, 10, &flags, 3, Instance(window_));
    std::vector<TransferRecord> records = Records(block);
    ASSERT_EQ(records.size(), 2u);
    // The unary plus passes a plain value, so the macro binds no reference to the record's field.
    EXPECT_EQ(+records[0].x, 50);
    EXPECT_EQ(+records[0].y, 30);
    EXPECT_EQ(+records[1].y, 0);
    Instance(window_)->viewMode = 0;

    HWND other = OpenLibrary();
    Handle target = Instance(other)->items;
    InsertTransferBlock(block, 2, 1, target, TransferClips::Shared, TransferPositions::Kept, other, Instance(other));
    ASSERT_EQ(RecordCount(target), 2);
    ListItem first = Record(target, 0);
    EXPECT_EQ(+first.clipId, a);  // shared, not duplicated
    EXPECT_EQ(+first.posX, 52);
    EXPECT_EQ(+first.posY, 31);
    ListItem second = Record(target, 1);
    EXPECT_EQ(+second.clipId, b);
    EXPECT_EQ(+second.posX, 0);
    EXPECT_EQ(+second.posY, 0);
    HostReleaseItemScrap(block);
}

// Inserts one block twice, which also shows that an insertion leaves the block usable; it is
// released only after the loop.
TEST_F(TransferTest, InsertingDuplicatesOrSharesClipsAndRebuildsFolders) {
    Handle folder = AppendFolder(list_, "shots");
    ClipId inner = AppendNamed(folder, "inner");
    Refill(window_);
    SelectRows(window_, {0});
    uint16_t flags = 0;
    Handle block = BuildTransferBlock(0, 0, &flags, 3, Instance(window_));
    for (bool duplicate : {true, false}) {
        HWND other = OpenLibrary();
        Handle target = Instance(other)->items;
        InsertTransferBlock(block, 0, 0, target, duplicate ? TransferClips::Duplicated : TransferClips::Shared,
                            TransferPositions::Ignored, other, Instance(other));
        ASSERT_EQ(Names(target), std::vector<std::string>{"[shots]"});
        ListItem copy = Record(target, 0);
        // The folder's list and its name must be new handles in both modes; sharing applies to
        // clips alone.
        EXPECT_NE(+copy.subItems, folder);
        EXPECT_NE(+copy.folderName, +Record(list_, 0).folderName);
        ASSERT_EQ(RecordCount(copy.subItems), 1);
        ClipId got = Record(copy.subItems, 0).clipId;
        // Holds both ways: a shared clip keeps the source's id, a duplicated one must have
        // another.
        EXPECT_EQ(got == inner, !duplicate);
        // No Refill was called on this window, so the insertion itself has to update the rows.
        EXPECT_EQ(RowCount(other), 1);
        HostCloseWindow(other);
    }
    HostReleaseItemScrap(block);
}

TEST_F(TransferTest, InsertingIntoAFullListSendsTheRestIntoTheOverflowFolder) {
    AppendNamed(list_, "x1");
    AppendNamed(list_, "x2");
    Refill(window_);
    SelectRows(window_, {0, 1});
    uint16_t flags = 0;
    Handle block = BuildTransferBlock(0, 0, &flags, 3, Instance(window_));
    HWND other = OpenLibrary();
    Handle target = Instance(other)->items;
    // Leaves room for two more rows: x1 becomes the 999th entry and the overflow folder the
    // 1000th, so x2 no longer fits at this level.
    AppendMany(target, 998);
    Refill(other);
    InsertTransferBlock(block, 0, 0, target, TransferClips::Duplicated, TransferPositions::Ignored, other,
                        Instance(other));
    EXPECT_EQ(RecordCount(target), 1000);
    std::string overflow = IndString(kAddingStrings, kOverflowFolderName);
    std::vector<std::string> names = Names(target);
    // Names puts folder names in brackets, so the search text needs them too.
    ASSERT_NE(std::find(names.begin(), names.end(), "[" + overflow + "]"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "x1"), names.end());
    // Names lists only the top level, so this proves that x2 is not in the target list itself.
    EXPECT_EQ(std::find(names.begin(), names.end(), "x2"), names.end());
    HostReleaseItemScrap(block);
}

}  // namespace
