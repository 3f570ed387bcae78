// Transfer blocks in the windows: a selection too large for a block is
// refused with an alert, and a block's entries are placed into a list and
// shown. Packing and unpacking the blocks is model/transfer_block.
#pragma once

#include "base/window_instance.h"
#include "model/transfer_block.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

// The alert of a selection that holds more records than a block carries (host string list 1007).
constexpr int16_t kTooManyToTransfer = 45;

// False, after an alert that says why, when the selection holds more records
// than a block carries (SelectionTransferCount).
bool SelectionFitsTransfer(uint16_t mask, WindowInstance* instance);
// Places the block's entries into target; false (after a beep) when memory ran
// out for one of them, so that a move leaves its source as it was.
bool InsertTransferBlock(Handle block, int16_t x0, int16_t y0, Handle target, TransferClips clips,
                         TransferPositions positions, HWND window, WindowInstance* instance);
