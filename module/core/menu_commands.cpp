// The menu: which commands apply to a window now (message 12) and what each
// command does (message 13).
//
// Index
//   1. Shared steps (selection, clipboard, finishing the editor)
//   2. Menu state
//   3. Commands
#include "core/menu_commands.h"

#include "base/host_library.h"
#include "edits/adding.h"
#include "dialogs/find_dialog.h"
#include "dialogs/import_mode_dialog.h"
#include "dialogs/name_dialog.h"
#include "edits/folders.h"
#include "edits/import.h"
#include "model/item_list.h"
#include "edits/removing.h"
#include "edits/transfer_records.h"
#include "model/undo.h"
#include "render/printing.h"
#include "render/text_listing.h"
#include "edits/comment_editor.h"
#include "layout/layout.h"
#include "dialogs/options_dialog.h"
#include "view/rows.h"
#include "view/selection.h"
#include "edits/mark_modified.h"
#include "edits/undo_command.h"

#include <cstring>
#include <vector>

namespace {

// Sets the host's menu to suit one window and carries out the command chosen from it. Both jobs
// start from SelectionOf, a copy of the first selected record, and many commands act on that one
// alone. Edits to the list take an undo snapshot before they change anything and drop it again if
// nothing changed. Folder windows pass document-wide commands to their parent. Dialogs, host
// messages and deletions can close the window, so the code tests IsWindow before it uses the
// instance again.
constexpr uint16_t kUndoPaste = 17;
constexpr uint16_t kUndoCut = 19;
constexpr uint16_t kUndoDuplicate = 26;
constexpr uint16_t kUndoClear = 27;
constexpr uint16_t kUndoNewFolder = 0;  // the host names it plain "Undo"
constexpr uint16_t kBothMedia = kClipHasVideo | kClipHasAudio;

// ---------------------------------------------------------------------------
// 1. Shared steps
// ---------------------------------------------------------------------------

struct Selection {
    int16_t n;      // records of the window's own list
    int16_t first;  // first selected row, -1 for none
    // A copy, meaningful only while first is not -1. Changes to it reach the list only through
    // WriteRecord.
    ListItem record{};
};

Selection SelectionOf(HWND window, const WindowInstance* instance) {
    Selection s;
    s.n = RecordCount(instance->items);
    s.first = FirstSelectedRow(window, s.n);
    // A selected row whose record cannot be read counts as no selection, so callers need to test
    // first alone.
    if (s.first >= 0 && !ReadRecord(instance->items, s.first, &s.record)) s.first = -1;
    return s;
}

// Gives 0 both without a list box and on LB_ERR, which is -1 and would otherwise pass as a count.
int16_t SelectedRowCount(HWND window) {
    HWND listBox = ListBoxOf(window);
    if (!listBox) return 0;
    LRESULT count = SendMessage(listBox, LB_GETSELCOUNT, 0, 0);
    return count == LB_ERR ? 0 : static_cast<int16_t>(count);
}

HMENU HostMenu() { return GetMenu(HostGetFrameWindow()); }

void Enable(HMENU menu, UINT id) { EnableMenuItem(menu, id, MF_BYCOMMAND | MF_ENABLED); }
void Gray(HMENU menu, UINT id) { EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED); }

void SetOptionsCommandText(HWND window) {
    WindowInstance* instance = GetInstance(window);
    if (!instance) return;
    // Strings 13, 14 and 15 belong to project, library and folder windows, so the options command
    // reads differently for each type.
    int16_t index = instance->windowType == kTypePROJ ? 13 : instance->windowType == kTypeLIBR ? 14 : 15;
    char text[256];
    HostGetIndString(text, kHeaderStrings, index);
    HostSetMenuItemText(HostMenu(), kCmdWindowOptions, text);
}

