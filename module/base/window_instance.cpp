#include "base/window_instance.h"

#include "base/host_library.h"

Handle InstanceHandle(HWND window) {
    Handle record = HostGetWindowData(window);
    if (!record || HostGetHandleSize(record) < static_cast<int32_t>(sizeof(HostWindowRecord))) return 0;
    LockedBlock<HostWindowRecord> data(record);
    return data->instance;
}

WindowInstance* GetInstance(HWND window) {
    Handle h = InstanceHandle(window);
    return h ? static_cast<WindowInstance*>(HostHandlePtr(h)) : nullptr;
}
