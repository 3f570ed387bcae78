// The menu: the state of every command (message 12) and the commands (13).
#include "support/edit_fixture.h"

#include "core/menu_commands.h"
#include "layout/layout.h"
#include "edits/adding.h"
#include "edits/folders.h"
#include "edits/removing.h"

#include <algorithm>
#include <map>

namespace {

// The candidates for the state table below. An id missing here can't show up in a comparison, so a
// new menu command has to be added here as well as to the rows that enable it. Undo, Paste and
// Save As are listed although no row enables them, which checks that they stay off without a
// snapshot, a clipboard entry or a modified file.
const std::vector<UINT> kModuleCommands = {
    kCmdUndo, kCmdCut, kCmdCopy, kCmdPaste, kCmdClear, kCmdDuplicate, kCmdSelectAll, kCmdRemoveUnusedClips,
    kCmdToggleMark, kCmdOpenClip, kCmdShowInConstruction, kCmdOpenSelection, kCmdSaveAs, kCmdRelinkFiles,
    kCmdClipTiming, kCmdClipSound, kCmdRename, kCmdInsertClip, kCmdOverlayClip, kCmdReplaceClip, kCmdImportProjectFile};

// Adds nothing to EditTest and only gives these tests a suite name of their own. The window, list
// and journal helpers come from the fixture.
class MenuCommandsTest : public EditTest {};

// Each row of the table gets a fresh root window, is filled and selected according to its fields,
// and then has its complete set of enabled commands compared, so a command that is wrongly on
// fails just like one that is wrongly off.
TEST_F(MenuCommandsTest, EveryCommandsStateFollowsTheWindowAndItsSelection) {
    enum class Window { Library, Project, LibraryFolder, ProjectFolder };
    // What is selected when the states are read. The picked entry is appended first and so sits in
    // row 0; TwoClips takes rows 0 and 1.
    enum class Pick { None, OneAvi, OneWave, OneMatte, OneFolder, TwoClips };
    struct Case {
        const char* name;
        Window window;
        Pick pick;
        bool usedInConstruction;
        // Compared element by element, so the order counts. Lists built by with() are sorted by
        // id, and lists written out by hand must be in the order EnabledAmong reports.
        std::vector<UINT> enabled;
    };
    // The commands that come on for any single selected clip. Mark, sound and show-in-construction
    // depend on the kind of clip or the window, so the rows add them one by one.
    const std::vector<UINT> clipCommands = {kCmdCut,        kCmdCopy,          kCmdClear,      kCmdDuplicate,
                                            kCmdOpenClip,   kCmdOpenSelection, kCmdClipTiming, kCmdRename,
                                            kCmdInsertClip, kCmdOverlayClip,   kCmdReplaceClip};
    // Takes the ids by value, so clipCommands itself stays unchanged from row to row. Sorting lets
    // a row name its extra commands in whatever order reads best.
    auto with = [](std::vector<UINT> ids, std::initializer_list<UINT> more) {
        ids.insert(ids.end(), more);
        std::sort(ids.begin(), ids.end());
        return ids;
    };
    // Neighbouring rows differ in few fields, so that a difference in the result can be traced to
    // one of them. The two sound clip rows differ only in usedInConstruction, and only the used
    // one gains kCmdShowInConstruction; a matte gets the mark command but not the sound command, a
    // sound clip the reverse.
    const Case cases[] = {
        {"empty library", Window::Library, Pick::None, false, {}},
        {"empty project", Window::Project, Pick::None, false, {kCmdImportProjectFile}},
        {"library, nothing selected", Window::Library, Pick::None, false, {kCmdSelectAll, kCmdRelinkFiles}},
        {"library, one video clip", Window::Library, Pick::OneAvi, false,
         with(clipCommands, {kCmdSelectAll, kCmdToggleMark, kCmdShowInConstruction, kCmdRelinkFiles, kCmdClipSound})},
        {"project, one sound clip unused", Window::Project, Pick::OneWave, false,
         with(clipCommands,
              {kCmdSelectAll, kCmdRemoveUnusedClips, kCmdRelinkFiles, kCmdClipSound, kCmdImportProjectFile})},
        {"project, one sound clip used", Window::Project, Pick::OneWave, true,
         with(clipCommands, {kCmdSelectAll, kCmdRemoveUnusedClips, kCmdShowInConstruction, kCmdRelinkFiles,
                             kCmdClipSound, kCmdImportProjectFile})},
        {"library, one matte", Window::Library, Pick::OneMatte, false,
         with(clipCommands, {kCmdSelectAll, kCmdToggleMark, kCmdShowInConstruction, kCmdRelinkFiles})},
        {"library, one folder", Window::Library, Pick::OneFolder, false,
         {kCmdCut, kCmdCopy, kCmdClear, kCmdDuplicate, kCmdSelectAll, kCmdOpenSelection, kCmdRelinkFiles, kCmdRename}},
        {"library, two clips", Window::Library, Pick::TwoClips, false,
         {kCmdCut, kCmdCopy, kCmdClear, kCmdDuplicate, kCmdSelectAll, kCmdOpenSelection, kCmdRelinkFiles}},
        // A library's folder window is part of the library: no kCmdRemoveUnusedClips, and kCmdShowInConstruction
        // without asking the construction window.
        {"library folder window, one matte", Window::LibraryFolder, Pick::OneMatte, false,
         with(clipCommands, {kCmdSelectAll, kCmdToggleMark, kCmdShowInConstruction, kCmdRelinkFiles})},
        {"project folder window, one matte", Window::ProjectFolder, Pick::OneMatte, false,
         with(clipCommands,
              {kCmdSelectAll, kCmdRemoveUnusedClips, kCmdToggleMark, kCmdRelinkFiles, kCmdImportProjectFile})},
    };
    std::string avi = MakeAvi("shot.avi");
    std::string wave = MakeWave("sound.wav");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool project = c.window == Window::Project || c.window == Window::ProjectFolder;
        HWND root = project ? OpenProject() : OpenLibrary();
        // A modified file would turn Save As on, and no row expects that.
        HostSetFileModified(Instance(root)->fileRef, 0);
        HWND window = root;
        Handle list = Instance(root)->items;
        if (c.window == Window::LibraryFolder || c.window == Window::ProjectFolder) {
            // The folder is record 0 of a fresh root, which is why OpenFolder is given index 0.
            // The entries of the case then go into the folder's list instead of the root's.
            list = AppendFolder(Instance(root)->items, "inner");
            Refill(root);
            window = OpenFolder(root, Instance(root)->items, 0);
        }
        // The name of the case steers the test: a name containing "empty" leaves the list without
        // entries. Don't use that word for a case that needs rows.
        bool filled = std::string(c.name).find("empty") == std::string::npos;
        ClipId used = 0;
        if (filled) {
            switch (c.pick) {
            case Pick::OneAvi:
                used = MakeClip(avi, kTypeAVIV);
                AppendClip(list, used);
                break;
            case Pick::OneWave:
                used = MakeClip(wave, kTypeWAVE);
                AppendClip(list, used);
                break;
            case Pick::OneFolder:
                AppendFolder(list, "folder");
                break;
            case Pick::None:
            case Pick::OneMatte:
            case Pick::TwoClips:
                break;
            }
            // Cases that made no clip above get a matte here, so the matte is row 0 for None,
            // OneMatte and TwoClips, but row 1 after the folder of OneFolder. With "other"
            // appended next, every filled list has at least two rows, and selecting one is never
            // the same as selecting all.
            used = used ? used : AppendNamed(list, "matte");
            AppendNamed(list, "other");
        }
        if (c.usedInConstruction) kv::SetClipUsed(used, 1);
        // The entries were put straight into the list, so the window has to be refilled before its
        // rows can be selected.
        Refill(window);
        if (c.pick == Pick::TwoClips) {
            SelectRows(window, {0, 1});
        } else if (c.pick != Pick::None) {
            SelectRows(window, {0});
        }
        EXPECT_EQ(EnabledAmong(window, kModuleCommands), c.enabled);
        // Takes back the usage set for this case before the next one runs. For the empty cases the
        // id is still 0.
        kv::SetClipUsed(used, 0);
        HostCloseWindow(root);
    }
}

