// The disk cache of decoded media within the host's limit: past it the
// entries used least recently go, a hit makes an entry the newest, a limit of
// 0 leaves the disk alone, and a cache directory that cannot be used leaves
// the media working without one.
#include "support/ffmpeg_fixture.h"
#include "support/screen_dc.h"

#include "media/disk_cache_budget.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr COLORREF kPaper = RGB(255, 255, 255);

class DiskCacheLimitTest : public FfmpegMediaTest {
protected:
    void SetUp() override {
        FfmpegMediaTest::SetUp();
        if (IsSkipped()) return;
        sound_ = MakeSound("tone.mp3", "-c:a libmp3lame");
        OpenScreen();
    }
    void TearDown() override {
        CloseScreen();
        FfmpegMediaTest::TearDown();
    }

    void OpenScreen() {
        screen_.open();
        context_ = HostNewPictureContext(0);
        ASSERT_NE(context_, 0);
        HostBindPictureContext(context_, screen_);
    }
    void CloseScreen() {
        if (!context_) return;
        HostBindPictureContext(context_, 0);
        HostDisposePictureContext(context_);
        context_ = 0;
        screen_.close();
    }

    // Stops the host and starts it with this limit: nothing decoded stays in memory.
    void Restart(uint64_t limit) {
        CloseScreen();
        for (ClipId clip : clips_) HostDisposeClip(clip);
        clips_.clear();
        EXPECT_EQ(kv::LeakReport(baseline_), "");
        kv::StopHost();
        options_.mediaCacheLimit = limit;
        ASSERT_TRUE(kv::StartHost(options_));
        baseline_ = kv::TakeCensus();
        OpenScreen();
        kv::ResetMediaStats();
    }

    // A copy of the sound under another name: an entry of the same size as the others.
    std::string Copy(const std::string& name) {
        std::string path = dir_.file(name);
        fs::copy_file(sound_, path, fs::copy_options::overwrite_existing);
        return path;
    }

    // Probes the media file; the cache file that appeared for it ("" when none did).
    std::string Cached(const std::string& media) {
        const std::vector<std::string> before = CacheFiles();
        MediaInfo info;
        EXPECT_EQ(Probe(media, &info), kErrNone) << media;
        for (const std::string& f : CacheFiles())
            if (std::find(before.begin(), before.end(), f) == before.end()) return f;
        return "";
    }

    uint64_t CacheBytes() const {
        uint64_t total = 0;
        for (const std::string& f : CacheFiles()) total += fs::file_size(f);
        return total;
    }
    std::set<std::string> CacheSet() const {
        std::vector<std::string> files = CacheFiles();
        return {files.begin(), files.end()};
    }

    static void Age(const std::string& file, int seconds) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(seconds));
    }

    // Draws the clip's picture at a size, as a row does; the distinct colours drawn.
    size_t DrawPicture(ClipId clip, int width, int height) {
        const RECT rect = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
        screen_.Fill(rect, kPaper);
        HostDrawClipFrame(0, clip, context_, &rect, 0xC018);
        std::set<COLORREF> colours;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) colours.insert(ScreenDC::Pixel(x, y));
        return colours.size();
    }

    bool JournalHasAlerts() const {
        for (const kv::JournalEntry& e : kv::Journal())
            if (e.kind == kv::JournalKind::Alert || e.kind == kv::JournalKind::UnexpectedDialog) return true;
        return false;
    }

    std::string sound_;
    ScreenDC screen_{ScreenDC::Open::Later};
    uint16_t context_ = 0;
};

