// Adding entries: capacity and the overflow folder, the host's consent, and
// copies of clips placed next to their source.
#include "edits/adding.h"

#include "base/host_library.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "model/new_entries.h"
#include "model/tree_search.h"
#include "layout/layout.h"
#include "edits/comment_editor.h"
#include "view/painting.h"
#include "view/rows.h"
#include "view/selection.h"
#include "edits/mark_modified.h"
#include "model/undo.h"

#include <cstring>
#include <vector>

namespace {

// Puts records into the lists of a folder tree and keeps rows, selection, modified marks and undo
// in step. A clip passes AskAndPlace, becomes a record in NewClipRecord and goes through
// ItemPlacer, which can lead it on into an overflow folder. Place notes the windows concerned and
// Finish refreshes them, so Finish has to follow. AddClip hands a clip that is already in the tree
// to AddClipCopy, which picks a list near the source and uses AddClipToList when no window shows
// that list.
void HostString(int16_t index, char* text) { HostGetIndString(text, kAddingStrings, index); }

// What every added clip goes through: the host's consent (a refused clip is given up), its media facts, and its slot by name.
bool AskAndPlace(ClipId clip, int16_t hostValue, Handle list, int16_t* slot, NameSlotFinder* slots = nullptr) {
    // An answer of 0 is a refusal. The clip is disposed of here, so after false the caller must
    // not use it again.
    if (HostSendHandlerMessage(kTypeHIDE, kMsgMayAddClip, clip, 0, hostValue, 0) == 0) {
        HostDisposeClip(clip);
        return false;
    }
    FileRef file = HostGetClipFile(clip);
    char name[kNameBufferSize] = {};
    uint8_t flag = 0;
    HostGetClipName(clip, name, &flag);
    MediaInfo info{};
    HostGetMediaInfo(file, &info, 0);
    // A full list sends the record to its overflow folder, not to the slot.
    if (slots && RecordCount(list) < kListCapacity) {
        *slot = slots->Find(name, list);
    } else {
        if (slots) slots->Forget();
        *slot = FindNameSlot(name, list);
    }
    return true;
}

// A record goes on into an overflow folder whose own window is open: the snapshot of the
// window above shares that list, so it keeps the list as it is now.
void KeepOverflowForUndo(void* context, Handle list, HWND window) {
    HWND* shownBy = static_cast<HWND*>(context);
    HWND open = LiveFolderWindow(window, list);
    if (!open) return;
    // When the list's own window is the current one there is no window above to look after, and
    // nothing is kept.
    WindowInstance* instance = open != *shownBy ? GetInstance(*shownBy) : nullptr;
    if (instance && !KeepShownListForUndo(instance, list)) DropEveryUndo();
    *shownBy = open;
}

}  // namespace

ItemPlacer::ItemPlacer() : lists_([](char* name) { HostString(kOverflowFolderName, name); }) {}

bool ItemPlacer::Place(const ListItem& record, Handle list, int16_t index, HWND window, int16_t* placedRow) {
    // Preset so that a failure or a spill into another list reports -1.
    if (placedRow) *placedRow = -1;
    HWND shownBy = window;
    bool placed = lists_.Place(record, list, index, &steps_, {KeepOverflowForUndo, &shownBy});
    // Each list is noted for the window that shows it: an open overflow folder's own, else the one above.
    HWND target = window;
    for (const PlacementStep& step : steps_) {
        Note(target, step.list, step.row, step.grew);
        // A step with a row is where the record landed; a negative row means it went on to an
        // overflow folder. The following step is then noted for that folder's window if it is
        // open, otherwise still for the window above.
        if (step.row >= 0) continue;
        if (HWND open = LiveFolderWindow(step.overflowWindow, step.overflowList)) target = open;
    }
    // One step means the record stayed in the list that was asked for. After a spill the row would
    // count in another list, so it isn't reported.
    if (placed && placedRow && steps_.size() == 1) *placedRow = steps_[0].row;
    return placed;
}

