// Libraries of media made by the ffmpeg program, opened by the module in a
// library window as the host opens them: rows with pictures and waveforms,
// grey boxes for damaged files, each file decoded once, and the disk cache
// taken after a restart of the host.
#include "support/ffmpeg_fixture.h"
#include "support/screen_dc.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/library_writer.h>

#include <filesystem>
#include <utility>

namespace {

// The colour looked for where the host marks media it can't read.
constexpr COLORREF kMissingGrey = RGB(192, 192, 192);
// The rows of a library window at its default picture size (3) and 30 frames a second.
constexpr int kPictureWidth = 64;
constexpr int kPictureHeight = 48;
// 48 rows of picture, one blank, 16 of waveform strip and one blank make 66.
constexpr int kRowHeight = 66;

// Writes library files over freshly made media, opens them in a module window and judges the rows
// by the pixels on the screen and by the host's counters of readings and cache use.
class FfmpegLibraryTest : public FfmpegMediaTest {
protected:
    void SetUp() override {
        // The size is set before the base set-up runs, and RestartHost passes the same options to
        // kv::StartHost.
        options_.screenWidth = 800;
        options_.screenHeight = 900;
        FfmpegMediaTest::SetUp();
        // A skip in the base set-up returns from that function alone, so this one has to stop by
        // itself.
        if (IsSkipped()) return;
        LoadTheModule();
    }

    void LoadTheModule() {
        std::string error;
        ASSERT_TRUE(kv::LoadModule(kv::DefaultModulePath(), &error)) << error;
    }

    // Stops the host and starts it again: nothing of the decoded media stays in memory.
    void RestartHost() {
        // Windows are closed before the leak check, so that what they hold is not reported as
        // leaked.
        for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);
        EXPECT_EQ(kv::LeakReport(baseline_), "");
        kv::StopHost();
        ASSERT_TRUE(kv::StartHost(options_));
        LoadTheModule();
        // The census is taken after the module is loaded, so the module's own resources belong to
        // the new baseline. The counters are then cleared and count just the new run.
        baseline_ = kv::TakeCensus();
        kv::ResetMediaStats();
    }

    // A library of the files, each used by as many clips as asked, one row per clip (the window
    // sorts its rows by name), in a window at the top of the screen.
    std::string WriteLibrary(const std::vector<std::pair<std::string, int>>& files) {
        kv::LibraryDescription library;
        // Clip ids run on across the files while clipNumber starts at 1 for each. With uses of 5
        // and 3, file 1 gets clips 1 to 5 and file 2 clips 6 to 8.
        uint16_t clipId = 1;
        for (size_t i = 0; i < files.size(); ++i) {
            kv::LibraryMediaFile file;
            file.fileId = static_cast<uint16_t>(i + 1);
            file.path = files[i].first;
            file.type = HostDetectFileType(file.path.c_str());
            // The stamp describes the file as it is now, so the media must be in its final state
            // before the library is written.
            kv::MakeFileStamp(file.path, &file.stamp);
            library.files.push_back(file);
            for (int n = 0; n < files[i].second; ++n, ++clipId) {
                kv::LibraryClip clip;
                clip.clipId = clipId;
                clip.fileId = file.fileId;
                clip.clipNumber = static_cast<uint16_t>(n + 1);
                clip.markers[0] = 0;
                clip.markers[1] = 240;
                library.clips.push_back(clip);
                library.items.push_back(kv::ClipItem(clipId));
            }
        }
        // The window has to show every row, as the tests read pixels from the screen: eight rows
        // of 66 take 528 pixels.
        library.placement = kv::LibraryPlacement{0, 0, 700, 850, 1, 0};
        std::string path = dir_.file("media.lib");
        // EXPECT and not ASSERT, because ASSERT needs a function that returns void.
        EXPECT_TRUE(kv::WriteLibraryFile(path, library));
        return path;
    }

    HWND OpenAndPaint(const std::string& library) {
        HWND window = 0;
        EXPECT_EQ(kv::OpenModuleWindow(kTypeLIBR, library.c_str(), &window), 0);
        // The painting is done through messages, so they are pumped before a test looks at the
        // pixels.
        w16::PumpMessages();
        return window;
    }

