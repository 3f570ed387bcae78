// Saving a library window through the host (HIDE 76 and 77): every field
// comes back on reopening, and a failed save keeps the earlier file.
#include "support/edit_fixture.h"

#include <kelvarin/host.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// The tests flatten a window to text with Dump and a file to bytes with Bytes, so one string
// comparison covers settings, placement, tree order and clip data together. MakeLibrary builds the
// window that two of the tests save, and SaveAs drives the scripted dialog. Dialog and alert
// answers have to be set up before the command that needs them, because the dialog comes up while
// that command runs.
class SavingTest : public EditTest {
protected:
    // Everything a reopened window must give back, one line per entry.
    std::string Dump(HWND window) {
        std::ostringstream out;
        HandlerMessage settings{kMsgMakeViewSettings, 0, 0, 0, 0};
        HostSendWindowRecordMessage(window, &settings);
        // The reply arrives in p1 as a handle that this code must dispose, so bytes is valid only
        // until HostDisposeHandle below.
        Handle block = static_cast<Handle>(settings.p1);
        const auto* bytes = static_cast<const uint8_t*>(HostHandlePtr(block));
        // Bytes 0 and 1 of the block stay out of the comparison. The int cast makes each byte
        // print as a number instead of a character.
        for (int i = 2; i < 8; ++i) out << int(bytes[i]) << ' ';
        HostDisposeHandle(block);
        int16_t placement[4];
        HostGetWindowPlacement(window, placement);
        out << "| " << placement[0] << ' ' << placement[1] << ' ' << placement[2] << ' ' << placement[3] << '\n';
        ItemWalk walk(Instance(window)->items, walkFolders | walkNested);
        ListItem item;
        while (walk.Next(&item)) {
            // The depth leads the line, so an entry that lands in the wrong folder changes the
            // dump even if its own record is intact.
            out << walk.depth() << ' ' << NameOf(item) << " [" << CommentOf(item, 0) << '|' << CommentOf(item, 1) << '|'
                << CommentOf(item, 2) << "] view " << int(item.folderView) << " at " << item.windowLeft << ','
                << item.windowTop << ' ' << item.windowWidth << 'x' << item.windowHeight;
            // The clipId itself is not printed, so a reopened window may use other ids and still
            // match.
            if (IsClip(item)) {
                const HostClipRecord* clip = HostGetClipRecord(item.clipId);
                FileSpec spec{};
                HostGetFileSpec(HostGetClipFile(item.clipId), &spec);
                out << " #" << clip->clipNumber << ' ' << spec.path << " speed " << clip->speed << " bits "
                    << int(clip->attributeBits);
                for (int m = 0; m < 12; ++m) out << ' ' << HostGetClipMarker(item.clipId, static_cast<int16_t>(m), 600);
            }
            out << '\n';
        }
        return out.str();
    }

    // A library window with folders, comments, clips of real media, a moved window and changed view settings.
    HWND MakeLibrary() {
        HWND window = OpenLibrary();
        Handle list = Instance(window)->items;
        ClipId video = MakeClip(MakeAvi("shot.avi"), kTypeAVIV);
        ClipId sound = MakeClip(MakeWave("sound.wav"), kTypeWAVE);
        // The video is listed twice, at the top level and in Inner, so this marker shows up on two
        // lines of the dump.
        HostSetClipMarker(video, 4, 120, 600);
        HostGetClipRecord(sound)->clipNumber = 7;
        Handle folder = AppendFolder(list, "Reel");
        // The length is explicit because the text contains zero bytes: 5 + 1 + 6 + 1 + 5 is 18,
        // and the closing zero makes 19. The 9 for "in folder" leaves its closing zero out.
        AppendClip(list, video, "first\0second\0third", 19);
        AppendClip(folder, sound, "in folder", 9);
        Handle inner = AppendFolder(folder, "Inner");
        AppendClip(inner, video);
        // This is a copy of the Reel folder's entry, the first one appended, so the changes reach
        // the list only through WriteRecord.
        ListItem record = Record(list, 0);
        record.windowLeft = 11;
        record.windowTop = 22;
        record.windowWidth = 333;
        record.windowHeight = 144;
        record.folderView = 0x0C;
        WriteRecord(list, 0, record);
        Refill(window);
        HostMoveWindow(window, 15, 25, 0);
        SetClientSize(window, 420, 230);
        HostSendWindowMessage(window, kMsgSetCopyCollecting, 1, 0, 0, 0);  // the copy-collecting option
        // Set by hand so that a later reading of 0 shows that the save cleared it.
        HostSetFileModified(Instance(window)->fileRef, 1);
        return window;
    }

    std::string SaveAs(HWND window, const std::string& path) {
        // The path is returned whether or not the save worked, so callers check the file
        // themselves.
        w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
        Command(window, kCmdSaveAs);
        return path;
    }

