// Host messages of drag and drop and the comment editor: something dragged
// over the window (6, 93), a clip dropped (8), entries dropped (94, 10206),
// finish the editor (101).
#pragma once

#include "base/window_instance.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

int16_t HandleDropMessage(HWND window, WindowInstance* instance, HandlerMessage* message);
