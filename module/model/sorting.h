// Sorting one list by name or by a comment column.
#pragma once

#include "model/list_item.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>

// Reorders the records of one list (not the lists inside folders). Column 0 sorts by name.
void SortItems(Handle list, int16_t sortColumn);
int CompareByName(const ListItem* a, const ListItem* b);
// column 0 to 2: the comment compared.
int CompareByComment(const ListItem* a, const ListItem* b, int16_t column);
