// The module's exported entry points.
#pragma once

#include <kelvarin/kvx.h>
#include <win16/windows.h>

#include "model/list_item.h"
#include "input/window_proc.h"

// Declares the four exported functions through which windows are opened, closed and sent messages
// and the module is unloaded.
KVX_EXPORT uint8_t XNEW(const void* document, uint16_t reserved, TypeCode type, HWND* windowOut);
KVX_EXPORT uint8_t XDISPOSE(HWND window);
KVX_EXPORT int16_t WEP(int16_t exitCode);
KVX_EXPORT int16_t XMESSAGE(HWND window, HandlerMessage* message);
