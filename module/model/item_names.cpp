// Display names of entries and the insertion slot by name. Every name that
// leaves here fits a buffer of kNameBufferSize bytes with its NUL, whatever
// a folder-name block or the host holds.
#include "model/item_texts.h"

#include "model/item_list.h"

#include <cstring>

namespace {

// Room for a host that writes more than it promises.
constexpr int kHostNameRoom = 256;

void CopyBoundedName(const char* from, int32_t available, char* name) {
    int32_t length = 0;
    while (length < available && length < kNameBufferSize - 1 && from[length] != 0) ++length;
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
