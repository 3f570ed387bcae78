// kvhost gui without a desktop: the same session rendered headless for the
// input given as steps, and bad usage.
#include "kvhost_run.h"

#include <cairo.h>

#include <cstdlib>
#include <fstream>

namespace {

// The pixel of a PNG as 0xRRGGBB, or -1 when it cannot be read.
long PngPixel(const std::string& path, int x, int y) {
    cairo_surface_t* png = cairo_image_surface_create_from_png(path.c_str());
    long pixel = -1;
    if (cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(png) &&
        y < cairo_image_surface_get_height(png)) {
        const unsigned char* row = cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png);
        pixel = static_cast<long>(reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF);
    }
    cairo_surface_destroy(png);
    return pixel;
}

TEST(KvhostGui, HeadlessItRendersTheScreenForTheStepsGiven) {
    TempDir dir;
    ASSERT_EQ(RunKvhost({"demo", dir.file("demo")}).status, 0);
    const std::string lib = dir.file("demo/sample.lib");
    const std::string before = dir.file("before.png"), after = dir.file("after.png"), smaller = dir.file("smaller.png");
    KvhostResult r = RunKvhost({"gui", "--headless", "--size", "800x600", "--png", before, lib});
    ASSERT_EQ(r.status, 0) << r.err;
    Picture picture = InspectPng(before);
    EXPECT_EQ(picture.width, 800u) << "the whole screen: the main window with the library inside";
    EXPECT_EQ(picture.height, 600u);
    // A click on the second row's name selects it: its information cell turns dark.
    r = RunKvhost({"gui", "--headless", "--size", "800x600", "--steps", "click 140,150", "--png", after, lib});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngPixel(before, 200, 170), 0xFFFFFF);
    EXPECT_EQ(PngPixel(after, 200, 170), 0x000000);
    EXPECT_EQ(PngPixel(after, 200, 120), 0xFFFFFF) << "the first row stays as it was";
    // A resize step gives the screen a new size, as the desktop window does.
    r = RunKvhost({"gui", "--headless", "--size", "800x600", "--steps", "resize 640,480", "--png", smaller, lib});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(InspectPng(smaller).width, 640u);
    EXPECT_EQ(InspectPng(smaller).height, 480u);
}

TEST(KvhostGui, HeadlessKeyStepsReachTheMenus) {
    TempDir dir;
    ASSERT_EQ(RunKvhost({"demo", dir.file("demo")}).status, 0);
    const std::string lib = dir.file("demo/sample.lib");
    const std::string row = dir.file("row.png"), all = dir.file("all.png"), left = dir.file("left.png");
    ASSERT_EQ(RunKvhost({"gui", "--headless", "--size", "800x600", "--steps", "click 140,150", "--png", row, lib}).status, 0);
    // Edit > Select All by its letters: the first row's information cell turns dark too.
    KvhostResult r =
        RunKvhost({"gui", "--headless", "--size", "800x600", "--steps", "click 140,150; key alt+e; key a", "--png", all, lib});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(PngPixel(row, 200, 120), 0xFFFFFF);
    EXPECT_EQ(PngPixel(all, 200, 120), 0x000000);
    // Alt, Down and Escape twice leave the menus without choosing anything.
    r = RunKvhost({"gui", "--headless", "--size", "800x600", "--steps",
                   "click 140,150; key alt; key down; key escape; key escape", "--png", left, lib});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileText(left), FileText(row)) << "the screen as it was";
}

// The desktop's steps and a script's key step take the same key names, and
// both name a token that is no key.
TEST(KvhostGui, KeyStepsAndScriptsTakeTheSameKeyNames) {
    TempDir dir;
    ASSERT_EQ(RunKvhost({"demo", dir.file("demo")}).status, 0);
    const std::string lib = dir.file("demo/sample.lib");
    for (const char* key : {"return", "pagedown", "pageup", "backspace", "back", "enter", "plus", "f2"}) {
        SCOPED_TRACE(key);
        KvhostResult gui = RunKvhost({"gui", "--headless", "--size", "800x600", "--steps",
                                      std::string("click 140,150; key ") + key, "--png", dir.file("k.png"), lib});
        EXPECT_EQ(gui.status, 0) << gui.err;
        std::ofstream(dir.file("key.kvs")) << "open " << lib << "\nselect 1\nkey " << key << "\n";
        KvhostResult run = RunKvhost({"run", dir.file("key.kvs")});
        EXPECT_EQ(run.status, 0) << run.err;
    }
    KvhostResult gui =
        RunKvhost({"gui", "--headless", "--png", dir.file("k.png"), "--steps", "key ctrl+pgdn", lib});
    EXPECT_EQ(gui.status, 2);
    EXPECT_NE(gui.err.find("kvhost: --steps: 'pgdn' is not a key (keys: a letter or digit, f1 to f12, return, "),
              std::string::npos)
        << gui.err;
    std::ofstream(dir.file("key.kvs")) << "new\nkey pgdn\n";
    KvhostResult run = RunKvhost({"run", dir.file("key.kvs")});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("key: 'pgdn' is not a key (keys: a letter or digit, f1 to f12, return, "), std::string::npos)
        << run.err;
}

TEST(KvhostGui, BadUsageSaysHow) {
    const std::vector<std::vector<std::string>> cases = {
        {"gui", "--zoom", "9"},
        {"gui", "--zoom"},
        {"gui", "--size", "10x10"},
        {"gui", "--steps", "click 1,2"},  // steps are for the headless run
        {"gui", "--headless"},            // which needs a picture to write
        {"gui", "--png", "x.png"},
        {"gui", "--headless", "--png", "x.png", "--steps", "wiggle 1,2"},
        {"gui", "--headless", "--png", "x.png", "--steps", "drag 1,2"},
        {"gui", "--headless", "--png", "x.png", "--steps", "key"},
        {"gui", "--headless", "--png", "x.png", "--steps", "key alt+nosuchkey"},
        {"gui", "--headless", "--png", "x.png", "--steps", "key f13"},
        {"gui", "--bogus"},
    };
    for (const auto& args : cases) {
        KvhostResult r = RunKvhost(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
}

// Sets (or, for null, removes) an environment variable for the scope.
class EnvironmentChange {
public:
    EnvironmentChange(const char* name, const char* value) : name_(name) {
        if (const char* before = std::getenv(name)) {
            had_ = true;
            before_ = before;
        }
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvironmentChange() { had_ ? setenv(name_, before_.c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    bool had_ = false;
    std::string before_;
};

TEST(KvhostGui, WithoutAUsableDisplayItSaysSoAndEnds) {
    TempDir dir;
    struct Case {
        const char* display;
        const char* says;
    };
    for (const Case& c : {Case{nullptr, "no desktop display"}, Case{":97", "no desktop"}}) {
        SCOPED_TRACE(c.display ? c.display : "no DISPLAY");
        EnvironmentChange display("DISPLAY", c.display);
        EnvironmentChange wayland("WAYLAND_DISPLAY", nullptr);
        // SDL's display libraries keep blocks for the life of the process (as under Xvfb).
        const char* asan = std::getenv("ASAN_OPTIONS");
        std::string noLeaks = std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0";
        EnvironmentChange sanitizer("ASAN_OPTIONS", noLeaks.c_str());
        KvhostResult r = RunKvhost({"gui"}, dir.path());
        EXPECT_EQ(r.status, 2) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

}  // namespace
