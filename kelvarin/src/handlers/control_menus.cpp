// The control menus of the module's windows: each window's system menu (its
// control box) holds the items of the module's menu named after the
// window's type ("PROJ", "LIBR", "FOLD"). An item that is the module's
// command rather than the window manager's (an id below the SC_ range)
// reaches the window as the menu bar's commands do, as message 13.
#include "handlers/handlers.h"

#include "core/window_list.h"

#include <kelvarin/host.h>
#include <kelvarin/messages.h>

namespace kv {
namespace {

constexpr UINT kFirstSystemCommand = 0xF000;  // SC_SIZE, the lowest of the window manager's own
constexpr int kItemText = 128;

}  // namespace

void InstallControlMenu(HWND window) {
    const TypeCode type = ModuleWindowType(window);
    if (type == 0) return;
    const char name[5] = {static_cast<char>(type >> 24), static_cast<char>(type >> 16), static_cast<char>(type >> 8),
                          static_cast<char>(type), '\0'};
    const KvxResource* resource = FindModuleResource(kResMENU, 0, name);
    if (!resource || !resource->data) return;
    HMENU loaded = LoadMenuIndirect(resource->data);
    if (!loaded) return;
    HMENU system = GetSystemMenu(window, FALSE);
    if (system) {
        while (GetMenuItemCount(system) > 0) DeleteMenu(system, 0, MF_BYPOSITION);
        for (int i = 0; i < GetMenuItemCount(loaded); ++i) {
            const UINT state = GetMenuState(loaded, static_cast<UINT>(i), MF_BYPOSITION);
            if (state & MF_SEPARATOR) {
                AppendMenu(system, MF_SEPARATOR, 0, nullptr);
                continue;
            }
            if (state & MF_POPUP) continue;  // a control menu has no submenus
            char text[kItemText] = "";
            GetMenuString(loaded, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            AppendMenu(system, MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED)), GetMenuItemID(loaded, i),
                       text);
        }
    }
    DestroyMenu(loaded);
}

bool RunControlMenuCommand(HWND window, WPARAM command) {
    if (!IsModuleWindow(window) || (command & 0xFFF0) >= kFirstSystemCommand) return false;
    HostSendWindowMessage(window, kMsgMenuCommand, static_cast<int32_t>(command), 0, 0, 0);
    return true;
}

}  // namespace kv
