/*
 * The four entry points return at once and leave their arguments untouched.
 */
#include "model/import.h"

// FIXME: not built yet.
void ImportFiles(HWND, WindowInstance*) {}
void ImportDirectory(HWND, WindowInstance*) {}
void ImportProjectFile(HWND, WindowInstance*) {}
void RelinkFiles(HWND, WindowInstance*) {}
