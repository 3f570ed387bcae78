#include "view/drop_messages.h"

// FIXME: not built yet.
int16_t HandleDropMessage(HWND, WindowInstance*, HandlerMessage*) { return 0; }
