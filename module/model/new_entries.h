// New entries: the record of a clip, a closed folder, and how many records a
// list holds before its overflow folder takes the rest.
#pragma once

#include "model/list_item.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>

// A list holds this many records of its own, one more once an overflow folder exists below it.
constexpr int16_t kListCapacity = 999;
constexpr int16_t kListCapacityWithOverflow = 1000;

// The record of a new clip entry with the comment as its first text; false
// (comments 0) when the block cannot be made.
bool NewClipRecord(ClipId clip, const char* comment, ListItem* record);
// The record of a new closed folder with its own copy of the name block;
// false, holding nothing, when memory ran out.
bool NewFolderRecord(Handle name, ListItem* folder);
// Appends a new closed folder (no capacity test, no window update); its own list, or 0.
Handle AppendNewFolder(const char* name, Handle list);
