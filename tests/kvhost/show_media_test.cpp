// kvhost show on a library of media made by the ffmpeg program: the PNG it
// writes has the rows' thumbnails and waveforms, and grey boxes for the
// damaged files; the second run takes everything from the disk cache, which
// --cache-limit bounds.
#include "kvhost_run.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>

#include <cairo.h>

#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <map>

namespace {

// Colours as a PNG's pixels hold them (0xRRGGBB).
constexpr uint32_t Rgb(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
// COLORREF keeps red in its low byte, the pixels compared below keep it in the third, so both
// constants go through Rgb(). The grey has three equal channels and comes out as 0xC0C0C0 either
// way; the wave colour depends on the swap.
constexpr uint32_t kMissingGrey = Rgb(RGB(192, 192, 192));
constexpr uint32_t kWaveColour = Rgb(kv::kWaveColour);

// The shell splits arguments into words, while path stands in single quotes: it may hold spaces
// but no single quote. With ffmpeg's output thrown away, a failure shows up as false and nothing
// more.
bool Encode(const std::string& arguments, const std::string& path) {
    std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y " + arguments + " '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

// How often each of two colours appears in the picture column (x below 64) of a PNG.
struct Counts {
    int grey = 0;
    int wave = 0;
    int other = 0;  // neither those two nor white and black
};
// A PNG that cannot be read gives three zeros, so a check with an upper bound alone would pass on
// it; the tests pair such a check with a lower bound on another count.
Counts CountPictureColumn(const std::string& png) {
    Counts c;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        const int width = cairo_image_surface_get_width(s), height = cairo_image_surface_get_height(s);
        // The stride is in bytes and may exceed four times the width, hence the row step by stride
        // and the column step by 4.
        const int stride = cairo_image_surface_get_stride(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        // Counting starts at row 40 and column 4, so a full row adds at most 60 pixels (x 4 to
        // 63). The callers' bounds are written in units of 64 * 40 = 2560, which takes at least 43
        // rows to exceed.
        for (int y = 40; y < height; ++y)
            for (int x = 4; x < 64 && x < width; ++x) {
                // Cairo stores such a pixel as one native-endian 32-bit word with alpha, or an
                // unused byte, on top. The mask drops that byte so the value compares with
                // 0xRRGGBB.
                uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x) & 0xFFFFFF;
                if (p == kMissingGrey)
                    ++c.grey;
                else if (p == kWaveColour)
                    ++c.wave;
                else if (p != 0xFFFFFF && p != 0)
                    ++c.other;
            }
    }
    // Cairo hands back a surface object even when loading failed, and it may be destroyed like any
    // other, so this stands outside the status check.
    cairo_surface_destroy(s);
    return c;
}

// media.lib in DIR: one clip of 240 ticks per named file of DIR, in that order.
std::string LibraryOfFiles(const TempDir& dir, const std::vector<const char*>& names) {
    kv::LibraryDescription library;
    // One number serves as both the file's id and its clip's id, counting from 1: the third name
    // becomes file 3 and clip 3.
    uint16_t id = 1;
    for (const char* name : names) {
        const std::string media = dir.file(name);
        kv::AddMediaFile(library, id, media, HostDetectFileType(media.c_str()));
        kv::AddClipOfFile(library, id, id, 0, 240);
        library.items.push_back(kv::ClipItem(id));
        ++id;
    }
    const std::string path = dir.file("media.lib");
    // An empty string reports that writing failed; callers must check it before passing the path
    // on.
    return kv::WriteLibraryFile(path, library) ? path : "";
}

// A library of two movies, two sounds and a damaged file, made in dir; "" when ffmpeg failed.
std::string MakeMediaLibrary(const TempDir& dir) {
    // Both strings end in a space, so they can be joined with each other and with the codec
    // options that follow.
    const std::string picture = "-f lavfi -i testsrc=size=64x48:rate=10:duration=0.5 ";
    const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5 ";
    // The chain stops at the first encode that fails, so an ffmpeg built without one of these
    // encoders also ends in the empty string.
    if (!Encode(picture + tone + "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest", dir.file("a.mp4")) ||
        !Encode(picture + tone + "-c:v mpeg4 -c:a flac -shortest", dir.file("b.mkv")) ||
        !Encode(tone + "-c:a libmp3lame", dir.file("c.mp3")) || !Encode(tone + "-c:a flac", dir.file("d.flac")))
        return "";
    // A hundred equal bytes under an .mp4 name: the file exists and has a size, but holds no movie
    // to decode.
    std::vector<uint8_t> cut(100, 0x5A);
    if (!kv::WriteBytesToFile(dir.file("e.mp4"), cut)) return "";

    // a and b have picture and sound, c and d sound alone, e neither. That is where the tests get
    // two thumbnails, four waveforms and one grey box.
    return LibraryOfFiles(dir, {"a.mp4", "b.mkv", "c.mp3", "d.flac", "e.mp4"});
}

bool HaveFfmpeg() { return std::system("ffmpeg -version >/dev/null 2>&1") == 0; }

// XDG_CACHE_HOME for the scope of a test, as it was afterwards.
class CacheHome {
public:
    explicit CacheHome(const std::string& path) {
        // The value has to be copied before setenv, which may invalidate the pointer getenv
        // returned. had_ tells a variable that was unset from one set to an empty string, so the
        // destructor can put back either state.
        const char* before = std::getenv("XDG_CACHE_HOME");
        had_ = before != nullptr;
        if (had_) previous_ = before;
        setenv("XDG_CACHE_HOME", path.c_str(), 1);
    }
    ~CacheHome() {
        if (had_)
            setenv("XDG_CACHE_HOME", previous_.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    // A copy would restore the variable a second time, at the end of its own scope.
    CacheHome(const CacheHome&) = delete;
    CacheHome& operator=(const CacheHome&) = delete;

private:
    bool had_ = false;
    std::string previous_;
};

// A directory that does not exist counts as 0 bytes: the error_code overload then yields an end
// iterator instead of throwing. Subdirectories are not descended into.
uintmax_t BytesIn(const std::string& directory) {
    uintmax_t total = 0;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(directory, error)) total += e.file_size();
    return total;
}

TEST(KvhostShowMedia, ThumbnailsWaveformsAndGreyBoxes) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is not installed";
    TempDir dir;
    const std::string path = MakeMediaLibrary(dir);
    ASSERT_NE(path, "");

    // Declared outside the loop so that the second run finds the entries of the first. CacheHome
    // comes after it and is destroyed before it, so the variable stops naming the directory first.
    TempDir cache;
    CacheHome home(cache.path());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "empty cache" : "warm cache");
        const std::string png = dir.file("show" + std::to_string(run) + ".png");
        KvhostResult r = RunKvhost({"show", "--size", "600x400", path, "--png", png});
        ASSERT_EQ(r.status, 0) << r.err;
        Counts c = CountPictureColumn(png);
        // More than 5120 pixels means at least 86 rows of 60 counted pixels.
        EXPECT_GT(c.other, 2 * 64 * 40) << "two thumbnails of the test picture";
        EXPECT_GT(c.wave, 20) << "four waveforms";
        EXPECT_GT(c.grey, 64 * 40) << "the damaged file's grey box";
        EXPECT_FALSE(std::filesystem::is_empty(cache.path() + "/h-proj/media"));
    }
    EXPECT_EQ(FileText(dir.file("show0.png")), FileText(dir.file("show1.png"))) << "the cache gives what decoding gave";
}

