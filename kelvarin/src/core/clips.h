// Clips as the rest of kelvarin sees them.
#pragma once

#include <kelvarin/kelvarin.h>

namespace kv {

// A still has no length of its own: it reports this many 1/600 s, room for
// the in point 0x400000 that the module gives stills and an out point after it.
constexpr int32_t kStillLength = 0x800000;

int LiveClips();
// The clip's count; the record's 16-bit field stops at 65535.
uint32_t ClipReferences(ClipId clip);
// The clips of the file take its media afresh (length and kinds), their
// markers and every other field kept: the file was relinked or came back.
void RefreshClipsOfFile(FileRef file);
void StartClips();
void StopClips();

}  // namespace kv
