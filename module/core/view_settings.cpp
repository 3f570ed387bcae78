/*
 * Packs a window's view options into the two records and unpacks them again. MakeViewSettings and
 * ApplyViewSettings are the two directions of one block, while MakeWindowPrefs only writes, adding
 * the window's placement. ApplyViewSettings treats its input as possibly damaged and brings sort
 * key, frame rate and view size back into range before the window uses them.
 */
#include "core/view_settings.h"

#include "base/host_library.h"
#include "layout/layout.h"

#include <kelvarin/kelvarin.h>

#include <cstring>

namespace {

constexpr int16_t kLargestSortKey = 3;
constexpr int16_t kTicksPerSecond = 600;

}  // namespace

void SetFrameRate(WindowInstance* instance, int32_t frameRate) {
    // A rate of 0 would divide by zero, and rates outside a 16-bit frame count make no sense.
    if (frameRate <= 0 || frameRate > kTicksPerSecond) frameRate = kDefaultFrameRate;
    instance->frameRate = static_cast<int16_t>(frameRate);
    // The division drops the remainder: 30 frames a second give 20 ticks, and so do 29. The range
    // check above keeps the result between 1 and 600.
    instance->ticksPerFrame = static_cast<int16_t>(kTicksPerSecond / instance->frameRate);
}

Handle MakeViewSettings(HWND, const WindowInstance* instance) {
    // The cleared block leaves the reserved fields 0, so only the fields in use are set below.
    Handle block = HostNewHandleClear(sizeof(ViewSettings));
    if (!block) return 0;
    LockedBlock<ViewSettings> settings(block);
    settings->optionsAndSize = PackOptionsAndSize(instance->addCommentOption, instance->viewSize, instance->addFolderOption);
    // The mask keeps viewMode out of bit 7, which carries noPictures: mode 2 without pictures
    // gives 0x82.
    settings->modeAndPictures = static_cast<uint8_t>((instance->viewMode & 0x3F) | (instance->noPictures ? 0x80 : 0));
    settings->frameRate = instance->frameRate;
    settings->sortKey = instance->sortKey;
    return block;
}

void ApplyViewSettings(HWND window, Handle block, WindowInstance* instance) {
    if (!block || HostGetHandleSize(block) < static_cast<int32_t>(sizeof(ViewSettings))) return;
    ViewSettings settings;
    {
        LockedBlock<ViewSettings> data(block);
        std::memcpy(&settings, data.get(), sizeof settings);
    }
    instance->viewMode = ViewModeOf(settings.modeAndPictures);
    instance->viewSize = ViewSizeOf(settings.optionsAndSize);
    // viewSize must be set by now: ComputeLayout replaces a step outside 1 to 4 and picks the
    // picture and row sizes by it.
    ComputeLayout(window, instance);
    // The record may come from a file: a sort column outside 0 to 3 sorts by name.
    instance->sortKey = (settings.sortKey >= 0 && settings.sortKey <= kLargestSortKey) ? settings.sortKey : 0;
    instance->noPictures = (settings.modeAndPictures & 0x80) ? 1 : 0;
    instance->addCommentOption = AddCommentOf(settings.optionsAndSize);
    instance->addFolderOption = AddFolderOf(settings.optionsAndSize);
    SetFrameRate(instance, settings.frameRate);
}

WindowPrefs MakeWindowPrefs(HWND window, const WindowInstance* instance) {
    WindowPrefs prefs{};
    int16_t placement[4];
    HostGetWindowPlacement(window, placement);
    prefs.left = placement[0];
    prefs.top = placement[1];
    prefs.width = placement[2];
    prefs.height = placement[3];
    prefs.optionsAndSize = PackOptionsAndSize(instance->addCommentOption, instance->viewSize, instance->addFolderOption);
    prefs.mode = static_cast<uint8_t>(instance->viewMode & 0x3F);
    // Here noPictures is bit 1 of flags, not bit 7 of the mode byte as in ViewSettings.
    prefs.flags = static_cast<uint16_t>((instance->spareFlag ? 1 : 0) | (instance->noPictures ? 2 : 0));
    return prefs;
}
