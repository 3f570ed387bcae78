// Printing a module window's list to a PDF, as the Print command does with
// the print dialog answered by the host's printer settings.
#pragma once

#include <kelvarin/kelvarin.h>

#include <string>

// Prints the window's list into pdf; the number of pages written, or -1
// when the document could not be written (the host's alert says why).
int PrintWindowToPdf(HWND window, const std::string& pdf);
// After PrintWindowToPdf gave -1: ": why; what to do" when the printer knows
// why ("its folder does not exist; choose another path"), "" otherwise.
std::string NotWrittenReason();
