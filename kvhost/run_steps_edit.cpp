// The steps of `kvhost run` that open windows, select, choose commands,
// answer dialogs, add clips, list, save, take pictures and send raw input.
#include "list_format.h"
#include "run_steps.h"
#include "run_steps_project.h"
#include "session.h"

#include <kelvarin/host.h>
#include <kelvarin/item_record.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {


// Rows count from 0, so the valid ones run from 0 to this count less one; StepSelect and
// ParsePoint check against it before the list box sees a row.
int RowCount(HWND window) { return static_cast<int>(SendMessage(ListBoxOf(window), LB_GETCOUNT, 0, 0)); }

// The window answers by writing its root into p1 of the message. The message starts zeroed, so a
// window that leaves p1 alone counts as its own root.
HWND RootOf(HWND window) {
    HandlerMessage message{};
    message.code = kMsgRootWindow;
    HostSendWindowRecordMessage(window, &message);
    HWND root = static_cast<HWND>(message.p1 & 0xFFFF);
    return root ? root : window;
}

// Copies one record out, so no caller holds a pointer into the handle once it is unlocked. An
// index past the end gives a zeroed record, whose kind 0 the folder searches skip: with two
// records, index 2 would need the size of three. The index must not be negative.
ListItem RecordAt(Handle list, int index) {
    ListItem record{};
    if ((index + 1) * static_cast<int>(sizeof record) <= HostGetHandleSize(list)) {
        std::memcpy(&record, static_cast<const uint8_t*>(HostLockHandle(list)) + index * sizeof record, sizeof record);
        HostUnlockHandle(list);
    }
    return record;
}

// The division rounds down, so a partial record at the end of the handle is not counted.
int Records(Handle list) { return HostGetHandleSize(list) / static_cast<int>(sizeof(ListItem)); }

// The handle's size bounds the copy, so the text needs no terminator. With one, the name ends at
// the first NUL; without one, find gives npos and substr keeps it all.
std::string FolderName(const ListItem& record) {
    int32_t size = HostGetHandleSize(record.folderName);
    if (!record.folderName || size <= 0) return {};
    std::string text(static_cast<const char*>(HostLockHandle(record.folderName)), static_cast<size_t>(size));
    HostUnlockHandle(record.folderName);
    return text.substr(0, text.find('\0'));
}

// The list a window shows: its root's list, or the list of the folder whose window it is.
Handle ShownList(HWND window) {
    Handle root = WindowList(window);
    if (RootOf(window) == window) return root;
    // Lists still to be searched. Taking them from the back walks nested folders to any depth
    // without recursion.
    std::vector<Handle> pending{root};
    while (!pending.empty()) {
        Handle list = pending.back();
        pending.pop_back();
        for (int i = 0; i < Records(list); ++i) {
            ListItem record = RecordAt(list, i);
            // Only a record with a list of its own can lead further down.
            if (record.kind == 0 || !record.subItems) continue;
            // A folder's record names the window it is open in, and this is the one link from a
            // folder window back to its list.
            if (record.folderWindow == window) return record.subItems;
            pending.push_back(Handle{record.subItems});
        }
    }
    // The window is not a root, and no folder below its root names it.
    return 0;
}

// A list box sends its parent no LBN_SELCHANGE when a program changes the selection, so the
// notification is sent by hand; otherwise the window would not learn of the new rows. The list box
// goes in the low word and the code in the high word, as in 16-bit Windows.
void NotifySelection(HWND window) {
    SendMessage(window, WM_COMMAND, kListBoxId, MAKELPARAM(ListBoxOf(window), LBN_SELCHANGE));
}

