// Adding entries: capacity and the overflow folder, the host's consent, and
// copies of clips placed next to their source.
#include "model/adding.h"

#include "base/host_library.h"
#include "model/folders.h"
#include "model/item_list.h"
#include "model/item_texts.h"
#include "view/comment_editor.h"
#include "layout/layout.h"
#include "view/painting.h"
#include "view/selection.h"

#include <cstring>

namespace {


void HostString(int16_t index, char* text) { HostGetIndString(text, kAddingStrings, index); }

// The block holds the characters without a final NUL. Null or empty text gives a block of size 0,
// so a result of 0 means that the allocation failed.
Handle TextBlock(const char* text) {
    if (!text || !*text) return HostNewHandle(0);
    return HostNewHandleFromData(text, static_cast<int32_t>(std::strlen(text)));
}

void InvalidateRows(HWND window) {
    if (HWND listBox = ListBoxOf(window)) InvalidateRect(listBox, nullptr, FALSE);
}

// The clip record a new entry starts from; 0 comments when the block cannot be made.
bool NewClipRecord(ClipId clip, const char* comment, ListItem* record) {
    std::memset(record, 0, sizeof *record);
    record->clipId = clip;
    record->recordFlags = kRecordFlagFull;
    record->comments = TextBlock(comment);
    return record->comments != 0;
}

// Steps 2 to 4 of adding a clip: the host's consent, its media facts and the slot by name.
bool AskAndPlace(ClipId clip, int16_t hostValue, Handle list, int16_t* slot) {
    // An answer of 0 is a refusal. The clip reference is given up here, so a caller that gets
    // false must not dispose of the clip again.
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
    *slot = FindNameSlot(name, list);
    return true;
}

}  // namespace

// Takes over what the record owns: it ends up in list, in the overflow folder, or released when
// memory runs out. The caller must not release it afterwards. A full list passes the record on by
// calling this function again for the overflow folder's list.
void InsertItem(const ListItem& record, Handle list, int16_t index, HWND window, WindowInstance* instance) {
    WindowInstance* shown = window ? GetInstance(window) : nullptr;
    if (!shown) shown = instance;
    // Without walkNested this counts the clips and folders of this one list, not what the folders
    // hold.
    int16_t count = CountItems(walkFolders, list);

    char overflowName[256];
    HostString(kOverflowFolderName, overflowName);
    Handle overflowList = 0;
    HWND overflowWindow = 0;
    // Below the capacity the overflow folder changes nothing: no search for it.
    bool overflowExists = count >= kListCapacity && FindFolderByName(overflowName, list, window, FolderMatch::OwnList,
                                                                     nullptr, &overflowList, &overflowWindow);
    // The overflow folder is itself a record of this list, so the limit depends on whether it is
    // there.
    int16_t limit = overflowExists ? kListCapacityWithOverflow : kListCapacity;

    bool grew = false;
    int16_t placedAt = index;
    if (count < limit) {
        if (HostInsertRecord(index, list, kListItemSize, &record) != kErrNone) {
            // No room for the record: what it owns goes with it.
            ReleaseItemContents(record);
            return;
        }
        grew = true;
        // An index past the end stands for appending: with 12 records before the insertion, the
        // new one is at 12.
        if (placedAt > count) placedAt = count;
    } else {
        // If no live window shows the overflow list, target stays the current window. The nested
        // call then sees that its list is not the one shown and leaves the rows alone.
        HWND target = window;
        if (!overflowExists) {
            overflowList = AppendNewFolder(overflowName, list);
            // A newly made overflow folder adds one row to this list, at its end; the record
            // itself goes inside it.
            grew = overflowList != 0;
            placedAt = count;
        } else if (HWND open = LiveFolderWindow(overflowWindow, overflowList)) {
            target = open;
        }
        if (!overflowList) {
            ReleaseItemContents(record);
            return;
        }
        // The nested call applies the same capacity test, so an overflow list that is full gets an
        // overflow folder of its own.
        InsertItem(record, overflowList, index, target, instance);
        // Messages sent by the nested call can lead to the window being closed, so it is checked
        // before further use.
        if (window && !IsWindow(window)) return;
    }

    if (shown && window && list == shown->items) {
        HWND listBox = ListBoxOf(window);
        // Every row is added with the same value, 1, so adding it at the end is enough wherever
        // the record went; the whole box is repainted below.
        if (grew && listBox) SendMessage(listBox, LB_INSERTSTRING, static_cast<WPARAM>(-1), 1);
        ClearRowSelection(window);
        if (listBox) SendMessage(listBox, LB_SETSEL, TRUE, placedAt);
        if (listBox) InvalidateRect(listBox, nullptr, FALSE);
        ReadRowSelection(window, list);
    }
    if (window && shown) {
        // The header counts the shown list only.
        if (list == shown->items) PaintHeader(window, 0, shown);
        if (shown->parentWindow) HostSendWindowMessage(shown->parentWindow, kMsgFolderChanged, window, 0, 0, 0);
        MarkModified(window);
    }
}

