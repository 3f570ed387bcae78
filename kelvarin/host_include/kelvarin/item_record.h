// The item record as a module keeps it in its item lists, seen from the host:
// the 58-byte entry of a list, which is also the item record of a library file.
// The host writes such records (the construction handler's readers) and
// reads them (the save, kvhost list).
//
//   OFFSET SIZE DESCRIPTION
//   0      2    clip id (clips)
//   2      2    record flags: bit 15 set
//   4      4    0
//   8      2    kind: 0 clip, 1 folder
//   10     4    0
//   14     4    comments: block of three NUL-terminated texts
//   18     1    selected
//   19     1    folder view options
//   20     4    position x, y
//   24     4    folders: the folder's own item list
//   28     2    folders: the open folder window (0 here)
//   30     4    folders: block with the NUL-terminated name
//   34     8    folders: window placement left, top, width, height
//   42     16   carried unchanged
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstddef>
#include <cstdint>

namespace kv {

#pragma pack(push, 1)
struct ItemRecord {
    ClipId clipId;
    uint16_t recordFlags;
    uint32_t reserved4;
    int16_t kind;
    uint32_t reserved10;
    Handle comments;
    uint8_t selected;
    uint8_t folderView;
    int16_t posX;
    int16_t posY;
    Handle subItems;
    HWND folderWindow;
    Handle folderName;
    int16_t placement[4];
    uint8_t reserved42[16];
};
#pragma pack(pop)
static_assert(sizeof(ItemRecord) == 58);
static_assert(offsetof(ItemRecord, kind) == 8 && offsetof(ItemRecord, comments) == 14);
static_assert(offsetof(ItemRecord, selected) == 18 && offsetof(ItemRecord, posX) == 20);
static_assert(offsetof(ItemRecord, subItems) == 24 && offsetof(ItemRecord, folderWindow) == 28);
static_assert(offsetof(ItemRecord, folderName) == 30 && offsetof(ItemRecord, placement) == 34);
static_assert(offsetof(ItemRecord, reserved42) == 42);

constexpr int16_t kItemRecordSize = sizeof(ItemRecord);
constexpr uint16_t kItemRecordFull = 0x8000;

// Releases what an item record owns (clip reference, texts, nested list) at every depth.
void ReleaseItemRecord(const ItemRecord& item);
// Clip times for a new clip of a file, as the module's importer makes them.
void NewClipTimes(FileRef file, int32_t markers[12]);

}  // namespace kv
