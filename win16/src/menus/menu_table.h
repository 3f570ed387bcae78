// The live menus of win16: a menu bar or popup holds items; an item is a
// command (an id), a separator or a popup (a menu of its own, destroyed with
// its parent).
#pragma once

#include <win16/windows.h>

#include <string>
#include <vector>

namespace w16::menus {

struct MenuItem {
    UINT flags = 0;     // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP, MF_SEPARATOR
    UINT id = 0;        // command id; unused for a popup
    HMENU popup = 0;    // MF_POPUP: the submenu
    std::string text;
};

struct Menu {
    bool isPopup = false;
    std::vector<MenuItem> items;
};

// The menu behind a handle, or null.
Menu* FindMenu(HMENU menu);
HMENU NewMenu(bool popup);
void DestroyAllMenus();
int MenuCount();

}  // namespace w16::menus
