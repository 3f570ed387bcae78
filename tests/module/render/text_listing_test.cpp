// The text listing: the proposed name, Cancel, the file's lines (those of
// kvhost list), and a path that cannot be written.
#include "support/edit_fixture.h"

#include "kvhost/kvhost_run.h"
#include "render/text_listing.h"

#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <filesystem>
#include <fstream>

namespace {

kv::LibraryClip Clip(uint16_t id, uint16_t file, uint16_t number) {
    kv::LibraryClip clip;
    clip.clipId = id;
    clip.fileId = file;
    clip.clipNumber = number;
    return clip;
}

// WriteLibrary builds the document that the tests export, and Files takes a snapshot of the test's
// folder, so that a test can compare before and after and notice a file that was added or left
// behind.
class TextListingTest : public EditTest {
protected:
    // Clips.lib: a clip with awkward comments, a folder with a clip and a folder in it.
    std::string WriteLibrary() {
        std::string voice = dir_.file("voice.wav");
        kv::WaveSpec wave;
        wave.seconds = 0.5;
        EXPECT_TRUE(kv::WriteWaveFile(voice, wave));
        kv::LibraryDescription library;
        // Clips refer to these entries by file id: clips 10 and 11 share file 1. Only voice.wav is
        // written to disk; matte.col is merely named.
        library.files = {{1, voice, kTypeWAVE, {}, 0}, {2, "matte.col", kTypeCOLR, {}, 0}};
        library.clips = {Clip(10, 1, 1), Clip(11, 1, 2), Clip(20, 2, 3)};
        // Five items in all, nested three deep. The first clip's comments hold a tab, a backslash
        // and a line break, the characters that could upset a listing with one line per item and
        // tabs between its columns.
        library.items = {
            kv::ClipItem(10, kv::CommentBlock("tab\there", "back\\slash", "line\nbreak")),
            kv::FolderItem("Reel 1",
                           {kv::ClipItem(11, kv::CommentBlock("second take", "", "")),
                            kv::FolderItem("Inner", {kv::ClipItem(20, kv::CommentBlock("", "", "c3"))})},
                           kv::CommentBlock("folder note", "", "")),
        };
        std::string path = dir_.file("Clips.lib");
        EXPECT_TRUE(kv::WriteLibraryFile(path, library));
        return path;
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            names.push_back(entry.path().filename());
        // A directory iterator gives no fixed order, so the names are sorted to make two snapshots
        // comparable. Subfolders are listed by name but not entered.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(TextListingTest, ProposesTheDocumentsNameAndCancelWritesNothing) {
    HWND window = OpenLibrary(WriteLibrary().c_str());
    ASSERT_NE(window, 0);
    std::vector<std::string> before = Files();
    std::string proposed;
    // The answers are scripted before the export, because the dialog opens and closes inside
    // ExportTextListing. The callback reads the name field while the dialog is still up, then
    // Cancel is pressed.
    w16::ScriptDialog(kSaveDialog, {w16::CallAction([&](HWND d) {
                                        std::filesystem::create_directories(BuildTreePath("pictures"));
                                        UpdateWindow(d);
                                        // The image goes to the build tree and not to dir_, so it
                                        // does not disturb the comparison of Files.
                                        w16::SaveWindowPng(d, BuildTreePath("pictures/save_listing.png"));
                                        char text[300] = {};
                                        GetDlgItemText(d, kv::kDialogPathField, text, sizeof text);
                                        proposed = text;
                                    }),
                                    w16::PressAction(IDCANCEL)});
    ExportTextListing(window, Instance(window));
    // The document is Clips.lib: its name is kept and the extension replaced.
    EXPECT_EQ(proposed, "Clips.txt");
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Alerts(kAlertStrings, kAlertNotAvailable) + Alerts(kAlertStrings, kAlertListingNotSaved), 0);
}

TEST_F(TextListingTest, WritesTheLinesOfKvhostList) {
    std::string library = WriteLibrary();
    HWND window = OpenLibrary(library.c_str());
    ASSERT_NE(window, 0);
    std::string out = dir_.file("Clips.txt");
    w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, out), w16::PressAction(IDOK)});
    ExportTextListing(window, Instance(window));
    EXPECT_EQ(Alerts(kAlertStrings, kAlertListingNotSaved), 0);
    // No file with the .partial suffix may remain beside a finished listing.
    EXPECT_FALSE(std::filesystem::exists(out + ".partial"));

    KvhostResult listed = RunKvhost({"list", library});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> expected = Lines(listed.out);
    // Erasing the first element of an empty vector is undefined, so this must stop the test first.
    ASSERT_FALSE(expected.empty());
    expected.erase(expected.begin());  // the view settings line
    EXPECT_EQ(Lines(FileText(out)), expected);
    // One line for each of the five items, which also shows that the line break inside a comment
    // does not split its line.
    EXPECT_EQ(expected.size(), 5u);
    // The 14 characters are "0", a tab, "folder", a tab and "Reel ". The folder comes first
    // although WriteLibrary puts the clip before it.
    EXPECT_EQ(expected[0].substr(0, 14), "0\tfolder\tReel ");
}

TEST_F(TextListingTest, AFileOfTheUserNamedLikeATemporaryOneIsLeftAlone) {
    HWND window = OpenLibrary(WriteLibrary().c_str());
    ASSERT_NE(window, 0);
    std::string out = dir_.file("Clips.txt");
    // Both files are put there before the export, under names built from the very path that is
    // about to be saved.
    for (const std::string& name : {out + ".partial", out + ".saving-1-ABCDEF"}) {
        std::ofstream(name) << "the user's own";
    }
    w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, out), w16::PressAction(IDOK)});
    ExportTextListing(window, Instance(window));
    EXPECT_EQ(Alerts(kAlertStrings, kAlertListingNotSaved), 0);
    EXPECT_NE(FileText(out).find("Reel 1"), std::string::npos);
    EXPECT_EQ(FileText(out + ".partial"), "the user's own");
    // The 1 in the name is read as a process number. Process 1 is running, so the file must not be
    // taken for something left by a save that has ended.
    EXPECT_EQ(FileText(out + ".saving-1-ABCDEF"), "the user's own") << "process 1 lives: this may be a save just starting";
}

TEST_F(TextListingTest, AnUnwritablePathKeepsNoPartialFileAndSaysWhy) {
    HWND window = OpenLibrary(WriteLibrary().c_str());
    ASSERT_NE(window, 0);
    // The target name is taken by a folder that has a folder inside it. The check at the end makes
    // sure that a failed export has not cleared it away.
    std::filesystem::create_directories(dir_.file("taken.txt/inside"));
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"no such folder", dir_.file("missing/list.txt")},
        {"a folder holds the name", dir_.file("taken.txt")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with an empty journal, so that exactly one alert can be expected in it.
        kv::ClearJournal();
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, c.path), w16::PressAction(IDOK)});
        // Like the dialog script, the answer has to be ready before the export, since the alert
        // comes up during that call.
        AnswerAlert(1, false);
        std::vector<std::string> before = Files();
        ExportTextListing(window, Instance(window));
        ASSERT_EQ(Alerts(kAlertStrings, kAlertListingNotSaved), 1);
        const kv::JournalEntry* alert = nullptr;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::Alert) alert = &e;
        }
        ASSERT_NE(alert, nullptr);
        // The message has to name the path that was chosen, not just report a failure.
        EXPECT_NE(alert->text.find(c.path), std::string::npos) << alert->text;
        EXPECT_EQ(Files(), before);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("taken.txt/inside")));
}

}  // namespace
