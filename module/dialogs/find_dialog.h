// The find dialog (command 557): names and comments searched across the tree.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

void RunFindDialog(HWND window, WindowInstance* instance);
