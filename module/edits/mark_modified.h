// The root window of a tree is told that its document changed.
#pragma once

#include <win16/windows.h>

// Tells the window's root that its document changed (window message 49 with 1).
void MarkModified(HWND window);
