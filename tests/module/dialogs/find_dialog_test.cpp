// The find dialog: the case-blind search, Find Next round the tree (opening
// folder windows), Find All into closed folders, and what the dialog keeps.
#include "support/edit_fixture.h"

#include "dialogs/find_dialog.h"
#include "edits/folders.h"
#include "model/text_search.h"
#include "resources/control_ids.h"

#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <algorithm>
#include <filesystem>
#include <cstring>

namespace {

// Checks the text search by itself from a table, then drives the find dialog over a small tree of
// clips with one folder in it. The dialog tests build the tree, queue a script of control actions,
// run the dialog and read the resulting selection from the records' flags, the list box rows or
// both. The script has to be queued before RunFindDialog, which returns when the dialog has ended.
// The fixture keeps the handle of the folder's list, so that tests can look into the folder while
// no window shows it.
struct ContainsCase {
    const char* query;
    const char* text;
    bool found;
};

// In "abaabab" the query "abab" fails at index 3 after three matching characters, yet the whole
// match starts at that same index, so a search that went on behind the failed character would miss
// it. Some literals are split after a hex escape because the escape would otherwise take the
// following b, B or e as another hex digit.
const ContainsCase kContainsCases[] = {
    {"ab", "xAbc", true},  // case is ignored, on both sides
    {"AB", "xabc", true},
    {"aab", "aaab", true},  // a partial match does not hide the one starting inside it
    {"aab", "xaab", true},
    {"aab", "aabx", true},
    {"aab", "aab", true},
    {"aaab", "aaaab", true},
    {"abab", "abaabab", true},
    {"aab", "abab", false},
    {"abc", "ab", false},     // the text ends first
    {"", "anything", false},  // an empty query never matches
    {"a", "", false},
    {"\xe4"
     "b",
     "x\xc4"
     "Bc",
     true},  // accented letters in either case
    {"ISTANBUL", "\xC4\xB1stanbul", true},   // dotless i is a small I, one byte shorter in upper case
    {"\xC4\xB1stanbul", "Istanbul", true},
    {"stra\xC5\xBF" "e", "STRASE", true},     // and long s a small S
    {"bul", "\xC4\xB1stanbul\xC4\xB1\xC4\xB1", true},  // the text after the shorter upper case is searched whole
};

TEST(TextContainsTest, FindsEveryTextHoldingTheQuery) {
    for (const ContainsCase& c : kContainsCases) {
        FindQuery query;
        MakeFindQuery(&query, c.query, kFindNames);
        EXPECT_EQ(TextContains(&query, c.text, std::strlen(c.text)), c.found) << c.query << " in " << c.text;
    }
}

TEST(TextContainsTest, StopsAtTheTextsEnd) {
    FindQuery query;
    MakeFindQuery(&query, "cd", kFindNames);
    // Six bytes with a NUL at index 3 and none at the end. From the start, the search must stop at
    // the NUL and miss the "cd" at index 4, although the given length reaches it. From index 4,
    // the length of 2 is the only end there is.
    const char bytes[] = {'a', 'b', 'c', '\0', 'c', 'd'};
    EXPECT_FALSE(TextContains(&query, bytes, sizeof bytes));
    EXPECT_TRUE(TextContains(&query, bytes + 4, 2));
}

class FindDialogTest : public EditTest {
protected:
    // A clip record with its three comments.
    void AppendWithComments(Handle list, const std::string& name, const std::string& c1, const std::string& c2 = "",
                            const std::string& c3 = "") {
        ClipId clip = NamedClip(name);
        // The three comments share one block, each closed by its own NUL even when empty, so a
        // comment's number is its position: "street" alone gives 6 + 3 = 9 bytes.
        std::string texts = c1 + '\0' + c2 + '\0' + c3 + '\0';
        ListItem item{};
        item.clipId = clip;
        item.recordFlags = kRecordFlagFull;
        // The size comes from the string object, since a C string length would end at the first
        // comment's NUL.
        item.comments = HostNewHandleFromData(texts.data(), static_cast<int32_t>(texts.size()));
        // A fatal assertion can stand only in a function returning void, and it leaves this
        // helper, not the test that called it.
        ASSERT_EQ(HostInsertRecord(kAppendIndex, list, kListItemSize, &item), kErrNone);
    }

