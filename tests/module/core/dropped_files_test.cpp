// Files dropped on the desktop window: imported into the library window and
// row under the drop as Import Files imports them, with no file dialog shown;
// the desktop's clipboard: Copy offers files and listing lines, Paste imports
// another program's files, or pastes its text into an open comment editor.
#include "support/edit_fixture.h"

#include "list_format.h"

#include "layout/layout.h"

#include <kelvarin/host.h>

#include <algorithm>
#include <sstream>

namespace {

// Drives drops and clipboard commands against the module's windows, then reads the records, the
// list box and the host's journal for the outcome. A drop is queued with DropFilesLater and does
// its work when PumpMessages runs, so the checks come after the pump. Tests that aim at a row open
// the window with OpenRoomyLibrary, fill the list, call Refill and then ask RowOnScreen for the
// point. DialogRuns counts from the last ClearJournal, which is why the journal is cleared just
// before the action it is to judge.
class DroppedFilesTest : public EditTest {
protected:
    // The point lies 40 right of and 80 below the window's outer top left corner, in screen
    // coordinates: a window at 400, 10 gives 440, 90. The window must be larger than that for the
    // point to fall inside it.
    static POINT Inside(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return POINT{static_cast<int16_t>(r.left + 40), static_cast<int16_t>(r.top + 80)};
    }
    // A library window at the top left, large enough to show its rows.
    HWND OpenRoomyLibrary() {
        HWND window = OpenLibrary();
        HostMoveWindow(window, 0, 0, 1);
        // With SWP_NOMOVE and SWP_NOSIZE just the stacking order changes, which keeps other
        // windows from covering the rows that drops and clicks aim at.
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetClientSize(window, 640, 400);
        w16::PumpMessages();
        return window;
    }
    // The screen point of row r's information cell (or of comment column c's cell).
    POINT RowOnScreen(HWND window, int16_t row, int16_t commentColumn = -1) {
        // Aims at the middle of the row, counted from the top of the list area, so the list must
        // not be scrolled. With rows 40 high, row 2 gives area.top + 80 + 20. The row need not
        // exist: a number past the last one gives a point below the rows.
        const WindowInstance* w = Instance(window);
        RECT area = ListArea(window, w);
        int y = area.top + row * w->rowHeight + w->rowHeight / 2;
        int x = commentColumn < 0 ? w->thumbWidth + 5 : CommentColumnRight(commentColumn, w) - 6;
        POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
        ClientToScreen(window, &p);
        return p;
    }
    // The lines `kvhost list` prints for each entry of the window's own list with its contents.
    static std::vector<std::string> ListedRows(Handle list) {
        // A line that starts with 0 and a tab opens a new entry, and any other line is added to
        // the entry before it, so a folder and its whole contents make one string. The first line
        // has to open an entry, because rows.back() needs one to exist.
        std::vector<std::string> rows;
        std::istringstream lines(FormatTree(list));
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("0\t", 0) == 0) rows.emplace_back();
            rows.back() += line + "\n";
        }
        return rows;
    }
    static size_t DialogRuns() {
        // Each comparison adds 0 or 1. Dialogs that nobody expected count as well, so a result of
        // 0 rules out both kinds.
        size_t n = 0;
        for (const kv::JournalEntry& e : kv::Journal()) {
            n += e.kind == kv::JournalKind::Dialog || e.kind == kv::JournalKind::UnexpectedDialog;
        }
        return n;
    }
};

TEST_F(DroppedFilesTest, TheFilesGoIntoTheWindowUnderTheDrop) {
    HWND first = OpenLibrary();
    HWND second = OpenLibrary();
    HostMoveWindow(second, 400, 10, 1);
    // The first window is made the active one while the drop aims at the second, so finding the
    // files in the second shows that the point decides and not the activation.
    HostSelectWindow(first);
    const std::string wave = MakeWave("voice.wav");
    const std::string avi = MakeAvi("shot.avi");
    kv::ClearJournal();
    POINT p = Inside(second);
    kv::DropFilesLater(p.x, p.y, {wave, avi});
    w16::PumpMessages();
    // The files were dropped as voice, shot and are expected as shot, voice: the list's order is
    // not the order of the drop.
    EXPECT_EQ(Names(Instance(second)->items), (std::vector<std::string>{"shot", "voice"}));
    EXPECT_TRUE(Names(Instance(first)->items).empty());
    EXPECT_EQ(DialogRuns(), 0u) << "the dropped files answer the import's file dialog";

    // Outside every window: the active one takes them; nothing at all is dropped on no window.
    HostSelectWindow(first);
    EXPECT_TRUE(kv::ImportDroppedFiles(2, 2000, {wave}));
    EXPECT_EQ(Names(Instance(first)->items), std::vector<std::string>{"voice"});
    // The point p still lies over the second window, so the refusal comes from the empty list of
    // files alone.
    EXPECT_FALSE(kv::ImportDroppedFiles(p.x, p.y, {}));
}

