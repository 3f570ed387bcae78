// What every job of kvhost does around its work: start the host, load the
// module, open a window, and stop again.
#pragma once

#include "list_format.h"

#include "jobs.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>
#include <string>
#include <vector>

struct SessionOptions {
    std::string modulePath;     // empty: the module of the build tree
    std::string mediaDirectory; // the host's default media directory
    int screenWidth = 1024;
    int screenHeight = 768;
};

// The host's file capacity for every session of this run (kvhost --file-capacity N).
void SetSessionFileCapacity(int capacity);
// The limit of the host's disk cache of decoded media for every session of
// this run, in bytes; 0 turns it off (kvhost --cache-limit BYTES).
void SetSessionCacheLimit(uint64_t bytes);

// Starts the host (alerts echoed to stderr) and loads the module. On failure
// prints the reason to stderr and returns false.
bool StartSession(const SessionOptions& options);
void EndSession();

// Opens a library window on path (null: a new library) and returns it, or 0
// after printing why not: also when no file is at path. A file that is not a
// library opens as a new, empty one (the module's rule), with a line on
// stderr saying so.
HWND OpenLibraryWindow(const char* path);

// A new window that took no placement from its document gets a useful one:
// big enough for the name and three comment columns, cascaded by `cascade`
// steps from the main window's top left, inside its client area.
void GiveUsefulPlacement(HWND window, int cascade);
// The window's client size and its place in the main window's client area;
// false when the size is out of bounds or the window cannot move.
bool SetClientSize(HWND window, int width, int height);
bool MoveWindowTo(HWND window, int left, int top);

// The window's picture size step, or 0.
int16_t WindowViewSize(HWND window);
// Steps the picture size with the window's keys, as a person would; true when it got there.
bool StepToViewSize(HWND window, int16_t viewSize);

// On a terminal, standard error counts the host's busy steps while long work
// runs ("kvhost: working... N steps", rewritten in place); the work's end
// finishes the line. Every job does this from StartSession on.
void NoteBusyStep(int64_t steps);
void EndBusyLine();

// Gives the screen a new size and the host's main window with it (a desktop
// window that was resized); false when the size is refused.
bool ResizeHostScreen(int width, int height);

// Removes "--name VALUE" from args; true when it was there. A missing value
// is reported and sets *bad.
bool TakeOption(JobArgs& args, const std::string& name, std::string* value, bool* bad);
// Reads "WIDTHxHEIGHT" with each from least to most; false for anything else.
bool ParseSize(const std::string& text, int least, int most, int* width, int* height);
