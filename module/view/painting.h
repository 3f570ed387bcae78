// Painting the header, refilling the rows, and what follows a selection change.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

void PaintHeader(HWND window, HDC dc, WindowInstance* instance);
// Deletes every row of the list box and inserts one row per record of items.
void FillRows(HWND window, WindowInstance* instance);
// Tells the host's status display which clip is selected (STAT 44).
void ShowSelectionStatus(HWND window);
