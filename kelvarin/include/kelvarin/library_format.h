// The library file as bytes: a chunked file holding a library's media files,
// clips, item tree, view settings and window placement. This is the contract
// between the module's reader and the host's writer (kelvarin/library_writer.h):
// both use these constants and records. All integers are
// little-endian; a four-character code is a 32-bit value whose top byte is
// the first character, so its bytes appear reversed on disk.
//
// Header (12 bytes at offset 0):
//   OFFSET SIZE DESCRIPTION
//   0      4    magic 'Qmbl'
//   4      4    version, 1 or 2 (read alike)
//   8      4    offset of the chunk directory; never 0
//
// Chunk directory (at the directory offset): 8-byte head, then N entries.
//   0      4    reserved, 0
//   4      4    entry count N (signed)
//   8      32xN entries
// Directory entry (32 bytes):
//   0      4    chunk type
//   4      4    identifier: 0 for FILE, CLIP, PROJ; the window type for WHND, PREF
//   8      4    offset of the chunk; 0 = absent
//   12     4    length (informative, not used)
//   16     16   reserved
// The first entry matching type and identifier counts.
//
// Block: an i32 length L and L bytes; -1 = no block (null handle), 0 = empty.
//
// FILE: u16 count, per file a 20-byte record, u16 name length n (with the
// NUL, at most 260; 0 = no disk file), n bytes of path.
// CLIP: u16 count, per clip a 94-byte record.
// PROJ: an item list: u16 count, per item its record (41 bytes, or 58 when
// bit 15 of recordFlags is set), its comments block, and for a folder its
// name block and its own item list.
// PREF: one block holding the 34-byte view-settings record.
// WHND: the 10-byte placement.
#pragma once

#include <kelvarin/kelvarin.h>

#include <bit>
#include <cstddef>
#include <cstdint>

// Records are read as bytes into these packed layouts.
static_assert(std::endian::native == std::endian::little, "library records are decoded in place");

constexpr uint32_t kLibraryMagic = KvCode("Qmbl");
constexpr int32_t kLibraryVersionOld = 1;
constexpr int32_t kLibraryVersion = 2;

constexpr TypeCode kChunkFILE = KvCode("FILE");
constexpr TypeCode kChunkCLIP = KvCode("CLIP");
constexpr TypeCode kChunkPROJ = KvCode("PROJ");
constexpr TypeCode kChunkPREF = KvCode("PREF");
constexpr TypeCode kChunkWHND = KvCode("WHND");

#pragma pack(push, 1)

struct LibraryHeader {
    uint32_t magic;
    int32_t version;
    int32_t directoryOffset;
};
static_assert(sizeof(LibraryHeader) == 12);

struct ChunkDirectoryHead {
    uint32_t reserved;
    int32_t entryCount;
};
static_assert(sizeof(ChunkDirectoryHead) == 8);

struct ChunkDirectoryEntry {
    TypeCode type;
    TypeCode identifier;
    int32_t offset;
    int32_t length;
    uint8_t reserved[16];
};
static_assert(sizeof(ChunkDirectoryEntry) == 32 && offsetof(ChunkDirectoryEntry, offset) == 8);

// FILE record (20 bytes):
//   0      2    file id, referred to by CLIP records
//   2      12   file stamp, the host's (handed back through HostSetFileStamp)
//   14     4    file type; COLR and LAYR have no disk file
//   18     2    reserved
struct LibraryFileRecord {
    uint16_t fileId;
    uint8_t stamp[12];
    TypeCode fileType;
    uint16_t reserved;
};
static_assert(sizeof(LibraryFileRecord) == 20 && offsetof(LibraryFileRecord, fileType) == 14);

// CLIP record (94 bytes, the first 94 bytes of the host's clip record):
//   0      2    clip id, referred to by PROJ items
//   2      2    file id of the clip's media
//   4      4    not read
//   8      48   twelve marker times, 1/600 s (1/30 s in an old record); -1 unset
//   56     8    not read
//   64     1    attribute byte, copied
//   65     1    attribute bits; bits 0-4 copied
//   66     8    not read
//   74     2    clip number, copied
//   76     2    clip word, copied
//   78     14   clip settings, copied
//   92     2    speed in percent; 0 marks an old record
struct LibraryClipRecord {
    uint16_t clipId;
    uint16_t fileId;
    uint8_t notRead4[4];
    int32_t markers[12];
    uint8_t notRead56[8];
    uint8_t attributeByte;
    uint8_t attributeBits;
    uint8_t notRead66[8];
    uint16_t clipNumber;
    uint16_t clipWord;
    uint8_t settings[14];
    uint16_t speed;
};
static_assert(sizeof(LibraryClipRecord) == 94);
static_assert(offsetof(LibraryClipRecord, markers) == 8 && offsetof(LibraryClipRecord, attributeByte) == 64);
static_assert(offsetof(LibraryClipRecord, clipNumber) == 74 && offsetof(LibraryClipRecord, settings) == 78);
static_assert(offsetof(LibraryClipRecord, speed) == 92);