// Clears every row first (row -1 stands for all), then adds the given ones, and notifies the
// window once at the end. The caret goes to the last row given: {4, 1} selects both and leaves it
// on row 1. An empty list just clears the selection. Rows must already be in range.
void SelectOnly(HWND window, const std::vector<int>& rows) {
    HWND listBox = ListBoxOf(window);
    SendMessage(listBox, LB_SETSEL, FALSE, -1);
    for (int row : rows) SendMessage(listBox, LB_SETSEL, TRUE, row);
    if (!rows.empty()) SendMessage(listBox, LB_SETCARETINDEX, static_cast<WPARAM>(rows.back()), 0);
    NotifySelection(window);
}

// A null path asks for a new library window. The order matters: NoteWindows brings s.windows up to
// date, the placement is then chosen by the last index in it (2 when three windows are listed),
// and the window becomes the active one for the steps that follow.
bool OpenWindow(RunSession& s, const char* path) {
    HWND window = 0;
    if (kv::OpenModuleWindow(path ? kv::DocumentFileType(path) : kTypeLIBR, path, &window) != 0 || !window) {
        return Fail(s, path ? std::string("no window opened on ") + path : "no library window opened");
    }
    NoteWindows(s);
    GiveUsefulPlacement(window, static_cast<int>(s.windows.size()) - 1);
    Activate(s, window);
    return true;
}

bool StepOpen(RunSession& s, const StepArgs& a) {
    if (a.size() != 1) return BadArgs(s, "one library or project file");
    std::string path = ScriptPath(s, a[0]);
    // NotAFile returns the reason, or an empty string when the path will do. Asking first gives
    // the script that reason instead of the general failure of OpenWindow.
    if (std::string why = NotAFile(path); !why.empty()) return Fail(s, why);
    return OpenWindow(s, path.c_str());
}

bool StepNew(RunSession& s, const StepArgs& a) {
    // The arguments are handed on whole, so StepNewProject still finds the word "project" at index
    // 0.
    if (!a.empty() && a[0] == "project") return StepNewProject(s, a);
    if (!a.empty()) return BadArgs(s, "no arguments, or project [NAME]");
    return OpenWindow(s, nullptr);
}

// Windows are numbered from 1 in the order of s.windows, so "window 1" is s.windows[0]. The list
// is refreshed before the check, so that the number is judged against the windows open now.
bool StepWindow(RunSession& s, const StepArgs& a) {
    long n = 0;
    if (a.size() != 1 || !ParseNumber(a[0], &n)) return BadArgs(s, "a window number");
    NoteWindows(s);
    if (n < 1 || n > static_cast<long>(s.windows.size())) {
        return Fail(s, "there is no window " + a[0] + " (" + std::to_string(s.windows.size()) + " open)");
    }
    Activate(s, s.windows[static_cast<size_t>(n - 1)]);
    return true;
}

// "resize W H" and "move X Y": the active window's client size, and its place in the main window.
bool StepResizeOrMove(RunSession& s, const StepArgs& a, bool resize) {
    HWND window = 0;
    long x = 0, y = 0;
    if (a.size() != 2 || !ParseNumber(a[0], &x) || !ParseNumber(a[1], &y)) return Fail(s, resize ? "a width and a height" : "a left and a top");
    if (!ActiveWindow(s, &window)) return false;
    // Both helpers check the range themselves and return false outside it; the messages below
    // spell out those limits and must change along with them.
    bool done = resize ? SetClientSize(window, static_cast<int>(x), static_cast<int>(y))
                       : MoveWindowTo(window, static_cast<int>(x), static_cast<int>(y));
    if (!done) return Fail(s, resize ? "a client size from 170 x 100 to 30000 x 30000" : "a place within 30000 of the main window");
    // Lets the windows handle the messages the change has queued before the next step looks at
    // them.
    w16::PumpMessages();
    return true;
}
// The step table takes functions of two arguments, so these two fix the flag.
bool StepResize(RunSession& s, const StepArgs& a) { return StepResizeOrMove(s, a, true); }
bool StepMove(RunSession& s, const StepArgs& a) { return StepResizeOrMove(s, a, false); }