// Every folder window among the main window's children gets the record.
void SendToFolderWindows(HandlerMessage* message) {
    // The windows are collected first and messaged afterwards, since a message may close or
    // reorder windows and upset a walk through the sibling chain.
    std::vector<HWND> folders;
    for (HWND w = GetWindow(HostGetFrameWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        Handle record = HostGetWindowData(w);
        // Children of the main window need not belong to this module, so block size and signature
        // are checked before the type is believed.
        if (!record || HostGetHandleSize(record) < static_cast<int32_t>(sizeof(HostWindowRecord))) continue;
        LockedBlock<HostWindowRecord> host(record);
        if (host->signature == kWindowSignature && host->windowType == kTypeFOLD) folders.push_back(w);
    }
    for (HWND w : folders) {
        // An earlier message in this loop may have closed this window. Each window gets its own
        // copy, so that changes made by one do not reach the next.
        if (IsWindow(w)) {
            HandlerMessage copy = *message;
            HostSendWindowRecordMessage(w, &copy);
        }
    }
}

// Gives 0 for a null window, a missing or short record, or a window without this module's
// signature.
TypeCode TypeOfWindow(HWND window) {
    Handle record = window ? HostGetWindowData(window) : 0;
    if (!record || HostGetHandleSize(record) < static_cast<int32_t>(sizeof(HostWindowRecord))) return 0;
    LockedBlock<HostWindowRecord> host(record);
    return host->signature == kWindowSignature ? host->windowType : 0;
}

// The type of the document the window belongs to: its root's, or its own when the root has no record.
TypeCode DocumentTypeOf(HWND window, const WindowInstance* instance) {
    TypeCode rootType = TypeOfWindow(GetRootWindow(window));
    return rootType ? rootType : instance->windowType;
}

}  // namespace

// ClipboardClip: a single clip the host's clipboard holds, or -1.
int32_t ClipboardClip() {
    TempHandle block(HostNewHandle(0));
    if (!block) return -1;
    int32_t offset = 0;
    int32_t size = HostGetScrap(block.get(), kTypeCLIP, &offset);
    // The clipboard entry must be exactly one 2-byte clip id, and the block must really hold those
    // bytes before they are copied.
    if (size != 2 || HostGetHandleSize(block.get()) < 2) return -1;
    ClipId clip;
    std::memcpy(&clip, HostHandlePtr(block.get()), sizeof clip);
    // An id the host has no record for is treated like an empty clipboard.
    return HostGetClipRecord(clip) ? clip : -1;
}

// ---------------------------------------------------------------------------
// 2. Menu state
// ---------------------------------------------------------------------------

