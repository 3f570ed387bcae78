#pragma once

#include <cstdint>

namespace kv {

void ResetBusySteps();
// The check SetAbortCheck installed, asked by HostAbortRequested.
bool AbortChecked();

}  // namespace kv
