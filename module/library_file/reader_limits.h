// What the module's reader allows of a library file, its error codes and
// the alerts it shows. The file's layout is kelvarin/library_format.h.
#pragma once

#include <kelvarin/kelvarin.h>
#include <kelvarin/library_format.h>

#include <cstdint>

// Limits. A length or offset that goes beyond the file declares it damaged;
// entries beyond a list's limit are read over and left out. Folders nest to
// any depth: each level costs the file bytes, and the reader heap, not stack.
constexpr int kPathBufferSize = kLibraryMaxNameLength;  // a longer file name is refused, never cut
constexpr uint16_t kMaxListRecords = 0x7FFF;    // records of one list: the module indexes them with 16 bits
constexpr int kFolderNameBufferSize = 32;       // names hold at most 31 characters
constexpr int kMaxLocateTypes = 40;             // types offered by the locate dialog
constexpr int32_t kMinCapacityLeft = 6;         // files the host must still be able to take
constexpr uint16_t kTypeClassMediaMask = 0x3FF; // class bits 0-9: kinds of media

// Error codes of the reader. A count, length or offset that the file cannot
// hold ends the reading as the short read it would cause.
constexpr HostErr kErrReaderFailed = kErrModule;   // the file not opened
constexpr HostErr kErrLibraryDamaged = kErrEndOfFile;
constexpr HostErr kErrFileSkipped = 10;            // a missing file was skipped; never leaves the reader

// Alerts of kAlertStrings; the error's text comes from kFileErrorStrings.
constexpr int16_t kAlertTooManyFiles = 16;
constexpr int16_t kAlertListTooLong = 17;  // entries beyond kMaxListRecords were not read
constexpr int16_t kAlertPathTooLong = 61;  // a media file's path the host cannot hold; ^1 names it
