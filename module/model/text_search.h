// The case-blind text search of the find dialog: whether an entry's chosen
// texts (its name and its three comments) hold a query.
#pragma once

#include "model/list_item.h"

#include <kelvarin/kelvarin.h>

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint16_t kFindNames = 0x0001;  // find options: bit 0 names, bits 1 to 3 comment columns 1 to 3
constexpr uint16_t kFindComment1 = 0x0002;
constexpr int kFindTextSize = 256;  // the search text with its NUL

// A query ready to test entries with: its text in upper case and the texts chosen.
struct FindQuery {
    char text[kFindTextSize];
    size_t length;
    uint16_t options;
    std::string scratch;  // the upper-cased copy of the text under test
};

void MakeFindQuery(FindQuery* query, const char* text, uint16_t options);

// True when the text (length bytes, no NUL needed) holds the query, whatever
// the case; an empty query never matches. A match starts on a character, so
// the second byte of a double-byte character never starts one.
bool TextContains(FindQuery* query, const char* text, size_t length);
// The same for the characters of a block.
bool TextContains(FindQuery* query, Handle text);

// True when one of the chosen texts of the record holds the query.
bool ItemMatches(const ListItem& record, FindQuery* query);
