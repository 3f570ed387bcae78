#include "view/options_dialog.h"

// FIXME: not built yet.
bool RunOptionsDialog(HWND, WindowInstance*) { return false; }
