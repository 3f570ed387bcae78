// Clip frames and waveforms as the row renderer asks for them, checked on
// the screen's pixels.
#include "support/media_fixture.h"
#include "support/screen_dc.h"

#include <kelvarin/draw_state.h>

#include <filesystem>

namespace {

// The screen is filled with this colour before drawing, so a pixel that still shows it was not
// touched.
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kMissingGrey = RGB(192, 192, 192);

// SetUp opens the screen, makes a picture context and binds it to that screen; the tests draw
// through the context and read single pixels back. TearDown undoes this in reverse order.
class ClipDrawingTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        screen_.open();
        context_ = HostNewPictureContext(0);
        ASSERT_NE(context_, 0);
        HostBindPictureContext(context_, screen_);
        screen_.Fill(RECT{0, 0, 640, 400}, kPaper);
    }
    void TearDown() override {
        // The context is unbound before it is disposed and before the screen closes, so it does
        // not keep a closed device context. The count of live contexts then shows whether one was
        // left over.
        HostBindPictureContext(context_, 0);
        HostDisposePictureContext(context_);
        EXPECT_EQ(kv::LivePictureContexts(), 0);
        screen_.close();
        MediaTest::TearDown();
    }
    // Calls that leave the name out share movie.avi, so a second call in the same test replaces
    // the first file. Tests that need several movies pass their own names.
    std::string Movie(const kv::AviSpec& spec, const char* name = "movie.avi") { return Write(name, kv::BuildAviFile(spec)); }

    ScreenDC screen_{ScreenDC::Open::Later};
    uint16_t context_ = 0;
};

TEST_F(ClipDrawingTest, TheFrameForATimeIsTheRightFrame) {
    struct Case {
        uint32_t rate;
        uint16_t bits;
        int32_t time;
        uint32_t frame;
    };
    // Times count 600 to the second: a frame lasts 20 units at 30 fps, 24 at 25 fps and 25 at 24
    // fps. The division rounds down, so 7 * 20 + 19 = 159 is still frame 7, and at 24 fps 624 is
    // frame 24 while 625 is frame 25. Times outside the movie are held to its ends: -600 gives
    // frame 0 and 90000 gives frame 29.
    const Case cases[] = {
        {30, 24, 0, 0},    {30, 24, 25, 1},     {30, 24, 7 * 20 + 19, 7}, {30, 24, 29 * 20, 29},
        {30, 24, 90000, 29}, {30, 24, -600, 0}, {25, 24, 600, 25},      {25, 24, 24 * 24 - 1, 23},
        {30, 8, 5 * 20, 5},  {24, 8, 600 + 24, 24}, {24, 8, 600 + 25, 25},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " fps " << c.bits << " bit at " << c.time);
        kv::AviSpec spec;
        spec.rate = c.rate;
        spec.frameCount = 30;
        spec.bitsPerPixel = c.bits;
        // The running number gives each case a file of its own, so no case can be answered with a
        // picture kept from the one before.
        ClipId clip = ClipOf(Movie(spec, ("movie" + std::to_string(n++) + ".avi").c_str()));
        // Twice the frame's size: the middle half of the picture is the frame's colour alone.
        const RECT rect = {10, 10, 138, 106};
        HostDrawClipFrame(c.time, clip, context_, &rect, 0xC018);
        EXPECT_EQ(ScreenDC::Pixel(74, 58), kv::FrameColour(c.frame));
        EXPECT_EQ(ScreenDC::Pixel(40, 58), kv::FrameColour(c.frame));
        // The rectangle's right and bottom edges are exclusive: it covers x 10 to 137 and y 10 to
        // 105, so 9, 138 and 106 are the nearest untouched positions.
        EXPECT_EQ(ScreenDC::Pixel(9, 58), kPaper);
        EXPECT_EQ(ScreenDC::Pixel(138, 58), kPaper);
        EXPECT_EQ(ScreenDC::Pixel(74, 106), kPaper);
    }
}