    static std::string Bytes(const std::string& path) {
        // Binary mode keeps every byte as stored. A file that cannot be opened gives an empty
        // string.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(SavingTest, SaveReopenAndListKeepEveryField) {
    HWND window = MakeLibrary();
    std::string before = Dump(window);
    std::string path = SaveAs(window, dir_.file("saved.lib"));
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(HostIsFileModified(Instance(window)->fileRef), 0) << "a saved document is no longer modified";
    char caption[100];
    GetWindowText(window, caption, sizeof caption);
    std::vector<std::string> titles = kv::WindowMenuTitles();
    EXPECT_NE(std::find(titles.begin(), titles.end(), caption), titles.end());
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Library: " + IndString(kTextStrings, kUntitledName)), 0)
        << "the old title went";
    HostCloseWindow(window);

    HWND reopened = OpenLibrary(path.c_str());
    EXPECT_EQ(Dump(reopened), before);
    char reopenedCaption[100];
    GetWindowText(reopened, reopenedCaption, sizeof reopenedCaption);
    EXPECT_STREQ(caption, reopenedCaption) << "the window was retitled as the module titles the file";
    EXPECT_EQ(Instance(reopened)->addFolderOption, 1);

    // A plain Save writes the same file again.
    HostSendWindowMessage(reopened, kMsgAddClip, MakeClip(MakeWave("added.wav"), kTypeWAVE), 0, 0, 0);
    HostSetFileModified(Instance(reopened)->fileRef, 1);
    // Taken after the clip is added, since the third window has to match this state and not the
    // first dump.
    std::string changed = Dump(reopened);
    Command(reopened, kCmdSave);
    EXPECT_EQ(HostIsFileModified(Instance(reopened)->fileRef), 0);
    HostCloseWindow(reopened);
    HWND third = OpenLibrary(path.c_str());
    EXPECT_EQ(Dump(third), changed);
}

TEST_F(SavingTest, AnUntitledLibraryAsksForAPathOnItsFirstSave) {
    HWND window = OpenLibrary();
    AppendNamed(Instance(window)->items, "clip");
    Refill(window);
    std::string path = dir_.file("first.lib");
    w16::ScriptDialog(kSaveDialog, {w16::SetTextAction(kv::kDialogPathField, path), w16::PressAction(IDOK)});
    Command(window, kCmdSave);
    EXPECT_TRUE(std::filesystem::exists(path));
    std::string first = Bytes(path);
    Command(window, kCmdSave);  // the name is known now: no dialog
    // Zero also shows that the first Save used up the script queued for it.
    EXPECT_EQ(w16::PendingDialogScripts(kSaveDialog), 0u);
    EXPECT_EQ(Bytes(path), first);
    w16::ScriptDialog(kSaveDialog, {w16::PressAction(IDCANCEL)});
    // Sent straight to the handler so that its result can be checked.
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgSaveAs, 0, -1, window, 0), 0)
        << "a cancelled Save As saves nothing";
}

TEST_F(SavingTest, AFailedSaveKeepsTheEarlierFileAndTheDocumentModified) {
    struct Case {
        const char* name;
        std::string path;   // empty: the saved file itself
        int64_t diskBytes;  // -1: the real disk
    };
    TempDir other;
    // A plain file stands where the third case needs a directory.
    std::ofstream(other.file("plain")) << "x";
    const Case cases[] = {
        {"a missing directory", other.file("missing/lib.lib"), -1},
        {"a directory no file can be made in", "/proc/hproj-saving-test.lib", -1},
        {"a directory that is a file", other.file("plain/lib.lib"), -1},
        {"a full disk", "", 0},
        {"a disk that fills up while writing", "", 100},
    };
    HWND window = MakeLibrary();
    std::string path = SaveAs(window, dir_.file("kept.lib"));
    std::string earlier = Bytes(path);
    // Bytes also returns an empty string for a missing file, so an empty start would let the
    // comparisons below pass without a file.
    ASSERT_FALSE(earlier.empty());
    char savedCaption[100];
    GetWindowText(window, savedCaption, sizeof savedCaption);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Entries pile up from case to case, so the window always differs from the file and a save
        // that got through would show in the bytes.
        AppendNamed(Instance(window)->items, "more");
        Refill(window);
        HostSetFileModified(Instance(window)->fileRef, 1);
        kv::SimulateFullDisk(c.diskBytes);
        // Emptied for each case so that the alert text found below comes from this save.
        kv::ClearJournal();
        AnswerAlert(1, false);
        std::string target = c.path.empty() ? path : c.path;
        if (c.path.empty()) {
            // These cases run after three failed Save As commands, so they also show that the
            // window still belongs to the earlier path.
            Command(window, kCmdSave);
        } else {
            SaveAs(window, target);
        }
        // The limit is lifted before the checks, so it covers only the save.
        kv::SimulateFullDisk(-1);
        EXPECT_EQ(Bytes(path), earlier) << "the earlier file is whole";
        EXPECT_EQ(HostIsFileModified(Instance(window)->fileRef), 1);
        ASSERT_EQ(Alerts(kSaveAlertStrings, kSaveFailed), 1);
        std::string text;
        for (const kv::JournalEntry& e : kv::Journal()) {
            if (e.kind == kv::JournalKind::Alert) text = e.text;
        }
        // After a failed Save As the alert has to name the path that was asked for, not the one
        // the window already has.
        EXPECT_NE(text.find(target), std::string::npos) << text;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos)
                << "no temporary file is left";
        }
    }
    char caption[100];
    GetWindowText(window, caption, sizeof caption);
    EXPECT_STREQ(caption, savedCaption) << "a failed Save As does not retitle";
}

}  // namespace
