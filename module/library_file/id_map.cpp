/*
 * Keeps each added pair in order in a growing array and, for the first pair of its key, as a
 * direct entry in a 65536-entry table. Adding writes both, a lookup reads just the table, and
 * walking by index reads just the array.
 */
#include "library_file/id_map.h"

#include <cstring>

namespace {

constexpr int32_t kKeyCount = 0x10000;
constexpr int32_t kFirstCapacity = 64;

int32_t Capacity(const IdMap& map) {
    return HostGetHandleSize(map.pairs) / static_cast<int32_t>(sizeof(IdMapPair));
}

}  // namespace

bool NewIdMap(IdMap* map) {
    *map = IdMap{};
    map->pairs = HostNewHandle(kFirstCapacity * sizeof(IdMapPair));
    map->firstValue = HostNewHandleClear(kKeyCount * sizeof(uint16_t));
    if (map->pairs && map->firstValue) return true;
    DisposeIdMap(map);
    return false;
}

void DisposeIdMap(IdMap* map) {
    HostDisposeHandle(map->pairs);
    HostDisposeHandle(map->firstValue);
    *map = IdMap{};
}

bool AddToIdMap(IdMap* map, uint16_t key, uint16_t value) {
    if (map->count == Capacity(*map)) {
        // Grown by doubling, so filling the map costs linear time.
        int32_t bytes = map->count * 2 * static_cast<int32_t>(sizeof(IdMapPair));
        if (HostSetHandleSize(map->pairs, bytes) != kErrNone) return false;
    }
    IdMapPair pair{key, value};
    std::memcpy(static_cast<IdMapPair*>(HostHandlePtr(map->pairs)) + map->count, &pair, sizeof pair);
    ++map->count;
    auto* first = static_cast<uint16_t*>(HostHandlePtr(map->firstValue));
    // Adding (7, 12) and then (7, 15) leaves 12 in the table, while both pairs stay in the array.
    if (first[key] == 0) first[key] = value;
    return true;
}

uint16_t LookUpIdMap(const IdMap& map, uint16_t key) {
    // A 16-bit key cannot index past the 65536 entries, so no range check is needed.
    return static_cast<const uint16_t*>(HostHandlePtr(map.firstValue))[key];
}

IdMapPair IdMapPairAt(const IdMap& map, int32_t index) {
    IdMapPair pair;
    std::memcpy(&pair, static_cast<const IdMapPair*>(HostHandlePtr(map.pairs)) + index, sizeof pair);
    return pair;
}
