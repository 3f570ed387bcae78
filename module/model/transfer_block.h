// Transfer blocks: a selection of entries, folders with all they hold, as
// flat 45-byte records in pre-order. Cut, Copy, Duplicate and drags make
// them; Paste and drops turn them back into entries. The host reads them too.
// The record's layout is the host's (TransferRecord, kelvarin.h).
#pragma once

#include "base/window_instance.h"
#include "model/list_item.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>
#include <vector>

constexpr int16_t kTransferLimit = kTransferRecordLimit;
constexpr int16_t kNoPosition = 0x7fff;
constexpr uint16_t kTransferHoldsFolder = 0x8000;
constexpr int16_t kTransferRecords = 3;  // HostCountTransferRecords kinds
constexpr int16_t kTransferClips = 2;

// The records a block of the instance's selection would hold: selected
// folders with all they hold, and the clips that share a bit with mask.
int32_t SelectionTransferCount(uint16_t mask, const WindowInstance* instance);
// A block of the instance's selected entries, or 0 (no memory, or more than a
// block carries); *flags gets the union of their clip flags within mask, and
// bit 15 when a folder was taken.
Handle BuildTransferBlock(int16_t x0, int16_t y0, uint16_t* flags, uint16_t mask, WindowInstance* instance);
void TransferDuration(Handle block, int32_t* total, int16_t* count, WindowInstance* instance);
// What the entries made from a block hold: new clips of their own, or the same clips.
enum class TransferClips { Duplicated, Shared };
// Whether the block's stored positions (moved by x0, y0) become the entries' positions.
enum class TransferPositions { Kept, Ignored };
// The entries of the block's top records, each with all it holds, into
// *entries. False when some part of one could not be made: then none is
// kept (what was made is given up), never a folder without its name or its
// contents.
bool MakeTransferEntries(Handle block, int16_t x0, int16_t y0, TransferClips clips, TransferPositions positions,
                         std::vector<ListItem>* entries);
