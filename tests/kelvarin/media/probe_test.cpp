// Probing generated and malformed media files through the host, as the
// import and the library reader ask for it.
#include "support/media_fixture.h"

#include <cstring>
#include <functional>

namespace {

// Builds small WAVE, AVI and still files in memory, writes them out and checks what the host's
// probe reports, for good files and for ones with damaged bytes. The damage goes through FindTag,
// which gives the offset of a four-letter tag, and through Put32 and Put16, which overwrite fields
// at a fixed distance from it. FindTag compares raw bytes at each offset instead of walking the
// chunks, so the first match wins. A missing tag fails the test but returns 0, and the caller then
// carries on with offsets from the start of the file.
size_t FindTag(const std::vector<uint8_t>& b, const char* tag, size_t from = 0) {
    for (size_t i = from; i + 4 <= b.size(); ++i)
        if (std::memcmp(&b[i], tag, 4) == 0) return i;
    ADD_FAILURE() << "no " << tag;
    return 0;
}
// Writes the low byte first, as RIFF and bitmap headers store their numbers: 0x7FFFFFF0 becomes F0
// FF FF 7F. The at() calls throw on an offset past the end instead of writing outside the vector.
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + i) = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b.at(at) = static_cast<uint8_t>(v);
    b.at(at + 1) = static_cast<uint8_t>(v >> 8);
}

using ProbeTest = MediaTest;

TEST_F(ProbeTest, WaveFilesOfEveryShape) {
    struct Case {
        uint32_t rate;
        uint16_t channels, bits;
        double seconds;
        bool infoChunk;
    };
    // 65535 is the highest whole rate that fits the upper half of a 16.16 number; the malformed
    // cases try 96000, which does not fit.
    const Case cases[] = {
        {8000, 1, 8, 1.0, false},  {11025, 2, 8, 0.5, false}, {22050, 1, 16, 2.0, true},
        {44100, 2, 16, 1.0, false}, {48000, 2, 16, 0.25, false}, {65535, 1, 16, 0.1, false},
        {22254, 2, 8, 0.3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rate << " Hz " << c.channels << " ch " << c.bits << " bit");
        kv::WaveSpec spec;
        spec.sampleRate = c.rate;
        spec.channels = c.channels;
        spec.bitsPerSample = c.bits;
        spec.seconds = c.seconds;
        spec.infoChunk = c.infoChunk;
        std::string path = Write("tone.wav", kv::BuildWaveFile(spec));
        EXPECT_EQ(HostDetectFileType(path.c_str()), kTypeWAVE);
        MediaInfo info;
        ASSERT_EQ(Probe(path, &info), kErrNone);
        // Adding 0.5 before the cast rounds to the nearest frame: 0.5 s at 11025 Hz is 5512.5,
        // which becomes 5513.
        const auto frames = static_cast<uint32_t>(c.seconds * c.rate + 0.5);
        EXPECT_EQ(info.format, kTypeWAVE);
        EXPECT_EQ(info.mediaFlags, kClipHasAudio);
        EXPECT_EQ(info.sampleRate, c.rate << 16);
        EXPECT_EQ(info.audioFlags, (c.channels == 2 ? kAudioStereo : 0) | (c.bits == 16 ? kAudio16Bit : 0));
        EXPECT_EQ(info.sampleFrames, frames);
        // Lengths count in 600ths of a second and drop the fraction: 5513 frames at 11025 Hz give
        // 300.02, so 300.
        EXPECT_EQ(info.length, static_cast<int32_t>(uint64_t{frames} * 600 / c.rate));
        EXPECT_EQ(info.frameCount, 0u);
    }
}

