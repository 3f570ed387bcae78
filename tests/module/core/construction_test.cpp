// The host's construction window with a real project: what the sequence
// answers to the rows' question (38), what the commands that hand it a clip
// do, and that closing the project lets every use go.
#include "support/edit_fixture.h"

#include "handlers/construction.h"
#include "render/info_cell.h"
#include "edits/view_change.h"

#include <fstream>
#include <iterator>

namespace {

class ConstructionTest : public EditTest {
protected:
    int16_t Kinds(ClipId clip) { return HostSendHandlerMessage(kTypeCOMP, kMsgHoldsClip, clip, 0, 0, 0); }
    size_t MarkQuestions() { return kv::JournalMessages(kTypeCOMP, kMsgHoldsClip).size(); }
    void Repaint(HWND window) {
        InvalidateRect(ListBox(window), nullptr, TRUE);
        w16::PumpMessages();
    }
    // Whether a pixel of row r's mark fields (6 and 7) differs from the window's background.
    bool MarkInk(HWND window, int16_t r) {
        RECT row{};
        SendMessage(ListBox(window), LB_GETITEMRECT, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&row));
        POINT origin{static_cast<int16_t>(row.left + Instance(window)->thumbWidth + 1), row.top};
        bool ink = false;
        for (int16_t field : {int16_t{6}, int16_t{7}}) {
            RECT f;
            HostGetLayoutFieldRect(static_cast<int16_t>(kFirstTextLayout + 3), field, &f, origin);
            for (int y = f.top; y < f.bottom; ++y) {
                for (int x = f.left; x < f.right; ++x) {
                    POINT p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
                    ClientToScreen(ListBox(window), &p);
                    ink = ink || w16::ScreenPixel(p.x, p.y) != GetSysColor(COLOR_WINDOW);
                }
            }
        }
        return ink;
    }
};

// The marks draw for the clips the sequence uses, and for no other; a library
// showing the same used clip draws none.
TEST_F(ConstructionTest, MarksDrawForUsedClipsOnlyAndNeverInALibrary) {
    HWND project = OpenProject();
    ClipId used = AppendNamed(Instance(project)->items, "a used");
    AppendNamed(Instance(project)->items, "b unused");
    Refill(project);
    HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, used, 0, 0, 0);
    HWND library = OpenLibrary();
    AppendClip(Instance(library)->items, used);
    Refill(library);
    for (HWND w : {project, library}) {
        SetClientSize(w, 640, 300);
        ApplyViewChange(w, 0, 4);
        MoveWindow(w, w == project ? 0 : 330, 0, 660, 340, TRUE);
        HostSelectWindow(w);
        w16::PumpMessages();
        if (w == project) {
            EXPECT_TRUE(MarkInk(project, 0)) << "the used clip is marked";
            EXPECT_FALSE(MarkInk(project, 1)) << "the unused one is not";
        } else {
            EXPECT_FALSE(MarkInk(library, 0)) << "a library marks nothing";
        }
    }
}

// The marks come from the sequence: a used clip answers its kinds, an unused
// one 0, and the project's rows ask; a library holding the same clip never
// asks or tells the construction when it removes it.
TEST_F(ConstructionTest, TheSequenceAnswersTheRowsAndALibraryNeverTellsIt) {
    HWND project = OpenProject();
    ClipId used = AppendNamed(Instance(project)->items, "a used");
    ClipId unused = AppendNamed(Instance(project)->items, "b unused");
    Refill(project);
    EXPECT_EQ(Kinds(used), 0);
    HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, used, 0, 0, 0);
    HWND library = OpenLibrary();
    AppendClip(Instance(library)->items, used);
    Refill(library);
    EXPECT_EQ(Kinds(used), kClipHasVideo) << "a matte has a picture and no sound";
    EXPECT_EQ(Kinds(unused), 0);
    EXPECT_EQ(kv::ConstructionLines().size(), 1u);

    kv::ClearJournal();
    Repaint(project);
    EXPECT_GE(MarkQuestions(), 2u) << "each project row asks";

    // Clear of the clip in the library neither asks the construction nor tells it: the use stays.
    kv::ClearJournal();
    SelectRows(library, {0});
    Command(library, kCmdClear);
    EXPECT_TRUE(kv::JournalMessages(kTypeCOMP, kMsgClipDeleted).empty());
    EXPECT_EQ(Alerts(kAlertStrings, 1), 0);
    EXPECT_EQ(RecordCount(Instance(library)->items), 0);
    EXPECT_EQ(Kinds(used), kClipHasVideo);
}

