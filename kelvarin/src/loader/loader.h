// The loaded module's entry points as the host calls them.
#pragma once

#include <kelvarin/host.h>

namespace kv {

// A window type that the module's HDLR resources declare.
bool IsModuleType(TypeCode type);
// XNEW, XMESSAGE, XDISPOSE of the loaded module; 1 / 0 / 1 when no module is loaded.
uint8_t ModuleNew(const void* document, TypeCode type, HWND* windowOut);
int16_t ModuleMessage(HWND window, HandlerMessage* message);
uint8_t ModuleDispose(HWND window);

}  // namespace kv