// The editor is simulated: a plain edit control is hooked into the window's instance by hand,
// without going through whatever normally starts editing.
TEST_F(MenuCommandsTest, TheEditorMakesTheEditCommandsActOnItsText) {
    HWND window = OpenLibrary();
    AppendNamed(Instance(window)->items, "clip");
    Refill(window);
    HWND editor = CreateWindow("edit", "", WS_CHILD, 0, 0, 50, 20, window, 0, 0, nullptr);
    // Both fields are set together, the flag and the handle of the control that the edit commands
    // are to act on.
    Instance(window)->editing = 1;
    Instance(window)->editWindow = editor;
    // No row is selected, yet Cut, Copy, Paste and Clear are on because an editor is active.
    // Duplicate is asked about as well and must be missing from the answer.
    EXPECT_EQ(EnabledAmong(window, {kCmdCut, kCmdCopy, kCmdPaste, kCmdClear, kCmdDuplicate, kCmdSelectAll}),
              (std::vector<UINT>{kCmdCut, kCmdCopy, kCmdPaste, kCmdClear, kCmdSelectAll}));
    EXPECT_EQ(Command(window, kCmdSelectAll), 0);
    EXPECT_TRUE(SelectedRows(window).empty()) << "select all does nothing while editing";
    // Unhooks the editor before it is destroyed, so the instance isn't left holding the handle of
    // a window that is gone.
    Instance(window)->editing = 0;
    Instance(window)->editWindow = 0;
    DestroyWindow(editor);
}

TEST_F(MenuCommandsTest, WhileEditingClearAndUndoActOnTheEditorsText) {
    HWND window = OpenLibrary();
    AppendNamed(Instance(window)->items, "clip");
    Refill(window);
    HWND editor = CreateWindow("edit", "", WS_CHILD, 0, 0, 80, 20, window, 0, 0, nullptr);
    SetWindowText(editor, "a comment");
    Instance(window)->editing = 1;
    Instance(window)->editWindow = editor;
    // The range is packed into one long, start 0 in the low word and end 2 in the high word. That
    // selects "a ", so Clear turns "a comment" into "comment".
    SendMessage(editor, EM_SETSEL, 0, MAKELONG(0, 2));
    Command(window, kCmdClear);
    char text[32];
    GetWindowText(editor, text, sizeof text);
    EXPECT_STREQ(text, "comment");
    EXPECT_EQ(RecordCount(Instance(window)->items), 1) << "the entry stays";
    // Emptied here so that the naming message examined below can only come from the state query
    // that follows.
    kv::ClearJournal();
    EXPECT_EQ(EnabledAmong(window, {kCmdUndo}), std::vector<UINT>{kCmdUndo});
    auto named = kv::JournalMessages(kTypeHIDE, kMsgUndoName);
    ASSERT_FALSE(named.empty());
    EXPECT_EQ(named[0].p[0], 0) << "the editor's undo has no kind";
    // Undo goes to the control's own text undo and brings back the two deleted characters. The
    // list was not changed and has nothing to restore.
    Command(window, kCmdUndo);
    GetWindowText(editor, text, sizeof text);
    EXPECT_STREQ(text, "a comment");
    Instance(window)->editing = 0;
    Instance(window)->editWindow = 0;
    DestroyWindow(editor);
}