// Three entries of one size, a oldest; then, with room for three and a half,
// perhaps a hit on one of them and the store of a fourth.
TEST_F(DiskCacheLimitTest, TheLeastRecentlyUsedEntryGoesWhenAStoreTakesTheCachePastItsLimit) {
    struct Case {
        const char* what;
        int hit;      // the entry probed again before the fourth is stored, -1 none
        int evicted;  // the entry that goes
    };
    const Case cases[] = {
        {"no hit: the oldest goes", -1, 0},
        {"a hit on the oldest: the next oldest goes", 0, 1},
        {"a hit on the newest: the oldest goes", 2, 0},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(kv::kDefaultMediaCacheLimit);
        fs::remove_all(cacheHome_.path() + "/h-proj");
        const std::string prefix = std::to_string(round++);
        std::vector<std::string> media, entries;
        for (const char* name : {"a", "b", "c", "d"}) media.push_back(Copy(prefix + name + ".mp3"));
        for (int i = 0; i < 3; ++i) {
            entries.push_back(Cached(media[i]));
            ASSERT_NE(entries.back(), "");
            Age(entries.back(), 300 - 100 * i);
        }
        const uint64_t entryBytes = fs::file_size(entries[0]);
        EXPECT_EQ(fs::file_size(entries[1]), entryBytes);

        Restart(3 * entryBytes + entryBytes / 2);
        if (c.hit >= 0) {
            MediaInfo info;
            ASSERT_EQ(Probe(media[c.hit], &info), kErrNone);
            EXPECT_EQ(kv::GetMediaStats().cacheLoads, 1);
            EXPECT_EQ(kv::GetMediaStats().ffmpegReads, 0);
        }
        entries.push_back(Cached(media[3]));
        ASSERT_NE(entries.back(), "");
        EXPECT_EQ(kv::GetMediaStats().cacheEvictions, 1);
        std::set<std::string> left(entries.begin(), entries.end());
        left.erase(entries[c.evicted]);
        EXPECT_EQ(CacheSet(), left);
        EXPECT_LE(CacheBytes(), kv::MediaCacheLimit());

        // What stayed comes from the disk; what went is read again.
        Restart(3 * entryBytes + entryBytes / 2);
        std::vector<int> order;
        for (int i = 0; i < 4; ++i)
            if (i != c.evicted) order.push_back(i);
        order.push_back(c.evicted);
        for (int i : order) {
            SCOPED_TRACE(media[i]);
            const kv::MediaStats before = kv::GetMediaStats();
            MediaInfo info;
            ASSERT_EQ(Probe(media[i], &info), kErrNone);
            EXPECT_EQ(kv::GetMediaStats().ffmpegReads - before.ffmpegReads, i == c.evicted ? 1 : 0);
        }
    }
}

// Stores list the directory once and then only when they take the cache past
// its limit; the files together never pass it.
TEST_F(DiskCacheLimitTest, StoresKeepARunningTotalAndListTheDirectoryRarely) {
    const uint64_t entryBytes = fs::file_size(Cached(Copy("probe00.mp3")));
    Restart(4 * entryBytes);
    constexpr int kStores = 16;
    for (int i = 1; i <= kStores; ++i) {
        SCOPED_TRACE(i);
        char name[16];
        std::snprintf(name, sizeof name, "probe%02d.mp3", i);
        ASSERT_NE(Cached(Copy(name)), "");
        EXPECT_LE(CacheBytes(), 4 * entryBytes);
    }
    const kv::MediaStats stats = kv::GetMediaStats();
    EXPECT_EQ(stats.cacheStores, kStores);
    // Entries go down to an eighth below the limit, so a listing comes at most every other store.
    EXPECT_LE(stats.cacheScans, 1 + kStores / 2);
    EXPECT_EQ(stats.cacheEvictions, kStores + 1 - static_cast<int>(CacheFiles().size()));

    Restart(kv::kDefaultMediaCacheLimit);
    for (int i = 0; i < kStores; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "fresh%02d.mp3", i);
        ASSERT_NE(Cached(Copy(name)), "");
    }
    EXPECT_EQ(kv::GetMediaStats().cacheScans, 1) << "far from the limit, only the first store lists the directory";
}