int16_t MenuState(HWND window, WindowInstance* instance) {
    // Apart from two commands that are set both ways, items are only enabled here and never
    // grayed, so whatever is not enabled keeps the state it came with.
    SetOptionsCommandText(window);
    HMENU menu = HostMenu();
    Selection s = SelectionOf(window, instance);
    bool editing = instance->editing != 0;
    // A library's folder windows are part of the library, as its own window is.
    bool library = DocumentTypeOf(window, instance) == kTypeLIBR;

    // The count covers the window's own list, without the contents of folders in it; a list
    // holding one folder counts 1.
    if (!library && s.n != 0) {
        Enable(menu, kCmdRemoveUnusedClips);
    } else {
        Gray(menu, kCmdRemoveUnusedClips);
    }

    // While a comment is edited these four act on the edit control, so they are enabled whatever
    // rows are selected.
    if (editing) {
        for (UINT id : {kCmdCut, kCmdCopy, kCmdPaste, kCmdClear}) Enable(menu, id);
    } else {
        if (s.first != -1) {
            for (UINT id : {kCmdCut, kCmdCopy, kCmdClear}) Enable(menu, id);
        }
        // The same two sources that Paste tries, a single clip first and then a block of items.
        if (ClipboardClip() != -1 || HostGetItemScrap() != 0) Enable(menu, kCmdPaste);
    }

    if (library) {
        Gray(menu, kCmdImportProjectFile);
    } else {
        Enable(menu, kCmdImportProjectFile);
    }

    int16_t selected = SelectedRowCount(window);
    // Exactly one row is required because s.record describes only the first selected one.
    if (selected == 1 && s.first != -1) {
        if (IsClip(s.record)) {
            ClipId clip = s.record.clipId;
            if (HostGetClipFlags(clip) & kClipHasVideo) Enable(menu, kCmdToggleMark);
            // The check mark is set or removed for every single clip, even where the command
            // itself is not enabled for lack of video.
            CheckMenuItem(menu, kCmdToggleMark, MF_BYCOMMAND | (HostGetClipMark(clip) ? MF_CHECKED : MF_UNCHECKED));
            Enable(menu, kCmdOpenClip);
            Enable(menu, kCmdClipTiming);
            TypeCode fileType = HostGetFileType(HostGetClipFile(clip));
            if (fileType == kTypeAVIV || fileType == kTypeWAVE) Enable(menu, kCmdClipSound);
            if (!editing) Enable(menu, kCmdDuplicate);
            // For a library the test ends at once; otherwise the construction handler is asked
            // whether it holds the clip.
            if (library || HostSendHandlerMessage(kTypeCOMP, kMsgHoldsClip, clip, 0, 0, 0) != 0) {
                Enable(menu, kCmdShowInConstruction);
            }
            for (UINT id : {kCmdInsertClip, kCmdOverlayClip, kCmdReplaceClip}) Enable(menu, id);
        }
        // Also reached for a folder, which can be renamed and duplicated but has none of the clip
        // commands above.
        Enable(menu, kCmdRename);
        if (!editing) Enable(menu, kCmdDuplicate);
    }
    if (selected > 1 && !editing) Enable(menu, kCmdDuplicate);

    if (s.first != -1) Enable(menu, kCmdOpenSelection);
    if (s.n > 0) Enable(menu, kCmdSelectAll);
    if (s.n != 0) Enable(menu, kCmdRelinkFiles);

    if (HostSendWindowMessage(window, kMsgIsModified, 0, 0, 0, 0) != 0) Enable(menu, kCmdSaveAs);

    // If the editor and the list can both undo, the name sent by the next block comes last and is
    // the one that stays.
    if (editing && instance->editWindow && SendMessage(instance->editWindow, EM_CANUNDO, 0, 0) != 0) {
        HostSendHandlerMessage(kTypeHIDE, kMsgUndoName, 0, 0, 0, 0);
        Enable(menu, kCmdUndo);
    }
    if (instance->undoItems) {
        Enable(menu, kCmdUndo);
        // Action and redo state travel as one number. A paste that has not been undone sends 17
        // when undoRedo is 0.
        HostSendHandlerMessage(kTypeHIDE, kMsgUndoName, static_cast<int16_t>(instance->undoAction | instance->undoRedo),
                               0, 0, 0);
    }
    return 0;
}

// ---------------------------------------------------------------------------
// 3. Commands
// ---------------------------------------------------------------------------

