// Media of every common container and codec, made by the ffmpeg program:
// probed, drawn as thumbnails and waveforms, and damaged.
#include "support/ffmpeg_fixture.h"
#include "support/screen_dc.h"

#include "data/tables.h"
#include "media/decoded_media.h"
#include "media/ffmpeg_reader.h"
#include "media/media_layout.h"

#include <kelvarin/draw_state.h>

#include <cstdlib>
#include <sys/resource.h>
#include <filesystem>

namespace {

constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kMissingGrey = RGB(192, 192, 192);

// Compares each channel by itself, since lossy video shifts colours a little. With the usual
// tolerance a red of 192 accepts 178 to 206.
bool Near(COLORREF a, COLORREF b, int tolerance = 14) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Makes media, probes them and draws them through a picture context bound to the screen, so
// results can be read back as pixels.
class FfmpegProbeTest : public FfmpegMediaTest {
protected:
    void SetUp() override {
        FfmpegMediaTest::SetUp();
        // After a skip context_ stays 0 and the screen is not opened here; TearDown tests context_
        // before it uses it.
        if (IsSkipped()) return;
        screen_.open();
        context_ = HostNewPictureContext(0);
        ASSERT_NE(context_, 0);
        HostBindPictureContext(context_, screen_);
        screen_.Fill(RECT{0, 0, 640, 400}, kPaper);
    }
    void TearDown() override {
        if (context_) {
            // The context is unbound from the screen before it is disposed of, and both come
            // before the screen closes and the host goes.
            HostBindPictureContext(context_, 0);
            HostDisposePictureContext(context_);
        }
        screen_.close();
        FfmpegMediaTest::TearDown();
    }

    // Draws the clip's frame into rect and its waveform into the strip below it.
    void DrawClip(ClipId clip, const RECT& rect, int32_t time = 0) {
        HostDrawClipFrame(time, clip, context_, &rect, 0xC018);
        // The origin holds the vertical position first. For the rect {10, 10, 74, 58} it is {68,
        // 10}: the waveform reaches 10 pixels up and down from y 68, so its strip is y 58 to 77.
        // The 20 is the time per column, 20/600 = 1/30 s.
        const int32_t origin[2] = {rect.bottom + 10, rect.left};
        HostDrawClipAudio(screen_, time, clip, 20, static_cast<int16_t>(rect.right - rect.left), 10, origin);
    }
    static int ColumnsWithWave(const RECT& r) {
        int n = 0;
        for (int x = r.left; x < r.right; ++x) {
            bool line = false;
            // A column counts once however tall its line is, so the result measures how long the
            // sound is and not how loud.
            for (int y = r.top; y < r.bottom; ++y) line = line || ScreenDC::Pixel(x, y) == kv::kWaveColour;
            n += line;
        }
        return n;
    }
    static int CountPixels(const RECT& r, COLORREF colour) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += ScreenDC::Pixel(x, y) == colour;
        return n;
    }

    ScreenDC screen_{ScreenDC::Open::Later};
    uint16_t context_ = 0;
};

