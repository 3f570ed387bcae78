// The host's format strings 2000 to 2005 and its time formats; the table of
// both is in kelvarin/draw_state.h.
#include <kelvarin/draw_state.h>
#include <kelvarin/kelvarin.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace kv {

namespace {

constexpr int16_t kTimeSeconds = 2;
constexpr int16_t kTimeFeet = 3;
// From 4 to 600 the time format is itself the frame rate of the timecode, so 2 and 3 are free to
// mean other formats.
constexpr int16_t kFirstTimecodeRate = 4;
constexpr int16_t kLastTimecodeRate = 600;  // a frame a tick: the highest rate a window takes
constexpr int kFramesPerFoot = 16;

// A null pointer gives an empty string, and a longer text is cut at 255 bytes.
std::string Text(intptr_t pointer) {
    const char* s = reinterpret_cast<const char*>(pointer);
    return s ? std::string(s, strnlen(s, 255)) : std::string();
}

// Output beyond 159 characters is cut, so names are joined on as strings and do not pass through
// here.
std::string Printf(const char* format, auto... values) {
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, values...);
    return buffer;
}

int32_t Value(intptr_t v) { return static_cast<int32_t>(v); }

}  // namespace

std::string FormatDuration(int32_t frames, int16_t timeFormat, int16_t frameRate) {
    const char* sign = frames < 0 ? "-" : "";
    // Widened first, because the lowest int32_t has no positive counterpart in 32 bits.
    const int64_t n = std::llabs(static_cast<int64_t>(frames));
    if (timeFormat >= kFirstTimecodeRate && timeFormat <= kLastTimecodeRate) {
        const int64_t rate = timeFormat;
        const int64_t seconds = n / rate;
        // 3725 frames at 30 are 124 seconds and 5 frames: "0:02:04:05". Hours are not wrapped at
        // 24.
        return Printf("%s%lld:%02lld:%02lld:%02lld", sign, static_cast<long long>(seconds / 3600),
                      static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60),
                      static_cast<long long>(n % rate));
    }
    if (timeFormat == kTimeSeconds) {
        const int64_t rate = frameRate > 0 ? frameRate : 30;
        // Cut, not rounded: 50 frames at 30 give 500 / 30 = 16 tenths, "1.6 s".
        const int64_t tenths = n * 10 / rate;
        return Printf("%s%lld.%lld s", sign, static_cast<long long>(tenths / 10), static_cast<long long>(tenths % 10));
    }
    // 35 frames are 2 feet and 3 frames: "2+03".
    if (timeFormat == kTimeFeet)
        return Printf("%s%lld+%02lld", sign, static_cast<long long>(n / kFramesPerFoot),
                      static_cast<long long>(n % kFramesPerFoot));
    // Any other time format, including 0, negative ones and those above 600, ends here as a plain
    // count.
    return Printf("%s%lld frame%s", sign, static_cast<long long>(n), n == 1 ? "" : "s");
}

// The format decides what the arguments mean: v1 is a pointer for the two name formats and a
// number otherwise, while aux is the time format of a duration but the string list of an audio
// text, with v3 as the index in it.
std::string FormatHostText(int16_t format, int16_t aux, intptr_t v1, intptr_t v2, intptr_t v3) {
    switch (format) {
    case kFormatName:
        return Text(v1);
    case kFormatNameAndSpeed: {
        std::string name = Text(v1);
        std::string speed = Printf("%d%%", Value(v2));
        return name.empty() ? speed : name + "  " + speed;
    }
    case kFormatDuration: {
        const HostGlobals* g = HostGetGlobals();
        return FormatDuration(Value(v1), aux, g ? g->projectFrameRate : 30);
    }
    case kFormatFrameSize:
        return Printf("%d x %d", Value(v1), Value(v2));
    case kFormatFrameSize32:
        return Printf("%d x %d, 32-bit", Value(v1), Value(v2));
    case kFormatAudio: {
        char channels[256] = "";
        HostGetIndString(channels, aux, static_cast<int16_t>(v3));
        std::string text = Printf("%d kHz %d-bit", Value(v1), Value(v2));
        return channels[0] ? text + " " + channels : text;
    }
    default:
        return {};
    }
}

}  // namespace kv

void HostDrawFormattedText(HDC dc, int16_t format, const RECT* rect, int16_t, int16_t aux, intptr_t v1, intptr_t v2,
                           intptr_t v3) {
    // An unknown format comes back empty and draws nothing.
    std::string text = kv::FormatHostText(format, aux, v1, v2, v3);
    if (text.empty()) return;
    HostDrawTextInRect(dc, text.c_str(), static_cast<int16_t>(text.size()), rect, 0);
}
