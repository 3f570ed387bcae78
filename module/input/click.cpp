// HandleClick: what a press of a mouse button into a list window does, by
// the zone it lands in.
#include "input/mouse.h"

#include "edits/adding.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "model/sorting.h"
#include "model/undo.h"
#include "edits/comment_editor.h"
#include "view/hit_test.h"
#include "layout/layout.h"
#include "view/painting.h"
#include "view/selection.h"
#include "edits/mark_modified.h"
#include "edits/fill_comments.h"

#include <kelvarin/kelvarin.h>

namespace {

// Marks the snapshot taken before the comments are filled; sorting from a title takes no snapshot.
constexpr uint16_t kUndoFill = 0;

// Index -1 with LB_SETSEL means every row, so the whole selection is cleared before the one row is
// set. Only the list box changes here: callers follow with ReadRowSelection to bring the records'
// selected flags into line.
void SelectOnly(HWND listBox, int16_t row) {
    SendMessage(listBox, LB_SETSEL, FALSE, -1);
    SendMessage(listBox, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    SendMessage(listBox, LB_SETSEL, TRUE, row);
}

// Gives the pointer's position at the time of the call, in the same client coordinates as the
// press point, so that the two can be compared.
POINT CursorInWindow(HWND window) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    return p;
}

bool OnRightClick(HWND window, HWND listBox, POINT point, int16_t row, WindowInstance* instance) {
    CloseCommentEditor(window, instance);
    // With no row hit, row is -1 and the last message selects every row.
    SelectOnly(listBox, row);
    // The records have to carry the new selection before the context menu message goes out.
    ReadRowSelection(window, instance->items);
    HostSendHandlerMessage(kTypeHIDE, kMsgContextMenu, static_cast<intptr_t>(window),
                           static_cast<intptr_t>(MAKELONG(static_cast<WORD>(point.x), static_cast<WORD>(point.y))), 0,
                           0);
    return true;
}

// Tells a click from a drag by waiting here while the button is down and the pointer stays near
// the press point. A release nearby returns false, and the list box then treats the press as
// usual. Leaving the threshold starts RunDrag, whose true keeps the press from the list box.
bool OnPictureClick(HWND window, HWND listBox, POINT point, int16_t zone, int16_t row, WindowInstance* instance) {
    CloseCommentEditor(window, instance);
    POINT last = CursorInWindow(window);
    while (HostNearPoint(last, point) && HostMouseStillDown()) last = CursorInWindow(window);
    if (HostNearPoint(last, point)) {
        // Released without leaving the threshold: an ordinary list box click.
        HostSelectWindow(window);
        return false;
    }
    // A press on a selected row drags the whole selection, on another row that row alone. With
    // rows 2 and 5 selected, pressing on 5 drags both, while pressing on 3 first makes 3 the only
    // selected row.
    LRESULT state = SendMessage(listBox, LB_GETSEL, static_cast<WPARAM>(row), 0);
    if (state == 0 || state == LB_ERR) {
        SelectOnly(listBox, row);
        ReadRowSelection(window, instance->items);
    }
    DropEveryUndo();
    // The drag starts from the point where the pointer left the threshold, not from the press
    // point.
    return RunDrag(window, last, zone, row, instance);
}

bool OnCommentClick(HWND window, HWND listBox, POINT point, int16_t row, WindowInstance* instance) {
    SelectOnly(listBox, row);
    ReadRowSelection(window, instance->items);
    HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, -1, 0, 0, 0);
    OpenCommentEditor(window, point, row, instance);
    return true;
}

bool OnTitleClick(HWND window, int16_t zone, int16_t column, WindowInstance* instance) {
    CloseCommentEditor(window, instance);
    if (zone == kZoneCommentTitle && HostKeyDown(VK_MENU)) {
        // Taken before the fill, so that undo gets back the comments as they were.
        TakeUndoSnapshot(kUndoFill, instance);
        FillCommentFromFileType(column, window);
    } else {
        // Key 0 stands for the name, so comment columns are shifted up by one: column 0 sorts by
        // key 1, column 1 by key 2.
        instance->sortKey = zone == kZoneNameTitle ? 0 : static_cast<int16_t>(column + 1);
        PaintHeader(window, 0, instance);
        SortItems(instance->items, instance->sortKey);
        // The rows moved under the list box's selection: give it the records' flags.
        ApplyRecordSelection(window, instance);
    }
    RECT area = ListArea(window, instance);
    InvalidateRect(window, &area, TRUE);
    MarkModified(window);
    return false;
}

}  // namespace

// HitTest stores a row in number for the row zones and a column for the titles. True means the
// press is used up; false lets the caller hand it to the list box's own procedure.
bool HandleClick(HWND window, HWND listBox, POINT point, WindowInstance* instance, bool rightButton) {
    int16_t number = -1;
    int16_t zone = HitTest(point, &number, window, instance);
    if (rightButton && zone != kZoneNone) return OnRightClick(window, listBox, point, number, instance);
    switch (zone) {
    case kZoneVideo:
    case kZoneAudio:
        return OnPictureClick(window, listBox, point, zone, number, instance);
    case kZoneComments:
        return OnCommentClick(window, listBox, point, number, instance);
    case kZoneNameTitle:
    case kZoneCommentTitle:
        return OnTitleClick(window, zone, number, instance);
    default:
        CloseCommentEditor(window, instance);
        HostSelectWindow(window);
        return false;
    }
}

// The row is the list box's current one; the pointer only decides the zone.
void OpenByDoubleClick(HWND window, WindowInstance* instance) {
    HWND listBox = ListBoxOf(window);
    int16_t row = static_cast<int16_t>(SendMessage(listBox, LB_GETCURSEL, 0, 0));
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(window, &cursor);
    int16_t hitRow = -1;
    HitZone zone = HitTest(cursor, &hitRow, window, instance);
    if (zone != kZoneVideo && zone != kZoneAudio) return;

    ListItem item;
    if (!ReadRecord(instance->items, row, &item)) return;
    if (IsFolder(item)) {
        OpenFolderWindow(item.subItems, nullptr, window);
        return;
    }
    uint16_t flags = HostGetClipFlags(item.clipId);
    // A press on the picture of a clip without video counts as one on its sound. For a clip with
    // audio only, either zone therefore sends kTypeSfil in p2; a clip with neither kind sends 0.
    if (zone == kZoneVideo && !(flags & kClipHasVideo)) zone = kZoneAudio;
    HandlerMessage message{};
    message.code = kMsgShowInClipWindow;
    message.p1 = item.clipId;
    message.p2 = (zone == kZoneAudio && (flags & kClipHasAudio)) ? static_cast<intptr_t>(kTypeSfil) : 0;
    HostSendWindowRecordMessage(HostGetGlobals()->clipWindow, &message);
}
