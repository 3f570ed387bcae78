// The item list: counting, finding and replacing records by flat index over
// a tree of lists, a one-pass walk of the same order, and the deep copy and
// release of whole lists.
#pragma once

#include "model/list_item.h"

#include <kelvarin/kelvarin.h>

#include <cstdint>
#include <vector>

// Records of one list (block size / 58).
int16_t RecordCount(Handle list);
// Copies record index of list; false (dest untouched) when there is none.
bool ReadRecord(Handle list, int16_t index, ListItem* dest);
// Overwrites record index of list; false when there is none.
bool WriteRecord(Handle list, int16_t index, const ListItem& source);

// The records the walk visits; a tree of more than 32767 reports 32767.
int16_t CountItems(WalkOptions walkOptions, Handle list);
bool GetItemAt(int16_t flatIndex, WalkOptions walkOptions, ListItem* dest, Handle list);
bool GetItemAtEx(int16_t flatIndex, WalkOptions walkOptions, ListItem* dest, Handle list, int16_t* localIndex,
                 Handle* containingList);
int16_t PutItemAt(int16_t flatIndex, WalkOptions walkOptions, const ListItem* source, Handle list);
// The undo copy of a list: its own comments, folder names, clip references
// and closed folders' lists; an open folder's list stays the live one, which
// its window shows. 0 when memory runs out (nothing is then taken).
Handle DuplicateItemList(Handle list);
// Releases such a copy: all it owns, never the lists of open folders.
void DisposeItemList(Handle list);

// Releases everything a record owns, each thing once: its comments, its
// folder name, its clip reference and its nested list with all it holds.
// Windows are not touched. The record itself stays where it is.
void ReleaseItemContents(const ListItem& item);
// Releases a list the caller owns, with everything in it, and the block.
void DisposeOwnedList(Handle list);

// The one-pass walk: visits the records of a tree in the pre-order of the
// walk options, copying each out, so that code looking at every entry costs
// O(n). Nothing is locked between steps and each step reads its record
// afresh, so records written meanwhile (by Put, or by code reached through
// the host) are seen as written. A record inserted into or removed from a
// list being walked may make the walk skip or repeat a record of that list;
// it never reads outside a list. A list must stay alive while it is walked.
// Nesting depth costs heap, not stack.
class ItemWalk {
public:
    ItemWalk(Handle list, WalkOptions walkOptions);
    // Copies the next visited record into *record; false at the end.
    bool Next(ListItem* record);
    // Writes the current record back into its list.
    void Put(const ListItem& record);

    Handle list() const;           // the list that holds the current record
    int16_t localIndex() const;    // its index in that list
    int16_t depth() const;         // 1 for the top list
    int16_t flatIndex() const;     // its flat index for the walk options (at most 32767)

private:
    struct Level {
        Handle list;
        int16_t next;
        const uint8_t* bytes;  // the list's records, while the host's move count stands at `seen`
        int32_t records;
        uint32_t seen;
    };
    const volatile uint32_t* moves_;
    int16_t options_;
    std::vector<Level> stack_;
    Handle currentList_ = 0;
    int16_t currentIndex_ = -1;
    int32_t currentDepth_ = 0;
    int32_t flatIndex_ = -1;      // counts on past 32767; flatIndex() saturates
    Handle pendingNested_ = 0;    // the current folder's list, entered by the next step
};
