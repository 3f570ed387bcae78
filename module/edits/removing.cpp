// Removing entries from a window's list, with the construction window told
// about the clips it uses and the user asked before anything in use goes.
#include "edits/removing.h"

#include "base/host_library.h"
#include "edits/adding.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "model/undo.h"
#include "edits/comment_editor.h"
#include "layout/layout.h"
#include "view/painting.h"
#include "view/rows.h"
#include "edits/mark_modified.h"

#include <optional>
#include <vector>

namespace {

constexpr uint16_t kUndoDelete = 1;

bool UsedInConstruction(ClipId clip) { return HostSendHandlerMessage(kTypeCOMP, kMsgHoldsClip, clip, 0, 0, 0) != 0; }

// Library trees keep their clips to themselves: the construction window is not asked about them.
bool IsLibraryTree(HWND window, const WindowInstance* instance) {
    // A folder window answers as the root of its tree does; one whose root has no instance counts
    // as no library.
    if (instance->windowType == kTypeLIBR) return true;
    if (instance->windowType != kTypeFOLD) return false;
    WindowInstance* root = GetInstance(GetRootWindow(window));
    return root && root->windowType == kTypeLIBR;
}

// The open folder windows of a folder's tree, deepest first, then the folder's own.
void CloseFolderWindows(const ListItem& folder) {
    // The windows are gathered before any is closed, because closing one may change the records
    // the walk reads.
    std::vector<std::pair<HWND, Handle>> open;
    ItemWalk walk(folder.subItems, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsFolder(item) && item.folderWindow) open.emplace_back(HWND{item.folderWindow}, Handle{item.subItems});
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        // Closing one window may take others with it, so each is looked up again when its turn
        // comes.
        if (HWND window = LiveFolderWindow(it->first, it->second)) HostCloseWindow(window);
    }
    if (HWND window = LiveFolderWindow(folder.folderWindow, folder.subItems)) HostCloseWindow(window);
}

void MessageOpenFolder(const ListItem& folder) {
    if (HWND window = LiveFolderWindow(folder.folderWindow, folder.subItems)) {
        // The window that shows the list does its own removal, so its rows can follow; it may be
        // gone when the message returns.
        HostSendWindowMessage(window, kMsgRemoveUnusedClips, 0, 0, 0, 0);
        if (IsWindow(window)) InvalidateRect(window, nullptr, FALSE);
    }
}

// Removes the clips goes(item) picks from a list no window shows (no rows) and
// from the closed folders in it; each open folder met is handed to atOpenFolder.
// True when any went.
template <typename Goes, typename AtOpenFolder>
bool RemoveFromUnshownLists(Handle list, Goes goes, AtOpenFolder atOpenFolder) {
    bool removed = false;
    // Closed folders wait on this stack, so nested folders need no recursion; the order of the
    // lists does not matter, as each is handled by itself.
    std::vector<Handle> pending{list};
    while (!pending.empty()) {
        Handle current = pending.back();
        pending.pop_back();
        // Counting down keeps the indexes valid: removing record 2 of four moves record 3 into its
        // place, which has been seen, and the next index is 1. An empty list starts at -1 and the
        // loop does not run.
        for (int16_t i = static_cast<int16_t>(RecordCount(current) - 1); i >= 0; --i) {
            ListItem item;
            if (!ReadRecord(current, i, &item)) continue;
            if (IsFolder(item)) {
                if (IsShownFolder(item)) {
                    atOpenFolder(item);
                } else if (item.subItems) {
                    pending.push_back(Handle{item.subItems});
                }
            } else if (goes(item)) {
                ReleaseItemContents(item);
                HostRemoveRecord(i, current, kListItemSize);
                removed = true;
            }
        }
    }
    return removed;
}

void PurgeList(Handle list) {
    RemoveFromUnshownLists(
        list, [](const ListItem& item) { return !UsedInConstruction(item.clipId); }, MessageOpenFolder);
}

bool RemoveFileClipsFromList(FileRef file, Handle list) {
    return RemoveFromUnshownLists(
        list, [file](const ListItem& item) { return item.clipId && HostGetClipFile(item.clipId) == file; },
        [](const ListItem&) {});
}

}  // namespace

void RemoveItemAt(int16_t index, HWND window, WindowInstance* instance) {
    CloseCommentEditor(window, instance);
    ListItem item;
    if (!ReadRecord(instance->items, index, &item)) return;
    if (IsFolder(item)) {
        CloseFolderWindows(item);
        // Closing the folder's windows may destroy this window or change the folder's record, so
        // the window is checked and the record read again before its contents are released.
        if (!IsWindow(window) || !ReadRecord(instance->items, index, &item)) return;
    }
    ReleaseItemContents(item);
    HostRemoveRecord(index, instance->items, kListItemSize);
    DeleteRow(window, index);
    if (instance->parentWindow) HostSendWindowMessage(instance->parentWindow, kMsgFolderChanged, window, 0, 0, 0);
}

