// Handler messages and the host's own handlers, driven through the host as
// a module drives them, with a small fake module of the test's own.
#include "support/fake_module.h"
#include "support/host_fixture.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/dialog_driver.h>

#include <cstring>
#include <fstream>
#include <string>

namespace {

// Every test here starts with the fake module loaded. Its windows record the messages they get in
// fake::Messages(), while kv::Journal and kv::JournalMessages show what reached the host's own
// handlers, so a test can check both sides of a send.
class HandlersTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // the module.
        ASSERT_TRUE(fake::Load());
    }

    // The windows come back in order of arrival, and a window that got the code twice is listed
    // twice. The tests rely on this to check order and to catch double delivery.
    std::vector<HWND> Receivers(int32_t code) {
        std::vector<HWND> windows;
        for (const fake::Received& r : fake::Messages()) {
            if (r.code == code) windows.push_back(r.window);
        }
        return windows;
    }
};

TEST_F(HandlersTest, DropUndoReachesEveryModuleWindowAs106) {
    HWND a1 = fake::Open(fake::kTypeA);
    HWND b = fake::Open(fake::kTypeB);
    HWND a2 = fake::Open(fake::kTypeA);
    ASSERT_TRUE(a1 && b && a2);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgDropAllUndo, 0, 0, 0, 0), 0);
    std::vector<HWND> got = Receivers(kMsgDropUndo);
    ASSERT_EQ(got.size(), 3u);
    // The order of delivery is left open. Three receivers in all, with each window counted once,
    // means that none was missed and none was told twice.
    for (HWND w : {a1, b, a2}) EXPECT_EQ(std::count(got.begin(), got.end(), w), 1);
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgDropAllUndo).size(), 1u);
}

TEST_F(HandlersTest, AHandlerMessageGoesToTheFrontmostWindowOfItsType) {
    HWND first = fake::Open(fake::kTypeA);
    HWND second = fake::Open(fake::kTypeA);
    HWND other = fake::Open(fake::kTypeB);
    // The window opened last is in front until another is selected.
    EXPECT_EQ(HostFindHandlerWindow(fake::kTypeA), second);
    HostSendHandlerMessage(fake::kTypeA, 700, 1, 0, 0, 0);
    HostSelectWindow(first);
    EXPECT_EQ(HostFindHandlerWindow(fake::kTypeA), first);
    HostSendHandlerMessage(fake::kTypeA, 700, 2, 0, 0, 0);
    // The first message went to the window opened last, the second to the one selected in between.
    // Two entries in all also show that neither message reached both windows of the type.
    EXPECT_EQ(Receivers(700), (std::vector<HWND>{second, first}));
    EXPECT_EQ(HostFindHandlerWindow(fake::kTypeB), other);
    EXPECT_EQ(HostSendHandlerMessage(KvCode("NONE"), 700, 0, 0, 0, 0), 0) << "no window of the type";
    EXPECT_EQ(kv::ModuleWindows().front(), first);
    EXPECT_EQ(kv::ModuleWindowType(other), fake::kTypeB);
}

TEST_F(HandlersTest, AHandlerMaySendWhileItHandlesAndTheAnswersComeBack) {
    HWND a = fake::Open(fake::kTypeA);
    HWND b = fake::Open(fake::kTypeB);
    // The reaction for window a sends a second record to window b before it has answered its own.
    // It copies p1 back by hand because the inner record is a separate one.
    fake::Reactions()[800] = [b](HWND, HandlerMessage* m) {
        HandlerMessage inner{801, 5, 0, 0, 0};
        int16_t answer = HostSendWindowRecordMessage(b, &inner);
        m->p1 = inner.p1;  // the inner handler's written answer
        return static_cast<int16_t>(answer + 1);
    };
    fake::Reactions()[801] = [](HWND, HandlerMessage* m) {
        m->p1 = m->p1 * 10;
        // A message to the host's own handler from inside, too.
        return HostSendHandlerMessage(kTypeHIDE, kMsgMayAddClip, 0, 0, 0, 0);
    };
    HandlerMessage outer{800, 0, 0, 0, 0};
    // The inner handler turns 5 into 50 and returns the 1 it gets from the host's handler. The
    // outer one copies the 50 and adds 1, so the answer is 2 and p1 is 50.
    EXPECT_EQ(HostSendWindowRecordMessage(a, &outer), 2);
    EXPECT_EQ(outer.p1, 50);
    // Only the two module windows appear here, outer message first. The one sent on to the host's
    // handler is not among the module's messages.
    ASSERT_EQ(fake::Messages().size(), 2u);
    EXPECT_EQ(fake::Messages()[0].window, a);
    EXPECT_EQ(fake::Messages()[1].window, b);
}

