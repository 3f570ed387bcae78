// A tiny module of the tests' own, linked in: two window types whose windows
// record every message they get. Its XMESSAGE can be given a reaction per
// code, so a test can make a handler send messages while it handles one.
#pragma once

#include <kelvarin/host.h>

#include <functional>
#include <map>
#include <vector>

namespace fake {

constexpr TypeCode kTypeA = KvCode("TSTA");
constexpr TypeCode kTypeB = KvCode("TSTB");

struct Received {
    HWND window;
    int32_t code;
    intptr_t p1;
};

// Every message the fake windows got, in order.
std::vector<Received>& Messages();
// What a window does for a code: its answer (and anything it does meanwhile).
std::map<int32_t, std::function<int16_t(HWND, HandlerMessage*)>>& Reactions();
// WM_NCACTIVATE as the fake windows got it.
struct Activation {
    HWND window;
    bool active;
};
std::vector<Activation>& Activations();
// How many windows XDISPOSE closed.
int& Disposed();

bool Load();
// Opens a window of the type through the host, as the File menu does.
HWND Open(TypeCode type);

}  // namespace fake
