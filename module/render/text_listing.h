// The text listing of a window's tree (command 596).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <string>

// Asks for a file name (proposed: the document's name with the listing's
// extension) and writes the listing there; an alert says why it could not.
void ExportTextListing(HWND window, WindowInstance* instance);

// The listing of the tree: one line per entry in depth order, tab-separated:
// depth (0 for the window's own list), clip or folder, name, clip number,
// media file, the three comments. Tabs, line ends and backslashes in the
// texts are written \t, \n, \r and \\.
std::string TextListing(Handle items);