TEST_F(HandlersTest, ClosingAWindowRunsItsDisposeUnlessTheHostIsToldToRefuse) {
    HWND a = fake::Open(fake::kTypeA);
    // While refusal is on, closing answers nonzero, the window stays and the module's dispose does
    // not run. Once it is lifted, the same call closes the window and disposes exactly once.
    kv::RefuseClose(a, true);
    EXPECT_NE(HostCloseWindow(a), 0);
    EXPECT_TRUE(IsWindow(a));
    EXPECT_EQ(fake::Disposed(), 0);
    kv::RefuseClose(a, false);
    EXPECT_EQ(HostCloseWindow(a), 0);
    EXPECT_EQ(fake::Disposed(), 1);
    EXPECT_FALSE(IsWindow(a));
    // The handle is stale by now and must read as no data. Closing window 0, just below, counts as
    // success.
    EXPECT_EQ(HostGetWindowData(a), 0u);
    EXPECT_EQ(HostCloseWindow(0), 0);
}

TEST_F(HandlersTest, WindowPreferencesAreStoredPerTypeAndKey) {
    uint8_t prefs[14] = {0, 0, 0x07, 0x01, 0, 0, 10, 0, 20, 0, 64, 1, 200, 0};
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgStorePrefs, kTypeLIBR, 1000, reinterpret_cast<intptr_t>(prefs), 14), 0);
    uint8_t back[14];
    // The buffer is filled with a byte that prefs does not contain, so bytes the host left alone
    // can be told from bytes it wrote.
    std::memset(back, 0xEE, sizeof back);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgLoadPrefs, kTypeLIBR, 1000, reinterpret_cast<intptr_t>(back), 14), 0);
    EXPECT_EQ(std::memcmp(back, prefs, 14), 0);
    std::memset(back, 0xEE, sizeof back);
    // A different type with the same key finds nothing, and neither does the same type with a
    // different key: both are part of the lookup.
    EXPECT_NE(HostSendHandlerMessage(kTypeHIDE, kMsgLoadPrefs, kTypePROJ, 1000, reinterpret_cast<intptr_t>(back), 14), 0);
    EXPECT_NE(HostSendHandlerMessage(kTypeHIDE, kMsgLoadPrefs, kTypeLIBR, 1001, reinterpret_cast<intptr_t>(back), 14), 0);
    EXPECT_EQ(back[0], 0xEE) << "nothing stored, nothing written";
    kv::ClearStoredPreferences();
    EXPECT_NE(HostSendHandlerMessage(kTypeHIDE, kMsgLoadPrefs, kTypeLIBR, 1000, reinterpret_cast<intptr_t>(back), 14), 0);
}