// Follows one deletion through the menu: nothing to undo, then Undo, then Redo. The host is told
// the kind of the snapshot each time the menu state is worked out.
TEST_F(MenuCommandsTest, UndoIsNamedAfterTheSnapshotAndModifiedDocumentsCanBeSaved) {
    HWND window = OpenLibrary();
    AppendNamed(Instance(window)->items, "clip");
    Refill(window);
    HostSetFileModified(Instance(window)->fileRef, 0);
    // Baseline: no snapshot has been taken and the file was just marked unmodified, so both
    // commands are off. After the Clear below both must be on, since it takes a snapshot and
    // modifies the file.
    EXPECT_EQ(EnabledAmong(window, {kCmdUndo, kCmdSaveAs}), std::vector<UINT>{});
    SelectRows(window, {0});
    Command(window, kCmdClear);  // Clear
    kv::ClearJournal();
    EXPECT_EQ(EnabledAmong(window, {kCmdUndo, kCmdSaveAs}), (std::vector<UINT>{kCmdUndo, kCmdSaveAs}));
    auto named = kv::JournalMessages(kTypeHIDE, kMsgUndoName);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].p[0], 1);  // a deletion without folders
    Command(window, kCmdUndo);
    kv::ClearJournal();
    // Runs the menu update directly. The journal was emptied after the Undo, so the single naming
    // message expected next comes from this call.
    kv::UpdateMenuState();
    named = kv::JournalMessages(kTypeHIDE, kMsgUndoName);
    ASSERT_EQ(named.size(), 1u);
    // The same kind 1 as before, now with the top bit set to mark a redo. The cast is needed
    // because the journal holds the value as a signed 16-bit number: 0x8001 reads back as -32767,
    // not 32769.
    EXPECT_EQ(named[0].p[0], static_cast<int16_t>(0x8001)) << "the next Undo re-does";
    char text[64];
    GetMenuString(GetMenu(HostGetFrameWindow()), kCmdUndo, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "&Redo Delete") << "the host names the command after the snapshot";
}

TEST_F(MenuCommandsTest, TheMarkCommandTogglesAndShowsItsCheck) {
    HWND window = OpenLibrary();
    ClipId clip = MakeClip(MakeAvi("shot.avi"), kTypeAVIV);
    AppendClip(Instance(window)->items, clip);
    Refill(window);
    SelectRows(window, {0});
    // Called only to bring the menu state up to date, which is why the result is dropped. StateOf
    // then reads the check mark, and the same call is needed again after the toggle.
    EnabledAmong(window, {});
    EXPECT_FALSE(StateOf(kCmdToggleMark).checked);
    EXPECT_EQ(Command(window, kCmdToggleMark), 1);
    EXPECT_EQ(HostGetClipMark(clip), 1);
    EXPECT_EQ(Sent(kTypeHIDE, kMsgClipMarkChanged), 1u);
    EnabledAmong(window, {});
    EXPECT_TRUE(StateOf(kCmdToggleMark).checked);
    Command(window, kCmdToggleMark);
    EXPECT_EQ(HostGetClipMark(clip), 0);
}

// Runs each command twice, without and with a selection. The first run must send nothing, the
// second exactly one message that carries the clip.
TEST_F(MenuCommandsTest, ClipCommandsHandTheSelectedClipToTheHost) {
    struct Case {
        uint16_t command;
        TypeCode handler;
        int32_t code;
        // What the command itself returns, which says nothing about whether the message went out:
        // kCmdClipSound returns 0 and its message is still expected once.
        int16_t result;
    };
    const Case cases[] = {
        {kCmdOpenClip, kTypeHIDE, kMsgOpenClip, 1},
        {kCmdShowInConstruction, kTypeCOMP, kMsgShowClip, 1},
        {kCmdClipTiming, kTypeHIDE, kMsgClipTiming, 1},
        {kCmdClipSound, kTypeHIDE, kMsgClipSound, 0},
        {kCmdRename, kTypeHIDE, kMsgRenameClip, 1},
        {kCmdInsertClip, kTypeCOMP, kMsgInsertClip, 0},
        {kCmdOverlayClip, kTypeCOMP, kMsgOverlayClip, 0},
        {kCmdReplaceClip, kTypeCOMP, kMsgReplaceClip, 0},
    };
    HWND window = OpenLibrary();
    ClipId clip = AppendNamed(Instance(window)->items, "clip");
    Refill(window);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        SelectRows(window, {});
        kv::ClearJournal();
        Command(window, c.command);
        EXPECT_TRUE(kv::JournalMessages(c.handler, c.code).empty()) << "nothing without a selection";
        SelectRows(window, {0});
        EXPECT_EQ(Command(window, c.command), c.result);
        auto sent = kv::JournalMessages(c.handler, c.code);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].p[0], clip);
        // Only the timing message is checked for a second value, the frame rate of the window that
        // sent it.
        if (c.code == kMsgClipTiming) {
            EXPECT_EQ(sent[0].p[1], Instance(window)->frameRate);
        }
    }
    // Cut down to 16 bits this value would be kCmdOpenClip, and row 0 is still selected from the
    // last case. The 0 therefore shows that the whole value is compared and not just its low word.
    EXPECT_EQ(HostSendWindowMessage(window, kMsgMenuCommand, 0x10000 | kCmdOpenClip, 0, 0, 0), 0)
        << "high bits set: no command";
}

