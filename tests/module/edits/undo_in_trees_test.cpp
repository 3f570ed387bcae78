// Undo across the windows of one document: the host's additions in folder
// windows, the comment editor of a library's folder window, and snapshots
// that hold folders (their names included) through Undo, Redo and release.
#include "support/edit_fixture.h"

#include "edits/adding.h"
#include "edits/folders.h"
#include "edits/transfer_records.h"

namespace {

class UndoInTreesTest : public EditTest {
protected:
    // A root window holding "keep", "gone" and the closed folder "reel" (with "inside").
    HWND Root(bool project) {
        HWND root = project ? OpenProject() : OpenLibrary();
        Handle list = Instance(root)->items;
        AppendNamed(list, "keep");
        AppendNamed(list, "gone");
        Handle folder = AppendFolder(list, "reel");
        AppendNamed(folder, "inside");
        Refill(root);
        return root;
    }
    // The list of the root's first folder.
    Handle Reel(HWND root) {
        Handle list = Instance(root)->items;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            if (IsFolder(Record(list, i))) return Record(list, i).subItems;
        }
        return 0;
    }
    static int Folders(Handle list) {
        int n = 0;
        for (int16_t i = 0; i < RecordCount(list); ++i) n += IsFolder(Record(list, i));
        return n;
    }
    // Message 14: the host adds a clip of that name to the window.
    void HostAdds(HWND window, const std::string& name) {
        ClipId clip = NamedClip(name);
        HostSendWindowMessage(window, kMsgAddClip, clip, 0, 0, 0);
        HostDisposeClip(clip);  // the host's own reference; the record holds another
    }
    // Every entry of the tree, folders with what they hold, and comments.
    static std::string Tree(Handle list) {
        std::string out;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            ListItem item = Record(list, i);
            out += NameOf(item);
            if (!CommentOf(item).empty()) out += "'" + CommentOf(item) + "'";
            if (IsFolder(item) && item.subItems) out += "{" + Tree(item.subItems) + "}";
            out += ",";
        }
        return out;
    }
};

// Undo after the host adds a clip gives back the tree as it was just before
// that add, however the add placed it, and a second Undo the tree after it.
TEST_F(UndoInTreesTest, UndoAfterAHostAddGivesBackTheTreeJustBeforeIt) {
    struct Case {
        const char* name;
        int fill;              // clips appended to the root first
        int earlierAdds;       // message 14s before the one undone
        bool copyAfter;        // then a message 15 of the added clip: it joins the same change
    };
    const Case cases[] = {
        {"a plain add", 0, 0, false},
        {"the second of two adds", 0, 1, false},
        {"an add that makes the overflow folder", kListCapacity - 3, 0, false},
        {"an add into the closed overflow folder", kListCapacity - 3, 1, false},
        {"an add and a copy of it", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kv::Census census = kv::TakeCensus();
        HWND root = Root(false);
        Handle list = Instance(root)->items;
        AppendMany(list, c.fill);
        Refill(root);
        for (int i = 0; i < c.earlierAdds; ++i) HostAdds(root, "earlier");
        const std::string before = Tree(list);
        ClipId clip = NamedClip("added");
        HostSendWindowMessage(root, kMsgAddClip, clip, 0, 0, 0);
        if (c.copyAfter) HostSendWindowMessage(root, kMsgAddClipCopy, clip, 0, 0, 0);
        HostDisposeClip(clip);
        const std::string after = Tree(list);
        ASSERT_NE(after, before);
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), before);
        EXPECT_EQ(RowCount(root), RecordCount(list));
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), after) << "the second Undo re-does";
        HostSendWindowMessage(root, kMsgDropUndo, 0, 0, 0, 0);
        HostCloseWindow(root);
        EXPECT_EQ(kv::LeakReport(census), "");
    }
}

