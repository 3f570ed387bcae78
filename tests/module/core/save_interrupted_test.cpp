// A save that stops or fails at any step of its writing: the target is always
// the earlier file or the new one, whole, and the module reads it back. And a
// library with every field set comes back from save -> open -> save unchanged.
#include "support/edit_fixture.h"

#include "list_format.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Injects a fault at each step of a library save in turn and compares what is then on the disk
// with the bytes before the save and the bytes of an undisturbed one. LargeLibrary makes the
// earlier file and its window, and SaveInChild with step 0 counts the steps and leaves the new
// bytes. The stop tests then put the earlier bytes back and save again for each step in a forked
// child, so the parent's window stays modified and every run starts alike. The failure test saves
// in this process, where window and journal can be examined afterwards. The last test uses no
// fault and checks a round trip.
class SaveInterruptedTest : public EditTest {
protected:
    static std::string Bytes(const std::string& path) {
        // A file that cannot be opened reads as an empty string, so a target that vanished equals
        // neither the earlier nor the new bytes.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    static void Put(const std::string& path, const std::string& bytes) {
        // Truncating keeps the inode, so hard links go on naming the same file. The stream is a
        // temporary, closed and flushed at the end of the statement, before anyone reads the file
        // again.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    // What `kvhost list` prints of the file: the module opens it (a copy, beside
    // it, as the window on the file itself stays open), it must read it whole.
    std::string Listing(const std::string& path) {
        // Entries of an earlier save would otherwise count as alerts of this reading. Callers lose
        // their journal here, so check it before asking for a listing.
        kv::ClearJournal();
        std::string copy = path + ".look.lib";
        Put(copy, Bytes(path));
        HWND window = OpenLibrary(copy.c_str());
        std::string listing = FormatViewLine(window) + FormatTree(WindowList(window));
        for (const kv::JournalEntry& e : kv::Journal()) {
            EXPECT_NE(e.kind, kv::JournalKind::Alert) << "reading " << path << ": " << e.text;
        }
        HostCloseWindow(window);
        std::filesystem::remove(copy);
        return listing;
    }
    // A library window on path whose file spans several blocks of the write layer.
    HWND LargeLibrary(const std::string& path, int clips) {
        kv::LibraryDescription library;
        for (int i = 0; i < clips; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "matte%03d.col", i);
            library.files.push_back({static_cast<uint16_t>(i + 1), name, kTypeCOLR, {}, 0});
            kv::LibraryClip clip;
            clip.clipId = clip.fileId = static_cast<uint16_t>(i + 1);
            clip.markers[0] = 0;
            clip.markers[1] = 600 + i;
            clip.clipNumber = static_cast<uint16_t>(i);
            library.clips.push_back(clip);
            // With its two notes and "third" each item hands over 120 + 127 + 5 = 252 characters
            // of comment, so 160 clips bring 40320, enough for more than one block. The letter
            // repeats after 26 clips: item 27 gets 'b' again.
            std::string note(120, static_cast<char>('a' + i % 26));
            library.items.push_back(kv::ClipItem(clip.clipId, kv::CommentBlock(note, "second " + note, "third")));
        }
        std::string error;
        EXPECT_TRUE(kv::WriteLibraryFile(path, library, &error)) << error;
        return OpenLibrary(path.c_str());
    }
    // Saves the window in a child process with the fault at step k (0: none);
    // the child's exit status, and the steps its save took in *steps.
    int SaveInChild(HWND window, int64_t k, int64_t* steps = nullptr) {
        int pipeEnds[2];
        EXPECT_EQ(pipe(pipeEnds), 0);
        // The child gets its own copy of the window and the document. Its save changes the disk
        // but not the parent's memory, where the edit remains unsaved for the next run.
        pid_t child = fork();
        if (child == 0) {
            close(pipeEnds[0]);
            // The parent put the earlier bytes back: the file changed on the disk since it was read, and the save asks.
            AnswerAlert(1);
            // The counter runs on through the process, so the steps of this save are a difference.
            int64_t before = kv::SaveSteps();
            if (k > 0) kv::FaultNthSaveStep(k, kv::WriteFault::Stop);
            int16_t saved = Command(window, kCmdSave);
            int64_t taken = kv::SaveSteps() - before;
            // A child stopped inside the save never gets here; the parent then reads nothing and
            // reports -1 steps.
            ssize_t written = write(pipeEnds[1], &taken, sizeof taken);
            // _exit skips the exit handlers and the buffered output copied from the parent, so the
            // child does not finish the test run a second time.
            _exit(saved && written == sizeof taken ? 0 : 1);
        }
        // While the parent holds a write end the pipe has no end of file, and the read below would
        // wait forever for a child that stopped before writing.
        close(pipeEnds[1]);
        int64_t taken = -1;
        if (read(pipeEnds[0], &taken, sizeof taken) != sizeof taken) taken = -1;
        close(pipeEnds[0]);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, 0), child);
        if (steps) *steps = taken;
        // A child killed by a signal gives -1, which no caller expects, so a crash is not taken
        // for a planned stop.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
};