TEST_F(MenuCommandsTest, CutInOneWindowAndPasteInAnotherMovesEntriesFoldersIncluded) {
    HWND source = OpenLibrary();
    HWND target = OpenLibrary();
    Handle folder = AppendFolder(Instance(source)->items, "reel");
    AppendNamed(folder, "inside");
    AppendNamed(Instance(source)->items, "loose");
    AppendNamed(Instance(source)->items, "stays");
    Refill(source);
    SelectRows(source, {0, 1});
    // The answer has to be queued before the command, because the alert is raised and answered
    // inside the Cut call.
    AnswerAlert(1);  // the folder confirmation
    EXPECT_EQ(Command(source, kCmdCut), 1);
    EXPECT_EQ(Names(Instance(source)->items), std::vector<std::string>{"stays"});
    EXPECT_NE(HostGetItemScrap(), 0u);
    // The target window has had no edit of its own, so Paste is on there only because of what was
    // cut in the other window.
    EXPECT_EQ(EnabledAmong(target, {kCmdPaste}), std::vector<UINT>{kCmdPaste});
    EXPECT_EQ(Command(target, kCmdPaste), 1);
    Handle pasted = Instance(target)->items;
    // The folder was first in the source but comes second here, which matches the order of the
    // names, loose before reel. Names puts folders in brackets.
    EXPECT_EQ(Names(pasted), (std::vector<std::string>{"loose", "[reel]"}));
    EXPECT_EQ(Names(Record(pasted, 1).subItems), std::vector<std::string>{"inside"});
    EXPECT_EQ(RowCount(target), 2);
    kv::ClearClipboard();
}

TEST_F(MenuCommandsTest, DuplicateOfASelectionWithAFolderCopiesItAndCannotBeUndone) {
    HWND window = OpenLibrary();
    Handle folder = AppendFolder(Instance(window)->items, "reel");
    ClipId inside = AppendNamed(folder, "inside");
    Refill(window);
    SelectRows(window, {0});
    kv::ClearJournal();
    EXPECT_EQ(Command(window, kCmdDuplicate), 0);
    Handle list = Instance(window)->items;
    ASSERT_EQ(Names(list), (std::vector<std::string>{"[reel]", "[reel]"}));
    // Both records are read out so their contents can be compared. Which of the two is the copy is
    // left open, hence the "either one" check on the original clip below.
    ListItem a = Record(list, 0);
    ListItem b = Record(list, 1);
    // The unary plus makes a temporary from each field, so the macro's reference parameters bind
    // to that value and not to the field itself.
    EXPECT_NE(+a.subItems, +b.subItems);
    ClipId first = Record(a.subItems, 0).clipId;
    ClipId second = Record(b.subItems, 0).clipId;
    EXPECT_TRUE(first == inside || second == inside);
    EXPECT_NE(first, second) << "the copy holds a new clip";
    EXPECT_EQ(Instance(window)->undoItems, 0u) << "a folder in the selection drops the snapshot";
    // At least two: the exact number of drop messages is not fixed here, unlike the selection-free
    // run below, which must send none.
    EXPECT_GE(Sent(kTypeHIDE, kMsgDropAllUndo), 2u);
    SelectRows(window, {});
    kv::ClearJournal();
    EXPECT_EQ(Command(window, kCmdDuplicate), 0);
    EXPECT_EQ(Sent(kTypeHIDE, kMsgDropAllUndo), 0u) << "no selection: no snapshot";
}

TEST_F(MenuCommandsTest, PasteOfAFolderIsUndoneAndLeavesNothingBehind) {
    HWND window = OpenLibrary();
    Handle folder = AppendFolder(Instance(window)->items, "reel");
    AppendFolder(folder, "inner");
    AppendNamed(Instance(window)->items, "loose");
    Refill(window);
    SelectRows(window, {0, 1});
    Command(window, kCmdCopy);
    Command(window, kCmdPaste);
    // Copy and Paste in the same window doubles both entries, and the result is in name order.
    // Undo below must bring back the earlier order, with the folder first, and not merely the
    // earlier count.
    EXPECT_EQ(Names(Instance(window)->items), (std::vector<std::string>{"loose", "loose", "[reel]", "[reel]"}));
    EXPECT_EQ(Instance(window)->undoAction, 17);
    Command(window, kCmdUndo);
    EXPECT_EQ(Names(Instance(window)->items), (std::vector<std::string>{"[reel]", "loose"}));
    // The window and the clipboard both still hold entries at this point, so both are emptied
    // before the leak report is compared with the fixture's baseline.
    HostCloseWindow(window);
    kv::ClearClipboard();
    EXPECT_EQ(kv::LeakReport(baseline_), "") << "the pasted folders' names go with the snapshot";
}

