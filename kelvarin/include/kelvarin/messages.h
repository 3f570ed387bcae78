// Every message code that travels through the host: the window messages a
// module window's XMESSAGE answers, the codes the host's handlers HIDE, COMP
// and STAT answer, and the messages the module's windows send each other.
// One number has one name; a handler message that a window also answers (a
// record passed on unchanged, the project window reached as the PROJ
// handler) keeps that name. Menu command ids, which travel as p1 of
// kMsgMenuCommand, follow in their own table.
#pragma once

#include <cstdint>

enum HostMessageCode : int32_t {
    // Requests and notifications for a module window.
    kMsgClose = 2,              // result: the close's 8-bit result (non-zero = not closed)
    kMsgShow = 3,               // show normally and bring to the front
    kMsgClipDragOver = 6,       // p1 screen position, p4 data kinds
    kMsgClipDrop = 8,           // p1 screen position, p2 clip, p4 data kinds
    kMsgMenuState = 12,         // enable and check the menu for the window
    kMsgMenuCommand = 13,       // p1 the command id (MenuCommandId)
    kMsgAddClip = 14,           // p1 clip, p2 host value, p3 comment text; answer in p1
    kMsgAddClipCopy = 15,       // p1 clip, p2 host value; answer in p1
    kMsgToConstruction16 = 16,  // passed on unchanged to the construction window
    kMsgClipChanged = 26,       // p1 clip
    kMsgFileClipsGone = 29,     // p1 file reference
    kMsgHoldsClip = 38,         // p1 clip; 1 when the receiver's tree (COMP: the construction) uses it
    kMsgShowsFile = 39,         // p1 file reference; 1 or 0
    kMsgShowClip = 40,          // p1 clip: reveal it (COMP: show it in the construction)
    kMsgIsModified = 48,
    kMsgSetModified = 49,        // p1 low byte: the new modified flag
    kMsgMakeViewSettings = 50,   // answer in p1: a ViewSettings handle, 0 when none
    kMsgApplyViewSettings = 51,  // p1 ViewSettings handle or 0
    kMsgDocumentChanged = 54,
    kMsgToConstruction34 = 34,    // passed on unchanged to the construction window
    kMsgListToConstruction = 60,  // COMP gets p2 the window's list, p3 its document path
    kMsgDocumentName = 89,        // p1 text buffer
    kMsgItemsDragOver = 93,       // as kMsgClipDragOver
    kMsgItemsDrop = 94,           // p2 transfer block (clips duplicated), p3 source window
    kMsgFinishCommentEdit = 101,
    kMsgDropUndo = 106,           // drop the window's undo snapshot
    kMsgIgnored = 118,            // answered 1, nothing done
    kMsgToConstruction140 = 140,  // passed on unchanged to the construction window
    kMsgFrameRateChanged = 169,   // p1 low 16 bits: the project's frame rate
    kMsgRunDialog1071 = 187,
    kMsgUndo = 508,                 // an undo happened in the project (the command record, passed on)
    kMsgRemoveUnusedClips = 524,    // remove the clips the construction window does not use
    kMsgUndoDone = 10021,           // an undo happened in the project (to COMP and the windows)
    kMsgTimeFormatChanged = 10022,  // p1 the time format

    // Among the module's windows.
    kMsgFolderClosed = 10200,     // p1 folder window, p2 its WindowPrefs
    kMsgNewParent = 10201,        // p1 the parent window
    kMsgNewFolderName = 10202,    // p1 the name text's handle
    kMsgFillPrefs = 10203,        // p1 a WindowPrefs record to fill
    kMsgRootWindow = 10204,       // answer in p1: the root of the window tree
    kMsgWindowInTree = 10205,     // p1 window; 1 or 0
    kMsgItemsDropShared = 10206,  // as kMsgItemsDrop, the clips shared
    kMsgGetCopyCollecting = 10207,
    kMsgSetCopyCollecting = 10208,  // p1 low byte
    kMsgGetCopyMarking = 10209,
    kMsgSetCopyMarking = 10210,  // p1 low byte
    kMsgFolderChanged = 10211,   // p1 the folder window that changed

