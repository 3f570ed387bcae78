// A window's title: a prefix from the host's string list 1000 and the name
// of its document (or folder), announced to the host's HIDE handler.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

constexpr int kTitleSize = 100;        // at most 99 characters
constexpr int kDocumentNameSize = 64;  // at most 63 characters
constexpr int kFolderTitleLength = 33;

// The display name of a document file, or the untitled name for -1. name holds kDocumentNameSize bytes.
void DocumentName(FileRef file, char* name);
void BuildWindowTitle(char* title, const WindowInstance* instance);
void ApplyWindowTitle(HWND window, const WindowInstance* instance);
void WithdrawWindowTitle(HWND window);
// Copies a folder's name into folderTitle, cut to 33 characters; the name block may lack its NUL.
void SetFolderTitle(WindowInstance* instance, Handle name);
