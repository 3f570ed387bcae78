// Undo and redo of a window's last change.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

// Undo and redo (command 508, host message 10021): the list and its snapshot change places.
void UndoCommand(HWND window, WindowInstance* instance);
