// Every step of a user's operation with allocation N failing, for N = 1, 2, ...
// until the operation completes without reaching N. Each N starts from the
// same windows; afterwards the windows' trees (in the listing format of
// `kvhost list`) are as before the operation or as after it, never half
// changed, nothing is left alive once the windows close, and a failure the
// operation reports is shown, never a success that did not happen.
//
// A scenario is one row of the table: how its windows are set up, the
// operation, and the checks only it has. Long scenarios try every stride'th N;
// HPROJ_FULL_SWEEP=1 in the environment tries every N.
#include "support/edit_fixture.h"

#include "list_format.h"
#include "edits/folders.h"
#include "model/item_list.h"
#include "edits/transfer_records.h"
#include "base/host_library.h"
#include "resources/control_ids.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/dos.h>
#include <win16/headless.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// What the print job drew on the printer, in order: every line of the draw journal after the printer's mapping is
// set, without the numbers of handles (device contexts, brushes, fonts), which differ from run to run.
std::string PrinterDrawing() {
    static const std::string keys[] = {"dc=", "brush=", "pen=", "font=", "bitmap="};
    std::string out;
    bool printing = false;
    for (const std::string& line : w16::DrawJournal()) {
        printing = printing || line.find("SetMapMode(") != std::string::npos;
        if (!printing) continue;
        for (size_t i = 0; i < line.size();) {
            out += line[i++];
            if (line[i - 1] != '=') continue;
            bool handle = false;
            for (const std::string& key : keys)
                handle = handle || (i >= key.size() && line.compare(i - key.size(), key.size(), key) == 0);
            while (handle && i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
        }
        out += '\n';
    }
    return out;
}

class AllocationSweep;

struct Scenario {
    const char* name;
    int stride;                                   // every stride'th N is tried
    std::function<void(AllocationSweep&)> setUp;  // windows and files, with no fault
    std::function<void(AllocationSweep&)> run;    // the operation, under the fault
    // Checks of this scenario after each N (completed: the fault never came).
    std::function<void(AllocationSweep&, bool completed)> check = nullptr;
    // true when a state that is neither before nor after is a failure the operation showed as designed.
    std::function<bool(AllocationSweep&, const std::string& now, const std::string& after)> shownFailure = nullptr;
    bool changesTrees = true;         // false: what the operation changes lies outside the windows' trees
    const char* openFault = nullptr;  // a fault this row finds that is still open: the row is skipped, saying it
};

class AllocationSweep : public EditTest, public ::testing::WithParamInterface<size_t> {
public:
    static const std::vector<Scenario>& Table();

protected:
    // Every root window's title and tree, in title order, and how many entries the clipboard holds.
    std::string State() {
        std::vector<std::string> windows;
        if (Handle scrap = HostGetItemScrap()) {
            windows.push_back("clipboard " + std::to_string(HostCountTransferRecords(kTransferRecords, scrap)) + "\n");
        }
        for (HWND w : kv::ModuleWindows()) {
            if (kv::ModuleWindowType(w) == kTypeFOLD) continue;
            char title[128] = {};
            GetWindowText(w, title, sizeof title);
            windows.push_back(std::string(title) + "\n" + FormatViewLine(w) + FormatTree(WindowList(w)));
        }
        std::sort(windows.begin(), windows.end());
        std::string out;
        for (const std::string& w : windows) out += w;
        for (const std::string& use : kv::ConstructionLines()) out += "use " + use + "\n";
        return out;
    }
    HWND Window(const std::string& title) {
        for (HWND w : kv::ModuleWindows()) {
            char text[128] = {};
            GetWindowText(w, text, sizeof text);
            if (title == text) return w;
        }
        ADD_FAILURE() << "no window " << title;
        return 0;
    }
    // The one library window the scenario works in (the frontmost root window).
    HWND Front() {
        for (HWND w : kv::ModuleWindows()) {
            if (kv::ModuleWindowType(w) != kTypeFOLD) return w;
        }
        return 0;
    }
    void MarkUsed(ClipId clip) {
        kv::SetClipUsed(clip, 1);
        used_.push_back(clip);
    }
    static int AlertsOf(int16_t list) {
        int n = 0;
        for (const kv::JournalEntry& e : kv::Journal()) n += e.kind == kv::JournalKind::Alert && e.code == list;
        return n;
    }
    // Alerts of a list and index that name the error.
    static int AlertsSaying(int16_t list, int16_t index, HostErr error) {
        int n = 0;
        for (const kv::JournalEntry& e : kv::Journal()) {
            n += e.kind == kv::JournalKind::Alert && e.code == list && e.p[0] == index && e.p[2] == error;
        }
        return n;
    }
    // True when every line of now is a line of after: a part of what the operation brings, nothing else.
    static bool LinesWithin(const std::string& now, const std::string& after) {
        size_t start = 0;
        for (size_t end; (end = now.find('\n', start)) != std::string::npos; start = end + 1) {
            if (after.find(now.substr(start, end - start + 1)) == std::string::npos) return false;
        }
        return true;
    }
    static bool HostSaved() {
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::HostCall && e.text == "SaveLibraryWindow") return true;
        }
        return false;
    }
    // A save wrote the new file and the document is saved, or the file is as it was, the document still
    // modified, and an alert of the save said so.
    void SavedOrSaidWhy(bool completed) {
        HWND w = Front();
        if (completed) {
            EXPECT_EQ(AlertsOf(kSaveAlertStrings), 1) << "the question came, and no failure";
        }
        if (HostSaved()) {
            EXPECT_EQ(HostIsFileModified(Instance(w)->fileRef), 0);
            EXPECT_NE(Bytes(path_), earlier_);
        } else {
            EXPECT_EQ(Bytes(path_), earlier_) << "the earlier file is whole";
            EXPECT_EQ(HostIsFileModified(Instance(w)->fileRef), 1) << "no false success";
            EXPECT_GE(AlertsOf(kSaveAlertStrings), 1) << "the failed save is said";
        }
    }
    static std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // A library file of folders, comments and colour mattes.
    std::string WriteSampleLibrary(const std::string& name) {
        kv::LibraryDescription library;
        for (uint16_t i = 1; i <= 6; ++i) {
            library.files.push_back({i, "matte" + std::to_string(i) + ".col", kTypeCOLR, {}, 0});
            kv::LibraryClip clip;
            clip.clipId = clip.fileId = i;
            clip.markers[0] = 0;
            clip.markers[1] = 600;
            clip.clipNumber = i;
            library.clips.push_back(clip);
        }
        library.items = {kv::ClipItem(1, kv::CommentBlock("one", "two", "three")),
                         kv::FolderItem("Reel", {kv::ClipItem(2), kv::FolderItem("Inner", {kv::ClipItem(3)})},
                                        kv::CommentBlock("reel", "", "")),
                         kv::ClipItem(4), kv::ClipItem(5, kv::CommentBlock("", "x", "")), kv::ClipItem(6)};
        library.viewSettings = std::vector<uint8_t>(kViewSettingsSize, 0);
        library.placement = kv::LibraryPlacement{10, 10, 300, 200, 1, 0};
        std::string path = dir_.file(name);
        std::string error;
        EXPECT_TRUE(kv::WriteLibraryFile(path, library, &error)) << error;
        return path;
    }
    // The sample library with its first media file moved away (moved/take.wav,
    // a sound), and colour mattes; the locate dialog is cancelled for it.
    std::string WriteMovedMediaLibrary(const std::string& name) {
        std::string path = WriteSampleLibrary(name);
        kv::LibraryDescription library;
        library.files = {{1, moved_.file("take.wav"), kTypeWAVE, {}, 0}};
        for (uint16_t i = 2; i <= 5; ++i) library.files.push_back({i, "matte" + std::to_string(i) + ".col", kTypeCOLR, {}, 0});
        for (uint16_t i = 1; i <= 5; ++i) {
            kv::LibraryClip clip;
            clip.clipId = clip.fileId = i;
            clip.markers[0] = 0;
            clip.markers[1] = 900;
            library.clips.push_back(clip);
        }
        library.items = {kv::ClipItem(1, kv::CommentBlock("moved", "", "")),
                         kv::FolderItem("Reel", {kv::ClipItem(1), kv::ClipItem(2)}), kv::ClipItem(3), kv::ClipItem(4),
                         kv::ClipItem(5)};
        std::string error;
        EXPECT_TRUE(kv::WriteLibraryFile(path, library, &error)) << error;
        w16::ScriptDialog(kv::kLocateFileDialog, {w16::PressAction(IDCANCEL)});
        return path;
    }
    // A library window with a folder (holding two clips) and three loose clips.
    HWND SampleWindow() {
        HWND window = OpenLibrary();
        Handle list = Instance(window)->items;
        Handle folder = AppendFolder(list, "reel");
        AppendNamed(folder, "inside");
        AppendNamed(folder, "inside too");
        AppendNamed(list, "loose");
        AppendNamed(list, "stays");
        AppendNamed(list, "last");
        Refill(window);
        return window;
    }

    // Message 15 to the root of the first clip of its open folder window: the copy goes beside it.
    void CopyFirstClipOfTheFolderWindow() {
        for (HWND w : kv::ModuleWindows()) {
            if (kv::ModuleWindowType(w) == kTypeFOLD) {
                HostSendWindowMessage(Front(), kMsgAddClipCopy, Record(Instance(w)->items, 0).clipId, 0, 0, 0);
                return;
            }
        }
        ADD_FAILURE() << "no folder window";
    }
    // A library window with a folder of two clips and three loose clips, at the left, and an empty one at the right.
    void TwoWindows() {
        source_ = SampleWindow();
        MoveWindow(source_, 0, 0, 500, 420, TRUE);
        target_ = OpenLibrary();
        MoveWindow(target_, 510, 0, 500, 420, TRUE);
        w16::PumpMessages();
    }
    // A point over the picture of a row, or over its information when info is set.
    POINT RowPoint(HWND window, int16_t row, bool info = false) {
        const WindowInstance* w = Instance(window);
        RECT area = ListArea(window, w);
        auto top = static_cast<int16_t>(SendMessage(ListBox(window), LB_GETTOPINDEX, 0, 0));
        int y = area.top + (row - top) * w->rowHeight;
        return info ? POINT{static_cast<int16_t>(w->thumbWidth + 5), static_cast<int16_t>(y + 5)}
                    : POINT{static_cast<int16_t>(w->thumbWidth / 2), static_cast<int16_t>(y + 3)};
    }
    // Press at from, move there in steps, release at to, as a hand on the mouse would.
    void Drag(HWND fromWindow, POINT from, HWND toWindow, POINT to) {
        ClientToScreen(fromWindow, &from);
        ClientToScreen(toWindow, &to);
        std::vector<w16::InputStep> script{w16::Press(from.x, from.y)};
        for (int i = 1; i <= 4; ++i) {
            script.push_back(w16::MoveTo(from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4));
        }
        script.push_back(w16::Release(to.x, to.y));
        w16::QueueInput(script);
        w16::PumpMessages();
    }
    // The names of the selected entries of every window's tree and the folder windows open, one line each.
    std::string Selection() {
        std::string out;
        for (HWND w : kv::ModuleWindows()) {
            if (kv::ModuleWindowType(w) == kTypeFOLD) {
                char title[128] = {};
                GetWindowText(w, title, sizeof title);
                out += std::string("folder window ") + title + "\n";
                continue;
            }
            ItemWalk walk(Instance(w)->items, walkFolders | walkNested);
            ListItem item;
            while (walk.Next(&item)) {
                if (item.selected) out += NameOf(item) + "\n";
            }
        }
        return out;
    }
    // The selection of the run without a fault is the one to reach; a failure may leave the one before.
    void SelectionAsBeforeOrAfter(bool completed) {
        std::string now = Selection();
        if (completed && selectionAfter_.empty()) selectionAfter_ = now;
        if (completed) {
            EXPECT_EQ(now, selectionAfter_);
        } else {
            EXPECT_TRUE(now == selectionBefore_ || now == selectionAfter_) << "selection now:\n" << now;
        }
    }
    static bool FileExists(const std::string& path) { return std::filesystem::exists(path); }
    // A drop that did not happen for want of memory is heard.
    void BeepedUnlessDone(bool completed) {
        if (!completed && State() == before_) {
            EXPECT_GT(w16::BeepCount(), beeps_) << "the drop came to nothing without a sound";
        }
    }

    // Ends the windows of one N and everything the scenario left with the host.
    void CloseEverything() {
        for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);
        w16::PumpMessages();
        kv::ClearClipboard();
        for (ClipId clip : used_) kv::SetClipUsed(clip, 0);
        used_.clear();
        HostDisposeClip(held_);
        held_ = 0;
        w16::ClearDialogScripts();
        kv::ClearAlertAnswers();
        kv::ClearStoredPreferences();
        kv::FaultNthSaveStep(0);
        w16::EnableDrawJournal(false);
        w16::ClearDrawJournal();
    }

    std::vector<ClipId> used_;
    TempDir moved_;        // where moved media are found again
    std::string path_;     // the scenario's library file
    std::string earlier_;  // its bytes before the operation
    int xnew_ = 0;         // what XNEW answered
    HWND source_ = 0;      // the window the rows are dragged from
    HWND target_ = 0;      // and the one they are dragged to
    std::string selectionBefore_;
    std::string selectionAfter_;
    std::string output_;  // a file the operation writes, and its bytes from the run without a fault
    std::string written_;
    int pages_ = 0;
    std::string before_;  // the windows' state before the operation
    int beeps_ = 0;       // beeps before it
    ClipId held_ = 0;     // a clip of the host's that the scenario drops
};

