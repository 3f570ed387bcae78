// What every job of kvhost does around its work: start the host, load the
// module, open a window, and stop again.
#pragma once

#include "jobs.h"

#include <kelvarin/kelvarin.h>

#include <string>

struct SessionOptions {
    std::string modulePath;     // empty: the module of the build tree
    std::string mediaDirectory; // the host's default media directory
    int screenWidth = 1024;
    int screenHeight = 768;
};

// Starts the host (alerts echoed to stderr) and loads the module. On failure
// prints the reason to stderr and returns false.
bool StartSession(const SessionOptions& options);
void EndSession();

// Opens a library window on path (null: a new library) and returns it, or 0
// after printing why not.
HWND OpenLibraryWindow(const char* path);

// Removes "--name VALUE" from args; true when it was there. A missing value
// is reported and sets *bad.
bool TakeOption(JobArgs& args, const std::string& name, std::string* value, bool* bad);
