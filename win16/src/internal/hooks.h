// Where the window manager and the controls and dialogs part of win16 meet.
#pragma once

#include <win16/windows.h>

namespace w16 {

// ---------------------------------------------------------------------------
// Implemented by controls and dialogs; called by the window manager
// ---------------------------------------------------------------------------

// Registers the predefined classes: "listbox", "edit", "button", "static" and the dialog class.
void RegisterSystemControlClasses();
// Called on every PeekMessage: lets the dialog driver act for modeless dialogs.
void DialogDriverPoll();
// Forgets the state of controls and dialogs (scripts, runs, clipboard) when win16 stops.
void ResetControlsState();
// Menus alive now (CreateMenu, CreatePopupMenu, LoadMenuIndirect), for the census.
int LiveMenuCount();

// ---------------------------------------------------------------------------
// Implemented by the window manager; called by controls and dialogs
// ---------------------------------------------------------------------------

// The template a host registered under its instance with RegisterDialogTemplate,
// or null. A name that is not a number (IS_INTRESOURCE false) finds nothing.
const DialogTemplate* FindDialogTemplate(HINSTANCE instance, LPCSTR name);

}  // namespace w16
