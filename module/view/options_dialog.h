// The window options dialog (command 579 and a right click on the caption).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

// True when the user applied a change.
bool RunOptionsDialog(HWND window, WindowInstance* instance);