TEST_F(DroppedFilesTest, TheRowUnderTheDropDecidesTheList) {
    HWND window = OpenRoomyLibrary();
    Handle items = Instance(window)->items;
    // The rows come out as 0 anchor, 1 Closed, 2 Open, 3 zebra; the drop points below rely on
    // these numbers.
    AppendClip(items, MakeClip(MakeAvi("anchor.avi"), kTypeAVIV));
    Handle closed = AppendFolder(items, "Closed");
    Handle open = AppendFolder(items, "Open");
    AppendClip(items, MakeClip(MakeWave("zebra.wav"), kTypeWAVE));
    Refill(window);
    HWND folderWindow = OpenFolder(window, items, 2);
    HostMoveWindow(folderWindow, 660, 0, 1);  // clear of the library window
    w16::PumpMessages();

    POINT header{5, 5};
    ClientToScreen(window, &header);
    struct Case {
        const char* where;
        POINT point;
        Handle into;
    };
    // The points are worked out once, before any drop, so the order of the cases matters. The
    // first two drops go into the folders and leave the library's rows where they are. The third
    // adds a row to the library itself, making five, and row 8 is still below the last one when
    // the fourth case uses it.
    const Case cases[] = {
        {"a closed folder's row", RowOnScreen(window, 1), closed},
        {"an open folder's row", RowOnScreen(window, 2), open},
        {"a clip's row: the list that holds it", RowOnScreen(window, 3), items},
        {"below the rows", RowOnScreen(window, 8), items},
        {"the header", header, items},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Counts are taken anew for each case because the lists keep the files of the earlier
        // ones. Comparing all three lists also catches a file that lands in a second list besides
        // the right one.
        const int16_t before[3] = {RecordCount(items), RecordCount(closed), RecordCount(open)};
        const std::string file = MakeWave("drop" + std::to_string(++n) + ".wav");
        kv::ClearJournal();
        kv::DropFilesLater(c.point.x, c.point.y, {file});
        w16::PumpMessages();
        const Handle lists[3] = {items, closed, open};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(RecordCount(lists[i]), before[i] + (lists[i] == c.into ? 1 : 0)) << c.where << ", list " << i;
        }
        const std::vector<std::string> names = Names(c.into);
        EXPECT_NE(std::find(names.begin(), names.end(), "drop" + std::to_string(n)), names.end()) << c.where;
        EXPECT_EQ(DialogRuns(), 0u) << c.where;
        EXPECT_EQ(Sent(kTypeHIDE, kMsgContinueReading), 1u) << c.where << ": the import ends as Import Files ends";
    }
    EXPECT_EQ(RowCount(folderWindow), RecordCount(open)) << "the open folder's window shows its new row";
    EXPECT_EQ(RowCount(window), RecordCount(items));
}