// ListItem, the item record (58 bytes): one entry of a list. The module keeps
// its lists as blocks of these records back to back (no header, count =
// size / 58) and the PROJ chunk stores the same bytes, so the module's reader,
// the host's readers and writers and its save all use this one layout. The
// handle fields are live handles in a list and are replaced when read.
//   OFFSET SIZE DESCRIPTION
//   0      2    clipId        the host clip (clips only; 0 in a folder)
//   2      2    recordFlags   bit 15 set in every record the module makes (kRecordFlagFull)
//   4      4    reserved4     0
//   8      2    kind          0 clip, 1 folder, 2 folder with an open window
//   10     4    reserved10    0
//   14     4    comments      TextList handle of the three comment texts
//   18     1    selected      non-zero while the row is selected (0xFF: just received a drop)
//   19     1    folderView    folder window view options, packed
//   20     2    posX          free position, client coordinates; 0 when none
//   22     2    posY
//   24     4    subItems      folders: the folder's own list
//   28     2    folderWindow  folders: the open folder window, else 0
//   30     4    folderName    folders: block with the NUL-terminated name
//   34     2    windowLeft    folders: folder window placement
//   36     2    windowTop
//   38     2    windowWidth   client width; below 1 = not stored yet
//   40     2    windowHeight  client height; below 1 = not stored yet
//   42     16   reserved42    carried unchanged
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
constexpr uint16_t kRecordFlagFull = 0x8000;  // a 58-byte record; clear: an old 41-byte one

// Old item record (41 bytes, always a clip):
//   0      2    clip id
//   3      1    bit 7 clear (bit 15 of recordFlags)
//   15     1    bit 3: selected
//   17     4    free position x, y (i16 each)
//   other bytes are ignored
constexpr int32_t kLibraryOldItemRecordSize = 41;
constexpr int32_t kOldItemSelectedByte = 15;
constexpr uint8_t kOldItemSelectedBit = 0x08;
constexpr int32_t kOldItemPositionByte = 17;

// WHND placement (10 bytes):
//   0      2    left, client coordinates of the host's main window
//   2      2    top
//   4      2    client width (window width less the frame extra)
//   6      2    client height
//   8      1    state: 0 hidden, 0xFF minimized, other values shown
//   9      1    reserved
struct LibraryPlacementRecord {
    int16_t left;
    int16_t top;
    int16_t width;
    int16_t height;
    uint8_t state;
    uint8_t reserved;
};
static_assert(sizeof(LibraryPlacementRecord) == 10);
constexpr uint8_t kPlacementHidden = 0;
constexpr uint8_t kPlacementMinimized = 0xFF;

#pragma pack(pop)

// Old clip records keep their markers in 1/30 s.
constexpr int32_t kOldMarkerLimit = 0x100000;
constexpr uint32_t kOldMarkerFactor = 20;
constexpr uint16_t kNormalSpeed = 100;
constexpr int32_t kMarkerUnset = -1;
constexpr int kClipMarkerCount = 12;
constexpr uint8_t kCopiedAttributeBits = 0x1F;

// The view-settings record a PREF block holds (kMsgMakeViewSettings, kMsgApplyViewSettings).
constexpr int32_t kViewSettingsSize = 34;

constexpr int32_t kLibraryFileRecordSize = sizeof(LibraryFileRecord);
constexpr int32_t kLibraryClipRecordSize = sizeof(LibraryClipRecord);
constexpr int32_t kLibraryPlacementSize = sizeof(LibraryPlacementRecord);
constexpr int32_t kLibraryMaxNameLength = 260;  // a FILE name's length, with the NUL
constexpr int32_t kBlockLengthNone = -1;        // the length of an absent block
