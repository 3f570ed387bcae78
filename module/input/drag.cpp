// RunDrag: the selected entries follow the pointer as an outline until the
// button goes up, over the host's windows, and are moved within their
// document or copied into another one.
#include "input/mouse.h"

#include "edits/folders.h"
#include "model/item_list.h"
#include "edits/removing.h"
#include "edits/transfer_records.h"
#include "model/undo.h"
#include "view/hit_test.h"
#include "view/painting.h"
#include "view/selection.h"

#include <kelvarin/kelvarin.h>

#include <vector>

namespace {
constexpr uint16_t kMaskVideo = 1;
constexpr uint16_t kMaskAudio = 2;
constexpr uint16_t kMaskAll = 3;
constexpr uintptr_t kEntriesDragged = 0x80;
constexpr int16_t kNowhere = 0x7FFF;
constexpr uint8_t kReceivedDrop = 0xFF;  // the drop's mark on the folder that took the entries

intptr_t Packed(POINT p) { return static_cast<intptr_t>(MAKELONG(static_cast<WORD>(p.x), static_cast<WORD>(p.y))); }

// The outline of the dragged entries, drawn by inversion on the screen.
class Outline {
public:
    Outline(uint16_t flags, POINT at) : dc_(GetDC(0)) {
        int h = 0;
        if (flags & (kClipHasVideo | kTransferHoldsFolder)) h = 45;
        if (flags & (kClipHasAudio | kTransferHoldsFolder)) h += 22;
        rect_ = RECT{-30, static_cast<int16_t>(-h / 2), 30, static_cast<int16_t>(h / 2)};
        OffsetRect(&rect_, at.x, at.y);
    }
    ~Outline() {
        if (dc_) ReleaseDC(0, dc_);
    }
    Outline(const Outline&) = delete;
    Outline& operator=(const Outline&) = delete;

    void Toggle() {
        if (dc_) DrawFocusRect(dc_, &rect_);
    }
    void Move(int dx, int dy) { OffsetRect(&rect_, dx, dy); }

private:
    HDC dc_;
    RECT rect_;
};

// The records that went into the block leave the window's list: folders,
// and clips that share a media kind with the mask. The folder of this
// window that received them (marked 0xFF by the drop; the list box's
// redraw of its row may already have made that 1) stays and is selected.
void RemoveMovedRecords(HWND window, WindowInstance* instance, uint16_t mask, Handle receivedList) {
    std::vector<int16_t> moved;
    std::vector<Handle> received;
    if (receivedList) received.push_back(receivedList);
    for (int16_t i = 0; i < RecordCount(instance->items); ++i) {
        ListItem item;
        if (!ReadRecord(instance->items, i, &item)) continue;
        if (IsFolder(item) && (item.selected == kReceivedDrop || (receivedList && item.subItems == receivedList))) {
            received.push_back(item.subItems);
            continue;
        }
        if (item.selected < 1 || item.selected > 127) continue;
        if (IsFolder(item) || (HostGetClipFlags(item.clipId) & mask)) moved.push_back(i);
    }
    for (auto it = moved.rbegin(); it != moved.rend(); ++it) {
        RemoveItemAt(*it, window, instance);
        if (!IsWindow(window)) return;
    }
    PaintHeader(window, 0, instance);
    for (int16_t i = 0; i < RecordCount(instance->items); ++i) {
        ListItem item;
        if (!ReadRecord(instance->items, i, &item) || !IsFolder(item)) continue;
        for (Handle list : received) {
            if (item.subItems != list) continue;
            // Marked selected in the record or not yet: the list box shows it selected either way.
            item.selected = 0;
            WriteRecord(instance->items, i, item);
            SetRowSelected(i, 1, window, instance);
        }
    }
}

}  // namespace

// The row pressed on is already in the selection (HandleClick made it so): the selection is dragged.
bool RunDrag(HWND window, POINT point, int16_t zone, int16_t /*row*/, WindowInstance* instance) {
    instance->dragging = 1;
    uint16_t mask = kMaskAll;
    if (HostKeyDown(VK_SHIFT) && HostKeyDown(VK_MENU)) mask = zone == kZoneVideo ? kMaskVideo : kMaskAudio;
    // A selection that no block could carry whole is not dragged at all.
    if (!SelectionFitsTransfer(mask, instance)) {
        instance->dragging = 0;
        return true;
    }
    HostSetCursor(kCursorDrag);

    uint16_t flags = 0;
    Handle block =
        BuildTransferBlock(static_cast<int16_t>(point.x), static_cast<int16_t>(point.y), &flags, mask, instance);
    if (!block) {
        // No memory for what is dragged: nothing moves, and a drop would take an empty block for the selection.
        MessageBeep(0);
        instance->dragging = 0;
        HostSetCursor(kCursorArrow);
        return true;
    }
    int32_t total = 0;
    int16_t count = 0;
    TransferDuration(block, &total, &count, instance);

    HandlerMessage5 message{};
    message.p2 = static_cast<intptr_t>(block);
    message.p4 = static_cast<intptr_t>(flags | kEntriesDragged);
    message.p5 = count <= 1 ? total / 2 : 0;

    POINT last;
    GetCursorPos(&last);
    HWND target = 0;
    {
        Outline outline(flags, last);
        outline.Toggle();
        while (HostMouseStillDown()) {
            POINT c;
            GetCursorPos(&c);
            if (c.x == last.x && c.y == last.y) continue;
            HWND under = HostWindowFromPoint(static_cast<int32_t>(Packed(c)));
            if (under && SelectionHoldsWindow(under, instance)) under = 0;
            if (target && target != under && IsWindow(target)) {
                message.code = kMsgItemsDrop;
                message.p1 = Packed(POINT{kNowhere, kNowhere});
                HostSendWindowRecordMessage(target, &message);
            }
            outline.Toggle();
            if (under) {
                message.code = kMsgItemsDragOver;
                message.p1 = Packed(last);
                HostSendWindowRecordMessage(under, &message);
            }
            outline.Move(c.x - last.x, c.y - last.y);
            outline.Toggle();
            last = c;
            target = under;
            // A receiver may have closed the source window: nothing of it may be touched then.
            if (!IsWindow(window)) break;
        }
        outline.Toggle();
    }

    if (target && IsWindow(target) && IsWindow(window)) {
        // Only a drop on this window itself can land on one of its folder rows;
        // a drop on another document copies, whatever of this window lies below.
        int16_t drop = -1;
        if (target == window) {
            POINT inWindow = last;
            ScreenToClient(window, &inWindow);
            drop = DropTargetRow(inWindow, window, instance);
        }
        bool move = drop >= 0 || (target != window && AskWindowInTree(target, window));
        message.p1 = Packed(last);
        if (move) {
            message.code = kMsgItemsDropShared;
            message.p3 = static_cast<intptr_t>(window);
            Handle receivedList = 0;
            ListItem folder;
            if (drop >= 0 && target == window && ReadRecord(instance->items, drop, &folder))
                receivedList = folder.subItems;
            int16_t taken = HostSendWindowRecordMessage(target, &message);
            if (taken && IsWindow(window)) {
                RemoveMovedRecords(window, instance, mask, receivedList);
                if (IsWindow(window)) DropEveryUndo();
            }
        } else {
            message.code = kMsgItemsDrop;
            HostSendWindowRecordMessage(target, &message);
        }
    }

    HostReleaseItemScrap(block);
    if (IsWindow(window)) instance->dragging = 0;  // else the instance went with its window
    HostSetCursor(kCursorArrow);
    return true;
}