// Opens a folder the way a user would: selects its row in the active window and sends the open
// command. The first folder with exactly this name wins, and its window becomes the active one.
bool StepFolder(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.size() != 1) return BadArgs(s, "one folder name");
    if (!ActiveWindow(s, &window)) return false;
    Handle list = ShownList(window);
    for (int i = 0; i < Records(list); ++i) {
        ListItem record = RecordAt(list, i);
        if (record.kind == 0 || FolderName(record) != a[0]) continue;
        // The record's index serves as the row number, so this relies on the list box showing the
        // records in list order.
        SelectOnly(window, {i});
        HostSendWindowMessage(window, kMsgMenuCommand, kCmdOpenSelection, 0, 0, 0);
        // The record is a copy made before the command ran, so it is read again to see the window
        // that opening the folder stored in it.
        record = RecordAt(list, i);
        if (!record.folderWindow || !IsWindow(record.folderWindow)) return Fail(s, "the folder did not open");
        Activate(s, record.folderWindow);
        return true;
    }
    return Fail(s, "the window has no folder " + a[0]);
}

// All the words are checked before SelectOnly runs, so one bad row fails the step and leaves the
// old selection as it was.
bool StepSelect(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (!ActiveWindow(s, &window)) return false;
    int count = RowCount(window);
    std::vector<int> rows;
    // Nothing to collect: the empty rows make SelectOnly clear the selection.
    if (a.size() == 1 && a[0] == "none") {
    } else if (a.size() == 1 && a[0] == "all") {
        for (int i = 0; i < count; ++i) rows.push_back(i);
    } else {
        if (a.empty()) return BadArgs(s, "rows, none or all");
        for (const std::string& word : a) {
            long row = 0;
            if (!ParseNumber(word, &row) || row < 0 || row >= count) {
                return Fail(s, "no row " + word + " (the window has " + std::to_string(count) + ")");
            }
            rows.push_back(static_cast<int>(row));
        }
    }
    SelectOnly(window, rows);
    return true;
}

// The menu bar belongs to the host's frame window, not to the module windows inside it.
HMENU MenuBar() { return GetMenu(HostGetFrameWindow()); }

// Refuses what a user could not choose: a command that is missing from the menu or grayed in it is
// not run.
bool StepCommand(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    long id = 0;
    if (a.size() != 1) return BadArgs(s, "a command id or name");
    if (!ParseNumber(a[0], &id)) id = kv::CommandByName(a[0]);
    // The id is cast to 16 bits further down; without this check 0x10001 would run as command 1.
    if (id <= 0 || id > 0xFFFF) return BadArgs(s, "not a command id or name: " + a[0]);
    if (!ActiveWindow(s, &window)) return false;
    // The window is selected and the menu state updated before the state is read, since a command
    // may be enabled for one window and grayed for another.
    HostSelectWindow(window);
    kv::UpdateMenuState();
    // MF_BYCOMMAND searches the popups under the bar too. 0xFFFF is the 16-bit -1 that means there
    // is no such item.
    UINT state = GetMenuState(MenuBar(), static_cast<UINT>(id), MF_BYCOMMAND);
    if (state == 0xFFFF) return Fail(s, "the menu has no command " + a[0]);
    if (state & (MF_GRAYED | MF_DISABLED)) return Fail(s, "command " + a[0] + " is disabled");
    kv::RunMenuCommand(static_cast<uint16_t>(id));
    return true;
}