// A drop on row 1 has to leave row 1 as the sole selection whatever was selected before. The
// dropped files go into the folder, so the library keeps its three rows and the folder stays at
// row 1 through all the cases.
TEST_F(DroppedFilesTest, ADropOnAClosedFoldersRowSelectsThatRowAlone) {
    HWND window = OpenRoomyLibrary();
    Handle items = Instance(window)->items;
    AppendClip(items, MakeClip(MakeAvi("anchor.avi"), kTypeAVIV));
    Handle closed = AppendFolder(items, "Closed");
    AppendClip(items, MakeClip(MakeWave("zebra.wav"), kTypeWAVE));
    Refill(window);
    struct Case {
        const char* what;
        std::vector<int> before;
    };
    const Case cases[] = {
        {"other rows selected", {0, 2}},
        {"the folder's row among others", {0, 1, 2}},
        {"nothing selected", {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // LB_SETSEL with -1 applies to all rows, so this clears what the previous case selected.
        SendMessage(ListBox(window), LB_SETSEL, FALSE, -1);
        for (int row : c.before) SendMessage(ListBox(window), LB_SETSEL, TRUE, row);
        // The selection above was set in the list box directly. ReadRowSelection follows so that
        // the records' selected flags start from the same state, as both are checked after the
        // drop.
        ReadRowSelection(window, items);
        POINT p = RowOnScreen(window, 1);
        kv::DropFilesLater(p.x, p.y, {MakeWave("take" + std::to_string(++n) + ".wav")});
        w16::PumpMessages();
        // The folder starts empty and gains one file per case, so its count equals the case
        // number. If the drop missed the folder, the selection checks would mean nothing, hence
        // the ASSERT.
        ASSERT_EQ(RecordCount(closed), n) << c.what;
        EXPECT_EQ(SelectedRows(window), std::vector<int>{1}) << c.what;
        for (int16_t row = 0; row < RecordCount(items); ++row) {
            EXPECT_EQ(Record(items, row).selected != 0, row == 1) << c.what << ", record " << row;
        }
    }
}

TEST_F(DroppedFilesTest, ADropIntoAFolderIsUndoneAsAnImport) {
    HWND window = OpenRoomyLibrary();
    Handle folder = AppendFolder(Instance(window)->items, "Reel");
    Refill(window);
    POINT p = RowOnScreen(window, 0);
    kv::DropFilesLater(p.x, p.y, {MakeWave("voice.wav"), MakeAvi("shot.avi")});
    w16::PumpMessages();
    EXPECT_EQ(Names(folder), (std::vector<std::string>{"shot", "voice"}));
    EXPECT_EQ(Names(Instance(window)->items), std::vector<std::string>{"[Reel]"});
    Command(window, kCmdUndo);
    // The folder's list is fetched again through its record instead of the handle held from before
    // the Undo. One Undo must take the count from 2 to 0.
    EXPECT_EQ(RecordCount(Record(Instance(window)->items, 0).subItems), 0) << "Undo takes both files out again";
}

TEST_F(DroppedFilesTest, WithTheCommentEditorOpenPasteTakesTheDesktopsTextNotItsFiles) {
    HWND window = OpenRoomyLibrary();
    // The comments are NUL-terminated strings laid end to end, 4 + 4 + 6 = 14 bytes. The size is
    // passed along with the data because a plain C string would end at the first NUL.
    const std::string comments = std::string("one") + '\0' + "two" + '\0' + "three" + '\0';
    AppendClip(Instance(window)->items, MakeClip(MakeAvi("shot.avi"), kTypeAVIV), comments.data(),
               static_cast<int>(comments.size()));
    Refill(window);
    POINT cell = RowOnScreen(window, 0, 0);
    // A click, press and release, on the first comment column's cell opens the editor on that
    // comment, whose text is "one".
    w16::QueueInput({w16::Press(cell.x, cell.y), w16::Release(cell.x, cell.y)});
    w16::PumpMessages();
    ASSERT_TRUE(Instance(window)->editing);

    // Static, so that the lambdas below can read them without a capture. The text source reads
    // offeredText at the time of the paste, which lets each case change what the desktop offers.
    static std::string offeredFile;
    static std::string offeredText;
    offeredFile = MakeWave("voice.wav");
    kv::SetDesktopPasteSource([] { return std::vector<std::string>{offeredFile}; });
    kv::SetDesktopTextSource([] { return offeredText; });
    struct Case {
        const char* what;
        std::string desktopText;
        std::string editorText;
    };
    // Both cases act on the same editor, in this order. The first paste goes after "one" and turns
    // \n into \r\n. The second finds no desktop text and inserts the same words again from the
    // editor's own clipboard, so it depends on the first having run.
    const Case cases[] = {
        {"another program's text, its line ends as the editor keeps them", "take 2\nby the sea",
         "onetake 2\r\nby the sea"},
        {"no text on the desktop: the editor's own clipboard", "", "onetake 2\r\nby the seatake 2\r\nby the sea"},
    };
    for (const Case& c : cases) {
        offeredText = c.desktopText;
        kv::ClearJournal();
        kv::RunMenuCommand(kCmdPaste);  // the menu's Paste, the focus staying in the editor
        ASSERT_TRUE(Instance(window)->editing) << c.what;
        char text[256] = {};
        GetWindowText(Instance(window)->editWindow, text, sizeof text);
        EXPECT_EQ(text, c.editorText) << c.what;
        EXPECT_EQ(RecordCount(Instance(window)->items), 1) << c.what << ": nothing imported";
        EXPECT_EQ(DialogRuns(), 0u) << c.what;
    }
    kv::SetDesktopPasteSource(nullptr);
    kv::SetDesktopTextSource(nullptr);
    // Ending the edit writes the editor's text into the record, so the comment must equal the text
    // left by the last case.
    HostSendWindowMessage(window, kMsgFinishCommentEdit, 0, 0, 0, 0);
    EXPECT_EQ(CommentOf(Record(Instance(window)->items, 0)), cases[1].editorText);
}

TEST_F(DroppedFilesTest, CopyOrCutInTheCommentEditorOffersItsSelectedTextToTheDesktop) {
    HWND window = OpenRoomyLibrary();
    const std::string avi = MakeAvi("shot.avi");
    AppendClip(Instance(window)->items, MakeClip(avi, kTypeAVIV));
    Refill(window);
    SelectRows(window, {0});
    kv::RunMenuCommand(kCmdCopy);
    // Entries are copied first so that the clipboard holds a file's URI. The later checks for an
    // empty URI list then show that copying text replaced it.
    ASSERT_FALSE(kv::ClipboardUriList().empty());
    POINT cell = RowOnScreen(window, 0, 0);
    w16::QueueInput({w16::Press(cell.x, cell.y), w16::Release(cell.x, cell.y)});
    w16::PumpMessages();
    ASSERT_TRUE(Instance(window)->editing);
    HWND editor = Instance(window)->editWindow;
    SetWindowText(editor, "take 2\r\nby the sea");

    struct Case {
        const char* what;
        uint16_t command;
        int selStart, selEnd;
        bool offered;
        std::string desktopText;  // what the desktop's clipboard offers after it
        std::string editorText;
    };
    // The cases share one editor and one clipboard. Cutting characters 0 to 4 leaves " 2\r\nby the
    // sea" in the editor and "take" on the clipboard, and the two cases with an empty selection
    // must find both unchanged.
    const Case cases[] = {
        {"Copy of two lines: the desktop's line ends", kCmdCopy, 0, -1, true, "take 2\nby the sea", "take 2\r\nby the sea"},
        {"Cut of a word", kCmdCut, 0, 4, true, "take", " 2\r\nby the sea"},
        {"Copy with nothing selected changes nothing", kCmdCopy, 3, 3, false, "take", " 2\r\nby the sea"},
        {"Cut with nothing selected", kCmdCut, 0, 0, false, "take", " 2\r\nby the sea"},
    };
    for (const Case& c : cases) {
        // This is the 16-bit form of EM_SETSEL, with the start in the low word of lParam and the
        // end in the high word. Start 0 with end -1 selects the whole text.
        SendMessage(editor, EM_SETSEL, 0, MAKELONG(c.selStart, c.selEnd));
        const uint32_t before = kv::ClipboardGeneration();
        kv::RunMenuCommand(c.command);  // the menu's or Ctrl+C's, the focus staying in the editor
        ASSERT_TRUE(Instance(window)->editing) << c.what;
        EXPECT_EQ(kv::ClipboardGeneration() != before, c.offered) << c.what << ": the desktop layer takes the clipboard";
        EXPECT_EQ(kv::ClipboardText(), c.desktopText) << c.what;
        EXPECT_EQ(kv::ClipboardUriList(), "") << c.what << ": text alone, no clip's file";
        EXPECT_TRUE(kv::ClipboardFiles().empty()) << c.what;
        char text[256] = {};
        GetWindowText(editor, text, sizeof text);
        EXPECT_EQ(text, c.editorText) << c.what;
    }

    // The editor's Paste takes what it copied; a Copy of entries is the entries again.
    kv::RunMenuCommand(kCmdPaste);
    char text[256] = {};
    GetWindowText(editor, text, sizeof text);
    // The last case left the caret at position 0 and "take" on the clipboard, so the paste puts
    // the cut word back in front of " 2\r\nby the sea".
    EXPECT_EQ(std::string(text), "take 2\r\nby the sea");
    // The edit has to end first: while the editor is open, Copy takes its selected text and not
    // the selected entries.
    HostSendWindowMessage(window, kMsgFinishCommentEdit, 0, 0, 0, 0);
    SelectRows(window, {0});
    kv::RunMenuCommand(kCmdCopy);
    EXPECT_EQ(kv::ClipboardUriList(), "file://" + avi + "\r\n");
    EXPECT_EQ(kv::ClipboardText().rfind("0\tclip\tshot\t", 0), 0u) << kv::ClipboardText();
}

TEST_F(DroppedFilesTest, CopyOffersTheCopiedRowsAsTheListingsLines) {
    HWND window = OpenLibrary();
    Handle items = Instance(window)->items;
    const std::string shot = MakeAvi("a shot.avi");
    const ClipId shotClip = MakeClip(shot, kTypeAVIV);
    // The three comments hold a tab, nothing, and a newline with a backslash. In the listing these
    // become \t, an empty field that still has its tab, and \n with a doubled backslash, so one
    // entry stays on one line.
    const std::string comments = std::string("take\t2") + '\0' + '\0' + "two\nlines\\" + '\0';
    AppendClip(items, shotClip, comments.data(), static_cast<int>(comments.size()));
    Handle reel = AppendFolder(items, "Reel");
    AppendClip(reel, MakeClip(MakeWave("voice.wav"), kTypeWAVE));
    Handle inner = AppendFolder(reel, "Inner");
    AppendClip(inner, MakeClip(MakeAvi("b roll.avi"), kTypeAVIV));
    AppendFolder(reel, "Empty");
    AppendClip(items, MakeClip(shot, kTypeAVIV));
    AppendFolder(items, "Nothing");
    Refill(window);
    // The expected text is taken from the listing's own formatter. The literal check of row 0
    // below ties that format down, so the test does not just compare the formatter with itself.
    const std::vector<std::string> rows = ListedRows(items);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "0\tclip\ta shot\t" + std::to_string(HostGetClipRecord(shotClip)->clipNumber) + "\t" + shot +
                           "\ttake\\t2\t\ttwo\\nlines\\\\\n");

    struct Case {
        std::vector<int> selected;
        std::vector<std::string> files;
    };
    // A folder offers the files of all its levels in list order, so Reel gives voice.wav and then
    // b roll.avi from Inner. Rows 0 and 2 are clips of one file: two lines of text but a single
    // URI.
    const Case cases[] = {
        {{0}, {"a shot.avi"}},
        {{1}, {"voice.wav", "b roll.avi"}},
        {{0, 2}, {"a shot.avi"}},  // one file for the two clips of it
        {{3}, {}},                 // an empty folder: text alone
        {{0, 1, 2, 3}, {"a shot.avi", "voice.wav", "b roll.avi"}},
    };
    for (const Case& c : cases) {
        SendMessage(ListBox(window), LB_SETSEL, FALSE, -1);
        std::string expected, uris;
        for (int row : c.selected) {
            SendMessage(ListBox(window), LB_SETSEL, TRUE, row);
            expected += rows[static_cast<size_t>(row)];
        }
        for (const std::string& file : c.files) uris += "file://" + dir_.path() + "/" + file + "\r\n";
        // Writes each space as %20, also any in the directory's path. The loop ends because the
        // replacement contains no space.
        for (size_t at; (at = uris.find(' ')) != std::string::npos;) uris.replace(at, 1, "%20");
        ReadRowSelection(window, items);
        Command(window, kCmdCopy);
        EXPECT_EQ(kv::ClipboardText(), expected) << "rows " << testing::PrintToString(c.selected);
        EXPECT_EQ(kv::ClipboardUriList(), uris) << "rows " << testing::PrintToString(c.selected);
    }
}

TEST_F(DroppedFilesTest, CopyOffersTheClipsFilesAndPasteTakesTheDesktopsFiles) {
    HWND window = OpenLibrary();
    const std::string avi = MakeAvi("a shot.avi");
    AppendClip(Instance(window)->items, MakeClip(avi, kTypeAVIV));
    Refill(window);
    SelectRows(window, {0});
    const uint32_t before = kv::ClipboardGeneration();
    Command(window, kCmdCopy);
    EXPECT_NE(kv::ClipboardGeneration(), before) << "the desktop layer sees a new clipboard";
    EXPECT_EQ(kv::ClipboardUriList(), "file://" + dir_.path() + "/a%20shot.avi\r\n");

    // Another program's files come before the host's own clipboard; without any, the module pastes.
    static std::string offered;
    offered = MakeWave("voice.wav");
    kv::SetDesktopPasteSource([] { return std::vector<std::string>{offered}; });
    // The clip copied above is still on the host's clipboard, yet the desktop's file is the one
    // taken. With the source removed, the same command pastes that clip and brings the count from
    // 2 to 3.
    Command(window, kCmdPaste);
    kv::SetDesktopPasteSource(nullptr);
    EXPECT_EQ(Names(Instance(window)->items), (std::vector<std::string>{"a shot", "voice"}));
    Command(window, kCmdPaste);
    EXPECT_EQ(RecordCount(Instance(window)->items), 3) << "the module's own paste of the copied clip";
}

}  // namespace
