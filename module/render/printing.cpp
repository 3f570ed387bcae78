#include "render/printing.h"

// FIXME: not built yet.
void PrintItemList(HWND, WindowInstance*) {}
