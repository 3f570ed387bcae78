// The texts of the host's format strings 2000 to 2005 and its time formats.
#include "support/host_fixture.h"

#include <kelvarin/draw_state.h>

namespace {

using FormattedTextTest = HostTest;

// Strings and numbers share the same integer parameters of the formatter, so a string travels as
// its address. It has to outlive the call, which literals do.
intptr_t Text(const char* s) { return reinterpret_cast<intptr_t>(s); }

TEST_F(FormattedTextTest, FormatNameSpeedAndFrameSize) {
    struct Case {
        int16_t format;
        intptr_t v1, v2;
        const char* expected;
    };
    // An empty name also drops the two spaces before the speed, giving "50%" and not "  50%". A
    // null name gives an empty text, and so does a format number just below the first one.
    const Case cases[] = {
        {kFormatName, Text("AVI"), 0, "AVI"},
        {kFormatNameAndSpeed, Text("AVI"), 50, "AVI  50%"},
        {kFormatNameAndSpeed, Text("AVI"), -100, "AVI  -100%"},
        {kFormatNameAndSpeed, Text("Sound"), 200, "Sound  200%"},
        {kFormatNameAndSpeed, Text(""), 50, "50%"},
        {kFormatName, 0, 0, ""},
        {kFormatFrameSize, 320, 240, "320 x 240"},
        {kFormatFrameSize32, 640, 480, "640 x 480, 32-bit"},
        {kFormatName - 1, 1, 2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(kv::FormatHostText(c.format, 0, c.v1, c.v2), c.expected) << c.format;
}

TEST_F(FormattedTextTest, DurationsInEveryTimeFormat) {
    struct Case {
        int32_t frames;
        int16_t timeFormat;
        const char* expected;
    };
    // A time format can be a frame rate: 45 frames at 24 are one second and 21 frames. Format 2
    // cuts to tenths without rounding, so 29 / 30 = 0.966 shows as 0.9. Format 3 counts in
    // sixteens: 45 = 2 * 16 + 13. At 600 the last field grows to three digits.
    const Case cases[] = {
        {0, 30, "0:00:00:00"},
        {45, 30, "0:00:01:15"},
        {45, 25, "0:00:01:20"},
        {45, 24, "0:00:01:21"},
        {30 * 3600 + 30 * 61 + 29, 30, "1:01:01:29"},
        {25 * 36000, 25, "10:00:00:00"},
        {-45, 30, "-0:00:01:15"},
        {45, 1, "45 frames"},
        {1, 1, "1 frame"},
        {45, 2, "1.5 s"},      // at the project's 30 frames a second
        {29, 2, "0.9 s"},
        {45, 3, "2+13"},
        {16, 3, "1+00"},
        {45, 0, "45 frames"},  // an unknown time format shows frames
        {7, 700, "7 frames"},
        {125, 60, "0:00:02:05"},
        {1000, 600, "0:00:01:400"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::FormatHostText(kFormatDuration, c.timeFormat, c.frames), c.expected)
            << c.frames << " in " << c.timeFormat;
    // With the rate passed explicitly, 45 / 25 gives 1.8 s instead of the 1.5 s above.
    EXPECT_EQ(kv::FormatDuration(45, 2, 25), "1.8 s");
}

TEST_F(FormattedTextTest, AudioFormatWithTheChannelText) {
    // The module passes whole kilohertz: the rate / 65,536,000 of the 16.16 rate.
    struct Case {
        uint32_t rate;
        intptr_t bits, channels;
        const char* expected;
    };
    const Case cases[] = {
        {22050, 8, kAudioMonoText, "22 kHz 8-bit mono"},
        {22254, 16, kAudioStereoText, "22 kHz 16-bit stereo"},
        {44100, 16, kAudioStereoText, "44 kHz 16-bit stereo"},
        {11025, 8, kAudioStereoText, "11 kHz 8-bit stereo"},
    };
    for (const Case& c : cases) {
        // The shift makes the 16.16 rate and the division cuts it to whole kilohertz: 22254
        // becomes 22. The 64-bit step keeps rates of 65536 and more from overflowing.
        const auto kHz = static_cast<intptr_t>((static_cast<uint64_t>(c.rate) << 16) / 65536000u);
        EXPECT_EQ(kv::FormatHostText(kFormatAudio, kAudioStrings, kHz, c.bits, c.channels), c.expected);
    }
}

}  // namespace
