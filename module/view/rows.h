// The rows of a list window: row i of its list box shows record i and
// carries no data. Every change of rows, every hold on their drawing and the
// `filling` flag go through here, so the list-box messages stay in one place.
#pragma once

#include "base/window_instance.h"

#include <win16/windows.h>

#include <cstdint>

// Where InsertRows puts new rows.
constexpr int16_t kRowsAtEnd = -1;

// Inserts count empty rows at row `at` (kRowsAtEnd: after the last).
void InsertRows(HWND window, int16_t at, int16_t count);
void DeleteRow(HWND window, int16_t row);
// Deletes count rows, each from row `first` (the rows after it move up).
void DeleteRows(HWND window, int16_t first, int16_t count);
void DeleteEveryRow(HWND window);
int16_t RowCount(HWND window);
// Scrolls the list box so that row is its first shown row.
void ShowRowAtTop(HWND window, int16_t row);
// Sets the list box's selection state of row, leaving the records alone.
void MarkRow(HWND window, int16_t row, bool selected);

// What is repainted when a RowsHeld ends.
enum class Repaint { Nothing, Rows, Window, WindowErased };
// Which window's drawing is held: the list box, or the whole window (left
// alone while it is not shown yet, as switching drawing on would show it).
enum class Held { Rows, Window };

// Holds drawing off while many rows change; on leaving the scope drawing
// comes back and `repaint` is invalidated, unless the window has gone.
class RowsHeld {
public:
    explicit RowsHeld(HWND window, Repaint repaint = Repaint::Rows, Held held = Held::Rows);
    ~RowsHeld();
    RowsHeld(const RowsHeld&) = delete;
    RowsHeld& operator=(const RowsHeld&) = delete;

private:
    HWND window_;
    HWND target_;
    Repaint repaint_;
};

// Sets the window's `filling` flag (the list box draws no rows meanwhile) for
// the scope, cleared on leaving it unless the window has gone.
class Filling {
public:
    Filling(HWND window, WindowInstance* instance);
    ~Filling();
    Filling(const Filling&) = delete;
    Filling& operator=(const Filling&) = delete;

private:
    HWND window_;
    WindowInstance* instance_;
};
