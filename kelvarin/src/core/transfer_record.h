// The transfer record: one entry of a transfer block, the flat form in which
// entries travel through the clipboard and drag and drop. A block is N
// records back to back in depth-first pre-order, at most 1000.
// Their layout is in kelvarin.h (TransferRecord, TransferClipElement).
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

using ::TransferClipElement;
using ::TransferRecord;

// Clips held by the clipboard alone, with how many references it holds on each.
struct ClipboardHold {
    ClipId clip;
    int references;
};
std::vector<ClipboardHold> ClipboardHolds();
// Every new content of the host's clipboard tells the desktop's (desktop_clipboard.cpp).
void NoteClipboardChanged();

}  // namespace kv
