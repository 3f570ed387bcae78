// Printing a window's list (command 546).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

void PrintItemList(HWND window, WindowInstance* instance);