TEST_F(ProbeTest, AviFilesWithAndWithoutSound) {
    struct Case {
        int16_t width, height;
        uint32_t rate, scale, frames;
        uint16_t bits;
        bool sound, index, records, compressedTag;
    };
    // The rate is a fraction, rate over scale, so 30000 over 1001 is 29.97 frames a second. An
    // 8-bit row 33 pixels wide is padded to 36 bytes, since rows end on a multiple of four.
    const Case cases[] = {
        {64, 48, 30, 1, 30, 24, false, true, false, false},
        {33, 17, 25, 1, 10, 8, false, true, false, false},   // odd width: padded rows
        {64, 48, 30000, 1001, 12, 24, true, true, false, false},
        {40, 30, 24, 1, 5, 8, true, false, true, true},       // no index, 'rec ' lists, '00dc'
        {16, 16, 15, 1, 1, 24, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.bits << " bit, " << c.frames << " frames");
        kv::AviSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.rate = c.rate;
        spec.scale = c.scale;
        spec.frameCount = c.frames;
        spec.bitsPerPixel = c.bits;
        spec.withSound = c.sound;
        spec.sound.sampleRate = 11025;
        spec.sound.channels = 2;
        spec.sound.bitsPerSample = 8;
        spec.writeIndex = c.index;
        spec.recordLists = c.records;
        spec.compressedTag = c.compressedTag;
        std::string path = Write("movie.avi", kv::BuildAviFile(spec));
        EXPECT_EQ(HostDetectFileType(path.c_str()), kTypeAVIV);
        MediaInfo info;
        ASSERT_EQ(Probe(path, &info), kErrNone);
        EXPECT_EQ(info.format, kTypeAVIV);
        EXPECT_EQ(info.mediaFlags, kClipHasVideo | (c.sound ? kClipHasAudio : 0));
        EXPECT_EQ(info.colourDepth, c.bits);
        EXPECT_EQ(info.frameRect[0], 0);
        EXPECT_EQ(info.frameRect[1], 0);
        // The rectangle is ordered left, top, right, bottom, and as it starts at 0, 0 its last two
        // values are the width and the height.
        EXPECT_EQ(info.frameRect[2], c.width);
        EXPECT_EQ(info.frameRect[3], c.height);
        EXPECT_EQ(info.frameCount, c.frames);
        // Frames a second times 100, cut to a whole number: 30000 * 100 / 1001 gives 2997.
        EXPECT_EQ(info.videoRate100, c.rate * 100 / c.scale);
        // Multiplying before dividing keeps the fraction until the end: 12 frames at 30000/1001
        // are 12 * 600 * 1001 / 30000 = 240.24, so 240.
        EXPECT_EQ(info.length, static_cast<int32_t>(uint64_t{c.frames} * 600 * c.scale / c.rate));
        if (c.sound) {
            EXPECT_EQ(info.sampleRate, 11025u << 16);
            EXPECT_EQ(info.audioFlags, kAudioStereo);
            // The sound is expected to last as long as the picture, cut to whole sample frames: 5
            // frames at 24 a second give 5 * 11025 / 24 = 2296.875, so 2296.
            EXPECT_EQ(info.sampleFrames, static_cast<uint32_t>(uint64_t{c.frames} * c.scale * 11025 / c.rate));
        }
    }
}

TEST_F(ProbeTest, StillsTakeTheDefaultDuration) {
    for (uint16_t bits : {8, 24}) {
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(testing::Message() << bits << " bit" << (topDown ? " top-down" : ""));
            kv::StillSpec spec;
            // An odd width needs row padding at both depths: 37 bytes become 40 at 8 bits, and 111
            // become 112 at 24 bits.
            spec.width = 37;
            spec.height = 21;
            spec.bitsPerPixel = bits;
            spec.topDown = topDown;
            // The extension says nothing about the kind of file, so the type has to come from the
            // bytes.
            std::string path = Write("still.dat", kv::BuildStillFile(spec));
            EXPECT_EQ(HostDetectFileType(path.c_str()), kTypeDIBF);
            MediaInfo info;
            ASSERT_EQ(Probe(path, &info), kErrNone);
            EXPECT_EQ(info.format, kTypeDIBF);
            EXPECT_EQ(info.mediaFlags, kClipHasVideo);
            EXPECT_EQ(info.colourDepth, bits);
            EXPECT_EQ(info.frameRect[2], 37);
            // The height is positive for top-down pictures too, although a bitmap header marks
            // that row order with a negative height.
            EXPECT_EQ(info.frameRect[3], 21);
            // A still has no length of its own, so the probe reports 0; the duration is looked for
            // in the file's record below.
            EXPECT_EQ(info.length, 0);
            // The host marks the file as taking the default duration.
            FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
            ASSERT_NE(file, 0);
            HostGetMediaInfo(file, &info, 1);
            Handle h = HostGetFileInfo(file);
            const auto* record = static_cast<const HostFileInfo*>(HostLockHandle(h));
            // Either sign is enough: a duration already filled in, or the lowest flag bit set.
            EXPECT_TRUE(record->defaultDuration != 0 || (record->fileFlags & 1) != 0);
            HostUnlockHandle(h);
            HostReleaseFileRef(file);
        }
    }
}

