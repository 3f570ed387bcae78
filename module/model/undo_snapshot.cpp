// The undo snapshot of a window: a copy of its list taken before a change
// (DuplicateItemList, released only with DisposeItemList).
#include "model/undo.h"

#include "base/window_instance.h"
#include "model/item_list.h"

namespace {

void ReleaseSnapshot(WindowInstance* instance) {
    if (instance->undoItems) DisposeItemList(instance->undoItems);
    instance->undoItems = 0;
    instance->undoRedo = 0;
}
}  // namespace

void DropEveryUndo() { HostSendHandlerMessage(kTypeHIDE, kMsgDropAllUndo, 0, 0, 0, 0); }

void TakeUndoSnapshot(uint16_t kind, WindowInstance* instance) {
    if (!instance) return;
    DropEveryUndo();
    // The message has normally dropped this window's snapshot already; one
    // that is still here would otherwise be lost when the new one is stored.
    ReleaseSnapshot(instance);
    instance->undoItems = DuplicateItemList(instance->items);
    instance->undoAction = kind;
}

void RetakeUndoSnapshot(uint16_t kind, WindowInstance* instance) {
    if (!instance) return;
    ReleaseSnapshot(instance);
    instance->undoItems = DuplicateItemList(instance->items);
    instance->undoAction = kind;
}

void DropUndoSnapshot(WindowInstance* instance) {
    if (!instance) return;
    ReleaseSnapshot(instance);
}