// Returns the new folder's empty nested list, ready to be filled, not its record. On failure it
// returns 0 with the blocks it made disposed of. The name is stored with its NUL, unlike comment
// text, and a null name leaves folderName at 0.
Handle AppendNewFolder(const char* name, Handle list) {
    ListItem folder{};
    folder.recordFlags = kRecordFlagFull;
    folder.kind = kKindFolder;
    folder.comments = HostNewHandle(0);
    folder.subItems = HostNewHandle(0);
    if (name) folder.folderName = HostNewHandleFromData(name, static_cast<int32_t>(std::strlen(name) + 1));
    if (!folder.comments || !folder.subItems || (name && !folder.folderName) ||
        HostInsertRecord(kAppendIndex, list, kListItemSize, &folder) != kErrNone) {
        HostDisposeHandle(folder.comments);
        HostDisposeHandle(folder.subItems);
        HostDisposeHandle(folder.folderName);
        return 0;
    }
    return folder.subItems;
}

// Takes over one reference to the clip. True means that the clip was refused or its record could
// not be made, and the reference is then already given up. False also covers a window that closed
// during the insertion.
bool AddClipToWindow(ClipId clip, Handle list, int16_t hostValue, const char* comment, HWND window,
                     WindowInstance* instance) {
    CloseCommentEditor(window, instance);
    int16_t slot = 0;
    if (!AskAndPlace(clip, hostValue, list, &slot)) return true;
    ListItem record;
    if (!NewClipRecord(clip, comment, &record)) {
        HostDisposeClip(clip);
        return true;
    }
    InsertItem(record, list, slot, window, instance);
    if (!IsWindow(window)) return false;
    WindowInstance* shown = GetInstance(window);
    // The slot is a row number only while the window shows this very list.
    if (shown && list == shown->items) SelectRow(slot, true, window, shown);
    int16_t frameRate = shown ? shown->frameRate : (instance ? instance->frameRate : 0);
    HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, clip, 0, 0, frameRate);
    return false;
}

// The windowless counterpart of AddClipToWindow, with the same meaning of the result. It does no
// capacity check, uses no overflow folder and repaints nothing, so refreshing is left to the
// caller.
bool AddClipToList(ClipId clip, int16_t hostValue, Handle list, const char* comment) {
    int16_t slot = 0;
    if (!AskAndPlace(clip, hostValue, list, &slot)) return true;
    ListItem record;
    if (!NewClipRecord(clip, comment, &record) ||
        HostInsertRecord(slot, list, kListItemSize, &record) != kErrNone) {
        // Both failures meet here: comments is 0 if the record could not be made, and a block to
        // give back if the insertion failed.
        HostDisposeHandle(record.comments);
        HostDisposeClip(clip);
        return true;
    }
    return false;
}

ClipId AddClip(ClipId clip, int16_t hostValue, const char* comment, HWND window, WindowInstance* instance) {
    ShowWindow(window, SW_SHOWNORMAL);
    if (ContainsClip(clip, instance)) return static_cast<ClipId>(AddClipCopy(clip, hostValue, true, window));
    // The list needs a reference of its own; AddClipToWindow gives it up again if the clip is
    // refused.
    HostRetainClip(clip);
    AddClipToWindow(clip, instance->items, hostValue, comment, window, instance);
    return clip;
}

