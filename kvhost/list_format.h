// The listing format of `kvhost list` (documented in job_list.cpp).
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>
#include <string>
#include <vector>

// The "#view" line of the window's view settings, with its newline; "" when it gave none.
std::string FormatViewLine(HWND window);
// Every entry of the tree under top, one line each.
std::string FormatTree(Handle top);
// The same on stdout; false (said on stderr) when the window gave no view settings.
bool PrintViewLine(HWND window);
void PrintTree(Handle top);
// The window's view settings as it hands them out (message 50): the 34
// bytes of the record, or nothing.
std::vector<uint8_t> WindowViewSettings(HWND window);
// The window's list, as the construction handler receives it (message 60), or 0.
Handle WindowList(HWND window);
