// Importing from disk: chosen files, a directory into a new folder, a
// project file into a new folder, relinking; each answered through the
// host's real file dialogs by path.
#include "support/module_fixture.h"

#include "dialogs/import_mode_dialog.h"
#include "edits/import.h"
#include "edits/removing.h"
#include "model/undo.h"
#include "model/item_texts.h"
#include "edits/undo_command.h"
#include "resources/control_ids.h"

#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/dos.h>

#include <kelvarin/media_cache.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

// An alert is scripted by its dialog number, which is the base plus the set of buttons: 0 for OK
// alone, 1 for OK and Cancel.
constexpr int kAlertOk = kv::kAlertDialog + 0;
constexpr int kAlertOkCancel = kv::kAlertDialog + 1;

// Each import runs modal dialogs, so a test queues the answers first and then calls the import,
// which uses them up as its dialogs open. What happened is read afterwards from the window's item
// list and from the host's journal, which holds the alerts and messages and also any dialog that
// opened without an answer.
class ImportTest : public ModuleTest {
protected:
    void SetUp() override {
        ModuleTest::SetUp();
        window_ = OpenLibrary();
        SetClientSize(window_, 640, 400);
        w16::PumpMessages();
    }

    WindowInstance* I() { return Instance(window_); }

    // Creates missing parents as well, and a directory that already exists is no error, so nested
    // names such as "Media/sub" can be used.
    std::string Dir(const std::string& name) {
        std::string path = dir_.file(name);
        std::filesystem::create_directories(path);
        return path;
    }
    // The contents begin like a sound file but are none, so under a .wav name the file is accepted
    // by its name and fails when it is read.
    std::string Garbage(const std::string& path) {
        std::ofstream(path) << "RIFF not really a wave";
        return path;
    }
    std::string Text(const std::string& path, const std::string& text) {
        std::ofstream(path) << text;
        return path;
    }
    // Returns the handle held by the folder's record and not a copy, so it is of use only while
    // that record is in the list.
    Handle FolderList(int16_t index) {
        ListItem item;
        EXPECT_TRUE(ReadRecord(I()->items, index, &item));
        return item.subItems;
    }
    // Covers the time since the journal was last cleared; tests that loop over cases clear it in
    // each round to count one round's alerts.
    std::vector<kv::JournalEntry> Alerts() {
        std::vector<kv::JournalEntry> alerts;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::Alert) alerts.push_back(e);
        }
        return alerts;
    }
    // The path field takes one path per line. The answer must be queued before the import is
    // called, because the call does not return until its dialog is closed.
    void AnswerFiles(const std::vector<std::string>& paths) {
        std::string text;
        for (const std::string& p : paths) text += p + "\n";
        w16::ScriptDialog(kv::kOpenFilesDialog,
                          {w16::SetTextAction(kv::kDialogPathField, text), w16::PressAction(IDOK)});
    }
    void AnswerDirectory(const std::string& path) {
        w16::ScriptDialog(kv::kDirectoryDialog,
                          {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
    }
    // Tells whether a dialog came up for which no answer was queued, which would otherwise go
    // unnoticed in a test that looks at the list alone.
    bool RanUnexpected() {
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::UnexpectedDialog) return true;
        }
        return false;
    }

    HWND window_ = 0;
};

