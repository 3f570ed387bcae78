// The library writer's bytes, checked at the offsets of the file format.
#include <kelvarin/library_writer.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Little-endian: bytes EF BE read as 0xBEEF. Going through at() makes an offset past the end
// throw, which fails the test instead of reading stray memory.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b.at(at) | (b.at(at + 1) << 8)); }
// The high half is widened before the shift, since a uint16_t would be promoted to a signed int
// and could overflow there.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) { return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16); }
int32_t I32(const std::vector<uint8_t>& b, size_t at) { return static_cast<int32_t>(U32(b, at)); }

// The first 16 bytes of a directory entry. An entry takes 32 bytes, and the header test checks
// that the other 16 are zero.
struct Entry {
    uint32_t type, identifier;
    int32_t offset, length;
};
// Entries follow the 20 header bytes, so entry 2 starts at 20 + 64 = 84.
Entry DirectoryEntry(const std::vector<uint8_t>& b, int i) {
    size_t at = 20 + 32 * static_cast<size_t>(i);
    return {U32(b, at), U32(b, at + 4), I32(b, at + 8), I32(b, at + 12)};
}

// Most fields get distinct values, so one written at the wrong offset shows up. Clip 3 uses file 7
// and is listed twice, once at the top and once in the folder. markers[2] is left alone so that
// its default can be checked.
kv::LibraryDescription SmallLibrary() {
    kv::LibraryDescription lib;
    kv::LibraryMediaFile file;
    file.fileId = 7;
    file.path = "C:\\MEDIA\\TONE.WAV";
    file.type = kTypeWAVE;
    file.stamp = kv::FileStampOf(1234, 0x01020304);
    lib.files.push_back(file);

    kv::LibraryClip clip;
    clip.clipId = 3;
    clip.fileId = 7;
    clip.markers[0] = 0;
    clip.markers[1] = 600;
    clip.attributeByte = 0x5A;
    clip.attributeBits = 0x1F;
    clip.clipNumber = 2;
    clip.clipWord = 0xBEEF;
    clip.settings[0] = 1;
    clip.settings[13] = 14;
    lib.clips.push_back(clip);

    // The empty middle text still takes its NUL: "a\0\0c\0", 5 bytes.
    kv::LibraryItem folder = kv::FolderItem("Takes", {kv::ClipItem(3, kv::CommentBlock("a", "", "c"))});
    folder.folderView = 9;
    lib.items.push_back(kv::ClipItem(3));
    lib.items.push_back(folder);
    lib.viewSettings = std::vector<uint8_t>(kViewSettingsSize, 0x11);
    lib.placement = kv::LibraryPlacement{10, 20, 300, 200, 1, 0};
    return lib;
}

TEST(LibraryWriter, HeaderAndDirectoryOfTheCanonicalLayout) {
    std::vector<uint8_t> b = kv::BuildLibraryFile(SmallLibrary());
    // The magic is stored as a 32-bit code: its bytes read "lbmQ".
    EXPECT_EQ(b[0], 'l');
    EXPECT_EQ(b[3], 'Q');
    EXPECT_EQ(U32(b, 0), KvCode("Qmbl"));
    EXPECT_EQ(I32(b, 4), 2);
    EXPECT_EQ(I32(b, 8), 12);
    EXPECT_EQ(U32(b, 12), 0u);
    ASSERT_EQ(I32(b, 16), 5);

    const uint32_t types[] = {KvCode("FILE"), KvCode("CLIP"), KvCode("PROJ"), KvCode("PREF"), KvCode("WHND")};
    // The first three chunks carry identifier 0; the last two carry the library's type code.
    const uint32_t ids[] = {0, 0, 0, kTypeLIBR, kTypeLIBR};
    // 20 header bytes and ten entries of 32 make 340. The space for ten is reserved even though
    // five are used.
    int32_t expectedOffset = 340;
    for (int i = 0; i < 5; ++i) {
        Entry e = DirectoryEntry(b, i);
        EXPECT_EQ(e.type, types[i]) << i;
        EXPECT_EQ(e.identifier, ids[i]) << i;
        EXPECT_EQ(e.offset, expectedOffset) << i;
        for (size_t r = 0; r < 16; ++r) EXPECT_EQ(b[20 + 32 * i + 16 + r], 0) << i;
        // Each chunk must begin where the one before it ends, so the final sum has to equal the
        // file size: no gaps and no trailing bytes.
        expectedOffset += e.length;
    }
    EXPECT_EQ(static_cast<size_t>(expectedOffset), b.size());
    // The unused entries of the ten are zero.
    for (size_t at = 20 + 5 * 32; at < 340; ++at) ASSERT_EQ(b[at], 0) << at;
}

