// The FILE chunk: media files found where the library says, in the search
// directories, through the locate dialog, or skipped; files without a disk
// file; the host's capacity and its say on continuing.
#include "library_fixture.h"

#include <filesystem>

namespace {

// Fixture for reading the FILE chunk. Answers to the locate dialog are queued before the window
// opens and used up in order, one for each dialog; after the opening a test looks at the tree, the
// number of dialogs, the alerts and the messages sent to the window.
class LibraryFilesTest : public LibraryTest {
protected:
    // The clips' file paths of a window, in its order.
    static std::vector<std::string> ClipFiles(HWND window) {
        std::vector<std::string> paths;
        for (const ListItem& r : Records(Items(window)))
            if (IsClip(r)) paths.push_back(FilePathOf(r.clipId));
        return paths;
    }
    // Asks the file system whether both paths lead to one file, so spelling and letter case of the
    // host's path do not matter. Its backslashes are turned round first. A missing file gives
    // false rather than an exception, through the error_code overload.
    static bool SameFile(const std::string& hostPath, const std::string& path) {
        std::string p = hostPath;
        for (char& c : p)
            if (c == '\\') c = '/';
        std::error_code ec;
        return std::filesystem::equivalent(p, path, ec);
    }
    // The key step is queued and polled at once, so it is taken in before the library is opened. A
    // test that calls this must call ReleaseControl after the opening.
    static void HoldControl() {
        w16::QueueInput(w16::KeyDownStep(VK_CONTROL));
        w16::PollInput();
    }
    static void ReleaseControl() {
        w16::QueueInput(w16::KeyUpStep(VK_CONTROL));
        w16::PollInput();
    }
};

TEST_F(LibraryFilesTest, FileThereIsTakenAsItIs) {
    std::string a = MakeWave(dir_.file("a.wav"));
    HWND window = Open(WriteLibrary(ClipsOf({a})));
    EXPECT_EQ(Tree(Items(window)), std::vector<std::string>{"a"});
    ASSERT_EQ(ClipFiles(window).size(), 1u);
    EXPECT_TRUE(SameFile(ClipFiles(window)[0], a));
    EXPECT_EQ(LocateDialogRuns(), 0);
    // A file that is where the library says costs neither a question nor an alert.
    EXPECT_TRUE(Alerts().empty());
    HostCloseWindow(window);
}

TEST_F(LibraryFilesTest, MissingFileIsFoundInTheDefaultMediaDirectory) {
    MakeWave(media_.file("take1.wav"));
    // A DOS path from the machine the library was made on: the name as
    // written, in the default media directory, matches the file case-blind.
    HWND window = Open(WriteLibrary(ClipsOf({"C:\\OLDMEDIA\\TAKE1.WAV"})));
    EXPECT_EQ(Tree(Items(window)), std::vector<std::string>{"TAKE1"});
    ASSERT_EQ(ClipFiles(window).size(), 1u);
    EXPECT_EQ(ClipFiles(window)[0], media_.path() + "/TAKE1.WAV");  // joined with this system's '/'
    EXPECT_TRUE(HostFileExists(ClipFiles(window)[0].c_str(), 0, 0, 0));
    EXPECT_EQ(LocateDialogRuns(), 0);
    HostCloseWindow(window);
}

// An old library names its files in Windows-1252 ("\xC9" for a capital E
// acute): the name reads as UTF-8 and matches this system's UTF-8 file name
// case-blind.
TEST_F(LibraryFilesTest, AnOldWindows1252FileNameFindsItsUtf8File) {
    MakeWave(media_.file("caf\xC3\xA9 cr\xC3\xA8me.wav"));
    HWND window = Open(WriteLibrary(ClipsOf({"C:\\OLDMEDIA\\CAF\xC9 CR\xC8ME.WAV"})));
    EXPECT_EQ(Tree(Items(window)), std::vector<std::string>{"CAF\xC3\x89 CR\xC3\x88ME"});
    ASSERT_EQ(ClipFiles(window).size(), 1u);
    EXPECT_TRUE(HostFileExists(ClipFiles(window)[0].c_str(), 0, 0, 0));
    EXPECT_EQ(LocateDialogRuns(), 0);
    HostCloseWindow(window);
}

TEST_F(LibraryFilesTest, LocatedFileTeachesWhereTheOthersAre) {
    TempDir elsewhere;
    MakeWave(elsewhere.file("b.wav"));
    MakeWave(elsewhere.file("c.wav"));
    // Only one answer is queued, for b.wav; c.wav has to be found without a dialog of its own.
    AnswerLocate(elsewhere.file("b.wav"));
    HWND window = Open(WriteLibrary(ClipsOf({"/gone/b.wav", "/gone/c.wav"})));
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(LocateDialogRuns(), 1) << "c.wav is found next to the located b.wav";
    ASSERT_EQ(ClipFiles(window).size(), 2u);
    EXPECT_TRUE(SameFile(ClipFiles(window)[1], elsewhere.file("c.wav")));
    // Locating changes the library: the window is told to mark it modified.
    std::vector<SpiedMessage> modified = MessagesWithCode(49);
    ASSERT_EQ(modified.size(), 1u);
    EXPECT_EQ(modified[0].window, window);
    EXPECT_EQ(modified[0].p1, 1);
    EXPECT_NE(HostIsFileModified(Instance(window)->fileRef), 0);
    HostCloseWindow(window);
}

TEST_F(LibraryFilesTest, CancelledFileStaysOfflineWithItsClipsAndItems) {
    std::string kept = MakeWave(dir_.file("kept.wav"));
    kv::LibraryDescription library = ClipsOf({"/gone/x.wav", kept, "/gone/y.wav"});
    library.items.push_back(kv::FolderItem("F", {kv::ClipItem(1), kv::ClipItem(2)}));
    CancelLocate();
    CancelLocate();
    HWND window = Open(WriteLibrary(library));
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"[F]", "  x", "  kept", "kept", "x", "y"}));
    EXPECT_EQ(LocateDialogRuns(), 2) << "each missing file is asked for";
    EXPECT_TRUE(MessagesWithCode(54).empty()) << "a file kept offline changes nothing";
    EXPECT_EQ(HostGetGlobals()->skipMissingFiles, 0);
    std::vector<std::string> offline;
    for (const ListItem& r : Records(Items(window)))
        if (IsClip(r) && IsFileOffline(HostGetClipFile(r.clipId))) offline.push_back(FilePathOf(r.clipId));
    EXPECT_EQ(offline, (std::vector<std::string>{"/gone/x.wav", "/gone/x.wav", "/gone/y.wav"}))
        << "offline under the paths the library has";
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgReadingIncomplete).empty()) << "nothing was left out";
    HostCloseWindow(window);
    EXPECT_EQ(kv::TakeCensus().clips, baseline_.clips);
    EXPECT_EQ(kv::TakeCensus().fileRefs, baseline_.fileRefs);
}

