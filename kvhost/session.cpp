/*
 * Runs the life of one kvhost job: it brings the host up, loads the module, opens and places
 * library windows, and reads sizes and options from the job's arguments. StartSession fills the
 * host options from two file-wide limits, so their setters have to run before it, and EndSession
 * closes what it began. The busy-line functions share the last printed count, which tells whether
 * a progress line still needs its end. Failures to start or to open a window are printed to stderr
 * and come back as false or 0.
 */
#include "session.h"

#include <kelvarin/host.h>
#include <kelvarin/library_format.h>
#include <win16/headless.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <unistd.h>

namespace {
constexpr int64_t kStepsPerLine = 8;  // a rewrite every few steps keeps long work fast
// False until StartSession asks isatty, so redirected output gets no carriage returns.
bool onTerminal = false;
int64_t printedSteps = 0;
}  // namespace

void NoteBusyStep(int64_t steps) {
    // Steps 8, 16 and 24 rewrite the line; 9 to 15 leave it as it stands.
    if (!onTerminal || steps % kStepsPerLine != 0) return;
    std::fprintf(stderr, "\rkvhost: working... %lld steps", static_cast<long long>(steps));
    printedSteps = steps;
}

void EndBusyLine() {
    if (printedSteps == 0) return;
    // The blanks cover the tail of the old count: "done" and six blanks are as long as "1000
    // steps".
    std::fprintf(stderr, "\rkvhost: working... done      \n");
    printedSteps = 0;
}

namespace {
int sessionFileCapacity = kv::kMaxFileCapacity;
uint64_t sessionCacheLimit = kv::kDefaultMediaCacheLimit;
}  // namespace

// Both limits are read only while StartSession fills HostOptions, so a later call does not reach a
// running host.
void SetSessionFileCapacity(int capacity) { sessionFileCapacity = capacity; }
void SetSessionCacheLimit(uint64_t bytes) { sessionCacheLimit = bytes; }

bool StartSession(const SessionOptions& options) {
    kv::HostOptions host;
    host.fileCapacity = sessionFileCapacity;
    host.mediaCacheLimit = sessionCacheLimit;
    host.screenWidth = options.screenWidth;
    host.screenHeight = options.screenHeight;
    host.mediaDirectory = options.mediaDirectory;
    // KVHOST_OPEN_PROGRAM replaces the desktop's opener (tests give one that only notes its argument).
    const char* opener = std::getenv("KVHOST_OPEN_PROGRAM");
    host.openProgram = opener ? opener : "xdg-open";
    if (!kv::StartHost(host)) {
        std::fprintf(stderr, "kvhost: the host could not start\n");
        return false;
    }
    // Alerts and the busy observer are set up before LoadModule, so that those raised while it
    // loads are already shown.
    kv::EchoAlertsToStderr(true);
    onTerminal = isatty(STDERR_FILENO) != 0;
    kv::SetBusyObserver(NoteBusyStep);
    std::string path = options.modulePath.empty() ? kv::DefaultModulePath() : options.modulePath;
    std::string error;
    if (!kv::LoadModule(path, &error)) {
        std::fprintf(stderr, "kvhost: %s\n", error.c_str());
        // The host is running by now; a failed load has to stop it here.
        kv::StopHost();
        return false;
    }
    return true;
}

void EndSession() {
    EndBusyLine();
    kv::StopHost();
}

namespace {

// Reads four bytes as a little-endian number: 01 02 03 04 gives 0x04030201. A file that cannot be
// opened or is shorter fails the gcount test.
bool StartsAsLibrary(const char* path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t magic[4] = {};
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    uint32_t code = static_cast<uint32_t>(magic[0] | (magic[1] << 8) | (magic[2] << 16) | (magic[3] << 24));
    return in.gcount() == sizeof magic && code == kLibraryMagic;
}

}  // namespace

HWND OpenLibraryWindow(const char* path) {
    if (path && !HostFileExists(path, 0, 0, 0)) {
        std::fprintf(stderr, "kvhost: %s: no such file\n", path);
        return 0;
    }
    // HostFileExists takes regular files only, so the read below cannot block.
    const TypeCode type = path ? kv::DocumentFileType(path) : kTypeLIBR;
    // Both checks only warn, and the opening goes on. Permission is tested first, because an
    // unreadable file would also fail StartsAsLibrary and get the wrong reason.
    if (path && ::access(path, R_OK) != 0)
        std::fprintf(stderr, "kvhost: %s may not be read: its permissions do not allow it\n", path);
    else if (path && type == kTypeLIBR && !StartsAsLibrary(path))
        std::fprintf(stderr, "kvhost: %s is not a library; it opens empty\n", path);
    HWND window = 0;
    const uint8_t failed = kv::OpenModuleWindow(type, path, &window);
    // Ends the progress line before an error could be printed onto it.
    EndBusyLine();
    if (failed != 0 || window == 0) {
        std::fprintf(stderr, "kvhost: no library window could be opened%s%s\n", path ? " on " : "", path ? path : "");
        return 0;
    }
    return window;
}

