/*
 * Handles the drag-and-drop messages of a list window. While a drag moves over it, the packed
 * screen point becomes a client point, then a target, and the frame follows that target, with
 * dropHighlight telling where it stands. A drop takes the undo snapshot first and removes the
 * frame before looking at the data. One further code closes the comment editor.
 */
#include "view/drop_messages.h"

#include "model/item_list.h"
#include "model/undo.h"
#include "view/comment_editor.h"
#include "view/drop_frame.h"
#include "view/hit_test.h"
#include "view/layout.h"

namespace {

constexpr int32_t kDragOver = 6;
constexpr int32_t kItemsDragOver = 93;
constexpr int32_t kClipDrop = 8;
constexpr int32_t kItemDrop = 94;
constexpr int32_t kItemMove = 10206;
constexpr int32_t kFinishEditor = 101;

constexpr uint16_t kUndoDrop = 3;

constexpr uint8_t kDragVideo = 0x01;
constexpr uint8_t kDragAudio = 0x02;
constexpr uint8_t kDragEntries = 0x80;

POINT ClientPoint(HWND window, intptr_t screenPoint) {
    DWORD packed = static_cast<DWORD>(screenPoint);
    // x is the low word and y the high word, both signed, as points left of or above the main
    // screen are negative: 0xFFF60014 gives x 20, y -10.
    POINT p{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
    ScreenToClient(window, &p);
    return p;
}

uint8_t DataKinds(const HandlerMessage* message) { return static_cast<uint8_t>(message->p4 & 0xFF); }

void OnDragOver(HWND window, WindowInstance* instance, const HandlerMessage* message) {
    POINT p = ClientPoint(window, message->p1);
    // One matching bit is enough. Other data leaves the frame as it stands.
    if (!(DataKinds(message) & (kDragVideo | kDragAudio | kDragEntries))) return;
    int16_t target = DropTargetRow(p, window, instance);
    // The frame is drawn by inverting, so it is touched only when the target changes, not on each
    // message of a drag resting over one row.
    if (target != instance->dropHighlight) MoveDropFrame(target, window, instance);
}

int16_t OnItemDrop(HWND window, WindowInstance* instance, const HandlerMessage* message) {
    TakeUndoSnapshot(kUndoDrop, instance);
    MoveDropFrame(kNoDropTarget, window, instance);
    POINT p = ClientPoint(window, message->p1);
    if (!(DataKinds(message) & (kDragVideo | kDragAudio | kDragEntries))) return 0;
    int16_t target = DropTargetRow(p, window, instance);
    if (target == kNoDropTarget) return 0;
    // MERGE: insertion
    return 1;
}

}  // namespace

// Codes without a case get 0, the same answer as a refused drop.
int16_t HandleDropMessage(HWND window, WindowInstance* instance, HandlerMessage* message) {
    switch (message->code) {
    case kDragOver:
    case kItemsDragOver:
        OnDragOver(window, instance, message);
        return 0;
    case kItemDrop:
    case kItemMove:
        return OnItemDrop(window, instance, message);
    case kFinishEditor:
        CloseCommentEditor(window, instance);
        return 0;
    default:
        return 0;
    }
}
