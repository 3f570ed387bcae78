// Transfer blocks built from a selection: folders with their contents in
// pre-order, the clip mask, the block's duration.
#include "support/transfer_fixture.h"

#include "model/transfer_block.h"

namespace {

using TransferBlockTest = TransferFixture;

// The contents of the folder take no rows of their own here: row 0 is the folder and row 1 is
// "after". Two selected rows thus become four records, the folder directly followed by its two
// clips.
TEST_F(TransferBlockTest, AFolderComesWithItsContentsInPreOrder) {
    Handle folder = AppendFolder(list_, "shots");
    ClipId one = AppendNamed(folder, "one");
    ClipId two = AppendNamed(folder, "two");
    ClipId after = AppendNamed(list_, "after");
    AppendNamed(list_, "unselected");
    Refill(window_);
    SelectRows(window_, {0, 1});
    uint16_t flags = 0;
    Handle block = BuildTransferBlock(0, 0, &flags, 3, Instance(window_));
    std::vector<TransferRecord> records = Records(block);
    ASSERT_EQ(records.size(), 4u);
    // The unary plus passes the value as a temporary instead of a reference to the record's field,
    // and small integer types are compared and printed as int.
    EXPECT_EQ(+records[0].kind, 1);
    EXPECT_EQ(+records[0].children, 2);
    EXPECT_EQ(+records[1].clipId, one);
    EXPECT_EQ(+records[2].clipId, two);
    EXPECT_EQ(+records[3].clipId, after);
    EXPECT_EQ(+records[3].children, 0);
    EXPECT_NE(flags & kTransferHoldsFolder, 0);
    EXPECT_EQ(HostCountTransferRecords(kTransferRecords, block), 4);
    for (const TransferRecord& r : records) EXPECT_EQ(+r.x, kNoPosition);  // list view: no positions
    int32_t total = 0;
    int16_t clips = 0;
    TransferDuration(block, &total, &clips, Instance(window_));
    EXPECT_EQ(clips, 3);
    // The three clips are expected to last equally long, so three times the first is the total;
    // the folder itself adds nothing.
    EXPECT_EQ(total, 3 * HostGetClipDuration(one, Instance(window_)->frameRate));
    HostReleaseItemScrap(block);
}

// The child count must match the records that really follow the folder: of two clips only the
// video one passes the mask, so it is 1 and not 2.
TEST_F(TransferBlockTest, TheClipMaskLeavesOutClipsAndTheirChildCount) {
    ClipId audio = MakeClip(MakeWave("sound.wav"), kTypeWAVE);
    ClipId video = MakeClip(MakeAvi("picture.avi"), kTypeAVIV);
    Handle folder = AppendFolder(list_, "mixed");
    AppendClip(folder, audio);
    AppendClip(folder, video);
    Refill(window_);
    SelectRows(window_, {0});
    uint16_t flags = 0;
    Handle block = BuildTransferBlock(0, 0, &flags, kClipHasVideo, Instance(window_));
    std::vector<TransferRecord> records = Records(block);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(+records[0].children, 1);
    EXPECT_EQ(+records[1].clipId, video);
    // Compared as a whole and not bit by bit, so a flag raised by the clip that was left out would
    // fail the test.
    EXPECT_EQ(flags, kTransferHoldsFolder | kClipHasVideo);
    // The block belongs to the caller, so each test releases its own.
    HostReleaseItemScrap(block);
}

}  // namespace
