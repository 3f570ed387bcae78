// The time format the host gives its windows: the module's windows hear it
// as message 10022 (now, and each new one as it opens), the clip viewer
// shows its times in it.
#include "handlers/handlers.h"
#include "host/host_state.h"

#include <kelvarin/draw_state.h>
#include <kelvarin/messages.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace kv {
namespace {

constexpr int16_t kFirstTimeFormat = 1;
constexpr int16_t kLastTimeFormat = 600;  // timecode at a frame a tick
constexpr int16_t kFirstTimecodeRate = 4;

int16_t ProjectRate() { return Host().globals.projectFrameRate > 0 ? Host().globals.projectFrameRate : 30; }

}  // namespace

bool SetTimeFormat(int16_t timeFormat) {
    if (timeFormat < kFirstTimeFormat || timeFormat > kLastTimeFormat) return false;
    Host().timeFormat = timeFormat;
    for (HWND w : ModuleWindows()) HostSendWindowMessage(w, kMsgTimeFormatChanged, timeFormat, 0, 0, 0);
    if (HWND viewer = ClipViewerWindow()) InvalidateRect(viewer, nullptr, FALSE);
    return true;
}

int16_t TimeFormat() { return Host().timeFormat ? Host().timeFormat : ProjectRate(); }

void TellTimeFormat(HWND window) {
    if (Host().timeFormat) HostSendWindowMessage(window, kMsgTimeFormatChanged, Host().timeFormat, 0, 0, 0);
}

std::string TimeInFormat(int32_t ticks) {
    if (ticks < 0) return "-";
    const int16_t format = TimeFormat();
    // A timecode counts frames at its own rate; frames, seconds and feet count the project's.
    const int64_t rate = format >= kFirstTimecodeRate ? format : ProjectRate();
    return FormatDuration(static_cast<int32_t>(std::min<int64_t>(int64_t{ticks} * rate / 600, INT32_MAX)), format,
                          ProjectRate());
}

}  // namespace kv