TEST(LibraryWriter, ChunksAtTheirOffsets) {
    std::vector<uint8_t> b = kv::BuildLibraryFile(SmallLibrary());

    // The chunk opens with a 16-bit count, here 1, and the record's fields follow from f + 2.
    size_t f = static_cast<size_t>(DirectoryEntry(b, 0).offset);
    EXPECT_EQ(U16(b, f), 1);
    EXPECT_EQ(U16(b, f + 2), 7);                            // file id
    EXPECT_EQ(U32(b, f + 4), 1234u);                        // stamp: size
    EXPECT_EQ(U32(b, f + 8), 0x01020304u);                  // stamp: time
    EXPECT_EQ(U32(b, f + 16), kTypeWAVE);
    EXPECT_EQ(U16(b, f + 20), 0);
    EXPECT_EQ(U16(b, f + 22), 18);                          // name with its NUL
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[f + 24])), "C:\\MEDIA\\TONE.WAV");

    Entry clipEntry = DirectoryEntry(b, 1);
    // Skips the 16-bit count, so offsets from c are those within the 94-byte clip record.
    size_t c = static_cast<size_t>(clipEntry.offset) + 2;
    EXPECT_EQ(clipEntry.length, 2 + 94);
    EXPECT_EQ(U16(b, c), 3);
    EXPECT_EQ(U16(b, c + 2), 7);
    EXPECT_EQ(I32(b, c + 8), 0);
    EXPECT_EQ(I32(b, c + 12), 600);
    // Markers are 4 bytes each from c + 8, so this is markers[2]; one that was never set is stored
    // as -1.
    EXPECT_EQ(I32(b, c + 16), -1);
    EXPECT_EQ(b[c + 64], 0x5A);
    EXPECT_EQ(b[c + 65], 0x1F);
    EXPECT_EQ(U16(b, c + 74), 2);
    EXPECT_EQ(U16(b, c + 76), 0xBEEF);
    // The settings are single bytes from c + 78, so index 13 falls on c + 91.
    EXPECT_EQ(b[c + 78], 1);
    EXPECT_EQ(b[c + 91], 14);
    // The speed. SmallLibrary does not set it, so this is the default; an old record has 0 here.
    EXPECT_EQ(U16(b, c + 92), 100);

    size_t p = static_cast<size_t>(DirectoryEntry(b, 2).offset);
    EXPECT_EQ(U16(b, p), 2);
    size_t item = p + 2;
    EXPECT_EQ(U16(b, item), 3);
    EXPECT_EQ(U16(b, item + 2), kRecordFlagFull);
    EXPECT_EQ(I32(b, item + kListItemSize), -1);                       // no comments
    // Past the clip's record and its 4-byte comments length. The length is -1, so no comment bytes
    // follow.
    size_t folder = item + kListItemSize + 4;
    EXPECT_EQ(U16(b, folder + 8), 1);
    EXPECT_EQ(b[folder + 19], 9);
    EXPECT_EQ(I32(b, folder + kListItemSize), -1);
    EXPECT_EQ(I32(b, folder + 62), 6);                      // "Takes" and its NUL
    // Skips the folder's 58-byte record, the two 4-byte lengths of its comments and name, and the
    // 6 name bytes. The count of the nested list stands here, with its first record 2 bytes
    // further on.
    size_t inner = folder + 66 + 6;
    EXPECT_EQ(U16(b, inner), 1);
    EXPECT_EQ(U16(b, inner + 2), 3);
    EXPECT_EQ(I32(b, inner + 2 + kListItemSize), 5);                   // "a\0\0c\0"
    // The comment bytes start 62 bytes into the record, after the 58 of the record itself and its
    // length. Bytes 2 and 3 of "a\0\0c\0" are the second NUL and the 'c'.
    EXPECT_EQ(b[inner + 2 + 62 + 2], 0);
    EXPECT_EQ(b[inner + 2 + 62 + 3], 'c');

    size_t pref = static_cast<size_t>(DirectoryEntry(b, 3).offset);
    // The length of the settings comes first, so their bytes start at pref + 4.
    EXPECT_EQ(I32(b, pref), 34);
    EXPECT_EQ(b[pref + 4], 0x11);
    size_t whnd = static_cast<size_t>(DirectoryEntry(b, 4).offset);
    EXPECT_EQ(DirectoryEntry(b, 4).length, 10);
    EXPECT_EQ(U16(b, whnd), 10);
    EXPECT_EQ(U16(b, whnd + 4), 300);
    EXPECT_EQ(b[whnd + 8], 1);
}

