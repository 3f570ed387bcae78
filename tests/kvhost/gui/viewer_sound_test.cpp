// The clip viewer's sound through SDL's audio (its dummy driver, which plays
// in real time to nowhere): nothing is delivered while paused; playing hands
// the clip's samples to the device, and the picture follows their clock.
#include "support/module_fixture.h"

#include "gui/sound_output.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

class ViewerSoundTest : public ModuleTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        ModuleTest::SetUp();
    }
    void TearDown() override {
        gui::StopViewerSound();
        kv::CloseClipViewer();
        ModuleTest::TearDown();
        unsetenv("SDL_AUDIODRIVER");
    }
    // Waits (up to a bound, or the end of playback) until the device took `frames` sample frames of the clip.
    static int64_t WaitForDelivered(int64_t frames) {
        for (int i = 0; i < 300 && kv::ViewerSoundDelivered() < frames; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            kv::AdvanceViewer(10);
            if (!kv::ViewerPlaying()) break;
        }
        return kv::ViewerSoundDelivered();
    }
};

TEST_F(ViewerSoundTest, PlayingDeliversTheClipsSamplesAndThePictureFollowsThem) {
    kv::WaveSpec spec;
    spec.seconds = 2;
    ClipId clip = MakeClip(MakeWave("tone.wav", spec), kTypeWAVE);
    ASSERT_TRUE(kv::OpenClipViewer(clip, true));
    ASSERT_TRUE(kv::ViewerHasSound());
    ASSERT_TRUE(gui::StartViewerSound()) << "SDL's dummy audio driver";

    const int64_t before = kv::ViewerSoundDelivered();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(kv::ViewerSoundDelivered(), before) << "a paused viewer plays silence";

    kv::SetViewerPlaying(true);
    const int64_t quarter = kv::kViewerSoundRate / 4;
    int64_t delivered = WaitForDelivered(before + quarter) - before;
    EXPECT_GE(delivered, quarter);
    kv::AdvanceViewer(0);
    const int32_t soundTime = static_cast<int32_t>((kv::ViewerSoundDelivered() - before) * 600 / kv::kViewerSoundRate);
    EXPECT_NEAR(kv::ViewerTime(), soundTime, 600 / 30 + 600 * 1024 / kv::kViewerSoundRate)
        << "the playhead is where the sound is, within a frame and a device buffer";

    // To the end: playback stops at the last frame's start, the sound with it.
    int64_t all = WaitForDelivered(before + 2 * kv::kViewerSoundRate) - before;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(kv::ViewerSoundDelivered() - before, all);
    EXPECT_LE(all, 2 * kv::kViewerSoundRate);
    EXPECT_GE(all, 2 * kv::kViewerSoundRate - kv::kViewerSoundRate / 30 - 1024);
    EXPECT_FALSE(kv::ViewerPlaying());
}

}  // namespace
