// The find dialog (host template 1059). Find Next selects the next entry of
// the tree that matches, after the last selected one and wrapping round,
// and opens the folder window that shows it; Find All selects every match
// (in its window when the folder is open, in the record when it is closed)
// and ends the dialog. The text and the four choices stay in the instance.
#include "dialogs/find_dialog.h"

#include "edits/folders.h"
#include "model/item_list.h"
#include "model/text_search.h"
#include "layout/layout.h"
#include "view/rows.h"
#include "view/selection.h"
#include "resources/control_ids.h"

#include <kelvarin/kelvarin.h>

#include <cstring>
#include <unordered_map>

namespace {
// Searches the folder tree below a window for records that match a text and a set of option bits.
// LastSelectedEntry and the two searches walk the tree with the same options, so a flat index from
// one walk names the same record in the next. A match in a list that a window shows is selected
// through that window, while FindAll marks others in the record itself. The instance travels as
// dialog data, and its dialogWindow names the searched window for the length of the run.
constexpr int16_t kChoiceCount = kFindComment3Box - kFindNamesBox + 1;
constexpr int16_t kDisabled = 255;
constexpr WalkOptions kWholeTree = walkFolders | walkNested;

// Builds the query from the controls as they are now. Box i sets bit i, so the first and third
// boxes checked give 1 + 4 = 5; the ids of the boxes must stay consecutive for this to hold.
void ReadQuery(HWND dialog, FindQuery* query) {
    char text[kFindTextSize] = {};
    GetDlgItemText(dialog, kFindTextField, text, sizeof text);
    uint16_t options = 0;
    for (int16_t i = 0; i < kChoiceCount; ++i) {
        if (HostGetDialogItemValue(dialog, static_cast<int16_t>(kFindNamesBox + i))) options |= 1u << i;
    }
    MakeFindQuery(query, text, options);
}

// The whole text is selected so that the next keystroke replaces it.
void NothingFound(HWND dialog) {
    MessageBeep(0);
    SendDlgItemMessage(dialog, kFindTextField, EM_SETSEL, 0, MAKELONG(0, 0x7fff));
}

// The flat index (whole tree) of the last selected record, or -1.
int32_t LastSelectedEntry(Handle list) {
    ItemWalk walk(list, kWholeTree);
    ListItem record;
    int32_t last = -1;
    for (int32_t i = 0; walk.Next(&record); ++i) {
        // Later hits overwrite earlier ones, so with records 1 and 3 selected the result is 3.
        if (record.selected) last = i;
    }
    return last;
}

// The windows that show the lists of the tree: closed folders' lists have none.
std::unordered_map<Handle, HWND> ShownLists(HWND root, Handle rootList) {
    std::unordered_map<Handle, HWND> shown;
    SearchLists(rootList, root, [&](Handle list, HWND window) {
        if (list == rootList) {
            shown[list] = root;
        } else if (HWND open = LiveFolderWindow(window, list)) {
            shown[list] = open;
        }
        return false;
    });
    return shown;
}

void FindNext(HWND dialog, WindowInstance* instance) {
    HWND window = instance->dialogWindow;
    FindQuery query;
    ReadQuery(dialog, &query);
    // Must be read before DeselectTree clears the marks it is computed from. With nothing selected
    // it is -1 + 1 = 0, and the first pass covers the whole tree.
    int32_t start = LastSelectedEntry(instance->items) + 1;
    DeselectTree(window);

    // Two passes over the walk: from start to the end, then from the top to start.
    Handle found = 0;
    int16_t foundIndex = -1;
    // With 5 records and number 3 selected, start is 4: the first pass tests 4, the second tests 0
    // to 3. The record selected before is thus tested last and is found again when it is the sole
    // match.
    for (int pass = 0; pass < 2 && !found; ++pass) {
        ItemWalk walk(instance->items, kWholeTree);
        ListItem record;
        for (int32_t i = 0; walk.Next(&record); ++i) {
            if (pass == 0 && i < start) continue;
            if (pass == 1 && i >= start) break;
            if (ItemMatches(record, &query)) {
                // The walk's flat index means nothing to a window, so the list and the position
                // within it are kept instead.
                found = walk.list();
                foundIndex = walk.localIndex();
                break;
            }
        }
    }
    if (!found) {
        NothingFound(dialog);
        return;
    }
    HWND shown = 0;
    OpenFolderWindow(found, &shown, window);
    if (!shown) shown = WindowShowingList(found, window);
    WindowInstance* shownInstance = GetInstance(shown);
    // foundIndex counts within the found list, so it is used only when the window's instance holds
    // that very list; in another window it would select an unrelated row.
    if (shownInstance && shownInstance->items == found) {
        SetRowSelected(foundIndex, 1, shown, shownInstance);
        ShowRowAtTop(shown, foundIndex);
    }
}

// Returns true when something matched, which lets the caller end the dialog; false leaves it open
// for another text.
bool FindAll(HWND dialog, WindowInstance* instance) {
    HWND window = instance->dialogWindow;
    FindQuery query;
    ReadQuery(dialog, &query);
    DeselectTree(window);
    HWND root = GetRootWindow(window);
    // Mapped once ahead of the walk, so each match costs a lookup rather than another search of
    // the tree.
    std::unordered_map<Handle, HWND> shown = ShownLists(root, instance->items);

    int32_t matches = 0;
    ItemWalk walk(instance->items, kWholeTree);
    ListItem record;
    while (walk.Next(&record)) {
        if (!ItemMatches(record, &query)) continue;
        ++matches;
        auto it = shown.find(walk.list());
        WindowInstance* shownInstance = it == shown.end() ? nullptr : GetInstance(it->second);
        if (shownInstance && shownInstance->items == walk.list()) {
            SetRowSelected(walk.localIndex(), 1, it->second, shownInstance);
        } else {
            record.selected = 1;
            // Next filled a local copy, so the mark reaches the list only by being put back
            // through the walk.
            walk.Put(record);
        }
    }
    if (matches == 0) {
        NothingFound(dialog);
        return false;
    }
    return true;
}

// Uses the same bit order as ReadQuery, which WM_INITDIALOG reverses: stored options of 5 check
// the first and third boxes again.
void StoreSettings(HWND dialog, WindowInstance* instance) {
    uint16_t options = 0;
    for (int16_t i = 0; i < kChoiceCount; ++i) {
        if (HostGetDialogItemValue(dialog, static_cast<int16_t>(kFindNamesBox + i))) options |= 1u << i;
    }
    instance->findOptions = options;
    // Cleared first so that no bytes of a longer earlier text stay behind a shorter one.
    std::memset(instance->findText, 0, sizeof instance->findText);
    GetDlgItemText(dialog, kFindTextField, instance->findText, sizeof instance->findText);
}

BOOL FindDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        HostDialogInit(dialog, message, wParam, lParam, kFindDialog);
        HostSetDialogData(dialog, lParam);
        HostCenterDialog(dialog);
        auto* instance = reinterpret_cast<WindowInstance*>(lParam);
        for (int16_t i = 0; i < kChoiceCount; ++i) {
            HostSetDialogItemValue(dialog, static_cast<int16_t>(kFindNamesBox + i), (instance->findOptions >> i) & 1);
        }
        // Ensures a terminator before SetDlgItemText reads the stored field as a C string.
        instance->findText[sizeof instance->findText - 1] = '\0';
        // One less than the buffer of ReadQuery, leaving room for the terminating zero.
        SendDlgItemMessage(dialog, kFindTextField, EM_LIMITTEXT, kFindTextSize - 1, 0);
        SetDlgItemText(dialog, kFindTextField, instance->findText);
        SendDlgItemMessage(dialog, kFindTextField, EM_SETSEL, 0, MAKELONG(0, 0x7fff));
        if (CountItems(kWholeTree, instance->items) == 0) {
            HostEnableDialogItem(dialog, kFindAllButton, kDisabled);
            HostEnableDialogItem(dialog, kFindNextButton, kDisabled);
        }
        SetFocus(GetDlgItem(dialog, kFindTextField));
        return FALSE;
    }
    case WM_COMMAND: {
        auto* instance = reinterpret_cast<WindowInstance*>(HostGetDialogData(dialog));
        if (!instance) return FALSE;
        if (wParam == kFindNextButton) {
            FindNext(dialog, instance);
            return TRUE;
        }
        if (wParam == kFindAllButton) {
            if (FindAll(dialog, instance)) EndDialog(dialog, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY:
        // The settings are read here, before the dialog data is removed, so they are kept however
        // the dialog was ended, Cancel included.
        if (auto* instance = reinterpret_cast<WindowInstance*>(HostGetDialogData(dialog)))
            StoreSettings(dialog, instance);
        HostDialogCleanup(dialog, message, wParam, lParam);
        HostRemoveDialogData(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

}  // namespace

void RunFindDialog(HWND window, WindowInstance* instance) {
    if (!instance) return;
    // Set before the dialog starts, as both searches take the window from here, and cleared once
    // the modal call returns.
    instance->dialogWindow = window;
    HostDialogBox(kFindDialog, GetLastActivePopup(HostGetFrameWindow()), FindDialogProc,
                  reinterpret_cast<LPARAM>(instance), HostGetInstance());
    instance->dialogWindow = 0;
}
