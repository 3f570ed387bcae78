// File references as the rest of kelvarin sees them.
//
// A reference is a number 1 to 32767 with a count and a host-owned
// HostFileInfo block, one per open disk file: HostOpenFileRef on a path that
// is already open returns its reference with the count raised. The count each
// open adds is the host's own "floating" one, which the next holder
// (HostRetainFileRef or a clip made from the file) takes over instead of
// adding to it. A reference nobody has taken stays known to the host
// (HostFindOpenFile finds it) until it is released or the host stops; the
// census counts only references that somebody has taken.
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

// Open files (files.cpp).
int OpenFileCount();
void CloseFilesOf(FileRef file);
void StopFiles();

}  // namespace kv
