/*
 * Plays the viewer's sound by letting SDL's audio thread call Fill whenever the device wants more
 * samples. A nonzero device marks the sound as running, so repeated starts and stops do nothing.
 */
#include "gui/sound_output.h"

#include <kelvarin/host.h>

#include <SDL.h>

#include <cstdint>

namespace gui {
namespace {

constexpr int kChannels = 2;
constexpr Uint16 kDeviceFrames = 1024;  // about 23 ms a callback: the picture's clock moves in such steps

SDL_AudioDeviceID device = 0;

void Fill(void*, Uint8* stream, int length) {
    // SDL gives the length in bytes, the host wants frames: 4096 bytes / (2 channels * 2 bytes) =
    // 1024 frames.
    kv::PullViewerSound(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / (kChannels * sizeof(int16_t)));
}

}  // namespace

bool StartViewerSound() {
    if (device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    SDL_AudioSpec want{};
    want.freq = kv::kViewerSoundRate;
    want.format = AUDIO_S16SYS;
    want.channels = kChannels;
    want.samples = kDeviceFrames;
    want.callback = Fill;
    device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so the viewer is attached before the first callback can run.
    kv::AttachViewerSound(true);
    SDL_PauseAudioDevice(device, 0);
    return true;
}

void StopViewerSound() {
    if (!device) return;
    SDL_CloseAudioDevice(device);  // waits for the callback that runs
    device = 0;
    kv::AttachViewerSound(false);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace gui
