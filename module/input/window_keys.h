// The keys of a list window: picture sizes, delete, the construction window's
// command. They work whether the window itself or its list box has the focus.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

// A key-down that reaches the list window itself rather than its list box.
void HandleWindowKey(HWND window, UINT message, WPARAM key, LPARAM lParam, WindowInstance* instance);
// Runs the window's own command of a key-down; false for any other key.
bool RunWindowKey(HWND window, WPARAM key, WindowInstance* instance);
