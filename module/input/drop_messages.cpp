/*
 * Takes in clips and list entries that are dragged over a list window or dropped on it. While
 * something hovers, the drop frame follows the row under the pointer; a drop takes an undo
 * snapshot, removes the frame and works out its target afresh from the message's screen point. A
 * target row holding a folder with a list sends the drop into that list, and another accepted
 * target into the window's own. If the folder is open in a window, the insertion goes through that
 * window's instance. The answer to an entries drop tells the source of a move whether it may
 * remove its own records.
 */
#include "input/drop_messages.h"

#include "edits/adding.h"
#include "model/item_list.h"
#include "edits/transfer_records.h"
#include "model/undo.h"
#include "edits/comment_editor.h"
#include "view/drop_frame.h"
#include "view/hit_test.h"
#include "layout/layout.h"

namespace {

constexpr uint16_t kUndoDrop = 3;

// Bits in the low byte of a message's p4. RunDrag always sets 0x80, so entries pass the tests
// below even with neither the video nor the audio bit.
constexpr uint8_t kDragVideo = 0x01;
constexpr uint8_t kDragAudio = 0x02;
constexpr uint8_t kDragEntries = 0x80;

// Each half is read as a signed word, so a screen point left of or above the origin stays
// negative: 0xFFF6 becomes -10, not 65526.
POINT ClientPoint(HWND window, intptr_t screenPoint) {
    DWORD packed = static_cast<DWORD>(screenPoint);
    POINT p{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
    ScreenToClient(window, &p);
    return p;
}

// The drop goes into the list an open folder window shows, which the
// snapshot just taken shares: the snapshot keeps it as it is.
void KeepForUndo(WindowInstance* instance, Handle shownList) {
    // If the list cannot be kept, undo is given up altogether, since a snapshot sharing the
    // changed list would no longer hold the old state.
    if (!KeepShownListForUndo(instance, shownList)) DropEveryUndo();
}

uint8_t DataKinds(const HandlerMessage* message) { return static_cast<uint8_t>(message->p4 & 0xFF); }

void OnDragOver(HWND window, WindowInstance* instance, const HandlerMessage* message) {
    POINT p = ClientPoint(window, message->p1);
    if (!(DataKinds(message) & (kDragVideo | kDragAudio | kDragEntries))) return;
    int16_t target = DropTargetRow(p, window, instance);
    // Pointer moves within one row leave the frame alone.
    if (target != instance->dropHighlight) MoveDropFrame(target, window, instance);
}

void OnClipDrop(HWND window, WindowInstance* instance, const HandlerMessage* message) {
    TakeUndoSnapshot(kUndoDrop, instance);
    MoveDropFrame(kNoDropTarget, window, instance);
    POINT p = ClientPoint(window, message->p1);
    if (!(DataKinds(message) & (kDragVideo | kDragAudio))) return;
    int16_t target = DropTargetRow(p, window, instance);
    if (target == kNoDropTarget) return;

    ClipId dropped = static_cast<ClipId>(message->p2);
    ClipId clip = dropped;
    // A clip the window already contains goes in as a duplicate; a new one gets a reference of its
    // own. A failed duplicate ends the drop before a list has changed.
    if (ContainsClip(dropped, instance)) {
        clip = HostDuplicateClip(dropped);
        if (!clip) return;
    } else {
        HostRetainClip(dropped);
    }

    // These three start as the window's own and change only for a folder. A closed folder replaces
    // the list alone; an open one replaces the window and instance too.
    Handle list = instance->items;
    HWND into = window;
    WindowInstance* intoInstance = instance;
    ListItem folder;
    if (target >= 0 && ReadRecord(instance->items, target, &folder) && IsFolder(folder) && folder.subItems) {
        list = folder.subItems;
        if (folder.folderWindow && GetInstance(folder.folderWindow)) {
            into = folder.folderWindow;
            intoInstance = GetInstance(into);
            KeepForUndo(instance, list);
        }
    }
    bool outOfMemory = false;
    if (AddClipToWindow(clip, list, 0, nullptr, into, intoInstance, &outOfMemory) && outOfMemory) MessageBeep(0);
    if (target >= 0 && IsWindow(window)) InvalidateRows(window);
}

// RunDrag removes the moved records from the source on a nonzero answer, so a path that places
// nothing must return 0 or the entries would be lost.
int16_t OnItemDrop(HWND window, WindowInstance* instance, const HandlerMessage* message) {
    TakeUndoSnapshot(kUndoDrop, instance);
    // RunDrag also sends a drop at 32767, 32767 to a window the pointer has left, so the frame
    // goes before the point is looked at.
    MoveDropFrame(kNoDropTarget, window, instance);
    POINT p = ClientPoint(window, message->p1);
    if (!(DataKinds(message) & (kDragVideo | kDragAudio | kDragEntries))) return 0;
    int16_t target = DropTargetRow(p, window, instance);
    if (target == kNoDropTarget) return 0;

    auto block = static_cast<Handle>(message->p2);
    // RunDrag fills p3 for a move only. In a copy it is 0, which matches no open folder window in
    // the test below.
    HWND source = static_cast<HWND>(message->p3 & 0xFFFF);
    TransferClips clips = message->code == kMsgItemsDrop ? TransferClips::Duplicated : TransferClips::Shared;
    // A move whose entries could not all be placed answers 0, so that its source keeps them.
    int16_t result = 1;
    ListItem folder;
    if (target >= 0 && ReadRecord(instance->items, target, &folder) && IsFolder(folder) && folder.subItems) {
        WindowInstance* folderInstance = folder.folderWindow ? GetInstance(folder.folderWindow) : nullptr;
        bool placed = true;
        if (folderInstance) {
            // The entries come from the very list this folder shows: nothing is inserted, and the
            // 0 makes the source keep them.
            if (folder.folderWindow == source) {
                result = 0;
            } else {
                // 0xFF lies outside the 1 to 127 that RemoveMovedRecords takes for dragged
                // entries, so the receiving folder is not removed along with them.
                folder.selected = 0xFF;
                WriteRecord(instance->items, target, folder);
                KeepForUndo(instance, folder.subItems);
                placed = InsertTransferBlock(block, 0, 0, folder.subItems, clips, TransferPositions::Kept, folder.folderWindow,
                                             folderInstance);
            }
        } else {
            folder.selected = 0xFF;
            WriteRecord(instance->items, target, folder);
            placed = InsertTransferBlock(block, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), folder.subItems,
                                         clips, TransferPositions::Kept, window, instance);
        }
        if (!placed) result = 0;  // the rows' redraw below takes the receiver's mark off
    } else if (!InsertTransferBlock(block, static_cast<int16_t>(p.x), static_cast<int16_t>(p.y), instance->items,
                                    clips, TransferPositions::Kept, window, instance)) {
        result = 0;
    }
    if (IsWindow(window)) InvalidateRows(window);
    return result;
}

}  // namespace

// Just the entries drops give an answer of their own; OnItemDrop tells the two codes apart again
// to choose between duplicated and shared clips.
int16_t HandleDropMessage(HWND window, WindowInstance* instance, HandlerMessage* message) {
    switch (message->code) {
    case kMsgClipDragOver:
    case kMsgItemsDragOver:
        OnDragOver(window, instance, message);
        return 0;
    case kMsgClipDrop:
        OnClipDrop(window, instance, message);
        return 0;
    case kMsgItemsDrop:
    case kMsgItemsDropShared:
        return OnItemDrop(window, instance, message);
    case kMsgFinishCommentEdit:
        CloseCommentEditor(window, instance);
        return 0;
    default:
        return 0;
    }
}
