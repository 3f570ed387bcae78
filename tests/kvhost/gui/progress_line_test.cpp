// The status line of kvhost gui while the host is busy: it comes with the
// first steps of a long job, shows a moving bar and a Cancel button that
// makes HostAbortRequested answer yes, and goes when the work is over.
#include "gui/progress_line.h"

#include "support/module_fixture.h"

#include <kelvarin/library_writer.h>

namespace {

constexpr uint16_t kClips = 24;

class ProgressLineTest : public ModuleTest {
protected:
    // A library of many clips, each of its own media file: the reader takes a busy step for each.
    std::string BigLibrary() {
        kv::LibraryDescription library;
        for (uint16_t i = 1; i <= kClips; ++i) {
            std::string media = MakeWave("take" + std::to_string(i) + ".wav");
            kv::AddMediaFile(library, i, media, kTypeWAVE);
            kv::AddClipOfFile(library, i, i, 0, 10);
            library.items.push_back(kv::ClipItem(i, kv::CommentBlock("a", "b", "c")));
        }
        std::string path = dir_.file("big.lib");
        EXPECT_TRUE(kv::WriteLibraryFile(path, library));
        return path;
    }

    // A point of the main window's client area, from its bottom left, on the screen.
    static POINT FromBottomLeft(int x, int up) {
        HWND frame = HostGetFrameWindow();
        RECT client;
        GetClientRect(frame, &client);
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(client.bottom - up)};
        ClientToScreen(frame, &p);
        return p;
    }
};

TEST_F(ProgressLineTest, ALongJobShowsTheLineAndItsCancelButtonStopsIt) {
    const std::string path = BigLibrary();
    const POINT label = FromBottomLeft(4, 12);
    gui::StartProgressLine();
    const int64_t steps = kv::BusySteps();
    HWND window = OpenLibrary(path.c_str());
    ASSERT_GT(kv::BusySteps() - steps, 8) << "opening a large library is long work";
    EXPECT_EQ(w16::ScreenPixel(label.x, label.y), GetSysColor(COLOR_BTNFACE)) << "the status line is up";
    int lit = 0;
    for (int x = 81; x < 279; ++x) {
        POINT p = FromBottomLeft(x, 12);
        lit += w16::ScreenPixel(p.x, p.y) == GetSysColor(COLOR_HIGHLIGHT);
    }
    EXPECT_EQ(lit, 40) << "the bar's moving segment";
    EXPECT_EQ(HostAbortRequested(), 0);

    const POINT cancel = FromBottomLeft(80 + 200 + 12 + 36, 12);
    w16::QueueInput({w16::Press(cancel.x, cancel.y), w16::Release(cancel.x, cancel.y)});
    for (int i = 0; i < 16; ++i) HostBusyStep(0, 0);
    EXPECT_EQ(HostAbortRequested(), 1) << "Cancel was pressed during the work";

    gui::EndProgressLine();
    w16::PumpMessages();
    const COLORREF after = w16::ScreenPixel(label.x, label.y);
    EXPECT_NE(after, GetSysColor(COLOR_BTNFACE)) << "the line is gone";
    w16::RepaintScreen();
    EXPECT_EQ(w16::ScreenPixel(label.x, label.y), after) << "what the line covered is painted again";
    EXPECT_EQ(HostAbortRequested(), 0) << "a new piece of work starts uncancelled";
    gui::StopProgressLine();
    HostCloseWindow(window);
}

TEST_F(ProgressLineTest, ShortWorkShowsNothing) {
    const POINT label = FromBottomLeft(4, 12);
    const COLORREF before = w16::ScreenPixel(label.x, label.y);
    gui::StartProgressLine();
    for (int i = 0; i < 3; ++i) HostBusyStep(0, 0);
    EXPECT_EQ(w16::ScreenPixel(label.x, label.y), before);
    gui::StopProgressLine();
    for (int i = 0; i < 20; ++i) HostBusyStep(0, 0);
    EXPECT_EQ(w16::ScreenPixel(label.x, label.y), before) << "stopped: steps show nowhere";
}

}  // namespace