// Another process sharing the directory adds entries the running total does
// not know of; the listing every so many stores counts them.
TEST_F(DiskCacheLimitTest, EntriesOfAnotherProcessAreCountedAtTheNextListing) {
    Restart(kv::kDefaultMediaCacheLimit);
    ASSERT_NE(Cached(Copy("first000.mp3")), "");
    // The other process's entry: as large as the whole limit (a sparse file takes no disk).
    const std::string foreign = cacheHome_.path() + "/h-proj/media/00000000000000ff.kvc";
    {
        std::ofstream out(foreign, std::ios::binary);
    }
    fs::resize_file(foreign, kv::kDefaultMediaCacheLimit);
    Age(foreign, 600);
    for (int i = 1; i < kv::kStoresPerListing; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "store%03d.mp3", i);
        ASSERT_NE(Cached(Copy(name)), "");
    }
    EXPECT_TRUE(fs::exists(foreign)) << "not listed yet";
    EXPECT_EQ(kv::GetMediaStats().cacheScans, 1);
    ASSERT_NE(Cached(Copy("last0000.mp3")), "");
    EXPECT_EQ(kv::GetMediaStats().cacheScans, 2);
    EXPECT_FALSE(fs::exists(foreign)) << "the least recently used entry went";
    EXPECT_EQ(kv::GetMediaStats().cacheEvictions, 1);
    EXPECT_EQ(CacheFiles().size(), static_cast<size_t>(kv::kStoresPerListing) + 1);
}

// An entry written again with more thumbnails replaces its old bytes in the
// running total: one entry never makes room by evicting anything.
TEST_F(DiskCacheLimitTest, RewritingAnEntryCountsOnlyItsNewSize) {
    const std::string movie = MakeMovie("movie.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac");
    const std::string other = Cached(Copy("other.mp3"));
    ASSERT_NE(other, "");
    Restart(kv::kDefaultMediaCacheLimit);
    ClipId clip = ClipOf(movie);
    const int sizes[][2] = {{64, 48}, {32, 24}, {48, 36}, {96, 72}, {40, 30}, {80, 60}};
    for (const auto& s : sizes) EXPECT_GT(DrawPicture(clip, s[0], s[1]), 8u) << s[0] << "x" << s[1];
    const uint64_t total = CacheBytes();
    EXPECT_GT(kv::GetMediaStats().cacheStores, 3);

    // Room for what is there now and a little more: the rewrites that led here must not have added up.
    Restart(total + total / 16);
    clip = ClipOf(movie);
    for (const auto& s : sizes) EXPECT_GT(DrawPicture(clip, s[0], s[1]), 8u);
    const int more[][2] = {{20, 15}, {24, 18}};
    for (const auto& s : more) EXPECT_GT(DrawPicture(clip, s[0], s[1]), 8u);
    EXPECT_GE(kv::GetMediaStats().cacheStores, 2);
    EXPECT_EQ(kv::GetMediaStats().cacheEvictions, 0);
    EXPECT_EQ(kv::GetMediaStats().cacheScans, 1);
    EXPECT_TRUE(fs::exists(other));
}

TEST_F(DiskCacheLimitTest, ALimitOfZeroNeitherReadsNorWritesTheDisk) {
    const std::string kept = Cached(Copy("kept.mp3"));
    ASSERT_NE(kept, "");
    const auto stamp = fs::last_write_time(kept);
    const std::vector<uint8_t> bytes = FileBytes(kept);
    Restart(0);
    const std::string movie = MakeMovie("movie.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac");
    MediaInfo info;
    EXPECT_EQ(Probe(dir_.file("kept.mp3"), &info), kErrNone);
    EXPECT_EQ(Probe(Copy("new.mp3"), &info), kErrNone);
    EXPECT_GT(DrawPicture(ClipOf(movie), 64, 48), 8u) << "the picture without a disk cache";
    const kv::MediaStats stats = kv::GetMediaStats();
    EXPECT_EQ(stats.ffmpegReads, 3) << "kept.mp3 is read again: the disk cache is not looked at";
    EXPECT_EQ(stats.cacheLoads, 0);
    EXPECT_EQ(stats.cacheStores, 0);
    EXPECT_EQ(CacheFiles(), std::vector<std::string>{kept});
    EXPECT_EQ(fs::last_write_time(kept), stamp);
    EXPECT_EQ(FileBytes(kept), bytes);

    // A limit below one entry's size keeps that entry off the disk, and reads still work.
    Restart(bytes.size() - 1);
    EXPECT_EQ(Probe(Copy("bigger.mp3"), &info), kErrNone);
    EXPECT_EQ(kv::GetMediaStats().cacheStores, 0);
    EXPECT_EQ(Probe(dir_.file("kept.mp3"), &info), kErrNone);
    EXPECT_EQ(kv::GetMediaStats().cacheLoads, 1) << "what is on the disk is still read";
}

