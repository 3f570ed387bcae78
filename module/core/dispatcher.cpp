// XMESSAGE: every host message for one of the module's windows.
#include "core/edit_messages.h"
#include "core/entry_points.h"
#include "core/menu_commands.h"
#include "base/host_library.h"
#include "core/view_settings.h"
#include "base/window_instance.h"
#include "base/window_prefs.h"
#include "render/window_titles.h"
#include "edits/adding.h"
#include "dialogs/dialog_1071.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "input/drop_messages.h"
#include "layout/layout.h"
#include "edits/mark_modified.h"

#include <kelvarin/kelvarin.h>

#include <cstring>

namespace {

// Drops the upper half of a pointer-sized parameter and reads the rest as signed, so 0xFFFFFFFF
// compares as -1.
int32_t Low32(intptr_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
HWND WindowParam(intptr_t value) { return static_cast<HWND>(value & 0xFFFF); }

// Messages a folder window passes to its parent, answered at the root of its tree.
bool IsForwarded(int32_t code) {
    // These concern the document or the whole tree, while a folder window has 0 as its fileRef and
    // only a branch of the items.
    switch (code) {
    case kMsgIsModified:
    case kMsgSetModified:
    case kMsgDocumentChanged:
    case kMsgListToConstruction:
    case kMsgAddClipCopy:
    case kMsgRootWindow:
    case kMsgWindowInTree:
        return true;
    default:
        return false;
    }
}

// An added copy is reported as handled whatever the parent said. The two yes-or-no questions need
// the parent's answer; the rest return 0, and what they have to tell is in the record.
int16_t ForwardedResult(int32_t code, int16_t parentResult) {
    if (code == kMsgAddClipCopy) return 1;
    return (code == kMsgIsModified || code == kMsgWindowInTree) ? parentResult : 0;
}

void OnClipChanged(HWND window, WindowInstance* instance, ClipId clip) {
    ItemWalk walk(instance->items, walkFolders);
    ListItem item;
    bool found = false;
    while (walk.Next(&item)) found = found || (IsClip(item) && item.clipId == clip);
    // A clip this window does not list must not mark its document modified.
    if (!found) return;
    InvalidateRows(window);
    MarkModified(window);
    // Lists sort by name or comment, which the change may have touched, so the order is only
    // flagged as stale here.
    instance->needsResort = 1;
}

void OnFrameRateChanged(HWND window, WindowInstance* instance, int32_t frameRate) {
    SetFrameRate(instance, frameRate);
    // A format equal to one of these rates follows the rate: format 25 becomes 30 when the rate
    // does. Other formats stay. The value is read back from the instance, since SetFrameRate
    // decides what is stored.
    if (instance->timeFormat == 24 || instance->timeFormat == 25 || instance->timeFormat == 30) {
        instance->timeFormat = instance->frameRate;
    }
    ComputeLayout(window, instance);
    InvalidateRect(window, nullptr, FALSE);
}

// A folder window has closed: its folder record takes back its placement and view.
void OnFolderClosed(HWND window, WindowInstance* instance, HWND folderWindow, const WindowPrefs* prefs) {
    // Closed folders have 0 as their folderWindow, so a zero handle would match every one of them
    // and overwrite their placement.
    if (!folderWindow) return;
    ItemWalk walk(instance->items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (!IsFolder(item) || item.folderWindow != folderWindow) continue;
        item.folderWindow = 0;
        item.kind = kKindFolder;
        // Without prefs the record keeps the placement and view it had.
        if (prefs) {
            item.windowLeft = prefs->left;
            item.windowTop = prefs->top;
            item.windowWidth = prefs->width;
            item.windowHeight = prefs->height;
            // The folder byte is narrower than the prefs: two bits of viewMode and three of
            // viewSize survive. Mode 0, size 3 and flags 2 (noPictures) give 0x0C | 0x80 = 0x8C.
            item.folderView = PackFolderView(ViewModeOf(prefs->mode), ViewSizeOf(prefs->optionsAndSize),
                                             prefs->flags & 0x01, (prefs->flags >> 1) & 0x01);
        }
        // item is a local copy; without Put the list would still name the closed window.
        walk.Put(item);
        if (walk.depth() == 1) InvalidateRows(window);
    }
}

void OnFillPrefs(HWND window, const WindowInstance* instance, WindowPrefs* prefs) {
    int16_t placement[4];
    HostGetWindowPlacement(window, placement);
    prefs->left = placement[0];
    prefs->top = placement[1];
    prefs->width = placement[2];
    prefs->height = placement[3];
    // Only the size and mode bits are replaced, so the caller has to fill the record beforehand.
    // With viewSize 2, a byte of 0x81 becomes 0x85: both option bits stay. The reserved and flags
    // fields are not written at all.
    prefs->optionsAndSize = static_cast<uint8_t>((prefs->optionsAndSize & 0x81) | ((instance->viewSize & 0x3F) << 1));
    prefs->mode = static_cast<uint8_t>((prefs->mode & 0xC0) | (instance->viewMode & 0x3F));
}

void OnFolderChanged(HWND window, WindowInstance* instance, HWND changed) {
    ItemWalk walk(instance->items, walkFolders);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsFolder(item) && item.folderWindow == changed) InvalidateRows(window);
    }
    // The parent is told that this window changed, not the one below it, so each level looks for
    // its own direct child. The chain ends at the window without a parent.
    if (instance->parentWindow) HostSendWindowMessage(instance->parentWindow, kMsgFolderChanged, window, 0, 0, 0);
}

