// The two records in which a window's placement and view settings travel.
//
// WindowPrefs (14 bytes): stored per window type by the host (HIDE 113/114),
// and handed by a closing folder window to its parent (message 10200).
//   OFFSET SIZE DESCRIPTION
//   0      2    reserved, 0
//   2      1    bit 0 addCommentOption, bits 1-6 viewSize, bit 7 addFolderOption
//   3      1    bits 0-5 viewMode, bits 6-7 reserved
//   4      2    bit 0 spareFlag, bit 1 noPictures, bits 2-15 reserved
//   6      2    window left, main window client coordinates
//   8      2    window top
//   10     2    client width
//   12     2    client height
//
// ViewSettings (34 bytes): a window's view settings as one block (message 50
// makes it, 51 applies it); a library file keeps it as its PREF chunk.
//   OFFSET SIZE DESCRIPTION
//   0      2    0
//   2      1    bit 0 addCommentOption, bits 1-6 viewSize, bit 7 addFolderOption
//   3      1    bits 0-5 viewMode, bit 6 0, bit 7 noPictures
//   4      2    frameRate
//   6      2    sortKey
//   8      26   0
#pragma once

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct WindowPrefs {
    uint16_t reserved;
    uint8_t optionsAndSize;
    uint8_t mode;
    uint16_t flags;
    int16_t left;
    int16_t top;
    int16_t width;
    int16_t height;
};

struct ViewSettings {
    uint16_t reserved;
    uint8_t optionsAndSize;
    uint8_t modeAndPictures;
    int16_t frameRate;
    int16_t sortKey;
    uint8_t reserved8[26];
};
#pragma pack(pop)

static_assert(sizeof(WindowPrefs) == 14 && offsetof(WindowPrefs, left) == 6 && offsetof(WindowPrefs, height) == 12);
static_assert(sizeof(ViewSettings) == 34 && offsetof(ViewSettings, frameRate) == 4 && offsetof(ViewSettings, sortKey) == 6);

// Byte 2 of both records.
constexpr uint8_t PackOptionsAndSize(uint8_t addComment, int16_t viewSize, uint8_t addFolder) {
    return static_cast<uint8_t>((addComment ? 0x01 : 0) | ((viewSize & 0x3F) << 1) | (addFolder ? 0x80 : 0));
}
constexpr uint8_t AddCommentOf(uint8_t b) { return b & 0x01; }
constexpr int16_t ViewSizeOf(uint8_t b) { return static_cast<int16_t>((b >> 1) & 0x3F); }
constexpr uint8_t AddFolderOf(uint8_t b) { return (b >> 7) & 0x01; }
constexpr int16_t ViewModeOf(uint8_t b) { return static_cast<int16_t>(b & 0x3F); }

// A folder's folderView byte: bits 0-1 viewMode, 2-4 viewSize, 5 zero, 6 spareFlag, 7 noPictures.
constexpr uint8_t PackFolderView(int16_t viewMode, int16_t viewSize, uint8_t spareFlag, uint8_t noPictures) {
    return static_cast<uint8_t>((viewMode & 0x03) | ((viewSize & 0x07) << 2) | (spareFlag ? 0x40 : 0) |
                                (noPictures ? 0x80 : 0));
}

constexpr int16_t kPrefsKey = 1000;  // the key under which the host stores a window type's preferences
