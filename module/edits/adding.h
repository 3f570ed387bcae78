// Adding entries to a list and showing them: the overflow folder of a full
// list, clips the host adds (with its consent), copies placed near their
// source.
#pragma once

#include "base/window_instance.h"
#include "model/item_texts.h"
#include "model/list_item.h"
#include "model/list_placement.h"
#include "model/new_entries.h"
#include "model/tree_search.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>
#include <vector>


// Places one record at index of list (into the overflow folder when the list
// is full) and updates the window that shows the list. False when memory ran
// out: the record was not placed and what it owned is given up. *placedRow is
// the record's row of list, or -1 when it went into the overflow folder.
bool InsertItem(const ListItem& record, Handle list, int16_t index, HWND window, WindowInstance* instance,
                int16_t* placedRow = nullptr);

// InsertItem for many records at once: each record is placed as InsertItem
// places it, and the windows that show the lists are brought up to date once
// at the end (their rows, the selection of the last record placed in each,
// the header, the parent's notice and the modified mark), so that placing n
// records costs O(n) and not O(n^2).
class ItemPlacer {
public:
    ItemPlacer();
    // False when memory ran out: the record was not placed and what it owned is given up.
    // *placedRow as for InsertItem.
    bool Place(const ListItem& record, Handle list, int16_t index, HWND window, int16_t* placedRow = nullptr);
    void Finish();
    // The list of the overflow folder the placements made, or 0.
    Handle MadeFolder() const { return lists_.MadeFolder(); }

private:
    struct Touched {
        HWND window;
        Handle list;      // the list of the first record placed for this window
        int16_t rows;     // records that list gained
        int16_t lastRow;  // the last record placed in it, -1 for none
    };
    void Note(HWND window, Handle list, int16_t row, bool grew);

    ListPlacer lists_;
    std::vector<PlacementStep> steps_;
    std::vector<Touched> touched_;
};
// True when the clip was not added (its reference is then given up): the
// host refused it or, when *outOfMemory is set, there was no memory for its
// record. A caller adding many clips to one list passes one finder for them all.
bool AddClipToWindow(ClipId clip, Handle list, int16_t hostValue, const char* comment, HWND window,
                     WindowInstance* instance, bool* outOfMemory = nullptr, NameSlotFinder* slots = nullptr);
// The same for a list no window shows.
bool AddClipToList(ClipId clip, int16_t hostValue, Handle list, const char* comment);
// What host message 14 placed for a clip that was not in the tree yet: the
// clip (0 when nothing was placed) and the list of the overflow folder made for it, or 0.
struct AddedClip {
    ClipId clip = 0;
    Handle madeFolder = 0;
};
// Host message 14: the clip that was added.
ClipId AddClip(ClipId clip, int16_t hostValue, const char* comment, HWND window, WindowInstance* instance);
// The same for a caller that has asked ContainsClip already (inTree); *added as above.
ClipId AddClip(ClipId clip, int16_t hostValue, const char* comment, HWND window, WindowInstance* instance,
               bool inTree, AddedClip* added);
// A duplicate of the clip: near its source when asked; the new clip, or -1 when refused.
int32_t AddClipCopy(ClipId clip, int16_t hostValue, bool nearSource, HWND window);
