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
// SC_KEYMENU on a top-level window: character 0 (Alt or F10 alone) enters
// its menu bar with the first title lit; a letter opens the title that
// underlines it (a beep when none does); a space opens the control menu of
// the active document window within it, or its own, with the first item lit.
void TrackMenuKeys(HWND window, int character);
// The title whose popup is open, or -1.
int OpenTitle(HWND window);
// A Ctrl (or Ctrl+Shift) key named by an item of the window's menus: the
// window hears WM_INITMENU, then WM_COMMAND when the item is enabled. A key
// named in the control menu of the child window that holds the focus
// (Ctrl+F4) sends that child WM_SYSCOMMAND. true when the key named an item
// (the key is then used up).
bool TranslateMenuKey(HWND window, const MSG& msg);

}  // namespace w16::menus
