// A record of the disk cache reads back as it was stored, an empty section
// too: a sound of no length has a peak table without a single peak, whose
// storage is null, and reading it copies nothing from nowhere (the sanitizer
// preset stops on such a copy).
#include "support/host_fixture.h"

#include "media/disk_cache.h"

#include <fstream>
#include <memory>

namespace {

using DiskCacheTest = HostTest;

TEST_F(DiskCacheTest, AnEmptyPeakTableReadsBackEmpty) {
    TempDir dir;
    const std::string media = dir.file("silent.mp3");
    std::ofstream(media) << "media bytes";
    kv::FileIdentity identity;
    ASSERT_TRUE(kv::Identify(media, &identity));

    kv::CacheRecord stored;
    stored.hasFacts = true;
    stored.peaks = std::make_shared<kv::PeakTable>();
    ASSERT_TRUE(kv::StoreCacheRecord(media, identity, stored));

    kv::CacheRecord loaded;
    ASSERT_TRUE(kv::LoadCacheRecord(media, identity, &loaded));
    EXPECT_TRUE(loaded.hasFacts);
    ASSERT_TRUE(loaded.peaks);
    EXPECT_TRUE(loaded.peaks->peaks.empty());
}

}  // namespace
