// Placing records into lists that overflow.
#include "model/list_placement.h"

#include "model/item_list.h"
#include "model/item_texts.h"
#include "model/new_entries.h"
#include "model/tree_search.h"

ListPlacer::ListPlacer(void (*fetchOverflowName)(char* name)) : fetchOverflowName_(fetchOverflowName) {}

// Fetched when first needed: most placements never meet the overflow folder.
const char* ListPlacer::OverflowName() {
    if (!overflowName_[0]) fetchOverflowName_(overflowName_);
    return overflowName_;
}

ListPlacer::Overflow& ListPlacer::OverflowBelow(Handle list) {
    auto it = overflow_.find(list);
    if (it != overflow_.end()) return it->second;
    Overflow found;
    found.exists = FindOwnFolderNamed(OverflowName(), list, &found.list, &found.window) ||
                   FindFolderByName(OverflowName(), list, 0, FolderMatch::OwnList, nullptr, &found.list,
                                    &found.window);
    return overflow_[list] = found;
}

bool ListPlacer::Place(const ListItem& record, Handle list, int16_t index, std::vector<PlacementStep>* steps,
                       EnteringOverflow watch) {
    steps->clear();
    bool namedLikeOverflow = false;
    if (IsFolder(record) && record.folderName) {
        char name[kNameBufferSize];
        uint8_t flag = 0;
        GetItemName(&record, name, &flag);
        namedLikeOverflow = HostTextEqual(name, OverflowName());
    }
    for (;;) {
        // A folder of the overflow folder's name changes where records go.
        if (namedLikeOverflow) overflow_.clear();
        int16_t count = RecordCount(list);
        // Below the capacity the overflow folder changes nothing: no search for it.
        Overflow overflow = count >= kListCapacity ? OverflowBelow(list) : Overflow{};
        int16_t limit = overflow.exists ? kListCapacityWithOverflow : kListCapacity;
        if (count < limit) {
            if (HostInsertRecord(index, list, kListItemSize, &record) != kErrNone) {
                ReleaseItemContents(record);  // no room: what the record owns goes with it
                return false;
            }
            steps->push_back({list, static_cast<int16_t>(index > count ? count : index), true, 0, 0});
            return true;
        }
        if (!overflow.exists) {
            overflow.list = AppendNewFolder(OverflowName(), list);
            if (!overflow.list) {
                ReleaseItemContents(record);
                return false;
            }
            overflow.exists = true;
            overflow.window = 0;
            overflow_[list] = overflow;
            madeFolder_ = overflow.list;
            // The new folder's row, but no row of the record: it is not in this list.
            steps->push_back({list, -1, true, overflow.list, 0});
        } else {
            steps->push_back({list, -1, false, overflow.list, overflow.window});
            if (watch.entering) watch.entering(watch.context, overflow.list, overflow.window);
        }
        list = overflow.list;
    }
}
