// The drop target frame: a thick inverted frame around the folder row that
// would receive a drop, or around the whole list. Drawing it twice at the
// same place removes it; dropHighlight remembers which one is shown.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

// Shows the frame for target (a row, kDropWholeList, or kNoDropTarget for none) and removes the previous one.
void MoveDropFrame(int16_t target, HWND window, WindowInstance* instance);
// Inverts the frame of a row or of the whole list once.
void ToggleDropFrame(int16_t target, HWND window, const WindowInstance* instance);
