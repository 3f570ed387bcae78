// The desktop's sound for the clip viewer: an SDL audio device that pulls the
// viewer's sound (kv::PullViewerSound) on SDL's audio thread.
#pragma once

namespace gui {

// Opens and starts the device (SDL's audio is started here); false when the
// desktop has none, and the viewer then plays its pictures alone.
bool StartViewerSound();
void StopViewerSound();

}  // namespace gui
