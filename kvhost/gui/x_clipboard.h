// The X clipboard of the desktop window: the host's Copy offered as
// text/uri-list and text, and files another program copied taken by Paste.
#pragma once

union SDL_Event;
struct SDL_Window;

namespace gui {

// Starts after the window exists; nothing happens off X11.
void StartXClipboard(SDL_Window* window);
void StopXClipboard();
// Takes the clipboard when the host's changed (call once per event round).
void FollowHostClipboard();
// A system event of SDL's (SDL_SYSWMEVENT): requests for what the window owns.
void HandleXClipboardEvent(const SDL_Event& event);

}  // namespace gui