TEST_F(DiskCacheLimitTest, AnUnusableCacheDirectoryLeavesTheMediaWorking) {
    const std::string movie = MakeMovie("movie.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac");
    struct Case {
        const char* what;
        std::string cacheHome;
        void (*spoil)(const std::string& home);
    };
    const std::string base = cacheHome_.path();
    const Case cases[] = {
        {"the cache home is a file", base + "/home-file",
         [](const std::string& home) { ASSERT_TRUE(kv::WriteBytesToFile(home, {1, 2, 3})); }},
        {"the media directory is a file", base + "/home-with-file",
         [](const std::string& home) {
             fs::create_directories(home + "/h-proj");
             ASSERT_TRUE(kv::WriteBytesToFile(home + "/h-proj/media", {1, 2, 3}));
         }},
        {"the media directory is a dangling link", base + "/home-with-link",
         [](const std::string& home) {
             fs::create_directories(home + "/h-proj");
             fs::create_symlink(home + "/nowhere/media", home + "/h-proj/media");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(c.cacheHome);
        setenv("XDG_CACHE_HOME", c.cacheHome.c_str(), 1);
        Restart(kv::kDefaultMediaCacheLimit);
        kv::ClearJournal();
        MediaInfo info;
        EXPECT_EQ(Probe(movie, &info), kErrNone);
        EXPECT_TRUE(info.mediaFlags & kClipHasVideo);
        EXPECT_GT(DrawPicture(ClipOf(movie), 64, 48), 8u);
        EXPECT_EQ(kv::GetMediaStats().cacheStores, 0);
        EXPECT_FALSE(JournalHasAlerts()) << "a cache that cannot be written is no concern of the person's";
    }
    setenv("XDG_CACHE_HOME", base.c_str(), 1);
}

// A writer stopped between its temporary file and the rename leaves that
// file; it is never read, and a listing removes it once it is old.
TEST_F(DiskCacheLimitTest, TemporaryFilesOfStoppedWritersAreNeverReadAndGoWhenOld) {
    const std::string media = Copy("torn.mp3");
    const std::string entry = Cached(media);
    ASSERT_NE(entry, "");
    const std::vector<uint8_t> good = FileBytes(entry);
    fs::remove(entry);
    // The torn copy has the whole entry's name but for the suffix, and its start.
    const std::string stale = entry + ".4242.0.tmp";
    const std::string fresh = entry + ".4243.0.tmp";
    ASSERT_TRUE(kv::WriteBytesToFile(stale, std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2)));
    ASSERT_TRUE(kv::WriteBytesToFile(fresh, std::vector<uint8_t>(good.begin(), good.begin() + 40)));
    Age(stale, 2 * 3600);

    Restart(kv::kDefaultMediaCacheLimit);
    MediaInfo info;
    EXPECT_EQ(Probe(media, &info), kErrNone);
    EXPECT_EQ(kv::GetMediaStats().ffmpegReads, 1);
    EXPECT_EQ(kv::GetMediaStats().cacheLoads, 0);
    EXPECT_EQ(FileBytes(entry), good) << "written whole again";
    EXPECT_FALSE(fs::exists(stale)) << "an hour old: its writer is gone";
    EXPECT_TRUE(fs::exists(fresh)) << "another process may be writing it now";
}

}  // namespace