const std::vector<Scenario>& AllocationSweep::Table() {
    // An import that ran out of memory keeps the files that went in before it, and says at which file it stopped.
    const auto keptTheFirstFiles = [](AllocationSweep&, const std::string& now, const std::string& after) {
        return LinesWithin(now, after) && AlertsSaying(kAlertStrings, 9, kErrNoMemory) == 1;
    };
    static const std::vector<Scenario> table = {
        {"NewFolder", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             w16::ScriptDialog(kNameDialog, {w16::SetTextAction(kNameDialogField, "New reel"), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdNewFolder); }},
        {"RenameAFolder", 1,
         [](AllocationSweep& t) {
             t.SelectRows(t.SampleWindow(), {0});
             w16::ScriptDialog(kNameDialog, {w16::SetTextAction(kNameDialogField, "Renamed"), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdRename); }},
        {"CopyWithAFolder", 1,
         [](AllocationSweep& t) {
             t.SelectRows(t.SampleWindow(), {0, 1});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdCopy); }},
        {"CutWithAFolder", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.SelectRows(w, {0, 1});
             t.AnswerAlert(1);  // the folder confirmation
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdCut); }},
        {"PasteIntoAnotherWindow", 1,
         [](AllocationSweep& t) {
             HWND source = t.SampleWindow();
             t.OpenLibrary();
             t.SelectRows(source, {0, 1});
             t.AnswerAlert(1);
             t.Command(source, kCmdCut);
         },
         [](AllocationSweep& t) {
             // The target is the window that is still empty.
             for (HWND w : kv::ModuleWindows()) {
                 if (RecordCount(t.Instance(w)->items) == 0) t.Command(w, kCmdPaste);
             }
         }},
        {"DuplicateWithAFolder", 1,
         [](AllocationSweep& t) {
             t.SelectRows(t.SampleWindow(), {0, 2});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdDuplicate); }},
        {"PasteWithAFolder", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.SelectRows(w, {0, 1});
             t.Command(w, kCmdCopy);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdPaste); },
         [](AllocationSweep& t, bool completed) {
             if (completed) {
                 EXPECT_EQ(t.Instance(t.Front())->undoAction, 17) << "a paste of folders can be undone";
             }
         }},
        {"UndoOfAPasteWithAFolder", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.SelectRows(w, {0, 1});
             t.Command(w, kCmdCopy);
             t.Command(w, kCmdPaste);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdUndo); },
         [](AllocationSweep& t, bool completed) { t.BeepedUnlessDone(completed); }},
        {"CutMoreThanABlockCarries", 1,
         [](AllocationSweep& t) {
             HWND w = t.OpenLibrary();
             t.AppendMany(t.AppendFolder(t.Instance(w)->items, "big"), kTransferLimit - 1);
             t.AppendNamed(t.Instance(w)->items, "loose");
             t.Refill(w);
             t.SelectRows(w, {0, 1});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdCut); },
         [](AllocationSweep&, bool completed) {
             if (completed) {
                 EXPECT_EQ(Alerts(kAlertStrings, kTooManyToTransfer), 1);
             }
         },
         nullptr, false},
        {"ClearUsedClipsWithConfirmation", 1,
         [](AllocationSweep& t) {
             HWND window = t.OpenProject();
             Handle list = t.Instance(window)->items;
             Handle folder = t.AppendFolder(list, "reel");
             t.MarkUsed(t.AppendNamed(folder, "inner"));
             t.MarkUsed(t.AppendNamed(list, "top"));
             t.AppendNamed(list, "other");
             t.Refill(window);
             t.SelectRows(window, {1, 2});
             t.AnswerAlert(1);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdClear); }},
        {"Undo", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.SelectRows(w, {1, 3});
             t.Command(w, kCmdClear);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdUndo); }},
        {"Redo", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.SelectRows(w, {1, 3});
             t.Command(w, kCmdClear);
             t.Command(w, kCmdUndo);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdUndo); }},
        {"RemoveUnusedClips", 1,
         [](AllocationSweep& t) {
             HWND window = t.OpenProject();
             Handle list = t.Instance(window)->items;
             Handle open = t.AppendFolder(list, "open");
             Handle closed = t.AppendFolder(list, "closed");
             t.MarkUsed(t.AppendNamed(list, "used top"));
             t.AppendNamed(list, "unused top");
             t.MarkUsed(t.AppendNamed(closed, "used deep"));
             t.AppendNamed(closed, "unused deep");
             t.AppendNamed(open, "unused open");
             t.Refill(window);
             t.Refill(t.OpenFolder(window, list, 0));
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdRemoveUnusedClips); }},
        {"ClearAClipTheConstructionUses", 1,
         [](AllocationSweep& t) {
             HWND window = t.OpenProject();
             Handle list = t.Instance(window)->items;
             ClipId used = t.AppendNamed(list, "a used");
             t.AppendNamed(list, "b other");
             t.Refill(window);
             HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, used, 0, 0, 0);
             HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, used, 0, 0, 0);
             t.SelectRows(window, {0});
             t.AnswerAlert(1);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdClear); }},
        {"UndoBringsTheUsesBack", 1,
         [](AllocationSweep& t) {
             HWND window = t.OpenProject();
             Handle list = t.Instance(window)->items;
             ClipId used = t.AppendNamed(list, "a used");
             t.AppendNamed(list, "b other");
             t.Refill(window);
             HostSendHandlerMessage(kTypeCOMP, kMsgInsertClip, used, 0, 0, 0);
             t.SelectRows(window, {0});
             t.AnswerAlert(1);
             t.Command(window, kCmdClear);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdUndo); }},
        {"DropALibraryClipOnTheConstruction", 1,
         [](AllocationSweep& t) {
             t.OpenProject();
             t.source_ = t.OpenLibrary();
             t.AppendNamed(t.Instance(t.source_)->items, "from the library");
             t.Refill(t.source_);
             MoveWindow(t.source_, 0, 300, 500, 300, TRUE);
             w16::PumpMessages();
         },
         [](AllocationSweep& t) {
             POINT at{};
             ASSERT_TRUE(kv::ConstructionPointAt(-1, &at));
             ScreenToClient(kv::ConstructionWindow(), &at);
             t.Drag(t.source_, t.RowPoint(t.source_, 0), kv::ConstructionWindow(), at);
         }},
        {"ImportFiles", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             std::string paths = t.MakeWave("rain.wav") + "\n" + t.MakeAvi("shot.avi");
             w16::ScriptDialog(kv::kOpenFilesDialog,
                               {w16::SetTextAction(kv::kDialogPathField, paths), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdImportFiles); }, nullptr, keptTheFirstFiles},
        {"Save", 1,
         [](AllocationSweep& t) {
             t.path_ = t.WriteSampleLibrary("saved.lib");
             t.earlier_ = Bytes(t.path_);
             HWND w = t.OpenLibrary(t.path_.c_str());
             t.AppendNamed(t.Instance(w)->items, "added");
             t.Refill(w);
             HostSetFileModified(t.Instance(w)->fileRef, 1);
             t.AnswerAlert(1, false);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdSave); },
         [](AllocationSweep& t, bool) {
             HWND w = t.Front();
             if (HostSaved()) {
                 EXPECT_EQ(HostIsFileModified(t.Instance(w)->fileRef), 0);
                 EXPECT_NE(Bytes(t.path_), t.earlier_);
             } else {
                 EXPECT_EQ(Bytes(t.path_), t.earlier_) << "the earlier file is whole";
                 EXPECT_EQ(HostIsFileModified(t.Instance(w)->fileRef), 1) << "no false success";
                 EXPECT_EQ(AlertsOf(kSaveAlertStrings), 1) << "the failed save is said";
             }
         },
         nullptr, false},
        {"SaveAsOntoAnotherLibraryAfterTheQuestion", 1,
         [](AllocationSweep& t) {
             t.path_ = t.WriteSampleLibrary("other.lib");
             t.earlier_ = Bytes(t.path_);
             HWND w = t.SampleWindow();
             HostSetFileModified(t.Instance(w)->fileRef, 1);
             w16::ScriptDialog(kSaveDialog,
                               {w16::SetTextAction(kv::kDialogPathField, t.path_), w16::PressAction(IDOK)});
             t.AnswerAlert(1);         // the question before the file is replaced: OK
             t.AnswerAlert(1, false);  // the alert of a save that failed
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdSaveAs); },
         [](AllocationSweep& t, bool completed) { t.SavedOrSaidWhy(completed); }, nullptr, false},
        {"SaveAfterTheFileChangedOnTheDisk", 1,
         [](AllocationSweep& t) {
             t.path_ = t.WriteSampleLibrary("changed.lib");
             HWND w = t.OpenLibrary(t.path_.c_str());
             t.AppendNamed(t.Instance(w)->items, "added");
             t.Refill(w);
             HostSetFileModified(t.Instance(w)->fileRef, 1);
             std::ofstream(t.path_, std::ios::binary | std::ios::app) << "another program's bytes";
             t.earlier_ = Bytes(t.path_);
             t.AnswerAlert(1);  // the file changed since it was read: replace it
             t.AnswerAlert(1, false);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdSave); },
         [](AllocationSweep& t, bool completed) { t.SavedOrSaidWhy(completed); }, nullptr, false},
        {"OpenALibrary", 1, [](AllocationSweep& t) { t.path_ = t.WriteSampleLibrary("opened.lib"); },
         [](AllocationSweep& t) {
             HWND window = 0;
             t.xnew_ = kv::OpenModuleWindow(kTypeLIBR, t.path_.c_str(), &window);
         },
         [](AllocationSweep& t, bool) {
             if (!t.Front()) {
                 EXPECT_NE(t.xnew_, 0) << "no window, and XNEW said it failed";
             }
         },
         [](AllocationSweep& t, const std::string& now, const std::string& after) {
             // The reader keeps what it read before it failed, and says so.
             return LinesWithin(now, after) && t.Front() && AlertsOf(kAlertStrings) == 1;
         }},
        {"OpenALibraryWithMovedMedia", 1, [](AllocationSweep& t) { t.path_ = t.WriteMovedMediaLibrary("moved.lib"); },
         [](AllocationSweep& t) {
             HWND window = 0;
             t.xnew_ = kv::OpenModuleWindow(kTypeLIBR, t.path_.c_str(), &window);
         },
         [](AllocationSweep& t, bool completed) {
             if (!t.Front()) {
                 EXPECT_NE(t.xnew_, 0) << "no window, and XNEW said it failed";
             } else if (completed) {
                 EXPECT_EQ(AlertsOf(kAlertStrings), 0);
                 EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).empty()) << "the moved file stays";
             } else if (AlertsOf(kAlertStrings) == 1) {
                 EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).size(), 1u)
                     << "a reading that stopped tells the host's save";
             }
         },
         [](AllocationSweep& t, const std::string& now, const std::string& after) {
             return LinesWithin(now, after) && t.Front() && AlertsOf(kAlertStrings) == 1;
         }},
        {"RelinkAnOfflineFile", 1,
         [](AllocationSweep& t) {
             t.path_ = t.WriteMovedMediaLibrary("relinked.lib");
             t.OpenLibrary(t.path_.c_str());
             kv::WaveSpec wave;
             EXPECT_TRUE(kv::WriteWaveFile(t.moved_.file("take.wav"), wave));
             t.AnswerAlert(1);
             w16::ScriptDialog(kv::kLocateFileDialog, {w16::SetTextAction(kv::kDialogPathField, t.moved_.file("take.wav")),
                                                       w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdRelinkFiles); },
         [](AllocationSweep& t, bool completed) {
             if (!completed) return;
             ItemWalk walk(t.Instance(t.Front())->items, walkNested);
             ListItem item;
             int takes = 0;
             while (walk.Next(&item)) {
                 if (NameOf(item) != "take") continue;
                 ++takes;
                 EXPECT_FALSE(IsFileOffline(HostGetClipFile(item.clipId))) << "online again";
                 EXPECT_GT(HostGetClipLength(item.clipId, 600), 0);
             }
             EXPECT_EQ(takes, 2);
         },
         nullptr, false},
        {"SaveOverALibraryReadInPart", 1,
         [](AllocationSweep& t) {
             t.path_ = t.WriteMovedMediaLibrary("part.lib");
             t.earlier_ = Bytes(t.path_);
             kv::SetCapacityLeft(8);  // two files read, three left out
             t.OpenLibrary(t.path_.c_str());
             kv::SetCapacityLeft(4096);
             t.output_ = t.dir_.file("all there.lib");
             std::filesystem::remove(t.output_);
             t.AnswerAlert(1);  // Save As instead
             w16::ScriptDialog(kSaveDialog,
                               {w16::SetTextAction(kv::kDialogPathField, t.output_), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdSave); },
         [](AllocationSweep& t, bool) {
             EXPECT_EQ(Bytes(t.path_), t.earlier_) << "the library keeps what was not read";
             EXPECT_EQ(AlertsOf(kSaveAlertStrings) - (HostSaved() ? 0 : 1), 1)
                 << "asked first, and a failed save is said";
             EXPECT_EQ(FileExists(t.output_), HostSaved());
         },
         nullptr, false},
        {"CloseWithFolderWindowsOpen", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             Handle list = t.Instance(w)->items;
             HWND reel = t.OpenFolder(w, list, 0);
             t.Refill(reel);
             t.AppendFolder(t.Instance(reel)->items, "inner");
             t.Refill(reel);
             t.Refill(t.OpenFolder(reel, t.Instance(reel)->items, 2));
         },
         [](AllocationSweep& t) { HostCloseWindow(t.Front()); },
         [](AllocationSweep&, bool) {
             // A root that closed took its folder windows with it.
             bool root = false;
             for (HWND w : kv::ModuleWindows()) root = root || kv::ModuleWindowType(w) != kTypeFOLD;
             if (!root) {
                 EXPECT_TRUE(kv::ModuleWindows().empty());
             }
         }},

        {"ImportADirectory", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             std::string media = t.dir_.file("Media");
             if (!FileExists(media)) {
                 std::filesystem::create_directories(media);
                 kv::WriteWaveFile(media + "/rain.wav", {});
                 kv::WriteWaveFile(media + "/wind.wav", {});
                 kv::WriteAviFile(media + "/shot.avi", {});
             }
             w16::ScriptDialog(kv::kDirectoryDialog,
                               {w16::SetTextAction(kv::kDialogPathField, media), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdImportDirectory); },
         [](AllocationSweep& t, bool completed) {
             EXPECT_EQ(w16::OpenDosSearches(), 0u);
             // No folder came: that too is said.
             if (!completed && RecordCount(t.Instance(t.Front())->items) == 4) {
                 EXPECT_EQ(AlertsSaying(kAlertStrings, 9, kErrNoMemory), 1);
             }
         },
         keptTheFirstFiles},
        {"ImportALibraryFile", 1,
         [](AllocationSweep& t) {
             t.path_ = t.WriteSampleLibrary("Archive.lib");
             t.SampleWindow();
             w16::ScriptDialog(kv::kOpenFileDialog,
                               {w16::SetTextAction(kv::kDialogPathField, t.path_), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdImportProjectFile); }, nullptr,
         [](AllocationSweep&, const std::string& now, const std::string& after) {
             // The folder keeps what the host read before it ran out of memory, and that is said.
             return LinesWithin(now, after) && AlertsSaying(kAlertStrings, kAlertCannotRead, kErrNoMemory) == 1;
         }},
        {"DragRowsOntoAFolderRow", 1,
         [](AllocationSweep& t) {
             t.TwoWindows();
             t.SelectRows(t.source_, {2, 3});
             t.selectionBefore_ = t.Selection();
         },
         [](AllocationSweep& t) {
             t.Drag(t.source_, t.RowPoint(t.source_, 2), t.source_, t.RowPoint(t.source_, 0, true));
         },
         [](AllocationSweep& t, bool completed) {
             t.SelectionAsBeforeOrAfter(completed);
             t.BeepedUnlessDone(completed);
         }},
        {"DragRowsIntoAnotherWindow", 1,
         [](AllocationSweep& t) {
             t.TwoWindows();
             t.SelectRows(t.source_, {0, 1});
         },
         [](AllocationSweep& t) {
             t.Drag(t.source_, t.RowPoint(t.source_, 1), t.target_, POINT{20, 200});
         },
         [](AllocationSweep& t, bool completed) { t.BeepedUnlessDone(completed); }},
        {"DropAHostClipOnAFolderRow", 1,
         [](AllocationSweep& t) {
             t.TwoWindows();
             t.held_ = t.NamedClip("dropped");
         },
         [](AllocationSweep& t) {
             POINT at = t.RowPoint(t.source_, 0, true);
             ClientToScreen(t.source_, &at);
             HostSendWindowMessage(t.source_, kMsgClipDrop, MAKELONG(at.x, at.y), t.held_, 0, kClipHasVideo);
         },
         [](AllocationSweep& t, bool completed) { t.BeepedUnlessDone(completed); }},
        {"HostAddsAClip", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             t.held_ = t.NamedClip("added");
         },
         [](AllocationSweep& t) { HostSendWindowMessage(t.Front(), kMsgAddClip, t.held_, 0, 0, 0); }},
        {"UndoOfAHostAdd", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.held_ = t.NamedClip("added");
             HostSendWindowMessage(w, kMsgAddClip, t.held_, 0, 0, 0);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdUndo); }},
        {"HostCopiesIntoAnOpenFolderWindow", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.Refill(t.OpenFolder(w, t.Instance(w)->items, 0));
             t.Instance(w)->addFolderOption = 1;
         },
         [](AllocationSweep& t) { t.CopyFirstClipOfTheFolderWindow(); },
         nullptr,
         // Without the memory for the collecting folder the copy stays beside its source; without the
         // memory for the copy the folder made for it stays, empty (the add answers -1).
         [](AllocationSweep& t, const std::string& now, const std::string&) {
             for (const std::string made : {"1\tclip\tinside\t1\tinside\t\t\t\n", "1\tfolder\tCopies\t0\t\t\t\t\n"}) {
                 const size_t at = now.find(made);
                 if (at != std::string::npos && now.substr(0, at) + now.substr(at + made.size()) == t.before_) return true;
             }
             return false;
         }},
        {"UndoOfAHostCopyInAnOpenFolderWindow", 1,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.Refill(t.OpenFolder(w, t.Instance(w)->items, 0));
             t.Instance(w)->addFolderOption = 1;
             t.CopyFirstClipOfTheFolderWindow();
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdUndo); }},
        {"FindNextOpensTheFolder", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             t.selectionBefore_ = t.Selection();
             w16::ScriptDialog(kFindDialog,
                               {w16::CheckAction(kFindNamesBox, 1), w16::SetTextAction(kFindTextField, "inside"),
                                w16::PressAction(kFindNextButton), w16::PressAction(IDCANCEL)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdFind); },
         [](AllocationSweep& t, bool completed) { t.SelectionAsBeforeOrAfter(completed); }, nullptr, false},
        {"FindAll", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             t.selectionBefore_ = t.Selection();
             w16::ScriptDialog(kFindDialog, {w16::CheckAction(kFindNamesBox, 1),
                                             w16::SetTextAction(kFindTextField, "s"), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdFind); },
         [](AllocationSweep& t, bool completed) { t.SelectionAsBeforeOrAfter(completed); }, nullptr, false},
        {"OptionsChangeTheSize", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             w16::ScriptDialog(kOptionsDialog, {w16::PressAction(kOptionsLastSizeButton), w16::PressAction(IDOK)});
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdWindowOptions); }},
        // Printing draws every row of two pages: every second N.
        {"Print", 2,
         [](AllocationSweep& t) {
             HWND w = t.SampleWindow();
             t.AppendMany(t.Instance(w)->items, 20, "row");  // two pages
             t.Refill(w);
             t.output_ = t.dir_.file("list.pdf");
             std::filesystem::remove(t.output_);
             w16::PrinterSettings printer;
             printer.outputPath = t.output_;
             w16::SetPrinter(printer);
             w16::ScriptDialog(kPrintProgressDialog, {});
             t.AnswerAlert(1, false);
             w16::ClearDrawJournal();
         },
         [](AllocationSweep& t) {
             w16::EnableDrawJournal(true);
             t.Command(t.Front(), kCmdPrint);
             w16::EnableDrawJournal(false);
         },
         [](AllocationSweep& t, bool completed) {
             // The document is the whole list, drawn as without a fault, or there is none and the failure is said.
             std::string drawn = PrinterDrawing();
             if (completed && t.written_.empty()) {
                 t.written_ = drawn;
                 t.pages_ = w16::PrintedPageCount();
             }
             if (FileExists(t.output_)) {
                 EXPECT_EQ(drawn, t.written_) << "a document that lacks part of the list";
                 EXPECT_EQ(w16::PrintedPageCount(), t.pages_);
             } else {
                 EXPECT_EQ(AlertsOf(kAlertStrings), 1) << "no document, and nothing said";
             }
             EXPECT_FALSE(FileExists(t.output_ + ".partial"));
         },
         nullptr, false},
        {"Dialog1071", 1,
         [](AllocationSweep& t) {
             t.SampleWindow();
             w16::ScriptDialog(kDialog1071, {w16::SetTextAction(kDialog1071NumberField, "99"), w16::PressAction(IDOK)});
             t.AnswerAlert(1, false);
         },
         [](AllocationSweep& t) { HostSendWindowMessage(t.Front(), kMsgRunDialog1071, 0, 0, 0, 0); },
         [](AllocationSweep& t, bool) {
             // The answers are kept and said, or the dialog never ran and the defaults stand.
             EXPECT_EQ(t.Instance(t.Front())->extraNumber, AlertsOf(kAlertStrings) == 1 ? 99 : 1);
         },
         nullptr, false},
        {"TextListing", 1,
         [](AllocationSweep& t) {
             t.path_ = t.WriteSampleLibrary("listed.lib");
             t.OpenLibrary(t.path_.c_str());
             t.output_ = t.dir_.file("listed.txt");
             std::filesystem::remove(t.output_);
             w16::ScriptDialog(kSaveDialog,
                               {w16::SetTextAction(kv::kDialogPathField, t.output_), w16::PressAction(IDOK)});
             t.AnswerAlert(1, false);
         },
         [](AllocationSweep& t) { t.Command(t.Front(), kCmdTextListing); },
         [](AllocationSweep& t, bool completed) {
             if (completed && t.written_.empty()) t.written_ = Bytes(t.output_);
             if (FileExists(t.output_)) {
                 EXPECT_EQ(Bytes(t.output_), t.written_) << "a listing that lacks part of the list";
             } else {
                 EXPECT_EQ(AlertsOf(kAlertStrings), 1) << "no listing, and nothing said";
             }
             EXPECT_FALSE(FileExists(t.output_ + ".partial"));
         },
         nullptr, false},
    };
    return table;
}