TEST_F(HandlersTest, TheHiddenHandlerAnswersLikeAHost) {
    HandlerMessage untitled{kMsgNewDocument, 0x8000, 0, static_cast<intptr_t>(kCreatorKvLn), kTypePROJ};
    EXPECT_EQ(HostSendWindowRecordMessage(HostFindHandlerWindow(kTypeHIDE), &untitled), 1);
    // The handler answers in the record as well as by its return value: p2 went in as 0 and comes
    // back as -1. That is why this message is sent as a record the test can read afterwards.
    EXPECT_EQ(untitled.p2, -1);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgMayAddClip, 1, 0, 0, 0), 1);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgContinueReading, 0, 0, 0, 0), 0);
    // A code the handler does not know is answered with 0, not with an error.
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, 9999, 0, 0, 0, 0), 0);
    // A set answer replaces the built-in one for that type and code: 1 becomes 0 here, and 0
    // becomes 41 below.
    kv::SetHandlerAnswer(kTypeHIDE, kMsgMayAddClip, 0);
    kv::SetHandlerAnswer(kTypeHIDE, kMsgContinueReading, 41);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgMayAddClip, 1, 0, 0, 0), 0);
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgContinueReading, 0, 0, 0, 0), 41);
    // The journal holds the message from before the change and the one after it, so an overridden
    // answer is still recorded. p[0] is the first parameter after the code.
    std::vector<kv::JournalEntry> consent = kv::JournalMessages(kTypeHIDE, kMsgMayAddClip);
    ASSERT_EQ(consent.size(), 2u);
    EXPECT_EQ(consent[1].p[0], 1);

    // The titles travel as pointers packed into integer parameters, so the arrays have to outlive
    // the sends.
    char title[] = "Library: Clips";
    char second[] = "";
    HostSendHandlerMessage(kTypeHIDE, kMsgTitleShown, reinterpret_cast<intptr_t>(title), reinterpret_cast<intptr_t>(second), 0, 0);
    EXPECT_EQ(kv::WindowMenuTitles(), std::vector<std::string>{"Library: Clips"});
    // The title is withdrawn by its text, with 0 in place of the second string, and the list of
    // titles is empty again.
    HostSendHandlerMessage(kTypeHIDE, kMsgTitleWithdrawn, reinterpret_cast<intptr_t>(title), 0, 0, 0);
    EXPECT_TRUE(kv::WindowMenuTitles().empty());

    // The last parameter carries two values, the frame rate in the low word and the time format in
    // the high word.
    HostSendHandlerMessage(kTypeSTAT, kMsgShowClipStatus, 12, 0, 0, MAKELONG(25, 30));
    EXPECT_EQ(kv::StatusDisplay().clip, 12);
    EXPECT_EQ(kv::StatusDisplay().frameRate, 25);
    EXPECT_EQ(kv::StatusDisplay().timeFormat, 30);
    EXPECT_EQ(kv::JournalMessages(kTypeSTAT, kMsgShowClipStatus).size(), 1u);
}

TEST_F(HandlersTest, TheNewProjectDialogFillsTheNameAndSettings) {
    uint8_t settings[2101];
    char name[29];
    int32_t value = 0;
    // With the block prefilled, the 0 expected in settings[2] must have been written by the host.
    std::memset(settings, 0xEE, sizeof settings);
    // The script has to be in place before the send, because the dialog runs inside it. It serves
    // one dialog only, so the second send below finds none and is cancelled.
    w16::ScriptDialog(kv::kNewProjectDialog,
                      {w16::SetTextAction(kv::kDialogPathField, "Spring"), w16::CheckAction(22), w16::PressAction(IDOK)});
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgRunNewProject, reinterpret_cast<intptr_t>(settings),
                                     reinterpret_cast<intptr_t>(name), MAKELONG(kNewProjectTitle, kTextStrings),
                                     reinterpret_cast<intptr_t>(&value)),
              1);
    EXPECT_STREQ(name, "Spring");
    // The rate is stored as a 16-bit number, low byte first, so 25 is the byte 25 followed by 0.
    EXPECT_EQ(settings[0] | (settings[1] << 8), 25);
    EXPECT_EQ(settings[2], 0);
    EXPECT_EQ(value, HostTimeBaseValue(25));

    // Unscripted, the dialog is cancelled and the host answers 0.
    EXPECT_EQ(HostSendHandlerMessage(kTypeHIDE, kMsgRunNewProject, reinterpret_cast<intptr_t>(settings),
                                     reinterpret_cast<intptr_t>(name), MAKELONG(kNewProjectTitle, kTextStrings),
                                     reinterpret_cast<intptr_t>(&value)),
              0);
    bool unexpected = false;
    // A dialog that opens without a script leaves an entry of its own kind in the journal, which
    // tells this cancel from one that was scripted.
    for (const kv::JournalEntry& e : kv::Journal()) {
        if (e.kind == kv::JournalKind::UnexpectedDialog && e.code == kv::kNewProjectDialog) unexpected = true;
    }
    EXPECT_TRUE(unexpected);
    EXPECT_STREQ(name, "Spring") << "a cancelled dialog leaves the buffers";
}

