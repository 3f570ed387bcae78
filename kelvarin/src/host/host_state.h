// The state of the running host that several parts of kelvarin share: the
// options it was started with, its permanent windows and the global block.
#pragma once

#include <kelvarin/host.h>

namespace kv {

// The host's instance (the owner of its dialog templates, icons and
// pictures, and of the main window) and the instance of its window classes.
constexpr HINSTANCE kHostInstance = 0x4B10;
constexpr HINSTANCE kClassInstance = 0x4B11;

struct HostState {
    bool started = false;
    HostOptions options;
    int failCountdown = 0;  // FailNthAllocation: the allocation at which this reaches 0 fails
    bool echoAlerts = false;
    HWND frameWindow = 0;
    HWND hideWindow = 0;
    HWND statWindow = 0;
    HWND clipWindow = 0;
    HMENU menuBar = 0;
    int16_t timeFormat = 0;  // SetTimeFormat's; 0 until set
    alignas(16) HostGlobals globals{};  // aligned, so its naturally placed fields are
};

HostState& Host();

}  // namespace kv