// The host looks at each file of a reading once and holds to what it found
// for the rest of that reading only: a file gone while the user was in a
// dialog, or between two readings, is seen gone.
TEST_F(LibraryFilesTest, AFileGoneDuringALocateDialogOrAfterTheReadingIsSeenGone) {
    const std::string c = MakeWave(dir_.file("c.wav"));
    // The user removes c.wav while asked for b.wav, then lets both go.
    w16::ScriptDialog(kLocateDialog,
                      {w16::CallAction([&](HWND) { std::filesystem::remove(c); }), w16::PressAction(kDialogCancel)});
    CancelLocate();
    HWND window = Open(WriteLibrary(ClipsOf({"/gone/b.wav", c})));
    EXPECT_EQ(LocateDialogRuns(), 2) << "c.wav is asked for once it is gone";
    std::vector<std::string> offline;
    for (const ListItem& r : Records(Items(window)))
        if (IsClip(r) && IsFileOffline(HostGetClipFile(r.clipId))) offline.push_back(FilePathOf(r.clipId));
    EXPECT_EQ(offline, (std::vector<std::string>{"/gone/b.wav", c}));
    HostCloseWindow(window);

    // Read without a window (no entry point ends it): the reading's own end lets its looks go.
    const std::string d = MakeWave(dir_.file("d.wav"));
    const std::string e = MakeWave(dir_.file("e.wav"));
    EXPECT_EQ(ReadAndRelease(WriteLibrary(ClipsOf({d, e}), "two.lib")), kErrNone);
    std::filesystem::remove(e);
    EXPECT_TRUE(HostFileExists(d.c_str(), 0, 0, 0));
    EXPECT_FALSE(HostFileExists(e.c_str(), 0, 0, 0)) << "looked at afresh after the reading";
}

