#include "gui/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <atomic>

namespace gui {
namespace {

using XErrorProc = int (*)(Display*, XErrorEvent*);

XErrorProc previous = nullptr;
bool started = false;
std::atomic<int> forgiven{0};

int OnXError(Display* display, XErrorEvent* error) {
    const bool goneWindow =
        error->error_code == BadWindow && (error->request_code == X_SendEvent || error->request_code == X_ChangeProperty);
    if (goneWindow) {
        ++forgiven;
        return 0;
    }
    return previous ? previous(display, error) : 0;
}

}  // namespace

void StartXErrorFilter() {
    if (started) return;
    previous = XSetErrorHandler(OnXError);
    started = true;
    forgiven = 0;
}

void StopXErrorFilter() {
    if (!started) return;
    XSetErrorHandler(previous);
    previous = nullptr;
    started = false;
}

int ForgivenXErrors() { return forgiven; }

}  // namespace gui
