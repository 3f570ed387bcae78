// Records of one list, the flat-index operations over a tree of lists, and
// the deep copy and release of lists. Every tree operation keeps its own
// stack of lists instead of recursing, so a deeply nested tree read from a
// file cannot exhaust the machine stack.
#include "model/item_list.h"

#include "base/host_library.h"

#include <cstring>
#include <limits>
#include <vector>

namespace {

constexpr int32_t kMaxCount = std::numeric_limits<int16_t>::max();

// Walks to the record of a flat index; the walk is left on it.
bool FindFlatIndex(ItemWalk& walk, int16_t flatIndex, ListItem* record) {
    if (flatIndex < 0) return false;
    while (walk.Next(record)) {
        if (walk.flatIndex() == flatIndex) return true;
    }
    return false;
}

// Clears the blocks and clip references that records of a half-made copy
// still borrow from their source, so that releasing the copy releases only
// what the copy itself took.
void ForgetBorrowed(Handle list, int16_t from) {
    int16_t count = RecordCount(list);
    for (int16_t i = from; i < count; ++i) {
        ListItem item;
        ReadRecord(list, i, &item);
        item.comments = 0;
        if (IsClip(item)) item.clipId = 0;
        if (IsFolder(item)) item.folderName = 0;
        if (IsFolder(item) && item.folderWindow == 0) item.subItems = 0;
        WriteRecord(list, i, item);
    }
}

// A copy of a block of its own, or 0 when it cannot be had.
Handle OwnCopy(Handle block) {
    Handle copy = block;
    if (HostHandToHand(&copy) != kErrNone || copy == block) return 0;
    return copy;
}

// Gives a record of a fresh copy its own comments, its own folder name, its
// own nested list when the folder is closed (queued in pending, its records
// still borrowed), and one more reference to its clip. false, with nothing
// taken, when a block cannot be allocated.
bool TakeOwnCopies(ListItem* item, std::vector<Handle>* pending) {
    Handle comments = item->comments ? OwnCopy(item->comments) : 0;
    Handle name = IsFolder(*item) && item->folderName ? OwnCopy(item->folderName) : 0;
    bool closedFolder = IsFolder(*item) && item->folderWindow == 0 && item->subItems;
    Handle nested = closedFolder ? OwnCopy(item->subItems) : 0;
    if ((item->comments && !comments) || (IsFolder(*item) && item->folderName && !name) || (closedFolder && !nested)) {
        HostDisposeHandle(comments);
        HostDisposeHandle(name);
        HostDisposeHandle(nested);
        return false;
    }
    if (IsClip(*item) && item->clipId) HostRetainClip(item->clipId);
    item->comments = comments;
    if (IsFolder(*item)) item->folderName = name;
    if (closedFolder) {
        item->subItems = nested;
        pending->push_back(nested);
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Records of one list
// ---------------------------------------------------------------------------

int16_t RecordCount(Handle list) {
    int32_t count = HostGetHandleSize(list) / kListItemSize;
    return static_cast<int16_t>(count > kMaxCount ? kMaxCount : count);
}

bool ReadRecord(Handle list, int16_t index, ListItem* dest) {
    if (index < 0 || index >= RecordCount(list)) return false;
    const auto* bytes = static_cast<const uint8_t*>(HostHandlePtr(list));
    std::memcpy(dest, bytes + static_cast<size_t>(index) * kListItemSize, kListItemSize);
    return true;
}

bool WriteRecord(Handle list, int16_t index, const ListItem& source) {
    if (index < 0 || index >= RecordCount(list)) return false;
    auto* bytes = static_cast<uint8_t*>(HostHandlePtr(list));
    std::memcpy(bytes + static_cast<size_t>(index) * kListItemSize, &source, kListItemSize);
    return true;
}

// ---------------------------------------------------------------------------
// Flat index over a tree
// ---------------------------------------------------------------------------

int16_t CountItems(WalkOptions walkOptions, Handle list) {
    // The order does not matter for a count, so lists are taken from a stack.
    int32_t count = 0;
    std::vector<Handle> lists;
    if (list) lists.push_back(list);
    while (!lists.empty()) {
        Handle current = lists.back();
        lists.pop_back();
        int16_t records = RecordCount(current);
        LockedBlock<const ListItem> items(current);
        for (int16_t i = 0; i < records; ++i) {
            const ListItem& item = items.get()[i];
            if (IsClip(item)) {
                ++count;
                continue;
            }
            if (walkOptions & walkFolders) ++count;
            if ((walkOptions & walkNested) && item.subItems) lists.push_back(Handle{item.subItems});
        }
    }
    // A tree of more entries than a 16-bit count can hold reports the largest
    // count rather than a wrapped (negative or small) one.
    return static_cast<int16_t>(count > kMaxCount ? kMaxCount : count);
}

bool GetItemAt(int16_t flatIndex, WalkOptions walkOptions, ListItem* dest, Handle list) {
    return GetItemAtEx(flatIndex, walkOptions, dest, list, nullptr, nullptr);
}

bool GetItemAtEx(int16_t flatIndex, WalkOptions walkOptions, ListItem* dest, Handle list, int16_t* localIndex,
                 Handle* containingList) {
    ItemWalk walk(list, walkOptions);
    ListItem found;
    if (!FindFlatIndex(walk, flatIndex, &found)) return false;
    std::memcpy(dest, &found, kListItemSize);
    if (localIndex) *localIndex = walk.localIndex();
    if (containingList) *containingList = walk.list();
    return true;
}

int16_t PutItemAt(int16_t flatIndex, WalkOptions walkOptions, const ListItem* source, Handle list) {
    ItemWalk walk(list, walkOptions);
    ListItem found;
    if (!FindFlatIndex(walk, flatIndex, &found)) return -1;
    walk.Put(*source);
    return walk.depth() == 1 ? walk.localIndex() : static_cast<int16_t>(-1);
}

// ---------------------------------------------------------------------------
// The undo copy: owns its comments, names and closed folders' lists, and
// shares the lists of open folders (their windows show the live ones)
// ---------------------------------------------------------------------------

Handle DuplicateItemList(Handle list) {
    if (!list) return 0;
    Handle copy = list;
    if (HostHandToHand(&copy) != kErrNone || copy == list || !copy) return 0;

    // Lists of the copy whose records still borrow the source's blocks.
    std::vector<Handle> pending{copy};
    while (!pending.empty()) {
        Handle current = pending.back();
        pending.pop_back();
        int16_t records = RecordCount(current);
        for (int16_t i = 0; i < records; ++i) {
            ListItem item;
            ReadRecord(current, i, &item);
            if (!TakeOwnCopies(&item, &pending)) {
                // Out of memory: give back everything taken so far, leave the source as it was.
                ForgetBorrowed(current, i);
                for (Handle unfinished : pending) ForgetBorrowed(unfinished, 0);
                DisposeItemList(copy);
                return 0;
            }
            WriteRecord(current, i, item);
        }
    }
    return copy;
}

void DisposeItemList(Handle list) {
    std::vector<Handle> lists;
    if (list) lists.push_back(list);
    while (!lists.empty()) {
        Handle current = lists.back();
        lists.pop_back();
        int16_t records = RecordCount(current);
        for (int16_t i = 0; i < records; ++i) {
            ListItem item;
            ReadRecord(current, i, &item);
            if (IsClip(item) && item.clipId) HostDisposeClip(item.clipId);
            if (IsFolder(item)) HostDisposeHandle(item.folderName);
            if (IsFolder(item) && item.folderWindow == 0 && item.subItems) lists.push_back(Handle{item.subItems});
            HostDisposeHandle(item.comments);
        }
        HostDisposeHandle(current);
    }
}

// ---------------------------------------------------------------------------
// Owned lists: everything inside is released
// ---------------------------------------------------------------------------

namespace {

// Releases the record's own blocks and clip reference; its nested list is
// handed to the caller's stack.
void ReleaseOwnParts(const ListItem& item, std::vector<Handle>* lists) {
    HostDisposeHandle(item.comments);
    if (IsClip(item)) {
        if (item.clipId) HostDisposeClip(item.clipId);
        return;
    }
    if (item.folderName != item.comments) HostDisposeHandle(item.folderName);
    if (item.subItems) lists->push_back(Handle{item.subItems});
}

void ReleaseLists(std::vector<Handle>* lists) {
    while (!lists->empty()) {
        Handle current = lists->back();
        lists->pop_back();
        int16_t records = RecordCount(current);
        for (int16_t i = 0; i < records; ++i) {
            ListItem item;
            ReadRecord(current, i, &item);
            ReleaseOwnParts(item, lists);
        }
        HostDisposeHandle(current);
    }
}

}  // namespace

void ReleaseItemContents(const ListItem& item) {
    std::vector<Handle> lists;
    ReleaseOwnParts(item, &lists);
    ReleaseLists(&lists);
}

void DisposeOwnedList(Handle list) {
    std::vector<Handle> lists;
    if (list) lists.push_back(list);
    ReleaseLists(&lists);
}
