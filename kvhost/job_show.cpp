// kvhost show [--media-dir DIR] [--size WxH] [--view-size N] [LIBRARY] --png OUT:
// opens a library window at a client size and picture size, paints it and
// saves the window as PNG.
#include "jobs.h"
#include "session.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The client size is later added to the window frame and cast to int16_t, so the upper bound must
// stay well below 32767.
constexpr int kMinClient = 100;
constexpr int kMaxClient = 4000;
constexpr int16_t kLargestViewSize = 4;

void Usage() {
    std::fprintf(stderr, "usage: kvhost show [--media-dir DIR] [--size WxH] [--view-size N] [LIBRARY] --png OUT\n");
}

// The construction window under the project window, as wide as the screen
// allows; the screen grows to hold both.
void ShowProjectBeside(HWND project, HWND construction) {
    RECT p, c;
    GetWindowRect(project, &p);
    GetWindowRect(construction, &c);
    RECT client;
    GetClientRect(HostGetFrameWindow(), &client);
    POINT origin{0, 0};
    ClientToScreen(HostGetFrameWindow(), &origin);
    // From screen to frame client coordinates, which MoveWindow needs for a child: a project
    // bottom at 500 with the client origin at 40 gives 460.
    const int top = p.bottom - origin.y;
    const int height = c.bottom - c.top;
    const int needed = top + height + 4;
    // The frame grows by just what is lacking: with 800 needed and a client height of 728, it
    // becomes 72 taller. The client area is then read again for the width used below.
    if (needed > client.bottom) {
        RECT frame;
        GetWindowRect(HostGetFrameWindow(), &frame);
        ResizeHostScreen(frame.right - frame.left, frame.bottom - frame.top + needed - client.bottom);
        GetClientRect(HostGetFrameWindow(), &client);
    }
    MoveWindow(construction, 0, top, client.right, height, TRUE);
    InvalidateRect(construction, nullptr, TRUE);
}

}  // namespace

// Option errors are gathered before returning, so one run reports them all. Once the session has
// started, every path goes through EndSession.
int RunShowJob(const JobArgs& input) {
    JobArgs args = input;
    bool bad = false;
    std::string mediaDir, size, viewSizeText, png;
    TakeOption(args, "--media-dir", &mediaDir, &bad);
    TakeOption(args, "--size", &size, &bad);
    TakeOption(args, "--view-size", &viewSizeText, &bad);
    TakeOption(args, "--png", &png, &bad);
    int width = 640, height = 400;
    if (!size.empty() && !ParseSize(size, kMinClient, kMaxClient, &width, &height)) {
        std::fprintf(stderr, "kvhost: --size wants WIDTHxHEIGHT between %d and %d\n", kMinClient, kMaxClient);
        bad = true;
    }
    // 0 stands for "not asked for" and leaves the window's picture size as it is.
    int viewSize = 0;
    if (!viewSizeText.empty()) {
        // atoi gives 0 for text that is no number, which the range check then turns down.
        viewSize = std::atoi(viewSizeText.c_str());
        if (viewSize < 1 || viewSize > kLargestViewSize) {
            std::fprintf(stderr, "kvhost: --view-size wants 1 to %d\n", kLargestViewSize);
            bad = true;
        }
    }
    if (png.empty()) {
        std::fprintf(stderr, "kvhost: show needs --png OUT\n");
        bad = true;
    }
    if (bad || args.size() > 1) {
        Usage();
        return 2;
    }

    SessionOptions options;
    options.mediaDirectory = mediaDir;
    // The screen is at least 1024x768 and otherwise leaves room around the window: a width of 640
    // gives 1024, a width of 1200 gives 1264.
    options.screenWidth = width + 64 > 1024 ? width + 64 : 1024;
    options.screenHeight = height + 96 > 768 ? height + 96 : 768;
    if (!StartSession(options)) return 2;

    // Without a LIBRARY argument a null name is passed.
    HWND window = OpenLibraryWindow(args.empty() ? nullptr : args[0].c_str());
    int status = 0;
    if (!window) {
        status = 1;
    } else {
        ShowWindow(window, SW_SHOWNORMAL);
        HostMoveWindow(window, 0, 0, 1);
        // --size means the client area, so the frame's extra is added to get the outer size.
        HostExtent frame = HostGetFrameExtra(window);
        HostSetWindowSize(window, static_cast<int16_t>(frame.width + width), static_cast<int16_t>(frame.height + height));
        if (viewSize != 0) StepToViewSize(window, static_cast<int16_t>(viewSize));
        // A project shows with its construction window under it, and the picture is the screen.
        HWND construction = kv::ModuleWindowType(window) == kTypePROJ ? kv::ConstructionWindow() : 0;
        if (construction) ShowProjectBeside(window, construction);
        // Lets pending paint messages run before the picture is taken.
        w16::PumpMessages();
        // With a construction window shown the whole screen is saved, since a picture of one
        // window would leave out the other.
        if (construction ? !w16::SaveScreenPng(png) : !w16::SaveWindowPng(window, png)) {
            std::fprintf(stderr, "kvhost: could not write %s\n", png.c_str());
            status = 1;
        } else {
            std::printf("wrote %s\n", png.c_str());
        }
    }
    EndSession();
    return status;
}