TEST(LibraryWriter, EmptyAndAbsentBlocks) {
    kv::LibraryDescription lib;
    lib.items.push_back(kv::ClipItem(1, std::vector<uint8_t>{}));  // an empty comments block
    lib.items.push_back(kv::ClipItem(2));                          // no comments
    lib.writeFileChunk = false;
    lib.writeClipChunk = false;
    std::vector<uint8_t> b = kv::BuildLibraryFile(lib);
    // With both chunks switched off, and no view settings or placement given, only the item chunk
    // is left and becomes entry 0.
    ASSERT_EQ(I32(b, 16), 1);
    size_t p = static_cast<size_t>(DirectoryEntry(b, 0).offset);
    // One entry is used, but the directory still reserves ten.
    EXPECT_EQ(p, 340u);
    // Length 0 means an empty block and -1 means none; the reader can tell them apart only by
    // this.
    EXPECT_EQ(I32(b, p + 2 + kListItemSize), 0);
    // The empty block adds no bytes, so the second record follows straight after the first one's
    // length.
    EXPECT_EQ(I32(b, p + 2 + kListItemSize + 4 + kListItemSize), -1);
    EXPECT_EQ(b.size(), p + 2 + 2 * (kListItemSize + 4));
}

// An old clip is marked by speed 0, and an old item has a 41-byte record. Both must be written as
// given, without conversion to the newer form.
TEST(LibraryWriter, OldRecordsKeepTheirLayout) {
    kv::LibraryDescription lib;
    kv::LibraryClip clip;
    clip.clipId = 1;
    clip.speed = 0;  // old record: markers in 1/30 s, as given
    clip.markers[0] = 30;
    clip.markers[2] = 0x100001;
    lib.clips.push_back(clip);
    kv::LibraryItem old = kv::OldClipItem(1, true, -5, 77);
    old.kind = 3;  // stored at byte 8; an old record has no folder data even so
    lib.items.push_back(old);
    std::vector<uint8_t> b = kv::BuildLibraryFile(lib);

    size_t c = static_cast<size_t>(DirectoryEntry(b, 1).offset) + 2;
    EXPECT_EQ(U16(b, c + 92), 0);
    EXPECT_EQ(I32(b, c + 8), 30);
    EXPECT_EQ(I32(b, c + 16), 0x100001);

    Entry proj = DirectoryEntry(b, 2);
    size_t r = static_cast<size_t>(proj.offset) + 2;
    // The count, the short record and the comments length. A full record with a nonzero kind would
    // go on with a name and a nested list.
    EXPECT_EQ(proj.length, 2 + 41 + 4);
    EXPECT_EQ(U16(b, r), 1);
    // This is the high byte of the flags word at r + 2, where a full record has kRecordFlagFull.
    EXPECT_EQ(b[r + 3] & 0x80, 0);
    EXPECT_EQ(U16(b, r + 8), 3);
    EXPECT_EQ(b[r + 15], 0x08);
    // The cast brings back the sign: -5 is stored as 0xFFFB, which U16 reads as 65531.
    EXPECT_EQ(static_cast<int16_t>(U16(b, r + 17)), -5);
    EXPECT_EQ(U16(b, r + 19), 77);
    EXPECT_EQ(I32(b, r + 41), -1);
}

