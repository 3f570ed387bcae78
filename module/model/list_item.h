// The entry of a list: ListItem, the 58-byte record declared with the
// library file's layout (kelvarin/library_format.h), since the same bytes are
// a library file's item record; and ItemList, a host block of ListItem
// records back to back (no header, count = size / kListItemSize). Here: the
// entry kinds and the walk options over a tree of lists.
#pragma once

#include <kelvarin/kelvarin.h>
#include <kelvarin/library_format.h>

#include <cstddef>
#include <cstdint>

constexpr int16_t kKindClip = 0;
constexpr int16_t kKindFolder = 1;
constexpr int16_t kKindOpenFolder = 2;

inline bool IsClip(const ListItem& item) { return item.kind < 1; }
inline bool IsFolder(const ListItem& item) { return item.kind > 0; }

// Walk options over a tree of lists: folder records themselves, and the
// lists inside folders at every depth. Clips are always visited.
enum WalkOptions : int16_t {
    walkClips = 0,    // the clips of the top list only
    walkFolders = 1,
    walkNested = 2,
};
constexpr WalkOptions operator|(WalkOptions a, WalkOptions b) {
    return static_cast<WalkOptions>(static_cast<int16_t>(a) | static_cast<int16_t>(b));
}