// One level of undo that works as a toggle: the first Undo restores the list from before the
// Clear, the second returns to the list after it.
TEST_F(MenuCommandsTest, TwoUndosGiveBackTheChangedList) {
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    AppendNamed(list, "a");
    AppendNamed(list, "b");
    AppendNamed(list, "c");
    Refill(window);
    SelectRows(window, {1});
    Command(window, kCmdClear);
    std::vector<std::string> changed = {"a", "c"};
    ASSERT_EQ(Names(list), changed);
    // Read after the Clear, when the next Undo would still undo. Two undos must leave the flag at
    // this same value.
    uint16_t redo = Instance(window)->undoRedo;
    Command(window, kCmdUndo);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(RowCount(window), 3);
    Command(window, kCmdUndo);
    EXPECT_EQ(Names(list), changed);
    EXPECT_EQ(RowCount(window), 2);
    EXPECT_EQ(Instance(window)->undoRedo, redo);
    // Undo has to change the contents behind the handle and not replace the handle. This test and
    // others keep using the copy in list after an undo.
    EXPECT_EQ(Instance(window)->items, list) << "the list handle stays";
}

TEST_F(MenuCommandsTest, UndoInAFolderWindowIsSeenFromItsParent) {
    struct Case {
        bool project;
    };
    for (Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.project ? "project" : "library");
        HWND root = c.project ? OpenProject() : OpenLibrary();
        Handle folder = AppendFolder(Instance(root)->items, "reel");
        AppendNamed(folder, "one");
        AppendNamed(folder, "two");
        Refill(root);
        HWND folderWindow = OpenFolder(root, Instance(root)->items, 0);
        Refill(folderWindow);
        SelectRows(folderWindow, {0});
        Command(folderWindow, kCmdClear);
        ASSERT_EQ(Names(Record(Instance(root)->items, 0).subItems), std::vector<std::string>{"two"});
        kv::ClearJournal();
        Command(folderWindow, kCmdUndo);
        // Goes through the root's record again instead of using the old folder handle, because the
        // point is that the parent sees the folder's restored list.
        EXPECT_EQ(Names(Record(Instance(root)->items, 0).subItems), (std::vector<std::string>{"one", "two"}));
        EXPECT_EQ(RowCount(folderWindow), 2);
        // Only an undo in a project is reported to the construction, and exactly once. A library's
        // undo must not reach it.
        EXPECT_EQ(Sent(kTypeCOMP, kMsgUndoDone), c.project ? 1u : 0u);
        HostCloseWindow(root);
    }
}

// The snapshot records the folder as open, and its window is gone by the time of the Undo. The
// restored record must come back closed, without the dead window handle.
TEST_F(MenuCommandsTest, AnUndoneFolderWhoseWindowClosedBecomesAClosedFolder) {
    // A host that keeps snapshots when a window closes.
    kv::SetHandlerAnswer(kTypeHIDE, kMsgDropAllUndo, 0);
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    Handle folder = AppendFolder(list, "reel");
    AppendNamed(folder, "inside");
    AppendNamed(list, "extra");
    Refill(window);
    HWND folderWindow = OpenFolder(window, list, 0);
    // Moved before the snapshot is taken, so that 33 is a value the restored record can be
    // recognised by.
    HostMoveWindow(folderWindow, 33, 44, 0);
    SelectRows(window, {1});
    Command(window, kCmdClear);  // Clear "extra": the snapshot holds the open folder
    ASSERT_NE(Instance(window)->undoItems, 0u);
    HostCloseWindow(folderWindow);
    ASSERT_FALSE(IsWindow(folderWindow));
    Command(window, kCmdUndo);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"[reel]", "extra"}));
    ListItem restored = Record(list, 0);
    EXPECT_EQ(+restored.kind, kKindFolder);
    EXPECT_EQ(+restored.folderWindow, 0);
    EXPECT_EQ(+restored.windowLeft, 33) << "the placement is kept";

    // The folder works as any other: it opens, takes a clip dropped on its row and closes.
    HWND reopened = 0;
    ASSERT_TRUE(OpenFolderWindow(restored.subItems, &reopened, window));
    ClipId dropped = NamedClip("dropped");
    const WindowInstance* shown = Instance(window);
    // Aims inside row 0, the folder: 5 pixels to the right of the thumbnail and 5 below the top of
    // the list area.
    POINT onFolder{static_cast<int16_t>(shown->thumbWidth + 5), static_cast<int16_t>(ListArea(window, shown).top + 5)};
    // The drop message takes its point in screen coordinates, packed as x and y into one long.
    ClientToScreen(window, &onFolder);
    constexpr intptr_t kClipData = 0x01;
    HostSendWindowMessage(window, kMsgClipDrop, MAKELONG(onFolder.x, onFolder.y), dropped, 0, kClipData);
    // The test gives up its own clip at once. The entry must still be in the folder afterwards,
    // under its name.
    HostDisposeClip(dropped);
    EXPECT_EQ(Names(Record(list, 0).subItems), (std::vector<std::string>{"dropped", "inside"}));
    // Closing the reopened window has to turn the record back into a closed folder, as for a
    // folder that never went through an undo.
    HostCloseWindow(reopened);
    EXPECT_EQ(+Record(list, 0).kind, kKindFolder);
    Command(window, kCmdUndo);  // the drop took its own snapshot of the root's list
    EXPECT_EQ(Names(list), (std::vector<std::string>{"[reel]", "extra"}));
    EXPECT_EQ(+Record(list, 0).kind, kKindFolder);
}