void OnNewFolderName(HWND window, WindowInstance* instance, Handle name) {
    // The name is stored first, because ApplyWindowTitle is given nothing but the window and its
    // instance.
    SetFolderTitle(instance, name);
    WithdrawWindowTitle(window);
    if (IsWindow(window)) ApplyWindowTitle(window, instance);  // the host may have closed it meanwhile
}

}  // namespace

// Answers come back as the return value, in the message's p1, or both, so a caller has to know
// which one its code uses.
KVX_EXPORT int16_t XMESSAGE(HWND window, HandlerMessage* message) {
    // Handlers below may close the window; while this entry is held, the instance stays valid for
    // the rest of the call.
    ModuleEntry entry;
    WindowInstance* instance = GetInstance(window);
    if (!instance || !message) return 0;
    int32_t code = message->code;
    // Only codes 0 to 65535 are served. The unsigned shift also turns away negative ones.
    if ((static_cast<uint32_t>(code) >> 16) != 0) return 0;

    // Each folder window hands the record to its parent, which does the same, until a project or
    // library window falls through to the switch. That window writes into the same record, so its
    // p1 is the answer.
    if (instance->windowType == kTypeFOLD && IsForwarded(code)) {
        int16_t parentResult = HostSendWindowRecordMessage(instance->parentWindow, message);
        return ForwardedResult(code, parentResult);
    }

    switch (code) {
    case kMsgClose:
        // The host's result is taken as a signed byte: 1 stays 1, 0xFF becomes -1.
        return static_cast<int8_t>(HostCloseWindow(window));
    case kMsgShow:
        ShowWindow(window, SW_SHOWNORMAL);
        HostSelectWindow(window);
        return 0;
    case kMsgToConstruction16:
    case kMsgToConstruction34:
    case kMsgToConstruction140:
        return HostSendWindowRecordMessage(HostFindHandlerWindow(kTypeCOMP), message);
    case kMsgClipChanged:
        OnClipChanged(window, instance, static_cast<ClipId>(message->p1));
        return 0;
    case kMsgShowsFile:
        // Not forwarded, so a folder window compares its own fileRef of 0, not the file of its
        // root.
        return Low32(message->p1) == static_cast<int32_t>(instance->fileRef) ? 1 : 0;
    case kMsgIsModified:
        return static_cast<int8_t>(HostIsFileModified(instance->fileRef));
    case kMsgSetModified:
        HostSetFileModified(instance->fileRef, static_cast<uint8_t>(message->p1 & 0xFF));
        return 0;
    case kMsgMakeViewSettings:
        // The block's handle travels back in p1; the 1 says only that the message was answered.
        message->p1 = static_cast<intptr_t>(MakeViewSettings(window, instance));
        return 1;
    case kMsgApplyViewSettings:
        ApplyViewSettings(window, static_cast<Handle>(message->p1), instance);
        return 1;
    case kMsgDocumentChanged:
        MarkModified(window);
        return 0;
    case kMsgListToConstruction: {
        // Zeroed here and terminated below, so path is a proper string even if the host fills
        // nothing or the whole array. It lives on this stack frame, so the receiver has to finish
        // with it before the send returns.
        FileSpec spec{};
        HostGetFileSpec(instance->fileRef, &spec);
        spec.path[sizeof spec.path - 1] = 0;
        HostSendHandlerMessage(kTypeCOMP, kMsgListToConstruction, message->p1, static_cast<intptr_t>(instance->items),
                               reinterpret_cast<intptr_t>(spec.path), 0);
        return 0;
    }
    case kMsgDocumentName:
        if (message->p1) DocumentName(instance->fileRef, reinterpret_cast<char*>(message->p1));
        return 1;
    case kMsgIgnored:
        return 1;
    case kMsgFrameRateChanged:
        OnFrameRateChanged(window, instance, static_cast<int16_t>(LOWORD(static_cast<DWORD>(message->p1))));
        return 0;
    case kMsgTimeFormatChanged:
        // Unlike a new frame rate, this needs no new layout, only a repaint.
        instance->timeFormat = static_cast<int16_t>(message->p1);
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case kMsgFolderClosed:
        OnFolderClosed(window, instance, WindowParam(message->p1), reinterpret_cast<const WindowPrefs*>(message->p2));
        return 0;
    case kMsgNewParent:
        // From here on forwarded messages climb to the new parent.
        instance->parentWindow = WindowParam(message->p1);
        return 0;
    case kMsgNewFolderName:
        OnNewFolderName(window, instance, static_cast<Handle>(message->p1));
        return 0;
    case kMsgFillPrefs:
        if (message->p1) OnFillPrefs(window, instance, reinterpret_cast<WindowPrefs*>(message->p1));
        return 0;
    case kMsgRootWindow:
        // The return value is 0 here and in every folder window that forwarded the question, so
        // the caller reads p1.
        message->p1 = window;
        return 0;
    case kMsgWindowInTree: {
        HWND asked = WindowParam(message->p1);
        // The root counts as part of its own tree; any other window is looked for among the folder
        // windows of its list.
        return (asked == window || FolderWindowInList(asked, instance->items)) ? 1 : 0;
    }
    case kMsgGetCopyCollecting:
        return static_cast<int8_t>(instance->addFolderOption);
    case kMsgSetCopyCollecting:
        // Only the low byte is kept, so 0x100 stores 0. The getter reads it as signed: a stored
        // 0xFF comes back as -1.
        instance->addFolderOption = static_cast<uint8_t>(message->p1 & 0xFF);
        return 0;
    case kMsgGetCopyMarking:
        return static_cast<int8_t>(instance->addCommentOption);
    case kMsgSetCopyMarking:
        instance->addCommentOption = static_cast<uint8_t>(message->p1 & 0xFF);
        return 0;
    case kMsgFolderChanged:
        OnFolderChanged(window, instance, WindowParam(message->p1));
        return 0;
    case kMsgMenuState:
        return MenuState(window, instance);
    case kMsgMenuCommand:
        return RunMenuCommand(window, instance, message);
    // A folder window handles kMsgAddClip itself, but kMsgAddClipCopy gets here only in the root,
    // having been forwarded above.
    case kMsgAddClip:
    case kMsgAddClipCopy:
    case kMsgFileClipsGone:
    case kMsgHoldsClip:
    case kMsgShowClip:
    case kMsgDropUndo:
    case kMsgUndo:
    case kMsgUndoDone:
    case kMsgRemoveUnusedClips:
        return HandleEditMessage(window, instance, message);
    case kMsgClipDragOver:
    case kMsgItemsDragOver:
    case kMsgClipDrop:
    case kMsgItemsDrop:
    case kMsgItemsDropShared:
    case kMsgFinishCommentEdit:
        return HandleDropMessage(window, instance, message);
    case kMsgRunDialog1071:
        RunDialog1071(instance);
        return 0;
    default:
        return 0;
    }
}
