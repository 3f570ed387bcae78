// The clip viewer the host opens for message 17: one at a time, reused,
// holding its clip while it shows it and nothing once closed; frames at a
// time, steps, play and the in and out marks.
#include "support/edit_fixture.h"

#include <kelvarin/host.h>

namespace {

// Opens the viewer on small generated AVI and WAV clips, drives it with messages, keys, mouse
// clicks and direct calls, and reads its state back through the kv functions. There is one viewer
// at a time, shared by whatever opens it, so the fixture closes it after each test. Playhead times
// count 600 to the second, which makes one frame at 30 a second 20 units long. Which window is
// active is judged from caption pixels on the screen, so the windows must not cover each other
// there.
constexpr TypeCode kSoundOfClip = KvCode("sfil");

class ClipViewerTest : public EditTest {
protected:
    void TearDown() override {
        // The viewer holds a reference to the clip it shows, so it is closed before the base
        // fixture takes its things down. This also runs after a test that has already closed the
        // viewer itself.
        kv::CloseClipViewer();
        EditTest::TearDown();
    }
    static int32_t FrameTicks() { return 600 / 30; }
    // A clip of 60 frames at 30 a second, listed in window.
    ClipId TwoSecondClipIn(HWND window) {
        // 60 frames at 30 a second make 2 s, or 1200 time units.
        kv::AviSpec spec;
        spec.frameCount = 60;
        ClipId clip = MakeClip(MakeAvi("long.avi", spec), kTypeAVIV);
        AppendClip(Instance(window)->items, clip);
        Refill(window);
        return clip;
    }
    // Left of the centred title, right of the control-menu box.
    static COLORREF CaptionPixel(HWND w) {
        // Reads the screen, not the window, so the point has to be visible and uncovered, and
        // pending painting must have been pumped first.
        RECT r;
        GetWindowRect(w, &r);
        return w16::ScreenPixel(r.left + w16::kFrameBorder + 30, r.top + w16::kFrameBorder + 2);
    }
    static void ClickAt(POINT p) {
        // The input is queued in screen coordinates and travels through the message loop, so
        // activation happens as it does for a real click.
        w16::QueueInput({w16::MoveTo(p.x, p.y), w16::Press(p.x, p.y), w16::Release(p.x, p.y)});
        w16::PumpMessages();
    }
    static POINT ClientPoint(HWND w, int x, int y) {
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ClientToScreen(w, &p);
        return p;
    }
};

TEST_F(ClipViewerTest, OneViewerIsReusedAndClosingGivesEverythingBack) {
    ClipId video = MakeClip(MakeAvi("shot.avi"), kTypeAVIV);
    ClipId sound = MakeClip(MakeWave("sound.wav"), kTypeWAVE);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgShowInClipWindow, video, 0, 0, 0), 1);
    HWND viewer = kv::ClipViewerWindow();
    ASSERT_NE(viewer, 0);
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_TRUE(kv::ViewerHasDecoder()) << "an AVI's frames come through the FFmpeg layer";
    // Counted while the viewer holds the video, so giving it back must leave exactly one reference
    // fewer.
    const uint16_t heldRefs = HostGetClipRecord(video)->refCount;

    // The clip window's message reuses the window, here for the sound.
    HandlerMessage m{kMsgShowInClipWindow, sound, kSoundOfClip, 0, 0};
    EXPECT_EQ(HostSendWindowRecordMessage(HostGetGlobals()->clipWindow, &m), 1);
    EXPECT_EQ(kv::ClipViewerWindow(), viewer);
    EXPECT_EQ(kv::ClipViewerClip(), sound);
    EXPECT_FALSE(kv::ViewerHasDecoder()) << "a sound shows its waveform";
    EXPECT_EQ(HostGetClipRecord(video)->refCount, heldRefs - 1) << "the first clip was given back";

    SendMessage(viewer, WM_SYSCOMMAND, SC_CLOSE, 0);
    // Lets the close run to its end before the window and clip are checked.
    w16::PumpMessages();
    EXPECT_EQ(kv::ClipViewerWindow(), 0);
    EXPECT_EQ(kv::ClipViewerClip(), 0);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgShowInClipWindow, 0x7777, 0, 0, 0), 0) << "no such clip";
}