TEST_F(LibraryFilesTest, CancelWithControlSkipsEveryFurtherMissingFile) {
    CancelLocate();
    HoldControl();
    HWND window = Open(WriteLibrary(ClipsOf({"/gone/x.wav", "/gone/y.wav", "/gone/z.wav"}), "first.lib"));
    ReleaseControl();
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"x", "y", "z"})) << "skipped, offline";
    EXPECT_EQ(LocateDialogRuns(), 1);
    EXPECT_EQ(HostGetGlobals()->skipMissingFiles, 1) << "the flag outlives the reading";
    HostCloseWindow(window);

    // The next reading asks again.
    w16::ClearDialogRuns();
    CancelLocate();
    window = Open(WriteLibrary(ClipsOf({"/gone/w.wav"}), "second.lib"));
    EXPECT_EQ(LocateDialogRuns(), 1);
    EXPECT_EQ(HostGetGlobals()->skipMissingFiles, 0);
    HostCloseWindow(window);
}

TEST_F(LibraryFilesTest, FilesWithoutDiskFileGetTheirOwnPlaceholder) {
    kv::LibraryDescription library = ClipsOf({"red.col", "blue.col", ""}, kTypeCOLR);
    kv::LibraryDescription layers = ClipsOf({"over.lay"}, kTypeLAYR);
    // Both descriptions number their entries from 1, so the layer file and its clip move to 4, the
    // first number free in the library they are added to.
    layers.files[0].fileId = layers.clips[0].fileId = 4;
    layers.clips[0].clipId = 4;
    library.files.push_back(layers.files[0]);
    library.clips.push_back(layers.clips[0]);
    library.items.push_back(kv::ClipItem(4));
    HWND window = Open(WriteLibrary(library));
    EXPECT_EQ(LocateDialogRuns(), 0) << "synthetic media are never looked for";
    std::vector<int32_t> identities;
    for (const ListItem& r : Records(Items(window))) {
        Handle info = HostGetFileInfo(HostGetClipFile(r.clipId));
        // A file without a disk file still has file information, and its identity field is what
        // tells one placeholder from another.
        ASSERT_NE(info, 0u);
        identities.push_back(static_cast<const HostFileInfo*>(HostHandlePtr(info))->identity);
    }
    ASSERT_EQ(identities.size(), 4u);
    std::sort(identities.begin(), identities.end());
    EXPECT_NE(identities[0], 0);
    // After sorting, equal values stand next to each other, so looking at neighbours is enough to
    // find a duplicate. The entry with an empty name takes part as well.
    EXPECT_EQ(std::adjacent_find(identities.begin(), identities.end()), identities.end()) << "each its own identity";
    HostCloseWindow(window);
}

