// What the construction handler (comp.cpp) and its window
// (construction_window.cpp) share: the one construction of the open project.
#pragma once

#include "handlers/construction.h"

#include <win16/windows.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kv {

struct CompState {
    Sequence sequence;
    std::map<ClipId, int16_t> used;  // answers of COMP 38 a test set, before the sequence's own
    std::vector<uint8_t> project;    // the NewProjectBlock of the open construction window
    std::string name;                // the project's name (the new-project dialog's, or its file's); empty: none
    int16_t rate = 0;                // the project's frame rate; 0: the host's default
    HWND window = 0;
    int32_t scroll = 0;              // pixels of the strip scrolled off to the left
    int dropMark = -1;               // the boundary a drag over the window would insert at, or -1
};
CompState& Comp();
int16_t ConstructionRate();

// A drop of clips (a transfer block's clips, kinds of what to take) at the
// client point of the construction window: inserted at the nearest boundary.
// Clips not in the project's bin are added to it first (message 14).
void DropClipsOnConstruction(Handle block, uint8_t kinds, POINT client);
// The same for one clip (a host clip drop).
void DropClipOnConstruction(ClipId clip, uint8_t kinds, POINT client);

// The strip's geometry: the ruler, the picture and the sound track, and the time scale.
constexpr int kRulerHeight = 18;
constexpr int kPictureTrackHeight = 52;
constexpr int kSoundTrackHeight = 24;
constexpr int kTrackGap = 2;
constexpr int kPixelsPerSecond = 40;
constexpr int kStripLeft = 4;
constexpr int PictureTop() { return kRulerHeight + kTrackGap; }
int32_t TimeAtClientX(int x);
int ClientXAtTime(int32_t ticks);

constexpr const char* kConstructionClass = "KvConstruction";
LRESULT ConstructionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void UpdateConstructionScroll();
void RedrawConstruction();
// The window went: the sequence and what it kept for undo are let go.
void ConstructionClosed();

}  // namespace kv
