// Which part of a list window a point lies in.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

enum HitZone : int16_t {
    kZoneNone = 0,
    kZoneVideo = 1,
    kZoneAudio = 2,
    kZoneInfo = 3,
    kZoneComments = 4,
    kZoneBelowRows = 9,
    kZoneNameTitle = 10,
    kZoneCommentTitle = 11,
};

struct RowRegions {
    HRGN video = 0;
    HRGN audio = 0;
    HRGN row = 0;
    HRGN comments = 0;
};
enum RegionWanted : uint8_t { kWantVideo = 1, kWantAudio = 2, kWantRow = 4, kWantComments = 8, kWantAll = 0x0F };
constexpr RegionWanted operator|(RegionWanted a, RegionWanted b) {
    return static_cast<RegionWanted>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}

// The regions of row r; the caller deletes them.
RowRegions RowZoneRegions(int16_t row, HWND window, const WindowInstance* instance, RegionWanted wanted = kWantAll);
// The zone of a point in the window's client coordinates; *number gets the row (zones 1-4) or column (11).
HitZone HitTest(POINT point, int16_t* number, HWND window, const WindowInstance* instance);
// A row index to drop into that folder, -2 for the window's list, -1 for no drop here.
int16_t DropTargetRow(POINT point, HWND window, const WindowInstance* instance);
