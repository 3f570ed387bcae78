// The CLIP chunk: host clips with their markers and the fields the library
// carries, old records, markers kept inside the clip, and the creation
// references given up so that only the clips the items use stay.
#include "library_fixture.h"

#include "library_file/clip_chunk.h"

#include <array>

namespace {

using Markers = std::array<int32_t, 12>;

// A record in which no marker is set: -1 stands for unset, while other negative values are real
// positions.
Markers Unset() {
    Markers m;
    m.fill(-1);
    return m;
}

class LibraryClipsTest : public LibraryTest {
protected:
    // The one clip of a window holding one item.
    static ClipId OnlyClip(HWND window) {
        std::vector<ListItem> records = Records(Items(window));
        EXPECT_EQ(records.size(), 1u);
        return records.empty() ? 0 : records[0].clipId;
    }
};

// Up to 0x100000 a marker is multiplied by 20, the step from thirtieths to six-hundredths. A
// larger first marker stays as it is; a larger later one keeps its place relative to the converted
// first marker, with the distance multiplied by 20. For 0x100001 and 0x100011 the distance is 16,
// so the second ends 320 after the first. With a first marker of 10 the distance is taken from
// 200, not from 10.
TEST(OldClipRecord, MarkersMoveFromThirtiethsToSixHundredths) {
    const struct {
        const char* name;
        Markers in;
        Markers out;
    } cases[] = {
        {"unset stays unset", Unset(), Unset()},
        {"small times times 20", {0, 5, -5, 0x100000, -1, -1, -1, -1, -1, -1, -1, -1},
         {0, 100, -100, 0x100000 * 20, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"large first marker stays, others measured from it", {0x100001, 0x100011, 0x100000, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {0x100001, 0x100001 + 320, 0x100000 * 20, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"large marker after a small origin", {10, 0x200000, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {200, static_cast<int32_t>(200u + (0x200000u - 200u) * 20u), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
        {"32-bit arithmetic wraps", {0x7FFFFFF0, 0x7FFFFFFF, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1},
         {0x7FFFFFF0, static_cast<int32_t>(0x7FFFFFF0u + 15u * 20u), -1, -1, -1, -1, -1, -1, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryClipRecord record{};
        // The markers go in and out by memcpy, as plain bytes of the record, so the comparison can
        // use the array type.
        std::memcpy(record.markers, c.in.data(), sizeof record.markers);
        ConvertOldClipRecord(&record);
        Markers got;
        std::memcpy(got.data(), record.markers, sizeof record.markers);
        EXPECT_EQ(got, c.out);
        // The unary plus makes a temporary of the field, so EXPECT_EQ has a value to bind to
        // instead of the record's member, and a small integer prints as a number.
        EXPECT_EQ(+record.speed, 100);
    }
}

TEST_F(LibraryClipsTest, MarkersAtOrBeyondTheEndMoveToTheLastFrame) {
    std::string wave = MakeWave(dir_.file("one.wav"), 1.0);  // 30 frames at 30 fps
    kv::LibraryDescription library = ClipsOf({wave});
    // Markers are in six-hundredths, 20 to a frame at 30 fps. 600 is frame 30, just past the last
    // one of a 30-frame clip, and 6000 is frame 300: both move to 29. 580 is frame 29 already, 300
    // is frame 15, and -1 stays unset.
    library.clips[0].markers = {0, 600, -1, 6000, 300, 580, -1, -1, -1, -1, -1, -1};
    HWND window = Open(WriteLibrary(library));
    ClipId clip = OnlyClip(window);
    ASSERT_NE(clip, 0);
    ASSERT_EQ(HostGetClipLength(clip, 30), 30);
    const int32_t expected[] = {0, 29, -1, 29, 15, 29};
    for (int16_t j = 0; j < 6; ++j) EXPECT_EQ(HostGetClipMarker(clip, j, 30), expected[j]) << "marker " << j;
    HostCloseWindow(window);
}

TEST_F(LibraryClipsTest, OldRecordBecomesANormalSpeedClip) {
    std::string wave = MakeWave(dir_.file("two.wav"), 2.0);
    kv::LibraryDescription library = ClipsOf({wave});
    // A speed of 0 is what marks the record as old; the reader then converts the markers and sets
    // the speed to 100.
    library.clips[0].speed = 0;
    // Converted, 3 and 15 become 60 and 300. The two-second file is 1200 long in that unit, so
    // both lie inside it and are not moved to the last frame.
    library.clips[0].markers = {3, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};  // thirtieths
    HWND window = Open(WriteLibrary(library));
    ClipId clip = OnlyClip(window);
    ASSERT_NE(clip, 0);
    EXPECT_EQ(+HostGetClipRecord(clip)->speed, 100);
    EXPECT_EQ(+HostGetClipRecord(clip)->markers[0], 60);
    EXPECT_EQ(+HostGetClipRecord(clip)->markers[1], 300);
    EXPECT_EQ(+HostGetClipRecord(clip)->markers[2], -1);
    HostCloseWindow(window);
}

TEST_F(LibraryClipsTest, CarriedFieldsReachTheHostRecord) {
    std::string wave = MakeWave(dir_.file("f.wav"));
    kv::LibraryDescription library = ClipsOf({wave});
    kv::LibraryClip& c = library.clips[0];
    c.attributeByte = 0xA5;
    c.attributeBits = 0xFF;  // bits 5 to 7 are not the file's to set
    c.clipNumber = 7;
    c.clipWord = 0xBEEF;
    // The values run 1, 4, 7 up to 40, so a byte that is shifted or left out shows in the
    // comparison.
    for (int i = 0; i < 14; ++i) c.settings[i] = static_cast<uint8_t>(i * 3 + 1);
    // Not 0, so the record is taken as a current one and the speed arrives unchanged.
    c.speed = 50;
    HWND window = Open(WriteLibrary(library));
    ClipId clip = OnlyClip(window);
    ASSERT_NE(clip, 0);
    const HostClipRecord* r = HostGetClipRecord(clip);
    EXPECT_EQ(+r->attributeByte, 0xA5);
    // 0xFF masked to the low five bits is 0x1F.
    EXPECT_EQ(+r->attributeBits, 0x1F);
    EXPECT_EQ(+r->clipNumber, 7);
    EXPECT_EQ(+r->clipWord, 0xBEEF);
    EXPECT_EQ(std::memcmp(r->settings, c.settings.data(), 14), 0);
    EXPECT_EQ(+r->speed, 50);
    HostCloseWindow(window);
}

TEST_F(LibraryClipsTest, OnlyTheClipsItemsUseStay) {
    kv::LibraryDescription library = ClipsOf({"a.col", "b.col", "c.col"}, kTypeCOLR);
    // a twice, b never, c inside a folder, and an item of a clip the file does not have.
    library.items = {kv::ClipItem(1), kv::ClipItem(1), kv::FolderItem("F", {kv::ClipItem(3)}),
                     kv::ClipItem(99, kv::CommentBlock("lost", "", ""))};
    HWND window = Open(WriteLibrary(library));
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"a", "a", "[F]", "  c"}));
    // The census counts what the host holds in total, so the baseline is subtracted: a and c
    // remain, b is gone.
    EXPECT_EQ(kv::TakeCensus().clips - baseline_.clips, 2);
    std::vector<ListItem> records = Records(Items(window));
    // Clip a is used by two items and has a count of 2, not 3, which shows that the reference from
    // its creation was given up.
    EXPECT_EQ(+HostGetClipRecord(records[0].clipId)->refCount, 2) << "one reference per item";
    EXPECT_EQ(+HostGetClipRecord(records[3].clipId)->refCount, 1);
    EXPECT_EQ(kv::TakeCensus().fileRefs - baseline_.fileRefs, 3) << "the library and the files of a and c";
    HostCloseWindow(window);
}

}  // namespace