TEST_F(SaveInterruptedTest, StoppedAtEveryStepTheFileIsTheEarlierOrTheNewOne) {
    std::string path = dir_.file("kept.lib");
    HWND window = LargeLibrary(path, 160);
    std::string earlier = Bytes(path);
    std::string earlierListing = Listing(path);
    AppendNamed(Instance(window)->items, "added");
    Refill(window);
    HostSetFileModified(Instance(window)->fileRef, 1);

    int64_t steps = 0;
    // This run leaves the new file on the disk as the yardstick. The comparison relies on each
    // later child writing the very same bytes from the same window.
    ASSERT_EQ(SaveInChild(window, 0, &steps), 0);
    std::string saved = Bytes(path);
    std::string savedListing = Listing(path);
    // Were the two equal, the check for "earlier or new" below would hold whatever the save did.
    ASSERT_NE(saved, earlier);
    ASSERT_NE(savedListing, earlierListing);
    ASSERT_GE(steps, 5) << "a temporary file, several blocks, the flush and the rename";

    int stoppedOld = 0;
    // One round more than there are steps: with 7 steps, 1 to 7 stop the save, and in round 8 the
    // fault is never reached and the save ends with status 0.
    for (int64_t k = 1; k <= steps + 1; ++k) {
        SCOPED_TRACE("stopped before step " + std::to_string(k));
        Put(path, earlier);
        int status = SaveInChild(window, k);
        EXPECT_EQ(status, k <= steps ? kv::kSaveStoppedStatus : 0);
        std::string now = Bytes(path);
        ASSERT_TRUE(now == earlier || now == saved) << "a file of " << now.size() << " bytes";
        EXPECT_EQ(Listing(path), now == earlier ? earlierListing : savedListing);
        if (now == earlier) ++stoppedOld;
        // What a stopped save left behind is its own temporary file, never the target.
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            if (entry.path().filename().string().find(".saving-") != std::string::npos) {
                std::filesystem::remove(entry.path());
            }
        }
    }
    // Each stop must count, the one before the last step too, and the undisturbed last round must
    // not.
    EXPECT_EQ(stoppedOld, steps) << "until the rename the earlier file stands";
    HostCloseWindow(window);
}