TEST_F(ImportTest, ChosenFilesBecomeClipsInNameOrder) {
    std::string b = MakeWave("b.wav");
    std::string a = MakeAvi("a.avi");
    kv::StillSpec still;
    std::string c = dir_.file("c.bmp");
    ASSERT_TRUE(kv::WriteStillFile(c, still));
    // The files are chosen out of order, so the "a,b,c" below shows that their names decide their
    // places and not the order of choosing.
    AnswerFiles({b, a, c});
    ImportFiles(window_, I());
    w16::PumpMessages();
    EXPECT_EQ(JoinedNames(I()->items), "a,b,c");
    EXPECT_EQ(SendMessage(ListBox(window_), LB_GETCOUNT, 0, 0), 3);
    EXPECT_FALSE(RanUnexpected());
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgContinueReading).size(), 1u);
    EXPECT_EQ(I()->filling, 0);

    // The clip times: in 0 and out = length - one frame; a still takes the default duration.
    const int16_t tpf = I()->ticksPerFrame;
    for (int16_t i = 0; i < 3; ++i) {
        ListItem item;
        ReadRecord(I()->items, i, &item);
        const HostClipRecord* clip = HostGetClipRecord(item.clipId);
        ASSERT_NE(clip, nullptr);
        // Markers 0 and 1 are the in and out points; a new clip has the other ten unset, which is
        // -1.
        for (int m = 2; m < 12; ++m) EXPECT_EQ(clip->markers[m], -1);
        if (i == 2) {
            // A still has no length of its own, so its in point is the fixed 0x400000 and its out
            // point follows from the default duration. The out point is the last frame and not the
            // one after it: a default of 25 frames puts it 24 frames behind the in point.
            EXPECT_EQ(clip->markers[0], 0x400000);
            EXPECT_EQ(clip->markers[1], 0x400000 + (HostGetGlobals()->defaultDurationCount - 1) * tpf);
        } else {
            MediaInfo media{};
            HostGetMediaInfo(clip->fileRef, &media, 0);
            EXPECT_EQ(clip->markers[0], 0);
            // The same rule for real media: the last frame begins one frame before the length.
            EXPECT_EQ(clip->markers[1], media.length - tpf);
        }
    }
}

TEST_F(ImportTest, ChosenFilesTakeTheirSlotsByNameWhateverTheListsOrder) {
    struct Case {
        const char* label;
        std::vector<std::string> before;  // imported first, in name order
        bool moveLastToFront;             // then the list is put out of name order
        std::vector<std::string> chosen;
        const char* names;
    };
    const Case cases[] = {
        // Each chosen file goes before the first greater name, equal names after their equals.
        {"in order", {}, false, {"m", "c", "x", "a", "b", "C", "m"}, "a,b,c,C,m,m,x"},
        {"in order, added to", {"d", "k"}, false, {"e", "a", "z", "K"}, "a,d,e,k,K,z"},
        // Out of order: the first greater name is not where halving would look.
        {"out of order", {"c", "m", "x"}, true, {"d", "b", "y", "a"}, "a,b,d,x,c,m,y"},
    };
    // One window serves all the cases, so the list is emptied at the start of each round. The
    // label is part of the directory names and keeps the files of the cases apart.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        while (RecordCount(I()->items) > 0) RemoveItemAt(0, window_, I());
        std::vector<std::string> before;
        std::string first = Dir(std::string(c.label) + " first");
        for (const std::string& n : c.before) {
            before.push_back(first + "/" + n + ".wav");
            ASSERT_TRUE(kv::WriteWaveFile(before.back(), {}));
        }
        if (!before.empty()) {
            AnswerFiles(before);
            ImportFiles(window_, I());
        }
        // Turns "c,m,x" into "x,c,m". The first name greater than "d", "b" or "a" is then at the
        // front, so these three collect before x as "a,b,d", while "y" finds no greater name and
        // goes to the end. A halving search would start at c and miss x.
        if (c.moveLastToFront) {
            int16_t last = static_cast<int16_t>(RecordCount(I()->items) - 1);
            ListItem item;
            // The record has to be read before it is removed, since the local copy is what goes
            // back in at the front.
            ASSERT_TRUE(ReadRecord(I()->items, last, &item));
            HostRemoveRecord(last, I()->items, kListItemSize);
            HostInsertRecord(0, I()->items, kListItemSize, &item);
        }
        std::vector<std::string> chosen;
        for (size_t i = 0; i < c.chosen.size(); ++i) {
            // Files of one name in two directories.
            std::string sub = Dir(std::string(c.label) + std::to_string(i));
            std::string path = sub + "/" + c.chosen[i] + ".wav";
            ASSERT_TRUE(kv::WriteWaveFile(path, {}));
            chosen.push_back(path);
        }
        AnswerFiles(chosen);
        ImportFiles(window_, I());
        w16::PumpMessages();
        EXPECT_EQ(JoinedNames(I()->items), c.names);
    }
}

