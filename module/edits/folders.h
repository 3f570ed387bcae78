// Folders: creating them, opening their windows, the windows that show the
// lists of one tree, and the deselection of a whole tree.
#pragma once

#include "base/window_instance.h"
#include "model/list_item.h"
#include "model/tree_search.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

// The creation data of a folder window (XNEW's document for FOLD): the window
// that shows the list holding the folder record, and a copy of that record.
struct FolderWindowRequest {
    HWND parentWindow;
    const ListItem* folder;
};

constexpr int16_t kMaxOpenWindows = 25;  // no new folder window while the host counts this many
constexpr int16_t kFolderNameLength = 31;

// Places a new closed folder named by a copy of the block at its name slot; the local index it
// took, or -1 when it went into the overflow folder of a full list (or was not placed).
int16_t CreateFolder(Handle name, HWND window, WindowInstance* instance);
// The same, answering the new folder's own list wherever it went (an overflow folder when full), or 0.
Handle CreateFolderList(Handle name, HWND window, WindowInstance* instance);
// Opens (or brings forward) the window of the folder whose list is given; true when a new one opened.
bool OpenFolderWindow(Handle list, HWND* windowOut, HWND window);

HWND GetRootWindow(HWND window);
HWND WindowShowingList(Handle list, HWND window);
bool AskWindowInTree(HWND window, HWND asked);
// The window when it is an open folder window showing list, else 0.
HWND LiveFolderWindow(HWND window, Handle list);
// A folder record marked open whose window still shows its list.
bool IsShownFolder(const ListItem& folder);

void DeselectAll(HWND window, Handle list);
void DeselectTree(HWND window);