// The host adds a clip in one window of the document after another window
// took a snapshot: the older snapshot goes, so that no Undo brings back the
// state before the older change or takes the addition away with it.
TEST_F(UndoInTreesTest, AClipTheHostAddsSupersedesTheSnapshotsOfTheOtherWindows) {
    struct Case {
        const char* name;
        bool project;
        bool clearInRoot;   // Clear "gone" in the root and add in the folder window, else the other way round
        bool undoInFolder;  // choose Undo in the folder window, else in the root
        std::vector<std::string> root;
        std::vector<std::string> reel;
    };
    const Case cases[] = {
        // A library's root keeps no snapshot of its own then: its Undo does nothing.
        {"library: clear in root, add in folder, undo in root", false, true, false, {"keep", "[reel]"},
         {"added", "inside"}},
        {"library: clear in root, add in folder, undo in folder", false, true, true, {"keep", "[reel]"}, {"inside"}},
        {"project: clear in root, add in folder, undo in root", true, true, false, {"keep", "[reel]"}, {"inside"}},
        {"library: clear in folder, add in root, undo in folder", false, false, true, {"keep", "gone", "[reel]"}, {}},
        {"project: clear in folder, add in root, undo in root", true, false, false, {"keep", "gone", "[reel]"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND root = Root(c.project);
        HWND folder = 0;
        if (c.clearInRoot) {
            SelectRows(root, {1});
            Command(root, kCmdClear);
            ASSERT_TRUE(OpenFolderWindow(Reel(root), &folder, root));
            HostAdds(folder, "added");
        } else {
            ASSERT_TRUE(OpenFolderWindow(Reel(root), &folder, root));
            SelectRows(folder, {0});
            Command(folder, kCmdClear);
            HostAdds(root, "added");
        }
        Command(c.undoInFolder ? folder : root, kCmdUndo);
        EXPECT_EQ(Names(Instance(root)->items), c.root);
        EXPECT_EQ(Names(Reel(root)), c.reel);
        EXPECT_TRUE(IsWindow(folder)) << "the folder window stays open";
        HostCloseWindow(root);
    }
}

// Message 15 (and 14 of a clip the tree holds) puts a copy into a list an
// open folder window shows: the root's Undo gives back the whole tree as it
// was, that window shows it again, and a second Undo re-does the copy.
TEST_F(UndoInTreesTest, TheRootsUndoTakesBackACopyMadeInAnOpenFolderWindow) {
    struct Case {
        const char* name;
        const char* source;  // the clip copied
        bool collect;        // the root's option: copies go into the folder "Copies"
        bool copiesOpen;     // the root holds the folder "Copies", open in a window of its own
        bool toFolder;       // the host sends the message to the folder window (which passes it on)
        bool asAdd;          // message 14 of the clip, not 15
    };
    const Case cases[] = {
        {"beside its source", "inside", false, false, false, false},
        {"sent to the folder window", "inside", false, false, true, false},
        {"message 14 of a clip the tree holds", "inside", false, false, false, true},
        {"into a new collecting folder there", "inside", true, false, false, false},
        {"into a collecting folder open in its own window", "keep", true, true, false, false},
        {"into a closed folder inside the open one", "deep", false, false, false, false},
    };
    auto findClip = [](Handle list, const std::string& name) {
        std::vector<Handle> lists{list};
        while (!lists.empty()) {
            Handle at = lists.back();
            lists.pop_back();
            for (int16_t i = 0; i < RecordCount(at); ++i) {
                ListItem item = Record(at, i);
                if (IsClip(item) && NameOf(item) == name) return item.clipId;
                if (IsFolder(item) && item.subItems) lists.push_back(Handle{item.subItems});
            }
        }
        return ClipId{0};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kv::Census census = kv::TakeCensus();
        HWND root = Root(false);
        Handle list = Instance(root)->items;
        AppendNamed(AppendFolder(Reel(root), "inner"), "deep");
        HWND copies = 0;
        if (c.copiesOpen) {
            Handle collecting = AppendFolder(list, IndString(kAddingStrings, kCollectFolderName).c_str());
            AppendNamed(collecting, "earlier copy");
            Refill(root);
            ASSERT_TRUE(OpenFolderWindow(collecting, &copies, root));
        }
        Refill(root);
        HWND folder = 0;
        ASSERT_TRUE(OpenFolderWindow(Reel(root), &folder, root));
        Refill(folder);
        MoveWindow(root, 0, 0, 300, 300, TRUE);
        MoveWindow(folder, 310, 0, 300, 300, TRUE);
        if (copies) MoveWindow(copies, 0, 310, 300, 250, TRUE);
        Instance(root)->addFolderOption = c.collect ? 1 : 0;
        // The folder windows as the screen shows them, the root active.
        auto picture = [&]() {
            HostSelectWindow(root);
            w16::PumpMessages();
            std::vector<uint32_t> pixels;
            for (HWND shown : {folder, copies}) {
                RECT r{};
                if (shown) GetWindowRect(shown, &r);
                for (int y = r.top; y < r.bottom; ++y) {
                    for (int x = r.left; x < r.right; ++x) pixels.push_back(w16::ScreenPixel(x, y));
                }
            }
            return pixels;
        };
        const std::vector<uint32_t> shownBefore = picture();
        const std::string before = Tree(list);
        const ClipId clip = findClip(list, c.source);
        ASSERT_NE(clip, 0);
        HostSendWindowMessage(c.toFolder ? folder : root, c.asAdd ? kMsgAddClip : kMsgAddClipCopy, clip, 0, 0, 0);
        const std::string after = Tree(list);
        ASSERT_NE(after, before);
        ASSERT_TRUE(picture() != shownBefore) << "a folder window shows the copy";
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), before);
        EXPECT_TRUE(picture() == shownBefore) << "the folder windows show their lists as they were";
        for (HWND shown : {folder, copies}) {
            if (!shown) continue;
            EXPECT_TRUE(IsWindow(shown)) << "the folder window stays open";
            EXPECT_EQ(RowCount(shown), RecordCount(Instance(shown)->items)) << "its rows show its list";
        }
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), after) << "the second Undo re-does";
        for (HWND shown : {folder, copies}) {
            if (shown) {
                EXPECT_EQ(RowCount(shown), RecordCount(Instance(shown)->items));
            }
        }
        HostSendWindowMessage(root, kMsgDropUndo, 0, 0, 0, 0);
        HostCloseWindow(root);
        EXPECT_EQ(kv::LeakReport(census), "");
    }
}

