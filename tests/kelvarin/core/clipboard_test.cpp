// The clipboard and the transfer blocks the host reads.
#include "support/host_fixture.h"

#include <kelvarin/host.h>

#include <cstring>
#include <vector>

namespace {

#pragma pack(push, 1)
// Checks three ways entries reach the clipboard: a block of packed transfer records, a single
// clip, and a desktop URI list turned into local paths. Record mirrors the packed layout, so the
// fixture can build a block in memory and the tests can read fields back from it. A block owns its
// handles and one reference per clip record, which is why the tests follow clip counts while
// blocks are put, replaced and released.
struct Record {
    int16_t kind;
    ClipId clipId;
    int16_t x, y;
    Handle comments, name;
    uint8_t view;
    int16_t placement[4];
    uint16_t children;
    uint8_t zero[18];
};
#pragma pack(pop)
// The fields add up to 2+2+4+8+1+8+2+18 = 45 bytes with 16-bit ids and 32-bit handles. Without the
// packing, alignment would add padding and records in a block would be read at wrong offsets.
static_assert(sizeof(Record) == 45);

class ClipboardTest : public HostTest {
protected:
    ClipId NewClip(int identity) { return HostCreateClip(HostOpenFileRef("", identity, 0, kTypeCOLR), nullptr); }

    // A folder "F" holding two clips, then a clip: four records.
    Handle Block(ClipId c1, ClipId c2, ClipId c3) {
        // The vector zeroes its records, so fields not set below, such as the folder's clip id,
        // are 0.
        std::vector<Record> records(4);
        records[0].kind = 1;
        records[0].children = 2;
        records[0].name = HostNewHandleFromData("F", 2);
        records[1].clipId = c1;
        records[1].x = 10;
        records[1].y = 20;
        records[2].clipId = c2;
        records[3].clipId = c3;
        records[3].comments = HostNewHandleFromData("x\0\0", 3);
        // One count per record, even when the same clip is passed three times, because releasing
        // the block gives up one per record.
        for (ClipId c : {c1, c2, c3}) HostRetainClip(c);
        return HostNewHandleFromData(records.data(), static_cast<int32_t>(records.size() * sizeof(Record)));
    }
};

TEST_F(ClipboardTest, PuttingEntriesOnTheClipboardTakesADeepCopy) {
    ClipId c1 = NewClip(1), c2 = NewClip(2), c3 = NewClip(3);
    Handle block = Block(c1, c2, c3);
    HostPutItemScrap(block);
    HostReleaseItemScrap(block);
    Handle scrap = HostGetItemScrap();
    ASSERT_NE(scrap, 0u);
    EXPECT_EQ(HostCountTransferRecords(3, scrap), 4);
    // Mode 3 counts the folder as a record of its own; mode 2 counts the three clips alone.
    EXPECT_EQ(HostCountTransferRecords(2, scrap), 3);
    Record r;
    ASSERT_EQ(HostGetTransferRecord(0, 3, &r, scrap), kErrNone);
    EXPECT_EQ(int{r.kind}, 1);
    EXPECT_EQ(int{r.children}, 2);
    EXPECT_STREQ(static_cast<const char*>(HostHandlePtr(r.name)), "F") << "the clipboard's own copy lives on";
    ASSERT_EQ(HostGetTransferRecord(3, 3, &r, scrap), kErrNone);
    EXPECT_EQ(ClipId{r.clipId}, c3);
    EXPECT_EQ(HostGetTransferRecord(4, 3, &r, scrap), kErrModule);

    uint8_t element[48];
    std::vector<ClipId> clips;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(HostGetTransferRecord(static_cast<int16_t>(i), 2, element, scrap), kErrNone);
        // The clip id is the second 16-bit field, low byte first, at bytes 2 and 3.
        clips.push_back(static_cast<ClipId>(element[2] | (element[3] << 8)));
    }
    EXPECT_EQ(clips, (std::vector<ClipId>{c1, c2, c3}));
    EXPECT_EQ(HostGetTransferRecord(3, 2, element, scrap), kErrModule);

    // The clips stay alive while the clipboard holds them.
    for (ClipId c : {c1, c2, c3}) HostDisposeClip(c);
    // Creation, block and clipboard made three counts; the block's release and the dispose above
    // leave the clipboard's one.
    EXPECT_EQ(HostGetClipRecord(c2)->refCount, 1);
    // A new copy replaces the old one, which gives its clips up.
    ClipId c4 = NewClip(4);
    Handle next = Block(c4, c4, c4);
    HostPutItemScrap(next);
    HostReleaseItemScrap(next);
    EXPECT_EQ(HostGetClipRecord(c1), nullptr);
    // One count from the creation and three from the clipboard's records.
    EXPECT_EQ(HostGetClipRecord(c4)->refCount, 4);
    HostDisposeClip(c4);
    HostReleaseItemScrap(HostGetItemScrap());
    EXPECT_EQ(HostGetItemScrap(), 0u);
    EXPECT_EQ(HostGetClipRecord(c4), nullptr);
}

TEST_F(ClipboardTest, ASingleClipOnTheClipboard) {
    Handle block = HostNewHandle(0);
    // A value the call would not produce by itself, so the 0 below must have been written.
    int32_t offset = -5;
    EXPECT_LT(HostGetScrap(block, kTypeCLIP, &offset), 0);
    kv::SetClipboardClip(77);
    // The size of a clip id; the handle started with no bytes.
    EXPECT_EQ(HostGetScrap(block, kTypeCLIP, &offset), 2);
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(*static_cast<ClipId*>(HostHandlePtr(block)), 77);
    EXPECT_LT(HostGetScrap(block, kTypeTEXT, &offset), 0);
    kv::SetClipboardClip(0);
    EXPECT_LT(HostGetScrap(block, kTypeCLIP, &offset), 0);
    HostDisposeHandle(block);
}

}  // namespace

namespace {

TEST(DesktopClipboard, AUriListGivesItsLocalFilesOnly) {
    struct Case {
        const char* list;
        std::vector<std::string> paths;
    };
    // Percent escapes are decoded into bytes. A cut escape, non-hex digits and an encoded zero
    // byte each drop their own line, while the plain path after them is still taken.
    const Case cases[] = {
        {"file:///media/a.wav\r\nfile:///media/b%20c.avi\r\n", {"/media/a.wav", "/media/b c.avi"}},
        {"# a comment\nfile://localhost/x/%C3%A9t%C3%A9.mp4\n", {"/x/\xC3\xA9t\xC3\xA9.mp4"}},
        {"file://otherhost/x.wav\nhttp://example.invalid/y.wav\n", {}},  // not files of this machine
        {"file:///bad%2\nfile:///bad%zz\nfile:///cut%00name\n/plain/path\n", {"/plain/path"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        EXPECT_EQ(kv::PathsOfUriList(c.list), c.paths);
    }
}

}  // namespace