TEST_F(HandlersTest, TheConstructionWindowIsAHostDocumentWindow) {
    // Windows are counted against this starting value, so the test does not depend on how many the
    // host has already.
    int before = HostCountWindows();
    // Only the six letters are copied in. The zero bytes around them end the string that is read
    // back below.
    std::vector<uint8_t> project(2134, 0);
    std::memcpy(project.data(), "Spring", 6);
    Handle block = HostNewHandleFromData(project.data(), 2134);
    EXPECT_EQ(HostCreateHandlerWindow(kTypeCOMP, 0, kTypeCOMP, &block, 0), kErrNone);
    // The block is released before the window is looked at, so the project read back below cannot
    // depend on the caller keeping it.
    HostDisposeHandle(block);
    HWND construction = HostFindHandlerWindow(kTypeCOMP);
    ASSERT_NE(construction, 0);
    EXPECT_EQ(HostCountWindows(), before + 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(kv::ConstructionProject().data())), "Spring");
    RECT r;
    GetWindowRect(construction, &r);
    // The point lies 20 to the right of and 40 below the window's top left corner, packed with x
    // in the low word and y in the high word.
    EXPECT_EQ(HostWindowFromPoint(MAKELONG(r.left + 20, r.top + 40)), construction) << "it takes drops";
    HWND fake = fake::Open(fake::kTypeA);
    EXPECT_EQ(HostCountWindows(), before + 2);
    // The module's window is still open here, so the count falls by one and not back to where it
    // began.
    EXPECT_EQ(HostCloseWindow(construction), 0);
    EXPECT_EQ(HostFindHandlerWindow(kTypeCOMP), 0);
    EXPECT_EQ(HostCountWindows(), before + 1);
    HostCloseWindow(fake);
}

TEST_F(HandlersTest, TheConstructionHandlerAnswersWhetherAClipIsUsed) {
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgHoldsClip, 5, 0, 0, 0), 0);
    // The answer is the number set for the clip, not just yes or no: clip 5 gives 3, while clip 6,
    // for which nothing was set, gives 0.
    kv::SetClipUsed(5, 3);
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgHoldsClip, 5, 0, 0, 0), 3);
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgHoldsClip, 6, 0, 0, 0), 0);
    EXPECT_EQ(kv::JournalMessages(kTypeCOMP, kMsgHoldsClip).size(), 3u);
}

// The entries the construction handler reads, as text: "name" for a clip,
// "[name: ...]" for a folder, comments after a '|'.
struct ItemRecordView {
    ClipId clipId;
    uint16_t recordFlags;
    uint32_t reserved4;
    // 0 marks a clip, and anything else is treated as a folder. Clips use clipId and comments,
    // folders use folderName and subItems.
    int16_t kind;
    uint32_t reserved10;
    Handle comments;
    uint8_t selected, folderView;
    int16_t posX, posY;
    // A nested list laid out like the outer one, which is what lets Describe and Release call
    // themselves on it.
    Handle subItems;
    HWND folderWindow;
    Handle folderName;
    uint8_t rest[24];
} __attribute__((packed));
// The helpers step through a list in units of 58 bytes and copy that many into this struct.
// Padding or a field of another size would shift what follows it, so the build stops here instead.
static_assert(sizeof(ItemRecordView) == 58);