// An addition to a full root whose overflow folder is open in a window goes
// into that window's list: the root's Undo takes it out again, and Redo puts
// it back. A clip the host adds, and a Paste.
TEST_F(UndoInTreesTest, TheRootsUndoTakesBackWhatWentIntoAnOpenOverflowFolder) {
    for (bool paste : {false, true}) {
        SCOPED_TRACE(paste ? "paste" : "host add");
        kv::Census census = kv::TakeCensus();
        HWND root = Root(false);
        Handle list = Instance(root)->items;
        AppendMany(list, kListCapacity - 3);
        Refill(root);
        HostAdds(root, "earlier");  // makes the overflow folder
        Handle overflow = 0;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            ListItem item = Record(list, i);
            if (IsFolder(item) && NameOf(item) == "[" + IndString(kAddingStrings, kOverflowFolderName) + "]") {
                overflow = item.subItems;
            }
        }
        ASSERT_NE(overflow, 0);
        HWND shown = 0;
        ASSERT_TRUE(OpenFolderWindow(overflow, &shown, root));
        Refill(shown);
        if (paste) {
            SelectRows(root, {0});
            Command(root, kCmdCopy);
        }
        const std::string before = Tree(list);
        if (paste) {
            Command(root, kCmdPaste);
        } else {
            HostAdds(root, "added");
        }
        const std::string after = Tree(list);
        ASSERT_NE(after, before);
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), before);
        EXPECT_EQ(RowCount(shown), RecordCount(overflow));
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), after) << "the second Undo re-does";
        EXPECT_EQ(RowCount(shown), RecordCount(overflow));
        HostSendWindowMessage(root, kMsgDropUndo, 0, 0, 0, 0);
        HostCloseWindow(root);
        kv::ClearClipboard();
        EXPECT_EQ(kv::LeakReport(census), "");
    }
}

