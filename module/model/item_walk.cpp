// The one-pass walk over a tree of lists. Each step reads one record afresh
// from its block, so a record written between steps (by the caller or by a
// handler the caller reached through the host) is seen as written, and a
// block that moved between steps is found where it is now: the host's move
// count tells when a list's address and size must be asked for again.
#include "model/item_list.h"

#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>

namespace {

int16_t Saturate16(int32_t value) {
    constexpr int32_t kMax = std::numeric_limits<int16_t>::max();
    return static_cast<int16_t>(value > kMax ? kMax : value);
}

}  // namespace

ItemWalk::ItemWalk(Handle list, WalkOptions walkOptions) : moves_(HostBlockMoveCount()), options_(walkOptions) {
    if (list) stack_.push_back({list, 0, nullptr, 0, 0});
}

bool ItemWalk::Next(ListItem* record) {
    if (pendingNested_) {
        stack_.push_back({pendingNested_, 0, nullptr, 0, 0});
        pendingNested_ = 0;
    }
    while (!stack_.empty()) {
        Level& level = stack_.back();
        if (!level.bytes || level.seen != *moves_) {
            level.seen = *moves_;
            level.records = HostGetHandleSize(level.list) / kListItemSize;
            level.bytes = static_cast<const uint8_t*>(HostHandlePtr(level.list));
        }
        if (level.next >= level.records || level.next == std::numeric_limits<int16_t>::max()) {
            stack_.pop_back();
            continue;
        }
        int16_t index = level.next++;
        const uint8_t* bytes = level.bytes + static_cast<size_t>(index) * kListItemSize;
        int16_t kind;
        Handle subItems;
        std::memcpy(&kind, bytes + offsetof(ListItem, kind), sizeof kind);
        std::memcpy(&subItems, bytes + offsetof(ListItem, subItems), sizeof subItems);

        bool folder = kind > 0;
        Handle nested = (folder && (options_ & walkNested)) ? subItems : 0;
        if (folder && !(options_ & walkFolders)) {
            if (nested) stack_.push_back({nested, 0, nullptr, 0, 0});  // level is not used past this point
            continue;
        }
        std::memcpy(record, bytes, kListItemSize);
        currentList_ = level.list;
        currentIndex_ = index;
        currentDepth_ = static_cast<int32_t>(stack_.size());
        ++flatIndex_;
        pendingNested_ = nested;
        return true;
    }
    currentList_ = 0;
    currentIndex_ = -1;
    currentDepth_ = 0;
    return false;
}

void ItemWalk::Put(const ListItem& record) {
    assert(currentList_ && "ItemWalk::Put needs the record of a Next that returned true");
    if (!currentList_) return;
    WriteRecord(currentList_, currentIndex_, record);
    // The walk enters the list the folder holds now.
    pendingNested_ = (IsFolder(record) && (options_ & walkNested)) ? record.subItems : 0;
}

Handle ItemWalk::list() const { return currentList_; }
int16_t ItemWalk::localIndex() const { return currentIndex_; }
int16_t ItemWalk::depth() const { return Saturate16(currentDepth_); }
int16_t ItemWalk::flatIndex() const { return Saturate16(flatIndex_); }