// Settles the target list and window first, then duplicates the clip and adds the copy. The target
// starts as the window's own list, moves to the list holding the source if nearSource is set, and
// then to the collecting folder if that option is on. A targetWindow of 0 means that no window
// serves the target list. Returns the copy's id, or -1 on failure.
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
            targetWindow = LiveFolderWindow(shownBy, list) ? shownBy : (list == ownList ? window : 0);
        }
    }

    char comment[256] = {};
    if (found && instance->addCommentOption) HostString(kCopyComment, comment);
    char collectName[256];
    HostString(kCollectFolderName, collectName);
    bool collect = found && instance->addFolderOption;
    // A source that already lies in the collecting folder gets its copy beside it, not in another
    // such folder nested inside.
    if (collect && targetWindow != window) {
        char holder[kNameBufferSize];
        if (FolderNameOfList(ownList, targetList, holder) && HostTextEqual(holder, collectName)) collect = false;
    }
    if (collect) {
        Handle list = 0;
        HWND shownBy = 0;
        if (FindFolderByName(collectName, ownList, window, FolderMatch::OwnList, nullptr, &list, &shownBy)) {
            targetList = list;
            targetWindow = LiveFolderWindow(shownBy, list);
        } else if (targetWindow) {
            TempHandle name(HostNewHandleFromData(collectName, static_cast<int32_t>(std::strlen(collectName) + 1)));
            // targetWindow stays the window of the outer list while targetList becomes the new
            // folder's list, so the later insertion leaves that window's rows alone.
            Handle made = name ? CreateFolderList(name.get(), targetWindow, GetInstance(targetWindow)) : 0;
            if (!IsWindow(window)) return -1;
            // If the folder could not be made, the copy goes next to its source instead.
            if (made) targetList = made;
        } else if (Handle made = AppendNewFolder(collectName, targetList)) {
            targetList = made;
        }
    }

    // Duplicating comes after the target is settled, so the earlier returns have no copy to
    // release.
    ClipId copy = HostDuplicateClip(clip);
    if (!copy) return -1;
    int32_t result = copy;
    if (targetWindow) {
        // With this flag on the source, the copy's id is returned without the copy being put in a
        // list.
        if (!(HostGetClipFlags(clip) & kClipCopyNotAdded)) {
            if (AddClipToWindow(copy, targetList, hostValue, comment[0] ? comment : nullptr, targetWindow,
                                GetInstance(targetWindow))) {
                result = -1;
            }
        }
    } else {
        if (AddClipToList(copy, hostValue, targetList, comment[0] ? comment : nullptr)) result = -1;
        HWND root = GetRootWindow(window);
        WindowInstance* rootInstance = GetInstance(root);
        HWND holderWindow = 0;
        // The search starts at the root window's list, as the folder need not lie below this
        // window.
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
    // Adding may have closed the window. The search now asks for the list containing the
    // collecting folder, so that the window showing the folder's row is repainted.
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

bool ContainsClip(ClipId clip, const WindowInstance* instance) {
    if (!instance) return false;
    // Closed and open folders alike are searched, at any depth.
    ItemWalk walk(instance->items, walkFolders | walkNested);
    ListItem item;
    while (walk.Next(&item)) {
        if (IsClip(item) && item.clipId == clip) return true;
    }
    return false;
}

// Returning true from the callback reports a match. The outputs may be null and are written only
// when the clip is found.
bool FindClipList(ClipId clip, Handle list, HWND window, Handle* listOut, HWND* windowOut) {
    return SearchLists(list, window, [&](Handle searched, HWND shownBy) {
        int16_t count = RecordCount(searched);
        for (int16_t i = 0; i < count; ++i) {
            ListItem item;
            if (!ReadRecord(searched, i, &item)) break;
            if (IsClip(item) && item.clipId == clip) {
                if (listOut) *listOut = searched;
                if (windowOut) *windowOut = shownBy;
                return true;
            }
        }
        return false;
    });
}
