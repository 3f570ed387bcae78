// Drawing one row of a list, on the screen or on paper.
#pragma once

#include "base/window_instance.h"
#include "model/list_item.h"

#include <win16/windows.h>

// WM_DRAWITEM of the window's list box.
void OnDrawItem(HWND window, const DRAWITEMSTRUCT* drawItem);
// One row into rowRect; full: the whole row, otherwise the information cell only.
void DrawItemRow(HWND backgroundWindow, HDC dc, const ListItem& item, const RECT& rowRect, WindowInstance* instance,
                 bool full, bool selected);
void DrawClipFrame(HDC dc, ClipId clip, const RECT& pictureRect, WindowInstance* instance);
void DrawClipAudio(HDC dc, ClipId clip, const RECT& stripRect, WindowInstance* instance);
// "n items": every entry inside the folder at every depth. text holds 300 bytes.
void FolderCountText(char* text, Handle subItems);