TEST_F(ImportTest, AnUnreadableFileStopsTheWholeImport) {
    std::string a = MakeWave("a.wav");
    std::string bad = Garbage(dir_.file("bad.wav"));
    std::string c = MakeWave("c.wav");
    AnswerFiles({a, bad, c});
    // One answer is enough, because the import ends at the first file it cannot read.
    w16::ScriptDialog(kAlertOk, {w16::PressAction(IDOK)});
    ImportFiles(window_, I());
    w16::PumpMessages();
    // The files are taken in name order, so a is already in when bad.wav fails and c is not
    // reached. What came in before the failure stays.
    EXPECT_EQ(JoinedNames(I()->items), "a");
    std::vector<kv::JournalEntry> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].code, kAlertStrings);
    EXPECT_EQ(alerts[0].p[0], 9);
    EXPECT_NE(alerts[0].text.find("bad.wav"), std::string::npos) << alerts[0].text;
    // The snapshot was made while the list was empty, so undoing the stopped import also takes
    // away the clip that did come in.
    EXPECT_EQ(HostGetHandleSize(I()->undoItems) / kListItemSize, 0) << "the snapshot is of the list before";
}

TEST_F(ImportTest, CancelInEachDialogDropsTheUndo) {
    struct Case {
        const char* name;
        int dialog;
        void (*run)(HWND, WindowInstance*);
    };
    // ImportProjectFile needs the function that asks for the mode as a third argument. The lambda
    // supplies it and, having no captures, still converts to the plain function pointer of the
    // table.
    const Case cases[] = {
        {"files", kv::kOpenFilesDialog, ImportFiles},
        {"directory", kv::kDirectoryDialog, ImportDirectory},
        {"project", kv::kOpenFileDialog, [](HWND window, WindowInstance* instance) {
             ImportProjectFile(window, instance, AskImportMode);
         }},
    };
    for (const Case& c : cases) {
        kv::ClearJournal();
        w16::ScriptDialog(c.dialog, {w16::PressAction(IDCANCEL)});
        c.run(window_, I());
        // By the time of the cancel, the files and directory imports have sent this message twice
        // and the project import once. The list must be empty in all three cases, without even a
        // folder.
        EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), c.dialog == kv::kOpenFileDialog ? 1u : 2u)
            << c.name;
        EXPECT_EQ(RecordCount(I()->items), 0) << c.name;
        EXPECT_FALSE(RanUnexpected()) << c.name;
    }
}

TEST_F(ImportTest, ADirectoryGivesAFolderOfItsImportableFilesOnly) {
    std::string media = Dir("Media");
    kv::WriteWaveFile(media + "/b.wav", {});
    kv::WriteAviFile(media + "/a long name that is not 8.3.avi", {});
    // Three things must be left out without an alert: a file whose name begins with a dot, a file
    // that is not media, and the subdirectory with the file in it, as the import does not go down
    // into directories.
    kv::WriteWaveFile(media + "/.hidden.wav", {});
    Text(media + "/notes.txt", "not media");
    Dir("Media/sub");
    kv::WriteWaveFile(media + "/sub/inner.wav", {});
    AnswerDirectory(media);
    ImportDirectory(window_, I());
    w16::PumpMessages();
    EXPECT_EQ(JoinedNames(I()->items), "[Media]");
    EXPECT_EQ(JoinedNames(FolderList(0)), "a long name that is not 8.3,b");
    EXPECT_TRUE(Alerts().empty());
    // Each directory search that was begun must also have been ended, whichever way the import
    // finishes; the other directory tests check the same.
    EXPECT_EQ(w16::OpenDosSearches(), 0u);
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgContinueReading).size(), 2u);
}

// '\\' is a character of a Linux file name: such a file is imported with the
// others, under its whole name, and a directory whose name ends with one is
// no drive root.
TEST_F(ImportTest, ADirectoryTakesFilesWhoseNamesHoldABackslash) {
    std::string media = Dir("Old\\media\\");
    kv::WriteWaveFile(media + "/take\\one.wav", {});
    kv::WriteWaveFile(media + "/b.wav", {});
    AnswerDirectory(media);
    ImportDirectory(window_, I());
    w16::PumpMessages();
    EXPECT_EQ(JoinedNames(I()->items), "[Old\\media\\]");
    // Had the backslash been taken for a separator, the clip would be named "one" and would still
    // sort after "b", so the whole name is compared and not just the order.
    EXPECT_EQ(JoinedNames(FolderList(0)), "b,take\\one");
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(w16::OpenDosSearches(), 0u);
}

