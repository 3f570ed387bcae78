/*
 * Gives the host a small module made of the functions and tables here, and records how the host
 * uses its windows. Load resets the shared logs and passes in the entry points; Open then asks the
 * host for a window, which FakeNew builds. Messages go through FakeMessage to the test's reactions
 * until FakeDispose takes the window down.
 */
#include "support/fake_module.h"

#include <cstring>

namespace fake {
namespace {

constexpr const char* kClass = "FakeModuleWindow";

LRESULT FakeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCACTIVATE) Activations().push_back({window, wParam != 0});
    return DefWindowProc(window, message, wParam, lParam);
}

uint8_t FakeNew(const void*, uint16_t, TypeCode type, HWND* windowOut) {
    WNDCLASS wc{};
    wc.lpfnWndProc = FakeWindowProc;
    wc.hInstance = HostGetInstance();
    wc.lpszClassName = kClass;
    // Runs for every window; from the second on, the class already exists and registering it again
    // fails harmlessly, so the result is not checked.
    RegisterClass(&wc);
    HWND window = CreateWindow(kClass, "fake", WS_CHILD | WS_CAPTION | WS_THICKFRAME | WS_VISIBLE, 10, 10, 200, 120,
                               HostGetFrameWindow(), 0, HostGetInstance(), nullptr);
    if (!window) return 1;
    Handle record = HostNewWindowRecord(window);
    if (!record) {
        DestroyWindow(window);
        return 1;
    }
    auto* r = static_cast<HostWindowRecord*>(HostHandlePtr(record));
    // Signature and type are filled in before the window is registered, so the host's list does
    // not receive a window with an unfinished record.
    r->signature = kWindowSignature;
    r->windowType = type;
    HostRegisterWindow(window);
    *windowOut = window;
    return 0;
}

int16_t FakeMessage(HWND window, HandlerMessage* message) {
    // Logged before the reaction runs, so messages that a reaction sends to fake windows appear
    // after the one that caused them.
    Messages().push_back({window, message->code, message->p1});
    auto it = Reactions().find(message->code);
    return it == Reactions().end() ? 0 : it->second(window, message);
}

uint8_t FakeDispose(HWND window) {
    HostUnregisterWindow(window);
    // The record is found through the window, so it has to be freed before DestroyWindow.
    HostDisposeHandle(HostGetWindowData(window));
    DestroyWindow(window);
    ++Disposed();
    return 0;
}

int16_t FakeExit(int16_t) { return 1; }

uint8_t kTypeResource[32] = {0, 0, 'R', 'L', 'D', 'H'};
uint8_t kHandlerA[32] = {0, 0, 'T', 'S', 'T', 'A'};
uint8_t kHandlerB[32] = {0, 0, 'T', 'S', 'T', 'B'};

const KvxResource kResources[] = {
    {kResTYPE, kTypeResourceId, nullptr, kTypeResource, 32},
    {kResHDLR, kFirstHandlerId, nullptr, kHandlerA, 32},
    {kResHDLR, kFirstHandlerId + 1, nullptr, kHandlerB, 32},
    {0, 0, nullptr, nullptr, 0},
};

}  // namespace

std::vector<Received>& Messages() {
    static std::vector<Received> messages;
    return messages;
}

std::map<int32_t, std::function<int16_t(HWND, HandlerMessage*)>>& Reactions() {
    static std::map<int32_t, std::function<int16_t(HWND, HandlerMessage*)>> reactions;
    return reactions;
}

std::vector<Activation>& Activations() {
    static std::vector<Activation> activations;
    return activations;
}

int& Disposed() {
    static int disposed = 0;
    return disposed;
}

bool Load() {
    // Reactions are emptied too, so a test must set its own after Load, not before.
    Messages().clear();
    Reactions().clear();
    Activations().clear();
    Disposed() = 0;
    kv::ModuleInfo info;
    info.path = "(fake)";
    info.xnew = FakeNew;
    info.xmessage = FakeMessage;
    info.xdispose = FakeDispose;
    info.wep = FakeExit;
    info.windowProc = FakeWindowProc;
    return kv::LoadLinkedModule(info, kResources);
}

HWND Open(TypeCode type) {
    HWND window = 0;
    if (kv::OpenModuleWindow(type, nullptr, &window) != 0) return 0;
    return window;
}

}  // namespace fake
