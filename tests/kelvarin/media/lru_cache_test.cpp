// The memory caches' least-recently-used table: a put of a key already there
// replaces its value and size, the oldest go first past the budget, and keys
// (long strings, as the caches' paths are) survive every move of the order.
#include "media/lru_cache.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string PathOf(int i) { return "/a/folder/name/long/enough/to/live/on/the/heap/clip" + std::to_string(i) + ".mp4"; }

TEST(LruCacheTest, ReplacesEvictsTheOldestAndFindsByEqualKeys) {
    kv::LruCache<std::string, int> cache(30);
    for (int i = 0; i < 3; ++i) cache.put(PathOf(i), std::make_shared<const int>(i), 10);
    ASSERT_TRUE(cache.find(PathOf(0)));  // 0 is now the newest: 1 is the oldest
    cache.put(PathOf(2), std::make_shared<const int>(20), 5);  // replaced in place, 25 used
    EXPECT_EQ(*cache.find(std::string(PathOf(2))), 20) << "an equal key, not the same string, finds it";
    cache.put(PathOf(3), std::make_shared<const int>(3), 10);  // 35: the oldest (1) goes
    EXPECT_FALSE(cache.find(PathOf(1)));
    for (int i : {0, 2, 3}) EXPECT_TRUE(cache.find(PathOf(i))) << i;
    cache.put(PathOf(4), std::make_shared<const int>(4), 100);  // alone over the budget: it stays, the rest go
    EXPECT_TRUE(cache.find(PathOf(4)));
    for (int i : {0, 2, 3}) EXPECT_FALSE(cache.find(PathOf(i))) << i;
    cache.put(PathOf(5), std::make_shared<const int>(5), 1);
    EXPECT_FALSE(cache.find(PathOf(4))) << "the over-budget value goes once another comes";
    cache.erase(PathOf(5));
    EXPECT_FALSE(cache.find(PathOf(5)));
    for (int i = 0; i < 3; ++i) cache.put(PathOf(i), std::make_shared<const int>(i), 1);
    cache.eraseIf([](const std::string& key) { return key == PathOf(1); });
    EXPECT_FALSE(cache.find(PathOf(1)));
    EXPECT_TRUE(cache.find(PathOf(0)));
    cache.clear();
    EXPECT_FALSE(cache.find(PathOf(0)));
    cache.put(PathOf(0), std::make_shared<const int>(7), 30);
    EXPECT_EQ(*cache.find(PathOf(0)), 7) << "the budget is whole again after clear";
}

}  // namespace