TEST_F(ClipDrawingTest, TheFramesPatternShowsItsNumberAndBar) {
    kv::AviSpec spec;
    spec.width = 64;
    spec.height = 48;
    spec.frameCount = 8;
    ClipId clip = ClipOf(Movie(spec));
    // The rectangle has exactly the frame's size, so a screen position equals a position in the
    // frame and the fine pattern can be checked without scaling.
    const RECT rect = {0, 0, 64, 48};
    HostDrawClipFrame(5 * 20, clip, context_, &rect, 0);
    // Frame 5 in binary across the bottom quarter: blocks of 4 pixels, lowest bit first.
    EXPECT_EQ(ScreenDC::Pixel(1, 46), RGB(255, 255, 255));
    // 5 is 101 in binary, so block 0 (x 0 to 3) is white, block 1 (x 4 to 7) black and block 2 (x
    // 8 to 11) white.
    EXPECT_EQ(ScreenDC::Pixel(5, 46), RGB(0, 0, 0));
    EXPECT_EQ(ScreenDC::Pixel(9, 46), RGB(255, 255, 255));
    // The bar of frame 5 starts at x = 10 in the top quarter.
    EXPECT_EQ(ScreenDC::Pixel(10, 2), RGB(255, 255, 255));
    EXPECT_EQ(ScreenDC::Pixel(9, 2), kv::FrameColour(5));
}

TEST_F(ClipDrawingTest, AStillIsScaledIntoTheRectangle) {
    // Bitmap rows may be stored from the bottom up or from the top down. A reader that ignored the
    // order would swap the upper and lower quadrants.
    for (bool topDown : {false, true}) {
        for (uint16_t bits : {8, 24}) {
            SCOPED_TRACE(testing::Message() << bits << " bit" << (topDown ? " top-down" : ""));
            kv::StillSpec spec;
            spec.width = 40;
            spec.height = 30;
            spec.bitsPerPixel = bits;
            spec.topDown = topDown;
            ClipId clip = ClipOf(Write(topDown ? "down.bmp" : "up.bmp", kv::BuildStillFile(spec)));
            // The target is 80 x 60, twice the picture's size, so the quadrants meet at x = 240, y
            // = 40. The four samples lie well away from those borders, where scaling cannot mix
            // colours.
            const RECT rect = {200, 10, 280, 70};
            HostDrawClipFrame(0x400000, clip, context_, &rect, 0xC018);
            EXPECT_EQ(ScreenDC::Pixel(210, 20), kv::StillQuadrantColour(0));
            EXPECT_EQ(ScreenDC::Pixel(270, 20), kv::StillQuadrantColour(1));
            EXPECT_EQ(ScreenDC::Pixel(210, 60), kv::StillQuadrantColour(2));
            EXPECT_EQ(ScreenDC::Pixel(270, 60), kv::StillQuadrantColour(3));
            EXPECT_EQ(ScreenDC::Pixel(199, 40), kPaper);
            EXPECT_EQ(ScreenDC::Pixel(280, 40), kPaper);
        }
    }
}

TEST_F(ClipDrawingTest, AColourMatteShowsItsColour) {
    ClipId clip = ColourClip(RGB(10, 200, 30));
    const RECT rect = {20, 20, 60, 50};
    HostDrawClipFrame(0, clip, context_, &rect, 0);
    EXPECT_EQ(ScreenDC::Pixel(20, 20), RGB(10, 200, 30));
    EXPECT_EQ(ScreenDC::Pixel(59, 49), RGB(10, 200, 30));
    EXPECT_EQ(ScreenDC::Pixel(60, 49), kPaper);
}

TEST_F(ClipDrawingTest, MediaThatCannotBeReadShowsAGreyBoxWithACross) {
    std::string path = Movie(kv::AviSpec{});
    ClipId clip = ClipOf(path);
    const RECT rect = {100, 100, 140, 140};
    // Drawing once while the file is good shows that the clip works, and gives the host the chance
    // to keep a picture that it must not show after the file is spoiled.
    HostDrawClipFrame(0, clip, context_, &rect, 0);
    EXPECT_EQ(ScreenDC::Pixel(101, 120), kv::FrameColour(0));
    // The file is spoiled after the clip was made.
    Write("movie.avi", {'R', 'I', 'F', 'F', 0, 0, 0, 0});
    HostDrawClipFrame(0, clip, context_, &rect, 0);
    // This pixel lies inside the box but off its outline and diagonals, so it shows the plain
    // grey. The next three lie on the lines: two corners and the crossing in the middle.
    EXPECT_EQ(ScreenDC::Pixel(102, 120), kMissingGrey);
    EXPECT_EQ(ScreenDC::Pixel(100, 100), RGB(0, 0, 0));
    EXPECT_EQ(ScreenDC::Pixel(139, 100), RGB(0, 0, 0));
    EXPECT_EQ(ScreenDC::Pixel(120, 120), RGB(0, 0, 0));
    std::filesystem::remove(path);
    // The grey box of the last draw is wiped first; otherwise the check below would pass even if
    // nothing were drawn for the removed file.
    screen_.Fill(rect, kPaper);
    HostDrawClipFrame(0, clip, context_, &rect, 0);
    EXPECT_EQ(ScreenDC::Pixel(102, 120), kMissingGrey);
}