TEST_F(ImportTest, ADirectoryImportIsUndoneAndRedoneWhole) {
    std::string media = Dir("Media");
    kv::WriteWaveFile(media + "/a.wav", {});
    kv::WriteWaveFile(media + "/b.wav", {});
    AnswerDirectory(media);
    ImportDirectory(window_, I());
    w16::PumpMessages();
    ASSERT_EQ(JoinedNames(I()->items), "[Media]");
    // The same command undoes and redoes: the first call puts the snapshot in place of the list,
    // the second brings the imported state back.
    UndoCommand(window_, I());
    w16::PumpMessages();
    EXPECT_EQ(JoinedNames(I()->items), "");
    UndoCommand(window_, I());
    w16::PumpMessages();
    ASSERT_EQ(JoinedNames(I()->items), "[Media]");
    // The redone folder must still have its clips, so the folder's own list has to survive the
    // undo along with its record.
    EXPECT_EQ(JoinedNames(FolderList(0)), "a,b");
}

TEST_F(ImportTest, ADirectoryWithoutMediaLeavesAnEmptyFolderAndSaysSo) {
    std::string empty = Dir("Empty");
    Text(empty + "/readme.txt", "nothing");
    w16::ScriptDialog(kAlertOk, {w16::PressAction(IDOK)});
    AnswerDirectory(empty);
    ImportDirectory(window_, I());
    w16::PumpMessages();
    // The folder is made before the search for files and is kept when nothing is found; the alert
    // with string 39 then tells the user why it is empty.
    EXPECT_EQ(JoinedNames(I()->items), "[Empty]");
    EXPECT_EQ(RecordCount(FolderList(0)), 0);
    std::vector<kv::JournalEntry> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].p[0], 39);
}

TEST_F(ImportTest, EscapeStopsADirectoryImportWithoutComplaint) {
    std::string media = Dir("Media");
    kv::WriteWaveFile(media + "/a.wav", {});
    AnswerDirectory(media);
    // The key must already be down when the import first looks for it, so it is queued and polled
    // beforehand. It is let go after the import, so that the later messages do not find Escape
    // still held.
    w16::QueueInput(w16::KeyDownStep(VK_ESCAPE));
    w16::PollInput();
    ImportDirectory(window_, I());
    w16::QueueInput(w16::KeyUpStep(VK_ESCAPE));
    w16::PumpMessages();
    EXPECT_EQ(JoinedNames(I()->items), "[Media]");
    EXPECT_EQ(RecordCount(FolderList(0)), 0);
    EXPECT_TRUE(Alerts().empty()) << "a stop asked for is no empty directory";
    EXPECT_EQ(w16::OpenDosSearches(), 0u);
}

