// A change of view mode or picture size: the layout and the rows rebuilt.
#pragma once

#include <win16/windows.h>

#include <cstdint>

// Applies viewMode m and viewSize s: rebuilds the layout and the rows, keeping the selection.
void ApplyViewChange(HWND window, int16_t viewMode, int16_t viewSize);