// Closing the project closes the construction: every use and what it kept
// for Undo lets its clip go (the fixture's leak check).
TEST_F(ConstructionTest, ClosingTheProjectLetsTheUsesGo) {
    HWND project = OpenProject();
    ClipId clip = AppendNamed(Instance(project)->items, "clip");
    Refill(project);
    // Insert, Overwrite and Replace at the end each append; Show only moves the playhead.
    for (int32_t code : {kMsgInsertClip, kMsgOverlayClip, kMsgReplaceClip, kMsgShowClip, kMsgInsertClip}) {
        HostSendHandlerMessage(kTypeCOMP, code, clip, 0, 0, 0);
    }
    HostSendHandlerMessage(kTypeCOMP, kMsgDeletionDone, 0, 1, 0, 0);
    HostSendHandlerMessage(kTypeCOMP, kMsgClipDeleted, clip, 0, 0, 0);
    EXPECT_TRUE(kv::ConstructionLines().empty());
    HostSendHandlerMessage(kTypeCOMP, kMsgUndoDone, 0, 0, 0, 0);
    EXPECT_EQ(kv::ConstructionLines().size(), 4u) << "the clip is still in the bin: its uses come back";
    HostCloseWindow(project);
    w16::PumpMessages();
    EXPECT_EQ(kv::ConstructionWindow(), 0);
    EXPECT_TRUE(kv::ConstructionLines().empty());
}

// File > New Project runs the new-project dialog and opens the project with its
// construction; File > Export Sequence as MLT XML writes the file the save dialog names.
TEST_F(ConstructionTest, NewProjectAndExportFromTheFileMenu) {
    w16::ScriptDialog(kv::kNewProjectDialog, {w16::SetTextAction(kv::kDialogPathField, "Spring"), w16::PressAction(IDOK)});
    EXPECT_TRUE(kv::RunFileCommand(kv::kCommandNewProject));
    HWND project = HostFindHandlerWindow(kTypePROJ);
    ASSERT_NE(project, 0);
    ASSERT_NE(kv::ConstructionWindow(), 0);
    char title[64] = {};
    GetWindowText(kv::ConstructionWindow(), title, sizeof title);
    EXPECT_STREQ(title, "Construction: Spring");
    ClipId clip = MakeClip(MakeAvi("shot.avi"), kTypeAVIV);
    AppendClip(Instance(project)->items, clip);
    Refill(project);
    HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, clip, 0, 0, 0);
    const std::string out = dir_.file("sequence.mlt");
    w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, out), w16::PressAction(IDOK)});
    EXPECT_TRUE(kv::RunFileCommand(kv::kCommandExportMlt));
    std::ifstream in(out);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("<entry producer=\"producer0\" in=\"0\" out=\""), std::string::npos) << text;
    EXPECT_NE(text.find(dir_.file("shot.avi")), std::string::npos) << text;
}

