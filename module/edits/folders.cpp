// Folders: creating folders, opening folder windows, and the windows that
// show the lists of one tree.
#include "edits/folders.h"

#include "base/host_library.h"
#include "base/window_prefs.h"
#include "edits/adding.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "model/new_entries.h"
#include "model/tree_search.h"
#include "edits/comment_editor.h"
#include "layout/layout.h"
#include "view/selection.h"

#include <vector>

namespace {
constexpr int16_t kTooManyWindows = 52;
}  // namespace

// A record can keep a window handle after that window has closed, and Windows may give the same
// handle to another window. So the handle counts only if its window exists, is of the folder type
// and still shows this very list.
HWND LiveFolderWindow(HWND window, Handle list) {
    if (!window || !IsWindow(window)) return 0;
    WindowInstance* instance = GetInstance(window);
    if (!instance || instance->windowType != kTypeFOLD || instance->items != list) return 0;
    return window;
}

bool IsShownFolder(const ListItem& folder) {
    return folder.kind == kKindOpenFolder && LiveFolderWindow(folder.folderWindow, folder.subItems);
}

// Closes the comment editor first, since the editor remembers its row by index and the insertion
// can shift rows. Answers the new folder's list, or 0 when the record could not be made or placed,
// or the window was gone afterwards.
static Handle PlaceNewFolder(Handle name, HWND window, WindowInstance* instance, int16_t* indexOut) {
    CloseCommentEditor(window, instance);
    char text[256];
    BlockText(name, text, sizeof text);
    int16_t slot = FindNameSlot(text, instance->items);
    ListItem folder;
    if (!NewFolderRecord(name, &folder)) return 0;
    // Kept because the record is handed over to InsertItem; this handle is what finds the folder
    // again, even when it landed in the overflow folder and has no row here.
    Handle nameCopy = folder.folderName;
    int16_t row = -1;
    if (!InsertItem(folder, instance->items, slot, window, instance, &row) || !IsWindow(window)) return 0;
    // A row of -1 means the overflow folder took the record, so this list has no new row to
    // select.
    if (row >= 0) SelectRow(row, SelectionUpdate::Replace, window, instance);
    if (indexOut) *indexOut = row;
    return ListOfFolderNamed(instance->items, nameCopy);
}

int16_t CreateFolder(Handle name, HWND window, WindowInstance* instance) {
    int16_t index = -1;
    PlaceNewFolder(name, window, instance, &index);
    return index;
}

Handle CreateFolderList(Handle name, HWND window, WindowInstance* instance) {
    if (!instance) return 0;
    return PlaceNewFolder(name, window, instance, nullptr);
}

// A false result covers two cases: the list was already on show and its window came forward, or
// nothing could be opened. Only in the first is *windowOut set, so a caller that needs the
// difference should pass it in as 0.
bool OpenFolderWindow(Handle list, HWND* windowOut, HWND window) {
    if (HostCountWindows() >= kMaxOpenWindows) {
        HostAlert(0, 0, kTextStrings, kTooManyWindows, 0, 0);
        return false;
    }
    HWND root = GetRootWindow(window);
    WindowInstance* rootInstance = GetInstance(root);
    if (!rootInstance) return false;
    if (list == rootInstance->items) {
        HostSelectWindow(root);
        if (windowOut) *windowOut = root;
        return false;
    }
    HWND parent = 0;
    int16_t index = -1;
    Handle containing = 0;
    bool found = FindFolderOfList(list, rootInstance->items, root, &parent, &index, &containing);
    if (!found) return false;
    // The parent is the window showing the containing list; when that list is the root's own, or
    // its folder window is closed, the root window stands in.
    if (containing == rootInstance->items || !LiveFolderWindow(parent, containing)) parent = root;

    ListItem folder;
    if (!ReadRecord(containing, index, &folder)) return false;
    if (folder.kind == kKindOpenFolder) {
        if (HWND open = LiveFolderWindow(folder.folderWindow, folder.subItems)) {
            HostSelectWindow(open);
            if (windowOut) *windowOut = open;
            return false;
        }
        // A record that names a window no longer open is a closed folder.
        folder.kind = kKindFolder;
        folder.folderWindow = 0;
        WriteRecord(containing, index, folder);
    }
    // A folder without a stored size, such as width 0, takes the position, size and view settings
    // of its parent window.
    if (folder.windowWidth < 1 || folder.windowHeight < 1) {
        int16_t placement[4];
        HostGetWindowPlacement(parent, placement);
        folder.windowLeft = placement[0];
        folder.windowTop = placement[1];
        folder.windowWidth = placement[2];
        folder.windowHeight = placement[3];
        if (WindowInstance* p = GetInstance(parent)) {
            folder.folderView = PackFolderView(p->viewMode, p->viewSize, p->spareFlag, p->noPictures);
        }
    }
    // The request points at the local record, so the new window must copy what it wants to keep
    // before creation returns.
    FolderWindowRequest request{parent, &folder};
    HostCreateHandlerWindow(kTypePROJ, 0, kTypeFOLD, &request, 1);
    HWND opened = HostFindHandlerWindow(kTypeFOLD);
    WindowInstance* openedInstance = GetInstance(opened);
    // The window was looked up by type alone, so it may be another folder's; only one showing the
    // requested list counts as opened.
    if (!openedInstance || openedInstance->items != list) return false;

    // The record may have moved while the window opened; find it afresh.
    if (FindFolderOfList(list, rootInstance->items, root, nullptr, &index, &containing) &&
        ReadRecord(containing, index, &folder)) {
        // Handle and kind are set together: WindowShowingList and IsShownFolder accept a folder
        // only when it is marked open and its window is live.
        folder.folderWindow = opened;
        folder.kind = kKindOpenFolder;
        WriteRecord(containing, index, folder);
    }
    if (found && IsWindow(parent)) InvalidateRows(parent);
    // The new window is where the person works next, as an open one brought forward is.
    HostSelectWindow(opened);
    if (windowOut) *windowOut = opened;
    return true;
}