// A drop onto the row of a folder whose window is open goes into that
// window's list: the Undo of the window dropped on takes it out again.
TEST_F(UndoInTreesTest, UndoOfADropOntoAnOpenFoldersRowTakesItBack) {
    for (bool entries : {false, true}) {
        SCOPED_TRACE(entries ? "entries of another window" : "a host clip");
        kv::Census census = kv::TakeCensus();
        HWND root = Root(false);
        MoveWindow(root, 0, 0, 600, 500, TRUE);
        HWND folder = 0;
        ASSERT_TRUE(OpenFolderWindow(Reel(root), &folder, root));
        Refill(folder);
        HWND other = OpenLibrary();
        AppendNamed(Instance(other)->items, "visitor");
        Refill(other);
        SelectRows(other, {0});
        Handle list = Instance(root)->items;
        const std::string before = Tree(list);
        RECT row{};
        SendMessage(ListBox(root), LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&row));
        POINT at{static_cast<int16_t>(row.left + Instance(root)->thumbWidth + 20), static_cast<int16_t>((row.top + row.bottom) / 2)};
        ClientToScreen(ListBox(root), &at);
        if (entries) {
            uint16_t flags = 0;
            Handle block = BuildTransferBlock(0, 0, &flags, kClipHasVideo, Instance(other));
            HostSendWindowMessage(root, kMsgItemsDrop, MAKELONG(at.x, at.y), block, other, 0x80);
            HostReleaseItemScrap(block);
        } else {
            ClipId clip = NamedClip("dropped");
            HostSendWindowMessage(root, kMsgClipDrop, MAKELONG(at.x, at.y), clip, 0, kClipHasVideo);
            HostDisposeClip(clip);
        }
        const std::string after = Tree(list);
        ASSERT_NE(after, before);
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), before);
        EXPECT_EQ(RowCount(folder), RecordCount(Reel(root)));
        Command(root, kCmdUndo);
        EXPECT_EQ(Tree(list), after) << "the second Undo re-does";
        HostSendWindowMessage(root, kMsgDropUndo, 0, 0, 0, 0);
        HostCloseWindow(other);
        HostCloseWindow(root);
        EXPECT_EQ(kv::LeakReport(census), "");
    }
}

// A new folder is a change of its own: Undo takes it away and nothing older.
TEST_F(UndoInTreesTest, UndoAfterNewFolderTakesAwayOnlyTheNewFolder) {
    for (bool inFolderWindow : {false, true}) {
        SCOPED_TRACE(inFolderWindow ? "in a folder window" : "in the root");
        HWND root = Root(false);
        SelectRows(root, {1});
        Command(root, kCmdClear);
        HWND folder = 0;
        ASSERT_TRUE(OpenFolderWindow(Reel(root), &folder, root));
        HWND where = inFolderWindow ? folder : root;
        w16::ScriptDialog(kNameDialog, {w16::SetTextAction(kNameDialogField, "new"), w16::PressAction(IDOK)});
        Command(where, kCmdNewFolder);
        ASSERT_EQ(Folders(Instance(where)->items), inFolderWindow ? 1 : 2);
        Command(where, kCmdUndo);
        EXPECT_EQ(Names(Instance(root)->items), (std::vector<std::string>{"keep", "[reel]"})) << "the Clear stays";
        EXPECT_EQ(Names(Reel(root)), std::vector<std::string>{"inside"});
        EXPECT_TRUE(IsWindow(folder));
        HostCloseWindow(root);
    }
}

// Typing in the comment editor of a folder window is undone there, in a
// library as in a project.
TEST_F(UndoInTreesTest, UndoInAFolderWindowUndoesItsCommentTyping) {
    for (bool project : {false, true}) {
        SCOPED_TRACE(project ? "project" : "library");
        HWND root = Root(project);
        HWND folder = 0;
        ASSERT_TRUE(OpenFolderWindow(Reel(root), &folder, root));
        Refill(folder);
        HWND editor = CreateWindow("edit", "", WS_CHILD, 0, 0, 80, 20, folder, 0, 0, nullptr);
        SetWindowText(editor, "a comment");
        Instance(folder)->editing = 1;
        Instance(folder)->editWindow = editor;
        SendMessage(editor, EM_SETSEL, 0, MAKELONG(0, 2));
        Command(folder, kCmdClear);
        char text[32];
        GetWindowText(editor, text, sizeof text);
        ASSERT_STREQ(text, "comment");
        EXPECT_EQ(EnabledAmong(folder, {kCmdUndo}), std::vector<UINT>{kCmdUndo});
        Command(folder, kCmdUndo);
        GetWindowText(editor, text, sizeof text);
        EXPECT_STREQ(text, "a comment");
        Instance(folder)->editing = 0;
        Instance(folder)->editWindow = 0;
        DestroyWindow(editor);
        HostCloseWindow(root);
    }
}

