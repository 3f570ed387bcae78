/*
 * Carries out the messages that add, find, reveal and remove clips in a window's tree, and runs
 * Undo. An add first settles what Undo will restore, then changes the tree, and puts its result in
 * p1. Some of these calls may close the window, so it is tested again before it is used further.
 */
#include "core/edit_messages.h"

#include "edits/adding.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "edits/removing.h"
#include "model/undo.h"
#include "layout/layout.h"
#include "view/painting.h"
#include "view/rows.h"
#include "view/selection.h"
#include "edits/undo_command.h"

namespace {

constexpr uint16_t kUndoHostAdd = 0;

ClipId ClipParam(intptr_t value) { return static_cast<ClipId>(value & 0xFFFF); }
// Signed, so 0xFFFF gives -1.
int16_t ShortParam(intptr_t value) { return static_cast<int16_t>(value & 0xFFFF); }

void Reveal(HWND window, WindowInstance* instance, ClipId clip) {
    DeselectTree(window);
    ItemWalk walk(instance->items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (!IsClip(item) || item.clipId != clip) continue;
        // List and row place the clip in whichever window shows that list, be it this one or a
        // folder's.
        Handle list = walk.list();
        int16_t index = walk.localIndex();
        HWND shown = 0;
        OpenFolderWindow(list, &shown, window);
        // The tree was deselected above, so giving up here leaves nothing selected.
        if (!shown || !IsWindow(shown)) return;
        WindowInstance* shownInstance = GetInstance(shown);
        if (!shownInstance) return;
        ShowWindow(shown, SW_SHOWNORMAL);
        ShowRowAtTop(shown, index);
        ClearRowSelection(shown);
        MarkRow(shown, index, true);
        // The row was marked in the list box only; this carries the selection into the items.
        ReadRowSelection(shown, shownInstance->items);
        return;
    }
}

}  // namespace

int16_t HandleEditMessage(HWND window, WindowInstance* instance, HandlerMessage* message) {
    switch (message->code) {
    case kMsgAddClip: {
        // A clip new to the tree is noted for Undo, not copied with it.
        const ClipId clip = ClipParam(message->p1);
        // Asked before AddClip, after which the clip would be found in any case.
        const bool known = ContainsClip(clip, instance);
        if (known) {
            RetakeUndoSnapshot(kUndoHostAdd, instance);
        } else {
            BeginHostAddUndo(kUndoHostAdd, instance);
        }
        DropOtherSnapshotsOfTree(window);
        AddedClip added;
        message->p1 = static_cast<int16_t>(AddClip(clip, ShortParam(message->p2),
                                                   reinterpret_cast<const char*>(message->p3), window, instance,
                                                   known, &added));
        // Completes what BeginHostAddUndo began: the clip and the folder made for it are known
        // only after AddClip.
        if (!known && IsWindow(window)) NoteHostAdd(instance, added.clip, added.madeFolder);
        return 1;
    }
    // A snapshot with an add pending is first made a full copy; a new one is taken only when there
    // is none or that fails.
    case kMsgAddClipCopy:
        // The copy joins the change the snapshot undoes.
        if (!instance->undoItems || !CompleteUndoSnapshot(instance)) RetakeUndoSnapshot(kUndoHostAdd, instance);
        DropOtherSnapshotsOfTree(window);
        message->p1 = static_cast<int16_t>(AddClipCopy(ClipParam(message->p1), ShortParam(message->p2), true, window));
        return 1;
    case kMsgFileClipsGone:
        // Dropped before the removal, since an Undo could otherwise bring back clips of the file
        // that has gone.
        DropEveryUndo();
        RemoveClipsOfFile(static_cast<FileRef>(message->p1 & 0xFFFF), window, instance);
        if (!IsWindow(window)) return 0;
        PaintHeader(window, 0, instance);
        if (HWND listBox = ListBoxOf(window)) InvalidateRect(listBox, nullptr, TRUE);
        return 0;
    case kMsgHoldsClip:
        return ContainsClip(ClipParam(message->p1), instance) ? 1 : 0;
    case kMsgShowClip:
        Reveal(window, instance, ClipParam(message->p1));
        return 0;
    case kMsgDropUndo:
        DropUndoSnapshot(instance);
        return 0;
    // UndoCommand is not told which code came, so both act alike and the instance's undo state
    // decides.
    case kMsgUndo:
    case kMsgUndoDone:
        UndoCommand(window, instance);
        return 0;
    case kMsgRemoveUnusedClips:
        RemoveClipsNotInUse(window, instance);
        return 0;
    default:
        return 0;
    }
}