    // root: alpha, beta (comment 1 "Interview"), [Takes: delta (comment 2 "an interview"), epsilon], gamma
    void BuildTree(HWND window) {
        Handle items = Instance(window)->items;
        AppendWithComments(items, "alpha", "street");
        AppendWithComments(items, "beta", "Interview");
        // The order of these calls fixes the rows that the tests count on: alpha 0, beta 1, Takes
        // 2, gamma 3, and delta as row 0 of the folder.
        takes_ = AppendFolder(items, "Takes");
        AppendWithComments(takes_, "delta", "", "an interview");
        AppendWithComments(takes_, "epsilon", "");
        AppendWithComments(items, "gamma", "");
        // The records went straight into the lists, so the window's rows have to be built again
        // from them.
        Refill(window);
    }

    // Sets all four boxes, on or off, so that the outcome does not depend on the choices the
    // instance held before. The presses come last, when text and boxes are in place.
    static void ScriptFind(const std::string& text, std::initializer_list<int> boxes, std::vector<int> presses) {
        std::vector<w16::DialogAction> script{w16::SetTextAction(kFindTextField, text)};
        // Relies on the box ids being consecutive, from the names box to comment 3.
        for (int box = kFindNamesBox; box <= kFindComment3Box; ++box) {
            bool on = std::find(boxes.begin(), boxes.end(), box) != boxes.end();
            script.push_back(w16::CheckAction(box, on ? 1 : 0));
        }
        for (int id : presses) script.push_back(w16::PressAction(id));
        w16::ScriptDialog(kFindDialog, script);
    }

    // Reads the selected flag of the records and not the list box, so it works for a folder
    // without a window too.
    static std::vector<std::string> SelectedNames(Handle list) {
        std::vector<std::string> names;
        for (int16_t i = 0; i < RecordCount(list); ++i) {
            ListItem item = Record(list, i);
            if (item.selected) names.push_back(NameOf(item));
        }
        return names;
    }

    Handle takes_ = 0;
};

TEST_F(FindDialogTest, FindNextVisitsEachMatchAndWrapsRound) {
    HWND window = OpenLibrary();
    BuildTree(window);
    WindowInstance* instance = Instance(window);
    int windowsBefore = HostCountWindows();

    // Three Find Next presses in one run: beta, then delta in the folder's new window, then beta again.
    struct Seen {
        std::vector<std::string> root;
        std::vector<std::string> takes;
        int windows;
    };
    std::vector<Seen> seen;
    // Takes a snapshot after each press, because once the dialog has ended only the last selection
    // is left to see.
    auto look = [&](HWND) {
        seen.push_back({SelectedNames(instance->items), SelectedNames(takes_), HostCountWindows()});
    };
    // With names off, beta can match only by its comment 1 and delta only by its comment 2. The
    // upper case query differs in case from both.
    w16::ScriptDialog(
        kFindDialog,
        {w16::SetTextAction(kFindTextField, "INTERVIEW"), w16::CheckAction(kFindNamesBox, 0),
         w16::CheckAction(kFindComment1Box), w16::CheckAction(kFindComment2Box), w16::PressAction(kFindNextButton),
         w16::CallAction(look), w16::PressAction(kFindNextButton), w16::CallAction(look),
         w16::PressAction(kFindNextButton), w16::CallAction(look), w16::PressAction(IDCANCEL)});
    RunFindDialog(window, instance);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].root, std::vector<std::string>{"beta"});
    EXPECT_TRUE(seen[0].takes.empty());
    EXPECT_EQ(seen[0].windows, windowsBefore);
    EXPECT_TRUE(seen[1].root.empty());
    EXPECT_EQ(seen[1].takes, std::vector<std::string>{"delta"});
    EXPECT_EQ(seen[1].windows, windowsBefore + 1);  // the folder's window opened to show it
    EXPECT_EQ(seen[2].root, std::vector<std::string>{"beta"});
    // Wrapping round to beta also takes the selection away from delta, in a window other than the
    // one where the match now is.
    EXPECT_TRUE(seen[2].takes.empty());

    // The folder's window stays open after the dialog has closed, without a selected row.
    HWND folderWindow = WindowShowingList(takes_, window);
    ASSERT_NE(folderWindow, 0);
    EXPECT_TRUE(SelectedRows(folderWindow).empty());
    EXPECT_EQ(SelectedRows(window), std::vector<int>{1});
    EXPECT_EQ(instance->dialogWindow, 0);
}

