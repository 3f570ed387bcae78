// Removing entries: one record, the confirmed selection, the clips the
// construction window does not use, and the clips of a file the host gave up.
#pragma once

#include "base/window_instance.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

// Host string list 1007: the confirmations of a deletion.
constexpr int16_t kRemoveUsedClip = 1;
constexpr int16_t kRemoveUsedClips = 36;
constexpr int16_t kRemoveFolders = 58;

void RemoveItemAt(int16_t index, HWND window, WindowInstance* instance);
// True when done, false when the user cancelled.
bool DeleteSelection(HWND window, WindowInstance* instance);
void RemoveClipsNotInUse(HWND window, WindowInstance* instance);
void RemoveClipsOfFile(FileRef file, HWND window, WindowInstance* instance);
