// Where the window manager calls into the controls and dialogs part of win16.
#pragma once

namespace w16 {

// Registers the predefined classes: "listbox", "edit", "button", "static" and the dialog class.
void RegisterSystemControlClasses();
// Called on every PeekMessage: lets the dialog driver act for modeless dialogs.
void DialogDriverPoll();
// Forgets the state of controls and dialogs (scripts, runs, clipboard) when win16 stops.
void ResetControlsState();

}  // namespace w16
