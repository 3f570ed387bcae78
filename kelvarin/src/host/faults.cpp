// Faults a test can inject into the host.
#include "core/file_refs.h"
#include "host/host_state.h"

namespace kv {

void FailNthAllocation(int n) { Host().failCountdown = n > 0 ? n : 0; }

bool AllocationFaultPending() { return Host().failCountdown > 0; }

void SetCapacityLeft(int32_t capacity) { SetFileCapacity(capacity); }

}  // namespace kv