TEST_F(ProbeTest, CountsInTheHeadersAreNotTrusted) {
    kv::AviSpec spec;
    spec.frameCount = 4;
    std::vector<uint8_t> b = kv::BuildAviFile(spec);
    // A chunk starts with four bytes of tag and four of size, so adding 8 lands on its data and
    // the offsets below count from there.
    size_t avih = FindTag(b, "avih") + 8;
    Put32(b, avih + 16, 0xFFFFFFFF);                  // total frames
    Put32(b, avih + 28, 0xFFFFFFFF);                  // suggested buffer size
    size_t strh = FindTag(b, "strh") + 8;
    Put32(b, strh + 32, 0x7FFFFFFF);                  // stream length
    MediaInfo info;
    ASSERT_EQ(Probe(Write("counts.avi", b), &info), kErrNone);
    // The file really holds four frames, and neither overwritten count says so; taking either
    // header at its word would give a huge number.
    EXPECT_EQ(info.frameCount, 4u);
}

// Each case spoils one thing of a good file; the built-in readers must refuse it, and
// what FFmpeg makes of it then must not crash the host.
TEST_F(ProbeTest, MalformedFilesGiveAnError) {
    kv::WaveSpec wave;
    wave.seconds = 0.1;
    const std::vector<uint8_t> goodWave = kv::BuildWaveFile(wave);
    kv::AviSpec avi;
    avi.frameCount = 3;
    avi.withSound = true;
    const std::vector<uint8_t> goodAvi = kv::BuildAviFile(avi);
    // The palette cases need a file that has a palette, so this copy differs from the other AVI
    // only in its 8-bit pixels.
    kv::AviSpec avi8 = avi;
    avi8.bitsPerPixel = 8;
    const std::vector<uint8_t> goodAvi8 = kv::BuildAviFile(avi8);
    const std::vector<uint8_t> goodStill = kv::BuildStillFile(kv::StillSpec{});

    using Spoil = std::function<void(std::vector<uint8_t>&)>;
    // The good file is held by pointer, so many cases share one; spoil edits only the copy that
    // the loop makes.
    struct Case {
        const char* what;
        const std::vector<uint8_t>* good;
        Spoil spoil;
    };
    // Offsets count from the tag, so +4 is the chunk's size and +8 its first data byte. In "fmt "
    // that puts the channels at +10, the rate at +12 and the bits per sample at +22; in "strf" the
    // width is at +12, the height at +16 and the pixel depth at +22. A list's type follows its
    // size, which is why the "hdrl" case writes 4 bytes before the tag. The palette cut to 40 + 16
    // bytes leaves room for just four colours after the 40-byte header.
    const Case cases[] = {
        {"wave: header cut short", &goodWave, [](auto& b) { b.resize(20); }},
        {"wave: only the RIFF header", &goodWave, [](auto& b) { b.resize(12); }},
        {"wave: RIFF size past the end", &goodWave, [](auto& b) { Put32(b, 4, 0x7FFFFFF0); }},
        {"wave: data size past the end", &goodWave, [](auto& b) { Put32(b, FindTag(b, "data") + 4, 0xFFFFFFF0); }},
        {"wave: format size zero", &goodWave, [](auto& b) { Put32(b, FindTag(b, "fmt ") + 4, 0); }},
        {"wave: data size zero", &goodWave, [](auto& b) { Put32(b, FindTag(b, "data") + 4, 0); }},
        {"wave: not PCM", &goodWave, [](auto& b) { Put16(b, FindTag(b, "fmt ") + 8, 3); }},
        {"wave: no channels", &goodWave, [](auto& b) { Put16(b, FindTag(b, "fmt ") + 10, 0); }},
        {"wave: seven channels", &goodWave, [](auto& b) { Put16(b, FindTag(b, "fmt ") + 10, 7); }},
        {"wave: rate zero", &goodWave, [](auto& b) { Put32(b, FindTag(b, "fmt ") + 12, 0); }},
        {"wave: rate beyond 16.16", &goodWave, [](auto& b) { Put32(b, FindTag(b, "fmt ") + 12, 96000); }},
        {"wave: block alignment wrong", &goodWave, [](auto& b) { Put16(b, FindTag(b, "fmt ") + 20, 3); }},
        {"wave: 12-bit samples", &goodWave, [](auto& b) { Put16(b, FindTag(b, "fmt ") + 22, 12); }},
        {"wave: no data chunk", &goodWave, [](auto& b) { std::memcpy(&b[FindTag(b, "data")], "junk", 4); }},
        {"avi: cut in half", &goodAvi, [](auto& b) { b.resize(b.size() / 2); }},
        {"avi: cut inside the header list", &goodAvi, [](auto& b) { b.resize(FindTag(b, "strf") + 20); }},
        {"avi: huge width", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "strf") + 12, 0x7FFFFFFF); }},
        {"avi: negative width", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "strf") + 12, 0xFFFFFFF0); }},
        {"avi: height zero", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "strf") + 16, 0); }},
        {"avi: height most negative", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "strf") + 16, 0x80000000); }},
        {"avi: 16-bit pixels", &goodAvi, [](auto& b) { Put16(b, FindTag(b, "strf") + 22, 16); }},
        {"avi: compressed frames", &goodAvi, [](auto& b) { std::memcpy(&b[FindTag(b, "strf") + 24], "MJPG", 4); }},
        {"avi: no rate anywhere", &goodAvi,
         [](auto& b) {
             // The stream's rate and the main header's microseconds per frame can each give the
             // speed, so both are cleared; with one left, a reader could still work it out.
             Put32(b, FindTag(b, "strh") + 8 + 24, 0);
             Put32(b, FindTag(b, "avih") + 8, 0);
         }},
        {"avi: palette of 300 colours", &goodAvi8, [](auto& b) { Put32(b, FindTag(b, "strf") + 40, 300); }},
        {"avi: palette past its record", &goodAvi8, [](auto& b) { Put32(b, FindTag(b, "strf") + 4, 40 + 16); }},
        {"avi: frame smaller than a picture", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "00db") + 4, 100); }},
        {"avi: frame size past the end", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "00db") + 4, 0xFFFFFFF0); }},
        {"avi: empty first frame", &goodAvi, [](auto& b) { std::memcpy(&b[FindTag(b, "00db") + 4], "\0\0\0\0", 4); }},
        {"avi: no movi list", &goodAvi, [](auto& b) { std::memcpy(&b[FindTag(b, "movi")], "mova", 4); }},
        {"avi: list size below its type", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "hdrl") - 4, 2); }},
        {"avi: no video stream", &goodAvi, [](auto& b) { std::memcpy(&b[FindTag(b, "vids")], "txts", 4); }},
        {"avi: stream header too short", &goodAvi, [](auto& b) { Put32(b, FindTag(b, "strh") + 4, 8); }},
        {"still: offset past the end", &goodStill, [](auto& b) { Put32(b, 10, 0x7FFFFFFF); }},
        {"still: pixels cut short", &goodStill, [](auto& b) { b.resize(b.size() - 10); }},
        {"still: width negative", &goodStill, [](auto& b) { Put32(b, 18, 0xFFFFFFFF); }},
        {"still: 4-bit pixels", &goodStill, [](auto& b) { Put16(b, 28, 4); }},
        {"still: header cut short", &goodStill, [](auto& b) { b.resize(30); }},
        {"still: info header larger than the file", &goodStill, [](auto& b) { Put32(b, 14, 0x10000); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh copy for each case keeps one case's damage out of the next.
        std::vector<uint8_t> bytes = *c.good;
        c.spoil(bytes);
        MediaInfo info;
        // A fill that is not zero keeps a field the probe never wrote from passing for a
        // deliberate 0.
        std::memset(&info, 0x5A, sizeof info);
        // An error passes without further checks; only a success has its facts examined.
        if (Probe(Write("bad.dat", bytes), &info) == kErrNone) {
            // The built-in readers refused it, but FFmpeg plays what it can, as a player does; what
            // it found must be sane.
            EXPECT_NE(info.format, kTypeWAVE);
            // One of these three formats would mean that a built-in reader had accepted the
            // spoiled file.
            EXPECT_NE(info.format, kTypeAVIV);
            EXPECT_NE(info.format, kTypeDIBF);
            // A success has to offer something to play, a picture or sound; a file with neither
            // should have been an error.
            EXPECT_NE(info.mediaFlags & (kClipHasVideo | kClipHasAudio), 0);
            if (info.mediaFlags & kClipHasVideo) {
                EXPECT_GE(info.frameRect[2], 1);
                EXPECT_GE(info.frameRect[3], 1);
            }
            EXPECT_GE(info.length, 0);
        }
    }
}

