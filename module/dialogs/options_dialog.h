// The window options dialog (command 579 and a right click on the caption).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

// True when the user applied a change.
bool RunOptionsDialog(HWND window, WindowInstance* instance);

// The position (from 0) of the first checked radio button among first to last, or 0 when none is.
int16_t CheckedRadio(HWND dialog, int16_t first, int16_t last);
// Where the picture of size button item is drawn: half a button width to its
// right, centred on it vertically, as large as picture.
RECT PictureRect(HWND dialog, int16_t item, int16_t picture);