// Keeps one entry per window. Three records that grow the same list leave rows = 3 and the row of
// the last, so Finish inserts them in one go. A different list noted for a window that already has
// an entry changes nothing.
void ItemPlacer::Note(HWND window, Handle list, int16_t row, bool grew) {
    if (!window) return;
    for (Touched& t : touched_) {
        if (t.window != window) continue;
        if (t.list == list) {
            t.rows += grew ? 1 : 0;
            t.lastRow = row;
        }
        return;
    }
    touched_.push_back({window, list, static_cast<int16_t>(grew ? 1 : 0), row});
}

void ItemPlacer::Finish() {
    for (const Touched& t : touched_) {
        // The window may have been closed since it was noted, for instance by a message sent for
        // an earlier entry.
        if (!IsWindow(t.window)) continue;
        WindowInstance* shown = GetInstance(t.window);
        if (!shown) continue;
        if (t.list == shown->items) {
            InsertRows(t.window, kRowsAtEnd, t.rows);
            ClearRowSelection(t.window);
            if (t.lastRow >= 0) MarkRow(t.window, t.lastRow, true);
            InvalidateRows(t.window);
            ReadRowSelection(t.window, t.list);
        }
        // The header counts the shown list only.
        if (t.list == shown->items) PaintHeader(t.window, 0, shown);
        if (shown->parentWindow) HostSendWindowMessage(shown->parentWindow, kMsgFolderChanged, t.window, 0, 0, 0);
        // Tested again because the message to the parent may have closed this window.
        if (IsWindow(t.window)) MarkModified(t.window);
    }
    // Emptied so that a second Finish doesn't insert the same rows again.
    touched_.clear();
}

// Places and refreshes for a single record; a caller with several can keep one ItemPlacer and call
// Finish once at the end.
bool InsertItem(const ListItem& record, Handle list, int16_t index, HWND window, WindowInstance*,
                int16_t* placedRow) {
    ItemPlacer placer;
    bool placed = placer.Place(record, list, index, window, placedRow);
    placer.Finish();
    return placed;
}

namespace {

// Returns true when the clip was not added. A refusal by the host leaves outOfMemory false, so
// that flag separates it from a lack of memory.
bool PlaceClip(ClipId clip, Handle list, int16_t hostValue, const char* comment, HWND window,
               WindowInstance* instance, bool* outOfMemory, NameSlotFinder* slots, AddedClip* added) {
    if (outOfMemory) *outOfMemory = false;
    CloseCommentEditor(window, instance);
    int16_t slot = 0;
    if (!AskAndPlace(clip, hostValue, list, &slot, slots)) return true;
    ListItem record;
    if (!NewClipRecord(clip, comment, &record)) {
        HostDisposeClip(clip);
        if (outOfMemory) *outOfMemory = true;
        return true;
    }
    int16_t row = -1;
    ItemPlacer placer;
    bool placed = placer.Place(record, list, slot, window, &row);
    placer.Finish();
    // Filled in before the failure exit, so the caller learns of a folder that was made even when
    // the record found no place.
    if (added) *added = {placed ? clip : ClipId{0}, placer.MadeFolder()};
    if (!placed) {
        if (outOfMemory) *outOfMemory = true;
        return true;
    }
    // Finish sends messages that may close the window. The record is in its list by then, so this
    // counts as success, without selection or status.
    if (!IsWindow(window)) return false;
    WindowInstance* shown = GetInstance(window);
    // Spilled into the overflow folder, the clip has no row here; its window (if open) selected it.
    if (shown && list == shown->items && row >= 0) SelectRow(row, SelectionUpdate::Replace, window, shown);
    int16_t frameRate = shown ? shown->frameRate : (instance ? instance->frameRate : 0);
    HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, clip, 0, 0, frameRate);
    return false;
}

}  // namespace

bool AddClipToWindow(ClipId clip, Handle list, int16_t hostValue, const char* comment, HWND window,
                     WindowInstance* instance, bool* outOfMemory, NameSlotFinder* slots) {
    return PlaceClip(clip, list, hostValue, comment, window, instance, outOfMemory, slots, nullptr);
}

