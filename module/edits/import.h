// Importing: files (504), a directory into a new folder (506), a project or
// library file into a new folder (597), and relinking the clips' files (558).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

void ImportFiles(HWND window, WindowInstance* instance);
// Import Files for files dropped at a screen point: the clips go where a clip
// dropped there goes, into the folder of a folder's row, else into the window's list.
void ImportFilesAt(HWND window, WindowInstance* instance, POINT dropPoint);
void ImportDirectory(HWND window, WindowInstance* instance);
void ImportProjectFile(HWND window, WindowInstance* instance);
void RelinkFiles(HWND window, WindowInstance* instance);
