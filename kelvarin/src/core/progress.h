#pragma once

#include <cstdint>

namespace kv {

int64_t BusySteps();  // HostBusyStep calls since the host started
void ResetBusySteps();

}  // namespace kv
