// The in-place comment editor: an edit window over one comment cell.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

// Stores the editor's text into its entry and closes it; nothing when it is not open.
void CloseCommentEditor(HWND window, WindowInstance* instance);