// The reverse of the test before: the folder is closed in the snapshot and opened afterwards. Undo
// replaces the record that the window belongs to, so the window has to close with it.
TEST_F(MenuCommandsTest, AFolderOpenedAfterTheSnapshotClosesWhenUndoTakesItsRecordAway) {
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    Handle folder = AppendFolder(list, "reel");
    AppendNamed(folder, "inside");
    AppendNamed(list, "extra");
    Refill(window);
    SelectRows(window, {1});
    Command(window, kCmdClear);
    HWND opened = 0;
    ASSERT_TRUE(OpenFolderWindow(folder, &opened, window));
    Command(window, kCmdUndo);
    EXPECT_FALSE(IsWindow(opened));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"[reel]", "extra"}));
    EXPECT_EQ(Names(Record(list, 0).subItems), std::vector<std::string>{"inside"});
    // The second Undo removes "extra" again, which shows that closing the window did not use up
    // the snapshot.
    Command(window, kCmdUndo);
    EXPECT_EQ(Names(list), std::vector<std::string>{"[reel]"});
}

// Checks which questions a Clear asks, in which order, and what remains of the list and the
// snapshot after each answer.
TEST_F(MenuCommandsTest, DeletionsAskBeforeUsedClipsAndFoldersGo) {
    struct Case {
        const char* name;
        bool project;
        bool folder;  // select the folder (holding a used clip) instead of the used clip
        std::vector<int> answers;
        // The alert numbers in the order they must appear. For a used clip inside a project folder
        // that is 1, then 58; answering 2 to the second still cancels the whole deletion.
        std::vector<int16_t> asked;
        bool removed;
        // Separate from removed, because deleting a folder goes through but leaves no snapshot to
        // undo it with.
        bool snapshot;
    };
    const Case cases[] = {
        {"used clip, OK", true, false, {1}, {1}, true, true},
        {"used clip, Cancel", true, false, {2}, {1}, false, false},
        {"folder, OK and OK", true, true, {1, 1}, {1, 58}, true, false},
        {"folder, OK and Cancel", true, true, {1, 2}, {1, 58}, false, false},
        {"library folder, OK", false, true, {1}, {58}, true, false},
        {"library clip", false, false, {}, {}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window = c.project ? OpenProject() : OpenLibrary();
        Handle list = Instance(window)->items;
        Handle folder = AppendFolder(list, "reel");
        ClipId inner = AppendNamed(folder, "inner");
        ClipId top = AppendNamed(list, "top");
        // Both clips are marked used in the library cases too. That is what shows that a library
        // doesn't ask about used clips: "library clip" expects no alert at all.
        kv::SetClipUsed(inner, 1);
        kv::SetClipUsed(top, 1);
        Refill(window);
        SelectRows(window, {c.folder ? 0 : 1});
        // Queued in order before the Clear, one answer for each alert the case expects.
        for (int answer : c.answers) AnswerAlert(answer);
        kv::ClearJournal();
        Command(window, kCmdClear);
        std::vector<int16_t> asked;
        for (const kv::JournalEntry& e : kv::Journal()) {
            // The journal holds other entries as well, so only alerts from this string list are
            // collected.
            if (e.kind == kv::JournalKind::Alert && e.code == kAlertStrings)
                asked.push_back(static_cast<int16_t>(e.p[0]));
        }
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(RecordCount(list), c.removed ? 1 : 2);
        EXPECT_EQ(Instance(window)->undoItems != 0, c.snapshot);
        if (c.removed && c.project) {
            auto deleted = kv::JournalMessages(kTypeCOMP, kMsgClipDeleted);
            ASSERT_EQ(deleted.size(), 1u);
            EXPECT_EQ(deleted[0].p[0], c.folder ? inner : top);
            // The closing notice comes with the deletion of a clip but not with that of a folder,
            // although the clip inside the folder is still reported as deleted.
            EXPECT_EQ(Sent(kTypeCOMP, kMsgDeletionDone), c.folder ? 0u : 1u);
        }
        if (!c.project) {
            // The rows still ask for their marks when they are drawn; the deletion itself asks nothing.
            for (const kv::JournalEntry& e : kv::JournalMessages(kTypeCOMP, kMsgHoldsClip)) EXPECT_NE(e.p[0], inner);
            EXPECT_EQ(Sent(kTypeCOMP, kMsgClipDeleted), 0u);
        }
        kv::SetClipUsed(inner, 0);
        kv::SetClipUsed(top, 0);
        HostCloseWindow(window);
    }
}

// Covers three levels in one run: the root's list, a closed folder and a folder with an open
// window. Even the folder "empty", which holds nothing, has to survive.
TEST_F(MenuCommandsTest, RemovingUnusedClipsKeepsUsedOnesAndEveryFolder) {
    HWND window = OpenProject();
    Handle list = Instance(window)->items;
    Handle open = AppendFolder(list, "open");
    Handle closed = AppendFolder(list, "closed");
    Handle empty = AppendFolder(closed, "empty");
    (void)empty;
    ClipId usedTop = AppendNamed(list, "used top");
    AppendNamed(list, "unused top");
    ClipId usedDeep = AppendNamed(closed, "used deep");
    AppendNamed(closed, "unused deep");
    AppendNamed(open, "unused open");
    ClipId usedOpen = AppendNamed(open, "used open");
    for (ClipId clip : {usedTop, usedDeep, usedOpen}) kv::SetClipUsed(clip, 1);
    Refill(window);
    HWND openWindow = OpenFolder(window, list, 0);
    Refill(openWindow);
    EXPECT_EQ(Command(window, kCmdRemoveUnusedClips), 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"[open]", "[closed]", "used top"}));
    EXPECT_EQ(Names(closed), (std::vector<std::string>{"[empty]", "used deep"}));
    EXPECT_EQ(Names(open), std::vector<std::string>{"used open"});
    // The clip left the list of an open folder, so that folder's window must have dropped the row
    // as well.
    EXPECT_EQ(RowCount(openWindow), 1);
    EXPECT_EQ(Instance(window)->undoAction, 1);
    for (ClipId clip : {usedTop, usedDeep, usedOpen}) kv::SetClipUsed(clip, 0);
}