// Walks the records in order, joins them with spaces and calls itself for each folder's list. A
// list of no bytes gives an empty string, so an empty folder reads as "[Empty:]".
std::string Describe(Handle list) {
    std::string out;
    // The number of records is not stored anywhere in the list. It follows from the size: 116
    // bytes are two records.
    int count = HostGetHandleSize(list) / 58;
    for (int i = 0; i < count; ++i) {
        ItemRecordView r;
        std::memcpy(&r, static_cast<const uint8_t*>(HostHandlePtr(list)) + i * 58, 58);
        if (!out.empty()) out += " ";
        if (r.kind == 0) {
            out += HostGetClipRecord(r.clipId)->name;
            const char* c = static_cast<const char*>(HostHandlePtr(r.comments));
            int size = HostGetHandleSize(r.comments);
            // The length comes from the handle, because the block holds several strings, each with
            // its own zero byte. Those zeros become bars, so the strings a, b and c read as
            // "a|b|c|".
            std::string comments(c, static_cast<size_t>(size));
            for (char& ch : comments) {
                if (ch == '\0') ch = '|';
            }
            out += "|" + comments;
        } else {
            out += "[" + std::string(static_cast<const char*>(HostHandlePtr(r.folderName))) + ":";
            out += Describe(r.subItems) + "]";
        }
    }
    return out;
}

// Gives back all that a list holds: its clips, the lists of its folders and the blocks of its
// records. The tests call it on every list they had read, and the leak checks count on that.
void Release(Handle list) {
    int count = HostGetHandleSize(list) / 58;
    for (int i = 0; i < count; ++i) {
        ItemRecordView r;
        std::memcpy(&r, static_cast<const uint8_t*>(HostHandlePtr(list)) + i * 58, 58);
        if (r.kind == 0) HostDisposeClip(r.clipId);
        if (r.kind != 0) Release(r.subItems);
        HostDisposeHandle(r.comments);
        HostDisposeHandle(r.folderName);
    }
    // The list goes last, since its records hold the handles released above.
    HostDisposeHandle(list);
}

TEST_F(HandlersTest, TheConstructionHandlerReadsAProjectFileIntoAList) {
    TempDir dir;
    kv::WaveSpec spec;
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("Rain.wav"), spec));
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("Wind.wav"), spec));
    std::ofstream(dir.file("notes.txt")) << "not media\n";
    // Binary mode keeps the line ends as written, so one line really ends in CR LF and the others
    // in LF.
    std::ofstream project(dir.file("spring.prj"), std::ios::binary);
    // Besides plain entries, the text has escaped line breaks and tabs, a missing file, a file
    // that is not media, a full path, a folder in a folder, an unknown line, an "end" with nothing
    // left to close and a folder that is not closed. None of these may make the read fail.
    project << "KVPROJ 1\n"
            << "clip\tRain.wav\tfirst\tsecond line\\nthird\r\n"
            << "clip\tmissing.wav\tgone\n"
            << "clip\tnotes.txt\n"
            << "folder\tField \\t recordings\n"
            << "clip\t" << dir.file("Wind.wav") << "\n"
            << "folder\tEmpty\n"
            << "end\n"
            << "end\n"
            << "unknown line\n"
            << "end\n"
            << "folder\tLeft open\n";
    // Closing flushes the text, so the host finds the whole file when it opens it by name.
    project.close();

    FileRef file = HostOpenFileRef(dir.file("spring.prj").c_str(), 0, 0, 0);
    ASSERT_NE(file, 0);
    EXPECT_EQ(HostGetFileType(file), kTypePROJ);
    Handle list = HostNewHandle(0);
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, list, file, 0, 0), kErrNone);
    // The missing file and the text file leave no entry. A clip has three comments even if its
    // line gave fewer: Rain's third is empty, and all of Wind's are, hence the run of bars after
    // the name.
    EXPECT_EQ(Describe(list), "Rain|first|second line\nthird|| [Field \t recordings:Wind|||| [Empty:]] [Left open:]");
    Release(list);

    Handle clipsOnly = HostNewHandle(0);
    // With -2 as the third parameter the folders are dissolved: Wind moves up beside Rain and the
    // empty folders vanish. The same file reference is read a second time, so a read has to start
    // from the beginning of the file.
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, clipsOnly, file, -2, 0), kErrNone);
    EXPECT_EQ(Describe(clipsOnly), "Rain|first|second line\nthird|| Wind||||");
    Release(clipsOnly);
    HostReleaseFileRef(file);
}

