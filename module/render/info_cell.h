// The information cell of a clip row: name and number, format and speed,
// duration, video and audio facts, and the two marks.
#pragma once

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

void DrawClipInfoCell(HDC dc, const RECT& cell, ClipId clip, int16_t frameRate, int16_t timeFormat,
                      int16_t layoutIndex, bool notLibrary);
void DrawNameField(HDC dc, POINT origin, int32_t number, const char* text, int16_t layout, bool emphasis);
void DrawFormatField(HDC dc, POINT origin, TypeCode formatCode, ClipId clip, int16_t layout);
// The display name of a media format from the host's format-name table; empty when none. out holds 21 bytes.
void FormatName(TypeCode formatCode, char* out);
void DrawDurationField(HDC dc, POINT origin, int32_t duration, int16_t timeFormat, int16_t layout);
void DrawVideoField(HDC dc, POINT origin, int32_t width, int32_t height, int16_t depth, int16_t layout);
void DrawAudioField(HDC dc, POINT origin, const MediaInfo& media, int16_t layout);
