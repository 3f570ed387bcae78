// Folders nested as deep as the editor makes them are saved and read back
// whole: by Cut, New Folder and Paste, one level at a time, and far deeper
// than any fixed limit.
#include "support/edit_fixture.h"

#include "edits/folders.h"

#include <algorithm>
#include <filesystem>

namespace {

class DeepFoldersTest : public EditTest {
protected:
    // The deepest level of the tree (1: the window's own list) and its entries.
    static int Depth(Handle list, int* entries = nullptr) {
        std::vector<std::pair<Handle, int>> lists{{list, 1}};
        int deepest = 0;
        int count = 0;
        while (!lists.empty()) {
            auto [current, depth] = lists.back();
            lists.pop_back();
            for (int16_t i = 0; i < RecordCount(current); ++i) {
                ListItem item;
                ReadRecord(current, i, &item);
                deepest = std::max(deepest, depth);
                ++count;
                if (IsFolder(item) && item.subItems) lists.push_back({item.subItems, depth + 1});
            }
        }
        if (entries) *entries = count;
        return deepest;
    }

    std::string SaveAs(HWND window, const std::string& path) {
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        Command(window, kCmdSaveAs);
        return path;
    }

    // Saves the window under path, closes it and opens the file again.
    HWND SaveAndReopen(HWND window, const std::string& path) {
        kv::ClearJournal();
        SaveAs(window, path);
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveFailed), 0) << "the save went through";
        HostCloseWindow(window);
        kv::ClearJournal();
        return OpenLibrary(path.c_str());
    }
};

TEST_F(DeepFoldersTest, FoldersNestedByCutNewFolderAndPasteComeBackWhole) {
    constexpr int kLevels = 257;
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    AppendNamed(list, "bottom");
    Refill(window);
    for (int level = 0; level < kLevels; ++level) {
        SelectRows(window, {0});
        if (level > 0) AnswerAlert(1);  // Cut asks before it takes folders away
        Command(window, kCmdCut);
        ASSERT_EQ(RecordCount(list), 0);
        w16::ScriptDialog(kNameDialog, {w16::PressAction(IDOK)});
        Command(window, kCmdNewFolder);
        ASSERT_EQ(RecordCount(list), 1);
        HWND folder = OpenFolder(window, list, 0);
        Command(folder, kCmdPaste);
        HostCloseWindow(folder);
    }
    int entries = 0;
    ASSERT_EQ(Depth(list, &entries), kLevels + 1) << "the clip at the bottom, under every folder";
    ASSERT_EQ(entries, kLevels + 1);

    HWND reopened = SaveAndReopen(window, dir_.file("deep.lib"));
    int reread = 0;
    EXPECT_EQ(Depth(Instance(reopened)->items, &reread), kLevels + 1) << "the deepest level is read back";
    EXPECT_EQ(reread, kLevels + 1);
    EXPECT_EQ(Alerts(kAlertStrings, kAlertCannotRead), 0);
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).empty()) << "nothing was left out";
    HostCloseWindow(reopened);
}

// Deeper than the host's writer and the reader used to go (4,096 and 256), and past a 16-bit depth:
// every level is written and read, with no recursion on the stack.
TEST_F(DeepFoldersTest, AThousandsDeepTreeIsSavedAndReadWhole) {
    constexpr int kLevels = 40000;
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    for (int level = 0; level < kLevels; ++level) list = AppendFolder(list, ("f" + std::to_string(level)).c_str());
    AppendNamed(list, "bottom");
    Refill(window);
    ASSERT_EQ(Depth(Instance(window)->items), kLevels + 1);

    HWND reopened = SaveAndReopen(window, dir_.file("deeper.lib"));
    int entries = 0;
    EXPECT_EQ(Depth(Instance(reopened)->items, &entries), kLevels + 1);
    EXPECT_EQ(entries, kLevels + 1);
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).empty());
    HostCloseWindow(reopened);
}

}  // namespace
