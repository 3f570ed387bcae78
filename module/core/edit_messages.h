// Host messages that edit a window's list: clips added by the host, clips and
// files gone, clip queries and reveal, undo, and removing unused clips
// (14, 15, 29, 38, 40, 106, 508, 10021, 524).
#pragma once

#include "base/window_instance.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

int16_t HandleEditMessage(HWND window, WindowInstance* instance, HandlerMessage* message);