TEST_F(MenuCommandsTest, RemovingUnusedClipsFromALibrarysFolderWindowLeavesTheProjectAlone) {
    HWND project = OpenProject();
    AppendNamed(Instance(project)->items, "unused");
    Refill(project);
    HWND library = OpenLibrary();
    AppendNamed(AppendFolder(Instance(library)->items, "reel"), "inside");
    Refill(library);
    HWND folderWindow = OpenFolder(library, Instance(library)->items, 0);
    Refill(folderWindow);
    // The command is sent although the menu has it off, so the handler itself must do nothing. The
    // open project is there to show that the command doesn't fall through to it.
    for (HWND window : {library, folderWindow}) {
        EXPECT_EQ(EnabledAmong(window, {kCmdRemoveUnusedClips}), std::vector<UINT>{});
        Command(window, kCmdRemoveUnusedClips);
        EXPECT_EQ(Names(Instance(project)->items), std::vector<std::string>{"unused"});
    }
    EXPECT_EQ(Names(Instance(folderWindow)->items), std::vector<std::string>{"inside"});
}

TEST_F(MenuCommandsTest, ClipsOfAGoneFileLeaveEveryClosedListOpenFoldersAreLeftToTheirWindows) {
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    std::string path = MakeAvi("gone.avi");
    ClipId a = MakeClip(path, kTypeAVIV);
    Handle closed = AppendFolder(list, "closed");
    Handle open = AppendFolder(list, "open");
    // The same clip goes into the root and both folders, so one notice about its file concerns all
    // three lists.
    AppendClip(list, a);
    AppendClip(closed, a);
    AppendClip(open, a);
    AppendNamed(list, "kept");
    Refill(window);
    HWND openWindow = OpenFolder(window, list, 1);
    Refill(openWindow);
    HostSendWindowMessage(window, kMsgFileClipsGone, HostGetClipFile(a), 0, 0, 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"[closed]", "[open]", "kept"}));
    EXPECT_EQ(RecordCount(closed), 0);
    // The root's pass skips the folder that has a window open. Its entry stays until that window
    // gets the notice itself, further down.
    EXPECT_EQ(RecordCount(open), 1);
    EXPECT_EQ(RowCount(window), 3);
    HostSendWindowMessage(openWindow, kMsgFileClipsGone, HostGetClipFile(a), 0, 0, 0);
    EXPECT_EQ(RecordCount(open), 0);
}

TEST_F(MenuCommandsTest, NewFolderAndRenameGoThroughTheNameDialog) {
    HWND window = OpenLibrary();
    // Scripted before the command, because the dialog opens and closes within the call. Pressing
    // OK without typing accepts the suggested name.
    w16::ScriptDialog(kNameDialog, {w16::PressAction(IDOK)});
    EXPECT_EQ(Command(window, kCmdNewFolder), 0);
    EXPECT_EQ(Names(Instance(window)->items),
              std::vector<std::string>{"[" + IndString(kTextStrings, kUntitledName) + "]"});
    // Opened before the rename so that the title of a folder window already on screen can be
    // checked as well as the name in the list.
    HWND folderWindow = OpenFolder(window, Instance(window)->items, 0);
    SelectRows(window, {0});
    w16::ScriptDialog(kNameDialog, {w16::SetTextAction(kNameDialogField, "Reel 2"), w16::PressAction(IDOK)});
    EXPECT_EQ(Command(window, kCmdRename), 1);
    EXPECT_EQ(Names(Instance(window)->items), std::vector<std::string>{"[Reel 2]"});
    EXPECT_STREQ(Instance(folderWindow)->folderTitle, "Reel 2");
    // Cancel must leave no half-made folder behind, so the count stays at 1.
    w16::ScriptDialog(kNameDialog, {w16::PressAction(IDCANCEL)});
    Command(window, kCmdNewFolder);
    EXPECT_EQ(RecordCount(Instance(window)->items), 1);
}

TEST_F(MenuCommandsTest, OpenSelectionOpensFoldersAndHandsClipsToTheHost) {
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    AppendFolder(list, "reel");
    ClipId clip = AppendNamed(list, "clip");
    Refill(window);
    SelectRows(window, {0, 1});
    EXPECT_EQ(Command(window, kCmdOpenSelection), 1);
    // Opening is visible in the record itself: its kind changes from a closed to an open folder.
    // The clip in row 1 takes the other path and goes to the host in a single message.
    EXPECT_EQ(+Record(list, 0).kind, kKindOpenFolder);
    auto shown = kv::JournalMessages(kTypeHIDE, kMsgShowInClipWindow);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].p[0], clip);
    EXPECT_EQ(kv::ClipViewerClip(), clip) << "the host shows the clip in its viewer";
    kv::CloseClipViewer();
}