    // For the host's handlers.
    kMsgTitleShown = 10,        // HIDE: p1 title, p2 second text
    kMsgTitleWithdrawn = 11,    // HIDE: p1 title
    kMsgShowInClipWindow = 17,  // HIDE: p1 clip
    kMsgClipDeleted = 30,       // COMP: p1 clip, being deleted from the project
    kMsgOpenClip = 73,          // HIDE: p1 clip (command kCmdOpenClip)
    kMsgClipSound = 75,         // HIDE: p1 clip (command kCmdClipSound)
    kMsgSave = 76,              // HIDE: p2 document file, p3 window; 1 saved
    kMsgSaveAs = 77,            // HIDE: the same under a name asked for first
    kMsgClipMarkChanged = 81,   // HIDE: p1 clip
    kMsgUndoName = 109,         // HIDE: p1 the undo kind (bit 15: the next Undo re-does)
    kMsgClipTiming = 131,       // HIDE: p1 clip, p2 frame rate
    kMsgRenameClip = 146,       // HIDE: p1 clip
    kMsgOverlayClip = 170,      // COMP: p1 clip
    kMsgInsertClip = 171,       // COMP: p1 clip
    kMsgReplaceClip = 172,      // COMP: p1 clip
    kMsgDeletionDone = 178,     // COMP: p2 1, a deletion without folders
    kMsgReadProject = 33,       // COMP: p1 list, p2 file reference, p3 mode
    kMsgShowClipStatus = 44,    // STAT: p1 clip, -1 for none
    kMsgNewDocument = 78,       // HIDE: p1 0x8000, p3 creator, p4 type; answer in p2
    kMsgMayAddClip = 79,        // HIDE: p1 clip, p3 host value; 0 refuses
    kMsgDropAllUndo = 105,      // HIDE: every window drops its undo snapshot (kMsgDropUndo)
    kMsgStorePrefs = 113,       // HIDE: p1 type, p2 key, p3 record, p4 size
    kMsgLoadPrefs = 114,        // HIDE: p1 type, p2 key, p3 buffer, p4 size
    kMsgContinueReading = 115,  // HIDE: asked per file; non-zero stops
    kMsgReadingIncomplete = 116,  // HIDE: p1 the library's file, p2 entries and p3 media files left out, p4 ReadingCut bits
    kMsgRunNewProject = 168,    // HIDE: p1 settings, p2 name, p3 prompt, p4 value; 0 = cancelled
    kMsgContextMenu = 176,      // HIDE: p1 window, p2 client point (x low word, y high word)
    kMsgFileRelinked = 82,      // HIDE: p1 the file reference now pointing elsewhere
    kMsgTimesChanged = 135,     // COMP: p2 the time base value, p3 what changed (0x8000, 0x80)
    kMsgProjectChanged = 162,   // COMP: the project's lists changed as a whole
};

// What else a reading of a library left out (p4 of kMsgReadingIncomplete).
enum ReadingCut : int32_t {
    kReadingStopped = 1,   // an error ended the reading: the rest of the file was not read
    kReadingNothing = 2,   // the file is not a library: nothing of it was read
};

// Menu command ids (p1 of kMsgMenuCommand).
enum MenuCommandId : int32_t {
    kCmdImportFiles = 504,
    kCmdImportDirectory = 506,
    kCmdUndo = 508,
    kCmdCut = 509,
    kCmdCopy = 510,
    kCmdPaste = 511,
    kCmdClear = 512,
    kCmdDuplicate = 513,
    kCmdSelectAll = 514,
    kCmdOpenConstruction = 521,
    kCmdOpenClip = 532,
    kCmdShowInConstruction = 533,
    kCmdSaveAs = 540,
    kCmdSave = 541,
    kCmdRevert = 542,
    kCmdClipTiming = 564,
    kCmdClipSound = 574,
    kCmdInsertClip = 585,
    kCmdOverlayClip = 586,
    kCmdReplaceClip = 587,
    kCmdRemoveUnusedClips = 524,
    kCmdToggleMark = 528,
    kCmdOpenSelection = 534,
    kCmdPrint = 546,
    kCmdPrintSetup = 547,
    kCmdFind = 557,
    kCmdRelinkFiles = 558,
    kCmdRename = 575,
    kCmdWindowOptions = 579,
    kCmdNewFolder = 593,
    kCmdTextListing = 596,
    kCmdImportProjectFile = 597,
    kCmdBiggerPictures = 960,
    kCmdSmallerPictures = 961,
};

// p3 of kCmdImportFiles when the files were dropped on the window: p2 then
// holds the screen point of the drop (x in the low 16 bits, y in the high),
// and the files go where a clip dropped there would go.
constexpr int32_t kImportAtDropPoint = 1;
