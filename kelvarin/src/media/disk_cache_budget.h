// The disk cache's size limit. A running total of its files' bytes comes from
// one listing of the directory at the first store and is kept up by every
// store after it; when a store takes the total past the limit, the entries
// used least recently (oldest modification time: a hit refreshes it) are
// removed until the total is an eighth below the limit, so that the next few
// stores need no listing. Other processes may share the directory, so it is
// listed again every kStoresPerListing stores.
#pragma once

#include <cstdint>
#include <string>

namespace kv {

constexpr int kStoresPerListing = 128;
// A temporary file this old is what a writer that was stopped left behind.
constexpr int64_t kStaleTemporarySeconds = 3600;

// false when the limit is 0: the disk cache is neither read nor written.
bool DiskCacheOn();
// false when an entry of this many bytes would be over the limit on its own.
bool FitsDiskCache(uint64_t bytes);
// A hit: the entry counts as used now. One used (or written) less than
// kFreshEntrySeconds ago already does and is left as it is, which spares a
// write of its time on every hit of an opening.
constexpr int64_t kFreshEntrySeconds = 60;
void TouchCacheEntry(const std::string& file, int64_t modifiedNanoseconds);
// The entry file in directory has just been written whole (newBytes),
// replacing one of oldBytes (0: there was none).
void NoteCacheEntryStored(const std::string& directory, const std::string& file, uint64_t oldBytes,
                          uint64_t newBytes);

}  // namespace kv