TEST_F(MenuCommandsTest, SaveCommandsOfAFolderWindowAreCarriedOutByItsRoot) {
    HWND window = OpenLibrary();
    AppendFolder(Instance(window)->items, "reel");
    Refill(window);
    HWND folderWindow = OpenFolder(window, Instance(window)->items, 0);
    // Canned answers keep the test to what is sent: who carries out the save and for which
    // document.
    kv::SetHandlerAnswer(kTypeHIDE, kMsgSave, 0);
    kv::SetHandlerAnswer(kTypeHIDE, kMsgSaveAs, 0);
    kv::ClearJournal();
    EXPECT_EQ(Command(folderWindow, kCmdSave), 1);
    EXPECT_EQ(Command(folderWindow, kCmdSaveAs), 1);
    auto save = kv::JournalMessages(kTypeHIDE, kMsgSave);
    auto saveAs = kv::JournalMessages(kTypeHIDE, kMsgSaveAs);
    ASSERT_EQ(save.size(), 1u);
    ASSERT_EQ(saveAs.size(), 1u);
    // The command was given to the folder window, but the file must be the root's.
    EXPECT_EQ(save[0].p[1], Instance(window)->fileRef);
    EXPECT_EQ(save[0].p[2], window) << "the root hands its own document";
}

TEST_F(MenuCommandsTest, RevealShowsTheClipSelectedInTheWindowOfItsFolder) {
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    Handle folder = AppendFolder(list, "reel");
    AppendNamed(folder, "a");
    ClipId wanted = AppendNamed(folder, "b");
    AppendNamed(list, "top");
    Refill(window);
    // "top" is selected first, so that the empty selection checked at the end proves the root's
    // selection was cleared and not just never made.
    SelectRows(window, {1});
    HostSendWindowMessage(window, kMsgShowClip, wanted, 0, 0, 0);
    ListItem record = Record(list, 0);
    ASSERT_EQ(+record.kind, kKindOpenFolder);
    // The folder was closed before the message, so its window was opened by it. Row 1 is "b", the
    // wanted clip.
    EXPECT_EQ(SelectedRows(record.folderWindow), std::vector<int>{1});
    EXPECT_TRUE(SelectedRows(window).empty());
}

}  // namespace

namespace {

// The handler messages of the journal, as "HIDE 105"-like words, in order.
std::vector<std::string> MessagesSent() {
    std::vector<std::string> out;
    // Alerts and handler messages are collected in one pass, so their order relative to each other
    // is kept. Other kinds of entry are skipped.
    for (const kv::JournalEntry& e : kv::Journal()) {
        if (e.kind == kv::JournalKind::Alert) out.push_back("alert " + std::to_string(e.p[0]));
        if (e.kind != kv::JournalKind::HandlerMessage) continue;
        // A handler outside these three becomes "?" and still takes its place in the list, so an
        // unexpected message makes a comparison fail and doesn't go unnoticed.
        std::string name = e.handler == kTypeHIDE   ? "HIDE"
                           : e.handler == kTypeCOMP ? "COMP"
                           : e.handler == kTypeSTAT ? "STAT"
                                                    : "?";
        out.push_back(name + " " + std::to_string(e.code));
    }
    return out;
}

class MenuJournalTest : public EditTest {};

// Compares the complete sequence, so an extra, missing or swapped message fails the test.
TEST_F(MenuJournalTest, ClearingAUsedClipTellsTheHostInOrder) {
    HWND window = OpenProject();
    ClipId used = AppendNamed(Instance(window)->items, "used");
    kv::SetClipUsed(used, 1);
    Refill(window);
    SelectRows(window, {0});
    AnswerAlert(1);
    // Redrawing is turned off to keep painting, which sends messages of its own, out of the
    // journal. It comes before the journal is emptied.
    SendMessage(window, WM_SETREDRAW, FALSE, 0);
    kv::ClearJournal();
    HostSendWindowMessage(window, kMsgMenuCommand, kCmdClear, 0, 0, 0);
    std::vector<std::string> sent = MessagesSent();
    // Painting asks for the marks of the rows; leave those out.
    sent.erase(std::remove(sent.begin(), sent.end(), "COMP 38"), sent.end());
    // Clear's snapshot, the confirmation, the deletion's own snapshot and its
    // notice, the clip going from the construction, the status cleared.
    std::vector<std::string> expected = {"HIDE 105", "alert 1", "HIDE 105", "COMP 178", "COMP 30", "STAT 44"};
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(Instance(window)->undoAction, 1) << "a deletion without folders keeps its own snapshot";
    kv::SetClipUsed(used, 0);
}

TEST_F(MenuJournalTest, PasteOfASingleClipOnTheClipboardAddsACopyAtItsNamePlace) {
    HWND window = OpenLibrary();
    AppendNamed(Instance(window)->items, "alpha");
    AppendNamed(Instance(window)->items, "omega");
    Refill(window);
    ClipId clip = NamedClip("middle");
    // Puts a lone clip on the clipboard, unlike the other paste tests, where Cut or Copy put list
    // entries there.
    kv::SetClipboardClip(clip);
    EXPECT_EQ(EnabledAmong(window, {kCmdPaste}), std::vector<UINT>{kCmdPaste});
    Command(window, kCmdPaste);
    std::vector<std::string> names = Names(Instance(window)->items);
    // The new entry lands between its neighbours by name, alpha before middle before omega, and
    // not at the end. Its row is then the only one selected.
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "middle", "omega"}));
    EXPECT_NE(Record(Instance(window)->items, 1).clipId, clip) << "the clipboard's clip is copied";
    EXPECT_EQ(SelectedRows(window), std::vector<int>{1});
    // The clipboard lets go of the clip before the clip is disposed.
    kv::ClearClipboard();
    HostDisposeClip(clip);
}

}  // namespace