// The files of the directory are read ahead on the host's workers; Escape
// stops the import and them with it: nothing more is read afterwards.
TEST_F(ImportTest, EscapeStopsTheReadingAheadOfADirectoryImport) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "the ffmpeg program is not installed";
    // There must be many more files than the workers read ahead; with a handful, all could be read
    // before the stop and the test would show nothing.
    constexpr int kFiles = 80;
    std::string media = Dir("Movies");
    const std::string first = media + "/clip00.mp4";
    ASSERT_EQ(std::system(("ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                           "testsrc=size=160x120:rate=25:duration=2 -f lavfi -i sine=duration=2 -c:v libx264 "
                           "-pix_fmt yuv420p -c:a aac -shortest '" +
                           first + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    // One movie is encoded and then copied, which is far quicker than encoding 80. The loop begins
    // at 1 because clip00.mp4 is the file being copied.
    for (int i = 1; i < kFiles; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/clip%02d.mp4", i);
        std::filesystem::copy_file(first, media + name);
    }
    // The abort check is a lambda without captures, so its counter has to be static, and it is set
    // to 0 here so that a repeated run of the test starts afresh.
    static int checks;
    checks = 0;
    // Answers no three times and yes from the fourth check on. Three files come in before that,
    // which is the count expected below.
    kv::SetAbortCheck([] { return ++checks > 3; });
    // Reset just before the import, so that ffmpegReads counts the reads of this import and none
    // from earlier.
    kv::ResetMediaStats();
    AnswerDirectory(media);
    ImportDirectory(window_, I());
    kv::SetAbortCheck(nullptr);
    w16::PumpMessages();
    EXPECT_EQ(RecordCount(FolderList(0)), 3) << "three files came in before the stop";
    // The number is kept right after the stop. It may be above 3, because files already handed to
    // the workers can have been read, but it must stay below 40.
    const int read = kv::GetMediaStats().ffmpegReads;
    EXPECT_LT(read, kFiles / 2) << "the workers kept only a few files ahead";
    // The host goes on using media (each use takes what the workers finished, making room for more).
    ListItem clip;
    ASSERT_TRUE(ReadRecord(FolderList(0), 0, &clip));
    // Fifteen rounds of at least 20 milliseconds give reads still under way about 300 milliseconds
    // to show up, and each use of the media would let the workers start more if any were left
    // waiting.
    for (int i = 0; i < 15; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        MediaInfo info;
        HostGetMediaInfo(HostGetClipFile(clip.clipId), &info, 1);
    }
    EXPECT_EQ(kv::GetMediaStats().ffmpegReads, read) << "nothing is read after the stop";
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(w16::OpenDosSearches(), 0u);
}

TEST_F(ImportTest, AnUnreadableFileInADirectoryAsksWhetherToGoOn) {
    struct Case {
        int answer;
        const char* names;
    };
    const Case cases[] = {{IDOK, "a,c"}, {IDCANCEL, "a"}};
    for (const Case& c : cases) {
        // Each answer gets a directory of its own, so the second round adds a second folder and
        // does not depend on the first one's files.
        std::string media = Dir(c.answer == IDOK ? "GoOn" : "Stop");
        kv::WriteWaveFile(media + "/a.wav", {});
        Garbage(media + "/b.wav");
        kv::WriteWaveFile(media + "/c.wav", {});
        kv::ClearJournal();
        w16::ScriptDialog(kAlertOkCancel, {w16::PressAction(c.answer)});
        AnswerDirectory(media);
        ImportDirectory(window_, I());
        w16::PumpMessages();
        // The first folder is still in the list in the second round. "Stop" sorts after "GoOn", so
        // it is found at index 1.
        int16_t folder = c.answer == IDOK ? 0 : 1;
        // OK skips the unreadable b and goes on to c; Cancel ends the import but keeps a, which
        // came in before the question.
        EXPECT_EQ(JoinedNames(FolderList(folder)), c.names);
        std::vector<kv::JournalEntry> alerts = Alerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].p[0], 60);
        EXPECT_EQ(w16::OpenDosSearches(), 0u);
    }
}