TEST_P(AllocationSweep, EveryAllocationFailingInTurn) {
    const Scenario& scenario = Table()[GetParam()];
    if (scenario.openFault) GTEST_SKIP() << scenario.openFault;
    const int stride = std::getenv("HPROJ_FULL_SWEEP") ? 1 : scenario.stride;

    // The run with no fault gives the state after the operation.
    scenario.setUp(*this);
    const std::string before = State();
    before_ = before;
    scenario.run(*this);
    w16::PumpMessages();
    const std::string after = State();
    if (scenario.changesTrees) {
        ASSERT_NE(before, after) << "the operation changes nothing";
    }
    if (scenario.check) scenario.check(*this, true);
    CloseEverything();
    ASSERT_EQ(kv::LeakReport(baseline_), "");

    int tried = 0;
    bool completed = false;
    for (int n = 1; !completed; n += stride) {
        SCOPED_TRACE(std::string(scenario.name) + ", allocation " + std::to_string(n));
        kv::ClearJournal();
        scenario.setUp(*this);
        ASSERT_EQ(State(), before);
        kv::ClearJournal();
        kv::FailNthAllocation(n);
        beeps_ = w16::BeepCount();
        scenario.run(*this);
        completed = kv::AllocationFaultPending();
        kv::FailNthAllocation(0);
        w16::PumpMessages();
        std::string now = State();
        std::string alerts;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::Alert)
                alerts += std::to_string(e.code) + "/" + std::to_string(e.p[0]) + " " + e.text + "\n";
        }
        EXPECT_TRUE(now == before || now == after ||
                    (scenario.shownFailure && scenario.shownFailure(*this, now, after)))
            << "alerts:\n"
            << alerts << "half changed:\n"
            << now << "\nbefore:\n"
            << before << "\nafter:\n"
            << after;
        if (completed) {
            EXPECT_EQ(now, after);
        }
        if (scenario.check) scenario.check(*this, completed);
        CloseEverything();
        ASSERT_EQ(kv::LeakReport(baseline_), "");
        ++tried;
        ASSERT_LT(n, 100000) << "the operation never ends";
    }
    RecordProperty("allocations_tried", tried);
    std::printf("[ sweep    ] %s: %d values of N, stride %d\n", scenario.name, tried, stride);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, AllocationSweep, ::testing::Range<size_t>(0, AllocationSweep::Table().size()),
                         [](const ::testing::TestParamInfo<size_t>& param) {
                             return std::string(AllocationSweep::Table()[param.param].name);
                         });

}  // namespace