TEST_F(HandlersTest, TheConstructionHandlerReadsALibraryFileIntoAList) {
    TempDir dir;
    kv::WaveSpec spec;
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("Here.wav"), spec));
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("Beside.wav"), spec));
    kv::LibraryDescription library;
    // File 1 is where the library says. File 2 has a path that does not fit, but a file of that
    // name lies beside the library. File 3 is in neither place, and file 4 has no path.
    library.files = {{1, dir.file("Here.wav"), kTypeWAVE, {}, 0},
                     {2, "C:\\ELSEWHERE\\Beside.wav", kTypeWAVE, {}, 0},
                     {3, "C:\\GONE\\Lost.wav", kTypeWAVE, {}, 0},
                     {4, "", kTypeCOLR, {}, 0}};
    kv::LibraryClip here;
    here.clipId = 10;
    here.fileId = 1;
    here.clipNumber = 4;
    kv::LibraryClip old = here;
    old.clipId = 11;
    old.fileId = 2;
    // A speed of 0 in the record is expected to come out as 100 below.
    old.speed = 0;
    old.markers[0] = 3;       // 1/30 s in an old record
    old.markers[1] = 12;
    kv::LibraryClip lost = here;
    lost.clipId = 12;
    lost.fileId = 3;
    // No item refers to this clip, so it must not turn up in the list.
    kv::LibraryClip unused = here;
    unused.clipId = 13;
    unused.fileId = 4;
    library.clips = {here, old, lost, unused};
    // Clip 12 is used twice, inside the folder and at the top level, and has to appear in both
    // places.
    library.items = {kv::ClipItem(10, kv::CommentBlock("a", "b", "c")),
                     kv::FolderItem("Inside", {kv::OldClipItem(11), kv::ClipItem(12)}),
                     kv::ClipItem(12)};
    ASSERT_TRUE(kv::WriteLibraryFile(dir.file("clips.lib"), library));

    FileRef file = HostOpenFileRef(dir.file("clips.lib").c_str(), 0, 0, 0);
    ASSERT_EQ(HostGetFileType(file), kTypeLIBR);
    Handle list = HostNewHandle(0);
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, list, file, 12, 0), kErrNone);
    // The clip from file 2 appears as Beside, so it was found next to the library in spite of its
    // old path. Lost ends in a single bar, the one Describe puts after the name, because it has no
    // comments at all.
    EXPECT_EQ(Describe(list), "Here|a|b|c| [Inside:Beside| Lost|] Lost|")
        << "an item without comments has none; the lost file's clips stay";
    ItemRecordView first, inside;
    std::memcpy(&first, HostHandlePtr(list), 58);
    EXPECT_EQ(HostGetClipRecord(first.clipId)->clipNumber, 4);
    // The folder is the second record, so it starts 58 bytes in. Its own list is followed to reach
    // the old clip.
    std::memcpy(&inside, static_cast<const uint8_t*>(HostHandlePtr(list)) + 58, 58);
    ItemRecordView beside;
    std::memcpy(&beside, HostHandlePtr(inside.subItems), 58);
    // The marker is asked for in units of 1/600 s: 3/30 s is 60 of them, and the 12/30 s of the
    // next marker is 240.
    EXPECT_EQ(HostGetClipMarker(beside.clipId, 0, 600), 60) << "old times are 1/30 s";
    EXPECT_EQ(HostGetClipMarker(beside.clipId, 1, 600), 240);
    EXPECT_EQ(HostGetClipRecord(beside.clipId)->speed, 100);
    EXPECT_EQ(HostGetClipRecord(beside.clipId)->refCount, 1) << "only the item holds it";
    ItemRecordView lostItem;
    // The third record, 116 bytes in, is the lost clip at the top level.
    std::memcpy(&lostItem, static_cast<const uint8_t*>(HostHandlePtr(list)) + 2 * 58, 58);
    Handle lostInfo = HostGetFileInfo(HostGetClipFile(lostItem.clipId));
    ASSERT_NE(lostInfo, 0u);
    EXPECT_TRUE(static_cast<const HostFileInfo*>(HostHandlePtr(lostInfo))->fileFlags & kFileOffline)
        << "offline, under the path the library has";
    Release(list);
    HostReleaseFileRef(file);
}

