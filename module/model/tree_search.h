// Questions over the lists of one tree: which folder holds a list, a folder
// by its name, which list holds a clip. Windows appear only as the values
// the folder records store; no window is asked anything.
#pragma once

#include "base/window_instance.h"
#include "model/list_item.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

enum class FolderMatch { ContainingList, OwnList };

// Visits the lists of a tree in search order: a list whole, then the lists of
// its folders, each the same way, with the window that shows each list (a
// closed folder's list: 0). visit(list, window) answers true to stop; the
// answer is whether it stopped. Depth costs heap, not stack.
template <typename Visit>
bool SearchLists(Handle list, HWND window, Visit visit) {
    struct Level {
        Handle list;
        HWND window;
    };
    std::vector<Level> stack{{list, window}};
    while (!stack.empty()) {
        Level level = stack.back();
        stack.pop_back();
        if (visit(level.list, level.window)) return true;
        std::vector<Level> nested;
        int16_t count = static_cast<int16_t>(HostGetHandleSize(level.list) / kListItemSize);
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            const uint8_t* bytes = static_cast<const uint8_t*>(HostHandlePtr(level.list));
            std::memcpy(&item, bytes + static_cast<size_t>(i) * kListItemSize, sizeof item);
            if (IsFolder(item) && item.subItems) nested.push_back({item.subItems, item.folderWindow});
        }
        for (auto it = nested.rbegin(); it != nested.rend(); ++it) stack.push_back(*it);
    }
    return false;
}

bool FindFolderOfList(Handle list, Handle searched, HWND shownBy, HWND* windowOut, int16_t* indexOut,
                      Handle* containingOut);
bool FindFolderByName(const char* name, Handle list, HWND window, FolderMatch mode, int16_t* indexOut, Handle* listOut,
                      HWND* windowOut);
// FindFolderByName (OwnList) among the list's own records only. A search
// looks at a list's own records before any folder's, so a match among them
// is its answer; they are read straight from the block, which keeps a full
// list in a long chain of overflow folders from costing a thousand record
// reads at every level.
bool FindOwnFolderNamed(const char* name, Handle list, Handle* listOut, HWND* windowOut);
// The list of the folder whose name block is the given one, anywhere below list, or 0.
Handle ListOfFolderNamed(Handle list, Handle nameBlock);
// The name of the first folder of the tree whose list is list; an empty text when none. buffer holds 32 bytes.
bool FolderNameOfList(Handle rootList, Handle list, char* buffer);
bool FolderWindowInList(HWND window, Handle list);
bool SelectionHoldsWindow(HWND window, WindowInstance* instance);

// True when a record at any depth of the instance's tree holds the clip.
bool ContainsClip(ClipId clip, const WindowInstance* instance);
// The list holding the clip and the window its folder record names (0 for a closed folder's list).
bool FindClipList(ClipId clip, Handle list, HWND window, Handle* listOut, HWND* windowOut);