namespace {

void FinishEditing(HWND window, WindowInstance* instance) { CloseCommentEditor(window, instance); }

// Clears the row selection and the records' flags, before entries come in.
void ClearSelectionForInsert(HWND window, WindowInstance* instance) {
    ClearRowSelection(window);
    ReadRowSelection(window, instance->items);
}

// Commands that concern the whole document, which a folder window hands to its parent. If the
// parent is a folder window as well, the command can climb on from there.
bool IsForwardedCommand(uint16_t command) {
    return command == kCmdUndo || command == kCmdSaveAs || command == kCmdSave || command == kCmdFind ||
           command == kCmdTextListing;
}

// Mirrors the results of the same commands in RunMenuCommand: 0 for Find and the text listing, 1
// for Undo, Save and Save As. Keep the two in step.
int16_t ForwardedCommandResult(uint16_t command) { return (command == kCmdFind || command == kCmdTextListing) ? 0 : 1; }

// The order protects the items: check that they fit, take the snapshot, build the block, hand it
// to the clipboard, and only then delete the rows. While a comment is edited the edit control does
// the cut.
void Cut(HWND window, WindowInstance* instance, const Selection& s) {
    DropEveryUndo();
    if (instance->editing) {
        SendMessage(instance->editWindow, WM_CUT, 0, 0);
        return;
    }
    // Nothing goes that the clipboard could not take whole.
    if (s.first != -1 && !SelectionFitsTransfer(kBothMedia, instance)) return;
    TakeUndoSnapshot(kUndoCut, instance);
    if (s.first == -1) return;
    uint16_t flags = 0;
    // Built from the selected records, so it must come before DeleteSelection removes them.
    Handle block = BuildTransferBlock(0, 0, &flags, kBothMedia, instance);
    if (!block) {
        // Nothing reached the clipboard, so nothing is taken away.
        DropUndoSnapshot(instance);
        MessageBeep(0);
        return;
    }
    HostPutItemScrap(block);
    HostReleaseItemScrap(block);  // the clipboard keeps its own copy
    // If nothing was deleted the snapshot would offer an empty undo, so it goes. IsWindow comes
    // before the instance is used, because the instance goes with its window.
    if (!DeleteSelection(window, instance) && IsWindow(window)) DropUndoSnapshot(instance);
}

// Takes no snapshot, as the list itself does not change.
void Copy(WindowInstance* instance, const Selection& s) {
    DropEveryUndo();
    if (instance->editing) {
        SendMessage(instance->editWindow, WM_COPY, 0, 0);
        return;
    }
    if (s.first == -1 || !SelectionFitsTransfer(kBothMedia, instance)) return;
    uint16_t flags = 0;
    if (Handle block = BuildTransferBlock(0, 0, &flags, kBothMedia, instance)) {
        HostPutItemScrap(block);
        HostReleaseItemScrap(block);
    }
}

// A clip on the clipboard wins over a block of items, and an open editor wins over both.
void Paste(HWND window, WindowInstance* instance) {
    TakeUndoSnapshot(kUndoPaste, instance);
    if (instance->editing) {
        SendMessage(instance->editWindow, WM_PASTE, 0, 0);
        return;
    }
    int32_t clip = ClipboardClip();
    if (clip != -1) {
        // The old selection is cleared first, so that rows selected before do not stay selected
        // beside the new entry.
        ClearSelectionForInsert(window, instance);
        AddClipCopy(static_cast<ClipId>(clip), 0, false, window);
        return;
    }
    // This block is the clipboard's and is not released here, unlike the block that Duplicate
    // builds for itself.
    if (Handle block = HostGetItemScrap()) {
        RowsHeld held(window);
        ClearSelectionForInsert(window, instance);
        InsertTransferBlock(block, 0, 0, instance->items, TransferClips::Duplicated, TransferPositions::Ignored, window,
                        instance);
    }
}

// Cut without the clipboard: the snapshot is the only way back, and it is dropped if nothing was
// deleted.
void Clear(HWND window, WindowInstance* instance, const Selection& s) {
    if (instance->editing) {
        SendMessage(instance->editWindow, WM_CLEAR, 0, 0);
        return;
    }
    if (s.first == -1) return;
    TakeUndoSnapshot(kUndoClear, instance);
    if (!DeleteSelection(window, instance) && IsWindow(window)) DropUndoSnapshot(instance);
}

// Works like a copy followed by a paste, but through a block of its own, so the clipboard keeps
// its contents.
int16_t Duplicate(HWND window, WindowInstance* instance, const Selection& s) {
    if (s.first == -1 || !SelectionFitsTransfer(kBothMedia, instance)) return 0;
    TakeUndoSnapshot(kUndoDuplicate, instance);
    uint16_t flags = 0;
    Handle block = BuildTransferBlock(0, 0, &flags, kBothMedia, instance);
    if (!block) {
        DropUndoSnapshot(instance);
        return 0;
    }
    // This also drops the snapshot taken a few lines above, so duplicating a selection that holds
    // a folder cannot be undone.
    if (flags & kTransferHoldsFolder) DropEveryUndo();
    RowsHeld held(window);
    ClearSelectionForInsert(window, instance);
    InsertTransferBlock(block, 0, 0, instance->items, TransferClips::Duplicated, TransferPositions::Ignored, window,
                        instance);
    // The block was built here and never given to the clipboard, so it has to be released here.
    HostReleaseItemScrap(block);
    return 0;
}

// Marks the list box rows first and then copies all marks into the records' flags in one pass.
void SelectAll(HWND window, WindowInstance* instance, const Selection& s) {
    RowsHeld held(window, Repaint::Window);
    for (int16_t i = 0; i < s.n; ++i) MarkRow(window, i, true);
    ReadRowSelection(window, instance->items);
}

void OpenSelected(HWND window, WindowInstance* instance) {
    // The count is read anew on each pass, because opening a window can change the list. Selection
    // comes from the records' flags and not from the list box.
    for (int16_t i = 0; i < RecordCount(instance->items); ++i) {
        if (HostAbortRequested()) return;
        ListItem item;
        if (!ReadRecord(instance->items, i, &item) || !item.selected) continue;
        if (IsFolder(item)) {
            OpenFolderWindow(item.subItems, nullptr, window);
        } else {
            HostSendHandlerMessage(kTypeHIDE, kMsgShowInClipWindow, item.clipId, 0, 0, 0);
        }
        // Opening an item may close this window, and the loop would then go on with an instance
        // that is gone.
        if (!IsWindow(window)) return;
    }
}

// Expects a valid selection. A folder's name is edited here in its own handle, while the host runs
// the renaming of a clip.
void Rename(HWND window, WindowInstance* instance, const Selection& s) {
    if (IsFolder(s.record)) {
        ListItem record = s.record;
        if (!record.folderName) {
            // A folder without a name gets an empty one to edit.
            record.folderName = HostNewHandleFromData("", 1);
            if (!record.folderName) return;
            // The record is a local copy, so the new handle has to be written back or the list
            // would never learn of it.
            WriteRecord(instance->items, s.first, record);
        }
        if (!RunNameDialog(record.folderName, instance) || !IsWindow(window)) return;
        // An open window of this folder shows the name in its title and has to be told about the
        // new one.
        if (IsShownFolder(record)) {
            HostSendWindowMessage(record.folderWindow, kMsgNewFolderName, static_cast<intptr_t>(record.folderName), 0,
                                  0, 0);
        }
        MarkModified(window);
        // In view modes other than 0 a renamed folder needs no new sorting or redrawing from here.
        if (instance->viewMode != 0) return;
    } else {
        HostSendHandlerMessage(kTypeHIDE, kMsgRenameClip, s.record.clipId, 0, 0, 0);
    }
    if (!IsWindow(window)) return;
    // The new name may change the order, so the rows are flagged for sorting before they are
    // invalidated.
    instance->needsResort = 1;
    InvalidateRows(window);
}

void NewFolder(HWND window, WindowInstance* instance) {
    char name[256];
    HostGetIndString(name, kTextStrings, kUntitledName);
    HostCopyDisplayName(name, name);
    TempHandle block(HostNewHandleFromData(name, static_cast<int32_t>(std::strlen(name))));
    if (!block) return;
    // A cancelled dialog returns before the snapshot is taken, so it leaves both the list and the
    // existing undo as they were.
    if (!RunNameDialog(block.get(), instance) || !IsWindow(window)) return;
    // A change of its own: an Undo takes the folder away, never an older change with it.
    TakeUndoSnapshot(kUndoNewFolder, instance);
    CreateFolder(block.get(), window, instance);
}

void Undo(HWND window, WindowInstance* instance) {
    UndoCommand(window, instance);
    // Only a project passes the undo on, to folder windows and the construction handler.
    // UndoCommand may have closed the window, so that is tested before the instance is read.
    if (!IsWindow(window) || instance->windowType != kTypePROJ) return;
    HandlerMessage undo{kMsgUndo, 0, 0, 0, 0};
    SendToFolderWindows(&undo);
    HostSendHandlerMessage(kTypeCOMP, kMsgUndoDone, 0, 0, 0, 0);
}

// Shared by Save and Save As. The editor is closed before the host gets the document, so that no
// edit is still open while it is saved.
void HandDocument(HWND window, WindowInstance* instance, int32_t code) {
    FinishEditing(window, instance);
    DropEveryUndo();
    HostSendHandlerMessage(kTypeHIDE, code, 0, instance->fileRef, window, 0);
}

}  // namespace

