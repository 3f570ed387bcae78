// The host's fonts, made when drawing starts and deleted when it stops.
#pragma once

#include <win16/windows.h>

namespace kv {

void MakeFonts();
void DeleteFonts();

}  // namespace kv
