/*
 * Puts OnXError in front of the process-wide Xlib error handler and keeps the replaced one, so it
 * can be passed errors and put back.
 */
#include "gui/x_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace gui {
namespace {

using XErrorProc = int (*)(Display*, XErrorEvent*);

XErrorProc previous = nullptr;
bool started = false;

int OnXError(Display* display, XErrorEvent* error) {
    const bool goneWindow =
        error->error_code == BadWindow && (error->request_code == X_SendEvent || error->request_code == X_ChangeProperty);
    if (goneWindow) return 0;
    return previous ? previous(display, error) : 0;
}

}  // namespace

void StartXErrorFilter() {
    // A second start would save OnXError as its own predecessor, and passing an error on would
    // never end.
    if (started) return;
    previous = XSetErrorHandler(OnXError);
    started = true;
}

void StopXErrorFilter() {
    if (!started) return;
    XSetErrorHandler(previous);
    previous = nullptr;
    started = false;
}

}  // namespace gui
