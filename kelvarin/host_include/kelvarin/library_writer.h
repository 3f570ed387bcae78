// The host's library file writer: the bytes of a library file in the
// canonical layout, from plain descriptions of its media files, clips, item
// tree, view settings and placement. Tests build their fixtures with it; the
// host's save fills the same description from its live objects.
//
// Canonical layout (all integers little-endian; a four-character code is a
// 32-bit value whose top byte is the first character):
//
//   OFFSET SIZE DESCRIPTION
//   0      4    magic 'Qmbl'
//   4      4    version, 2
//   8      4    directory offset, 12
//   12     4    directory: reserved, 0
//   16     4    directory: entry count N (the chunks written, in the order below)
//   20     320  directory: room for 10 entries of 32 bytes (unused ones zero)
//   340    ...  the chunks FILE, CLIP, PROJ (identifier 0), PREF, WHND (identifier 'LIBR')
//
// Directory entry (32 bytes): type, identifier, offset, length, 16 zero bytes.
// A block is an i32 length L and L bytes; L = -1 is no block.
//
// FILE: u16 count; per file the 20-byte record (u16 file id, 12-byte stamp,
//       u32 type, u16 0), u16 name length n (with the NUL; 0 for no name), n bytes.
// CLIP: u16 count; per clip the 94-byte record:
//   OFFSET SIZE DESCRIPTION
//   0      2    clip id
//   2      2    file id
//   4      4    bytes4 (carried)
//   8      48   twelve marker times, 1/600 s (1/30 s in an old record), -1 unset
//   56     8    bytes56 (carried)
//   64     1    attribute byte
//   65     1    attribute bits
//   66     8    bytes66 (carried)
//   74     2    clip number
//   76     2    clip word
//   78     14   clip settings
//   92     2    speed in percent; 0 marks an old record
// PROJ: an item list: u16 count, then per item its record (58 bytes, or 41
//       for an old record), its comments block, and for a folder its name
//       block and its own item list.
// PREF: one block with the 34-byte view-settings record.
// WHND: the 10-byte placement (left, top, width, height, state, reserved).
#pragma once

#include <kelvarin/kelvarin.h>
#include <kelvarin/library_format.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kv {

// The records, chunk codes and sizes are those of kelvarin/library_format.h;
// these place them in the canonical layout.
constexpr int32_t kLibraryDirectoryOffset = sizeof(LibraryHeader);
constexpr int32_t kLibraryDirectoryRoom = 10;  // entries
constexpr int32_t kLibraryDirectoryEntrySize = sizeof(ChunkDirectoryEntry);
constexpr int32_t kLibraryFirstChunkOffset =
    kLibraryDirectoryOffset + sizeof(ChunkDirectoryHead) + kLibraryDirectoryRoom * kLibraryDirectoryEntrySize;
static_assert(kLibraryFirstChunkOffset == 340);

// A length-prefixed block: absent (written as length -1) or its bytes.
using LibraryBlock = std::optional<std::vector<uint8_t>>;
// A block with the text and its NUL.
LibraryBlock TextBlock(std::string_view text);
// A comments block: the three texts as a TextList (each with its NUL, back to back).
LibraryBlock CommentBlock(std::string_view first, std::string_view second, std::string_view third);

// The 12-byte file stamp the host keeps for a disk file:
//   OFFSET SIZE DESCRIPTION
//   0      4    file size, low 32 bits
//   4      8    modification time, seconds since 1970 (signed)
using FileStamp = std::array<uint8_t, 12>;
// The stamp of the file at path (a Linux path); false when it cannot be examined.
bool MakeFileStamp(const std::string& path, FileStamp* stamp);
FileStamp FileStampOf(uint32_t size, int64_t modificationTime);

struct LibraryMediaFile {
    uint16_t fileId = 0;
    std::string path;           // written with its NUL; empty: name length 0
    TypeCode type = 0;
    FileStamp stamp{};
    uint16_t reserved18 = 0;
};

struct LibraryClip {
    uint16_t clipId = 0;
    uint16_t fileId = 0;
    // 1/600 s; with speed 0 (an old record) they are written as given, in 1/30 s.
    std::array<int32_t, 12> markers{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t attributeByte = 0;
    uint8_t attributeBits = 0;
    uint16_t clipNumber = 0;
    uint16_t clipWord = 0;
    std::array<uint8_t, 14> settings{};
    uint16_t speed = 100;
    std::array<uint8_t, 4> bytes4{};
    std::array<uint8_t, 8> bytes56{};
    std::array<uint8_t, 8> bytes66{};
};

// One entry of the item tree. kind 0 is a clip, any other value a folder
// (whose name block and own list follow its comments). A tree of any depth
// is given back without recursion.
struct LibraryItem {
    LibraryItem() = default;
    LibraryItem(const LibraryItem&) = default;
    LibraryItem(LibraryItem&&) = default;
    LibraryItem& operator=(const LibraryItem&) = default;
    LibraryItem& operator=(LibraryItem&&) = default;
    ~LibraryItem();

