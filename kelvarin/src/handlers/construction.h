// The construction: the project's one sequence of clip uses, end to end, and
// its playhead. A use is a clip with an in and an out point (1/600 s, out
// not included) and what it takes of the clip: its picture, its sound or
// both. The sequence holds one clip reference per use, and the uses that an
// undoable deletion took out are kept (with their references) until the
// undo puts them back or a later deletion replaces them.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kv {

constexpr int32_t kTicksPerSecond = 600;
constexpr uint8_t kUsePicture = 0x01;
constexpr uint8_t kUseSound = 0x02;
constexpr uint8_t kUseBoth = kUsePicture | kUseSound;
constexpr size_t kSequenceLimit = 10000;  // uses; a longer sequence is refused, never grown

struct ClipUse {
    ClipId clip = 0;
    int32_t in = 0;
    int32_t out = 0;
    uint8_t kinds = kUseBoth;
};

struct TakenUse {
    size_t index;       // where it was in the sequence
    ClipUse use;
    bool inSequence;    // put back by an undo (and taken out again by its redo)
};

struct Sequence {
    std::vector<ClipUse> uses;
    int32_t playhead = 0;
    std::vector<TakenUse> taken;  // what the last undoable deletion took out
};

int32_t UseLength(const ClipUse& use);
int32_t SequenceLength(const Sequence& sequence);
int32_t UseStart(const Sequence& sequence, size_t index);
// The use that covers time, or uses.size() when none does (at or after the end).
size_t UseIndexAt(const Sequence& sequence, int32_t time);
// The boundary between uses nearest to time: an insert there moves no use apart.
size_t BoundaryNear(const Sequence& sequence, int32_t time);
// Bit 0: a use takes the clip's picture; bit 1: a use takes its sound.
int16_t ClipUseKinds(const Sequence& sequence, ClipId clip);

// A use of the whole clip between its in and out points (a still: the host's
// default duration at rate), taking kinds of what the clip has; kinds 0 when
// the clip has nothing of what was asked.
ClipUse WholeClipUse(ClipId clip, uint8_t kinds, int16_t rate);

// Each of these takes its own reference to the use's clip; false (nothing
// changed) when the use is empty or the sequence is full.
bool InsertUse(Sequence& sequence, size_t index, const ClipUse& use);
// Puts the use over the sequence from time on: what it covers is cut away
// (a use it falls inside is split), and the sequence grows past the end if need be.
bool OverwriteUse(Sequence& sequence, int32_t time, const ClipUse& use);
// The use under time takes the clip (its whole range): false when no use is there.
bool ReplaceUseAt(Sequence& sequence, int32_t time, const ClipUse& use);
// Removes use index, giving up its reference.
void RemoveUse(Sequence& sequence, size_t index);

// Takes every use of the clip out; undoable: kept in taken for the undo, else released.
void TakeOutClip(Sequence& sequence, ClipId clip, bool undoable);
// A new undoable deletion begins: what the last one took out is let go.
void ForgetTaken(Sequence& sequence);
// An undo (or its redo) of the project: the taken uses whose clip is back in
// the project come back; those put back whose clip left again go out again.
void UndoTaken(Sequence& sequence, bool (*inProject)(ClipId clip));

// Empties the sequence and what it keeps for undo, giving up every reference.
void ClearSequence(Sequence& sequence);

// "H:MM:SS:FF" at the frame rate (frames truncated).
std::string FormatTime(int32_t ticks, int16_t rate);

}  // namespace kv