// Prints a line for each command in the popups directly under the bar, with its state for the
// active window.
bool StepMenu(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (!a.empty()) return BadArgs(s, "no arguments");
    if (!ActiveWindow(s, &window)) return false;
    HostSelectWindow(window);
    kv::UpdateMenuState();
    HMENU bar = MenuBar();
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        HMENU popup = GetSubMenu(bar, i);
        // A bar entry without a popup gives a null handle, and the loop passes over it.
        for (int j = 0; popup && j < GetMenuItemCount(popup); ++j) {
            UINT id = GetMenuItemID(popup, j);
            // Separators have the id 0, and an item that opens a further popup reports -1, here
            // 0xFFFF; neither is a command.
            if (id == 0 || id == 0xFFFF) continue;
            UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
            std::string name = kv::CommandName(static_cast<uint16_t>(id));
            std::printf("%u %s%s%s\n", id, name.empty() ? "" : (name + " ").c_str(),
                        (state & (MF_GRAYED | MF_DISABLED)) ? "grayed" : "enabled", (state & MF_CHECKED) ? " checked" : "");
        }
    }
    return true;
}

// Compares as long, so a number too large for a control id cannot wrap round and match one.
bool HasItem(const DialogTemplate& dialog, long item) {
    for (int16_t i = 0; i < dialog.controlCount; ++i) {
        if (dialog.controls[i].id == item) return true;
    }
    return false;
}

// answer alert 1|2|ok|cancel, or answer dialog ID ITEM=TEXT... +ITEM -ITEM ok|cancel|press=ITEM
bool StepAnswer(RunSession& s, const StepArgs& a) {
    // Answers are queued here and used later, so this step has to come before the one that brings
    // up the alert or dialog.
    if (a.size() == 2 && a[0] == "alert") {
        int answer = (a[1] == "1" || a[1] == "ok") ? 1 : (a[1] == "2" || a[1] == "cancel") ? 2 : 0;
        if (!answer) return BadArgs(s, "an alert is answered 1 (OK) or 2 (Cancel)");
        kv::AnswerNextAlert(answer);
        return true;
    }
    long id = 0;
    if (a.size() < 2 || a[0] != "dialog" || !ParseNumber(a[1], &id)) return BadArgs(s, "alert ANSWER or dialog ID ...");
    // The range is checked before the cast to int; a number outside it ends in the same message as
    // an id with no template.
    const DialogTemplate* dialog =
        id >= 1 && id <= 0x7FFF ? w16::RegisteredDialogTemplate(HostGetInstance(), static_cast<int>(id)) : nullptr;
    if (!dialog) return Fail(s, "the host has no dialog " + a[1]);
    // The actions are only collected here. A bad word further on returns before ScriptDialog, so
    // half a script is never queued.
    std::vector<w16::DialogAction> actions;
    for (size_t i = 2; i < a.size(); ++i) {
        const std::string& word = a[i];
        long item = 0;
        size_t equals = word.find('=');
        if (word == "ok") {
            actions.push_back(w16::PressAction(IDOK));
        } else if (word == "cancel") {
            actions.push_back(w16::PressAction(IDCANCEL));
        } else if (word.rfind("png=", 0) == 0 && word.size() > 4) {
            // A picture of the dialog as it stands, its frame included.
            std::string path = ScriptPath(s, word.substr(4));
            // The lambda runs when the dialog is up, long after this step has returned, so it
            // keeps its own copy of the path. Pumping first lets the dialog finish painting before
            // the picture is taken.
            actions.push_back(w16::CallAction([path](HWND shown) {
                w16::PumpMessages();
                if (!w16::SaveWindowPng(shown, path)) std::fprintf(stderr, "kvhost: could not write %s\n", path.c_str());
            }));
        } else if (word.rfind("press=", 0) == 0 && ParseNumber(word.substr(6), &item)) {
            actions.push_back(w16::PressAction(static_cast<int>(item)));
        } else if ((word[0] == '+' || word[0] == '-') && ParseNumber(word.substr(1), &item)) {
            // "+12" checks item 12 and "-12" unchecks it.
            actions.push_back(w16::CheckAction(static_cast<int>(item), word[0] == '+' ? 1 : 0));
        } else if (equals != std::string::npos && ParseNumber(word.substr(0, equals), &item)) {
            // Only the first equals sign divides the word, so "5=a=b" puts "a=b" into item 5. The
            // png= and press= forms are tested earlier, as they contain an equals sign too.
            actions.push_back(w16::SetTextAction(static_cast<int>(item), word.substr(equals + 1)));
        } else {
            return BadArgs(s, "not a dialog action: " + word);
        }
        // These words leave item at 0, which would otherwise be looked up as a control.
        const bool namesAnItem = word != "ok" && word != "cancel" && word.rfind("png=", 0) != 0;
        if (namesAnItem && !HasItem(*dialog, item)) {
            return Fail(s, "dialog " + a[1] + " has no item " + std::to_string(item) + " (" + word + ")");
        }
    }
    w16::ScriptDialog(static_cast<int>(id), actions);
    s.answeredDialogs.push_back(static_cast<int>(id));
    return true;
}

