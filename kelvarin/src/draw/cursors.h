// The host's cursors, registered when drawing starts.
#pragma once

namespace kv {

void RegisterCursors();
void ForgetCursor();

}  // namespace kv