// Inserts directly, with no overflow folder, row update or modified mark; AddClipCopy uses it for
// a list that no window shows. True means the clip was given up.
bool AddClipToList(ClipId clip, int16_t hostValue, Handle list, const char* comment) {
    int16_t slot = 0;
    if (!AskAndPlace(clip, hostValue, list, &slot)) return true;
    ListItem record;
    if (!NewClipRecord(clip, comment, &record) || HostInsertRecord(slot, list, kListItemSize, &record) != kErrNone) {
        // Until the insertion succeeds no list holds the record, so its comments and the clip are
        // released here.
        HostDisposeHandle(record.comments);
        HostDisposeClip(clip);
        return true;
    }
    return false;
}

ClipId AddClip(ClipId clip, int16_t hostValue, const char* comment, HWND window, WindowInstance* instance) {
    // For callers that haven't yet looked whether the clip is in the tree.
    return AddClip(clip, hostValue, comment, window, instance, ContainsClip(clip, instance), nullptr);
}

ClipId AddClip(ClipId clip, int16_t hostValue, const char* comment, HWND window, WindowInstance* instance,
               bool inTree, AddedClip* added) {
    if (added) *added = {};
    ShowWindow(window, SW_SHOWNORMAL);
    if (inTree) return static_cast<ClipId>(AddClipCopy(clip, hostValue, true, window));
    // Retained first because AskAndPlace and PlaceClip dispose of the clip when they give up on
    // it.
    HostRetainClip(clip);
    PlaceClip(clip, instance->items, hostValue, comment, window, instance, nullptr, nullptr, added);
    // Returned whether or not the clip found a place; added tells the two cases apart.
    return clip;
}

namespace {

// The window of the tree that shows list, or the list of the closed folder
// above it; 0 when list is not in the window's tree.
HWND WindowShowing(Handle list, HWND window, Handle items) {
    struct Level {
        Handle list;
        HWND shownBy;
    };
    std::vector<Level> stack{{items, window}};
    while (!stack.empty()) {
        // A copy, not a reference: pop_back removes the element and the pushes below may move the
        // rest.
        const Level level = stack.back();
        stack.pop_back();
        if (level.list == list) return level.shownBy;
        for (int16_t i = 0; i < RecordCount(level.list); ++i) {
            ListItem item;
            if (!ReadRecord(level.list, i, &item) || !IsFolder(item) || !item.subItems) continue;
            // An open folder's list is shown by its own window; a closed one passes on the window
            // of the level above.
            stack.push_back({Handle{item.subItems}, IsShownFolder(item) ? HWND{item.folderWindow} : level.shownBy});
        }
    }
    return 0;
}

// The window's snapshot shares the lists its open folder windows show: one
// the copy is about to change is kept with the snapshot as it is now. Without
// the memory for that the change cannot be undone, and the snapshot goes.
void KeepForUndo(Handle list, HWND window, WindowInstance* instance) {
    // Without a snapshot, or while undoAddPending is set, there is nothing to preserve.
    if (!instance->undoItems || instance->undoAddPending) return;
    HWND shownBy = WindowShowing(list, window, instance->items);
    WindowInstance* shown = shownBy && shownBy != window ? GetInstance(shownBy) : nullptr;
    if (shown && !KeepShownListForUndo(instance, shown->items)) DropEveryUndo();
}

}  // namespace