    // The screen rectangle of a row's video picture and of its audio strip.
    static RECT RowRect(HWND window, int row) {
        HWND list = GetDlgItem(window, 1);
        RECT r{};
        SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
        POINT origin{0, 0};
        // The item rectangle is relative to the list box, while ScreenDC::Pixel reads screen
        // positions, so the list's origin is added.
        ClientToScreen(list, &origin);
        return RECT{static_cast<int16_t>(r.left + origin.x), static_cast<int16_t>(r.top + origin.y),
                    static_cast<int16_t>(r.right + origin.x), static_cast<int16_t>(r.bottom + origin.y)};
    }
    static RECT Picture(HWND window, int row) {
        RECT r = RowRect(window, row);
        // Picture and Strip rest on the constants above. A different row height would shift all
        // that they measure, so it is reported here.
        EXPECT_EQ(r.bottom - r.top, kRowHeight);
        return RECT{r.left, r.top, static_cast<int16_t>(r.left + kPictureWidth),
                    static_cast<int16_t>(r.top + kPictureHeight)};
    }
    static RECT Strip(HWND window, int row) {
        RECT r = RowRect(window, row);
        // For a row whose top is 100 the strip spans 149 up to, but not including, 165.
        return RECT{r.left, static_cast<int16_t>(r.top + kPictureHeight + 1),
                    static_cast<int16_t>(r.left + kPictureWidth), static_cast<int16_t>(r.bottom - 1)};
    }
    static int Count(const RECT& r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += ScreenDC::Pixel(x, y) == colour;
        return n;
    }
    // Distinct colours in a rectangle: a picture of the test source has many, a fill one.
    static size_t Colours(const RECT& r) {
        // A plain search of the list is enough here, as a picture has 64 x 48 = 3072 pixels.
        std::vector<COLORREF> seen;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (std::find(seen.begin(), seen.end(), ScreenDC::Pixel(x, y)) == seen.end())
                    seen.push_back(ScreenDC::Pixel(x, y));
        return seen.size();
    }

    std::string Movie(const std::string& name, const char* codecs = "-c:v libx264 -pix_fmt yuv420p -c:a aac") {
        return MakeMovie(name, codecs);
    }
    // Writes a shortened copy under a new name and leaves the good file as it is. The minimum
    // keeps resize from padding a file shorter than keep with zeros.
    std::string Damaged(const std::string& good, const std::string& name, size_t keep) {
        std::vector<uint8_t> bytes = FileBytes(good);
        bytes.resize(std::min(bytes.size(), keep));
        return Write(name, bytes);
    }
};

// What a row is expected to show, which decides the checks made on its pixels.
enum class Row { Movie, Sound, Damaged };

TEST_F(FfmpegLibraryTest, RowsShowPicturesAndWaveformsAndDamagedFilesAGreyBox) {
    // The names start with a to h because the window sorts by name: row i on the screen is then
    // entry i of the table.
    std::string mp4 = Movie("a h264.mp4");
    std::string mkv = Movie("c mpeg4.mkv", "-c:v mpeg4 -c:a flac");
    std::string mp3 = MakeSound("e tone.mp3", "-c:a libmp3lame");
    std::string flac = MakeSound("g tone.flac", "-c:a flac");
    const std::vector<std::pair<std::string, Row>> rows = {
        {mp4, Row::Movie},  {Damaged(mp4, "b cut.mp4", FileBytes(mp4).size() / 3), Row::Damaged},
        {mkv, Row::Movie},  {Damaged(mkv, "d cut.mkv", 100), Row::Damaged},
        {mp3, Row::Sound},  {Damaged(mp3, "f cut.mp3", 300), Row::Damaged},
        {flac, Row::Sound}, {Damaged(flac, "h cut.flac", FileBytes(flac).size() / 3), Row::Damaged},
    };
    std::vector<std::pair<std::string, int>> files;
    for (const auto& r : rows) files.push_back({r.first, 1});
    HWND window = OpenAndPaint(WriteLibrary(files));
    // With a row missing, the rectangles below would belong to other files, so the test stops
    // here.
    ASSERT_EQ(SendMessage(GetDlgItem(window, 1), LB_GETCOUNT, 0, 0), static_cast<LRESULT>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i].first);
        const RECT picture = Picture(window, static_cast<int>(i));
        const RECT strip = Strip(window, static_cast<int>(i));
        switch (rows[i].second) {
        case Row::Movie:
            EXPECT_GT(Colours(picture), 8u) << "the test picture";
            EXPECT_EQ(Count(picture, kMissingGrey), 0);
            EXPECT_GT(Count(strip, kv::kWaveColour), 10);
            break;
        case Row::Sound:
            EXPECT_LE(Colours(picture), 2u) << "no picture: the background";
            EXPECT_GT(Count(strip, kv::kWaveColour), 10);
            break;
        case Row::Damaged:
            // The grey is counted over picture and strip together, so it may lie in either, and
            // must exceed 64 x 10 = 640 pixels.
            EXPECT_GT(Count(picture, kMissingGrey) + Count(strip, kMissingGrey), kPictureWidth * 10);
            EXPECT_EQ(Count(strip, kv::kWaveColour), 0);
            break;
        }
    }
    // The damaged files are the host's error.
    for (const auto& r : rows) {
        // The same files are probed directly, so the row's look and the error code are checked
        // against one table.
        MediaInfo info;
        EXPECT_EQ(Probe(r.first, &info), r.second == Row::Damaged ? kErrBadMedia : kErrNone) << r.first;
    }
}