// Does the host's part of an import: detects the type, opens a reference, checks that the media
// can be read, makes a clip and sends it to the active window.
bool StepClip(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.size() != 1) return BadArgs(s, "one media file");
    if (!ActiveWindow(s, &window)) return false;
    std::string path = ScriptPath(s, a[0]);
    if (std::string why = NotAFile(path); !why.empty()) return Fail(s, why);
    TypeCode type = HostDetectFileType(path.c_str());
    if (!type) return Fail(s, "not a media file the host knows: " + path);
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, type);
    MediaInfo media{};
    // Without a reference the path's length decides the reason. The comparison is >= because the
    // terminating NUL needs a byte of the buffer as well.
    HostErr error = !file ? (path.size() >= sizeof(FileSpec::path) ? kErrPathTooLong : kErrFileNotFound)
                          : HostGetMediaInfo(file, &media, 1);
    if (error != kErrNone) {
        if (file) HostReleaseFileRef(file);
        char reason[256];
        // The error number doubles as the index of its text in the string list.
        HostGetIndString(reason, kMediaErrorStrings, error);
        return Fail(s, "the host cannot read " + path + ": " + reason);
    }
    // The times an import gives the file: a still takes the default duration.
    int32_t markers[12];
    kv::NewClipTimes(file, markers);
    ClipId clip = HostCreateClip(file, markers);
    if (!clip) return Fail(s, "the host made no clip of " + path);
    HandlerMessage message{kMsgAddClip, clip, 0, 0, 0};
    HostSendWindowRecordMessage(window, &message);
    HostDisposeClip(clip);  // the window's record holds its own reference
    return true;
}

bool StepList(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (!a.empty()) return BadArgs(s, "no arguments");
    if (!ActiveWindow(s, &window)) return false;
    // The listing starts at the root even when a folder window is active, so it shows the whole
    // tree.
    HWND root = RootOf(window);
    if (!PrintViewLine(root)) return Fail(s, "the window gave no view settings");
    Handle list = WindowList(root);
    if (!list) return Fail(s, "the window did not hand over its list");
    PrintTree(list);
    std::fflush(stdout);
    return true;
}

// The host's save of the step: it wrote the file, or the alert it showed (the reason) in *why.
bool HostWroteLibrary(size_t journalFrom, std::string* why) {
    const std::vector<kv::JournalEntry>& journal = kv::Journal();
    // Only entries from journalFrom on count, so an earlier save cannot pass for this one. If
    // several save alerts came, the last one's text stays in *why; if none came, *why is left
    // alone.
    bool wrote = false;
    for (size_t i = journalFrom; i < journal.size(); ++i) {
        const kv::JournalEntry& e = journal[i];
        if (e.kind == kv::JournalKind::HostCall && e.text == "SaveLibraryWindow") wrote = true;
        if (e.kind == kv::JournalKind::Alert && e.code == kSaveAlertStrings) *why = e.text;
    }
    return wrote;
}

