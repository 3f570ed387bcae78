#include "core/edit_messages.h"

// FIXME: not built yet.
int16_t HandleEditMessage(HWND, WindowInstance*, HandlerMessage*) { return 0; }
