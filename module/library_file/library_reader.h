// Reading a library file into a new library window.
#pragma once

#include <kelvarin/kelvarin.h>

struct WindowInstance;

// Fills the window from the library file of fileRef: the media files become
// file references, the clips host clips, the item tree the records of
// itemList (the window's empty list); the view settings go to the window
// (message 51) and the stored placement moves it. Missing media files are
// looked for and, failing that, the user is asked. Whatever was read stays
// even when the result is an error, which the reader has already shown
// (alert 5 of list 1007). A file that is not a library opens nothing, with
// no alert. Media files that stay missing are kept offline with their clips
// and entries. When anything of the file did not reach the window (an error,
// entries or files left out, not a library), HIDE hears of it
// (kMsgReadingIncomplete), so that a save over the file asks first.
// instance gives the frame rate at which markers are checked.
HostErr ReadLibraryFile(HWND window, FileRef fileRef, Handle itemList, const WindowInstance* instance);
