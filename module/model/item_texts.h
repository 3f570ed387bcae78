// Comment texts (TextList: NUL-terminated strings back to back) and the
// display names of entries.
#pragma once

#include "model/list_item.h"

#include <kelvarin/kelvarin.h>

#include <cstddef>
#include <cstdint>
#include <string_view>

constexpr int kNameBufferSize = 32;  // every name buffer holds at least this much

// A new block with the characters of string n (no NUL), or 0 when it cannot be allocated.
Handle GetCommentText(Handle textList, int16_t n);
// String n read in place (no NUL; empty when the block does not reach it), good until the block changes.
std::string_view CommentTextView(Handle textList, int16_t n);
// Replaces string n; the list then holds exactly three strings. *textList may change.
void ReplaceCommentText(Handle* textList, int16_t n, Handle newText);
// The entry's display name into a buffer of kNameBufferSize bytes; the flag is set for clips only.
void GetItemName(const ListItem* item, char* name, uint8_t* nameFlag);
void GetItemNameAt(int16_t index, char* name, uint8_t* nameFlag, Handle list);
// The name text of a block that may lack its NUL, cut to a buffer of size bytes.
void BlockText(Handle block, char* text, size_t size);
// Where an entry of that name is inserted: the first record whose name is greater (case-blind).
int16_t FindNameSlot(const char* name, Handle list);

// FindNameSlot for a run of entries that one caller places into one list,
// each at the slot it was given. A list in name order stays in name order
// under such placements, and there the first greater name is found by
// halving instead of by a scan: the slot is the same. It is for a caller that
// alone changes the list between two calls; at every call the finder checks
// that the list grew by the entry it placed last, or not at all, and starts
// over with a scan when it did not.
class NameSlotFinder {
public:
    int16_t Find(const char* name, Handle list);
    // The caller does not place this time (or not at the slot): forget the list.
    void Forget() { list_ = 0; }

private:
    bool Follows(Handle list);
    int16_t Rescan(const char* name, Handle list);
    int16_t Halve(const char* name, Handle list) const;

    Handle list_ = 0;
    int16_t count_ = 0;   // the records the list held when last asked
    bool inOrder_ = false;
    int16_t slot_ = -1;   // the slot last given
    char name_[kNameBufferSize] = {};
};
