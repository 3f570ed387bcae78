// Placing records into lists that overflow: a full list sends a record on
// into its overflow folder (made the first time it is needed), and a full
// overflow folder into its own, at any depth.
#pragma once

#include "model/list_item.h"

#include <kelvarin/kelvarin.h>
#include <win16/windows.h>

#include <cstdint>
#include <map>
#include <vector>

// One list a placement went into or through, top list first.
struct PlacementStep {
    Handle list;
    int16_t row;          // the record's row there; -1 when it went on into the overflow folder
    bool grew;            // the list gained a record: the placed one, or a new overflow folder
    Handle overflowList;  // when it went on: the overflow folder's list
    HWND overflowWindow;  // and the window its record names (0 for a closed or new folder)
};

// Told before a record goes on into an overflow folder that already exists
// (its list and the window its record names), while that list is unchanged.
struct EnteringOverflow {
    void (*entering)(void* context, Handle list, HWND window) = nullptr;
    void* context = nullptr;
};

class ListPlacer {
public:
    // fetchOverflowName writes the overflow folder's name into a buffer of 256 bytes;
    // it is asked the first time a placement needs the name.
    explicit ListPlacer(void (*fetchOverflowName)(char* name));
    // Places one record at index of list (its overflow folder's when full).
    // False when memory ran out: the record was not placed and what it owned
    // is given up. *steps gets the lists it went into or through.
    bool Place(const ListItem& record, Handle list, int16_t index, std::vector<PlacementStep>* steps,
               EnteringOverflow watch = {});
    // The list of the overflow folder the placements made, or 0.
    Handle MadeFolder() const { return madeFolder_; }

private:
    struct Overflow {
        bool exists = false;
        Handle list = 0;
        HWND window = 0;
    };
    Overflow& OverflowBelow(Handle list);
    const char* OverflowName();

    void (*fetchOverflowName_)(char* name);
    Handle madeFolder_ = 0;
    char overflowName_[256] = {};
    std::map<Handle, Overflow> overflow_;
};
