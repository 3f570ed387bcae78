// The window options dialog: what each control changes, Cancel, the size
// pictures (drawn, and chosen by a click), and the project's add options.
#include "support/module_fixture.h"

#include "model/item_texts.h"
#include "dialogs/options_dialog.h"
#include "resources/control_ids.h"
#include "view/selection.h"

#include <kelvarin/host.h>
#include <win16/dialog_driver.h>

#include <filesystem>
#include <functional>

namespace {

// Runs the window options dialog with scripted controls and compares the window's instance with
// what was chosen. Size, sort key and pictures are checked in the window the dialog ran for, while
// the two copy options are shared through the open project, which supplies them to the dialog and
// takes them back on OK. A project therefore has to be open in the tests that check the sharing.
// Each script is queued before RunOptionsDialog, which returns true for OK and false for Cancel.
class OptionsDialogTest : public ModuleTest {
protected:
    HWND OpenProject() {
        // The answer has to be registered before the window is opened, since opening a project is
        // what asks for it.
        kv::SetHandlerAnswer(kTypeHIDE, kMsgRunNewProject, 1);  // the new-project dialog confirmed
        HWND window = 0;
        // A non-fatal check, because a fatal one cannot stand in a function that returns a value.
        EXPECT_EQ(kv::OpenModuleWindow(kTypePROJ, nullptr, &window), 0);
        return window;
    }
};

// One row of the table: the actions leave out the OK, which the test adds, and the check receives
// the library window's instance first and the project's second.
struct ControlCase {
    const char* what;
    std::vector<w16::DialogAction> actions;
    std::function<void(const WindowInstance&, const WindowInstance& project)> check;
};

TEST_F(OptionsDialogTest, EachControlChangesItsSetting) {
    // Sizes count from 1, so the first size button + 3 is size 4, while sort keys count from 0, so
    // the first sort button + 2 is key 2. The pictures box is stored inverted: unchecked gives
    // noPictures 1. The two copy options must arrive in both instances.
    const ControlCase cases[] = {
        {"size 1",
         {w16::PressAction(kOptionsFirstSizeButton)},
         [](const WindowInstance& w, const WindowInstance&) { EXPECT_EQ(w.viewSize, 1); }},
        {"size 4",
         {w16::PressAction(kOptionsFirstSizeButton + 3)},
         [](const WindowInstance& w, const WindowInstance&) { EXPECT_EQ(w.viewSize, 4); }},
        {"sort by comment 2",
         {w16::PressAction(kOptionsFirstSortButton + 2)},
         [](const WindowInstance& w, const WindowInstance&) {
             EXPECT_EQ(w.sortKey, 2);
             EXPECT_EQ(w.needsResort, 1);
         }},
        {"pictures off",
         {w16::CheckAction(kOptionsShowPicturesBox, 0)},
         [](const WindowInstance& w, const WindowInstance&) { EXPECT_EQ(w.noPictures, 1); }},
        {"mark copies",
         {w16::CheckAction(kOptionsMarkCopiesBox, 1)},
         [](const WindowInstance& w, const WindowInstance& p) {
             EXPECT_EQ(w.addCommentOption, 1);
             EXPECT_EQ(p.addCommentOption, 1);
         }},
        {"collect copies",
         {w16::CheckAction(kOptionsCollectCopiesBox, 1)},
         [](const WindowInstance& w, const WindowInstance& p) {
             EXPECT_EQ(w.addFolderOption, 1);
             EXPECT_EQ(p.addFolderOption, 1);
         }},
    };
    for (const ControlCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Both windows are opened anew for each case, so that no setting carries over from the one
        // before.
        HWND project = OpenProject();
        HWND window = OpenLibrary();
        WindowInstance* instance = Instance(window);
        // Cleared so that a 1 found afterwards can only come from the dialog, as the sort case
        // expects.
        instance->needsResort = 0;
        // The table is const, so the OK is added to a copy.
        std::vector<w16::DialogAction> script = c.actions;
        script.push_back(w16::PressAction(IDOK));
        w16::ScriptDialog(kOptionsDialog, script);
        kv::ClearJournal();
        EXPECT_TRUE(RunOptionsDialog(window, instance));
        c.check(*instance, *Instance(project));
        EXPECT_EQ(instance->dialogWindow, 0);
        HostCloseWindow(window);
        HostCloseWindow(project);
    }
}

TEST_F(OptionsDialogTest, ShowsTheWindowsSettingsAndTheProjectsOptions) {
    HWND project = OpenProject();
    // Only the project's options are set. The library window's own fields are left alone, so the
    // marks in its dialog have to come from the project.
    Instance(project)->addCommentOption = 1;
    Instance(project)->addFolderOption = 0;
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    instance->sortKey = 3;
    instance->noPictures = 1;
    std::vector<int> states;
    std::string title, explanation;
    w16::ScriptDialog(kOptionsDialog,
                      {w16::CallAction([&](HWND d) {
                           // The order of the expected list below: 4 to 7 are the sizes, 13 to 16
                           // the sort keys 0 to 3, then marking, collecting and pictures. Size 3
                           // checks button 6, and sort key 3 checks button 13 + 3 = 16.
                           for (int id : {4, 5, 6, 7, 13, 14, 15, 16, 23, 24, 25}) {
                               states.push_back(IsDlgButtonChecked(d, id));
                           }
                           char text[256];
                           GetWindowText(d, text, sizeof text);
                           title = text;
                           GetDlgItemText(d, kOptionsExplanationText, text, sizeof text);
                           explanation = text;
                           UpdateWindow(d);
                           std::filesystem::create_directories(BuildTreePath("pictures"));
                           EXPECT_TRUE(w16::SaveWindowPng(d, BuildTreePath("pictures/options_dialog.png")));
                       }),
                       w16::PressAction(IDCANCEL)});
    EXPECT_FALSE(RunOptionsDialog(window, instance));
    // Size 3 (the default), comment 3, the project's marking on and collecting off, pictures off.
    EXPECT_EQ(states, (std::vector<int>{0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0}));
    char expected[256];
    // The expected title and explanation are read from the string lists, so the test does not
    // depend on their wording.
    HostGetIndString(expected, kOptionsTitleStrings, kOptionsTitleLibrary);
    EXPECT_EQ(title, expected);
    HostGetIndString(expected, kHeaderStrings, 11);
    EXPECT_EQ(explanation, expected);
    HostCloseWindow(window);
    HostCloseWindow(project);
}

TEST_F(OptionsDialogTest, CancelChangesNothing) {
    HWND project = OpenProject();
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    // A copy of the field values for comparison; a handle in it still names the same block as the
    // one in the instance.
    WindowInstance before = *instance;
    kv::ClearJournal();
    w16::ScriptDialog(kOptionsDialog,
                      {w16::PressAction(kOptionsFirstSizeButton), w16::PressAction(kOptionsFirstSortButton + 1),
                       w16::CheckAction(kOptionsShowPicturesBox, 0), w16::CheckAction(kOptionsMarkCopiesBox, 1),
                       w16::PressAction(IDCANCEL)});
    EXPECT_FALSE(RunOptionsDialog(window, instance));
    EXPECT_EQ(instance->viewSize, before.viewSize);
    EXPECT_EQ(instance->rowHeight, before.rowHeight);
    EXPECT_EQ(instance->sortKey, before.sortKey);
    EXPECT_EQ(instance->noPictures, before.noPictures);
    // The marking box was checked before Cancel, so a 0 here shows that nothing reaches the
    // project until OK.
    EXPECT_EQ(Instance(project)->addCommentOption, 0);
    EXPECT_EQ(w16::DialogRuns().back().result, 0);
    HostCloseWindow(window);
    HostCloseWindow(project);
}

TEST_F(OptionsDialogTest, AClickOnASizePictureChoosesThatSize) {
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    // Where the four pictures are, and what the screen shows there.
    RECT pictures[4];
    std::vector<COLORREF> centres, backgrounds;
    // This first run only measures and samples. The rectangles it stores are the click targets of
    // the runs further down.
    w16::ScriptDialog(kOptionsDialog, {w16::CallAction([&](HWND d) {
                                           UpdateWindow(d);
                                           for (int k = 4; k <= 7; ++k) {
                                               // The picture's resource id follows from the
                                               // button's: 151 + 4 = 155 up to 151 + 7 = 158, the
                                               // same ids as 155 + i below.
                                               RECT r = PictureRect(d, static_cast<int16_t>(k),
                                                                    static_cast<int16_t>(151 + k));
                                               pictures[k - 4] = r;
                                               // A quarter in from the top left: the sample's sky.
                                               POINT centre{static_cast<int16_t>(r.left + (r.right - r.left) / 4),
                                                            static_cast<int16_t>(r.top + (r.bottom - r.top) / 4)};
                                               // Two pixels under the picture lies the dialog's
                                               // background, the colour to compare with.
                                               POINT below{centre.x, static_cast<int16_t>(r.bottom + 2)};
                                               // The rectangle is in the dialog's client
                                               // coordinates, but pixels are read from the screen.
                                               ClientToScreen(d, &centre);
                                               ClientToScreen(d, &below);
                                               centres.push_back(w16::ScreenPixel(centre.x, centre.y));
                                               backgrounds.push_back(w16::ScreenPixel(below.x, below.y));
                                           }
                                       }),
                                       w16::PressAction(IDCANCEL)});
    RunOptionsDialog(window, instance);
    // Fatal, because the loops below index these vectors and use rectangles that only the callback
    // fills in.
    ASSERT_EQ(centres.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The rectangle is as wide as the picture resource itself, so the picture is not stretched
        // sideways.
        EXPECT_EQ(pictures[i].right - pictures[i].left, HostGetPictureSize(static_cast<int16_t>(155 + i)).width);
        EXPECT_NE(centres[i], backgrounds[i]) << "picture " << i << " is not drawn";
    }

    for (int k = 4; k <= 7; ++k) {
        SCOPED_TRACE(k);
        const RECT& r = pictures[k - 4];
        std::vector<int> states;
        // Clicks the middle of the picture as measured in the first run, which holds because the
        // dialog is laid out alike each time.
        w16::ScriptDialog(kOptionsDialog, {w16::ClickAction((r.left + r.right) / 2, (r.top + r.bottom) / 2),
                                           w16::CallAction([&](HWND d) {
                                               // All four buttons are read, to see that the click
                                               // also cleared the size chosen in the round before.
                                               for (int id = 4; id <= 7; ++id)
                                                   states.push_back(IsDlgButtonChecked(d, id));
                                           }),
                                           w16::PressAction(IDOK)});
        EXPECT_TRUE(RunOptionsDialog(window, instance));
        std::vector<int> expected(4, 0);
        expected[static_cast<size_t>(k - 4)] = 1;
        EXPECT_EQ(states, expected);
        // Button 4 stands for size 1 and button 7 for size 4, hence k - 3.
        EXPECT_EQ(instance->viewSize, k - 3);
    }
    HostCloseWindow(window);
}

TEST_F(OptionsDialogTest, OkWithoutChangesStillAppliesTheProjectsOptions) {
    HWND project = OpenProject();
    Instance(project)->addCommentOption = 1;
    Instance(project)->addFolderOption = 1;
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    // Kept to show that an OK without a new size leaves the row layout as it was.
    int16_t rowHeight = instance->rowHeight;
    w16::ScriptDialog(kOptionsDialog, {w16::PressAction(IDOK)});
    EXPECT_TRUE(RunOptionsDialog(window, instance));
    EXPECT_EQ(instance->rowHeight, rowHeight);
    // The library window takes the project's options, and the project keeps them.
    EXPECT_EQ(instance->addCommentOption, 1);
    EXPECT_EQ(instance->addFolderOption, 1);
    EXPECT_EQ(Instance(project)->addCommentOption, 1);
    EXPECT_EQ(Instance(project)->addFolderOption, 1);
    HostCloseWindow(window);
    HostCloseWindow(project);
}

TEST_F(OptionsDialogTest, TheProjectsOptionsReachEveryWindow) {
    HWND project = OpenProject();
    AppendFolder(Instance(project)->items, "Reel");
    // The folder was appended straight to the list, so it needs a row before it can be opened as
    // row 0.
    Refill(project);
    HWND folderWindow = OpenFolder(project, Instance(project)->items, 0);
    HWND library = OpenLibrary();
    // Set from the project's folder window ...
    w16::ScriptDialog(kOptionsDialog, {w16::CheckAction(kOptionsMarkCopiesBox, 1),
                                       w16::CheckAction(kOptionsCollectCopiesBox, 1), w16::PressAction(IDOK)});
    ASSERT_TRUE(RunOptionsDialog(folderWindow, Instance(folderWindow)));
    EXPECT_EQ(Instance(project)->addCommentOption, 1);
    EXPECT_EQ(Instance(project)->addFolderOption, 1);
    // ... and shown by the library window's dialog.
    std::vector<int> boxes;
    w16::ScriptDialog(
        kOptionsDialog,
        {w16::CallAction([&](HWND d) {
             boxes = {IsDlgButtonChecked(d, kOptionsMarkCopiesBox), IsDlgButtonChecked(d, kOptionsCollectCopiesBox)};
         }),
         w16::PressAction(IDCANCEL)});
    RunOptionsDialog(library, Instance(library));
    // The library window was open before the options changed, so its dialog must fetch them from
    // the project when it starts.
    EXPECT_EQ(boxes, (std::vector<int>{1, 1}));
    HostCloseWindow(library);
    HostCloseWindow(project);
}

TEST_F(OptionsDialogTest, ANewSortKeepsTheSelectionOnItsEntries) {
    HWND window = OpenLibrary();
    WindowInstance* instance = Instance(window);
    // Names a, b, c; comment 1 orders them c, b, a.
    const char* names[] = {"a", "b", "c"};
    // The comments run against the names, so sorting by comment 1 moves a from row 0 to row 2.
    const char* comments[] = {"3", "2", "1"};
    for (int i = 0; i < 3; ++i) {
        ClipId clip = SyntheticClip(names[i], 7000 + i);
        // Comment 1 is the digit and the other two are empty: one character and three NULs make 4
        // bytes.
        std::string text = std::string(comments[i]) + '\0' + '\0' + '\0';
        ListItem item{};
        item.clipId = clip;
        item.recordFlags = kRecordFlagFull;
        item.comments = HostNewHandleFromData(text.data(), static_cast<int32_t>(text.size()));
        ASSERT_EQ(HostInsertRecord(kAppendIndex, instance->items, kListItemSize, &item), kErrNone);
    }
    Refill(window);
    SendMessage(ListBox(window), LB_SETSEL, TRUE, 0);  // a
    // LB_SETSEL sends the parent no LBN_SELCHANGE, so the selection is copied from the rows into
    // the records here, before the sort moves them.
    ReadRowSelection(window, instance->items);
    w16::ScriptDialog(kOptionsDialog, {w16::PressAction(kOptionsFirstSortButton + 1), w16::PressAction(IDOK)});
    ASSERT_TRUE(RunOptionsDialog(window, instance));
    // Handles the messages still in the queue, so that the order and the rows are read in their
    // final state.
    w16::PumpMessages();
    ListItem last{};
    ASSERT_TRUE(ReadRecord(instance->items, 2, &last));
    char name[32];
    uint8_t flag = 0;
    GetItemName(&last, name, &flag);
    EXPECT_STREQ(name, "a");
    EXPECT_EQ(SendMessage(ListBox(window), LB_GETSEL, 2, 0), 1);
    // Row 0 now shows c. A selection kept by row number instead of by entry would still be here.
    EXPECT_EQ(SendMessage(ListBox(window), LB_GETSEL, 0, 0), 0);
    HostCloseWindow(window);
}

}  // namespace