// --cache-limit bounds the disk cache; 0 leaves the disk alone; the picture is the same whatever the limit.
TEST(KvhostShowMedia, TheCacheLimitBoundsTheDiskCacheAndNotThePicture) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is not installed";
    TempDir dir;
    const std::string path = MakeMediaLibrary(dir);
    ASSERT_NE(path, "");
    // Drawn without --cache-limit and with a cache of its own, this is the picture each limited
    // run below must match byte for byte.
    const std::string reference = dir.file("reference.png");
    {
        TempDir cache;
        CacheHome home(cache.path());
        KvhostResult r = RunKvhost({"show", "--size", "600x400", path, "--png", reference});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    struct Case {
        const char* limit;
        uintmax_t most;  // the bytes the cache may hold afterwards
    };
    // K and M are powers of 1024: 16K is 16384 and 1M is 1048576. A limit of 1 expects 0 bytes,
    // because no entry fits in a single byte.
    const Case cases[] = {{"0", 0}, {"1", 0}, {"20000", 20000}, {"16K", 16384}, {"1M", 1u << 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.limit);
        TempDir cache;
        CacheHome home(cache.path());
        const std::string png = dir.file(std::string("limit-") + c.limit + ".png");
        // The second run starts from whatever the first was allowed to keep, from nothing to the
        // full set, and must still draw the same picture within the same bound.
        for (int run = 0; run < 2; ++run) {
            KvhostResult r = RunKvhost({"show", "--cache-limit", c.limit, "--size", "600x400", path, "--png", png});
            ASSERT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.err, "") << "a cache that cannot hold everything is not the person's concern";
            EXPECT_EQ(FileText(png), FileText(reference));
            EXPECT_LE(BytesIn(cache.path() + "/h-proj/media"), c.most);
        }
        // Stricter than an empty cache: with 0 not even the h-proj directory may be made, which
        // the byte count alone would not notice.
        if (std::string(c.limit) == "0") {
            EXPECT_FALSE(std::filesystem::exists(cache.path() + "/h-proj"));
        }
        // The full set of entries is larger than 16384 bytes, which also shows that the 16K case
        // really had to leave something out.
        if (std::string(c.limit) == "1M") {
            EXPECT_GT(BytesIn(cache.path() + "/h-proj/media"), 16384u) << "it all fits";
        }
    }
}

