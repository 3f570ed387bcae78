// Comment texts (TextList: NUL-terminated strings back to back) and the
// display names of entries.
#pragma once

#include "model/list_item.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>

constexpr int kNameBufferSize = 32;  // every name buffer holds at least this much

// A new block with the characters of string n (no NUL), or 0 when it cannot be allocated.
Handle GetCommentText(Handle textList, int16_t n);
// Replaces string n; the list then holds exactly three strings. *textList may change.
void ReplaceCommentText(Handle* textList, int16_t n, Handle newText);
// The entry's display name into a buffer of kNameBufferSize bytes; the flag is set for clips only.
void GetItemName(const ListItem* item, char* name, uint8_t* nameFlag);
void GetItemNameAt(int16_t index, char* name, uint8_t* nameFlag, Handle list);
// Where an entry of that name is inserted: the first record whose name is greater (case-blind).
int16_t FindNameSlot(const char* name, Handle list);
// Fills comment column (0 to 2) of every clip of the window's own list from its file type.
void FillCommentFromFileType(int16_t column, HWND window);
