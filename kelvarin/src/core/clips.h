// Clips as the rest of kelvarin sees them.
#pragma once

#include <kelvarin/kelvarin.h>

#include <string>
#include <vector>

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

// The host's meaning of bits the library keeps with a clip: attribute bit 0 is
// the mark (HostSetClipMark), and bytes 12 and 13 of the clip settings tag a
// name a person gave the clip, a 1-based index into the library's CNAM chunk.
constexpr uint8_t kClipMarked = 0x01;
constexpr size_t kClipNameTagOffset = 12;
constexpr TypeCode kChunkCNAM = KvCode("CNAM");
// The longest name a person may give a clip, in bytes, without the NUL.
constexpr size_t kClipNameLimit = 31;

// Gives the clip a name of its own (cut to kClipNameLimit bytes, never inside
// a character); an empty name gives it back its file's name. false when the
// clip is not live.
bool RenameClip(ClipId clip, const char* name);
// The clip's own name, or "" when it is named after its file.
std::string ClipOwnName(ClipId clip);
uint16_t ClipNameTag(const HostClipRecord& record);
void SetClipNameTag(HostClipRecord& record, uint16_t tag);

// Clips created while a file is open are noted for it, so that names kept in
// a library file reach the clips read from it when it closes.
void WatchCreatedClips(FileRef file);
std::vector<ClipId> TakeCreatedClips(FileRef file);
// Names the clips read from the library at path after the CNAM chunk there.
void ApplyStoredClipNames(const std::string& libraryPath, const std::vector<ClipId>& clips);
// The CNAM chunk's bytes: u16 count, then per name a u8 length and its bytes.
std::vector<uint8_t> ClipNameChunk(const std::vector<std::string>& names);

}  // namespace kv
