// Selecting entries by their first letter.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

// A letter selects the next entry with that initial, or the first after it; true when the key was used.
// A character beyond ASCII comes as its UTF-8 bytes, one call a byte: a byte of an unfinished character is used.
bool TypeAhead(HWND listBox, WindowInstance* instance, WPARAM key);
// True when row lies within the list box's visible rows.
bool RowVisible(int16_t row, HWND listBox);
