// Host dialog 1071 (message 187).
#pragma once

#include "base/window_instance.h"

void RunDialog1071(WindowInstance* instance);
