// Choosing from a menu bar with the pointer or the keys, and the keys named
// in menu items ("Save\tCtrl+S") that choose them without opening the menu.
#pragma once

#include <win16/windows.h>

namespace w16::menus {

// Runs the menus of the window's menu bar from a press at the screen point
// until a command is chosen (posted as WM_COMMAND) or the menus close.
void TrackMenuBar(HWND window, POINT screen);
// Runs the window's system menu (GetSystemMenu) from its control box; the
// chosen item is posted as WM_SYSCOMMAND with its id.
void TrackSystemMenu(HWND window);
// The title whose popup is open, or -1.
int OpenTitle(HWND window);
// A Ctrl (or Ctrl+Shift) key named by an item of the window's menus: the
// window hears WM_INITMENU, then WM_COMMAND when the item is enabled. true
// when the key named an item (the key is then used up).
bool TranslateMenuKey(HWND window, const MSG& msg);

}  // namespace w16::menus
