// The desktop window of kvhost gui: an SDL window that shows the win16
// screen, zoomed by a whole factor, and turns the desktop's mouse, wheel,
// keys and text into input steps on win16's queue. It draws nothing of its
// own: what it shows is the screen surface, uploaded where it was damaged.
#pragma once

namespace gui {

struct DesktopOptions {
    int width = 1024;  // the screen, in win16 pixels
    int height = 720;
    int zoom = 1;
};

// Opens the window for the running win16 screen; false with the reason on stderr.
bool OpenDesktopWindow(const DesktopOptions& options);
void CloseDesktopWindow();
// Uploads the damaged part of the screen and shows it.
void PresentScreen();
// Shows the screen, then waits up to timeoutMs (0 only looks, -1 no limit)
// for desktop events and queues them as input steps. false once closed.
bool WaitForEvents(int timeoutMs);
int Zoom();

}  // namespace gui