TEST_F(ImportTest, AProjectFileComesInAsAFolderInTheChosenMode) {
    std::string a = MakeWave("a.wav");
    std::string b = MakeWave("b.wav");
    // The fields are separated by tabs. The project holds a at the top level and b inside the
    // folder Inner, so a flattened import can be told from one that keeps the folders.
    std::string project =
        Text(dir_.file("Show.prj"), "KVPROJ 1\nclip\t" + a + "\tfirst\nfolder\tInner\nclip\t" + b + "\nend\n");
    struct Case {
        int radio;
        int16_t mode;
        const char* names;
    };
    const Case cases[] = {{kProjectModeClipsOnly, -2, "a,b"},
                          {kProjectModeAsStored, -3, "a,[Inner]"},
                          {kProjectModeEverything, -1, "a,[Inner]"}};
    for (const Case& c : cases) {
        kv::ClearJournal();
        w16::ScriptDialog(kv::kOpenFileDialog,
                          {w16::SetTextAction(kv::kDialogPathField, project), w16::PressAction(IDOK)});
        // The as-stored button is cleared before the wanted one is checked, so that no second
        // button of the group stays set. When as-stored is itself the choice, it is cleared and
        // then checked again.
        w16::ScriptDialog(kProjectModeDialog, {w16::CheckAction(kProjectModeAsStored, 0), w16::CheckAction(c.radio),
                                               w16::PressAction(IDOK)});
        ImportProjectFile(window_, I(), AskImportMode);
        w16::PumpMessages();
        std::vector<kv::JournalEntry> reads = kv::JournalMessages(kTypeCOMP, kMsgReadProject);
        ASSERT_EQ(reads.size(), 1u);
        // The chosen button reaches the host as the mode of the read message. With -2 the folder
        // is dissolved and its clip joins the others as "a,b"; with -3 and -1 Inner stays a
        // folder.
        EXPECT_EQ(reads[0].p[2], c.mode);
        EXPECT_EQ(JoinedNames(FolderList(0)), c.names) << c.mode;
        EXPECT_EQ(kv::JournalMessages(kTypeCOMP, kMsgProjectChanged).size(), 1u);
        EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u);
        // Each import makes one more folder named after the file.
        EXPECT_EQ(JoinedNames(I()->items).substr(0, 6), "[Show]");
        // Empties the list again, so that the next folder is at index 0 and the cancelled import
        // at the end can expect no records at all.
        RemoveItemAt(0, window_, I());
    }
    // Cancelling dialog 1072 imports nothing.
    kv::ClearJournal();
    w16::ScriptDialog(kv::kOpenFileDialog, {w16::SetTextAction(kv::kDialogPathField, project), w16::PressAction(IDOK)});
    w16::ScriptDialog(kProjectModeDialog, {w16::PressAction(IDCANCEL)});
    ImportProjectFile(window_, I(), AskImportMode);
    // The mode is asked before anything is made, so a cancel leaves neither a folder nor a read
    // message, while the undo is dropped once as after an import that went through.
    EXPECT_EQ(RecordCount(I()->items), 0);
    EXPECT_TRUE(kv::JournalMessages(kTypeCOMP, kMsgReadProject).empty());
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u);
}

