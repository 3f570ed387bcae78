// Adding entries to a list: the capacity of a list and its overflow folder,
// clips the host adds (with its consent), copies placed near their source,
// and the questions which list of a tree holds a clip.
#pragma once

#include "base/window_instance.h"
#include "model/item_texts.h"
#include "model/list_item.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>
#include <map>
#include <vector>

// A list holds this many records of its own, one more once an overflow folder exists below it.
constexpr int16_t kListCapacity = 999;
constexpr int16_t kListCapacityWithOverflow = 1000;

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
    Handle MadeFolder() const { return madeFolder_; }

private:
    struct Overflow {
        bool exists = false;
        Handle list = 0;
        HWND window = 0;
    };
    struct Touched {
        HWND window;
        Handle list;      // the list of the first record placed for this window
        int16_t rows;     // records that list gained
        int16_t lastRow;  // the last record placed in it, -1 for none
    };
    Overflow& OverflowBelow(Handle list, HWND window);
    void Note(HWND window, Handle list, int16_t row, bool grew);

    const char* OverflowName();

    Handle madeFolder_ = 0;
    char overflowName_[256] = {};
    std::map<Handle, Overflow> overflow_;
    std::vector<Touched> touched_;
};
// Appends a new closed folder (no capacity test, no window update); its own list, or 0.
Handle AppendNewFolder(const char* name, Handle list);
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
// True when a record at any depth of the window's tree holds the clip.
bool ContainsClip(ClipId clip, const WindowInstance* instance);
// The list holding the clip and the window showing it (0 for a closed folder's list).
bool FindClipList(ClipId clip, Handle list, HWND window, Handle* listOut, HWND* windowOut);
