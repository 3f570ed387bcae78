// The steps of `kvhost run` that drive the clip viewer: open the selected
// clip in it, seek, step, play for a while (the session's own clock), look at
// its frame and its window, and close it.
#include "run_steps.h"

#include <kelvarin/host.h>
#include <kelvarin/messages.h>
#include <win16/headless.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPlayStepMs = 10;  // the clock moves on in steps this long, as a desktop's frames would

// Accepts a whole word from 0 to 86400 seconds and leaves the output untouched otherwise: "1.5"
// passes, "1.5s", "nan" and "-1" do not. The upper limit also keeps the seek position, at most
// 51,840,000, within 32 bits.
bool Seconds(const std::string& text, double* seconds) {
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (text.empty() || !end || *end || !std::isfinite(v) || v < 0 || v > 24 * 3600) return false;
    *seconds = v;
    return true;
}

bool NeedViewer(RunSession& s) {
    if (kv::ClipViewerWindow()) return true;
    return Fail(s, "no clip viewer is open (viewer open first)");
}

// "open" is handled first because it alone may run without a viewer. In the chain after it, each
// condition also tests the arguments, so a malformed "seek abc" falls through to the last branch
// and is reported as not a viewer step.
bool StepViewer(RunSession& s, const StepArgs& a) {
    if (a.empty()) return Fail(s, "open, seek SECONDS, step N, play SECONDS, key space|left|right|home|end|i|o, frame PPM, png PNG, status or close");
    const std::string& what = a[0];
    if (what == "open" && a.size() == 1) {
        HWND window = 0;
        if (!ActiveWindow(s, &window)) return false;
        // The menu command names no window, so the active one is selected beforehand.
        HostSelectWindow(window);
        kv::RunMenuCommand(kCmdOpenSelection);
        w16::PumpMessages();
        return kv::ClipViewerWindow() ? true : Fail(s, "the selection holds no clip to view");
    }
    if (!NeedViewer(s)) return false;
    double seconds = 0;
    long n = 0;
    if (what == "seek" && a.size() == 2 && Seconds(a[1], &seconds)) {
        // The viewer's position counts 600 units to the second: 1.5 seconds becomes 900.
        kv::SeekViewer(static_cast<int32_t>(std::lround(seconds * 600)));
    } else if (what == "step" && a.size() == 2 && ParseNumber(a[1], &n) && std::labs(n) <= 100000) {
        kv::StepViewer(static_cast<int>(n));
    } else if (what == "play" && a.size() == 2 && Seconds(a[1], &seconds)) {
        kv::SetViewerPlaying(true);
        // Time is rounded up to whole steps: 0.025 seconds is 25 ms and advances three times, at
        // 0, 10 and 20. Zero seconds advances nothing, and a false from AdvanceViewer ends the
        // loop early. Playing is switched off either way.
        for (long ms = 0; ms < std::lround(seconds * 1000) && kv::AdvanceViewer(kPlayStepMs); ms += kPlayStepMs) {
        }
        kv::SetViewerPlaying(false);
    } else if (what == "key" && a.size() == 2) {
        const std::string& k = a[1];
        // Letter keys have their capital's character code as key code; 0 marks an unknown name.
        int vk = k == "space" ? VK_SPACE : k == "left" ? VK_LEFT : k == "right" ? VK_RIGHT : k == "home" ? VK_HOME
               : k == "end" ? VK_END : k == "i" ? 'I' : k == "o" ? 'O' : 0;
        if (!vk) return Fail(s, "not a viewer key: " + k);
        SendMessage(kv::ClipViewerWindow(), WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    } else if (what == "frame" && a.size() == 2) {
        if (!kv::SaveViewerFramePpm(ScriptPath(s, a[1]))) return Fail(s, "the viewer shows no frame to write to " + a[1]);
    } else if (what == "png" && a.size() == 2) {
        // Waiting messages, paints among them, are handled before the window is captured.
        w16::PumpMessages();
        if (!w16::SaveWindowPng(kv::ClipViewerWindow(), ScriptPath(s, a[1]))) return Fail(s, "could not write " + a[1]);
    } else if (what == "status" && a.size() == 1) {
        std::printf("viewer: %s\n", kv::ViewerStatusLine().c_str());
    } else if (what == "close" && a.size() == 1) {
        SendMessage(kv::ClipViewerWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
        w16::PumpMessages();
        // Success is judged by the window being gone once the close has been processed, not by the
        // message's result.
        if (kv::ClipViewerWindow()) return Fail(s, "the viewer did not close");
    } else {
        return Fail(s, "not a viewer step: " + what);
    }
    w16::PumpMessages();
    return true;
}

const RunStep kSteps[] = {
    {"viewer", "open | seek SECONDS | step N | play SECONDS | key KEY | frame PPM | png PNG | status | close", StepViewer},
};

}  // namespace

StepTable ViewerSteps() { return {kSteps, sizeof kSteps / sizeof kSteps[0]}; }
