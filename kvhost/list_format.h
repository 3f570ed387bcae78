// The listing format of `kvhost list` (documented in job_list.cpp).
#pragma once

#include <kelvarin/kelvarin.h>

// The "#view" line of the window's view settings; false (said on stderr) when it gave none.
bool PrintViewLine(HWND window);
// Every entry of the tree under list, one line each.
void PrintTree(Handle top);
// The window's list, as the construction handler receives it (message 60), or 0.
Handle WindowList(HWND window);