// The files of a library are probed ahead on workers; what the window shows
// and what the disk cache keeps are what probing them one by one gives.
TEST(KvhostShowMedia, ProbingAheadShowsAndCachesWhatProbingOneByOneDoes) {
    if (!HaveFfmpeg()) GTEST_SKIP() << "the ffmpeg program is not installed";
    TempDir dir;
    const std::string picture = "-f lavfi -i testsrc=size=64x48:rate=10:duration=0.5 ";
    const std::string tone = "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5 ";
    // The pointers refer to string literals, so they stay valid after the loops that add them.
    std::vector<const char*> names;
    for (const char* name : {"a.mp4", "b.mp4", "c.mp4", "d.mp4", "e.mp4", "f.mp4"}) {
        ASSERT_TRUE(Encode(picture + tone + "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest", dir.file(name)));
        names.push_back(name);
    }
    ASSERT_TRUE(Encode(picture + tone + "-c:v mpeg4 -c:a flac -shortest", dir.file("g.mkv")));
    ASSERT_TRUE(Encode(tone + "-c:a libmp3lame", dir.file("h.mp3")));
    ASSERT_TRUE(Encode(picture + "-frames:v 1", dir.file("i.png")));
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("j.wav"), {}));
    ASSERT_TRUE(kv::WriteBytesToFile(dir.file("k.mp4"), std::vector<uint8_t>(100, 0x5A)));
    for (const char* name : {"g.mkv", "h.mp3", "i.png", "j.wav", "k.mp4"}) names.push_back(name);
    const std::string path = LibraryOfFiles(dir, names);
    ASSERT_NE(path, "");

    struct Run {
        const char* workers;
        std::string png;
        // Ordered by file name, so comparing two runs does not depend on the order in which the
        // directory is read.
        std::map<std::string, std::string> cache;  // file name: bytes
    };
    Run runs[] = {{"0", dir.file("one-by-one.png"), {}}, {"4", dir.file("ahead.png"), {}}};
    for (Run& run : runs) {
        // A new cache for each worker count; with a shared one the second pass would read the
        // first pass's entries instead of probing. The entries are copied into run.cache before
        // the directory goes out of scope.
        TempDir cache;
        CacheHome home(cache.path());
        setenv("KELVARIN_PROBE_WORKERS", run.workers, 1);
        KvhostResult r = RunKvhost({"show", "--size", "600x700", path, "--png", run.png});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& e : std::filesystem::directory_iterator(cache.path() + "/h-proj/media"))
            run.cache[e.path().filename().string()] = FileText(e.path().string());
        // Opened again with the cache warm: what the entries hold shows the same.
        const std::string warm = run.png + ".warm.png";
        // The worker setting is still in place here, so the warm picture comes from the same
        // configuration as the cold one.
        r = RunKvhost({"show", "--size", "600x700", path, "--png", warm});
        unsetenv("KELVARIN_PROBE_WORKERS");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(FileText(warm), FileText(run.png)) << run.workers << " workers, warm";
    }
    EXPECT_EQ(FileText(runs[0].png), FileText(runs[1].png));
    // Eleven files were made, six .mp4 movies and g to k; without j.wav that leaves 10 entries.
    EXPECT_EQ(runs[0].cache.size(), 10u) << "every file FFmpeg read (all but the WAVE file), the damaged one too";
    // Compared inside EXPECT_TRUE, the maps are not printed on a mismatch; they hold the whole
    // binary content of the entries.
    EXPECT_TRUE(runs[0].cache == runs[1].cache) << "the same entries, byte for byte";
    Counts c = CountPictureColumn(runs[1].png);
    EXPECT_GT(c.other, 6 * 64 * 40) << "the movies' thumbnails";
}

