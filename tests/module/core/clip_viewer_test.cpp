// The clip viewer the host opens for message 17: one at a time, reused,
// holding its clip while it shows it and nothing once closed; frames at a
// time, steps, play and the in and out marks.
#include "support/edit_fixture.h"

#include <kelvarin/host.h>

namespace {

constexpr TypeCode kSoundOfClip = KvCode("sfil");

class ClipViewerTest : public EditTest {
protected:
    void TearDown() override {
        kv::CloseClipViewer();
        EditTest::TearDown();
    }
    static int32_t FrameTicks() { return 600 / 30; }
};

TEST_F(ClipViewerTest, OneViewerIsReusedAndClosingGivesEverythingBack) {
    ClipId video = MakeClip(MakeAvi("shot.avi"), kTypeAVIV);
    ClipId sound = MakeClip(MakeWave("sound.wav"), kTypeWAVE);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgShowInClipWindow, video, 0, 0, 0), 1);
    HWND viewer = kv::ClipViewerWindow();
    ASSERT_NE(viewer, 0);
    EXPECT_TRUE(IsWindowVisible(viewer));
    EXPECT_TRUE(kv::ViewerHasDecoder()) << "an AVI's frames come through the FFmpeg layer";
    const uint16_t heldRefs = HostGetClipRecord(video)->refCount;

    // The clip window's message reuses the window, here for the sound.
    HandlerMessage m{kMsgShowInClipWindow, sound, kSoundOfClip, 0, 0};
    EXPECT_EQ(HostSendWindowRecordMessage(HostGetGlobals()->clipWindow, &m), 1);
    EXPECT_EQ(kv::ClipViewerWindow(), viewer);
    EXPECT_EQ(kv::ClipViewerClip(), sound);
    EXPECT_FALSE(kv::ViewerHasDecoder()) << "a sound shows its waveform";
    EXPECT_EQ(HostGetClipRecord(video)->refCount, heldRefs - 1) << "the first clip was given back";

    SendMessage(viewer, WM_SYSCOMMAND, SC_CLOSE, 0);
    w16::PumpMessages();
    EXPECT_EQ(kv::ClipViewerWindow(), 0);
    EXPECT_EQ(kv::ClipViewerClip(), 0);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgShowInClipWindow, 0x7777, 0, 0, 0), 0) << "no such clip";
}

TEST_F(ClipViewerTest, StepsSeeksPlayAndMarksMoveThePlayhead) {
    HWND window = OpenLibrary();
    kv::AviSpec spec;
    spec.frameCount = 60;
    ClipId clip = MakeClip(MakeAvi("long.avi", spec), kTypeAVIV);
    AppendClip(Instance(window)->items, clip);
    Refill(window);
    HostSetFileModified(Instance(window)->fileRef, 0);
    ASSERT_TRUE(kv::OpenClipViewer(clip, false));
    HWND viewer = kv::ClipViewerWindow();
    EXPECT_EQ(kv::ViewerTime(), 0) << "it opens at the in mark";
    SendMessage(viewer, WM_KEYDOWN, VK_RIGHT, 0);
    SendMessage(viewer, WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(kv::ViewerTime(), 2 * FrameTicks());
    SendMessage(viewer, WM_KEYDOWN, VK_LEFT, 0);
    EXPECT_EQ(kv::ViewerTime(), FrameTicks());
    kv::SeekViewer(600 + 7);
    EXPECT_EQ(kv::ViewerTime(), 607);
    SendMessage(viewer, WM_KEYDOWN, 'O', 0);
    EXPECT_EQ(HostGetClipMarker(clip, 1, 600), 607) << "O sets the out mark at the playhead";
    EXPECT_NE(HostIsFileModified(Instance(window)->fileRef), 0) << "the library that lists the clip changed";
    kv::SeekViewer(0);
    SendMessage(viewer, WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_TRUE(kv::ViewerPlaying());
    for (int i = 0; i < 50; ++i) kv::AdvanceViewer(10);
    EXPECT_EQ(kv::ViewerTime(), 300) << "half a second later";
    for (int i = 0; i < 100; ++i) kv::AdvanceViewer(10);
    EXPECT_FALSE(kv::ViewerPlaying()) << "playback stops at the out mark";
    EXPECT_EQ(kv::ViewerTime(), 607);
    kv::SeekViewer(1000000);
    EXPECT_LT(kv::ViewerTime(), HostGetClipLength(clip, 600)) << "never past the last frame";
    EXPECT_NE(kv::ViewerStatusLine().find("Paused"), std::string::npos);
}

}  // namespace