TEST_F(LibraryFilesTest, FileWithoutNameOfAnotherTypeIsAskedFor) {
    TempDir elsewhere;
    std::string found = MakeWave(elsewhere.file("found.wav"));
    AnswerLocate(found);
    CancelLocate();
    HWND window = Open(WriteLibrary(ClipsOf({"", ""})));
    EXPECT_EQ(LocateDialogRuns(), 2);
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"found", "Sound"}))
        << "the located one is found, the cancelled one stays offline";
    std::vector<ListItem> records = Records(Items(window));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(IsFileOffline(HostGetClipFile(records[0].clipId))) << "a located file is a disk file";
    EXPECT_TRUE(IsFileOffline(HostGetClipFile(records[1].clipId)));
    HostCloseWindow(window);
}

TEST_F(LibraryFilesTest, SoundEffectFilesAreMarkedForTheHost) {
    std::string effect = MakeWave(dir_.file("boom.wav"));
    HWND window = Open(WriteLibrary(ClipsOf({effect}, kTypePSFX)));
    EXPECT_EQ(LocateDialogRuns(), 0) << "a file of its recorded type is not asked about";
    std::vector<ListItem> records = Records(Items(window));
    // An ASSERT, since the next line indexes the record.
    ASSERT_EQ(records.size(), 1u);
    Handle info = HostGetFileInfo(HostGetClipFile(records[0].clipId));
    ASSERT_NE(info, 0u);
    const auto* record = static_cast<const HostFileInfo*>(HostHandlePtr(info));
    // The marks sit in the host's file information, which is reached from the item through its
    // clip and the clip's file.
    EXPECT_EQ(+record->psfxWordA, 0xFFFF);
    EXPECT_EQ(+record->psfxWordB, 0x00FF);
    EXPECT_EQ(+record->mediaFlags, 4);
    HostCloseWindow(window);
}

// A name longer than the host can hold is refused whole (a cut one would name another file) and read over.
TEST_F(LibraryFilesTest, OverlongNameIsRefusedAndTheNextRecordStillReads) {
    std::string kept = MakeWave(dir_.file("kept.wav"));
    HWND window = Open(WriteLibrary(ClipsOf({"/gone/" + std::string(400, 'n') + ".wav", kept})));
    EXPECT_EQ(Tree(Items(window)), std::vector<std::string>{"kept"});
    EXPECT_EQ(LocateDialogRuns(), 0);
    EXPECT_EQ(AlertIds(), std::vector<std::string>{"1007/61"});
    HostCloseWindow(window);
}

TEST_F(LibraryFilesTest, LowCapacityStopsTheFiles) {
    std::vector<std::string> paths;
    for (const char* name : {"f1.col", "f2.col", "f3.col", "f4.col", "f5.col"}) paths.push_back(name);
    std::string path = WriteLibrary(ClipsOf(paths, kTypeCOLR));
    // The window's own file reference takes one: 7 left when the files are read.
    kv::SetCapacityLeft(8);
    HWND window = Open(path);
    // Two of the five files are taken although 7 places were left, so the reader stops with
    // capacity in reserve. The clips and items of the other three go with their files.
    EXPECT_EQ(Tree(Items(window)), (std::vector<std::string>{"f1", "f2"}));
    EXPECT_EQ(AlertIds(), std::vector<std::string>{"1007/16"});
    // Stopping sends one change message for the whole rest, where cancelled files send one each.
    EXPECT_EQ(MessagesWithCode(54).size(), 1u);
    HostCloseWindow(window);
    // The capacity belongs to the host and not to the window, so closing does not restore it.
    kv::SetCapacityLeft(4096);
}

TEST_F(LibraryFilesTest, HostCanStopTheReadingAfterAnyFile) {
    kv::SetHandlerAnswer(kTypeHIDE, kMsgContinueReading, 7);
    HWND window = Open(WriteLibrary(ClipsOf({"f1.col", "f2.col"}, kTypeCOLR)));
    EXPECT_TRUE(Tree(Items(window)).empty());
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgContinueReading).size(), 1u);
    ASSERT_EQ(AlertIds(), std::vector<std::string>{"1007/5"});
    EXPECT_EQ(Alerts()[0].p[2], 7);
    HostCloseWindow(window);
    kv::ClearHandlerAnswers();
}

}  // namespace