TEST_F(ProbeTest, FilesThatAreNotMedia) {
    MediaInfo info;
    EXPECT_NE(Probe(Write("empty.dat", {}), &info), kErrNone);
    // The text begins with "BM", the two letters that open a bitmap file, so detection must look
    // further than those.
    EXPECT_EQ(HostDetectFileType(Write("text.dat", {'B', 'M', ' ', 'i', 's', ' ', 'n', 'o', 't', ' ', 'a', ' ',
                                                    'p', 'i', 'c', 't', 'u', 'r', 'e'}).c_str()),
              0u);
    // A well-formed RIFF header whose size of 4 covers just the form type. That type is neither
    // WAVE nor AVI, so the letters RIFF alone must not decide.
    EXPECT_EQ(HostDetectFileType(Write("riff.dat", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'C', 'D', 'X', 'A'}).c_str()), 0u);
    EXPECT_NE(Probe(dir_.file("missing.wav"), &info), kErrNone);
}

TEST_F(ProbeTest, AnEmptyFrameRepeatsTheOneBefore) {
    kv::AviSpec spec;
    spec.frameCount = 3;
    // An index would still list the second frame at its old size and contradict the edit below.
    spec.writeIndex = false;
    std::vector<uint8_t> b = kv::BuildAviFile(spec);
    // Empty the second frame in place: its bytes become a JUNK chunk after an empty '00db'.
    size_t second = FindTag(b, "00db", FindTag(b, "00db") + 4);
    // The old size is read before the next line clears it, because the JUNK chunk's size is worked
    // out from it.
    uint32_t size = static_cast<uint32_t>(b[second + 4] | (b[second + 5] << 8) | (b[second + 6] << 16) | (b[second + 7] << 24));
    Put32(b, second + 4, 0);
    std::memcpy(&b[second + 8], "JUNK", 4);
    // The JUNK header takes 8 of the old frame's bytes, so size - 8 remain for its data. The empty
    // frame's header, the JUNK header and that data add up to 8 + size, as before, so the third
    // frame stays where it was and the list sizes still hold.
    Put32(b, second + 12, size - 8);
    MediaInfo info;
    ASSERT_EQ(Probe(Write("dropped.avi", b), &info), kErrNone);
    // The empty chunk still counts as a frame; leaving it out would give 2 and shorten the movie.
    EXPECT_EQ(info.frameCount, 3u);
}

}  // namespace