// Fails whenever the library was not written, whether the document had changes or not.
bool StepSave(RunSession& s, const StepArgs& a) {
    HWND window = 0;
    if (a.size() > 1) return BadArgs(s, "at most one path");
    if (!ActiveWindow(s, &window)) return false;
    // Taken before any command is sent, as everything the save writes to the journal has to fall
    // after this mark.
    size_t journalFrom = kv::Journal().size();
    if (a.empty()) {
        HostSendWindowMessage(window, kMsgMenuCommand, kCmdSave, 0, 0, 0);
    } else {
        std::string path = ScriptPath(s, a[0]);
        // The answer is queued first because the dialog comes up while the command below is still
        // running.
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        size_t journalBefore = kv::Journal().size();
        HostSendWindowMessage(window, kMsgMenuCommand, kCmdSaveAs, 0, 0, 0);
        // A script still pending means the dialog never appeared. It is cleared so that it cannot
        // answer a save dialog in a later step.
        if (w16::PendingDialogScripts(kSaveDialog) != 0) {
            w16::ClearDialogScripts();
            return Fail(s, "the window asked for no path");
        }
        if (!SaveDialogTook(s, journalBefore, path)) return false;
    }
    std::string why;
    if (!HostWroteLibrary(journalFrom, &why)) return Fail(s, why.empty() ? "the library was not saved" : why);
    // A second check besides the journal: a window that still calls itself modified has not been
    // saved. The window may have closed by now, hence IsWindow first.
    if (IsWindow(window) && HostSendWindowMessage(window, kMsgIsModified, 0, 0, 0, 0) != 0) {
        return Fail(s, "the library was not saved");
    }
    return true;
}

bool StepPng(RunSession& s, const StepArgs& a) {
    if (a.size() != 1) return BadArgs(s, "one PNG file");
    // Pending paint messages are handled first, so the picture shows the result of the steps
    // before it.
    w16::PumpMessages();
    if (!w16::SaveScreenPng(ScriptPath(s, a[0]))) return Fail(s, "cannot write " + a[0]);
    return true;
}

}  // namespace

// Reads a point starting at word `at` and sets *used to the number of words it took, so the caller
// knows where its own words go on: "row 2" takes 2, "row 2 10 5" takes 4, "100 50" takes 2. Row
// offsets default to 3, 3. On false the error has already been reported.
bool ParsePoint(RunSession& s, const StepArgs& a, size_t at, POINT* point, size_t* used) {
    long x = 0, y = 0;
    if (at < a.size() && a[at] == "row") {
        HWND window = 0;
        long row = 0, dx = 3, dy = 3;
        if (at + 1 >= a.size() || !ParseNumber(a[at + 1], &row)) return BadArgs(s, "row R [DX DY]");
        if (!ActiveWindow(s, &window)) return false;
        if (row < 0 || row >= RowCount(window)) {
            return Fail(s, "no row " + a[at + 1] + " (the window has " + std::to_string(RowCount(window)) + ")");
        }
        *used = 2;
        // The offset is optional, but DX needs DY. A third word that is not a number, such as
        // "right", is left for the caller.
        if (at + 3 < a.size() + 1 && at + 2 < a.size() && ParseNumber(a[at + 2], &dx)) {
            if (at + 3 >= a.size() || !ParseNumber(a[at + 3], &dy)) return BadArgs(s, "row R [DX DY]");
            if (dx < INT16_MIN || dx > INT16_MAX || dy < INT16_MIN || dy > INT16_MAX) {
                return BadArgs(s, "an offset in a row is 16-bit");
            }
            *used = 4;
        }
        RECT rect{};
        if (SendMessage(ListBoxOf(window), LB_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)) ==
            LB_ERR) {
            return Fail(s, "the window shows no row " + a[at + 1]);
        }
        // The rectangle is relative to the list box, so the point is converted to screen
        // coordinates next. A row whose top left is (0, 32) gives (3, 35) with the default offset.
        POINT p{static_cast<int16_t>(rect.left + dx), static_cast<int16_t>(rect.top + dy)};
        ClientToScreen(ListBoxOf(window), &p);
        *point = p;
        return true;
    }
    if (at + 1 >= a.size() || !ParseNumber(a[at], &x) || !ParseNumber(a[at + 1], &y)) return BadArgs(s, "X Y or row R");
    // Checked before the casts below, which would otherwise turn 65536 into 0.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return BadArgs(s, "a screen point is 16-bit");
    *used = 2;
    point->x = static_cast<int16_t>(x);
    point->y = static_cast<int16_t>(y);
    return true;
}

