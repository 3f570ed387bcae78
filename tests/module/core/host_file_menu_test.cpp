// The host's File commands on the module's windows: a new library, closing
// and quitting, and the question about unsaved changes before either.
#include "support/module_fixture.h"
#include "edits/mark_modified.h"

#include <kelvarin/messages.h>

#include <filesystem>

namespace {

// Runs the host's File commands with scripted answers and checks which windows survive, whether a
// question was asked and whether the host is to quit. Windows are marked and asked about through
// messages, as the host would do it. An answer has to be scripted before the command that raises
// the question. QuitPosted takes the message it finds, so it tells of a quit once, while Questions
// counts from the last ClearJournal.
class HostFileMenuTest : public ModuleTest {
protected:
    static void MarkModified(HWND window) { HostSendWindowMessage(window, kMsgSetModified, 1, 0, 0, 0); }
    static bool Modified(HWND window) { return HostSendWindowMessage(window, kMsgIsModified, 0, 0, 0, 0) != 0; }
    static bool QuitPosted() {
        MSG msg;
        // PM_REMOVE takes the WM_QUIT out of the queue, so one case's quit is not seen by the
        // next. The filter leaves other messages where they are.
        return PeekMessage(&msg, 0, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
    }
    static int Questions() {
        int n = 0;
        for (const kv::JournalEntry& e : kv::Journal())
            n += e.kind == kv::JournalKind::Alert && e.code == kv::kAskDialog;
        return n;
    }
};

TEST_F(HostFileMenuTest, NewLibraryOpensAnUntitledLibraryWindow) {
    EXPECT_TRUE(kv::RunFileCommand(kv::kCommandNewLibrary));
    ASSERT_EQ(kv::ModuleWindows().size(), 1u);
    EXPECT_EQ(kv::ModuleWindowType(kv::ModuleWindows()[0]), kTypeLIBR);
    // The result tells whether the command belongs to the host, so a module command gets FALSE.
    EXPECT_FALSE(kv::RunFileCommand(kCmdImportFiles)) << "the module's commands are not the host's";
    EXPECT_TRUE(kv::RunFileCommand(kv::kCommandQuit));
    EXPECT_TRUE(kv::ModuleWindows().empty());
    EXPECT_TRUE(QuitPosted());
}

TEST_F(HostFileMenuTest, TheNewLibraryIsInFrontAndShown) {
    HWND first = OpenLibrary();
    AppendClip(Instance(first)->items, MakeClip(MakeWave("sound.wav"), kTypeWAVE));
    Refill(first);
    HostSelectWindow(first);
    EXPECT_TRUE(kv::RunFileCommand(kv::kCommandNewLibrary));
    ASSERT_EQ(kv::ModuleWindows().size(), 2u);
    // The new window is picked as the one that is not the first, without relying on the order of
    // the list.
    HWND made = kv::ModuleWindows()[0] == first ? kv::ModuleWindows()[1] : kv::ModuleWindows()[0];
    EXPECT_TRUE(IsWindowVisible(made));
    // Walks down the stacking order from the top and passes over children that are not module
    // windows, whose type is 0.
    HWND top = GetTopWindow(HostGetFrameWindow());
    while (top && kv::ModuleWindowType(top) == 0) top = GetNextWindow(top, GW_HWNDNEXT);
    EXPECT_EQ(top, made) << "the new library is the front document";
    kv::RunMenuCommand(kCmdSelectAll);
    // The first library has one row, so a Select All sent to it by mistake would give a count of
    // 1.
    EXPECT_EQ(SendMessage(ListBox(first), LB_GETSELCOUNT, 0, 0), 0) << "the menu acts on the new library, not the first";
}

TEST_F(HostFileMenuTest, TheQuestionBeforeClosingAModifiedDocument) {
    struct Case {
        const char* name;
        uint16_t command;
        bool modified;
        int answer;  // the button pressed, 0 when no question is expected
        bool stillOpen;
        bool quits;
    };
    // For No the window closes and for Cancel it stays, with Quit and Close alike. A quit is
    // posted just when the command was Quit and it was not cancelled.
    const Case cases[] = {
        {"unchanged: no question", kv::kCommandQuit, false, 0, false, true},
        {"No closes without saving", kv::kCommandQuit, true, IDNO, false, true},
        {"Cancel keeps everything open", kv::kCommandQuit, true, IDCANCEL, true, false},
        {"Close: No", kv::kCommandClose, true, IDNO, false, false},
        {"Close: Cancel", kv::kCommandClose, true, IDCANCEL, true, false},
    };
    for (const Case& c : cases) {
        kv::ClearJournal();
        HWND window = OpenLibrary();
        if (c.modified) MarkModified(window);
        if (c.answer) w16::ScriptDialog(kv::kAskDialog, {w16::PressAction(c.answer)});
        // The command counts as handled even when Cancel stops it, so the result is true in all
        // the cases.
        EXPECT_TRUE(kv::RunFileCommand(c.command)) << c.name;
        EXPECT_EQ(Questions(), c.answer ? 1 : 0) << c.name;
        EXPECT_EQ(IsWindow(window) != FALSE, c.stillOpen) << c.name;
        EXPECT_EQ(QuitPosted(), c.quits) << c.name;
        if (IsWindow(window)) {
            EXPECT_TRUE(Modified(window)) << c.name << ": nothing was lost";
            // The mark is cleared first so that closing has no unsaved change to deal with, and
            // the next case starts without a window left over.
            HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
            HostCloseWindow(window);
        }
    }
}

TEST_F(HostFileMenuTest, YesSavesFirstAndASaveThatDoesNotHappenKeepsTheDocument) {
    HWND window = OpenLibrary();
    MarkModified(window);
    w16::ScriptDialog(kv::kAskDialog, {w16::PressAction(IDYES)});
    EXPECT_TRUE(kv::RunFileCommand(kv::kCommandQuit));
    EXPECT_EQ(Questions(), 1);
    // Two outcomes are accepted: the window is open, still modified and no quit is posted, or the
    // window is gone and the quit is posted. A quit with the document still open and modified
    // fails the test.
    if (IsWindow(window)) {
        // The save was asked for but the document is still modified (no file chosen): it stays, and so does the host.
        EXPECT_TRUE(Modified(window));
        EXPECT_FALSE(QuitPosted());
        HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
    } else {
        EXPECT_TRUE(QuitPosted()) << "saved, closed, and the host quits";
    }
}

TEST_F(HostFileMenuTest, TheFileCommandsAreOfferedWhateverTheModuleSays) {
    kv::UpdateMenuState();
    HMENU bar = GetMenu(HostGetFrameWindow());
    for (uint16_t id : {kv::kCommandNewLibrary, kv::kCommandOpenLibrary, kv::kCommandQuit})
        EXPECT_EQ(GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
    EXPECT_NE(GetMenuState(bar, kv::kCommandClose, MF_BYCOMMAND) & MF_GRAYED, 0u) << "nothing to close";
    HWND window = OpenLibrary();
    // The menu state is worked out again after the window opens, since the earlier result belongs
    // to a host without a document. A cleared grey bit also shows that the item exists, because
    // GetMenuState answers with all bits set for a missing one.
    kv::UpdateMenuState();
    EXPECT_EQ(GetMenuState(bar, kv::kCommandClose, MF_BYCOMMAND) & MF_GRAYED, 0u);
    HostCloseWindow(window);
}

TEST_F(HostFileMenuTest, SaveAsMakesACopyOfAnUnchangedDocument) {
    TempDir dir;
    HWND window = OpenLibrary();
    kv::UpdateMenuState();
    HMENU bar = GetMenu(HostGetFrameWindow());
    ASSERT_FALSE(Modified(window));
    EXPECT_EQ(GetMenuState(bar, kCmdSaveAs, MF_BYCOMMAND) & MF_GRAYED, 0u);
    std::string copy = dir.file("copy.lib");
    // The script types the path and presses OK. It is set up before the command because the dialog
    // runs inside it.
    w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, copy), w16::PressAction(IDOK)});
    kv::RunMenuCommand(kCmdSaveAs);
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    HostCloseWindow(window);
}

TEST_F(HostFileMenuTest, ClosingTheMainWindowIsQuit) {
    HWND window = OpenLibrary();
    MarkModified(window);
    w16::ScriptDialog(kv::kAskDialog, {w16::PressAction(IDCANCEL)});
    SendMessage(HostGetFrameWindow(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindow(HostGetFrameWindow()));
    EXPECT_FALSE(QuitPosted());
    // With the mark cleared the second WM_CLOSE needs no answer, and none is scripted for it.
    HostSendWindowMessage(window, kMsgSetModified, 0, 0, 0, 0);
    SendMessage(HostGetFrameWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(QuitPosted());
}

}  // namespace
