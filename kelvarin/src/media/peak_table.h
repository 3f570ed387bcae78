// The peaks of a sound: per step of the table, the minimum and maximum of
// its mono mix. A row draws one column per 1/30 s (20 ticks of 1/600 s), so
// a step of up to 20 ticks loses nothing a row can show; the step grows with
// the sound's length only so far that the table stays under kMaxPeaks (a
// little under 1 MiB), which is two hours at 1/30 s. Steps are taken from a
// ladder in which each divides the next, so that a table that grows past
// its room is coarsened in place into exactly the table the coarser step
// would have built.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv {

struct Peak {
    int16_t low;
    int16_t high;
};
static_assert(sizeof(Peak) == 4);

constexpr size_t kMaxPeaks = 216000;
constexpr uint64_t kMaxPeakTicks = 600ull * 3600 * 6;  // six hours; sound beyond it is not drawn

struct PeakTable {
    uint32_t ticksPerPeak = 1;
    std::vector<Peak> peaks;
    uint64_t ticks() const { return peaks.size() * static_cast<uint64_t>(ticksPerPeak); }
};

// The finest step of the ladder at which a sound of this many ticks fits in kMaxPeaks.
uint32_t TicksPerPeakFor(uint64_t ticks);
// Whether a stored step is one of the ladder's.
bool IsPeakStep(uint32_t ticksPerPeak);

// Builds a table from sample values that arrive in time order.
class PeakBuilder {
public:
    explicit PeakBuilder(uint32_t ticksPerPeak = 1) { table_.ticksPerPeak = ticksPerPeak; }
    // The value v holds from tick t0 to t1 (exclusive); false once the sound
    // reaches kMaxPeakTicks, after which nothing more is taken.
    bool add(uint64_t t0, uint64_t t1, int16_t v);
    // The table; a step that no value reached shows silence.
    PeakTable take();

private:
    void coarsen();
    PeakTable table_;
};

}  // namespace kv
