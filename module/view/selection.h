// The row selection: the list box's selection state of each row and the
// selected byte of each record, held equal.
#pragma once

#include "base/window_instance.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>

// For every record j of list: selected = the list box's state of row j (LB_ERR counts as 0).
void ReadRowSelection(HWND window, Handle list);
int16_t FirstSelectedRow(HWND window, int16_t count);
int16_t LastSelectedRow(HWND window, int16_t count);
void ClearRowSelection(HWND window);
void SetRowSelected(int16_t row, uint8_t state, HWND window, WindowInstance* instance);
// How SelectRow treats the rows selected already.
enum class SelectionUpdate { Replace, Add };
// Selects row r (alone under Replace, when it was not selected yet), then reads the selection back.
void SelectRow(int16_t row, SelectionUpdate update, HWND window, WindowInstance* instance);
// The other way round: the list box's row selection from the records' selected flags (after a sort).
void ApplyRecordSelection(HWND window, WindowInstance* instance);