TEST(KvhostCacheLimit, ValuesThatAreNotAByteCountAreRefused) {
    // The value of twenty nines is beyond 64 bits. 2000000G is about 2.1e15 and would fit, yet
    // must be refused as well. 12X has an unknown suffix, and 5MB has a letter too many after a
    // known one.
    for (const char* bad : {"", "-1", "many", "12X", "5MB", "1.5M", "99999999999999999999", "2000000G"}) {
        SCOPED_TRACE(bad);
        KvhostResult r = RunKvhost({"info", "--cache-limit", bad});
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("--cache-limit takes a number of bytes"), std::string::npos) << r.err;
    }
    KvhostResult missing = RunKvhost({"info", "--cache-limit"});
    EXPECT_EQ(missing.status, 2);
    // Here the option stands before the command, above it stands after, so both positions are
    // covered. 2G is 2147483648, one more than a signed 32-bit integer holds.
    for (const char* good : {"0", "1024", "64K", "256M", "2G"}) {
        SCOPED_TRACE(good);
        KvhostResult r = RunKvhost({"--cache-limit", good, "info"});
        EXPECT_EQ(r.status, 0) << r.err;
    }
}

// Without the host's FFmpeg layer the files it reads show the grey box and
// the reason is on stderr; the built-in WAV still shows its waveform, and
// nothing of the unread files goes to the disk cache, so a run with the
// layer reads them whole.
TEST(KvhostShowMedia, WithoutTheFfmpegLayerItsFilesShowGreyAndStayUncached) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "the ffmpeg program is not installed";
    TempDir dir;
    const std::string picture = "-f lavfi -i testsrc=size=64x48:rate=10:duration=0.5 ";
    ASSERT_TRUE(Encode(picture + "-c:v mpeg4", dir.file("a.mkv")));
    kv::WaveSpec tone;
    tone.seconds = 0.5;
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("b.wav"), tone));

    const std::string path = LibraryOfFiles(dir, {"a.mkv", "b.wav"});
    ASSERT_NE(path, "");

    TempDir cache;
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.path());
    const std::string cached = cache.path() + "/h-proj/media";
    {
        // The inner block ends this setting before the second run, which expects no message about
        // the layer.
        ScopedEnv layer("KELVARIN_FFMPEG_LAYER", dir.file("no-such-layer.so"));
        KvhostResult r = RunKvhost({"show", "--size", "600x400", path, "--png", dir.file("without.png")});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("kelvarin: the FFmpeg media layer could not be loaded"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("no-such-layer.so"), std::string::npos) << r.err;
        Counts c = CountPictureColumn(dir.file("without.png"));
        EXPECT_GT(c.grey, 64 * 40) << "the movie's grey box";
        EXPECT_LT(c.other, 64 * 40) << "no thumbnail";
        EXPECT_GT(c.wave, 10) << "the WAV's waveform";
        // is_empty throws on a missing path, so existence is tested first; either state means
        // nothing was stored.
        EXPECT_TRUE(!std::filesystem::exists(cached) || std::filesystem::is_empty(cached));
    }
    // Same cache directory as the run without the layer: had that run stored its failure for
    // a.mkv, the grey box could come back here in place of the thumbnail.
    KvhostResult r = RunKvhost({"show", "--size", "600x400", path, "--png", dir.file("with.png")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("FFmpeg media layer"), std::string::npos) << r.err;
    Counts c = CountPictureColumn(dir.file("with.png"));
    EXPECT_GT(c.other, 64 * 40) << "the movie's thumbnail";
    EXPECT_LT(c.grey, 64 * 40);
    EXPECT_FALSE(std::filesystem::is_empty(cached));
}

}  // namespace
