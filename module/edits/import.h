// Importing: files (504), a directory into a new folder (506), a project or
// library file into a new folder (597), and relinking the clips' files (558).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

void ImportFiles(HWND window, WindowInstance* instance);
// Import Files for files dropped at a screen point: the clips go where a clip
// dropped there goes, into the folder of a folder's row (a closed folder's row
// is then selected alone), else into the window's list.
void ImportFilesAt(HWND window, WindowInstance* instance, POINT dropPoint);
void ImportDirectory(HWND window, WindowInstance* instance);
// The mode a project file is read in, asked after the file is chosen (a
// library file is read in mode 12 without asking); 0 stops the import.
using ImportModeQuestion = int16_t (*)();
void ImportProjectFile(HWND window, WindowInstance* instance, ImportModeQuestion askMode);
void RelinkFiles(HWND window, WindowInstance* instance);
