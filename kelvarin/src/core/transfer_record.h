// The transfer record: one entry of a transfer block, the flat form in which
// entries travel through the clipboard and drag and drop. A block is N
// records back to back in depth-first pre-order, at most 1000.
//
//   OFFSET SIZE DESCRIPTION
//   0      2    kind: 0 clip, 1 folder
//   2      2    clip id (clips); the record holds one reference to it
//   4      2    x relative to the transfer origin, or 0x7fff
//   6      2    y relative to the transfer origin, or 0x7fff
//   8      4    comments: a copy of the entry's TextList block, or 0
//   12     4    name: a copy of the folder's name block, or 0
//   16     1    folder view options
//   17     8    placement: left, top, width, height
//   25     2    folders: the number of records that follow as its contents
//   27     18   0
//
// The clip element of kind 2 (HostGetTransferRecord) is the host's own:
//
//   OFFSET SIZE DESCRIPTION
//   0      2    index of the transfer record the clip comes from
//   2      2    clip id
//   4      2    x of the transfer record
//   6      2    y of the transfer record
//   8      4    the clip's flags
//   12     36   0
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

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
struct TransferClipElement {
    uint16_t recordIndex;
    ClipId clipId;
    int16_t x;
    int16_t y;
    uint32_t clipFlags;
    uint8_t zero[36];
};
#pragma pack(pop)
static_assert(sizeof(TransferRecord) == 45);
static_assert(offsetof(TransferRecord, clipId) == 2 && offsetof(TransferRecord, comments) == 8);
static_assert(offsetof(TransferRecord, name) == 12 && offsetof(TransferRecord, view) == 16);
static_assert(offsetof(TransferRecord, placement) == 17 && offsetof(TransferRecord, children) == 25);
static_assert(offsetof(TransferRecord, zero) == 27);
static_assert(sizeof(TransferClipElement) == 48 && offsetof(TransferClipElement, clipId) == 2);

constexpr int kTransferRecordLimit = 1000;

// Clips held by the clipboard alone, with how many references it holds on each.
struct ClipboardHold {
    ClipId clip;
    int references;
};
std::vector<ClipboardHold> ClipboardHolds();

}  // namespace kv
