// Transfer blocks: a selection of entries, folders with all they hold, as
// flat 45-byte records in pre-order. Cut, Copy, Duplicate and drags make
// them; Paste and drops turn them back into entries. The host reads them too.
//
//   OFFSET SIZE DESCRIPTION
//   0      2    kind: 0 clip, 1 folder
//   2      2    clip id (clips); the record holds one reference
//   4      2    x relative to the transfer origin, or 0x7fff
//   6      2    y relative to the transfer origin, or 0x7fff
//   8      4    a copy of the entry's comments block, or 0
//   12     4    a copy of the folder's name block, or 0
//   16     1    folderView
//   17     8    windowLeft, windowTop, windowWidth, windowHeight
//   25     2    folders: the number of records that directly follow as contents
//   27     18   0
#pragma once

#include "base/window_instance.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct TransferRecord {
    int16_t kind;
    ClipId clipId;
    int16_t x;
    int16_t y;
    Handle comments;
    Handle name;
    uint8_t view;
    int16_t placement[4];
    uint16_t children;
    uint8_t zero[18];
};
#pragma pack(pop)
static_assert(sizeof(TransferRecord) == 45);
static_assert(offsetof(TransferRecord, clipId) == 2 && offsetof(TransferRecord, x) == 4);
static_assert(offsetof(TransferRecord, comments) == 8 && offsetof(TransferRecord, name) == 12);
static_assert(offsetof(TransferRecord, view) == 16 && offsetof(TransferRecord, placement) == 17);
static_assert(offsetof(TransferRecord, children) == 25 && offsetof(TransferRecord, zero) == 27);

constexpr int16_t kTransferLimit = 1000;
constexpr int16_t kNoPosition = 0x7fff;
constexpr uint16_t kTransferHoldsFolder = 0x8000;
constexpr int16_t kTransferRecords = 3;  // HostCountTransferRecords kinds
constexpr int16_t kTransferClips = 2;

// A block of the instance's selected entries, or 0; *flags gets the union of
// their clip flags within mask, and bit 15 when a folder was taken.
Handle BuildTransferBlock(int16_t x0, int16_t y0, uint16_t* flags, uint16_t mask, WindowInstance* instance);
void TransferDuration(Handle block, int32_t* total, int16_t* count, WindowInstance* instance);
void InsertTransferBlock(Handle block, int16_t x0, int16_t y0, Handle target, bool duplicate, bool ignorePositions,
                         HWND window, WindowInstance* instance);
