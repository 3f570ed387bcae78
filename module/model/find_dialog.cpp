#include "model/find_dialog.h"

// FIXME: not built yet.
void RunFindDialog(HWND, WindowInstance*) {}