HWND GetRootWindow(HWND window) {
    HandlerMessage message{};
    message.code = kMsgRootWindow;
    HostSendWindowRecordMessage(window, &message);
    // The answer comes back in the message itself, as a 16-bit window handle in the low half of
    // p1. Zero means no root was named, and the window then counts as its own root.
    HWND root = static_cast<HWND>(message.p1 & 0xFFFF);
    return root ? root : window;
}

HWND WindowShowingList(Handle list, HWND window) {
    HWND root = GetRootWindow(window);
    WindowInstance* rootInstance = GetInstance(root);
    if (!rootInstance) return 0;
    // The root's list has no folder record that could name its window, so it is compared before
    // the tree is searched.
    if (list == rootInstance->items) return root;
    int16_t index = -1;
    Handle containing = 0;
    ListItem folder;
    if (!FindFolderOfList(list, rootInstance->items, root, nullptr, &index, &containing) ||
        !ReadRecord(containing, index, &folder) || folder.kind != kKindOpenFolder) {
        return 0;
    }
    return LiveFolderWindow(folder.folderWindow, list);
}

bool AskWindowInTree(HWND window, HWND asked) {
    // The question goes to the asked window, with the window in question as the argument; a
    // nonzero answer means yes.
    return HostSendWindowMessage(asked, kMsgWindowInTree, window, 0, 0, 0) != 0;
}

// Clears the selection in the list and in every folder below it, using a stack of its own instead
// of recursion. A list on show is deselected through its window, and one without a window only in
// its records.
void DeselectAll(HWND window, Handle list) {
    struct Level {
        HWND window;
        Handle list;
    };
    std::vector<Level> stack{{window, list}};
    while (!stack.empty()) {
        Level level = stack.back();
        stack.pop_back();
        HWND shown = LiveFolderWindow(level.window, level.list);
        WindowInstance* instance = nullptr;
        if (level.window && !shown) {
            // A root window shows its list without being a folder window.
            instance = GetInstance(level.window);
            if (instance && instance->items == level.list) shown = level.window;
        }
        // The instance is still null when LiveFolderWindow accepted the window, and SetRowSelected
        // needs it.
        if (shown && !instance) instance = GetInstance(shown);
        int16_t count = RecordCount(level.list);
        std::vector<Level> nested;
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            if (!ReadRecord(level.list, i, &item)) break;
            if (shown) {
                SetRowSelected(i, 0, shown, instance);
            } else if (item.selected) {
                item.selected = 0;
                WriteRecord(level.list, i, item);
            }
            // The window handle may be stale; it is checked when this level is taken off the
            // stack.
            if (IsFolder(item) && item.subItems) nested.push_back({item.folderWindow, item.subItems});
        }
        // Pushed in reverse so that folders are visited in list order: for A and B, B goes on
        // first, then A, and A's whole subtree is done before B.
        for (auto it = nested.rbegin(); it != nested.rend(); ++it) stack.push_back(*it);
    }
}

void DeselectTree(HWND window) {
    // Starting from the root makes the result the same whichever window of the tree is passed in.
    HWND root = GetRootWindow(window);
    if (WindowInstance* instance = GetInstance(root)) DeselectAll(root, instance->items);
}
