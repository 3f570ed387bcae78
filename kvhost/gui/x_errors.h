// X errors on the desktop's connections to the X server. Xlib ends the
// process on any error, and SDL's handler hands every error on to Xlib's
// after putting the screen back. Two requests may name a window that went
// away while the request was on its way, which is no fault of the program:
// an event sent to a window (SDL's wake-up of its own window, sent on a
// second connection, races the window's destruction at quit; the clipboard's
// answer to a program that asked and quit) and a property set on another
// program's window (the clipboard's data). BadWindow on those two is let
// pass; every other error goes on to the handler that was there before.
#pragma once

namespace gui {

// From when SDL has opened its connections until after it has closed them.
void StartXErrorFilter();
void StopXErrorFilter();

}  // namespace gui