TEST_F(ClipDrawingTest, NothingIsDrawnWithoutABoundContext) {
    ClipId clip = ClipOf(Movie(kv::AviSpec{}));
    const RECT rect = {0, 0, 64, 48};
    // TearDown unbinds the context once more, so binding 0 to a context that is already unbound
    // has to work.
    HostBindPictureContext(context_, 0);
    HostDrawClipFrame(0, clip, context_, &rect, 0);
    HostDrawClipFrame(0, clip, 999, &rect, 0);
    EXPECT_EQ(ScreenDC::Pixel(32, 24), kPaper);
}

TEST_F(ClipDrawingTest, AFileChangedOnDiskIsReadAgain) {
    kv::AviSpec spec;
    spec.frameCount = 2;
    std::string path = Movie(spec);
    ClipId clip = ClipOf(path);
    const RECT rect = {0, 0, 64, 48};
    HostDrawClipFrame(0, clip, context_, &rect, 0);
    EXPECT_EQ(ScreenDC::Pixel(32, 24), kv::FrameColour(0));
    // Same name, other content.
    kv::StillSpec still;
    // The content becomes a bitmap while the name keeps its .avi ending and the clip stays the
    // same, so the kind of media has to be taken from the bytes again and not from the name or the
    // earlier read.
    Write("movie.avi", kv::BuildStillFile(still));
    HostDrawClipFrame(0, clip, context_, &rect, 0);
    EXPECT_EQ(ScreenDC::Pixel(5, 5), kv::StillQuadrantColour(0));
}

// The strip of a waveform: 50 columns of 1/30 s, 10 rows above and below the centre line.
class WaveformTest : public ClipDrawingTest {
protected:
    static constexpr int kLeft = 300, kCentre = 100, kHalf = 10, kWidth = 50;

    void Draw(ClipId clip, int32_t time) {
        // The origin is given row first, then column: the centre line's y before the left edge's
        // x.
        const int32_t origin[2] = {kCentre, kLeft};
        // Each column covers 20 units of 1/600 s, that is 1/30 s, so the 50 columns span about
        // 1.67 s and a sound of 2 s fills the strip.
        HostDrawClipAudio(screen_, time, clip, 20, kWidth, kHalf, origin);
    }
    ClipId Sound(kv::WaveSignal signal, double seconds, uint16_t channels = 1, uint16_t bits = 16) {
        kv::WaveSpec spec;
        spec.signal = signal;
        spec.seconds = seconds;
        spec.channels = channels;
        spec.bitsPerSample = bits;
        spec.amplitude = 1.0;
        // At 300 Hz a column of 1/30 s holds ten whole periods, so a square wave reaches both
        // peaks within each column.
        spec.frequency = 300;
        spec.burstSeconds = 1.0;
        return ClipOf(Write("sound" + std::to_string(sounds_++) + ".wav", kv::BuildWaveFile(spec)));
    }
    int sounds_ = 0;
    static bool Wave(int x, int y) { return ScreenDC::Pixel(x, y) == kv::kWaveColour; }
    // Checks the ring of pixels just outside the strip. The strip takes rows 90 to 109, so rows 89
    // and 110 must still be paper, as must columns 299 and 350.
    void ExpectNothingOutsideTheStrip() {
        for (int x = kLeft - 1; x <= kLeft + kWidth; ++x) {
            EXPECT_EQ(ScreenDC::Pixel(x, kCentre - kHalf - 1), kPaper) << x;
            EXPECT_EQ(ScreenDC::Pixel(x, kCentre + kHalf), kPaper) << x;
        }
        for (int y = kCentre - kHalf; y < kCentre + kHalf; ++y) {
            EXPECT_EQ(ScreenDC::Pixel(kLeft - 1, y), kPaper) << y;
            EXPECT_EQ(ScreenDC::Pixel(kLeft + kWidth, y), kPaper) << y;
        }
    }
};