    int16_t kind = 0;
    uint16_t clipId = 0;        // the CLIP record's clip id (clips)
    bool oldRecord = false;     // a 41-byte record of the old layout (a clip; kind is written at byte 8 as given)
    uint16_t recordFlags = kRecordFlagFull;  // bit 15 is cleared for an old record
    uint8_t selected = 0;
    uint8_t folderView = 0;
    int16_t posX = 0;
    int16_t posY = 0;
    int16_t windowLeft = 0;
    int16_t windowTop = 0;
    int16_t windowWidth = 0;
    int16_t windowHeight = 0;
    // What the stored record holds in its handle fields (readers replace them).
    uint32_t storedComments = 0;
    uint32_t storedSubItems = 0;
    uint16_t storedFolderWindow = 0;
    uint32_t storedFolderName = 0;
    uint32_t reserved4 = 0;
    uint32_t reserved10 = 0;
    std::array<uint8_t, 16> reserved42{};
    LibraryBlock comments;      // absent: the item has no comments
    LibraryBlock folderName;    // folders
    std::vector<LibraryItem> children;  // folders
};
LibraryItem ClipItem(uint16_t clipId, LibraryBlock comments = std::nullopt);
LibraryItem FolderItem(std::string_view name, std::vector<LibraryItem> children = {}, LibraryBlock comments = std::nullopt);
LibraryItem OldClipItem(uint16_t clipId, bool selected = false, int16_t posX = 0, int16_t posY = 0);

struct LibraryPlacement {
    int16_t left = 0;
    int16_t top = 0;
    int16_t width = 0;   // client size
    int16_t height = 0;
    uint8_t state = 1;   // 0 hidden, 0xFF minimised, else shown
    uint8_t reserved = 0;
};

// A chunk of any type written after the standard ones.
struct LibraryExtraChunk {
    TypeCode type = 0;
    TypeCode identifier = 0;
    std::vector<uint8_t> bytes;
};

struct LibraryDescription {
    std::vector<LibraryMediaFile> files;
    std::vector<LibraryClip> clips;
    std::vector<LibraryItem> items;
    std::optional<std::vector<uint8_t>> viewSettings;  // the PREF block (34 bytes); none: no PREF chunk
    std::optional<LibraryPlacement> placement;         // none: no WHND chunk
    TypeCode windowType = kTypeLIBR;                   // identifier of PREF and WHND
    bool writeFileChunk = true;
    bool writeClipChunk = true;
    bool writeItemChunk = true;
    std::vector<LibraryExtraChunk> extraChunks;
};

// The FILE record of the file at path, stamped from the disk, as file fileId.
void AddMediaFile(LibraryDescription& library, uint16_t fileId, const std::string& path, TypeCode type);
// Clip clipId of file fileId, from markers in to out (1/600 s), every other marker unset.
void AddClipOfFile(LibraryDescription& library, uint16_t clipId, uint16_t fileId, int32_t in, int32_t out);

// ---------------------------------------------------------------------------
// Describing live host objects (the host's save)
// ---------------------------------------------------------------------------
// The ids a description gives the host's files and clips, each added once.
struct HostObjectIds {
    std::unordered_map<FileRef, uint16_t> files;
    std::unordered_map<ClipId, uint16_t> clips;
};
// The file record of a live file reference (its path or, for a file without a
// disk file, its name; its type and stamp); its file id, or 0 when it is not live.
uint16_t DescribeHostFile(LibraryDescription& library, HostObjectIds& ids, FileRef file);
// The clip record of a live clip (bytes 0 to 93 of the host's record) and its
// file; its clip id, or 0 when it is not live.
uint16_t DescribeHostClip(LibraryDescription& library, HostObjectIds& ids, ClipId clip);
// Appends the entries of an item list block (58-byte records as the PROJ
// chunk stores them, with live comments, name and nested list handles) to
// library.items, with every clip and file they use, to any depth. Entries
// whose clip is not live are left out. false when the list is damaged (a
// record cut short, a nested list that contains itself).
bool DescribeHostItems(LibraryDescription& library, HostObjectIds& ids, Handle itemList);

// The file's bytes. A directory of more than 10 entries grows and moves the chunks.
std::vector<uint8_t> BuildLibraryFile(const LibraryDescription& library);
// Writes the file; false with the reason in *error.
bool WriteLibraryFile(const std::string& path, const LibraryDescription& library, std::string* error = nullptr);
// Writes bytes to a file (fixtures made as byte arrays); false with the reason in *error.
bool WriteBytesToFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error = nullptr);

}  // namespace kv
