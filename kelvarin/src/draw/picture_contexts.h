// Picture contexts: a device context bound for drawing clip frames
// (LivePictureContexts is declared in kelvarin/draw_state.h).
#pragma once

#include <win16/windows.h>

#include <cstdint>

namespace kv {

HDC BoundDC(uint16_t context);  // 0 when the context is not live or not bound

void DisposeAllPictureContexts();

}  // namespace kv
