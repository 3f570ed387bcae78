#include "core/edit_messages.h"

#include "model/adding.h"
#include "model/folders.h"
#include "model/item_list.h"
#include "model/removing.h"
#include "model/undo.h"
#include "layout/layout.h"
#include "view/painting.h"
#include "view/selection.h"

namespace {

constexpr int32_t kAddClip = 14;
constexpr int32_t kAddClipCopy = 15;
constexpr int32_t kFileClipsGone = 29;
constexpr int32_t kHoldsClip = 38;
constexpr int32_t kRevealClip = 40;
constexpr int32_t kDropUndo = 106;
constexpr int32_t kUndoCommand = 508;
constexpr int32_t kProjectUndone = 10021;
constexpr int32_t kRemoveUnused = 524;
constexpr int32_t kHideDropUndo = 105;
constexpr uint16_t kUndoHostAdd = 0;

ClipId ClipParam(intptr_t value) { return static_cast<ClipId>(value & 0xFFFF); }
int16_t ShortParam(intptr_t value) { return static_cast<int16_t>(value & 0xFFFF); }

void Reveal(HWND window, WindowInstance* instance, ClipId clip) {
    DeselectTree(window);
    ItemWalk walk(instance->items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (!IsClip(item) || item.clipId != clip) continue;
        Handle list = walk.list();
        int16_t index = walk.localIndex();
        HWND shown = 0;
        OpenFolderWindow(list, &shown, window);
        if (!shown || !IsWindow(shown)) return;
        WindowInstance* shownInstance = GetInstance(shown);
        if (!shownInstance) return;
        ShowWindow(shown, SW_SHOWNORMAL);
        HWND listBox = ListBoxOf(shown);
        SendMessage(listBox, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
        ClearRowSelection(shown);
        SendMessage(listBox, LB_SETSEL, TRUE, index);
        ReadRowSelection(shown, shownInstance->items);
        return;
    }
}

}  // namespace

int16_t HandleEditMessage(HWND window, WindowInstance* instance, HandlerMessage* message) {
    switch (message->code) {
    case kAddClip:
        RetakeUndoSnapshot(kUndoHostAdd, instance);
        message->p1 = static_cast<int16_t>(AddClip(ClipParam(message->p1), ShortParam(message->p2),
                                                   reinterpret_cast<const char*>(message->p3), window, instance));
        return 1;
    case kAddClipCopy:
        if (!instance->undoItems) RetakeUndoSnapshot(kUndoHostAdd, instance);
        message->p1 = static_cast<int16_t>(AddClipCopy(ClipParam(message->p1), ShortParam(message->p2), true, window));
        return 1;
    case kFileClipsGone:
        HostSendHandlerMessage(kTypeHIDE, kHideDropUndo, 0, 0, 0, 0);
        RemoveClipsOfFile(static_cast<FileRef>(message->p1 & 0xFFFF), window, instance);
        if (!IsWindow(window)) return 0;
        PaintHeader(window, 0, instance);
        if (HWND listBox = ListBoxOf(window)) InvalidateRect(listBox, nullptr, TRUE);
        return 0;
    case kHoldsClip:
        return ContainsClip(ClipParam(message->p1), instance) ? 1 : 0;
    case kRevealClip:
        Reveal(window, instance, ClipParam(message->p1));
        return 0;
    case kDropUndo:
        DropUndoSnapshot(instance);
        return 0;
    case kUndoCommand:
    case kProjectUndone:
        UndoCommand(window, instance);
        return 0;
    case kRemoveUnused:
        RemoveClipsNotInUse(window, instance);
        return 0;
    default:
        return 0;
    }
}
