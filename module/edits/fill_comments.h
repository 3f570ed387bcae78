// The header command that fills a comment column from the clips' file types.
#pragma once

#include <win16/windows.h>

#include <cstdint>

// Fills comment column (0 to 2) of every clip of the window's own list from its file type.
void FillCommentFromFileType(int16_t column, HWND window);
