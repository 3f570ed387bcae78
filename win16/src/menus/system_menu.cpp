// A window's system menu: the items of its control box. GetSystemMenu makes
// the window's own copy on first use, which the window (or its host) may
// change; choosing an item sends WM_SYSCOMMAND with the item's id.
#include "internal/window.h"

namespace {

struct SystemItem {
    UINT id;  // 0: a separator
    const char* text;
};

constexpr SystemItem kSystemItems[] = {
    {SC_RESTORE, "&Restore"},   {SC_MOVE, "&Move"}, {SC_SIZE, "&Size"},           {SC_MINIMIZE, "Mi&nimize"},
    {SC_MAXIMIZE, "Ma&ximize"}, {0, nullptr},       {SC_CLOSE, "&Close\tAlt+F4"},
};

}  // namespace

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    w16::Window* w = w16::GetWindowRecord(hwnd);
    if (!w) return 0;
    if (revert) {
        if (w->systemMenu) DestroyMenu(w->systemMenu);
        w->systemMenu = 0;
        return 0;
    }
    if (w->systemMenu) return w->systemMenu;
    HMENU menu = CreatePopupMenu();
    if (!menu) return 0;
    for (const SystemItem& item : kSystemItems) {
        if (item.id == 0) {
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenu(menu, MF_STRING, item.id, item.text);
        }
    }
    w->systemMenu = menu;
    return menu;
}
