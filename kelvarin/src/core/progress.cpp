// Progress of long jobs and the host's time base.
#include "core/progress.h"

#include <kelvarin/host.h>

#include <kelvarin/kelvarin.h>

namespace kv {
namespace {
int64_t busySteps = 0;
void (*busyObserver)(int64_t) = nullptr;
bool (*abortCheck)() = nullptr;
}  // namespace

int64_t BusySteps() { return busySteps; }
void ResetBusySteps() {
    busySteps = 0;
    busyObserver = nullptr;
    abortCheck = nullptr;
}
void SetBusyObserver(void (*observer)(int64_t)) { busyObserver = observer; }
void SetAbortCheck(bool (*check)()) { abortCheck = check; }
bool AbortChecked() { return abortCheck && abortCheck(); }

}  // namespace kv

void HostBusyStep(int16_t, int16_t) {
    ++kv::busySteps;
    if (kv::busyObserver) kv::busyObserver(kv::busySteps);
}

// The host's 32-bit value for a frame rate: frames per second times 100, so
// that 29.97 would fit as 2997.
int32_t HostTimeBaseValue(int16_t frameRate) { return static_cast<int32_t>(frameRate) * 100; }