// A block of no bytes (a comments block an editor emptied) is a block like
// any other: read without a copy from nowhere (the sanitizer preset stops on one).
TEST_F(HandlersTest, ZeroLengthBlocksOfALibraryAreReadAsEmptyBlocks) {
    TempDir dir;
    kv::WaveSpec spec;
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("a.wav"), spec));
    kv::LibraryDescription library;
    library.files = {{1, dir.file("a.wav"), kTypeWAVE, {}, 0}};
    kv::LibraryClip clip;
    clip.clipId = 5;
    clip.fileId = 1;
    library.clips = {clip};
    // Both kinds of item carry an empty block, a clip here and a folder on the next line, so both
    // ways of reading one are covered.
    library.items = {kv::ClipItem(5, std::vector<uint8_t>{}),
                     kv::FolderItem("F", {kv::ClipItem(5)}, std::vector<uint8_t>{})};
    ASSERT_TRUE(kv::WriteLibraryFile(dir.file("empty-blocks.lib"), library));
    FileRef file = HostOpenFileRef(dir.file("empty-blocks.lib").c_str(), 0, 0, kTypeLIBR);
    Handle list = HostNewHandle(0);
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, list, file, 12, 0), kErrNone);
    ASSERT_EQ(HostGetHandleSize(list), 2 * 58);
    ItemRecordView first;
    std::memcpy(&first, HostHandlePtr(list), 58);
    // An empty block has to arrive as a real handle of size 0, not as no handle.
    ASSERT_NE(first.comments, 0u);
    EXPECT_EQ(HostGetHandleSize(first.comments), 0);
    Release(list);
    HostReleaseFileRef(file);
}

// Folders nest as deep as the editor makes them: all of them are read.
TEST_F(HandlersTest, TheConstructionHandlerReadsFoldersToAnyDepth) {
    TempDir dir;
    kv::LibraryDescription library;
    library.files = {{1, "m.col", kTypeCOLR, {}, 0}};
    kv::LibraryClip clip;
    clip.clipId = clip.fileId = 1;
    library.clips = {clip};
    kv::LibraryItem deepest = kv::FolderItem("f", {kv::ClipItem(1)});
    // Each pass wraps the tree in one more folder, so the first folder and 2000 passes make 2001.
    // Moving the item keeps a pass from copying everything built so far.
    for (int depth = 0; depth < 2000; ++depth) deepest = kv::FolderItem("f", {std::move(deepest)});
    library.items.push_back(std::move(deepest));
    ASSERT_TRUE(kv::WriteLibraryFile(dir.file("deep.lib"), library));
    FileRef file = HostOpenFileRef(dir.file("deep.lib").c_str(), 0, 0, kTypeLIBR);
    Handle list = HostNewHandle(0);
    EXPECT_EQ(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, list, file, 12, 0), kErrNone);
    int depth = 0;
    Handle level = list;
    // The walk follows the first record of each list downwards. It ends at the clip, or at a list
    // too short for a record, so a tree cut off early gives a wrong depth and not a read past the
    // end of a block.
    for (ItemRecordView record; HostGetHandleSize(level) >= 58; level = record.subItems) {
        std::memcpy(&record, HostHandlePtr(level), 58);
        ++depth;
        if (record.kind == 0) break;
    }
    EXPECT_EQ(depth, 2002) << "2001 folders and the clip at the bottom";
    // Release goes one call deeper per level, so this also runs 2002 calls deep.
    Release(list);
    HostReleaseFileRef(file);
    EXPECT_EQ(kv::LeakReport(baseline_), "");
}