namespace {

// 0xFE is 254, the upper limit that StepInput's error message quotes.
constexpr long kLastVirtualKey = 0xFE;

bool StepInput(RunSession& s, const StepArgs& a) {
    if (a.empty()) return BadArgs(s, "move|press|release|double POINT [right], key|keyup VK, or char C");
    const std::string& kind = a[0];
    std::vector<w16::InputStep> steps;
    if (kind == "move" || kind == "press" || kind == "release" || kind == "double") {
        POINT p{};
        size_t used = 0;
        if (!ParsePoint(s, a, 1, &p, &used)) return false;
        // The first word after the point. In "press row 2 right" the point uses 2 words, so next
        // is 3 and lands on "right"; any word left over after that is an error.
        size_t next = 1 + used;
        int button = 0;
        if (next < a.size() && a[next] == "right") {
            button = 1;
            ++next;
        }
        if (next != a.size()) return BadArgs(s, "unexpected " + a[next]);
        if (kind == "move") steps.push_back(w16::MoveTo(p.x, p.y));
        if (kind == "press") steps.push_back(w16::Press(p.x, p.y, button));
        if (kind == "release") steps.push_back(w16::Release(p.x, p.y, button));
        if (kind == "double") steps.push_back(w16::DoubleClickAt(p.x, p.y));
    } else if ((kind == "key" || kind == "keyup") && a.size() == 2) {
        long key = 0;
        if (!ParseNumber(a[1], &key) || key < 1 || key > kLastVirtualKey) return BadArgs(s, "a virtual key is 1 to 254");
        steps.push_back(kind == "key" ? w16::KeyDownStep(static_cast<int>(key))
                                      : w16::KeyUpStep(static_cast<int>(key)));
    } else if (kind == "char" && a.size() == 2 && a[1].size() == 1) {
        steps.push_back(w16::CharStep(a[1][0]));
    } else {
        return BadArgs(s, "not an input step: " + kind);
    }
    PlayInput(steps);
    return true;
}

// Each entry holds the word a script uses, its arguments for the help text and the function that
// runs it. The argument text should be kept in line with what the function accepts.
const RunStep kSteps[] = {
    {"open", "LIBRARY|PROJECT", StepOpen},
    {"new", "[project [NAME]]", StepNew},
    {"window", "N", StepWindow},
    {"folder", "NAME", StepFolder},
    {"resize", "WIDTH HEIGHT", StepResize},
    {"move", "LEFT TOP", StepMove},
    {"select", "ROW... | none | all", StepSelect},
    {"command", "ID|NAME", StepCommand},
    {"menu", "", StepMenu},
    {"answer", "alert 1|2 | dialog ID [ITEM=TEXT] [+ITEM] [-ITEM] [png=PATH] ok|cancel|press=ITEM", StepAnswer},
    {"clip", "MEDIAFILE", StepClip},
    {"list", "", StepList},
    {"save", "[PATH]", StepSave},
    {"png", "PATH", StepPng},
    {"input", "move|press|release|double X Y|row R [DX DY] [right] | key|keyup VK | char C", StepInput},
};

}  // namespace

// The count comes from the array itself, so a new step needs only its entry. The array lives as
// long as the program, which keeps the returned pointer valid.
StepTable EditSteps() { return {kSteps, sizeof kSteps / sizeof kSteps[0]}; }
