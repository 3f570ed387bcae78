// The text listing of a window's tree (command 596).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

void ExportTextListing(HWND window, WindowInstance* instance);
