// The replacement window procedure of every list window's list box.
#pragma once

#include <win16/windows.h>

LRESULT ItemListBoxProc(HWND listBox, UINT message, WPARAM wParam, LPARAM lParam);