TEST_F(FfmpegProbeTest, EveryCommonKindOfFileIsProbed) {
    // The kind picks the maker of the file, the expected flags and the fields worth checking.
    enum Kind { Movie, Sound, Still };
    struct Case {
        const char* name;
        Kind kind;
        const char* codecs;
        // type comes from the container and format from the codec inside: h264.mp4 and tone.m4a
        // share a type but differ in format. For movies the format is that of the video.
        TypeCode type;
        TypeCode format;
        uint32_t sampleRate;
    };
    const Case cases[] = {
        {"h264.mp4", Movie, "-c:v libx264 -pix_fmt yuv420p -c:a aac", kv::kTypeMPG4, kv::kCodecH264, 22050},
        {"mpeg4.mov", Movie, "-c:v mpeg4 -c:a pcm_s16le", kv::kTypeMOOV, kv::kCodecMPEG4, 22050},
        {"mpeg4.mkv", Movie, "-c:v mpeg4 -c:a flac", kv::kTypeMKVV, kv::kCodecMPEG4, 22050},
        {"vp8.webm", Movie, "-c:v libvpx -c:a libopus -ar 48000", kv::kTypeWEBM, kv::kCodecVP8, 48000},
        {"mpeg2.ts", Movie, "-c:v mpeg2video -c:a mp2", kv::kTypeMPTS, kv::kCodecMPEG2, 22050},
        {"mjpeg.avi", Movie, "-c:v mjpeg -c:a libmp3lame", kTypeAVIV, kv::kCodecMJPEG, 22050},
        {"tone.mp3", Sound, "-c:a libmp3lame", kv::kTypeMP3A, kv::kCodecMP3, 22050},
        {"tone.aac", Sound, "-c:a aac", kv::kTypeAACA, kv::kCodecAAC, 22050},
        {"tone.m4a", Sound, "-c:a aac", kv::kTypeMPG4, kv::kCodecAAC, 22050},
        {"tone.flac", Sound, "-c:a flac", kv::kTypeFLAC, kv::kCodecFLAC, 22050},
        {"tone.opus", Sound, "-c:a libopus -ar 48000", kv::kTypeOGGF, kv::kCodecOpus, 48000},
        {"tone.ogg", Sound, "-c:a libvorbis", kv::kTypeOGGF, kv::kCodecVorbis, 22050},
        {"float.wav", Sound, "-c:a pcm_f32le", kTypeWAVE, kv::kCodecPCM, 22050},
        {"adpcm.wav", Sound, "-c:a adpcm_ms", kTypeWAVE, kv::kCodecADPCM, 22050},
        {"tone.aiff", Sound, "-c:a pcm_s16be", kv::kTypeAIFF, kv::kCodecPCM, 22050},
        {"still.png", Still, "-frames:v 1", kv::kTypePNGF, kv::kCodecPNG, 0},
        {"still.jpg", Still, "-frames:v 1", kv::kTypeJPEG, kv::kCodecJPEG, 0},
        {"rgb565.bmp", Still, "-frames:v 1 -pix_fmt rgb565", kTypeDIBF, kv::kCodecBMP, 0},
        {"still.tif", Still, "-frames:v 1", kv::kTypeTIFF, kv::kCodecTIFF, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stills are made from the picture source with the codec options added, movies and sounds
        // by their own helpers.
        std::string path = c.kind == Movie   ? MakeMovie(c.name, c.codecs)
                           : c.kind == Sound ? MakeSound(c.name, c.codecs)
                                             : Make(c.name, std::string(kPictureInput) + " " + c.codecs);
        const TypeCode type = HostDetectFileType(path.c_str());
        EXPECT_EQ(type, c.type);
        EXPECT_NE(HostGetTypeClass(type) & kv::kClassImportable, 0);
        MediaInfo info;
        ASSERT_EQ(Probe(path, &info), kErrNone);
        EXPECT_EQ(info.format, c.format);
        const uint16_t flags = c.kind == Movie   ? kClipHasVideo | kClipHasAudio
                               : c.kind == Sound ? kClipHasAudio
                                                 : kClipHasVideo;
        EXPECT_EQ(info.mediaFlags, flags);
        if (c.kind != Sound) {
            // Elements 2 and 3 are the width and the height of the 64 x 48 test picture.
            EXPECT_EQ(info.frameRect[2], 64);
            EXPECT_EQ(info.frameRect[3], 48);
        }
        if (c.kind == Movie) {
            // The rate is in hundredths: 1000 is 10 frames a second, which gives 5 frames in the
            // half second of the file.
            EXPECT_EQ(info.videoRate100, 1000);
            EXPECT_NEAR(info.frameCount, 5u, 1u);
        }
        if (c.kind == Still) {
            EXPECT_EQ(info.length, 0) << "a still takes the default duration";
        } else {
            // Lengths are in 1/600 s, so 300 is half a second. The wide tolerance leaves room for
            // codecs that work in whole blocks of samples.
            EXPECT_NEAR(info.length, 300, 70);
            // The rate is a 16.16 fixed-point number. 48000 shifted by 16 is 3,145,728,000, which
            // still fits an unsigned 32-bit value but not a signed one.
            EXPECT_EQ(info.sampleRate, c.sampleRate << 16);
            EXPECT_EQ(info.audioFlags, kAudio16Bit) << "mono, shown as 16-bit";
        }
    }
}

TEST_F(FfmpegProbeTest, ThumbnailsShowTheFrameAtThePosterTimeAndWaveformsTheSound) {
    // Half a second of one colour, then half a second of another, with the tone.
    std::string path =
        Make("colours.mp4",
             "-f lavfi -i color=c=0xC02020:s=64x48:r=10:d=0.5 -f lavfi -i color=c=0x2040D0:s=64x48:r=10:d=0.5 "
             "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=1 "
             "-filter_complex [0:v][1:v]concat=n=2:v=1:a=0[v] -map [v] -map 2:a "
             "-c:v libx264 -pix_fmt yuv420p -g 3 -c:a aac");
    ClipId clip = ClipOf(path);
    const RECT first = {10, 10, 74, 58};
    DrawClip(clip, first);
    EXPECT_TRUE(Near(ScreenDC::Pixel(40, 30), RGB(0xC0, 0x20, 0x20))) << std::hex << ScreenDC::Pixel(40, 30);
    // Opposite corners are checked as well as the middle, so the frame must fill the whole
    // rectangle.
    EXPECT_TRUE(Near(ScreenDC::Pixel(10, 10), RGB(0xC0, 0x20, 0x20)));
    EXPECT_TRUE(Near(ScreenDC::Pixel(73, 57), RGB(0xC0, 0x20, 0x20)));
    EXPECT_EQ(ScreenDC::Pixel(74, 30), kPaper);
    // One second of sound, 1/30 s a column: 30 columns with a line, and none after them.
    EXPECT_NEAR(ColumnsWithWave(RECT{10, 58, 74, 78}), 30, 1);
    // The sound ends about x 40. The check starts at 42 to allow for the one column of tolerance
    // above.
    EXPECT_EQ(ColumnsWithWave(RECT{42, 58, 74, 78}), 0);
    EXPECT_EQ(CountPixels(RECT{10, 58, 74, 78}, kMissingGrey), 0);

    // Marker 2 is the poster time: 0.8 s shows the second colour, at a larger size too.
    HostSetClipMarker(clip, 2, 480, 600);
    // 96 x 72 is one and a half times the size of the first drawing.
    const RECT second = {100, 10, 196, 82};
    // The marker is read back and used as the time: 480/600 = 0.8 s, past the change of colour at
    // 0.5 s.
    HostDrawClipFrame(HostGetClipMarker(clip, 2, 600), clip, context_, &second, 0xC018);
    EXPECT_TRUE(Near(ScreenDC::Pixel(150, 40), RGB(0x20, 0x40, 0xD0))) << std::hex << ScreenDC::Pixel(150, 40);
    EXPECT_TRUE(Near(ScreenDC::Pixel(195, 81), RGB(0x20, 0x40, 0xD0)));
    EXPECT_EQ(ScreenDC::Pixel(196, 40), kPaper);

    // A sound file has a waveform and no picture; a still has a picture at every time.
    ClipId sound = ClipOf(MakeSound("tone.flac", "-c:a flac"));
    const RECT soundRect = {10, 120, 74, 168};
    DrawClip(sound, soundRect);
    // Half a second at 30 columns a second gives 15.
    EXPECT_NEAR(ColumnsWithWave(RECT{10, 168, 74, 188}), 15, 1);
    ClipId still = ClipOf(Make("still.png", "-f lavfi -i color=c=0x30A050:s=40x30 -frames:v 1"));
    // The 40 x 30 still is drawn at 80 x 60, twice its size.
    const RECT stillRect = {200, 120, 280, 180};
    HostDrawClipFrame(0x400000, still, context_, &stillRect, 0xC018);
    // PNG loses nothing, so a tolerance of 4 is enough here, against 14 for the video.
    EXPECT_TRUE(Near(ScreenDC::Pixel(240, 150), RGB(0x30, 0xA0, 0x50), 4)) << std::hex << ScreenDC::Pixel(240, 150);
}

// The damage done to a good file of each kind: cut short, or its first bytes overwritten.
TEST_F(FfmpegProbeTest, DamagedFilesGiveTheErrorAndAGreyBox) {
    struct Case {
        const char* name;
        bool movie;
        const char* codecs;
    };
    const Case kinds[] = {
        {"good.mp4", true, "-c:v libx264 -pix_fmt yuv420p -c:a aac"},
        {"good.mkv", true, "-c:v mpeg4 -c:a flac"},
        {"good.mp3", false, "-c:a libmp3lame"},
        {"good.flac", false, "-c:a flac"},
    };
    struct Damage {
        const char* what;
        void (*spoil)(std::vector<uint8_t>&);
    };
    const Damage damages[] = {
        {"cut to a third", [](std::vector<uint8_t>& b) { b.resize(b.size() / 3); }},
        {"cut to its first 100 bytes", [](std::vector<uint8_t>& b) { b.resize(100); }},
        {"first kilobyte overwritten",
         [](std::vector<uint8_t>& b) {
             // A fixed pattern, the same in each run. The cast wraps it into a byte: i = 7 gives
             // 270, stored as 14. The second condition stops at the end of a file shorter than
             // 1024 bytes.
             for (size_t i = 0; i < 1024 && i < b.size(); ++i) b[i] = static_cast<uint8_t>(i * 37 + 11);
         }},
    };
    // Counts across all kinds, so each damaged file has a name of its own, from bad0.mp4 to
    // bad11.flac, and no result can be taken from an earlier file.
    int n = 0;
    for (const Case& k : kinds) {
        std::string good = k.movie ? MakeMovie(k.name, k.codecs) : MakeSound(k.name, k.codecs);
        const std::vector<uint8_t> bytes = FileBytes(good);
        // The damaged copy keeps its extension, so only its contents differ from a good file.
        std::string extension = good.substr(good.rfind('.'));
        for (const Damage& d : damages) {
            SCOPED_TRACE(testing::Message() << k.name << ", " << d.what);
            std::vector<uint8_t> spoilt = bytes;
            d.spoil(spoilt);
            std::string path = Write("bad" + std::to_string(n++) + extension, spoilt);
            MediaInfo info;
            EXPECT_EQ(Probe(path, &info), kErrBadMedia);
            // Clears the grey box of the previous round, which would otherwise satisfy the checks
            // below.
            screen_.Fill(RECT{0, 0, 640, 400}, kPaper);
            ClipId clip = ClipOf(path);
            const RECT rect = {10, 10, 74, 58};
            DrawClip(clip, rect);
            // One point lies in the picture and the next in the strip, which starts at y 58.
            EXPECT_EQ(ScreenDC::Pixel(30, 20), kMissingGrey);
            EXPECT_EQ(ScreenDC::Pixel(42, 60), kMissingGrey);
        }
        // The good file beside them is read.
        MediaInfo info;
        EXPECT_EQ(Probe(good, &info), kErrNone) << k.name;
    }
}

// A reading past its deadline ends with the error and is remembered in memory only, so the
// file is read again when the host starts again; a picture beyond the size limit is refused.
TEST_F(FfmpegProbeTest, ReadingsStayInsideTheirBounds) {
    std::string movie = MakeMovie("h264.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac");
    // The bounds are shared by the whole program, so they are saved here and put back right after
    // the one reading that needs others.
    const kv::MediaReadBounds usual = kv::GetMediaReadBounds();
    // With bounds of zero the deadline has passed as soon as the reading starts.
    kv::SetMediaReadBounds(kv::MediaReadBounds{0, 0});
    MediaInfo info;
    EXPECT_EQ(Probe(movie, &info), kErrMediaTimedOut) << "not damaged: the reading was stopped";
    kv::SetMediaReadBounds(usual);
    EXPECT_TRUE(CacheFiles().empty()) << "a reading cut short is not kept on disk";
    ClipId clip = ClipOf(movie);
    DrawClip(clip, RECT{10, 10, 74, 58});
    // The usual bounds are back, yet the box is grey: the failed reading is remembered and not
    // tried again.
    EXPECT_EQ(ScreenDC::Pixel(30, 20), kMissingGrey);
    // Forgetting the media has the effect of a restart here: the next probe reads the file anew,
    // succeeds and writes the cache file.
    kv::ForgetDecodedMedia();
    EXPECT_EQ(Probe(movie, &info), kErrNone);
    EXPECT_EQ(CacheFiles().size(), 1u);

    // 8200 x 16 is 131,200 pixels, far below the pixel limit, so it is the length of a side that
    // is refused.
    std::string wide = Make("wide.png", "-f lavfi -i color=c=0x808080:s=8200x16 -frames:v 1");
    EXPECT_EQ(Probe(wide, &info), kErrMediaTooLarge) << "wider than the host draws";
    // 8000 x 8000 is 64,000,000 pixels, over the limit of 37,748,736.
    std::string large = Make("large.png", "-f lavfi -i color=c=0x808080:s=8000x8000 -frames:v 1");
    EXPECT_EQ(Probe(large, &info), kErrMediaTooLarge) << "more pixels than the host decodes";
    // The text of the error names both limits.
    char text[256];
    // The error code serves as the index of its text in the string list.
    HostGetIndString(text, kMediaErrorStrings, kErrMediaTooLarge);
    EXPECT_NE(std::string(text).find(std::to_string(kv::kMaxPictureDimension) + " pixels a side"), std::string::npos)
        << text;
    // The number is written out in the text, so a change of the limit stops the build here until
    // the text is changed with it.
    static_assert(kv::kFfmpegMaxPixels == 37748736, "the text of kErrMediaTooLarge names this limit");
    EXPECT_NE(std::string(text).find("37,748,736 pixels"), std::string::npos) << text;
    std::string big = Make("big.png", "-f lavfi -i color=c=0x808080:s=4000x3000 -frames:v 1");
    // 4000 x 3000 is 12,000,000 pixels, inside both limits, so large pictures are not refused as
    // such.
    EXPECT_EQ(Probe(big, &info), kErrNone);
    EXPECT_EQ(info.frameRect[2], 4000);
}

// A damaged header that makes FFmpeg ask for one block of gigabytes (found by
// the media fuzzer: 1,259 bytes of an ADPCM WAVE file) is refused by FFmpeg's
// block limit; the reading fails without the process growing.
TEST_F(FfmpegProbeTest, AHeaderThatAsksForGigabytesDoesNotGrowTheProcess) {
    const std::string path = (std::filesystem::path(HPROJ_SOURCE_DIR) / "fuzz" / "found-media_probe" /
                              "header-asks-for-gigabytes.wav")
                                 .string();
    // Without the file the probe would fail at once and the memory check would pass for nothing.
    ASSERT_TRUE(std::filesystem::exists(path));
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    MediaInfo info;
    // The result is not looked at, since this test is about memory. The drawing after it takes the
    // host through the file a second way.
    Probe(path, &info);
    ClipId clip = ClipOf(path);
    DrawClip(clip, RECT{10, 10, 74, 58});
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // ru_maxrss is the peak in KiB on Linux, so 256 * 1024 allows 256 MiB. A peak doesn't fall
    // when memory is freed, so a short-lived block would show too.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 256 * 1024) << "KiB of peak resident size added";
}

// A cache entry stays under 1 MiB however long the media: a two-hour sound
// keeps its peaks at the rows' 1/30 s, and thumbnails drawn at many sizes
// keep the newest that fit.
TEST_F(FfmpegProbeTest, CacheEntriesStayUnderOneMebibyteWhateverTheLength) {
    // 1000 samples a second keep the file small for its length: 7,200,000 samples in two hours.
    std::string sound = Make("two-hours.aiff", "-f lavfi -i sine=frequency=100:sample_rate=1000:duration=7200 "
                                               "-c:a pcm_s16be");
    MediaInfo info;
    ASSERT_EQ(Probe(sound, &info), kErrNone);
    // 7200 s are 4,320,000 units of 1/600 s, give or take one second.
    EXPECT_NEAR(info.length, 7200 * 600, 600);
    auto peaks = kv::PeaksOf(sound);
    ASSERT_NE(peaks, nullptr);
    // At 20 units a peak two hours need 216,000 peaks, so an entry below 1 MiB has less than five
    // bytes for each.
    EXPECT_LE(peaks->ticksPerPeak, 20u) << "as fine as a row draws";
    EXPECT_GE(peaks->ticks(), 7200u * 600);
    // An hour in, the sine still fills the strip's columns.
    ClipId clip = ClipOf(sound);
    // The strip is centred on y 200 and reaches 10 pixels either way, which gives the rectangle
    // counted below.
    const int32_t origin[2] = {200, 10};
    HostDrawClipAudio(screen_, 3600 * 600, clip, 20, 64, 10, origin);
    EXPECT_EQ(ColumnsWithWave(RECT{10, 190, 74, 210}), 64);

    std::string movie = MakeMovie("movie.mp4", "-c:v libx264 -pix_fmt yuv420p -c:a aac");
    ClipId shown = ClipOf(movie);
    // 300 is no multiple of 64, so the loop doesn't draw this size and can't have left a thumbnail
    // of it.
    const RECT newest = {0, 0, 300, 225};
    // Sixteen sizes at 4:3, from 64 x 48 to 1024 x 768. The largest alone has 786,432 pixels, so
    // the entry can't simply grow with each.
    for (int side = 64; side <= 1024; side += 64) {
        const RECT rect = {0, 0, static_cast<int16_t>(side), static_cast<int16_t>(side * 3 / 4)};
        HostDrawClipFrame(0, shown, context_, &rect, 0xC018);
    }
    // Drawn after the loop, so that it is the newest and must be among the thumbnails kept.
    HostDrawClipFrame(0, shown, context_, &newest, 0xC018);
    // One cache file for the sound and one for the movie, whatever the number of sizes drawn.
    ASSERT_EQ(CacheFiles().size(), 2u);
    for (const std::string& file : CacheFiles()) {
        SCOPED_TRACE(file);
        EXPECT_LT(std::filesystem::file_size(file), 1u << 20);
    }
    // The newest thumbnail comes from the disk cache once memory let it go.
    kv::ForgetDecodedMedia();
    // The counter is cleared after the memory, so zero readings below mean that the thumbnail came
    // from the disk.
    kv::ResetMediaStats();
    HostDrawClipFrame(0, shown, context_, &newest, 0xC018);
    EXPECT_EQ(kv::GetMediaStats().ffmpegReads, 0);
}

}  // namespace