TEST_F(FindDialogTest, FindNextWithoutAMatchBeepsAndStaysOpen) {
    HWND window = OpenLibrary();
    BuildTree(window);
    // Gives the failing search an old selection to clear.
    SelectRows(window, {0});
    int beeps = w16::BeepCount();
    bool stillOpen = false;
    // Nothing here closes the dialog; it is cancelled when the script runs out, after the callback
    // has looked at it.
    w16::ScriptDialog(kFindDialog, {w16::SetTextAction(kFindTextField, "nowhere"), w16::PressAction(kFindNextButton),
                                    w16::CallAction([&](HWND d) { stillOpen = IsWindowVisible(d); })});
    RunFindDialog(window, Instance(window));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(w16::BeepCount(), beeps + 1);
    EXPECT_TRUE(SelectedNames(Instance(window)->items).empty());  // the old selection went
}

TEST_F(FindDialogTest, FindAllMarksMatchesInClosedFoldersWithoutOpeningThem) {
    HWND window = OpenLibrary();
    BuildTree(window);
    WindowInstance* instance = Instance(window);
    SelectRows(window, {4});
    int windowsBefore = HostCountWindows();
    ScriptFind("interview", {kFindComment1Box, kFindComment2Box}, {kFindAllButton});
    RunFindDialog(window, instance);

    EXPECT_EQ(w16::DialogRuns().back().result, 1);  // Find All ends the dialog
    EXPECT_EQ(HostCountWindows(), windowsBefore);
    EXPECT_EQ(SelectedNames(instance->items), std::vector<std::string>{"beta"});
    EXPECT_EQ(SelectedRows(window), std::vector<int>{1});
    // No window shows this list, so the match can be seen only in its records' flags. The window
    // opened below takes its selection from them.
    EXPECT_EQ(SelectedNames(takes_), std::vector<std::string>{"delta"});

    // Opening the folder later shows its match selected.
    HWND folderWindow = 0;
    ASSERT_TRUE(OpenFolderWindow(takes_, &folderWindow, window));
    EXPECT_EQ(SelectedRows(folderWindow), std::vector<int>{0});
}

