// Undo: the list and its snapshot change places, so a second Undo re-does.
// A snapshot keeps folder records as they were when it was taken; after the
// exchange every folder record is reconciled with the windows really open,
// so that no record names a window that is gone and no nested list has two
// owners.
#include "edits/undo_command.h"

#include "model/undo.h"

#include "base/host_library.h"
#include "base/window_instance.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "layout/layout.h"
#include "view/painting.h"
#include "view/rows.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace {

bool CopyBytes(Handle from, Handle to) {
    int32_t size = HostGetHandleSize(from);
    if (HostSetHandleSize(to, size) != kErrNone) return false;
    if (size > 0) std::memmove(HostHandlePtr(to), HostHandlePtr(from), static_cast<size_t>(size));
    return true;
}

// Every nested list the live tree names.
std::set<Handle> ListsOf(Handle items) {
    std::set<Handle> lists;
    ItemWalk walk(items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsFolder(item) && item.subItems) lists.insert(Handle{item.subItems});
    }
    return lists;
}

// Where and how the closed folders of a tree were last shown, by their list.
struct Placement {
    int16_t left, top, width, height;
    uint8_t view;
};
std::map<Handle, Placement> ClosedPlacements(Handle items) {
    std::map<Handle, Placement> placements;
    ItemWalk walk(items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (item.kind == kKindFolder && item.subItems) {
            placements[Handle{item.subItems}] = {item.windowLeft, item.windowTop, item.windowWidth, item.windowHeight,
                                                 item.folderView};
        }
    }
    return placements;
}

// Live records of open folders whose window is gone become closed folders,
// with the placement their window handed back when it closed.
void CloseDeadFolders(Handle items, const std::map<Handle, Placement>& handedBack) {
    ItemWalk walk(items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (item.kind != kKindOpenFolder || LiveFolderWindow(item.folderWindow, item.subItems)) continue;
        item.kind = kKindFolder;
        item.folderWindow = 0;
        auto it = handedBack.find(Handle{item.subItems});
        if (it != handedBack.end()) {
            item.windowLeft = it->second.left;
            item.windowTop = it->second.top;
            item.windowWidth = it->second.width;
            item.windowHeight = it->second.height;
            item.folderView = it->second.view;
        }
        walk.Put(item);
    }
}

// Windows the snapshot names that the live tree no longer does.
std::vector<HWND> OrphanWindows(Handle items, Handle snapshot) {
    std::set<HWND> named;
    {
        ItemWalk walk(items, walkFolders | walkNested);
        ListItem item;
        while (walk.Next(&item)) {
            if (item.kind == kKindOpenFolder) named.insert(HWND{item.folderWindow});
        }
    }
    std::vector<HWND> orphans;
    ItemWalk walk(snapshot, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (item.kind != kKindOpenFolder || named.count(HWND{item.folderWindow})) continue;
        if (LiveFolderWindow(item.folderWindow, item.subItems)) orphans.push_back(HWND{item.folderWindow});
    }
    return orphans;
}

// The snapshot's own folders: a closed one (or one whose window is gone)
// owns its list, so a list the live tree names gets a copy of its own.
void OwnSnapshotLists(Handle snapshot, const std::set<Handle>& liveLists) {
    std::vector<Handle> pending{snapshot};
    while (!pending.empty()) {
        Handle list = pending.back();
        pending.pop_back();
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            ListItem item;
            if (!ReadRecord(list, i, &item) || !IsFolder(item) || !item.subItems) continue;
            if (IsShownFolder(item)) continue;
            bool changed = false;
            if (item.kind == kKindOpenFolder || item.folderWindow) {
                item.kind = kKindFolder;
                item.folderWindow = 0;
                changed = true;
            }
            if (liveLists.count(Handle{item.subItems})) {
                item.subItems = DuplicateItemList(item.subItems);
                changed = true;
            } else {
                pending.push_back(Handle{item.subItems});
            }
            if (changed) WriteRecord(list, i, item);
        }
    }
}

}  // namespace

