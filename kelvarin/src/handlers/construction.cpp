/*
 * Edits a gapless list of clip uses and keeps the host's clip references in step with it. A use
 * stores no start time: positions are summed from the lengths before it, so a change in one place
 * shifts all that follows. Edits first turn a time into an index, then retain or release around
 * the vector change. Inserting, overwriting and replacing leave the playhead to the caller, while
 * taking out and undoing only pull it back to the new end.
 */
#include "handlers/construction.h"

#include "host/host_state.h"

#include <algorithm>
#include <cstdio>

namespace kv {
namespace {

void Retain(const ClipUse& use) { HostRetainClip(use.clip); }
void Release(const ClipUse& use) { HostDisposeClip(use.clip); }

// An empty use, such as the one a caller gets when the project did not take the clip, is refused
// here before any reference is taken.
bool Insertable(const Sequence& sequence, const ClipUse& use) {
    return use.clip && use.kinds && use.out > use.in && sequence.uses.size() < kSequenceLimit;
}

// Cuts the sequence at time so that a use boundary lies there; the index of the boundary.
size_t SplitAt(Sequence& sequence, int32_t time) {
    size_t i = UseIndexAt(sequence, time);
    if (i == sequence.uses.size()) return i;
    int32_t start = UseStart(sequence, i);
    if (start == time) return i;
    ClipUse right = sequence.uses[i];
    // A use 100 to 700 that starts at 1200, cut at 1500, becomes 100 to 400 and 400 to 700.
    right.in += time - start;
    sequence.uses[i].out = right.in;
    // Both halves are later released on their own, so the second needs its own reference.
    Retain(right);
    sequence.uses.insert(sequence.uses.begin() + static_cast<long>(i) + 1, right);
    return i + 1;
}

}  // namespace

int32_t UseLength(const ClipUse& use) { return use.out - use.in; }

int32_t SequenceLength(const Sequence& sequence) { return UseStart(sequence, sequence.uses.size()); }

int32_t UseStart(const Sequence& sequence, size_t index) {
    int32_t start = 0;
    for (size_t i = 0; i < index && i < sequence.uses.size(); ++i) start += UseLength(sequence.uses[i]);
    return start;
}

size_t UseIndexAt(const Sequence& sequence, int32_t time) {
    int32_t start = 0;
    for (size_t i = 0; i < sequence.uses.size(); ++i) {
        int32_t end = start + UseLength(sequence.uses[i]);
        // A time on a boundary belongs to the later use; a negative time matches none and yields
        // the size, like one past the end.
        if (time >= start && time < end) return i;
        start = end;
    }
    return sequence.uses.size();
}

size_t BoundaryNear(const Sequence& sequence, int32_t time) {
    if (time <= 0) return 0;
    size_t i = UseIndexAt(sequence, time);
    if (i == sequence.uses.size()) return i;
    int32_t start = UseStart(sequence, i);
    // A tie goes to the later boundary: in a first use of 600 ticks, 299 gives 0 and 300 gives 1.
    return time - start < start + UseLength(sequence.uses[i]) - time ? i : i + 1;
}

int16_t ClipUseKinds(const Sequence& sequence, ClipId clip) {
    int16_t kinds = 0;
    for (const ClipUse& use : sequence.uses) {
        if (use.clip == clip) kinds = static_cast<int16_t>(kinds | use.kinds);
    }
    return kinds;
}

ClipUse WholeClipUse(ClipId clip, uint8_t kinds, int16_t rate) {
    ClipUse use;
    use.clip = clip;
    use.kinds = static_cast<uint8_t>(kinds & HostGetClipFlags(clip) & kUseBoth);
    int32_t in = HostGetClipMarker(clip, 0, kTicksPerSecond);
    int32_t out = HostGetClipMarker(clip, 1, kTicksPerSecond);
    const int16_t r = rate > 0 ? rate : 25;
    const int32_t length = HostGetClipLength(clip, kTicksPerSecond);
    use.in = in < 0 ? 0 : in;
    // The out marker is the last frame shown; the use ends one frame after it.
    if (out >= use.in) out += kTicksPerSecond / r;
    // At rate 25 a frame is 24 ticks, so an out marker of 576 ends the use at 600, or at 590 if
    // the clip is that long. A missing or early out marker also falls back to the clip's length.
    if (length > use.in && (out <= use.in || out > length)) out = length;
    if (out <= use.in) out = use.in + Host().globals.defaultDurationCount * kTicksPerSecond / r;
    use.out = out;
    return use;
}

bool InsertUse(Sequence& sequence, size_t index, const ClipUse& use) {
    if (!Insertable(sequence, use)) return false;
    index = std::min(index, sequence.uses.size());
    Retain(use);
    sequence.uses.insert(sequence.uses.begin() + static_cast<long>(index), use);
    return true;
}

bool OverwriteUse(Sequence& sequence, int32_t time, const ClipUse& use) {
    // Splitting one use twice and filling the middle adds two uses, the worst case. Checking for
    // that first means the final insert cannot fail after the cuts are made.
    if (!Insertable(sequence, use) || sequence.uses.size() + 2 > kSequenceLimit) return false;
    time = std::clamp(time, 0, SequenceLength(sequence));
    size_t first = SplitAt(sequence, time);
    // This cut lies after the first, so that index stays valid; past the end it yields the size
    // and everything from there on is removed.
    size_t last = SplitAt(sequence, time + UseLength(use));
    for (size_t i = last; i > first; --i) RemoveUse(sequence, i - 1);
    return InsertUse(sequence, first, use);
}

bool ReplaceUseAt(Sequence& sequence, int32_t time, const ClipUse& use) {
    size_t i = UseIndexAt(sequence, time);
    if (i == sequence.uses.size() || !use.clip || !use.kinds || use.out <= use.in) return false;
    // Retained before the release, so replacing a clip with itself never drops its last reference.
    Retain(use);
    Release(sequence.uses[i]);
    sequence.uses[i] = use;
    return true;
}

void RemoveUse(Sequence& sequence, size_t index) {
    if (index >= sequence.uses.size()) return;
    Release(sequence.uses[index]);
    sequence.uses.erase(sequence.uses.begin() + static_cast<long>(index));
}

void TakeOutClip(Sequence& sequence, ClipId clip, bool undoable) {
    for (size_t i = sequence.uses.size(); i > 0; --i) {
        if (sequence.uses[i - 1].clip != clip) continue;
        if (undoable) {
            // The reference moves along with the use, hence no release. Walking backwards makes
            // each index the original one: taking A out of A B A records 2, then 0.
            sequence.taken.push_back({i - 1, sequence.uses[i - 1], false});
            sequence.uses.erase(sequence.uses.begin() + static_cast<long>(i) - 1);
        } else {
            RemoveUse(sequence, i - 1);
        }
    }
    sequence.playhead = std::min(sequence.playhead, SequenceLength(sequence));
}

void ForgetTaken(Sequence& sequence) {
    for (const TakenUse& t : sequence.taken) Release(t.use);
    sequence.taken.clear();
}

void UndoTaken(Sequence& sequence, bool (*inProject)(ClipId clip)) {
    // Taken out last to first: put back first to last, each at its old place.
    for (size_t n = sequence.taken.size(); n > 0; --n) {
        TakenUse& t = sequence.taken[n - 1];
        if (t.inSequence || !inProject(t.use.clip)) continue;
        // The sequence gets a reference of its own and the taken entry keeps its own, so either
        // can be released separately.
        if (InsertUse(sequence, t.index, t.use)) t.inSequence = true;
    }
    for (TakenUse& t : sequence.taken) {
        if (!t.inSequence || inProject(t.use.clip)) continue;
        for (size_t i = sequence.uses.size(); i > 0; --i) {
            // Removes every use of the clip, including any inserted since the undo; the taken
            // entry stays for another undo.
            if (sequence.uses[i - 1].clip == t.use.clip) RemoveUse(sequence, i - 1);
        }
        t.inSequence = false;
    }
    sequence.playhead = std::min(sequence.playhead, SequenceLength(sequence));
}

void ClearSequence(Sequence& sequence) {
    for (const ClipUse& use : sequence.uses) Release(use);
    sequence.uses.clear();
    ForgetTaken(sequence);
    sequence.playhead = 0;
}

std::string FormatTime(int32_t ticks, int16_t rate) {
    if (rate <= 0) rate = 25;
    if (ticks < 0) ticks = 0;
    int32_t seconds = ticks / kTicksPerSecond;
    // At rate 25, 650 ticks leave 50 past the second, giving frame 2 and the text 0:00:01:02.
    int32_t frames = (ticks % kTicksPerSecond) * rate / kTicksPerSecond;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60, frames);
    return text;
}

}  // namespace kv
