// The text clipboard the edit control cuts, copies and pastes through.
#pragma once

#include <cstdint>
#include <string>

namespace w16::controls {

void PutClipboardText(const std::string& text);
// False when the clipboard holds no text.
bool GetClipboardText(std::string* out);
void ClearClipboard();
// Raised by every put and clear.
uint32_t ClipboardChanges();

}  // namespace w16::controls
