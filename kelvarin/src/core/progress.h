#pragma once

#include <cstdint>

namespace kv {

void ResetBusySteps();

}  // namespace kv
