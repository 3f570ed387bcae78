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
// The other windows of the window's tree (its root and the root's open
// folder windows) release their snapshots, without telling the host: a
// change the host made here without notice 105 supersedes them.
void DropOtherSnapshotsOfTree(HWND window);
// Releases the snapshot (host message 106).
void DropUndoSnapshot(WindowInstance* instance);
// Exchanges the contents of items and undoItems; the items handle stays.
// False, with nothing changed, when memory runs out.
bool SwapWithSnapshot(WindowInstance* instance);
// Undo and redo (command 508, host message 10021): the list and its snapshot change places.
void UndoCommand(HWND window, WindowInstance* instance);
