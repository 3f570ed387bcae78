// The PREF and WHND chunks: a library window's view settings and placement.
#pragma once

#include "library_file/file_reader.h"

#include <kelvarin/kelvarin.h>

// Hands the stored view settings to the window of windowType (message 51);
// with none stored, or a block too short to be a view-settings record,
// message 51 goes with a null block, which changes nothing.
HostErr ReadPrefChunk(FileReader* reader, const void* directory, TypeCode windowType);

enum class ShowPlacedWindow { No, Yes };

// Moves and sizes window as stored, and hides, minimizes or shows it. No
// stored placement leaves the window alone.
HostErr ReadPlacementChunk(FileReader* reader, const void* directory, TypeCode windowType, ShowPlacedWindow show,
                           HWND window);
