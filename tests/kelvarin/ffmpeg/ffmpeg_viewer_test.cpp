// The clip viewer reads its file as the probe does, inside the probe's
// deadline; a damaged file opens in it and it says what it cannot show.
#include "support/ffmpeg_fixture.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

namespace {

// The tests steer the viewer through kv:: calls and judge it by its state and its status line.
// Says looks for a fragment of that line, so wording around the fragment may change without
// breaking a test.
class FfmpegViewerTest : public FfmpegMediaTest {
protected:
    void TearDown() override {
        // A viewer left open by a test closes first, while what the base fixture set up still
        // stands.
        kv::CloseClipViewer();
        FfmpegMediaTest::TearDown();
    }
    static bool Says(const std::string& what) { return kv::ViewerStatusLine().find(what) != std::string::npos; }
};

TEST_F(FfmpegViewerTest, DamagedFilesOpenAndSayWhatCannotBeShown) {
    struct Kind {
        const char* name;
        const char* codecs;
    };
    const Kind kinds[] = {
        {"good.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
        {"good.mkv", "-c:v mpeg4 -c:a flac"},
    };
    struct Damage {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    };
    const Damage damages[] = {
        {"cut to a third", [](std::vector<uint8_t>& b) { b.resize(b.size() / 3); }},
        {"cut to two thirds", [](std::vector<uint8_t>& b) { b.resize(b.size() * 2 / 3); }},
        {"cut to its first 100 bytes", [](std::vector<uint8_t>& b) { b.resize(100); }},
        {"first kilobyte overwritten",
         [](std::vector<uint8_t>& b) {
             // The pattern is fixed, so a failure can be repeated. The cast keeps the low byte: i
             // = 7 gives 270, stored as 14. The second bound keeps a file shorter than 1024 bytes
             // from being overrun.
             for (size_t i = 0; i < 1024 && i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
         }},
        {"middle third overwritten",
         [](std::vector<uint8_t>& b) {
             // In a file of 9000 bytes this spoils 3000 to 5999 and leaves both ends as they were.
             for (size_t i = b.size() / 3; i < b.size() * 2 / 3; ++i) b[i] = static_cast<uint8_t>(i * 91 + 7);
         }},
    };
    int n = 0;
    for (const Kind& k : kinds) {
        const std::string good = MakeMovie(k.name, k.codecs);
        {
            // The undamaged movie is the control: it must show, sound and report nothing, or the
            // results for its damaged copies would prove little.
            SCOPED_TRACE(k.name);
            ASSERT_TRUE(kv::OpenClipViewer(ClipOf(good), false));
            EXPECT_TRUE(kv::ViewerShowsFrame());
            EXPECT_TRUE(kv::ViewerHasSound());
            EXPECT_FALSE(Says("cannot")) << kv::ViewerStatusLine();
        }
        const std::vector<uint8_t> bytes = FileBytes(good);
        const std::string extension = good.substr(good.rfind('.'));
        for (const Damage& d : damages) {
            SCOPED_TRACE(testing::Message() << k.name << ", " << d.what);
            // Each damage starts from the good bytes, so damages do not add up.
            std::vector<uint8_t> spoilt = bytes;
            d.spoil(spoilt);
            // The counter runs on across both kinds, bad0.mp4 to bad4.mp4 and then bad5.mkv to
            // bad9.mkv, so no copy overwrites an earlier one.
            ClipId clip = ClipOf(Write("bad" + std::to_string(n++) + extension, spoilt));
            ASSERT_TRUE(kv::OpenClipViewer(clip, false));
            // The last 0 makes the viewer seek backwards after it has been further in.
            for (int32_t time : {0, 150, 270, 0}) {
                kv::SeekViewer(time);
                w16::PumpMessages();  // and it paints
                // Sound alone counts as showing only when there is no picture decoder. With a
                // decoder but no frame, the status line has to say what is wrong.
                const bool shows = kv::ViewerShowsFrame() || (kv::ViewerHasSound() && !kv::ViewerHasDecoder());
                EXPECT_TRUE(shows || Says("cannot")) << time << ": " << kv::ViewerStatusLine();
            }
            // The sound of the clip, when it has one.
            ASSERT_TRUE(kv::OpenClipViewer(clip, true));
            w16::PumpMessages();
            EXPECT_TRUE(kv::ViewerHasSound() || Says("cannot") || Says("no picture or sound")) << kv::ViewerStatusLine();
        }
    }
}

TEST_F(FfmpegViewerTest, TheViewersReadingsKeepTheProbesDeadline) {
    const std::string movie = MakeMovie("movie.mkv", "-c:v mpeg4 -c:a flac");
    ClipId clip = ClipOf(movie);
    const kv::MediaReadBounds usual = kv::GetMediaReadBounds();
    // Bounds of zero leave the opening no time at all. They outlive the call, so the usual ones
    // are put back before the second opening.
    kv::SetMediaReadBounds(kv::MediaReadBounds{0, 0});
    ASSERT_TRUE(kv::OpenClipViewer(clip, false));
    EXPECT_FALSE(kv::ViewerHasDecoder()) << "its opening was stopped at the deadline";
    EXPECT_FALSE(kv::ViewerHasSound());
    EXPECT_TRUE(Says("no picture: the file cannot be decoded")) << kv::ViewerStatusLine();
    kv::SetMediaReadBounds(usual);
    // The same clip opens again without being closed, which shows that the earlier failure does
    // not stick to it.
    ASSERT_TRUE(kv::OpenClipViewer(clip, false));
    EXPECT_TRUE(kv::ViewerHasDecoder());
    EXPECT_TRUE(kv::ViewerShowsFrame());
    EXPECT_TRUE(kv::ViewerHasSound());
    EXPECT_FALSE(Says("cannot")) << kv::ViewerStatusLine();
}

}  // namespace
