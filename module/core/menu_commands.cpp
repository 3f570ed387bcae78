#include "core/menu_commands.h"

// FIXME: the menu state and the commands are not built yet.
int16_t MenuState(HWND, WindowInstance*) { return 0; }
int16_t RunMenuCommand(HWND, WindowInstance*, HandlerMessage*) { return 0; }