// The name given in the new-project dialog titles the project window and its
// construction, is kept in the project file and titles both again when the
// file is opened. A project left "Untitled" and a file that keeps no name are
// titled by the file's name.
TEST_F(ConstructionTest, TheProjectsNameTitlesItsWindowsAndIsKeptInItsFile) {
    struct Case {
        const char* given;
        const char* file;
        const char* projectTitle;       // new, after Save As, and opened again
        const char* constructionTitle;  // opened again
        const char* nameLine;           // in the file; empty: none
    };
    const Case cases[] = {
        {"Spring", "spring.prj", "Project: Spring", "Construction: Spring", "name\tSpring\n"},
        {"Été à Kyiv — ж", "ete.prj", "Project: Été à Kyiv — ж", "Construction: Été à Kyiv — ж", "name\tÉté à Kyiv — ж\n"},
        {"Untitled", "plain.prj", "Project: plain.prj", "Construction: plain", ""},
    };
    auto titleOf = [](HWND window) {
        char title[128] = {};
        GetWindowText(window, title, sizeof title);
        return std::string(title);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        w16::ScriptDialog(kv::kNewProjectDialog, {w16::SetTextAction(kv::kDialogPathField, c.given), w16::PressAction(IDOK)});
        ASSERT_TRUE(kv::RunFileCommand(kv::kCommandNewProject));
        HWND project = HostFindHandlerWindow(kTypePROJ);
        ASSERT_NE(project, 0);
        EXPECT_EQ(titleOf(project), std::string(c.nameLine).empty() ? "Project: Untitled" : c.projectTitle);
        const std::string path = dir_.file(c.file);
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        EXPECT_EQ(Command(project, kCmdSaveAs), 1);
        EXPECT_EQ(titleOf(project), c.projectTitle);
        std::ifstream in(path);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.rfind(std::string("KVPROJ 1\n") + c.nameLine + "rate\t", 0), 0u) << text;
        ASSERT_EQ(HostCloseWindow(project), 0);
        w16::PumpMessages();

        w16::ScriptDialog(kv::kOpenFileDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        ASSERT_TRUE(kv::RunFileCommand(kv::kCommandOpenLibrary));
        project = HostFindHandlerWindow(kTypePROJ);
        ASSERT_NE(project, 0);
        EXPECT_EQ(titleOf(project), c.projectTitle);
        EXPECT_EQ(titleOf(kv::ConstructionWindow()), c.constructionTitle);
        ASSERT_EQ(HostCloseWindow(project), 0);
        w16::PumpMessages();
    }
}

// File > Open takes a project as well as a library: what the file holds says which window opens.
TEST_F(ConstructionTest, FileOpenOpensAProjectByWhatTheFileHolds) {
    const std::string shot = MakeAvi("shot.avi");
    const std::string path = dir_.file("named.lib");  // a project, whatever its name says
    std::ofstream(path) << "KVPROJ 1\nclip\t" << shot << "\nuse\t0\tpicture\t0\t300\n";
    w16::ScriptDialog(kv::kOpenFileDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
    EXPECT_TRUE(kv::RunFileCommand(kv::kCommandOpenLibrary));
    HWND project = HostFindHandlerWindow(kTypePROJ);
    ASSERT_NE(project, 0);
    EXPECT_EQ(RecordCount(Instance(project)->items), 1);
    ASSERT_EQ(kv::ConstructionLines().size(), 1u);
    EXPECT_EQ(kv::ConstructionLines()[0].substr(0, 11), "0:00:00:00\t");
    char title[64] = {};
    GetWindowText(kv::ConstructionWindow(), title, sizeof title);
    EXPECT_STREQ(title, "Construction: named");
    kv::UpdateMenuState();
    EXPECT_EQ(GetMenuState(GetMenu(HostGetFrameWindow()), kv::kCommandExportMlt, MF_BYCOMMAND) & MF_GRAYED, 0u);
}

// Closing the construction window only hides it: the sequence is the
// project's. Return in a list window shows it again.
TEST_F(ConstructionTest, ClosingTheConstructionWindowKeepsTheSequence) {
    HWND project = OpenProject();
    ClipId clip = AppendNamed(Instance(project)->items, "clip");
    Refill(project);
    HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, clip, 0, 0, 0);
    HWND construction = kv::ConstructionWindow();
    SendMessage(construction, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(construction));
    EXPECT_FALSE(IsWindowVisible(construction));
    EXPECT_EQ(kv::ConstructionLines().size(), 1u);
    HostSendHandlerMessage(kTypeCOMP, kMsgMenuCommand, kCmdOpenConstruction, 0, 0, 0);
    EXPECT_TRUE(IsWindowVisible(construction));
}

