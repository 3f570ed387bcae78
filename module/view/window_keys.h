// Keys that reach the list window itself rather than its list box.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

void HandleWindowKey(HWND window, UINT message, WPARAM key, LPARAM lParam, WindowInstance* instance);
