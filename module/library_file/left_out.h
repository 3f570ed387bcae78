// What a reading of a library could not bring into the window. The host
// hears of it at the end of the reading (HIDE kMsgReadingIncomplete), so
// that a save over the library can say what it would lose.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>

struct LeftOut {
    int32_t entries = 0;  // entries read over or dropped (their clip was not read)
    int32_t files = 0;    // media files not read (the host could not take them)
    int32_t cut = 0;      // ReadingCut bits: the reading stopped, or read nothing
    bool any() const { return entries > 0 || files > 0 || cut != 0; }
};
