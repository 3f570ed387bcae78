// The item record as a module keeps it in its item lists, seen from the host:
// the 58-byte entry of a list, which is also the item record of a library file
// (kLibraryItemRecordSize). The module's ListItem is the same record with the
// same field names. The host writes such records (the construction handler's
// readers) and reads them (the save, kvhost list); tests build and inspect
// list entries with it.
//
//   OFFSET SIZE DESCRIPTION
//   0      2    clipId        the host clip (clips only; 0 in a folder)
//   2      2    recordFlags   bit 15 set in every record the module makes
//   4      4    reserved4     0
//   8      2    kind          0 clip, 1 folder, 2 folder with an open window
//   10     4    reserved10    0
//   14     4    comments      TextList handle of the three comment texts
//   18     1    selected      non-zero while the row is selected (0xFF: just received a drop)
//   19     1    folderView    folder window view options, packed
//   20     2    posX          free position, client coordinates; 0 when none
//   22     2    posY
//   24     4    subItems      folders: the folder's own item list
//   28     2    folderWindow  folders: the open folder window, else 0
//   30     4    folderName    folders: block with the NUL-terminated name
//   34     8    placement     folders: folder window left, top, client width, height;
//                             a width or height below 1 = not stored yet
//   42     16   reserved42    carried unchanged
#pragma once

#include <kelvarin/kelvarin.h>
#include <kelvarin/library_format.h>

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
static_assert(kItemRecordSize == kLibraryItemRecordSize);
constexpr uint16_t kItemRecordFull = 0x8000;

// Releases what an item record owns (clip reference, texts, nested list) at every depth.
void ReleaseItemRecord(const ItemRecord& item);
// Clip times for a new clip of a file, as the module's importer makes them.
void NewClipTimes(FileRef file, int32_t markers[12]);

}  // namespace kv
