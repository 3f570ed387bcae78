// Clicks into a list window and the drag of its entries.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

// A click at point (the window's client coordinates); true when it was
// handled and must not reach the list box.
bool HandleClick(HWND window, HWND listBox, POINT point, WindowInstance* instance, bool rightButton);
// LBN_DBLCLK: opens the clip or folder under the pointer.
void OpenByDoubleClick(HWND window, WindowInstance* instance);
// Drags the selection from point (zone video or audio of row); always true.
// The window may be gone when it returns: check IsWindow before touching it.
bool RunDrag(HWND window, POINT point, int16_t zone, int16_t row, WindowInstance* instance);
