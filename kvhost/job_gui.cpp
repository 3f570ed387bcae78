// kvhost gui [--media-dir DIR] [--zoom N] [--size WxH] [LIBRARY...]: the
// module on a desktop. The host starts as for every job; its main window
// covers the screen surface and a desktop window shows that surface. The
// loop dispatches what is queued (Ctrl keys of the menus first), then
// sleeps in the desktop until the person does something.
//
// With --headless --png OUT [--steps STEPS] the same session runs without a
// desktop: STEPS ("click X,Y; ctrl-click X,Y; move X,Y; drag X,Y,X2,Y2;
// type TEXT; key KEYS; resize W,H") go through the input script (a resize as
// the desktop window's would) and the
// screen is saved as PNG: what the desktop window would show for that
// input, pixel for pixel.
#include "jobs.h"
#include "key_names.h"
#include "session.h"

#include "gui/desktop_window.h"
#include "gui/progress_line.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

constexpr int kMinScreen = 320;
constexpr int kLargestZoom = 4;

void Usage() {
    std::fprintf(stderr,
                 "usage: kvhost gui [--media-dir DIR] [--zoom N] [--size WxH] [LIBRARY...]\n"
                 "       kvhost gui --headless --png OUT [--steps STEPS] [--size WxH] [LIBRARY...]\n"
                 "       STEPS: \"click X,Y; ctrl-click X,Y; move X,Y; drag X,Y,X2,Y2; type TEXT; key KEYS; "
                 "resize W,H\"\n");
}

// What --steps asks for, in order: input for the script, or a new screen size.
struct Action {
    std::vector<w16::InputStep> input;
    int width = 0;  // a resize when not 0
    int height = 0;
};

constexpr int kDragMoves = 8;  // pointer moves between a drag's press and release

// "click X,Y; ctrl-click X,Y; move X,Y; drag X,Y,X2,Y2; type TEXT; resize W,H";
// false on anything else.
// False on a step it cannot take, with what was wrong in *error.
bool ParseSteps(const std::string& text, std::vector<Action>* actions, std::string* error) {
    std::stringstream all(text);
    std::string one;
    while (std::getline(all, one, ';')) {
        char verb[32] = "";
        int x = 0, y = 0, x2 = 0, y2 = 0, used = 0;
        if (one.find_first_not_of(" \t") == std::string::npos) continue;
        if (std::sscanf(one.c_str(), " %31[a-z-]%n", verb, &used) != 1) return false;
        const std::string v = verb;
        const char* rest = one.c_str() + used;
        if (v == "type") {
            if (*rest != ' ') return false;
            if (actions->empty() || actions->back().width != 0) actions->push_back({});
            for (const char* c = rest + 1; *c; ++c) actions->back().input.push_back(w16::CharStep(*c));
            continue;
        }
        if (v == "key") {
            char keys[64] = "";
            char extra = 0;
            if (std::sscanf(rest, " %63[a-z0-9+] %c", keys, &extra) != 1) {
                *error = "cannot read the keys of '" + one + "'";
                return false;
            }
            if (actions->empty() || actions->back().width != 0) actions->push_back({});
            std::string bad;
            if (!KeySteps(keys, &actions->back().input, &bad)) {
                *error = "'" + bad + "' is not a key (keys: " + KeyNameList() + ")";
                return false;
            }
            continue;
        }
        const int numbers = std::sscanf(rest, " %d , %d , %d , %d", &x, &y, &x2, &y2);
        if (numbers != (v == "drag" ? 4 : 2)) return false;
        if (v == "resize") {
            actions->push_back({{}, x, y});
            continue;
        }
        if (actions->empty() || actions->back().width != 0) actions->push_back({});
        std::vector<w16::InputStep>& steps = actions->back().input;
        if (v == "move") {
            steps.push_back(w16::MoveTo(x, y));
        } else if (v == "click" || v == "ctrl-click") {
            if (v == "ctrl-click") steps.push_back(w16::KeyDownStep(VK_CONTROL));
            steps.push_back(w16::Press(x, y));
            steps.push_back(w16::Release(x, y));
            if (v == "ctrl-click") steps.push_back(w16::KeyUpStep(VK_CONTROL));
        } else if (v == "drag") {
            steps.push_back(w16::Press(x, y));
            for (int i = 1; i <= kDragMoves; ++i)
                steps.push_back(w16::MoveTo(x + (x2 - x) * i / kDragMoves, y + (y2 - y) * i / kDragMoves));
            steps.push_back(w16::Release(x2, y2));
        } else {
            return false;
        }
    }
    return true;
}

// Libraries open cascaded in the main window, the first at its top left.
bool OpenLibraries(const JobArgs& paths) {
    if (paths.empty()) return OpenLibraryWindow(nullptr) != 0;
    bool any = false;
    int16_t offset = 0;
    for (const std::string& path : paths) {
        HWND window = OpenLibraryWindow(path.c_str());
        if (!window) continue;
        any = true;
        ShowWindow(window, SW_SHOWNORMAL);
        HostMoveWindow(window, offset, offset, 1);
        if (kv::ModuleWindowType(window) == kTypePROJ) kv::PlaceConstructionBeside(window);
        offset = static_cast<int16_t>(offset + 24);
    }
    return any;
}