TEST_F(WaveformTest, SilenceIsOnlyTheCentreLine) {
    Draw(Sound(kv::WaveSignal::Silence, 2.0), 0);
    for (int x = kLeft; x < kLeft + kWidth; ++x) {
        EXPECT_TRUE(Wave(x, kCentre)) << x;
        EXPECT_EQ(ScreenDC::Pixel(x, kCentre - 1), kv::kWaveBackground) << x;
        EXPECT_EQ(ScreenDC::Pixel(x, kCentre + 1), kv::kWaveBackground) << x;
        EXPECT_EQ(ScreenDC::Pixel(x, kCentre - kHalf), kv::kWaveBackground) << x;
    }
    ExpectNothingOutsideTheStrip();
}

TEST_F(WaveformTest, AFullScaleSquareWaveFillsEveryColumn) {
    for (auto [channels, bits] : {std::pair<uint16_t, uint16_t>{1, 16}, {2, 16}, {2, 8}, {1, 8}}) {
        SCOPED_TRACE(testing::Message() << channels << " channels, " << bits << " bit");
        // The previous round left the whole strip in the wave colour; without fresh paper a round
        // that drew nothing would pass.
        screen_.Fill(RECT{0, 0, 640, 400}, kPaper);
        // In wave files 8-bit samples are unsigned around 128 and 16-bit ones signed around 0.
        // Reading one as the other would misplace the wave, so both depths are drawn, in mono and
        // in stereo.
        Draw(Sound(kv::WaveSignal::Square, 2.0, channels, bits), 0);
        for (int x = kLeft; x < kLeft + kWidth; ++x)
            for (int y = kCentre - kHalf; y < kCentre + kHalf; ++y) ASSERT_TRUE(Wave(x, y)) << x << "," << y;
        ExpectNothingOutsideTheStrip();
        for (ClipId c : clips_) HostDisposeClip(c);
        // The list is emptied after the disposal so that the next round does not dispose the same
        // clips again.
        clips_.clear();
    }
}

TEST_F(WaveformTest, ColumnsFollowTheTime) {
    // A square wave for the first half second, silence for the second.
    ClipId clip = Sound(kv::WaveSignal::Bursts, 1.0);
    Draw(clip, 0);
    EXPECT_TRUE(Wave(kLeft + 7, kCentre - kHalf));    // 7/30 s: sound
    EXPECT_TRUE(Wave(kLeft + 14, kCentre - kHalf));   // the last column before 0.5 s
    EXPECT_FALSE(Wave(kLeft + 15, kCentre - kHalf));  // 0.5 s: silence
    EXPECT_TRUE(Wave(kLeft + 15, kCentre));
    EXPECT_TRUE(Wave(kLeft + 29, kCentre));
    // Past the end of the sound: neither wave nor centre line.
    EXPECT_EQ(ScreenDC::Pixel(kLeft + 30, kCentre), kv::kWaveBackground);
    EXPECT_EQ(ScreenDC::Pixel(kLeft + 49, kCentre), kv::kWaveBackground);
    ExpectNothingOutsideTheStrip();

    // From 0.5 s on, the first column is silence.
    screen_.Fill(RECT{0, 0, 640, 400}, kPaper);
    // 300 units are 0.5 s, so the strip starts in the silence. Column 15 then stands at 300 + 15 *
    // 20 = 600 units, exactly the sound's end.
    Draw(clip, 300);
    EXPECT_FALSE(Wave(kLeft, kCentre - kHalf));
    EXPECT_TRUE(Wave(kLeft, kCentre));
    EXPECT_EQ(ScreenDC::Pixel(kLeft + 15, kCentre), kv::kWaveBackground);
}