// Chooses the target list first, then duplicates the clip, inserts the copy and redraws the
// folders above it. Returns the copy's id, or -1 when there is no instance, no duplicate or no
// insertion. When the source isn't found, the copy goes into the window's own list without comment
// or collecting folder.
int32_t AddClipCopy(ClipId clip, int16_t hostValue, bool nearSource, HWND window) {
    WindowInstance* instance = GetInstance(window);
    if (!instance) return -1;
    Handle ownList = instance->items;
    Handle targetList = ownList;
    HWND targetWindow = window;
    bool found = false;
    if (nearSource) {
        Handle list = 0;
        HWND shownBy = 0;
        if (FindClipList(clip, ownList, window, &list, &shownBy)) {
            found = true;
            targetList = list;
            // 0 marks a list inside a closed folder, which sends the copy through AddClipToList
            // further down.
            targetWindow = LiveFolderWindow(shownBy, list) ? shownBy : (list == ownList ? window : 0);
        }
    }

    char comment[256] = {};
    if (found && instance->addCommentOption) HostString(kCopyComment, comment);
    char collectName[256];
    HostString(kCollectFolderName, collectName);
    bool collect = found && instance->addFolderOption;
    if (collect && targetWindow != window) {
        char holder[kNameBufferSize];
        // A source that already lies in the collecting folder gets its copy beside it, not in
        // another folder of that name inside.
        if (FolderNameOfList(ownList, targetList, holder) && HostTextEqual(holder, collectName)) collect = false;
    }
    if (collect) {
        Handle list = 0;
        HWND shownBy = 0;
        if (FindFolderByName(collectName, ownList, window, FolderMatch::OwnList, nullptr, &list, &shownBy)) {
            targetList = list;
            targetWindow = LiveFolderWindow(shownBy, list);
        } else if (targetWindow) {
            // Must precede the creation, which adds the folder's record to this list.
            KeepForUndo(targetList, window, instance);
            TempHandle name(HostNewHandleFromData(collectName, static_cast<int32_t>(std::strlen(collectName) + 1)));
            Handle made = name ? CreateFolderList(name.get(), targetWindow, GetInstance(targetWindow)) : 0;
            if (!IsWindow(window)) return -1;
            // If no folder could be made, the copy goes into the source's list. If one was,
            // targetWindow still names the window above it, which is why PlaceClip compares lists
            // before it selects a row.
            if (made) targetList = made;
        } else {
            KeepForUndo(targetList, window, instance);
            if (Handle made = AppendNewFolder(collectName, targetList)) targetList = made;
        }
    }

    ClipId copy = HostDuplicateClip(clip);
    if (!copy) return -1;
    // Needed again although a list may have been kept above: the target can now be the collecting
    // folder's list.
    KeepForUndo(targetList, window, instance);
    int32_t result = copy;
    if (targetWindow) {
        if (!(HostGetClipFlags(clip) & kClipCopyNotAdded)) {
            if (AddClipToWindow(copy, targetList, hostValue, comment[0] ? comment : nullptr, targetWindow,
                                GetInstance(targetWindow))) {
                result = -1;
            }
        }
    } else {
        if (AddClipToList(copy, hostValue, targetList, comment[0] ? comment : nullptr)) result = -1;
        // AddClipToList draws nothing, so the window whose rows include the closed folder is
        // looked up from the root and repainted, and its parent is told of the change.
        HWND root = GetRootWindow(window);
        WindowInstance* rootInstance = GetInstance(root);
        HWND holderWindow = 0;
        if (rootInstance && FindFolderOfList(targetList, rootInstance->items, root, &holderWindow, nullptr, nullptr)) {
            if (holderWindow && IsWindow(holderWindow)) {
                InvalidateRows(holderWindow);
                WindowInstance* holder = GetInstance(holderWindow);
                if (holder && holder->parentWindow) {
                    HostSendWindowMessage(holder->parentWindow, kMsgFolderChanged, holderWindow, 0, 0, 0);
                }
            }
        }
    }
    // The collecting folder's row stands in the list above it, so the search asks for the
    // containing list and redraws the window that shows it.
    if (collect && IsWindow(window)) {
        HWND shownBy = 0;
        Handle list = 0;
        if (FindFolderByName(collectName, GetInstance(window)->items, window, FolderMatch::ContainingList, nullptr,
                             &list, &shownBy) &&
            shownBy && IsWindow(shownBy)) {
            InvalidateRows(shownBy);
        }
    }
    return result;
}
