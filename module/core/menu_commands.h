// The menu: which commands apply to a window now (message 12), and what each does (message 13).
#pragma once

#include "base/window_instance.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

// Message 12: enables, grays and checks the window's commands in the host's menu bar.
int16_t MenuState(HWND window, WindowInstance* instance);
// Message 13: runs command p1 of the record; the result is the command's.
int16_t RunMenuCommand(HWND window, WindowInstance* instance, HandlerMessage* message);
// The single clip on the host's clipboard (data of type CLIP), or -1.
int32_t ClipboardClip();
