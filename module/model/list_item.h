// ListItem, the 58-byte record of one entry of a list, and ItemList, a host
// block of ListItem records back to back (no header, count = size / 58).
// The same 58 bytes are the item record of a library file, so the layout is
// a file format: packed, little-endian, every offset fixed. The host sees the
// same record, with the same names, as kv::ItemRecord (placement[4] for the
// four window fields).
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
//   24     4    subItems      folders: the folder's own ItemList
//   28     2    folderWindow  folders: the open folder window, else 0
//   30     4    folderName    folders: block with the NUL-terminated name
//   34     2    windowLeft    folders: folder window placement
//   36     2    windowTop
//   38     2    windowWidth   client width; below 1 = not stored yet
//   40     2    windowHeight  client height; below 1 = not stored yet
//   42     16   reserved42    carried unchanged
#pragma once

#include <kelvarin/kelvarin.h>
#include <kelvarin/library_format.h>

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct ListItem {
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
    int16_t windowLeft;
    int16_t windowTop;
    int16_t windowWidth;
    int16_t windowHeight;
    uint8_t reserved42[16];
};
#pragma pack(pop)

static_assert(sizeof(ListItem) == 58);
static_assert(offsetof(ListItem, clipId) == 0);
static_assert(offsetof(ListItem, recordFlags) == 2);
static_assert(offsetof(ListItem, reserved4) == 4);
static_assert(offsetof(ListItem, kind) == 8);
static_assert(offsetof(ListItem, reserved10) == 10);
static_assert(offsetof(ListItem, comments) == 14);
static_assert(offsetof(ListItem, selected) == 18);
static_assert(offsetof(ListItem, folderView) == 19);
static_assert(offsetof(ListItem, posX) == 20);
static_assert(offsetof(ListItem, posY) == 22);
static_assert(offsetof(ListItem, subItems) == 24);
static_assert(offsetof(ListItem, folderWindow) == 28);
static_assert(offsetof(ListItem, folderName) == 30);
static_assert(offsetof(ListItem, windowLeft) == 34);
static_assert(offsetof(ListItem, windowTop) == 36);
static_assert(offsetof(ListItem, windowWidth) == 38);
static_assert(offsetof(ListItem, windowHeight) == 40);
static_assert(offsetof(ListItem, reserved42) == 42);

constexpr int16_t kListItemSize = sizeof(ListItem);
static_assert(kListItemSize == kLibraryItemRecordSize, "a list entry is the library file's item record");
constexpr uint16_t kRecordFlagFull = 0x8000;
constexpr int16_t kAppendIndex = 0x7fff;

constexpr int16_t kKindClip = 0;
constexpr int16_t kKindFolder = 1;
constexpr int16_t kKindOpenFolder = 2;

inline bool IsClip(const ListItem& item) { return item.kind < 1; }
inline bool IsFolder(const ListItem& item) { return item.kind > 0; }

// Walk options over a tree of lists: folder records themselves, and the
// lists inside folders at every depth. Clips are always visited.
enum WalkOptions : int16_t {
    walkClips = 0,    // the clips of the top list only
    walkFolders = 1,
    walkNested = 2,
};
constexpr WalkOptions operator|(WalkOptions a, WalkOptions b) {
    return static_cast<WalkOptions>(static_cast<int16_t>(a) | static_cast<int16_t>(b));
}
