// The undo snapshot of a window: a deep copy of its list before a change.
#pragma once

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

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
// Exchanges the contents of items and undoItems; the items handle stays.
// False, with nothing changed, when memory runs out.
bool SwapWithSnapshot(WindowInstance* instance);