TEST_F(WaveformTest, TheSoundOfAnAviFile) {
    kv::AviSpec spec;
    // 60 frames last 2 s at 30 fps, longer than the strip's 1.67 s, so even the last column should
    // have sound.
    spec.frameCount = 60;
    spec.withSound = true;
    spec.sound.signal = kv::WaveSignal::Square;
    spec.sound.amplitude = 1.0;
    spec.sound.frequency = 300;
    ClipId clip = ClipOf(Movie(spec));
    Draw(clip, 0);
    // The lowest row of the strip is checked because silence would colour the centre line alone.
    for (int x = kLeft; x < kLeft + kWidth; ++x) EXPECT_TRUE(Wave(x, kCentre + kHalf - 1)) << x;
}

TEST_F(WaveformTest, SoundThatCannotBeReadShowsAGreyBox) {
    // A still picture is a readable file but carries no sound, which the audio strip reports in
    // the same grey as unreadable media.
    ClipId clip = ClipOf(Write("picture.bmp", kv::BuildStillFile(kv::StillSpec{})));
    Draw(clip, 0);
    EXPECT_EQ(ScreenDC::Pixel(kLeft + 3, kCentre + 5), kMissingGrey);
    ExpectNothingOutsideTheStrip();
}

}  // namespace

namespace {

// Spoiled files, drawn as the rows would draw them: an error picture at
// worst, never a crash or a read outside the file.
TEST_F(ClipDrawingTest, SpoiledFilesAreDrawnWithoutHarm) {
    // Four small valid files serve as seeds: a wave, an AVI with sound, the same AVI at 8 bits
    // with record lists, and a still. Damage to a valid file gets further into the readers than
    // random bytes would.
    std::vector<std::vector<uint8_t>> seeds;
    kv::WaveSpec wave;
    wave.seconds = 0.05;
    seeds.push_back(kv::BuildWaveFile(wave));
    kv::AviSpec avi;
    avi.frameCount = 3;
    avi.withSound = true;
    avi.width = 8;
    avi.height = 6;
    seeds.push_back(kv::BuildAviFile(avi));
    avi.bitsPerPixel = 8;
    avi.recordLists = true;
    seeds.push_back(kv::BuildAviFile(avi));
    kv::StillSpec still;
    still.width = 5;
    still.height = 4;
    seeds.push_back(kv::BuildStillFile(still));

    uint32_t random = 12345;
    // The fixed start value makes every run produce the same damage, so a failure can be repeated.
    // The lowest 8 bits are dropped because in a generator of this kind they repeat after short
    // periods.
    auto next = [&] { return random = random * 1103515245u + 12345u, random >> 8; };
    const RECT rect = {0, 0, 32, 24};
    const int32_t origin[2] = {40, 0};
    for (int n = 0; n < 400; ++n) {
        std::vector<uint8_t> b = seeds[static_cast<size_t>(n) % seeds.size()];
        for (int edit = 0; edit < 3; ++edit) {
            // Stopping 4 bytes short of the end keeps the four-byte edit inside the buffer. The
            // modulus cannot be zero, because cutting leaves at least 8 bytes: with 8 left, the
            // position is 0 to 3 and the last byte written is at most 6.
            size_t at = next() % (b.size() - 4);
            switch (next() % 3) {
            case 0: b[at] = static_cast<uint8_t>(next()); break;
            case 1: for (int i = 0; i < 4; ++i) b[at + i] = 0xFF; break;
            case 2: b.resize(std::max<size_t>(8, at)); break;
            }
        }
        std::string path = Write("spoiled" + std::to_string(n) + ".bin", b);
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
        ASSERT_NE(file, 0);
        int32_t markers[12];
        for (int32_t& m : markers) m = -1;
        markers[0] = 0;
        markers[1] = 0;
        ClipId clip = HostCreateClip(file, markers);
        // A damaged file may be refused, which gives clip 0. A clip that was made takes the file
        // reference over, so disposing the clip is enough; without a clip the reference is still
        // the caller's to release.
        if (clip) {
            // Times run from 0 to 199 units while three frames at 30 fps last 60, so many draws
            // ask for a moment past the end.
            HostDrawClipFrame(static_cast<int32_t>(next() % 200), clip, context_, &rect, 0);
            HostDrawClipAudio(screen_, 0, clip, 20, 32, 8, origin);
            HostDisposeClip(clip);
        } else {
            HostReleaseFileRef(file);
        }
    }
}

}  // namespace