// A snapshot owns the names of its folders as a list does: folders made
// after it, then undone and released, leave nothing behind.
TEST_F(UndoInTreesTest, FoldersMadeAfterASnapshotLeaveNothingWhenTheUndoneSnapshotGoes) {
    enum class Made { NewFolder, CollectingFolder, OverflowFolder };
    for (Made made : {Made::NewFolder, Made::CollectingFolder, Made::OverflowFolder}) {
        SCOPED_TRACE(static_cast<int>(made));
        kv::Census census = kv::TakeCensus();
        HWND root = Root(false);
        Handle list = Instance(root)->items;
        if (made == Made::OverflowFolder) {
            AppendMany(list, kListCapacity - RecordCount(list));
            Refill(root);
            SelectRows(root, {0});
            Command(root, kCmdCopy);  // the Paste below takes its own snapshot
        } else {
            SelectRows(root, {1});
            Command(root, kCmdClear);
        }
        switch (made) {
        case Made::NewFolder:
            w16::ScriptDialog(kNameDialog, {w16::PressAction(IDOK)});
            Command(root, kCmdNewFolder);
            break;
        case Made::CollectingFolder:
            Instance(root)->addFolderOption = 1;
            HostSendWindowMessage(root, kMsgAddClipCopy, Record(list, 0).clipId, 0, 0, 0);
            break;
        case Made::OverflowFolder:
            Command(root, kCmdPaste);
            break;
        }
        ASSERT_EQ(Folders(list), 2);
        Command(root, kCmdUndo);
        EXPECT_EQ(Folders(list), 1) << "the folder made goes with the Undo";
        HostSendWindowMessage(root, kMsgDropUndo, 0, 0, 0, 0);
        HostCloseWindow(root);
        kv::ClearClipboard();
        EXPECT_EQ(kv::LeakReport(census), "");
    }
}

// Paste and drops of blocks that hold folders can be undone and redone, and
// nothing of either side is left once the snapshot goes.
TEST_F(UndoInTreesTest, APasteOfFoldersIsUndoneAndRedone) {
    HWND source = Root(false);
    Handle inner = AppendFolder(Reel(source), "inner");
    AppendNamed(inner, "deep");
    Refill(source);
    SelectRows(source, {2});
    Command(source, kCmdCopy);
    HWND target = OpenLibrary();
    AppendNamed(Instance(target)->items, "own");
    Refill(target);
    Command(target, kCmdPaste);
    ASSERT_EQ(Names(Instance(target)->items), (std::vector<std::string>{"own", "[reel]"}));
    EXPECT_EQ(Instance(target)->undoAction, 17);
    kv::ClearJournal();
    EXPECT_EQ(EnabledAmong(target, {kCmdUndo}), std::vector<UINT>{kCmdUndo});
    auto named = kv::JournalMessages(kTypeHIDE, kMsgUndoName);
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].p[0], 17) << "the host names it Undo Paste";
    Command(target, kCmdUndo);
    EXPECT_EQ(Names(Instance(target)->items), std::vector<std::string>{"own"});
    EXPECT_EQ(RowCount(target), 1);
    Command(target, kCmdUndo);
    ASSERT_EQ(Names(Instance(target)->items), (std::vector<std::string>{"own", "[reel]"}));
    Handle pasted = Record(Instance(target)->items, 1).subItems;
    EXPECT_EQ(Names(pasted), (std::vector<std::string>{"inside", "[inner]"}));
    EXPECT_EQ(Names(Record(pasted, 1).subItems), std::vector<std::string>{"deep"});
    Command(target, kCmdUndo);
    HostSendWindowMessage(target, kMsgDropUndo, 0, 0, 0, 0);
    EXPECT_EQ(Names(Instance(target)->items), std::vector<std::string>{"own"});
    kv::ClearClipboard();
}

}  // namespace
