// Questions over the lists of one tree, answered from the records alone.
#include "model/tree_search.h"

#include "base/host_library.h"
#include "model/item_list.h"
#include "model/item_texts.h"

#include <cstring>
#include <vector>

// Finds the folder record whose subItems is the very handle asked for; contents are not compared.
// All three results describe where that record sits: the list it is in, its index there and the
// window given for that list, not the folder's own window. Any output pointer may be null, and a
// miss leaves the outputs untouched.
bool FindFolderOfList(Handle list, Handle searched, HWND shownBy, HWND* windowOut, int16_t* indexOut,
                      Handle* containingOut) {
    return SearchLists(searched, shownBy, [&](Handle candidate, HWND window) {
        int16_t count = RecordCount(candidate);
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            // A failed read ends only this list; the search still goes on to the lists of its
            // folders.
            if (!ReadRecord(candidate, i, &item)) break;
            if (IsFolder(item) && item.subItems == list) {
                if (windowOut) *windowOut = window;
                if (indexOut) *indexOut = i;
                if (containingOut) *containingOut = candidate;
                return true;
            }
        }
        return false;
    });
}

// The first match in search order wins, so a folder in the list itself comes before one of the
// same name deeper down. In both modes the index is the record's place in the containing list,
// even when OwnList makes *listOut the folder's own list.
bool FindFolderByName(const char* name, Handle list, HWND window, FolderMatch mode, int16_t* indexOut, Handle* listOut,
                      HWND* windowOut) {
    return SearchLists(list, window, [&](Handle candidate, HWND) {
        int16_t count = RecordCount(candidate);
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            if (!ReadRecord(candidate, i, &item)) break;
            // A folder without a name block is passed over, so it does not match even an empty
            // name.
            if (!IsFolder(item) || !item.folderName) continue;
            char text[256];
            BlockText(item.folderName, text, sizeof text);
            if (!HostTextEqual(text, name)) continue;
            if (mode == FolderMatch::ContainingList) {
                if (listOut) *listOut = candidate;
                if (windowOut) *windowOut = window;
            } else {
                if (listOut) *listOut = item.subItems;
                if (windowOut) *windowOut = item.folderWindow;
            }
            if (indexOut) *indexOut = i;
            return true;
        }
        return false;
    });
}

// Unlike FindFolderByName, this needs both output pointers, and it gives no index. They are
// written only on a match.
bool FindOwnFolderNamed(const char* name, Handle list, Handle* listOut, HWND* windowOut) {
    const int32_t count = HostGetHandleSize(list) / kListItemSize;
    LockedBlock<const ListItem> records(list);
    for (int32_t i = 0; i < count; ++i) {
        const ListItem& item = records.get()[i];
        if (!IsFolder(item) || !item.folderName) continue;
        char text[256] = {};
        const int32_t length = HostGetHandleSize(item.folderName);
        if (length > 0) {
            LockedBlock<const char> bytes(item.folderName);
            // At most 255 bytes go into the zeroed buffer, so the text stays terminated: a block
            // of 300 bytes gives 255 characters and the zero.
            std::memcpy(text, bytes.get(), static_cast<size_t>(length < 255 ? length : 255));
        }
        if (!HostTextEqual(text, name)) continue;
        *listOut = item.subItems;
        *windowOut = item.folderWindow;
        return true;
    }
    return false;
}

// Compares the handles of the name blocks, not their text, so another folder with an equal name is
// not taken for this one. A 0 can also mean that the folder was found but has no list.
Handle ListOfFolderNamed(Handle list, Handle nameBlock) {
    ItemWalk walk(list, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsFolder(item) && item.folderName == nameBlock) return item.subItems;
    }
    return 0;
}

bool FolderNameOfList(Handle rootList, Handle list, char* buffer) {
    buffer[0] = 0;
    ItemWalk walk(rootList, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsFolder(item) && item.subItems == list) {
            BlockText(item.folderName, buffer, kNameBufferSize);
            return true;
        }
    }
    return false;
}

bool FolderWindowInList(HWND window, Handle list) {
    if (!window) return false;  // closed folders name no window
    ItemWalk walk(list, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsFolder(item) && item.folderWindow == window) return true;
    }
    return false;
}

// Covers a selected folder's own window and those of the folders below it. A folder that is not
// selected itself is skipped along with its contents.
bool SelectionHoldsWindow(HWND window, WindowInstance* instance) {
    if (!window || !instance) return false;
    ItemWalk walk(instance->items, walkFolders);
    ListItem item;
    while (walk.Next(&item)) {
        if (!IsFolder(item) || !item.selected) continue;
        // The folder's own window needs its own test, because FolderWindowInList looks only at
        // records inside the list it is given.
        if (item.folderWindow == window || FolderWindowInList(window, item.subItems)) return true;
    }
    return false;
}

bool ContainsClip(ClipId clip, const WindowInstance* instance) {
    if (!instance || !HostGetClipRecord(clip)) return false;
    // Read straight from the blocks: every host add asks this of the whole tree.
    std::vector<Handle> lists{instance->items};
    // Lists are taken from the back, so the order differs from that of SearchLists. That does not
    // matter here, since the answer is only yes or no.
    while (!lists.empty()) {
        Handle list = lists.back();
        lists.pop_back();
        if (!list) continue;
        const int32_t count = HostGetHandleSize(list) / kListItemSize;
        LockedBlock<const ListItem> records(list);
        for (int32_t i = 0; i < count; ++i) {
            const ListItem& item = records.get()[i];
            if (IsClip(item)) {
                if (item.clipId == clip) return true;
            } else if (item.subItems) {
                lists.push_back(Handle{item.subItems});
            }
        }
    }
    return false;
}

// For a match in the top list the window is the one passed in; further down it is the one stored
// in the folder record.
bool FindClipList(ClipId clip, Handle list, HWND window, Handle* listOut, HWND* windowOut) {
    return SearchLists(list, window, [&](Handle searched, HWND shownBy) {
        int16_t count = RecordCount(searched);
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            if (!ReadRecord(searched, i, &item)) break;
            if (IsClip(item) && item.clipId == clip) {
                if (listOut) *listOut = searched;
                if (windowOut) *windowOut = shownBy;
                return true;
            }
        }
        return false;
    });
}
