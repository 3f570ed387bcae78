/*
 * Finds a window's instance through its host record, and holds back the disposal of blocks while
 * calls into the module are running. ModuleEntry counts nested calls in one shared state;
 * DisposeWhenModuleReturns queues blocks there while the count is above zero, and the outermost
 * ModuleEntry frees them as it ends.
 */
#include "base/window_instance.h"

#include "base/host_library.h"

#include <vector>

namespace {

struct EntryState {
    int depth = 0;
    std::vector<Handle> deferred;  // blocks of windows closed inside the current call
};

EntryState& Entries() {
    static EntryState state;
    return state;
}

}  // namespace

Handle InstanceHandle(HWND window) {
    Handle record = HostGetWindowData(window);
    // A block too small for the record is treated as no record, so the read below stays inside it.
    if (!record || HostGetHandleSize(record) < static_cast<int32_t>(sizeof(HostWindowRecord))) return 0;
    LockedBlock<HostWindowRecord> data(record);
    return data->instance;
}

WindowInstance* GetInstance(HWND window) {
    Handle h = InstanceHandle(window);
    return h ? static_cast<WindowInstance*>(HostHandlePtr(h)) : nullptr;
}

ModuleEntry::ModuleEntry() { ++Entries().depth; }

ModuleEntry::~ModuleEntry() {
    EntryState& state = Entries();
    if (--state.depth > 0) return;
    std::vector<Handle> blocks;
    // The queue is emptied before the first disposal, so the loop walks a list that nothing else
    // can change.
    blocks.swap(state.deferred);
    for (Handle block : blocks) HostDisposeHandle(block);
}

void DisposeWhenModuleReturns(Handle block) {
    if (!block) return;
    EntryState& state = Entries();
    if (state.depth > 0) {
        state.deferred.push_back(block);
    } else {
        HostDisposeHandle(block);
    }
}
