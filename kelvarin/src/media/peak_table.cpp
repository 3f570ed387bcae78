/*
 * Folds timed sample values into low and high pairs, one per step. add() widens the pairs a value
 * covers, first calling coarsen() while its last tick would fall past kMaxPeaks; take() turns
 * untouched pairs into silence.
 */
#include "media/peak_table.h"

#include <algorithm>
#include <limits>

namespace kv {

namespace {

constexpr uint32_t kLadder[] = {1, 5, 10, 20};

uint32_t NextStep(uint32_t step) {
    for (uint32_t s : kLadder)
        if (s > step) return s;
    // Past the ladder the step doubles, so each still divides the next: six hours, 12960000 ticks,
    // end at step 80 with 162000 peaks.
    return step * 2;
}

// Low above high marks a step without values; the first value replaces both.
constexpr Peak kNothing = {std::numeric_limits<int16_t>::max(), std::numeric_limits<int16_t>::min()};

}  // namespace

uint32_t TicksPerPeakFor(uint64_t ticks) {
    ticks = std::min(ticks, kMaxPeakTicks);
    uint32_t step = 1;
    while ((ticks + step - 1) / step > kMaxPeaks) step = NextStep(step);
    return step;
}

bool IsPeakStep(uint32_t ticksPerPeak) {
    for (uint32_t step = 1; step <= ticksPerPeak; step = NextStep(step))
        if (step == ticksPerPeak) return true;
    return false;
}

bool PeakBuilder::add(uint64_t t0, uint64_t t1, int16_t v) {
    if (t0 >= kMaxPeakTicks) return false;
    // An empty span still marks one tick, so a value shorter than a tick is not lost.
    t1 = std::min(std::max(t1, t0 + 1), kMaxPeakTicks);
    while ((t1 - 1) / table_.ticksPerPeak >= kMaxPeaks) coarsen();
    const size_t first = static_cast<size_t>(t0 / table_.ticksPerPeak);
    const size_t last = static_cast<size_t>((t1 - 1) / table_.ticksPerPeak);
    if (last >= table_.peaks.size()) table_.peaks.resize(last + 1, kNothing);
    for (size_t i = first; i <= last; ++i) {
        Peak& p = table_.peaks[i];
        p.low = std::min(p.low, v);
        p.high = std::max(p.high, v);
    }
    return t1 < kMaxPeakTicks;
}

void PeakBuilder::coarsen() {
    const uint32_t step = NextStep(table_.ticksPerPeak);
    const size_t factor = step / table_.ticksPerPeak;
    // Rounded up to keep a last partial group: 5 peaks at step 5 become 3 at step 10.
    std::vector<Peak> merged((table_.peaks.size() + factor - 1) / factor, kNothing);
    for (size_t i = 0; i < table_.peaks.size(); ++i) {
        Peak& p = merged[i / factor];
        p.low = std::min(p.low, table_.peaks[i].low);
        p.high = std::max(p.high, table_.peaks[i].high);
    }
    table_.peaks = std::move(merged);
    table_.ticksPerPeak = step;
}

PeakTable PeakBuilder::take() {
    for (Peak& p : table_.peaks)
        if (p.low > p.high) p = Peak{0, 0};
    PeakTable table = std::move(table_);
    table_ = PeakTable{};
    return table;
}

}  // namespace kv
