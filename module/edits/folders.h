// Folders: creating and naming them, opening their windows, and the
// questions that relate lists, folders and the windows of one tree.
#pragma once

#include "base/window_instance.h"
#include "model/list_item.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

// The creation data of a folder window (XNEW's document for FOLD): the window
// that shows the list holding the folder record, and a copy of that record.
struct FolderWindowRequest {
    HWND parentWindow;
    const ListItem* folder;
};

constexpr int16_t kMaxOpenWindows = 25;  // no new folder window while the host counts this many
constexpr int16_t kFolderNameLength = 31;

enum class FolderMatch { ContainingList, OwnList };

// Places a new closed folder named by a copy of the block at its name slot; the local index it
// took, or -1 when it went into the overflow folder of a full list (or was not placed).
int16_t CreateFolder(Handle name, HWND window, WindowInstance* instance);
// The same, answering the new folder's own list wherever it went (an overflow folder when full), or 0.
Handle CreateFolderList(Handle name, HWND window, WindowInstance* instance);
// Opens (or brings forward) the window of the folder whose list is given; true when a new one opened.
bool OpenFolderWindow(Handle list, HWND* windowOut, HWND window);

HWND GetRootWindow(HWND window);
bool FindFolderOfList(Handle list, Handle searched, HWND shownBy, HWND* windowOut, int16_t* indexOut,
                      Handle* containingOut);
HWND WindowShowingList(Handle list, HWND window);
bool FindFolderByName(const char* name, Handle list, HWND window, FolderMatch mode, int16_t* indexOut, Handle* listOut,
                      HWND* windowOut);
// The name of the first folder of the tree whose list is list; an empty text when none. buffer holds 32 bytes.
bool FolderNameOfList(Handle rootList, Handle list, char* buffer);
bool FolderWindowInList(HWND window, Handle list);
bool SelectionHoldsWindow(HWND window, WindowInstance* instance);
bool AskWindowInTree(HWND window, HWND asked);
// The window when it is an open folder window showing list, else 0.
HWND LiveFolderWindow(HWND window, Handle list);
// A folder record marked open whose window still shows its list.
bool IsShownFolder(const ListItem& folder);

void DeselectAll(HWND window, Handle list);
void DeselectTree(HWND window);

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