int16_t RunMenuCommand(HWND window, WindowInstance* instance, HandlerMessage* message) {
    // Command ids fill 16 bits. Anything in the upper half is refused: 0x00010005 returns 0 and is
    // not taken for command 5. The unsigned cast makes negative values fail as well.
    if ((static_cast<uint32_t>(message->p1) >> 16) != 0) return 0;
    uint16_t command = static_cast<uint16_t>(message->p1);
    Selection s = SelectionOf(window, instance);
    // 0 stands for no selection and for a selected folder. Commands that need a real clip can test
    // this value.
    ClipId clip = s.first != -1 && IsClip(s.record) ? s.record.clipId : 0;
    bool folderWindow = instance->windowType == kTypeFOLD;

    // Done before forwarding, because the parent that runs the search does not close this window's
    // editor.
    if (command == kCmdFind) FinishEditing(window, instance);
    if (folderWindow && IsForwardedCommand(command)) {
        // A folder window of a library undoes its own typing and its own
        // snapshot: its root would not pass the Undo down to it.
        if (command == kCmdUndo && (instance->editing || instance->undoItems) &&
            TypeOfWindow(GetRootWindow(window)) != kTypePROJ) {
            UndoCommand(window, instance);
            return 1;
        }
        HostSendWindowRecordMessage(instance->parentWindow, message);
        return ForwardedCommandResult(command);
    }

    switch (command) {
    case kCmdImportFiles: {
        ShowWindow(window, SW_SHOWNORMAL);
        if (message->p3 == kImportAtDropPoint) {
            // The low word is x and the high word y. The 16-bit casts keep the sign: 0xFFF60014
            // gives x 20 and y -10, a point above the origin.
            DWORD packed = static_cast<DWORD>(message->p2);
            POINT drop{static_cast<int16_t>(LOWORD(packed)), static_cast<int16_t>(HIWORD(packed))};
            ImportFilesAt(window, instance, drop);
        } else {
            ImportFiles(window, instance);
        }
        return 1;
    }
    case kCmdImportDirectory:
        ShowWindow(window, SW_SHOWNORMAL);
        ImportDirectory(window, instance);
        return 1;
    case kCmdUndo:
        Undo(window, instance);
        return 1;
    case kCmdCut:
        Cut(window, instance, s);
        return 1;
    case kCmdCopy:
        Copy(instance, s);
        return 1;
    case kCmdPaste:
        Paste(window, instance);
        return 1;
    case kCmdClear:
        Clear(window, instance, s);
        return 1;
    case kCmdDuplicate:
        return Duplicate(window, instance, s);
    case kCmdSelectAll:
        // Ignored while a comment is edited, so the rows do not change under the editor.
        if (!instance->editing) SelectAll(window, instance, s);
        return 0;
    case kCmdRemoveUnusedClips:
        if (DocumentTypeOf(window, instance) == kTypeLIBR) return 0;  // a library's clips are its own
        FinishEditing(window, instance);
        ClearRowSelection(window);
        DropEveryUndo();
        // Goes to the project's handler and not to this window, so the command covers the whole
        // project even when chosen in a folder window.
        HostSendHandlerMessage(kTypePROJ, kMsgRemoveUnusedClips, 0, 0, 0, 0);
        return 0;
    case kCmdToggleMark:
        FinishEditing(window, instance);
        DropEveryUndo();
        if (s.first == -1 || !clip) return 1;
        // Turns any nonzero mark into 0 and 0 into 1. The file and the host's handler are told
        // afterwards, when the new mark is already in place.
        HostSetClipMark(clip, HostGetClipMark(clip) == 0 ? 1 : 0);
        HostFileChanged(HostGetClipFile(clip));
        HostSendHandlerMessage(kTypeHIDE, kMsgClipMarkChanged, clip, 0, 0, 0);
        return 1;
    case kCmdOpenClip:
        FinishEditing(window, instance);
        DropEveryUndo();
        if (s.first != -1) HostSendHandlerMessage(kTypeHIDE, kMsgOpenClip, clip, 0, 0, 0);
        return 1;
    case kCmdShowInConstruction:
        FinishEditing(window, instance);
        if (s.first != -1) HostSendHandlerMessage(kTypeCOMP, kMsgShowClip, clip, 0, 0, 0);
        return 1;
    case kCmdOpenSelection:
        FinishEditing(window, instance);
        OpenSelected(window, instance);
        return 1;
    case kCmdSaveAs:
        HandDocument(window, instance, kMsgSaveAs);
        return 1;
    case kCmdSave:
        HandDocument(window, instance, kMsgSave);
        return 1;
    case kCmdPrint:
        PrintItemList(window, instance);
        return 0;
    case kCmdFind:
        RunFindDialog(window, instance);
        return 0;
    case kCmdRelinkFiles:
        DropEveryUndo();
        RelinkFiles(window, instance);
        return 0;
    case kCmdClipTiming:
        FinishEditing(window, instance);
        DropEveryUndo();
        // The window's frame rate goes along with the clip.
        if (s.first != -1) HostSendHandlerMessage(kTypeHIDE, kMsgClipTiming, clip, instance->frameRate, 0, 0);
        return 1;
    case kCmdClipSound:
        FinishEditing(window, instance);
        DropEveryUndo();
        if (s.first == -1) return 0;
        HostSendHandlerMessage(kTypeHIDE, kMsgClipSound, clip, 0, 0, 0);
        return 0;
    case kCmdRename:
        FinishEditing(window, instance);
        DropEveryUndo();
        if (s.first != -1) Rename(window, instance, s);
        return 1;
    case kCmdWindowOptions:
        FinishEditing(window, instance);
        // A cancelled dialog leaves the document unmodified, and a window closed meanwhile must
        // not be marked.
        if (RunOptionsDialog(window, instance) && IsWindow(window)) MarkModified(window);
        return 0;
    case kCmdInsertClip:
    case kCmdOverlayClip:
    case kCmdReplaceClip:
        if (s.first != -1) {
            // The three commands differ only in the message code, and the construction handler
            // does the work.
            int32_t code = command == kCmdInsertClip    ? kMsgInsertClip
                           : command == kCmdOverlayClip ? kMsgOverlayClip
                                                        : kMsgReplaceClip;
            HostSendHandlerMessage(kTypeCOMP, code, clip, 0, 0, 0);
        }
        return 0;
    case kCmdNewFolder:
        NewFolder(window, instance);
        return 0;
    case kCmdTextListing:
        ExportTextListing(window, instance);
        return 0;
    case kCmdImportProjectFile:
        FinishEditing(window, instance);
        // AskImportMode is passed as a function, so ImportProjectFile itself decides when to call
        // it.
        ImportProjectFile(window, instance, AskImportMode);
        return 1;
    default:
        return 0;
    }
}