// A file with a second hard link is overwritten in place, after a complete copy of the new bytes was
// flushed beside it; so is a file in a folder that takes no new file (mode 0555), its copy in the user's state
// folder. Stopped at any step, the file is the earlier one or the new one once the host opens the library again
// (it finishes a dead save's overwrite from that copy), through both links.
TEST_F(SaveInterruptedTest, StoppedAtEveryStepAFileWrittenInPlaceEndsWhole) {
    struct Case {
        const char* name;
        bool readOnlyFolder;
    };
    const Case cases[] = {
        {"a hard-linked file", false},
        {"a hard-linked file in a folder that takes no new file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.readOnlyFolder && geteuid() == 0) continue;  // modes do not stop root
        const std::string folder = dir_.file(c.readOnlyFolder ? "shelf" : "open");
        std::filesystem::create_directories(folder);
        std::string path = folder + "/linked.lib";
        std::string other = folder + "/linked-too.lib";
        HWND window = LargeLibrary(path, 160);
        std::filesystem::create_hard_link(path, other);
        // Only now, since the library and its second link are new entries that a folder of this
        // mode would refuse.
        if (c.readOnlyFolder) chmod(folder.c_str(), 0555);
        std::string earlier = Bytes(path);
        AppendNamed(Instance(window)->items, "added");
        Refill(window);
        HostSetFileModified(Instance(window)->fileRef, 1);

        int64_t steps = 0;
        ASSERT_EQ(SaveInChild(window, 0, &steps), 0);
        std::string saved = Bytes(path);
        ASSERT_NE(saved, earlier);
        ASSERT_GE(steps, 8) << "the copy, its flush and rename, then the blocks in place and their flush";

        int endedOld = 0, endedNew = 0, finishedOnOpen = 0;
        for (int64_t k = 1; k <= steps + 1; ++k) {
            SCOPED_TRACE("stopped before step " + std::to_string(k));
            // Written into the existing file, which needs no write permission on the folder and
            // restores both links at once.
            Put(path, earlier);
            EXPECT_EQ(SaveInChild(window, k), k <= steps ? kv::kSaveStoppedStatus : 0);
            // Taken before the library is opened again, because that open repairs the file and
            // hides the tear.
            const bool torn = Bytes(path) != earlier && Bytes(path) != saved;
            // The host opens the library again, as after a restart (in a child: this window stays open on it).
            pid_t opener = fork();
            if (opener == 0) {
                HWND look = 0;
                _exit(kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &look) == 0 ? 0 : 1);
            }
            int status = -1;
            ASSERT_EQ(waitpid(opener, &status, 0), opener);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            std::string now = Bytes(path);
            ASSERT_TRUE(now == earlier || now == saved) << "a file of " << now.size() << " bytes";
            EXPECT_TRUE(Bytes(other) == now) << "both links name one file";
            struct stat st {};
            ASSERT_EQ(stat(path.c_str(), &st), 0);
            // A save that renamed a new file over the path would have left the other link alone
            // with the old one.
            EXPECT_EQ(st.st_nlink, 2u);
            endedOld += now == earlier;
            endedNew += now == saved;
            finishedOnOpen += torn;
            // In the read-only case the copy lies in the state folder, so both places are
            // searched, subfolders included.
            for (const std::string& where : {folder, stateHome_.path()}) {
                for (const auto& entry : std::filesystem::recursive_directory_iterator(where)) {
                    std::string name = entry.path().filename().string();
                    EXPECT_EQ(name.find(".restore-"), std::string::npos) << "the copy went once it was used";
                    EXPECT_EQ(name.find(".saving-"), std::string::npos) << "the open removed the dead save's file";
                }
            }
        }
        // These counts show that the loop met every kind of stop: before the overwrite, inside it,
        // and after the new bytes were complete or could be restored.
        EXPECT_GT(finishedOnOpen, 0) << "some stops fell inside the overwrite";
        EXPECT_GT(endedOld, 0);
        EXPECT_GT(endedNew, 0);
        HostCloseWindow(window);
        // Removing what is in the folder needs write permission on it again.
        chmod(folder.c_str(), 0755);
    }
}

TEST_F(SaveInterruptedTest, FailingAtEveryStepKeepsTheFileAndSaysSo) {
    std::string path = dir_.file("kept.lib");
    HWND window = LargeLibrary(path, 160);
    std::string earlier = Bytes(path);
    AppendNamed(Instance(window)->items, "added");
    Refill(window);
    int64_t k = 1;
    // The number of steps is not asked for: the loop goes on until a save gets through. No bytes
    // are put back between rounds, as each failed save must leave the earlier file itself.
    for (;; ++k) {
        SCOPED_TRACE("failing at step " + std::to_string(k));
        HostSetFileModified(Instance(window)->fileRef, 1);
        kv::ClearJournal();
        AnswerAlert(1, false);
        // Unlike Stop, this fault lets the save return to the caller, which must then clean up and
        // report.
        kv::FaultNthSaveStep(k, kv::WriteFault::Fail);
        Command(window, kCmdSave);
        // In the last round the fault was not reached, and it must not wait for a later save.
        kv::FaultNthSaveStep(0);
        bool saved = false;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::HostCall && e.text == "SaveLibraryWindow") saved = true;
        }
        if (Bytes(path) != earlier) {
            EXPECT_TRUE(saved);
            EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveFailed), 0);
            break;
        }
        EXPECT_FALSE(saved) << "no false success";
        EXPECT_EQ(Alerts(kSaveAlertStrings, kSaveFailed), 1) << "the failed save is said";
        EXPECT_EQ(HostIsFileModified(Instance(window)->fileRef), 1);
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos);
        }
        // Ends the loop if the file never changes.
        ASSERT_LT(k, 100);
    }
    EXPECT_GE(k, 5);
    EXPECT_EQ(HostIsFileModified(Instance(window)->fileRef), 0);
    HostCloseWindow(window);
}