// Overwrite cuts what it covers, splitting a use it falls inside, and grows
// the sequence past its end; each use keeps its own clip reference (the
// fixture's leak check after ClearSequence).
TEST_F(ConstructionTest, OverwriteCutsWhatItCovers) {
    const ClipId a = NamedClip("a"), b = NamedClip("b");
    auto use = [](ClipId clip, int32_t in, int32_t out) { return kv::ClipUse{clip, in, out, kv::kUsePicture}; };
    struct Case {
        int32_t at, length;
        std::vector<std::pair<int32_t, int32_t>> expected;  // in and out of each use, the new one as (-1, length)
    };
    const Case cases[] = {
        {0, 600, {{-1, 600}, {600, 1200}}},                  // over the first half of the one use
        {300, 600, {{0, 300}, {-1, 600}, {900, 1200}}},       // inside it: split in two
        {900, 600, {{0, 900}, {-1, 600}}},                    // past its end: the sequence grows
        {1200, 300, {{0, 1200}, {-1, 300}}},                  // at the end: appended
        {0, 1200, {{-1, 1200}}},                              // exactly over it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at);
        kv::Sequence s;
        ASSERT_TRUE(kv::InsertUse(s, 0, use(a, 0, 1200)));
        ASSERT_TRUE(kv::OverwriteUse(s, c.at, use(b, 0, c.length)));
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const kv::ClipUse& u : s.uses) got.push_back(u.clip == b ? std::make_pair(-1, u.out) : std::make_pair(u.in, u.out));
        EXPECT_EQ(got, c.expected);
        kv::ClearSequence(s);
    }
    kv::Sequence s;
    EXPECT_FALSE(kv::InsertUse(s, 0, use(a, 100, 100))) << "an empty use is refused";
    EXPECT_FALSE(kv::ReplaceUseAt(s, 0, use(a, 0, 10))) << "nothing to replace";
    EXPECT_EQ(kv::FormatTime(600 * 3661 + 300, 30), "1:01:01:15");
    HostDisposeClip(a);
    HostDisposeClip(b);
}

// Without a project the commands have nowhere to put a clip.
TEST_F(ConstructionTest, WithoutAProjectNothingGoesIn) {
    HWND library = OpenLibrary();
    ClipId clip = AppendNamed(Instance(library)->items, "clip");
    Refill(library);
    for (int32_t code : {kMsgInsertClip, kMsgOverlayClip, kMsgReplaceClip, kMsgShowClip}) {
        HostSendHandlerMessage(kTypeCOMP, code, clip, 0, 0, 0);
    }
    EXPECT_TRUE(kv::ConstructionLines().empty());
    EXPECT_EQ(Kinds(clip), 0);
}

// A clip renamed (HIDE 146, as Rename in a list window or the clip window asks) is drawn under its new name on
// its uses in the construction window: the construction is told (COMP 26), and a clip it does not use leaves it be.
TEST_F(ConstructionTest, ARenamedClipShowsItsNewNameOnItsUses) {
    HWND project = OpenProject();
    ClipId clip = AppendNamed(Instance(project)->items, "Old take");
    ClipId unused = AppendNamed(Instance(project)->items, "Spare take");
    Refill(project);
    HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, clip, 0, 0, 0);
    ASSERT_NE(kv::ConstructionWindow(), 0);
    w16::PumpMessages();

    kv::ClearJournal();
    w16::ScriptDialog(kv::kClipNameDialog, {w16::SetTextAction(kv::kDialogPathField, "New take"), w16::PressAction(IDOK)});
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgRenameClip, clip, 0, 0, 0), 1);
    std::vector<kv::JournalEntry> told = kv::JournalMessages(kTypeCOMP, kMsgClipChanged);
    ASSERT_EQ(told.size(), 1u) << "the construction hears of the new name";
    EXPECT_EQ(static_cast<ClipId>(told[0].p[0]), clip);
    // Only the construction paints here: what it draws is its own.
    w16::EnableDrawJournal(true);
    w16::ClearDrawJournal();
    UpdateWindow(kv::ConstructionWindow());
    w16::EnableDrawJournal(false);
    bool newName = false, oldName = false;
    for (const std::string& line : w16::DrawJournal()) {
        newName = newName || line.find("\"New take\"") != std::string::npos;
        oldName = oldName || line.find("Old take") != std::string::npos;
    }
    w16::ClearDrawJournal();
    EXPECT_TRUE(newName) << "the use is drawn again, under the new name";
    EXPECT_FALSE(oldName);
    EXPECT_NE(kv::ConstructionLines()[0].find("New take"), std::string::npos);

    // A clip the sequence does not use: told, and nothing to draw again.
    w16::PumpMessages();
    HostSendHandlerMessage(kTypeCOMP, kMsgClipChanged, unused, 0, 0, 0);
    RECT update{};
    EXPECT_FALSE(GetUpdateRect(kv::ConstructionWindow(), &update, FALSE));
    HostSendHandlerMessage(kTypeCOMP, kMsgClipChanged, clip, 0, 0, 0);
    EXPECT_TRUE(GetUpdateRect(kv::ConstructionWindow(), &update, FALSE));
}

}  // namespace
