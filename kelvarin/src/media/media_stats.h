// The counters behind GetMediaStats. The probing workers count too, so each
// counter is atomic.
#pragma once

#include <kelvarin/media_cache.h>

#include <atomic>

namespace kv {

struct MediaCounters {
    std::atomic<int> ffmpegReads{0};
    std::atomic<int> cacheLoads{0};
    std::atomic<int> cacheRejects{0};
    std::atomic<int> cacheStores{0};
    std::atomic<int> cacheEvictions{0};
    std::atomic<int> cacheScans{0};
};

MediaCounters& Stats();

}  // namespace kv