TEST_F(FfmpegLibraryTest, EachFileIsDecodedOnceAndNotAgainAfterARestart) {
    std::string mp4 = Movie("h264.mp4");
    std::string mp3 = MakeSound("tone.mp3", "-c:a libmp3lame");
    // Eight clips share two files. By name the movie takes rows 0 to 4 and the sound rows 5 to 7.
    std::string library = WriteLibrary({{mp4, 5}, {mp3, 3}});
    HWND window = OpenAndPaint(library);
    EXPECT_EQ(kv::GetMediaStats().ffmpegReads, 2) << "one reading per file, however many clips use it";
    const RECT first = Picture(window, 0);
    EXPECT_GT(Colours(first), 8u);
    // Painting again reads nothing.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    w16::PumpMessages();
    EXPECT_EQ(kv::GetMediaStats().ffmpegReads, 2);
    // One cache file per media file, not per clip.
    EXPECT_EQ(CacheFiles().size(), 2u);

    // The restart empties the memory, so what the next window shows without a reading must come
    // from the disk.
    RestartHost();
    window = OpenAndPaint(library);
    kv::MediaStats stats = kv::GetMediaStats();
    EXPECT_EQ(stats.ffmpegReads, 0) << "the disk cache has the facts, the thumbnails and the peaks";
    EXPECT_EQ(stats.cacheLoads, 2);
    EXPECT_EQ(stats.cacheRejects, 0);
    // The first and last row of each file.
    for (int row : {0, 4, 5, 7}) {
        SCOPED_TRACE(row);
        EXPECT_GT(Count(Strip(window, row), kv::kWaveColour), 10);
    }
    EXPECT_GT(Colours(Picture(window, 4)), 8u);
    EXPECT_LE(Colours(Picture(window, 6)), 2u);
}

TEST_F(FfmpegLibraryTest, ADamagedOrStaleCacheFileIsIgnoredAndRebuilt) {
    std::string mp4 = Movie("h264.mp4");
    std::string library = WriteLibrary({{mp4, 1}});
    OpenAndPaint(library);
    ASSERT_EQ(CacheFiles().size(), 1u);
    const std::string cacheFile = CacheFiles()[0];
    EXPECT_EQ(cacheFile.substr(cacheFile.size() - 4), ".kvc");
    // The intact bytes are the source of each damaged copy and the measure of the rebuilt file.
    const std::vector<uint8_t> good = FileBytes(cacheFile);

    struct Case {
        const char* what;
        // Lambdas without captures convert to plain function pointers, so the table can hold them.
        void (*spoil)(std::vector<uint8_t>&);
    };
    const Case cases[] = {
        {"a byte flipped", [](std::vector<uint8_t>& b) { b[b.size() / 2] ^= 0x40; }},
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 100); }},
        {"only its header", [](std::vector<uint8_t>& b) { b.resize(20); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the intact bytes, so one damage doesn't add to another.
        std::vector<uint8_t> bytes = good;
        c.spoil(bytes);
        ASSERT_TRUE(kv::WriteBytesToFile(cacheFile, bytes));
        // The restart has to follow the damage: the host still running has the media in memory and
        // would not need the file.
        RestartHost();
        HWND window = OpenAndPaint(library);
        EXPECT_EQ(kv::GetMediaStats().ffmpegReads, 1);
        EXPECT_EQ(kv::GetMediaStats().cacheLoads, 0);
        EXPECT_GT(Colours(Picture(window, 0)), 8u);
        // The rebuilt file must match byte for byte, so the contents of a cache file may not vary
        // from one run to the next.
        EXPECT_EQ(FileBytes(cacheFile), good) << "written again whole";
    }

    // A changed media file is read again, whatever the cache holds for its old contents.
    std::filesystem::last_write_time(mp4, std::filesystem::last_write_time(mp4) + std::chrono::seconds(5));
    // Just the modification time moved, by five seconds, and the bytes are the same. The time
    // alone must be enough to turn the cache entry down.
    RestartHost();
    OpenAndPaint(library);
    EXPECT_EQ(kv::GetMediaStats().ffmpegReads, 1);
    EXPECT_EQ(kv::GetMediaStats().cacheRejects, 1);
    // The cache is rewritten several times above, and each time it must leave nothing but finished
    // files in the directory.
    for (const auto& e : std::filesystem::directory_iterator(cacheHome_.path() + "/h-proj/media"))
        EXPECT_EQ(e.path().extension(), ".kvc") << "no temporary file left behind";
}

}  // namespace