TEST_F(HandlersTest, ATruncatedLibraryGivesWhatWasReadAndNoLeak) {
    TempDir dir;
    kv::WaveSpec spec;
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("a.wav"), spec));
    kv::LibraryDescription library;
    library.files = {{1, dir.file("a.wav"), kTypeWAVE, {}, 0}};
    kv::LibraryClip clip;
    clip.clipId = 5;
    clip.fileId = 1;
    library.clips = {clip};
    library.items = {kv::ClipItem(5, kv::CommentBlock("x", "", "")), kv::FolderItem("F", {kv::ClipItem(5)})};
    std::vector<uint8_t> bytes = kv::BuildLibraryFile(library);
    // Every proper prefix is tried, from the empty file to one byte short. The full length is left
    // out because each round expects an error.
    for (size_t length = 0; length < bytes.size(); ++length) {
        ASSERT_TRUE(kv::WriteBytesToFile(dir.file("cut.lib"), std::vector<uint8_t>(bytes.begin(), bytes.begin() + length)));
        FileRef file = HostOpenFileRef(dir.file("cut.lib").c_str(), 0, 0, kTypeLIBR);
        Handle list = HostNewHandle(0);
        EXPECT_NE(HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, list, file, 12, 0), kErrNone) << length;
        // A failed read may leave records in the list, and they belong to the caller just as after
        // a good one.
        Release(list);
        HostReleaseFileRef(file);
        // The baseline is the same for every round, so a leak would show in all later ones too.
        // Stopping at once names the length that caused it.
        ASSERT_EQ(kv::LeakReport(baseline_), "") << "cut at " << length;
    }
}

TEST_F(HandlersTest, ReadingAProjectSurvivesEveryAllocationFailure) {
    TempDir dir;
    kv::WaveSpec spec;
    ASSERT_TRUE(kv::WriteWaveFile(dir.file("a.wav"), spec));
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // before the loop opens it.
    std::ofstream(dir.file("p.prj")) << "KVPROJ 1\nclip\ta.wav\tx\nfolder\tF\nclip\ta.wav\nend\n";
    for (int n = 1; n < 20; ++n) {
        FileRef file = HostOpenFileRef(dir.file("p.prj").c_str(), 0, 0, 0);
        Handle list = HostNewHandle(0);
        // The failure is armed only after the file reference and the list exist, so that it falls
        // into the read itself.
        kv::FailNthAllocation(n);
        // The answer is not checked: for a high n the read may be over before its nth allocation
        // and succeed. What counts is that nothing is left behind either way.
        HostSendHandlerMessage(kTypeCOMP, kMsgReadProject, list, file, 0, 0);
        // A count that was not reached would run on into the cleanup and the next round, so it is
        // switched off first.
        kv::FailNthAllocation(0);
        Release(list);
        HostReleaseFileRef(file);
        ASSERT_EQ(kv::LeakReport(baseline_), "") << "allocation " << n;
    }
}

}  // namespace
