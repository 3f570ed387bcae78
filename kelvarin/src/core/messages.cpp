// Handler messages: to the frontmost window of a type, or to one window. A
// module window answers through the module's XMESSAGE, a host window through
// its handler; either runs before the send returns, so handlers nest.
#include "core/window_list.h"

#include "handlers/handlers.h"
#include "loader/loader.h"

int16_t HostSendWindowRecordMessage(HWND window, HandlerMessage* message) {
    if (!message || !window || !IsWindow(window)) return 0;
    if (kv::IsModuleWindow(window)) return kv::ModuleMessage(window, message);
    if (kv::HostHandlerProc handler = kv::HostHandlerOf(window)) return handler(window, message);
    return 0;
}

int16_t HostSendWindowMessage(HWND window, int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    HandlerMessage message{code, p1, p2, p3, p4};
    return HostSendWindowRecordMessage(window, &message);
}

int16_t HostSendHandlerMessage(TypeCode type, int32_t code, intptr_t p1, intptr_t p2, intptr_t p3, intptr_t p4) {
    HandlerMessage message{code, p1, p2, p3, p4};
    HWND window = HostFindHandlerWindow(type);
    if (window) return HostSendWindowRecordMessage(window, &message);
    // The host's handlers answer even when they have no window open.
    if (kv::HostHandlerProc handler = kv::HandlerForType(type)) return handler(0, &message);
    return 0;
}
