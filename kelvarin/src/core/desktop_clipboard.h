// The host's own side of the desktop's clipboard (desktop_clipboard.cpp):
// what its menu commands tell it. What a desktop layer asks is in kelvarin/host.h.
#pragma once

#include <win16/windows.h>

namespace kv {

// A comment editor of the window has the focus: Copy, Cut and Paste are its text's.
bool EditingComment(HWND window);
// After a comment editor's Copy or Cut: the text it put on the edit controls'
// clipboard is the desktop's clipboard text, with no files, until the next
// Copy or Cut of entries.
void OfferEditorText();
// The host stops: nothing of its editors is offered any more.
void ForgetEditorText();

}  // namespace kv
