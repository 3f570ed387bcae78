// The file map and the clip map of a reading: (u16 key, u16 value) pairs in
// the order they were added, without a duplicate check. A lookup gives the
// value of the first pair with the key, or 0. Keys are 16-bit, so a table
// of first values makes every lookup one step however many pairs there are.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>

struct IdMapPair {
    uint16_t key;
    uint16_t value;
};

struct IdMap {
    Handle pairs = 0;        // IdMapPair records, count of them in use
    int32_t count = 0;
    Handle firstValue = 0;   // 65536 u16: the value of the first pair of each key, 0 = none
};

// False when the blocks cannot be allocated (the map is then empty and needs no disposal).
bool NewIdMap(IdMap* map);
void DisposeIdMap(IdMap* map);
// False when the map cannot grow; nothing is added then. Values are never 0
// (no file, no clip).
bool AddToIdMap(IdMap* map, uint16_t key, uint16_t value);
uint16_t LookUpIdMap(const IdMap& map, uint16_t key);
IdMapPair IdMapPairAt(const IdMap& map, int32_t index);
