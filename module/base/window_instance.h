// WindowInstance: all of the module's state for one list window (project,
// library or folder window). One host block per window, reached from the
// window through the host's window record (HostGetWindowData, byte 34).
// The record never leaves the process, so it keeps natural alignment; the
// procedure addresses are pointer-sized.
#pragma once

#include <kelvarin/kelvarin.h>

#include <cstdint>

struct WindowInstance {
    TypeCode windowType;      // PROJ, LIBR or FOLD; never changes
    Handle items;             // the ItemList shown; a folder window shares its folder's subItems
    HWND parentWindow;        // folder window: the window whose list holds the folder record
    char folderTitle[34];     // folder window: the folder's name, at most 33 characters

    // Layout values, recomputed by the layout computation.
    int16_t nameWidth;
    int16_t rowHeight;
    int16_t thumbWidth;
    int16_t thumbHeight;
    int16_t audioHeight;      // rowHeight - thumbHeight
    int16_t commentWidth;     // never negative
    int16_t commentCount;     // 1 to 3

    int16_t viewMode;         // 0: list with column titles
    int16_t viewSize;         // picture size step 1 to 4
    int16_t sortKey;          // 0 by name, 1 to 3 by comment column
    uint16_t findOptions;     // bit 0 names, bits 1-3 comment columns
    char findText[256];

    uint8_t spareFlag;
    uint8_t addCommentOption;
    uint8_t addFolderOption;
    uint8_t needsResort;
    uint8_t dragging;
    uint8_t noPictures;

    int16_t frameRate;        // never 0
    int16_t timeFormat;
    int16_t ticksPerFrame;    // 600 / frameRate

    uint8_t editing;
    int16_t editItem;
    int16_t editColumn;

    FileRef fileRef;          // -1: a document without a file; 0 in a folder window
    int16_t dropHighlight;    // framed drop target: row, -2 whole list, -1 none
    uint16_t pictureContext;
    HWND editWindow;
    WNDPROC listBoxProc;
    WNDPROC editProc;
    HWND window;

    Handle undoItems;         // deep copy of items before the last undoable change
    uint16_t undoAction;
    uint16_t undoRedo;        // bit 15 toggles with every Undo
    // A clip the host added, kept for Undo instead of a copy of the whole
    // tree: undoItems is an empty stand-in until the copy is needed, which is
    // then the list as it is without what the add placed.
    uint8_t undoAddPending;
    ClipId undoAddedClip;     // the added record's clip (one reference held), or 0
    Handle undoAddedFolder;   // the list of the overflow folder made for it, or 0
    // Lists of open folder windows the change reached into (the snapshot
    // shares them), each with a copy as it was: ShownListCopy records, or 0.
    Handle undoShownLists;
    uint16_t filling;

    Handle nameDialogText;
    HWND dialogWindow;
    uint8_t extraCheckA;
    uint8_t extraCheckB;
    int16_t extraNumber;
};

constexpr int16_t kNoDropTarget = -1;
constexpr int16_t kDropWholeList = -2;
constexpr FileRef kNoDocumentFile = -1;

// The window's instance through the host's window record, or 0 / null when
// the window has none. The block is never resized, and a window closed while
// the module is inside one of its entry points keeps its instance and record
// until the outermost entry point returns: the pointer stays valid for the
// whole call. After a call that may close the window, check IsWindow before
// touching the window itself.
Handle InstanceHandle(HWND window);
WindowInstance* GetInstance(HWND window);

// Held by every entry point of the module (XNEW, XMESSAGE, XDISPOSE and the
// window procedures) for the length of the call; entries nest.
class ModuleEntry {
public:
    ModuleEntry();
    ~ModuleEntry();
    ModuleEntry(const ModuleEntry&) = delete;
    ModuleEntry& operator=(const ModuleEntry&) = delete;
};

// Disposes of a closed window's instance or record block: at once outside
// the module, else when the outermost entry point returns.
void DisposeWhenModuleReturns(Handle block);
