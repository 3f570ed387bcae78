// The undo snapshot of a window: a copy of its list taken before a change
// (DuplicateItemList, released only with DisposeItemList).
#include "model/undo.h"

#include "base/window_instance.h"
#include "model/item_list.h"

#include <cassert>
#include <cstring>
#include <vector>

namespace {

void ForgetHostAdd(WindowInstance* instance) {
    if (instance->undoAddedClip) HostDisposeClip(instance->undoAddedClip);
    instance->undoAddPending = 0;
    instance->undoAddedClip = 0;
    instance->undoAddedFolder = 0;
}

void ReleaseShownListCopies(WindowInstance* instance) {
    for (const ShownListCopy& kept : ShownListCopies(instance)) DisposeItemList(kept.copy);
    if (instance->undoShownLists) HostDisposeHandle(instance->undoShownLists);
    instance->undoShownLists = 0;
}

void ReleaseSnapshot(WindowInstance* instance) {
    if (instance->undoItems) DisposeItemList(instance->undoItems);
    instance->undoItems = 0;
    instance->undoRedo = 0;
    ForgetHostAdd(instance);
    ReleaseShownListCopies(instance);
}

// The indices from the top list down to the first record that matches,
// through closed folders only: an open folder's list is the live one in the
// copy too, so what lies in it is never part of a snapshot.
template <typename Match>
bool FindInOwnedLists(Handle top, Match match, std::vector<int16_t>* path) {
    struct Frame {
        Handle list;
        int16_t next;
    };
    std::vector<Frame> frames{{top, 0}};
    while (!frames.empty()) {
        Frame& frame = frames.back();
        ListItem item;
        if (!ReadRecord(frame.list, frame.next, &item)) {
            frames.pop_back();
            continue;
        }
        ++frame.next;
        if (match(item)) {
            path->clear();
            for (const Frame& f : frames) path->push_back(static_cast<int16_t>(f.next - 1));
            return true;
        }
        if (IsFolder(item) && item.folderWindow == 0 && item.subItems) frames.push_back({Handle{item.subItems}, 0});
    }
    return false;
}

// Takes the record at path out of an undo copy and releases what it owns there.
void RemoveFromCopy(Handle copy, const std::vector<int16_t>& path) {
    Handle list = copy;
    ListItem item;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        if (!ReadRecord(list, path[i], &item) || !item.subItems) return;
        list = item.subItems;
    }
    if (!ReadRecord(list, path.back(), &item) || HostRemoveRecord(path.back(), list, kListItemSize) != kErrNone) return;
    DisposeCopiedRecord(item);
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

void BeginHostAddUndo(uint16_t kind, WindowInstance* instance) {
    if (!instance) return;
    ReleaseSnapshot(instance);
    instance->undoItems = HostNewHandle(0);
    instance->undoAction = kind;
    instance->undoAddPending = instance->undoItems ? 1 : 0;
}

void NoteHostAdd(WindowInstance* instance, ClipId clip, Handle madeFolder) {
    if (!instance || !instance->undoAddPending) return;
    if (instance->undoAddedClip) HostDisposeClip(instance->undoAddedClip);
    instance->undoAddedClip = clip;
    if (clip) HostRetainClip(clip);
    instance->undoAddedFolder = madeFolder;
}

std::vector<ShownListCopy> ShownListCopies(const WindowInstance* instance) {
    const Handle block = instance ? instance->undoShownLists : 0;
    std::vector<ShownListCopy> copies(block ? static_cast<size_t>(HostGetHandleSize(block)) / sizeof(ShownListCopy) : 0);
    if (!copies.empty()) std::memcpy(copies.data(), HostHandlePtr(block), copies.size() * sizeof(ShownListCopy));
    return copies;
}

void PutShownListCopies(WindowInstance* instance, const std::vector<ShownListCopy>& copies) {
    // The block never grows here, so writing it cannot fail.
    assert(instance->undoShownLists &&
           static_cast<size_t>(HostGetHandleSize(instance->undoShownLists)) == copies.size() * sizeof(ShownListCopy));
    std::memcpy(HostHandlePtr(instance->undoShownLists), copies.data(), copies.size() * sizeof(ShownListCopy));
}

bool KeepShownListForUndo(WindowInstance* instance, Handle shown) {
    if (!instance || !instance->undoItems || !shown || shown == instance->items) return true;
    std::vector<ShownListCopy> copies = ShownListCopies(instance);
    for (const ShownListCopy& kept : copies) {
        if (kept.shown == shown) return true;
    }
    const Handle copy = DuplicateItemList(shown);
    if (!copy) return false;
    const ShownListCopy kept{shown, copy};
    const int32_t size = static_cast<int32_t>((copies.size() + 1) * sizeof(ShownListCopy));
    if (!instance->undoShownLists) {
        instance->undoShownLists = HostNewHandleFromData(&kept, size);
        if (instance->undoShownLists) return true;
    } else if (HostSetHandleSize(instance->undoShownLists, size) == kErrNone) {
        std::memcpy(static_cast<uint8_t*>(HostHandlePtr(instance->undoShownLists)) + size - sizeof kept, &kept, sizeof kept);
        return true;
    }
    DisposeItemList(copy);
    return false;
}

bool CompleteUndoSnapshot(WindowInstance* instance) {
    if (!instance || !instance->undoAddPending) return true;
    Handle copy = DuplicateItemList(instance->items);
    if (!copy) return false;
    // The folder made for the clip holds it, so it goes in its place.
    std::vector<int16_t> path;
    const Handle folder = instance->undoAddedFolder;
    const ClipId clip = instance->undoAddedClip;
    bool found = folder && FindInOwnedLists(
                               instance->items,
                               [&](const ListItem& item) { return IsFolder(item) && item.subItems == folder; }, &path);
    if (!found && clip) {
        found = FindInOwnedLists(
            instance->items, [&](const ListItem& item) { return IsClip(item) && item.clipId == clip; }, &path);
    }
    if (found) RemoveFromCopy(copy, path);
    DisposeItemList(instance->undoItems);
    instance->undoItems = copy;
    ForgetHostAdd(instance);
    return true;
}
