// Adding entries (the part the first windows need).
#pragma once

#include <win16/windows.h>

// Tells the window's root that its document changed (window message 49 with 1).
void MarkModified(HWND window);
