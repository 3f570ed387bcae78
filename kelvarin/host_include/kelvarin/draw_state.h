// What tests and the host program may ask of the host's drawing side: the
// cursor it shows and the texts of its format strings.
//
// Format strings (HostDrawFormattedText, values v1 to v3):
//   2000  media format name (v1: a text)                      "AVI"
//   2001  name and speed in percent (v1 text, v2 speed)       "AVI  -100%"
//   2002  duration (v1 frames) in the time format aux         "0:00:01:15"
//   2003  frame size (v1 x v2)                                "320 x 240"
//   2004  frame size at 32-bit depth                          "320 x 240, 32-bit"
//   2005  audio (v1 kHz, v2 bits, v3 string of host list aux) "22 kHz 16-bit mono"
//
// Time formats of 2002:
//   1        frames                              "45 frames"
//   2        seconds and tenths at the project's time base   "1.5 s"
//   3        feet and frames, 16 frames a foot (35 mm film)   "2+13"
//   4 - 600  timecode H:MM:SS:FF at that many frames a second (24, 25, 30 ...)
//   other    frames, as 1
// A negative duration is shown with a minus sign before it.
#pragma once

#include <win16/windows.h>

#include <cstdint>
#include <string>

namespace kv {

// The kind last given to HostSetCursor (0 before any).
int16_t CurrentCursorKind();
// Picture contexts made and not yet disposed of.
int LivePictureContexts();

// The waveform strip of HostDrawClipAudio: its background and its lines.
constexpr COLORREF kWaveBackground = RGB(232, 240, 232);
constexpr COLORREF kWaveColour = RGB(0, 96, 0);
// Media that cannot be read is drawn as a light grey box (192, 192, 192) with a black cross.

// The text HostDrawFormattedText draws; empty for an unknown format.
std::string FormatHostText(int16_t format, int16_t aux, intptr_t v1 = 0, intptr_t v2 = 0, intptr_t v3 = 0);
// A duration of frames (counted at frameRate) in a time format.
std::string FormatDuration(int32_t frames, int16_t timeFormat, int16_t frameRate);

}  // namespace kv