TEST(LibraryWriter, MoreThanTenChunksGrowTheDirectory) {
    kv::LibraryDescription lib;
    // Nine extra chunks join the file, clip and item chunks written by default, which makes 12.
    for (int i = 0; i < 9; ++i) lib.extraChunks.push_back({KvCode("CLPT"), static_cast<TypeCode>(i), {1, 2, 3}});
    std::vector<uint8_t> b = kv::BuildLibraryFile(lib);
    ASSERT_EQ(I32(b, 16), 12);
    // The first chunk moves back to 20 + 12 * 32 = 404 to make room. The extras come last, so
    // entry 11 is the ninth, with identifier 8.
    EXPECT_EQ(DirectoryEntry(b, 0).offset, 12 + 8 + 12 * 32);
    EXPECT_EQ(DirectoryEntry(b, 11).type, KvCode("CLPT"));
    EXPECT_EQ(DirectoryEntry(b, 11).identifier, 8u);
}

TEST(LibraryWriter, DeepNestingIsWrittenWithoutRecursion) {
    // A chain of folders far deeper than a recursive writer could go.
    constexpr int kDepth = 20000;
    kv::LibraryDescription lib;
    lib.items.push_back(kv::FolderItem("f"));
    // Each vector gets a single element and is not touched again, so no reallocation invalidates
    // this pointer.
    kv::LibraryItem* at = &lib.items.back();
    for (int i = 1; i < kDepth; ++i) {
        at->children.push_back(kv::FolderItem("f"));
        at = &at->children.back();
    }
    std::vector<uint8_t> b = kv::BuildLibraryFile(lib);
    // Each folder: its record, no comments, the name "f" and the count of its list.
    EXPECT_EQ(b.size(), DirectoryEntry(b, 2).offset + 2u + kDepth * (58 + 4 + (4 + 2) + 2));
    // Take the chain apart level by level, so that its destruction does not recurse deeply either.
    std::vector<kv::LibraryItem> pending = std::move(lib.items);
    while (!pending.empty()) {
        // The children must be moved out before pop_back, which would otherwise destroy the rest
        // of the chain recursively. This way each folder dies with an empty list.
        std::vector<kv::LibraryItem> children = std::move(pending.back().children);
        pending.pop_back();
        for (kv::LibraryItem& child : children) pending.push_back(std::move(child));
    }
}

TEST(LibraryWriter, FileStampOfARealFile) {
    kv::FileStamp stamp{};
    EXPECT_FALSE(kv::MakeFileStamp("/nonexistent/file", &stamp));
    ASSERT_TRUE(kv::WriteBytesToFile(::testing::TempDir() + "stamp.bin", std::vector<uint8_t>(300, 1)));
    ASSERT_TRUE(kv::MakeFileStamp(::testing::TempDir() + "stamp.bin", &stamp));
    // 300 does not fit in one byte, so both low bytes are tested: 0x2C | 0x01 << 8 = 300.
    EXPECT_EQ(stamp[0] | (stamp[1] << 8), 300);
    // The second four bytes hold the file's time, which must not be zero for a file just written.
    EXPECT_NE(stamp[4] | stamp[5] | stamp[6] | stamp[7], 0);
}

}  // namespace
