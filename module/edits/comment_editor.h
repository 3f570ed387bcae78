// The in-place comment editor: an edit window over one comment cell.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

// Stores the editor's text into its entry and closes it; nothing when it is not open.
void CloseCommentEditor(HWND window, WindowInstance* instance);
// Opens the editor over the comment cell of row r under the click point (window coordinates).
void OpenCommentEditor(HWND window, POINT point, int16_t row, WindowInstance* instance);
// The editor's window procedure: swallows Tab, passes the rest to the edit window's own procedure.
LRESULT CommentEditorProc(HWND editor, UINT message, WPARAM wParam, LPARAM lParam);