TEST_F(SaveInterruptedTest, EveryFieldSurvivesSaveOpenSaveByteForByte) {
    std::string media = MakeWave("sound.wav");
    std::string avi = MakeAvi("shot.avi");
    kv::FileStamp waveStamp{}, aviStamp{};
    ASSERT_TRUE(kv::MakeFileStamp(media, &waveStamp));
    ASSERT_TRUE(kv::MakeFileStamp(avi, &aviStamp));
    kv::LibraryDescription library;
    library.files = {{1, media, kTypeWAVE, waveStamp, 0}, {2, avi, kTypeAVIV, aviStamp, 0}, {3, "red.col", kTypeCOLR, {}, 0}};
    for (uint16_t id = 1; id <= 3; ++id) {
        kv::LibraryClip clip;
        clip.clipId = id;
        clip.fileId = id;
        // Gives 0, 300, -1, 180, -1, -1, 360 and so on, a mix of set and -1 markers. Most other
        // fields carry the id, so values swapped between clips would show.
        for (int m = 0; m < 12; ++m) clip.markers[static_cast<size_t>(m)] = m < 2 ? m * 300 : (m % 3 ? -1 : 60 * m);
        clip.attributeByte = static_cast<uint8_t>(id);
        clip.attributeBits = 0x05;
        clip.clipNumber = static_cast<uint16_t>(40 + id);
        clip.clipWord = static_cast<uint16_t>(0x1200 + id);
        for (size_t b = 0; b < clip.settings.size(); ++b) clip.settings[b] = static_cast<uint8_t>(b + id);
        const auto tag = static_cast<uint8_t>(id);
        clip.speed = static_cast<uint16_t>(50 * id);
        clip.bytes4 = {1, 2, 3, tag};
        clip.bytes56 = {5, 6, 7, 8, 9, 10, 11, tag};
        clip.bytes66 = {12, 13, 14, 15, 16, 17, 18, tag};
        library.clips.push_back(clip);
    }
    kv::LibraryItem inner = kv::FolderItem("Inner", {kv::ClipItem(3, kv::CommentBlock("deep", "", "x"))},
                                           kv::CommentBlock("inner folder", "b", "c"));
    inner.folderView = 0x0C;
    inner.windowLeft = 5;
    inner.windowTop = 6;
    inner.windowWidth = 300;
    inner.windowHeight = 200;
    kv::LibraryItem reel = kv::FolderItem("Reel", {kv::ClipItem(1, kv::CommentBlock("in\tfolder", "two", "three")), inner},
                                          kv::CommentBlock("reel", "", ""));
    reel.folderView = 0x03;
    reel.windowLeft = 11;
    reel.windowTop = 22;
    reel.windowWidth = 333;
    reel.windowHeight = 144;
    // Clip 1 is used twice, here without a comment and in Reel with one, and clip 3 lies two
    // folders deep.
    library.items = {kv::ClipItem(2, kv::CommentBlock("first", "second", "third")), reel, kv::ClipItem(1)};
    std::vector<uint8_t> view(kViewSettingsSize, 0);
    view[2] = 3 << 1;
    view[3] = 0x82;
    view[4] = 25;
    view[6] = 2;
    library.viewSettings = view;
    library.placement = kv::LibraryPlacement{15, 25, 420, 230, 1, 0};
    std::string written = dir_.file("written.lib");
    std::string error;
    ASSERT_TRUE(kv::WriteLibraryFile(written, library, &error)) << error;

    auto saveAs = [&](HWND window, const std::string& path) {
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        EXPECT_EQ(Command(window, kCmdSaveAs), 1);
    };
    HWND window = OpenLibrary(written.c_str());
    std::string listing = FormatViewLine(window) + FormatTree(WindowList(window));
    std::string first = dir_.file("first.lib");
    saveAs(window, first);
    HostCloseWindow(window);
    HWND reopened = OpenLibrary(first.c_str());
    EXPECT_EQ(FormatViewLine(reopened) + FormatTree(WindowList(reopened)), listing);
    std::string second = dir_.file("second.lib");
    saveAs(reopened, second);
    HostCloseWindow(reopened);
    // Two missing files would both read as empty and compare equal.
    ASSERT_FALSE(Bytes(first).empty());
    // The file the writer made is compared only through its listing; byte equality is asked of the
    // module's own two saves.
    EXPECT_TRUE(Bytes(first) == Bytes(second)) << "the second save differs from the first";
}

}  // namespace