namespace {

// The seeds of the media fuzzer are good files of their kinds, and replay here as it reads them.
TEST_F(FfmpegProbeTest, TheMediaFuzzerSeedsAreReadAndDrawn) {
    std::filesystem::path corpus = std::filesystem::path(HPROJ_SOURCE_DIR) / "fuzz" / "corpus-media_probe";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int files = 0;
    // The order of the directory is not fixed, so each file is checked by itself on fresh paper.
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        std::string path = entry.path().string();
        // Zero is the answer for a file of no known type.
        EXPECT_NE(HostDetectFileType(path.c_str()), 0u);
        MediaInfo info;
        EXPECT_EQ(Probe(path, &info), kErrNone);
        screen_.Fill(RECT{0, 0, 640, 400}, kPaper);
        DrawClip(ClipOf(path), RECT{10, 10, 74, 58});
        // A seed may have a picture, a sound or both. Grey is ruled out just for the parts it has.
        if (info.mediaFlags & kClipHasVideo) {
            EXPECT_EQ(CountPixels(RECT{10, 10, 74, 58}, kMissingGrey), 0);
        }
        if (info.mediaFlags & kClipHasAudio) {
            EXPECT_EQ(CountPixels(RECT{10, 58, 74, 78}, kMissingGrey), 0);
        }
        ++files;
    }
    // An empty directory would pass the loop without a single check, so a least number of seeds is
    // asked for.
    EXPECT_GE(files, 5);
}

}  // namespace
