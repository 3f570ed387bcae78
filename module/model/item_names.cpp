// Display names of entries and the insertion slot by name. Every name that
// leaves here fits a buffer of kNameBufferSize bytes with its NUL, whatever
// a folder-name block or the host holds.
#include "model/item_texts.h"

#include "base/bounded_text.h"
#include "base/host_library.h"
#include "model/item_list.h"

#include <cstring>

namespace {

// Room for a host that writes more than it promises.
constexpr int kHostNameRoom = 256;

void CopyBoundedName(const char* from, int32_t available, char* name) {
    int32_t length = 0;
    while (length < available && length < kNameBufferSize - 1 && from[length] != 0) ++length;
    if (length == kNameBufferSize - 1 && length < available && from[length] != 0)
        length = static_cast<int32_t>(CutAtCharacter(from, static_cast<size_t>(length) + 1, static_cast<size_t>(length)));
    std::memcpy(name, from, length);
    name[length] = 0;
}

}  // namespace

void GetItemName(const ListItem* item, char* name, uint8_t* nameFlag) {
    if (!IsClip(*item)) {
        int32_t size = HostGetHandleSize(item->folderName);
        const char* text = size > 0 ? static_cast<const char*>(HostHandlePtr(item->folderName)) : "";
        CopyBoundedName(text, size, name);
        return;
    }
    char hostName[kHostNameRoom];
    std::memset(hostName, 0, kNameBufferSize);
    uint8_t flag = 0;
    HostGetClipName(item->clipId, hostName, &flag);
    CopyBoundedName(hostName, kHostNameRoom, name);
    if (nameFlag) *nameFlag = flag;
}

void GetItemNameAt(int16_t index, char* name, uint8_t* nameFlag, Handle list) {
    ListItem item;
    if (!ReadRecord(list, index, &item)) {
        name[0] = 0;
        return;
    }
    GetItemName(&item, name, nameFlag);
}

int16_t FindNameSlot(const char* name, Handle list) {
    // One pass over the list's own records: imports call this for every file.
    ItemWalk walk(list, walkFolders);
    ListItem item;
    while (walk.Next(&item)) {
        char itemName[kNameBufferSize];
        uint8_t flag = 0;
        GetItemName(&item, itemName, &flag);
        if (lstrcmpi(itemName, name) > 0) return walk.localIndex();
    }
    return RecordCount(list);
}

bool NameSlotFinder::Follows(Handle list) {
    if (!list_ || list != list_) return false;
    int16_t count = RecordCount(list);
    if (count == count_) return true;  // nothing was placed at the last slot
    if (count != count_ + 1) return false;
    // The entry last asked for must stand at its slot.
    char placed[kNameBufferSize];
    GetItemNameAt(slot_, placed, nullptr, list);
    if (std::strcmp(placed, name_) != 0) return false;
    count_ = count;
    return true;
}

int16_t NameSlotFinder::Rescan(const char* name, Handle list) {
    list_ = list;
    count_ = RecordCount(list);
    inOrder_ = true;
    int16_t slot = -1;
    char previous[kNameBufferSize] = {};
    ItemWalk walk(list, walkFolders);
    ListItem item;
    while (walk.Next(&item)) {
        char itemName[kNameBufferSize];
        uint8_t flag = 0;
        GetItemName(&item, itemName, &flag);
        if (slot < 0 && lstrcmpi(itemName, name) > 0) slot = walk.localIndex();
        if (walk.localIndex() > 0 && lstrcmpi(previous, itemName) > 0) inOrder_ = false;
        if (slot >= 0 && !inOrder_) break;  // the answer is known and no halving will follow
        std::memcpy(previous, itemName, sizeof previous);
    }
    return slot >= 0 ? slot : count_;
}

int16_t NameSlotFinder::Halve(const char* name, Handle list) const {
    int16_t low = 0;
    int16_t high = count_;
    // Names mostly come in the order the directory gives them: try the end first.
    if (high > 0) {
        char lastName[kNameBufferSize];
        GetItemNameAt(static_cast<int16_t>(high - 1), lastName, nullptr, list);
        if (lstrcmpi(lastName, name) <= 0) return high;
        --high;
    }
    while (low < high) {
        int16_t middle = static_cast<int16_t>(low + (high - low) / 2);
        char itemName[kNameBufferSize];
        GetItemNameAt(middle, itemName, nullptr, list);
        if (lstrcmpi(itemName, name) > 0) {
            high = middle;
        } else {
            low = static_cast<int16_t>(middle + 1);
        }
    }
    return low;
}

int16_t NameSlotFinder::Find(const char* name, Handle list) {
    int16_t slot;
    if (!Follows(list)) {
        slot = Rescan(name, list);
    } else if (inOrder_) {
        slot = Halve(name, list);
    } else {
        slot = FindNameSlot(name, list);
    }
    slot_ = slot;
    std::memset(name_, 0, sizeof name_);
    std::strncpy(name_, name, sizeof name_ - 1);
    return slot;
}

void BlockText(Handle block, char* text, size_t size) {
    text[0] = 0;
    int32_t length = HostGetHandleSize(block);
    if (!block || length <= 0) return;
    LockedBlock<const char> bytes(block);
    size_t n = 0;
    while (n + 1 < size && n < static_cast<size_t>(length) && bytes.get()[n]) {
        text[n] = bytes.get()[n];
        ++n;
    }
    text[n] = 0;
}
