// The picture-size tables and text layouts as the module reads them.
#include "support/host_fixture.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>
#include <cstring>

namespace {

using LayoutTest = HostTest;

// The first 8 bytes of a text layout are read straight onto this struct, so the order and the
// 16-bit width of its four fields must match the resource.
struct LayoutHead {
    int16_t value0, rowHeight, cellWidth, value3;
};

TEST_F(LayoutTest, EveryRowHoldsItsPictureAndAnAudioStrip) {
    for (int16_t rate : {10, 12, 15, 24, 25, 30, 50, 60}) {
        const auto* table =
            static_cast<const int16_t*>(HostGetResourcePtr(kTypeTHMB, static_cast<int16_t>(kPictureSizeTables + rate)));
        ASSERT_NE(table, nullptr) << rate;
        // Sizes count from 1, while the table holds four widths followed by four heights. Size 1
        // therefore has its width at index 0 and its height at index 4, which is size + 3.
        for (int16_t size = 1; size <= 4; ++size) {
            LayoutHead head{};
            ASSERT_EQ(HostReadResource(static_cast<int16_t>(kFirstTextLayout + size - 1), 8, &head), kErrNone);
            SCOPED_TRACE(testing::Message() << rate << " fps, size " << size);
            EXPECT_GT(table[size - 1], 0);
            // The 8 extra rows below the picture's height are the room for the audio strip.
            EXPECT_GE(head.rowHeight, table[size + 3] + 8);
            if (size > 1) {
                // Sizes grow with the step.
                EXPECT_GT(table[size - 1], table[size - 2]);
                EXPECT_GT(table[size + 3], table[size + 2]);
            }
        }
    }
}

TEST_F(LayoutTest, ThirtyFramesAreFourByThreeAndTheOthersTallerOrWider) {
    const auto* t30 = static_cast<const int16_t*>(HostGetResourcePtr(kTypeTHMB, kPictureSizeTables + 30));
    const auto* t25 = static_cast<const int16_t*>(HostGetResourcePtr(kTypeTHMB, kPictureSizeTables + 25));
    const auto* t24 = static_cast<const int16_t*>(HostGetResourcePtr(kTypeTHMB, kPictureSizeTables + 24));
    ASSERT_TRUE(t30 && t25 && t24);
    for (int s = 0; s < 4; ++s) {
        // Multiplying crosswise tests the 4:3 shape exactly; a division would round and let
        // slightly wrong sizes pass.
        EXPECT_EQ(t30[s] * 3, t30[s + 4] * 4);
        EXPECT_GT(t25[s + 4], t30[s + 4]);
        EXPECT_EQ(t25[s], t30[s]);
        EXPECT_GT(t24[s], t30[s]);
        EXPECT_EQ(t24[s + 4], t30[s + 4]);
    }
}

TEST_F(LayoutTest, FieldsOfEachSizeStep) {
    // Which of the fields 1 to 7 each layout has.
    const bool present[4][7] = {
        {true, false, true, false, false, false, false},
        {true, true, true, true, false, false, false},
        {true, true, true, true, true, true, true},
        {true, true, true, true, true, true, true},
    };
    // An origin away from zero, with different x and y, reveals a field that is not moved or is
    // moved by the wrong coordinate.
    const POINT origin = {100, 200};
    for (int16_t size = 1; size <= 4; ++size) {
        LayoutHead head{};
        ASSERT_EQ(HostReadResource(static_cast<int16_t>(kFirstTextLayout + size - 1), 8, &head), kErrNone);
        for (int16_t field = 1; field <= 7; ++field) {
            SCOPED_TRACE(testing::Message() << "size " << size << " field " << field);
            RECT r{1, 1, 1, 1};
            HostGetLayoutFieldRect(static_cast<int16_t>(kFirstTextLayout + size - 1), field, &r, origin);
            EXPECT_EQ(!HostIsRectEmpty(&r), present[size - 1][field - 1]);
            if (HostIsRectEmpty(&r)) continue;
            // Inside the information cell placed at the origin.
            EXPECT_GE(r.left, origin.x);
            EXPECT_GE(r.top, origin.y);
            EXPECT_LE(r.right, origin.x + head.cellWidth);
            EXPECT_LE(r.bottom, origin.y + head.rowHeight);
            if (field == 6 || field == 7) {
                // Fields 6 and 7 hold pictures 31 and 32, so they must be at least as large as
                // those. The other fields hold text and need the height of a text line.
                HostExtent mark = HostGetPictureSize(static_cast<int16_t>(25 + field));
                EXPECT_GE(r.right - r.left, mark.width);
                EXPECT_GE(r.bottom - r.top, mark.height);
            } else {
                EXPECT_GE(r.bottom - r.top, HostGetGlobals()->headerTextHeight);
            }
        }
    }
    // The rectangle starts out non-empty, so it can read as empty only if the call writes it.
    // Field 8 lies just past the last one.
    RECT r{1, 2, 3, 4};
    HostGetLayoutFieldRect(kFirstTextLayout, 8, &r, origin);
    EXPECT_TRUE(HostIsRectEmpty(&r));
    HostGetLayoutFieldRect(kFirstTextLayout - 2, 1, &r, origin);
    EXPECT_TRUE(HostIsRectEmpty(&r));
}

TEST_F(LayoutTest, FolderPicturesFitThePictureColumn) {
    for (int16_t rate : {24, 25, 30}) {
        const auto* table =
            static_cast<const int16_t*>(HostGetResourcePtr(kTypeTHMB, static_cast<int16_t>(kPictureSizeTables + rate)));
        ASSERT_NE(table, nullptr);
        for (int16_t size = 1; size <= 4; ++size) {
            LayoutHead head{};
            HostReadResource(static_cast<int16_t>(kFirstTextLayout + size - 1), 8, &head);
            // Each size has two folder pictures: 213 to 216 form one set and 217 to 220 the other.
            for (int16_t id : {static_cast<int16_t>(212 + size), static_cast<int16_t>(216 + size)}) {
                HostExtent e = HostGetPictureSize(id);
                EXPECT_GT(e.width, 0) << id;
                EXPECT_LE(e.width, table[size - 1]) << id;
                // One row of the row's height stays free, so a picture as tall as the row itself
                // would fail.
                EXPECT_LE(e.height, head.rowHeight - 1) << id;
            }
        }
    }
}

TEST_F(LayoutTest, SizeSamplesGrowWithTheStep) {
    for (int16_t k = 4; k <= 7; ++k) {
        // The samples are pictures 155 to 158. From the second one on, 150 + k names the sample
        // before it: for k = 5, picture 156 must be wider than 155.
        HostExtent sample = HostGetPictureSize(static_cast<int16_t>(151 + k));
        EXPECT_GT(sample.width, 0);
        if (k > 4) {
            EXPECT_GT(sample.width, HostGetPictureSize(static_cast<int16_t>(150 + k)).width);
        }
    }
    // An id without a picture gives width 0, which is why the checks above ask for more than 0 to
    // show that a picture is there.
    EXPECT_EQ(HostGetPictureSize(12345).width, 0);
}

}  // namespace
