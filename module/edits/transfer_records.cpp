// Transfer blocks in the windows: the limit's alert, and a block's entries
// placed into a list and shown.
#include "edits/transfer_records.h"

#include "base/host_library.h"
#include "edits/adding.h"
#include "model/sorting.h"
#include "model/transfer_block.h"
#include "view/selection.h"

#include <vector>

bool SelectionFitsTransfer(uint16_t mask, WindowInstance* instance) {
    int32_t count = SelectionTransferCount(mask, instance);
    if (count <= kTransferLimit) return true;
    HostAlert(0, 0, kAlertStrings, kTooManyToTransfer, count, kTransferLimit);
    return false;
}

bool InsertTransferBlock(Handle block, int16_t x0, int16_t y0, Handle target, TransferClips clips,
                         TransferPositions positions,
                         HWND window, WindowInstance*) {
    // Every entry is made before any is placed: a part that could not be made places none of them.
    std::vector<ListItem> entries;
    if (!MakeTransferEntries(block, x0, y0, clips, positions, &entries)) {
        MessageBeep(0);
        return false;
    }
    ItemPlacer placer;
    bool placedAll = true;
    for (const ListItem& made : entries) placedAll = placer.Place(made, target, kAppendIndex, window) && placedAll;
    placer.Finish();
    if (!placedAll) MessageBeep(0);
    if (window && !IsWindow(window)) return placedAll;
    WindowInstance* shown = window ? GetInstance(window) : nullptr;
    if (!shown) return placedAll;
    SortItems(shown->items, shown->sortKey);
    ApplyRecordSelection(window, shown);
    return placedAll;
}
