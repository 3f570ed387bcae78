/*
 * Answers a drag with true at once, whatever its arguments.
 */
#include "view/mouse.h"

bool RunDrag(HWND, POINT, int16_t, int16_t, WindowInstance*) { return true; }