TEST_F(FindDialogTest, FindAllSelectsInOpenFolderWindows) {
    HWND window = OpenLibrary();
    BuildTree(window);
    HWND folderWindow = OpenFolder(window, Instance(window)->items, 2);
    ScriptFind("a", {kFindNamesBox}, {kFindAllButton});
    RunFindDialog(window, Instance(window));
    // Every name with an a: alpha, beta, Takes, gamma at the top; delta in the open folder (epsilon has none).
    EXPECT_EQ(SelectedRows(window), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(SelectedRows(folderWindow), std::vector<int>{0});
}

TEST_F(FindDialogTest, FindAllWithoutAMatchKeepsTheDialogOpen) {
    HWND window = OpenLibrary();
    BuildTree(window);
    int beeps = w16::BeepCount();
    bool stillOpen = false;
    w16::ScriptDialog(kFindDialog, {w16::SetTextAction(kFindTextField, "zzz"), w16::PressAction(kFindAllButton),
                                    w16::CallAction([&](HWND d) { stillOpen = IsWindowVisible(d); })});
    RunFindDialog(window, Instance(window));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(w16::BeepCount(), beeps + 1);
    EXPECT_EQ(w16::DialogRuns().back().result, 0);  // ended by the Cancel when the script ran out
}

TEST_F(FindDialogTest, AnEmptyListDisablesBothFindButtons) {
    HWND window = OpenLibrary();
    // Both start as true, so the callback has to run and find the buttons disabled for the checks
    // to pass.
    bool findAll = true, findNext = true;
    w16::ScriptDialog(kFindDialog, {w16::CallAction([&](HWND d) {
                                        findAll = IsWindowEnabled(GetDlgItem(d, kFindAllButton));
                                        findNext = IsWindowEnabled(GetDlgItem(d, kFindNextButton));
                                    }),
                                    w16::PressAction(kFindAllButton), w16::PressAction(IDCANCEL)});
    RunFindDialog(window, Instance(window));
    EXPECT_FALSE(findAll);
    EXPECT_FALSE(findNext);
    // Find All would have ended the dialog with 1. The 0 shows that pressing the disabled button
    // did nothing and Cancel ended the run.
    EXPECT_EQ(w16::DialogRuns().back().result, 0);
}

TEST_F(FindDialogTest, TheTextAndChoicesStayForTheNextRun) {
    HWND window = OpenLibrary();
    BuildTree(window);
    WindowInstance* instance = Instance(window);
    // Leaving by Cancel is deliberate: the text and choices are kept without any search having
    // been made.
    ScriptFind("street", {kFindComment1Box, kFindComment3Box}, {IDCANCEL});
    RunFindDialog(window, instance);
    EXPECT_STREQ(instance->findText, "street");
    // Two boxes give two bits, 2 + 8 = 0x0A, in step with comments 1 and 3.
    EXPECT_EQ(instance->findOptions, 0x0Au);

    std::string text;
    std::vector<int> boxes;
    w16::ScriptDialog(kFindDialog, {w16::CallAction([&](HWND d) {
                                        std::filesystem::create_directories(BuildTreePath("pictures"));
                                        // Does the pending painting now, so that the saved picture
                                        // does not show an unpainted dialog.
                                        UpdateWindow(d);
                                        w16::SaveWindowPng(d, BuildTreePath("pictures/find_dialog.png"));
                                        char buffer[300] = {};
                                        GetDlgItemText(d, kFindTextField, buffer, sizeof buffer);
                                        text = buffer;
                                        for (int box = kFindNamesBox; box <= kFindComment3Box; ++box)
                                            boxes.push_back(IsDlgButtonChecked(d, box));
                                    }),
                                    w16::PressAction(kFindAllButton)});
    RunFindDialog(window, instance);
    EXPECT_EQ(text, "street");
    EXPECT_EQ(boxes, (std::vector<int>{0, 1, 0, 1}));
    // The kept text and boxes are enough to search with: alpha has "street" as its comment 1.
    EXPECT_EQ(SelectedNames(instance->items), std::vector<std::string>{"alpha"});
}

TEST_F(FindDialogTest, TypingAndEnterFindAll) {
    HWND window = OpenLibrary();
    BuildTree(window);
    WindowInstance* instance = Instance(window);
    // "gam" occurs only in a name, so the names choice is set here and not left to whatever a new
    // instance holds.
    instance->findOptions = kFindNames;
    std::vector<w16::InputStep> typing;
    // No click or Tab comes first, so the letters arrive only if the text field has the focus when
    // the dialog opens.
    for (char c : std::string("gam")) typing.push_back(w16::CharStep(c));
    typing.push_back(w16::KeyDownStep(VK_RETURN));
    typing.push_back(w16::KeyUpStep(VK_RETURN));
    w16::QueueInput(typing);
    w16::ScriptDialog(kFindDialog, {w16::WaitAction(50)});
    RunFindDialog(window, instance);
    // 1 is the result of Find All, so that is the button Enter pressed.
    EXPECT_EQ(w16::DialogRuns().back().result, 1);
    EXPECT_STREQ(instance->findText, "gam");
    EXPECT_EQ(SelectedNames(instance->items), std::vector<std::string>{"gamma"});
}

}  // namespace
