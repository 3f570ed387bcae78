// The main window's status line while the host is busy: a bar that moves
// with every busy step and a Cancel button that makes HostAbortRequested
// answer yes; the steps are also counted on a terminal (NoteBusyStep).
#pragma once

namespace gui {

// From now on the host's busy steps show in the main window.
void StartProgressLine();
// The work is over: the status line goes and what it covered is repainted.
void EndProgressLine();
void StopProgressLine();

}  // namespace gui
