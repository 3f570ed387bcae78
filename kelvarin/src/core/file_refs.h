// File references as the rest of kelvarin sees them.
//
// A reference is a number 1 to 32767 with a count and a host-owned
// HostFileInfo block, one per open disk file: HostOpenFileRef on a path that
// is already open returns its reference with the count raised. The count each
// open adds is the host's own "floating" one, which the next holder
// (HostRetainFileRef or a clip made from the file) takes over instead of
// adding to it. A reference nobody has taken stays known to the host
// (HostFindOpenFile finds it) until it is released or the host stops; the
// census counts only references that somebody has taken. A reference opened
// with kOpenOffline may stand for a missing file: it is offline (file flag
// kFileOffline) until a probe finds the file there.
#pragma once

#include <kelvarin/host.h>
#include <kelvarin/kelvarin.h>

#include <string>

namespace kv {

constexpr FileRef kNoFile = -1;  // a document without a file

HostFileInfo* FileInfo(FileRef file);  // null when the reference is not live
// The Linux path of the reference's file; "" for a file without a disk file.
std::string FilePath(FileRef file);
// The media information, probed on first use.
const MediaInfo* KnownMedia(FileRef file);
// The reference's count; the record's 16-bit field stops at 65535.
uint32_t FileReferences(FileRef file);
int LiveFileRefs();
// Starts the table with room for capacity files (1 to kMaxFileCapacity).
void StartFileRefs(int32_t capacity);
void StopFileRefs();
void SetFileCapacity(int32_t capacityLeft);

// What the reading of a document left out of its file, and the file as it
// was then (a save over that same file would lose the part): kept with the
// reference, forgotten with it.
struct UnreadPart {
    int32_t entries = 0;
    int32_t files = 0;
    int32_t cut = 0;  // ReadingCut bits
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedSeconds = 0;
    int64_t modifiedNanoseconds = 0;
};
void NoteUnreadPart(FileRef file, const UnreadPart& part);
const UnreadPart* UnreadPartOf(FileRef file);  // null when the reading took everything

// Open files (files.cpp).
int OpenFileCount();
void CloseFilesOf(FileRef file);
void StopFiles();

}  // namespace kv