TEST_F(ClipViewerTest, StepsSeeksPlayAndMarksMoveThePlayhead) {
    HWND window = OpenLibrary();
    ClipId clip = TwoSecondClipIn(window);
    // Listing the clip may have marked the library as changed; clearing the flag here makes the
    // later check speak for the O key alone.
    HostSetFileModified(Instance(window)->fileRef, 0);
    ASSERT_TRUE(kv::OpenClipViewer(clip, false));
    HWND viewer = kv::ClipViewerWindow();
    EXPECT_EQ(kv::ViewerTime(), 0) << "it opens at the in mark";
    SendMessage(viewer, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(viewer, WM_KEYDOWN, VK_RIGHT, 0);
    // Each arrow key moves one frame: two to the right give 40, and one back gives 20.
    EXPECT_EQ(kv::ViewerTime(), 2 * FrameTicks());
    SendMessage(viewer, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(kv::ViewerTime(), FrameTicks());
    // 607 lies 7 units into frame 30. The playhead keeps the exact time asked for and does not
    // snap to the start of the frame.
    kv::SeekViewer(600 + 7);
    EXPECT_EQ(kv::ViewerTime(), 607);
    SendMessage(viewer, WM_KEYDOWN, 'O', 0);
    EXPECT_EQ(HostGetClipMarker(clip, 1, 600), 607) << "O sets the out mark at the playhead";
    EXPECT_NE(HostIsFileModified(Instance(window)->fileRef), 0) << "the library that lists the clip changed";
    kv::SeekViewer(0);
    SendMessage(viewer, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(kv::ViewerPlaying());
    // AdvanceViewer counts milliseconds, not time units: 50 calls of 10 make 500 ms, which is 300
    // units.
    for (int i = 0; i < 50; ++i) kv::AdvanceViewer(10);
    EXPECT_EQ(kv::ViewerTime(), 300) << "half a second later";
    // Another second would carry the playhead to 900, past the out mark at 607, so it has to stop
    // there and land exactly on the mark.
    for (int i = 0; i < 100; ++i) kv::AdvanceViewer(10);
    EXPECT_FALSE(kv::ViewerPlaying()) << "playback stops at the out mark";
    EXPECT_EQ(kv::ViewerTime(), 607);
    kv::SeekViewer(1000000);
    // The clip is 1200 units long, and a seek far beyond it is held below that length.
    EXPECT_LT(kv::ViewerTime(), HostGetClipLength(clip, 600)) << "never past the last frame";
    EXPECT_NE(kv::ViewerStatusLine().find("Paused"), std::string::npos);
}

// The viewer's caption shows active while it is the window a person works
// in, and the document windows' captions grey; a click moves that back and
// forth, and closing the viewer gives it back to the document window.
TEST_F(ClipViewerTest, TheViewerShowsActiveWhileItIsTheWindowInUse) {
    HWND window = OpenLibrary();
    ClipId clip = MakeClip(MakeAvi("shot.avi"), kTypeAVIV);
    AppendClip(Instance(window)->items, clip);
    Refill(window);
    // The library takes x from 330 to 630 and the viewer below from 0 to 320, so neither hides the
    // other's caption or the points clicked.
    MoveWindow(window, 330, 0, 300, 200, TRUE);
    HostSelectWindow(window);
    w16::PumpMessages();
    const COLORREF lit = GetSysColor(COLOR_ACTIVECAPTION), grey = GetSysColor(COLOR_INACTIVECAPTION);
    ASSERT_EQ(CaptionPixel(window), lit);

    ASSERT_TRUE(kv::OpenClipViewer(clip, false));
    HWND viewer = kv::ClipViewerWindow();
    MoveWindow(viewer, 0, 210, 320, 250, TRUE);
    w16::PumpMessages();
    EXPECT_EQ(CaptionPixel(viewer), lit) << "the viewer opens as the window in use";
    EXPECT_EQ(CaptionPixel(window), grey);

    struct Step {
        const char* what;
        POINT at;
        HWND active;
    };
    // Read only after both windows have been moved, as the caption points below are derived from
    // these frames.
    RECT libraryFrame, viewerFrame;
    GetWindowRect(window, &libraryFrame);
    GetWindowRect(viewer, &viewerFrame);
    const POINT libraryCaption{static_cast<int16_t>(libraryFrame.right - 60), static_cast<int16_t>(libraryFrame.top + 10)};
    const POINT viewerCaption{static_cast<int16_t>(viewerFrame.left + 60), static_cast<int16_t>(viewerFrame.top + 10)};
    // The active window changes with every step, beginning from an active viewer, so each click
    // must turn both captions over. A click that did nothing would fail its own step.
    const Step steps[] = {
        {"a click into the library's rows", ClientPoint(window, 200, 120), window},
        {"a click on the viewer's picture", ClientPoint(viewer, 100, 100), viewer},
        {"a click on the library's caption", libraryCaption, window},
        {"a click on the viewer's caption", viewerCaption, viewer},
        {"a click on the library's caption again", libraryCaption, window},
        {"a click on the viewer's picture again", ClientPoint(viewer, 100, 100), viewer},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        ClickAt(s.at);
        EXPECT_EQ(CaptionPixel(viewer), s.active == viewer ? lit : grey);
        EXPECT_EQ(CaptionPixel(window), s.active == window ? lit : grey);
    }

    SendMessage(viewer, WM_SYSCOMMAND, SC_CLOSE, 0);
    w16::PumpMessages();
    EXPECT_EQ(CaptionPixel(window), lit) << "closing the viewer gives the library back";
    // The keyboard focus has to return as well, not just the caption's colour.
    EXPECT_EQ(GetFocus(), window);
}

// The viewer shows its times in the time format the host gives its windows,
// the one the rows show durations in, and follows it when it changes; a
// window opened later is told it too.
TEST_F(ClipViewerTest, TimesShowInTheWindowsTimeFormat) {
    HWND window = OpenLibrary();
    ClipId clip = TwoSecondClipIn(window);
    ASSERT_TRUE(kv::OpenClipViewer(clip, false));
    HWND viewer = kv::ClipViewerWindow();
    kv::SeekViewer(900);  // 1.5 s into 2 s
    EXPECT_EQ(kv::TimeFormat(), 30) << "until it is set, the project's frame rate, as a window starts";
    EXPECT_EQ(Instance(window)->timeFormat, 30);
    EXPECT_EQ(kv::ViewerStatusLine().rfind("0:00:01:15 / 0:00:02:00", 0), 0u) << kv::ViewerStatusLine();

    struct Case {
        int16_t format;
        const char* line;
    };
    // The playhead at 1.5 s is frame 45 of 60 at 30 a second, or 2+13 in groups of 16. At 25 it is
    // 37.5, cut to 37, and at 24 it is 36; both read as one second and 12 frames. The last case
    // sets 30 again, which the refused values further down must leave in place.
    const Case cases[] = {
        {1, "45 frames / 60 frames"},
        {2, "1.5 s / 2.0 s"},
        {3, "2+13 / 3+12"},
        {25, "0:00:01:12 / 0:00:02:00"},  // a timecode counts its own frames
        {24, "0:00:01:12 / 0:00:02:00"},
        {30, "0:00:01:15 / 0:00:02:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // Pending painting is done first, so an update region found after SetTimeFormat comes from
        // the new format and not from earlier changes.
        w16::PumpMessages();
        ASSERT_TRUE(kv::SetTimeFormat(c.format));
        EXPECT_EQ(Instance(window)->timeFormat, c.format) << "the module's window was told";
        RECT damaged{};
        EXPECT_TRUE(GetUpdateRect(viewer, &damaged, FALSE)) << "the viewer draws its line again";
        // Only the start of the line is compared, as more text may follow the two times.
        EXPECT_EQ(kv::ViewerStatusLine().rfind(c.line, 0), 0u) << kv::ViewerStatusLine();
    }
    EXPECT_FALSE(kv::SetTimeFormat(0));
    EXPECT_FALSE(kv::SetTimeFormat(601));
    EXPECT_EQ(kv::TimeFormat(), 30) << "a value that is no time format changes nothing";

    kv::SetTimeFormat(1);
    // The format is set before this window exists, so the value must reach it while it opens;
    // otherwise it would keep the starting 30.
    HWND later = OpenLibrary();
    EXPECT_EQ(Instance(later)->timeFormat, 1) << "a window opened later is told as it opens";
    HostCloseWindow(later);
}

}  // namespace