// The open folder windows are found among the main window's children, not
// by a walk of the tree, so that a host add costs the same in any tree.
void DropOtherSnapshotsOfTree(HWND window) {
    HWND root = GetRootWindow(window);
    std::vector<HWND> windows{root};
    for (HWND w = GetWindow(HostGetFrameWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        Handle record = HostGetWindowData(w);
        if (!record || HostGetHandleSize(record) < static_cast<int32_t>(sizeof(HostWindowRecord))) continue;
        LockedBlock<const HostWindowRecord> host(record);
        if (host->signature == kWindowSignature && host->windowType == kTypeFOLD) windows.push_back(w);
    }
    for (HWND other : windows) {
        WindowInstance* otherInstance = other == window ? nullptr : GetInstance(other);
        if (!otherInstance || !otherInstance->undoItems) continue;
        if (other == root || GetRootWindow(other) == root) DropUndoSnapshot(otherInstance);
    }
}

namespace {

// A byte copy of a list block, or 0.
Handle BlockCopy(Handle list) {
    Handle copy = list;
    return HostHandToHand(&copy) == kErrNone && copy != list ? copy : Handle{0};
}

// live takes the records of *copy, and *copy becomes previous (live's records before).
bool Exchange(Handle live, Handle* copy, Handle previous) {
    if (!CopyBytes(*copy, live)) {
        HostDisposeHandle(previous);
        return false;
    }
    HostDisposeHandle(*copy);
    *copy = previous;
    return true;
}

}  // namespace

bool SwapWithSnapshot(WindowInstance* instance) {
    // The items handle stays (a folder window's list is its folder record's
    // too), and so does each shown list's; the snapshot's blocks are simply
    // replaced by copies of the lists. Every copy is made before anything changes.
    std::vector<ShownListCopy> shown = ShownListCopies(instance);
    std::vector<Handle> previous{BlockCopy(instance->items)};
    for (const ShownListCopy& kept : shown) previous.push_back(BlockCopy(kept.shown));
    if (std::find(previous.begin(), previous.end(), Handle{0}) != previous.end()) {
        for (Handle made : previous) HostDisposeHandle(made);
        return false;
    }
    if (!Exchange(instance->items, &instance->undoItems, previous[0])) {
        for (size_t i = 1; i < previous.size(); ++i) HostDisposeHandle(previous[i]);
        return false;
    }
    // Only a block that cannot grow is left as it was here: then that list keeps the change.
    for (size_t i = 0; i < shown.size(); ++i) Exchange(shown[i].shown, &shown[i].copy, previous[i + 1]);
    if (!shown.empty()) PutShownListCopies(instance, shown);
    return true;
}

namespace {

// The open folder windows showing the lists kept with the snapshot.
std::vector<HWND> ShownListWindows(Handle items, const std::vector<ShownListCopy>& shown) {
    std::vector<HWND> windows;
    ItemWalk walk(items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (!IsShownFolder(item)) continue;
        for (const ShownListCopy& kept : shown) {
            if (kept.shown == item.subItems) windows.push_back(HWND{item.folderWindow});
        }
    }
    return windows;
}

}  // namespace

void UndoCommand(HWND window, WindowInstance* instance) {
    if (instance->editing) {
        SendMessage(instance->editWindow, EM_UNDO, 0, 0);
        return;
    }
    if (instance->undoItems && !CompleteUndoSnapshot(instance)) {
        MessageBeep(0);  // no memory for the snapshot of a host add: the list stays as it is
        return;
    }
    if (instance->undoItems) {
        int16_t rows = RecordCount(instance->items);
        DeleteRows(window, 0, rows);
        const std::vector<HWND> shownWindows = ShownListWindows(instance->items, ShownListCopies(instance));
        for (HWND shown : shownWindows) DeleteRows(shown, 0, RecordCount(GetInstance(shown)->items));
        std::map<Handle, Placement> handedBack = ClosedPlacements(instance->items);
        if (!SwapWithSnapshot(instance)) {
            // No memory for the exchange: the list stays as it is, and that is heard.
            FillRows(window, instance);
            for (HWND shown : shownWindows) FillRows(shown, GetInstance(shown));
            MessageBeep(0);
            InvalidateRows(window);
            return;
        }
        CloseDeadFolders(instance->items, handedBack);
        for (HWND shown : shownWindows) {
            if (!LiveFolderWindow(shown, GetInstance(shown)->items)) continue;
            FillRows(shown, GetInstance(shown));
            InvalidateRows(shown);
            PaintHeader(shown, 0, GetInstance(shown));
        }

        // Folder windows whose records went into the snapshot close; the
        // snapshot is kept aside meanwhile, as closing a window drops snapshots.
        std::vector<HWND> orphans = OrphanWindows(instance->items, instance->undoItems);
        if (!orphans.empty()) {
            Handle snapshot = instance->undoItems;
            Handle shownLists = instance->undoShownLists;
            uint16_t redo = instance->undoRedo;
            instance->undoItems = 0;
            instance->undoShownLists = 0;
            for (auto it = orphans.rbegin(); it != orphans.rend(); ++it) {
                if (IsWindow(*it)) HostCloseWindow(*it);
            }
            if (!IsWindow(window)) {
                DisposeItemList(snapshot);
                instance->undoShownLists = shownLists;
                DropUndoSnapshot(instance);
                return;
            }
            DropUndoSnapshot(instance);
            instance->undoItems = snapshot;
            instance->undoShownLists = shownLists;
            instance->undoRedo = redo;
        }
        const std::set<Handle> liveLists = ListsOf(instance->items);
        OwnSnapshotLists(instance->undoItems, liveLists);
        for (const ShownListCopy& kept : ShownListCopies(instance)) OwnSnapshotLists(kept.copy, liveLists);

        FillRows(window, instance);
        instance->undoRedo ^= 0x8000;
        if (instance->parentWindow) HostSendWindowMessage(instance->parentWindow, kMsgFolderChanged, window, 0, 0, 0);
    }
    InvalidateRows(window);
    PaintHeader(window, 0, instance);
}