bool DesktopWait(int timeoutMs) { return gui::WaitForEvents(timeoutMs); }

// Dispatches what is queued as the desktop's loop does (the Ctrl keys of the
// menus first), then lets the main window's title follow the active
// document. false once the session quits.
bool DispatchQueued(HWND frame) {
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) return false;
        if (w16::TranslateMenuAccelerator(frame, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    kv::UpdateFrameTitle();
    return true;
}

constexpr int kViewerTickMs = 10;

int RunDesktop(int width, int height, int zoom) {
    gui::DesktopOptions options;
    options.width = width;
    options.height = height;
    options.zoom = zoom;
    if (!gui::OpenDesktopWindow(options)) return 2;
    w16::AttachDesktop(DesktopWait);
    gui::StartProgressLine();
    HWND frame = HostGetFrameWindow();
    auto last = std::chrono::steady_clock::now();
    for (bool running = true; running;) {
        running = DispatchQueued(frame);
        gui::EndProgressLine();
        // A playing clip viewer wakes the loop for its next frame.
        const bool playing = kv::ViewerPlaying();
        if (running && !gui::WaitForEvents(playing ? kViewerTickMs : -1)) running = false;
        auto now = std::chrono::steady_clock::now();
        if (playing) kv::AdvanceViewer(std::chrono::duration_cast<std::chrono::milliseconds>(now - last).count());
        last = now;
    }
    gui::StopProgressLine();
    w16::AttachDesktop(nullptr);
    gui::CloseDesktopWindow();
    return 0;
}

}  // namespace

int RunGuiJob(const JobArgs& input) {
    JobArgs args = input;
    bool bad = false;
    std::string mediaDir, zoomText, size, png, stepsText;
    TakeOption(args, "--media-dir", &mediaDir, &bad);
    TakeOption(args, "--zoom", &zoomText, &bad);
    TakeOption(args, "--size", &size, &bad);
    TakeOption(args, "--png", &png, &bad);
    TakeOption(args, "--steps", &stepsText, &bad);
    bool headless = false;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--headless") {
            headless = true;
            args.erase(args.begin() + static_cast<long>(i));
            break;
        }
    }
    int width = 1024, height = 720, zoom = 1;
    if (!size.empty() && !ParseSize(size, kMinScreen, w16::kLargestScreen, &width, &height)) {
        std::fprintf(stderr, "kvhost: --size wants WIDTHxHEIGHT between %d and %d\n", kMinScreen, w16::kLargestScreen);
        bad = true;
    }
    if (!zoomText.empty()) {
        zoom = std::atoi(zoomText.c_str());
        if (zoom < 1 || zoom > kLargestZoom) {
            std::fprintf(stderr, "kvhost: --zoom wants 1 to %d\n", kLargestZoom);
            bad = true;
        }
    }
    std::vector<Action> steps;
    std::string stepError;
    if (!ParseSteps(stepsText, &steps, &stepError)) {
        if (!stepError.empty()) std::fprintf(stderr, "kvhost: --steps: %s\n", stepError.c_str());
        std::fprintf(stderr,
                     "kvhost: --steps wants \"click X,Y; ctrl-click X,Y; move X,Y; drag X,Y,X2,Y2; type TEXT; "
                     "key KEYS (alt+f, down, ctrl+f4); resize W,H\"\n");
        bad = true;
    }
    if (headless != !png.empty() || (!headless && !steps.empty())) bad = true;
    for (const std::string& a : args) {
        if (a.rfind("--", 0) == 0) bad = true;
    }
    if (bad) {
        Usage();
        return 2;
    }

    SessionOptions options;
    options.mediaDirectory = mediaDir;
    options.screenWidth = width;
    options.screenHeight = height;
    if (!StartSession(options)) return 2;
    int status = OpenLibraries(args) ? 0 : 1;
    bool running = DispatchQueued(HostGetFrameWindow());
    if (headless) {
        for (const Action& a : steps) {
            if (!running) break;
            if (a.width != 0 && !ResizeHostScreen(a.width, a.height)) {
                std::fprintf(stderr, "kvhost: the screen cannot be %dx%d\n", a.width, a.height);
                status = 1;
            }
            w16::QueueInput(a.input);
            running = DispatchQueued(HostGetFrameWindow());
        }
        if (!w16::SaveScreenPng(png)) {
            std::fprintf(stderr, "kvhost: could not write %s\n", png.c_str());
            status = 1;
        }
    } else if (status == 0 || !args.empty()) {
        int shown = RunDesktop(width, height, zoom);
        if (shown != 0) status = shown;
    }
    EndSession();
    return status;
}
