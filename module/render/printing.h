// Printing a window's list (command 546).
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

constexpr int16_t kPageMargin = 40;  // above and below the rows, in 1/72 inch
constexpr UINT kPrintProgressMessage = WM_USER + 1000;

// Prints the window's own list, a row per entry, under the title on every page.
void PrintItemList(HWND window, WindowInstance* instance);

// The abort procedure of the print job, and the procedure of its progress dialog (host template 1027).
BOOL AbortProc(HDC dc, int code);
BOOL AbortDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