TEST_F(ImportTest, ALibraryFileComesInWithoutDialog1072InMode12) {
    std::string wave = MakeWave("sound.wav");
    kv::LibraryDescription library;
    // The numbers tie the parts together: file 1 is the sound, clip 1 is a piece of file 1, and
    // the item inside Inner refers to clip 1.
    kv::AddMediaFile(library, 1, wave, kTypeWAVE);
    kv::AddClipOfFile(library, 1, 1, 0, 300);
    library.items.push_back(kv::FolderItem("Inner", {kv::ClipItem(1, kv::CommentBlock("a", "b", "c"))}));
    std::string path = dir_.file("Archive.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));
    w16::ScriptDialog(kv::kOpenFileDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
    ImportProjectFile(window_, I(), AskImportMode);
    w16::PumpMessages();
    std::vector<kv::JournalEntry> reads = kv::JournalMessages(kTypeCOMP, kMsgReadProject);
    ASSERT_EQ(reads.size(), 1u);
    // No mode dialog is scripted, so the 12 must come from the import itself, which tells a
    // library from a project file.
    EXPECT_EQ(reads[0].p[2], 12);
    EXPECT_EQ(JoinedNames(I()->items), "[Archive]");
    EXPECT_EQ(JoinedNames(FolderList(0)), "[Inner]");
    EXPECT_FALSE(RanUnexpected()) << "no dialog 1072 for a library";
}

TEST_F(ImportTest, ALibraryFileTheHostCannotReadWholeIsSaidAndItsFolderStays) {
    kv::LibraryDescription library;
    library.files.push_back({1, "matte.col", kTypeCOLR, {}, 0});
    kv::LibraryClip clip;
    // One number serves for both: the clip refers to file 1 pushed above, and the list item below
    // refers to clip 1.
    clip.clipId = clip.fileId = 1;
    library.clips.push_back(clip);
    library.items.push_back(kv::ClipItem(1, kv::CommentBlock("a", "b", "c")));
    std::string path = dir_.file("Short.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));
    // The library is written whole and then cut to half its size, so that the read breaks off
    // inside the file. The folder made for it stays, though the alert reports the failure.
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
    w16::ScriptDialog(kAlertOk, {w16::PressAction(IDOK)});
    w16::ScriptDialog(kv::kOpenFileDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
    ImportProjectFile(window_, I(), AskImportMode);
    w16::PumpMessages();
    EXPECT_EQ(JoinedNames(I()->items), "[Short]");
    std::vector<kv::JournalEntry> alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].code, kAlertStrings);
    EXPECT_EQ(alerts[0].p[0], 5);
    EXPECT_NE(alerts[0].p[2], kErrNone) << "the host's error is named";
}

TEST_F(ImportTest, ADriveRootNamesItsFolderWithTheHostsWord) {
    char root[256];
    // The word comes from the host's strings, so the expected folder name follows whatever text is
    // stored there. The root has no last path part that could serve as a name.
    HostGetIndString(root, kTextStrings, 72);
    ASSERT_NE(root[0], '\0');
    w16::ScriptDialog(kAlertOk, {w16::PressAction(IDOK)});
    AnswerDirectory("/");
    ImportDirectory(window_, I());
    w16::PumpMessages();
    EXPECT_EQ(JoinedNames(I()->items), "[" + std::string(root) + "]");
    EXPECT_EQ(w16::OpenDosSearches(), 0u);
}

TEST_F(ImportTest, RelinkAsksOncePerFileAndControlCancelStops) {
    std::string a = MakeWave("a.wav");
    std::string b = MakeWave("b.wav");
    ClipId ca = MakeClip(a, kTypeWAVE);
    ClipId cb = MakeClip(b, kTypeWAVE);
    // The first file is used by two records. Relinking goes by file, so three records give two
    // messages of each kind below.
    AppendClip(I()->items, ca);
    AppendClip(I()->items, ca);
    AppendClip(I()->items, cb);
    Refill(window_);
    std::string moved = Dir("moved");
    // Moving the files on disk breaks the links of both clips, while the list and its records stay
    // as they are.
    std::filesystem::rename(a, moved + "/a.wav");
    std::filesystem::rename(b, moved + "/b.wav");

    // The first file is located by the user, the second then found in the same directory.
    w16::ScriptDialog(kAlertOkCancel, {w16::PressAction(IDOK)});
    w16::ScriptDialog(kv::kLocateFileDialog,
                      {w16::SetTextAction(kv::kDialogPathField, moved + "/a.wav"), w16::PressAction(IDOK)});
    RelinkFiles(window_, I());
    w16::PumpMessages();
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgFileRelinked).size(), 2u);
    EXPECT_EQ(kv::JournalMessages(kTypeCOMP, kMsgTimesChanged).size(), 2u);
    // One locate answer was queued and used. The second file needed none, because it was looked
    // for in the directory of the first.
    EXPECT_EQ(w16::PendingDialogScripts(kv::kLocateFileDialog), 0u);
    FileSpec spec{};
    HostGetFileSpec(HostGetClipFile(cb), &spec);
    EXPECT_EQ(std::string(spec.path), moved + "/b.wav") << "found beside a.wav, joined with '/'";

    // Ctrl+cancel of the locate dialog stops asking.
    std::string gone = Dir("gone");
    // The files move once more, out of the directory the first relink found them in, so neither
    // can be found without asking.
    std::filesystem::rename(moved + "/a.wav", gone + "/a.wav");
    std::filesystem::rename(moved + "/b.wav", gone + "/b.wav");
    kv::ClearJournal();
    w16::ScriptDialog(kAlertOkCancel, {w16::PressAction(IDOK)});
    w16::ScriptDialog(kv::kLocateFileDialog, {w16::PressAction(IDCANCEL)});
    // A second cancel is queued on purpose: if the first stops the asking, this one is left over,
    // and the count of 1 below proves it.
    w16::ScriptDialog(kv::kLocateFileDialog, {w16::PressAction(IDCANCEL)});
    w16::QueueInput(w16::KeyDownStep(VK_CONTROL));
    // The key press must be processed before the relink starts, since Control has to be down at
    // the moment the dialog is cancelled.
    w16::PumpMessages();
    RelinkFiles(window_, I());
    w16::QueueInput(w16::KeyUpStep(VK_CONTROL));
    w16::PumpMessages();
    EXPECT_EQ(w16::PendingDialogScripts(kv::kLocateFileDialog), 1u) << "asked again after Ctrl+cancel";
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgFileRelinked).empty());
    // Throws away the answer left over, so that it cannot be used by a dialog of a later test.
    w16::ClearDialogScripts();
}

}  // namespace
