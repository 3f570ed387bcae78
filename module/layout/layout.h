// The geometry of a list window: header row, list area, row cells, comment
// columns and size limits. View and render both stand on it.
#pragma once

#include "base/window_instance.h"
#include "resources/control_ids.h"

#include <win16/windows.h>

#include <cstdint>

constexpr int16_t kScrollStrip = 15;       // right of the list area, for the list box's scroll bar
constexpr int16_t kBottomStrip = 15;       // below the list area when viewMode is not 0
constexpr int16_t kMinCommentWidth = 80;
constexpr int16_t kMaxCommentColumns = 3;
constexpr int16_t kMeasuredItemWidth = 32000;

// The header row's height: the host's header text height + 6.
int16_t HeaderHeight();
// The list area in the window's client coordinates.
RECT ListArea(HWND window, const WindowInstance* instance);
// Recomputes the layout values of the instance from viewSize, frameRate and the window's width.
void ComputeLayout(HWND window, WindowInstance* instance);

// Header cells (top 1, bottom header height - 3).
RECT CountCell(const WindowInstance* instance);
RECT NameTitleCell(const WindowInstance* instance);
RECT CommentTitleCell(int16_t column, const WindowInstance* instance);
// Comment column i in row coordinates: left and right x.
int16_t CommentColumnLeft(int16_t column, const WindowInstance* instance);
int16_t CommentColumnRight(int16_t column, const WindowInstance* instance);

// Row r in the window's client coordinates, given the list box's top index.
RECT RowRect(int16_t row, int16_t topIndex, HWND window, const WindowInstance* instance);
// The zones of a row rectangle.
RECT VideoZone(const RECT& row, const WindowInstance* instance);
RECT AudioZone(const RECT& row, const WindowInstance* instance);
RECT CommentZone(const RECT& row, const WindowInstance* instance);

// Fills a MINMAXINFO with the window's size limits.
void FillSizeLimits(HWND window, const WindowInstance* instance, MINMAXINFO* info);
// Gives the list box the size the list area asks for.
void SizeListBox(HWND window, const WindowInstance* instance);

// The list box (child 1) of a list window.
HWND ListBoxOf(HWND window);
// Redraws the rows of a list window without erasing them first.
void InvalidateRows(HWND window);
