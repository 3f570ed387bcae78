// Written by the host's writer, read by the module: every field the format
// carries arrives where it belongs.
#include "library_fixture.h"

#include <array>

namespace {

// Checks that what the host's writer stores in a library comes back through the module's reader in
// the right fields. A description with distinct values in nearly every field is written once and
// then read twice. The first reading goes straight into a list, whose records are compared one by
// one with the flattened description, followed by clips, files and placement. The second goes
// through Open, because the view settings message and the window's instance exist only there.
class LibraryRoundTripTest : public LibraryTest {};

struct Fixture {
    kv::LibraryDescription library;
    std::vector<kv::LibraryItem> flat;  // the items in pre-order
};

// Puts a folder ahead of its children, the order in which Records walks the list: A, F{B}, C
// becomes A, F, B, C. It appends to out and does not clear it, which the recursion relies on.
void Flatten(const std::vector<kv::LibraryItem>& items, std::vector<kv::LibraryItem>* out) {
    for (const kv::LibraryItem& item : items) {
        out->push_back(item);
        Flatten(item.children, out);
    }
}

// Fills an item with values derived from n, so a field read from the wrong place or the wrong
// record shows up. For n = 2 the position is -10, -14 and reserved4 is 0x02040608.
kv::LibraryItem Decorated(kv::LibraryItem item, int n) {
    item.selected = static_cast<uint8_t>(n % 2);
    item.posX = static_cast<int16_t>(10 * n - 30);
    item.posY = static_cast<int16_t>(-7 * n);
    item.reserved4 = 0x01020304u * static_cast<uint32_t>(n);
    item.reserved10 = 0xA0B0C0D0u + static_cast<uint32_t>(n);
    // Each n has a range of its own: 16 to 31 for 1, 32 to 47 for 2.
    for (int i = 0; i < 16; ++i) item.reserved42[i] = static_cast<uint8_t>(n * 16 + i);
    // Folder view and window fields are set for folders only; a clip keeps the description's
    // defaults, and those are compared as well.
    if (item.kind != 0) {
        item.folderView = static_cast<uint8_t>(0x40 | n);
        item.windowLeft = static_cast<int16_t>(n);
        item.windowTop = static_cast<int16_t>(n + 1);
        item.windowWidth = static_cast<int16_t>(200 + n);
        item.windowHeight = static_cast<int16_t>(100 + n);
    }
    return item;
}

TEST_F(LibraryRoundTripTest, EveryFieldTheFormatCarries) {
    std::string a = MakeWave(dir_.file("a.wav"), 2.0);
    std::string b = MakeWave(dir_.file("b.wav"), 3.0);
    kv::LibraryDescription library;
    kv::FileStamp stampA = kv::FileStampOf(1234, 5678);
    // The ids 3, 9 and 4 are neither consecutive nor sorted, so a clip finds its file only by id
    // and not by position.
    library.files = {{3, a, kTypeWAVE, stampA, 0}, {9, b, kTypeWAVE, kv::FileStampOf(1, 2), 0},
                     {4, "matte.col", kTypeCOLR, kv::FileStampOf(9, 9), 0}};
    kv::LibraryClip clipA;
    clipA.clipId = 100;
    clipA.fileId = 3;
    clipA.markers = {60, 600, -1, 120, -1, -1, -1, -1, -1, -1, 0, 30};
    clipA.attributeByte = 0x42;
    clipA.attributeBits = 0x15;
    clipA.clipNumber = 3;
    clipA.clipWord = 0x1234;
    // Runs from 0xF0 down to 0xE3, so a shifted or shortened copy is noticed.
    for (int i = 0; i < 14; ++i) clipA.settings[i] = static_cast<uint8_t>(0xF0 - i);
    clipA.speed = 200;
    kv::LibraryClip clipB;
    clipB.clipId = 200;
    clipB.fileId = 9;
    kv::LibraryClip matte;
    matte.clipId = 300;
    matte.fileId = 4;
    library.clips = {clipA, clipB, matte};
    // The numbers given to Decorated follow the pre-order, so flat[i] carries n = i + 1. Clip 100
    // appears at the top level and again inside the folder, and the last comment block is three
    // raw bytes without terminators that must arrive unchanged.
    library.items = {
        Decorated(kv::ClipItem(100, kv::CommentBlock("first", "tab\there", "")), 1),
        Decorated(kv::FolderItem("Scenes",
                                 {Decorated(kv::ClipItem(200, kv::CommentBlock("", "", "third")), 3),
                                  Decorated(kv::FolderItem("Empty", {}, std::nullopt), 4),
                                  Decorated(kv::ClipItem(100), 5)},
                                 kv::CommentBlock("folder note", "", "")),
                  2),
        Decorated(kv::ClipItem(300, kv::LibraryBlock(std::vector<uint8_t>{'r', 'a', 'w'})), 6),
    };
    // Only size and rate are set below: 4 is stored as 8 in byte 2, and 24 in byte 4.
    library.viewSettings = std::vector<uint8_t>(34, 0);
    (*library.viewSettings)[2] = 4 << 1;
    (*library.viewSettings)[4] = 24;
    // The final value is nonzero here, and the placement expected further down is the same four
    // numbers regardless.
    library.placement = kv::LibraryPlacement{33, 44, 280, 190, 1, 0xEE};
    std::vector<kv::LibraryItem> flat;
    Flatten(library.items, &flat);
    std::string path = WriteLibrary(library);

    // A direct reading keeps the stored order of the items, which the comparison by index needs.
    HWND window = NewPlainWindow();
    Handle items = HostNewHandle(0);
    ASSERT_EQ(ReadDirectly(path, window, items), 0);
    EXPECT_TRUE(Alerts().empty());

    std::vector<ListItem> records = Records(items);
    // Must stop the test on a mismatch, since the loop indexes records by the size of flat.
    ASSERT_EQ(records.size(), flat.size());
    for (size_t i = 0; i < flat.size(); ++i) {
        SCOPED_TRACE("item " + std::to_string(i));
        const kv::LibraryItem& want = flat[i];
        const ListItem& got = records[i];
        EXPECT_EQ(+got.recordFlags, want.recordFlags);
        // The description marks a clip with kind 0, while the record in memory uses the module's
        // own constants, so the two are not compared directly.
        EXPECT_EQ(+got.kind, want.kind == 0 ? kKindClip : kKindFolder);
        EXPECT_EQ(+got.reserved4, want.reserved4);
        EXPECT_EQ(+got.reserved10, want.reserved10);
        EXPECT_EQ(+got.selected, want.selected);
        EXPECT_EQ(+got.folderView, want.folderView);
        EXPECT_EQ(+got.posX, want.posX);
        EXPECT_EQ(+got.posY, want.posY);
        EXPECT_EQ(+got.windowLeft, want.windowLeft);
        EXPECT_EQ(+got.windowTop, want.windowTop);
        EXPECT_EQ(+got.windowWidth, want.windowWidth);
        EXPECT_EQ(+got.windowHeight, want.windowHeight);
        EXPECT_EQ(std::memcmp(got.reserved42, want.reserved42.data(), 16), 0);
        if (want.comments) {
            // Compared as whole byte strings, so zeros inside the block and its exact length count
            // too.
            EXPECT_EQ(BytesOf(got.comments), std::string(want.comments->begin(), want.comments->end()));
        } else {
            // An item stored without comments has no handle at all, not an empty block.
            EXPECT_EQ(+got.comments, 0u);
        }
        if (want.kind != 0) {
            EXPECT_EQ(BytesOf(got.folderName), std::string(want.folderName->begin(), want.folderName->end()));
        }
    }
    // The clips: items 0 and 4 share clip 100.
    EXPECT_EQ(+records[0].clipId, +records[4].clipId);
    const HostClipRecord* r = HostGetClipRecord(records[0].clipId);
    ASSERT_NE(r, nullptr);
    std::array<int32_t, 12> markers;
    // Copied into an array of the same type as the description's, so one comparison covers all
    // twelve markers.
    std::memcpy(markers.data(), r->markers, sizeof markers);
    EXPECT_EQ(markers, clipA.markers);
    EXPECT_EQ(+r->attributeByte, 0x42);
    // 0x15 is 10101 in binary and fits the five bits kept by the mask; whatever the record holds
    // above them is not checked.
    EXPECT_EQ(+r->attributeBits & 0x1F, 0x15);
    EXPECT_EQ(+r->clipNumber, 3);
    EXPECT_EQ(+r->clipWord, 0x1234);
    EXPECT_EQ(std::memcmp(r->settings, clipA.settings.data(), 14), 0);
    EXPECT_EQ(+r->speed, 200);
    // The files: path, type and stamp.
    FileRef fileA = HostGetClipFile(records[0].clipId);
    EXPECT_EQ(FilePathOf(records[0].clipId), a);
    EXPECT_EQ(HostGetFileType(fileA), kTypeWAVE);
    // Index 5 is the last item in pre-order, clip 300 with the colour file.
    EXPECT_EQ(HostGetFileType(HostGetClipFile(records[5].clipId)), kTypeCOLR);
    Handle info = HostGetFileInfo(fileA);
    ASSERT_NE(info, 0u);
    EXPECT_EQ(std::memcmp(static_cast<const HostFileInfo*>(HostHandlePtr(info))->stamp, stampA.data(), 12), 0);
    // The placement.
    int16_t placement[4] = {};
    HostGetWindowPlacement(window, placement);
    EXPECT_EQ(std::vector<int16_t>(placement, placement + 4), (std::vector<int16_t>{33, 44, 280, 190}));

    // The test owns this list and window, and both go before the same file is opened again.
    DisposeOwnedList(items);
    DestroyWindow(window);

    // Through XNEW the view settings reach the window as they were stored.
    window = Open(path);
    // Exactly one message in the whole test: the plain window above runs DefWindowProc, so the spy
    // saw nothing of the first reading.
    ASSERT_EQ(MessagesWithCode(51).size(), 1u);
    EXPECT_EQ(MessagesWithCode(51)[0].block, *library.viewSettings);
    EXPECT_EQ(Instance(window)->viewSize, 4);
    EXPECT_EQ(Instance(window)->frameRate, 24);
    // Nested items count as well, six in all. Only the number is compared, since an opened window
    // may list items in another order than the file.
    EXPECT_EQ(CountItems(walkFolders | walkNested, Items(window)), static_cast<int16_t>(flat.size()));
    HostCloseWindow(window);
}

}  // namespace
