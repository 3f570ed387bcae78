// The undo snapshot of a window: a deep copy of its list before a change.
#pragma once

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>
#include <vector>

struct WindowInstance;

// Tells HIDE that every window's snapshot goes (105; the host sends each window 106).
void DropEveryUndo();
// Tells HIDE (105, which drops every window's snapshot), then copies items.
void TakeUndoSnapshot(uint16_t kind, WindowInstance* instance);
// Replaces this window's snapshot without telling the host.
void RetakeUndoSnapshot(uint16_t kind, WindowInstance* instance);
// The snapshot of a clip the host adds (messages 14 and 15), at a cost that
// does not grow with the tree: before the add, Begin releases the old
// snapshot and stands in an empty one without telling the host; after it,
// Note names the clip and the overflow folder made for it (0 for none).
// Complete makes the real snapshot when it is needed (Undo, a change that
// keeps the snapshot): a copy of the list without what the add placed.
void BeginHostAddUndo(uint16_t kind, WindowInstance* instance);
void NoteHostAdd(WindowInstance* instance, ClipId clip, Handle madeFolder);
// False, with the snapshot as it was, when memory runs out.
bool CompleteUndoSnapshot(WindowInstance* instance);
// The other windows of the window's tree (its root and the root's open
// folder windows) release their snapshots, without telling the host: a
// change the host made here without notice 105 supersedes them.
void DropOtherSnapshotsOfTree(HWND window);
// Releases the snapshot (host message 106).
void DropUndoSnapshot(WindowInstance* instance);

// A snapshot shares the lists of open folders: they stay the lists their
// windows show. A change that reaches into one of them (a copy the host
// asks for, placed beside its source; an addition that spills into an open
// overflow folder) keeps a copy of that list as it was beside the snapshot,
// and Undo exchanges the two.
struct ShownListCopy {
    Handle shown;  // the list an open folder window shows
    Handle copy;   // its undo copy (DuplicateItemList): as it was before the change, after an Undo as it was after
};
// Keeps shown, as it is now, with the window's snapshot, once per snapshot.
// Nothing to do without a snapshot, or for the window's own list. False when
// memory runs out.
bool KeepShownListForUndo(WindowInstance* instance, Handle shown);
// The copies kept with the snapshot.
std::vector<ShownListCopy> ShownListCopies(const WindowInstance* instance);
void PutShownListCopies(WindowInstance* instance, const std::vector<ShownListCopy>& copies);

// Exchanges the contents of items and undoItems, and of each kept shown
// list and its copy; the live handles stay. False, with nothing changed,
// when memory runs out.
bool SwapWithSnapshot(WindowInstance* instance);
