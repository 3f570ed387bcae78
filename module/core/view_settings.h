// Making and applying a window's view settings (messages 50 and 51) and its
// stored preferences.
#pragma once

#include "base/window_instance.h"
#include "base/window_prefs.h"

#include <win16/windows.h>

constexpr int16_t kDefaultFrameRate = 30;

// A new 34-byte ViewSettings block the caller owns, or 0.
Handle MakeViewSettings(HWND window, const WindowInstance* instance);
// Applies a ViewSettings block; 0 changes nothing.
void ApplyViewSettings(HWND window, Handle settings, WindowInstance* instance);
// A WindowPrefs record of the window: its placement and view bits.
WindowPrefs MakeWindowPrefs(HWND window, const WindowInstance* instance);
// Sets frameRate (0 or less stands for the default) and ticksPerFrame.
void SetFrameRate(WindowInstance* instance, int32_t frameRate);
