// PROJWNDPROC: the window procedure of every list window, exported with the
// module's other entry points (core/entry_points.h).
#pragma once

#include <kelvarin/kvx.h>
#include <win16/windows.h>

KVX_EXPORT LRESULT PROJWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