bool DeleteSelection(HWND window, WindowInstance* instance) {
    CloseCommentEditor(window, instance);
    // Held in an optional so that reset can let the rows go before UpdateWindow paints, both on
    // cancel and at the end.
    std::optional<RowsHeld> held(std::in_place, window, Repaint::WindowErased);
    bool library = IsLibraryTree(window, instance);

    // This pass just counts, for the questions below. A selected folder that holds one folder and
    // two clips in use gives folders 2 and used 2, so the plural question about clips comes first
    // and, unless it is cancelled, the one about folders follows. Entries not selected add
    // nothing, nor do their contents.
    int used = 0;
    int folders = 0;
    {
        ItemWalk walk(instance->items, walkFolders);
        ListItem item;
        while (walk.Next(&item)) {
            if (!item.selected) continue;
            if (IsClip(item)) {
                if (!library && UsedInConstruction(item.clipId)) ++used;
                continue;
            }
            ++folders;
            ItemWalk inner(item.subItems, walkFolders | walkNested);
            ListItem nested;
            while (inner.Next(&nested)) {
                if (IsFolder(nested)) {
                    ++folders;
                } else if (!library && UsedInConstruction(nested.clipId)) {
                    ++used;
                }
            }
        }
    }

    bool go = true;
    if (used != 0) {
        go = HostAlert(0, 1, kAlertStrings, used == 1 ? kRemoveUsedClip : kRemoveUsedClips, 0, 0) != 2;
    }
    if (go && folders != 0) go = HostAlert(0, 1, kAlertStrings, kRemoveFolders, 0, 0) != 2;
    // The window may have gone while an alert was up; instance is not touched again in that case.
    if (!IsWindow(window)) return false;
    if (!go) {
        held.reset();
        UpdateWindow(window);
        return false;
    }

    // A deletion of clips alone keeps a snapshot to undo it from. Once a folder is among the
    // entries, undo is dropped instead, before any record goes.
    if (folders == 0) {
        TakeUndoSnapshot(kUndoDelete, instance);
        HostSendHandlerMessage(kTypeCOMP, kMsgDeletionDone, 0, 1, 0, 0);
    } else {
        DropEveryUndo();
    }

    for (int16_t i = static_cast<int16_t>(RecordCount(instance->items) - 1); i >= 0; --i) {
        ListItem item;
        if (!ReadRecord(instance->items, i, &item) || !item.selected) continue;
        if (IsClip(item)) {
            // The construction window hears of the clip before RemoveItemAt releases it.
            if (!library && UsedInConstruction(item.clipId)) {
                HostSendHandlerMessage(kTypeCOMP, kMsgClipDeleted, item.clipId, 0, 0, 0);
            }
        } else {
            // The entries are copied out first, so that what a handler does in reply does not
            // disturb the walk.
            std::vector<ListItem> inside;
            ItemWalk inner(item.subItems, walkFolders | walkNested);
            ListItem nested;
            while (inner.Next(&nested)) inside.push_back(nested);
            for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
                if (IsClip(*it)) {
                    if (!library && UsedInConstruction(it->clipId)) {
                        HostSendHandlerMessage(kTypeCOMP, kMsgClipDeleted, it->clipId, 0, 0, 0);
                    }
                }
            }
            // RemoveItemAt closes the folder's windows, deepest first.
        }
        RemoveItemAt(i, window, instance);
        if (!IsWindow(window)) return true;
        MarkModified(window);
        HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, -1, 0, 0, 0);
    }

    PaintHeader(window, 0, instance);
    held.reset();
    UpdateWindow(window);
    return true;
}

void RemoveClipsNotInUse(HWND window, WindowInstance* instance) {
    MarkModified(window);
    RetakeUndoSnapshot(kUndoDelete, instance);
    for (int16_t i = static_cast<int16_t>(RecordCount(instance->items) - 1); i >= 0; --i) {
        ListItem item;
        if (!ReadRecord(instance->items, i, &item)) continue;
        if (IsFolder(item)) {
            // An open folder is purged through its window; a closed one has no rows, so its list
            // is worked on directly.
            if (IsShownFolder(item)) {
                MessageOpenFolder(item);
            } else if (item.subItems) {
                PurgeList(item.subItems);
            }
        } else if (!UsedInConstruction(item.clipId)) {
            RemoveItemAt(i, window, instance);
        }
        // Messages to other windows may have led to this one being destroyed, so it is tested
        // before the next entry.
        if (!IsWindow(window)) return;
    }
    InvalidateRect(window, nullptr, FALSE);
}

void RemoveClipsOfFile(FileRef file, HWND window, WindowInstance* instance) {
    bool removed = false;
    for (int16_t i = static_cast<int16_t>(RecordCount(instance->items) - 1); i >= 0; --i) {
        ListItem item;
        if (!ReadRecord(instance->items, i, &item)) continue;
        if (IsFolder(item)) {
            // Open folders are passed over; nested lists are searched here just when no window
            // shows them.
            if (!IsShownFolder(item) && item.subItems && RemoveFileClipsFromList(file, item.subItems)) removed = true;
        } else if (item.clipId && HostGetClipFile(item.clipId) == file) {
            ReleaseItemContents(item);
            HostRemoveRecord(i, instance->items, kListItemSize);
            DeleteRow(window, i);
            removed = true;
        }
    }
    // A file with no clips here leaves the document unmodified.
    if (removed) {
        MarkModified(window);
        InvalidateRows(window);
    }
}