namespace {
constexpr int kUsefulWidth = 780;
constexpr int kUsefulHeight = 440;
constexpr int kCascadeStep = 24;
constexpr int kFirstPlace = 12;
constexpr int kLeastWidth = 170;
constexpr int kLeastHeight = 100;
constexpr int kMostSize = 30000;
}  // namespace

bool SetClientSize(HWND window, int width, int height) {
    // Checked as int, before the casts below: 30000 leaves 2767 for the frame within int16_t.
    if (width < kLeastWidth || height < kLeastHeight || width > kMostSize || height > kMostSize) return false;
    HostExtent frame = HostGetFrameExtra(window);
    HostSetWindowSize(window, static_cast<int16_t>(frame.width + width), static_cast<int16_t>(frame.height + height));
    return true;
}

bool MoveWindowTo(HWND window, int left, int top) {
    if (left < -kMostSize || top < -kMostSize || left > kMostSize || top > kMostSize) return false;
    HostMoveWindow(window, static_cast<int16_t>(left), static_cast<int16_t>(top), 1);
    return true;
}

void GiveUsefulPlacement(HWND window, int cascade) {
    if (!window || kv::TookStoredPlacement(window)) return;
    RECT area{};
    GetClientRect(HostGetFrameWindow(), &area);
    HostExtent frame = HostGetFrameExtra(window);
    // With a client area of 1000 x 700 and a frame of 8 x 30 this gives 780 x 440, the useful
    // size. In a very small area the least size wins, so that SetClientSize still accepts it.
    int width = std::max(kLeastWidth, std::min<int>(kUsefulWidth, area.right - 2 * kFirstPlace - frame.width));
    int height = std::max(kLeastHeight, std::min<int>(kUsefulHeight, area.bottom - 2 * kFirstPlace - frame.height));
    // The cascade starts again where the next window would leave the main window.
    int room = std::max(1, std::min<int>(area.right - width - frame.width, area.bottom - height - frame.height) - kFirstPlace);
    // In that example room is min(212, 230) - 12 = 200, so cascade 8 gives 192 and cascade 9 gives
    // 216 % 200 = 16. When room is under one step the divisor is 24 and every offset is 0.
    int offset = (cascade * kCascadeStep) % std::max(kCascadeStep, room);
    SetClientSize(window, width, height);
    MoveWindowTo(window, kFirstPlace + offset, kFirstPlace + offset);
}

int16_t WindowViewSize(HWND window) {
    std::vector<uint8_t> settings = WindowViewSettings(window);
    // Bits 1 to 6 of byte 2 hold the size: 0x85 gives 2. Settings too short to have that byte give
    // 0.
    return settings.size() > 2 ? static_cast<int16_t>((settings[2] >> 1) & 0x3F) : 0;
}

bool StepToViewSize(HWND window, int16_t viewSize) {
    constexpr int kSizeSteps = 4;
    // The size is read again after each key, and the cap ends the loop when a key changes nothing
    // or the size asked for does not exist.
    for (int step = 0; step < kSizeSteps && WindowViewSize(window) != viewSize; ++step) {
        SendMessage(window, WM_KEYDOWN, WindowViewSize(window) < viewSize ? VK_ADD : VK_SUBTRACT, 0);
    }
    return WindowViewSize(window) == viewSize;
}

bool ResizeHostScreen(int width, int height) {
    if (!w16::ResizeScreen(width, height)) return false;
    SetWindowPos(HostGetFrameWindow(), 0, 0, 0, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

bool TakeOption(JobArgs& args, const std::string& name, std::string* value, bool* bad) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) {
            std::fprintf(stderr, "kvhost: %s needs a value\n", name.c_str());
            *bad = true;
            // The lone name is removed too, so later parsing does not meet it again.
            args.erase(args.begin() + static_cast<long>(i));
            return false;
        }
        *value = args[i + 1];
        // Whatever follows the name is its value, even another option's name. Only the first
        // occurrence is taken.
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return true;
    }
    return false;
}

bool ParseSize(const std::string& text, int least, int most, int* width, int* height) {
    char extra = 0;
    // The %c catches trailing text: "800x600" fills two fields and passes, "800x600a" fills three
    // and fails. The outputs may be written even when the result is false.
    return std::sscanf(text.c_str(), "%dx%d%c", width, height, &extra) == 2 && *width >= least && *height >= least &&
           *width <= most && *height <= most;
}
