#include "draw/lifecycle.h"

namespace kv {

void StartDrawing() {}
void StopDrawing() {}
int16_t HeaderTextHeight() { return 12; }

}  // namespace kv
