// The counters behind GetMediaStats.
#pragma once

#include <kelvarin/media_cache.h>

namespace kv {

MediaStats& Stats();

}  // namespace kv
