// Start and stop of the host's drawing resources (fonts, pictures, contexts).
#pragma once

#include <cstdint>

namespace kv {

void StartDrawing();
void StopDrawing();
// The height of the normal font's line: the header text height of the globals.
int16_t HeaderTextHeight();

}  // namespace kv
