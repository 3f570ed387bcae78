// XMESSAGE: host messages answered by a window of the module.
#include "support/module_fixture.h"

#include "base/window_prefs.h"

#include <cstring>
#include <string>

namespace {

// Sends messages by code to library and folder windows and checks three things: the 16-bit answer,
// the fields of the WindowInstance behind the window, and what the host's journal and title list
// recorded. Small values travel in the parameters themselves, names and view settings also as
// handles, and buffers and prefs as pointers cast to integers. Handles made by a test stay its own
// and are disposed of after the message.
class DispatcherTest : public ModuleTest {
protected:
    int16_t Send(HWND window, int32_t code, intptr_t p1 = 0, intptr_t p2 = 0) {
        return HostSendWindowMessage(window, code, p1, p2, 0, 0);
    }

    // Fields not given here stay zero. The caller disposes of the handle.
    Handle ViewSettingsBlock(uint8_t optionsAndSize, uint8_t modeAndPictures, int16_t frameRate, int16_t sortKey) {
        ViewSettings settings{};
        settings.optionsAndSize = optionsAndSize;
        settings.modeAndPictures = modeAndPictures;
        settings.frameRate = frameRate;
        settings.sortKey = sortKey;
        return HostNewHandleFromData(&settings, sizeof settings);
    }
};

// Cut to 16 bits, 0x10002 and 0x7fff0003 would turn into codes 2 and 3, so the whole code has to
// be compared. The answer 1 to kMsgIgnored shows that zero is not simply the answer to everything.
TEST_F(DispatcherTest, CodesWithHighBitsOrUnknownAnswerZero) {
    HWND window = OpenLibrary();
    WindowInstance before = *Instance(window);
    for (int32_t code : {0x10002, 0x7fff0003, 7, 99, 9999}) EXPECT_EQ(Send(window, code), 0) << code;
    EXPECT_EQ(std::memcmp(&before, Instance(window), sizeof before), 0);
    EXPECT_EQ(Send(window, kMsgIgnored), 1);
}

TEST_F(DispatcherTest, ShowsFileComparesTheWholeThirtyTwoBits) {
    HWND window = OpenLibrary();
    ASSERT_EQ(Instance(window)->fileRef, -1);
    struct Case {
        intptr_t p1;
        int16_t expected;
    };
    // An untitled library has fileRef -1. 0x0000FFFF has the same low word, but is 65535 at full
    // width and must not match.
    const Case cases[] = {
        {static_cast<intptr_t>(int32_t{-1}), 1},
        {0x0000FFFF, 0},  // high bits not the sign extension of -1
        {0x1234FFFF, 0},
        {1, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Send(window, kMsgShowsFile, c.p1), c.expected) << std::hex << c.p1;
}

TEST_F(DispatcherTest, FrameRateChangesFollowTheTimeFormatOnlyForFrameRates) {
    struct Case {
        int16_t timeFormat;
        int32_t newRate;
        int16_t expectedRate;
        int16_t expectedFormat;
        int16_t expectedTicks;
    };
    // The expected ticks are 600 divided by the rate: 24 for 25, 20 for 30. Time format 3 is not a
    // frame rate, so it stays while the rate moves to 25. In 0x10019 the low word is 0x19, which
    // is 25.
    const Case cases[] = {
        {30, 25, 25, 25, 24},      {24, 30, 30, 30, 20},
        {3, 25, 25, 3, 24},        {30, 0, 30, 30, 20},  // no division by zero: 0 stands for 30
        {30, 0x10019, 25, 25, 24},                       // a 16-bit parameter: only the low word counts
    };
    // One window serves all rows, so each starts from the rate the last one left. The row with
    // rate 0 starts from 25, which proves that its 30 is set and not left over.
    HWND window = OpenLibrary();
    for (const Case& c : cases) {
        Instance(window)->timeFormat = c.timeFormat;
        EXPECT_EQ(Send(window, kMsgFrameRateChanged, c.newRate), 0);
        EXPECT_EQ(Instance(window)->frameRate, c.expectedRate) << std::hex << c.newRate;
        EXPECT_EQ(Instance(window)->timeFormat, c.expectedFormat) << c.newRate;
        EXPECT_EQ(Instance(window)->ticksPerFrame, c.expectedTicks) << c.newRate;
    }
}

TEST_F(DispatcherTest, TimeFormatMessageSetsTheFormat) {
    HWND window = OpenLibrary();
    EXPECT_EQ(Send(window, kMsgTimeFormatChanged, 2), 0);
    EXPECT_EQ(Instance(window)->timeFormat, 2);
}

TEST_F(DispatcherTest, ViewSettingsRoundTrip) {
    HWND source = OpenLibrary();
    WindowInstance* from = Instance(source);
    from->viewSize = 2;
    from->viewMode = 1;
    from->noPictures = 1;
    from->sortKey = 3;
    from->addCommentOption = 1;
    from->addFolderOption = 0;
    // The rate is set by message, not by field, so that ticksPerFrame is worked out along with it.
    HostSendWindowMessage(source, kMsgFrameRateChanged, 25, 0, 0, 0);

    // The new block's handle comes back in p1 of the record, which Send could not show, as it
    // returns the 16-bit answer alone.
    HandlerMessage make{};
    make.code = kMsgMakeViewSettings;
    EXPECT_EQ(HostSendWindowRecordMessage(source, &make), 1);
    Handle block = static_cast<Handle>(make.p1);
    ASSERT_NE(block, 0);
    ASSERT_EQ(HostGetHandleSize(block), 34);
    const auto* bytes = static_cast<const uint8_t*>(HostLockHandle(block));
    // Size 2 sits one bit up and addCommentOption in bit 0, giving 5; the cleared addFolderOption
    // adds nothing.
    EXPECT_EQ(bytes[2], (1 | (2 << 1)));
    EXPECT_EQ(bytes[3], (1 | 0x80));
    // Words are stored low byte first: the frame rate at offset 4, the sort key at offset 6.
    EXPECT_EQ(bytes[4] | (bytes[5] << 8), 25);
    EXPECT_EQ(bytes[6] | (bytes[7] << 8), 3);
    for (int i = 8; i < 34; ++i) EXPECT_EQ(bytes[i], 0) << i;
    HostUnlockHandle(block);

    HWND target = OpenLibrary();
    EXPECT_EQ(Send(target, kMsgApplyViewSettings, static_cast<intptr_t>(block)), 1);
    WindowInstance* to = Instance(target);
    EXPECT_EQ(to->viewSize, 2);
    EXPECT_EQ(to->viewMode, 1);
    EXPECT_EQ(to->noPictures, 1);
    EXPECT_EQ(to->sortKey, 3);
    EXPECT_EQ(to->addCommentOption, 1);
    EXPECT_EQ(to->addFolderOption, 0);
    EXPECT_EQ(to->frameRate, 25);
    // The block carries no ticks; they follow from the rate, 600 / 25 = 24.
    EXPECT_EQ(to->ticksPerFrame, 24);
    HostDisposeHandle(block);
}

TEST_F(DispatcherTest, ApplyingViewSettingsRepairsWhatAFileCannotMean) {
    struct Case {
        uint8_t optionsAndSize;
        int16_t frameRate;
        int16_t sortKey;
        int16_t viewSize;
        int16_t rate;
        int16_t ticks;
        int16_t sort;
    };
    // Each field is repaired on its own: the first row keeps size 2 and sort key 1 beside its bad
    // rate, and the second keeps rate 24 beside its bad size. In the last, size 40, rate -5 and
    // sort key 9 all fall back.
    const Case cases[] = {
        {2 << 1, 0, 1, 2, 30, 20, 1},    // frame rate 0 gives 30
        {0, 24, 0, 3, 24, 25, 0},        // view size 0 gives 3
        {40 << 1, -5, 9, 3, 30, 20, 0},  // out of range: defaults
    };
    HWND window = OpenLibrary();
    for (const Case& c : cases) {
        Handle block = ViewSettingsBlock(c.optionsAndSize, 0, c.frameRate, c.sortKey);
        Send(window, kMsgApplyViewSettings, static_cast<intptr_t>(block));
        EXPECT_EQ(Instance(window)->viewSize, c.viewSize);
        EXPECT_EQ(Instance(window)->frameRate, c.rate);
        EXPECT_EQ(Instance(window)->ticksPerFrame, c.ticks);
        EXPECT_EQ(Instance(window)->sortKey, c.sort);
        HostDisposeHandle(block);
    }
    WindowInstance before = *Instance(window);
    EXPECT_EQ(Send(window, kMsgApplyViewSettings, 0), 1);
    EXPECT_EQ(std::memcmp(&before, Instance(window), sizeof before), 0) << "a null block changes nothing";
}

TEST_F(DispatcherTest, ModifiedFlagGoesToTheRootsDocument) {
    HWND root = OpenLibrary();
    Handle folderList = AppendFolder(Instance(root)->items, "F");
    (void)folderList;
    HWND folder = OpenFolder(root, Instance(root)->items, 0);

    EXPECT_EQ(Send(folder, kMsgIsModified), 0);
    EXPECT_EQ(Send(folder, kMsgSetModified, 1), 0);
    EXPECT_EQ(Send(root, kMsgIsModified), 1) << "a folder window passes 49 to its root";
    EXPECT_EQ(Send(folder, kMsgIsModified), 1) << "and 48 answers with the root's answer";
    // 0x100 has a low byte of 0, so it clears the flag that the folder window set above.
    EXPECT_EQ(Send(root, kMsgSetModified, 0x100), 0);
    EXPECT_EQ(Send(root, kMsgIsModified), 0) << "only the low byte counts";
    EXPECT_EQ(Send(folder, kMsgDocumentChanged), 0);
    EXPECT_EQ(Send(root, kMsgIsModified), 1) << "54 marks the document changed";
}

TEST_F(DispatcherTest, ClipChangesConcernOnlyTheWindowsOwnList) {
    HWND window = OpenLibrary();
    Handle list = Instance(window)->items;
    ClipId top = MakeClip(MakeWave("top.wav"), kTypeWAVE);
    ClipId nested = MakeClip(MakeWave("nested.wav"), kTypeWAVE);
    AppendClip(list, top);
    AppendClip(AppendFolder(list, "F"), nested);
    Refill(window);

    // Starts from a clear flag, so that a 1 further down can come from the clip message alone.
    Send(window, kMsgSetModified, 0);
    // The nested clip goes first: the message for the top clip sets both flags, and nothing clears
    // them afterwards.
    EXPECT_EQ(Send(window, kMsgClipChanged, nested), 0);
    EXPECT_EQ(Instance(window)->needsResort, 0);
    EXPECT_EQ(Send(window, kMsgIsModified), 0);

    EXPECT_EQ(Send(window, kMsgClipChanged, top), 0);
    EXPECT_EQ(Instance(window)->needsResort, 1);
    EXPECT_EQ(Send(window, kMsgIsModified), 1);
}

TEST_F(DispatcherTest, FolderClosedForAnUnknownWindowChangesNothing) {
    HWND window = OpenLibrary();
    AppendFolder(Instance(window)->items, "F");
    ListItem before;
    ReadRecord(Instance(window)->items, 0, &before);
    // Nonzero values, so that prefs wrongly copied into the folder's record would show in the
    // comparison.
    WindowPrefs prefs{};
    prefs.left = 5;
    prefs.top = 6;
    for (intptr_t stranger : {intptr_t{0}, intptr_t{0x3333}}) {
        Send(window, kMsgFolderClosed, stranger, reinterpret_cast<intptr_t>(&prefs));
        ListItem after;
        ReadRecord(Instance(window)->items, 0, &after);
        EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0) << stranger;
    }
}

TEST_F(DispatcherTest, FillPrefsChangesOnlyPlacementAndView) {
    HWND window = OpenLibrary();
    HostMoveWindow(window, 11, 12, 0);
    SetClientSize(window, 333, 222);
    WindowPrefs prefs;
    // Filled with ones, so a field the message leaves alone still reads 0xFFFF, and bits it clears
    // show as zeros.
    std::memset(&prefs, 0xFF, sizeof prefs);
    Send(window, kMsgFillPrefs, reinterpret_cast<intptr_t>(&prefs));
    EXPECT_EQ(prefs.left, 11);
    EXPECT_EQ(prefs.top, 12);
    // Width and height are those of the client area, while left and top are the window's own
    // position.
    EXPECT_EQ(prefs.width, 333);
    EXPECT_EQ(prefs.height, 222);
    // 0x87: size 3 one bit up, with bits 0 and 7 set.
    EXPECT_EQ(prefs.optionsAndSize, 0x81 | (3 << 1));
    EXPECT_EQ(prefs.mode, 0xC0);
    EXPECT_EQ(prefs.reserved, 0xFFFF);
    EXPECT_EQ(prefs.flags, 0xFFFF);
}

TEST_F(DispatcherTest, AddOptionsAreReadAndWritten) {
    HWND window = OpenLibrary();
    // Reads back as plain 1, so the high byte does not reach the stored option.
    EXPECT_EQ(Send(window, kMsgSetCopyCollecting, 0x101), 0);
    EXPECT_EQ(Send(window, kMsgGetCopyCollecting), 1);
    EXPECT_EQ(Send(window, kMsgSetCopyMarking, 1), 0);
    EXPECT_EQ(Send(window, kMsgGetCopyMarking), 1);
    Send(window, kMsgSetCopyCollecting, 0);
    EXPECT_EQ(Send(window, kMsgGetCopyCollecting), 0);
}

TEST_F(DispatcherTest, DocumentNameOfAnUntitledDocument) {
    HWND window = OpenLibrary();
    char name[64] = {0};
    EXPECT_EQ(Send(window, kMsgDocumentName, reinterpret_cast<intptr_t>(name)), 1);
    char untitled[256];
    // The expected name comes from the string resources, so the test does not depend on its
    // wording.
    HostGetIndString(untitled, kTextStrings, kUntitledName);
    EXPECT_STREQ(name, untitled);
}

TEST_F(DispatcherTest, ACloseRequestClosesTheWindow) {
    HWND window = OpenLibrary();
    EXPECT_EQ(Send(window, kMsgClose), 0);
    EXPECT_FALSE(IsWindow(window));
}

// A message whose handling closes its own window from inside XMESSAGE (the
// host's answer to the title's withdrawal closes it): the module finishes
// the call on a live instance and touches the window no more.
TEST_F(DispatcherTest, AMessageThatClosesItsOwnWindowFinishesSafely) {
    HWND root = OpenLibrary();
    AppendFolder(Instance(root)->items, "Old");
    HWND folder = OpenFolder(root, Instance(root)->items, 0);
    const size_t titlesBefore = kv::WindowMenuTitles().size();
    // Closing the window can withdraw its title again and re-enter this action; the flag lets it
    // close the window once.
    bool closed = false;
    kv::SetHandlerAction(kTypeHIDE, kMsgTitleWithdrawn, [folder, &closed](HandlerMessage*) {
        if (closed) return;
        closed = true;
        HostCloseWindow(folder);
    });
    const char name[] = "Renamed";
    Handle block = HostNewHandleFromData(name, sizeof name);
    kv::ClearJournal();
    Send(folder, kMsgNewFolderName, static_cast<intptr_t>(block));
    EXPECT_FALSE(IsWindow(folder));
    EXPECT_TRUE(kv::JournalMessages(kTypeHIDE, kMsgTitleShown).empty()) << "no title for a closed window";
    // Exactly one title fewer: the folder's is gone and the root's remains.
    EXPECT_EQ(kv::WindowMenuTitles().size(), titlesBefore - 1);
    // The action holds a reference to the local closed, so it must be removed before the test
    // returns.
    kv::ClearHandlerAnswers();
    HostDisposeHandle(block);
}

TEST_F(DispatcherTest, NewNameRetitlesAFolderWindow) {
    HWND root = OpenLibrary();
    AppendFolder(Instance(root)->items, "Old");
    HWND folder = OpenFolder(root, Instance(root)->items, 0);
    const char name[] = "Renamed";
    // sizeof counts the terminating zero, so the block holds a complete C string of 8 bytes.
    Handle block = HostNewHandleFromData(name, sizeof name);
    // Cleared after the folder is opened, so that the counts below cover the renaming alone.
    kv::ClearJournal();
    Send(folder, kMsgNewFolderName, static_cast<intptr_t>(block));
    char title[100];
    GetWindowText(folder, title, sizeof title);
    char prefix[256];
    HostGetIndString(prefix, kTitlePrefixStrings, kTitlePrefixFolder);
    EXPECT_EQ(std::string(title), std::string(prefix) + "Renamed");
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgTitleWithdrawn).size(), 1u) << "the old title is withdrawn";
    EXPECT_EQ(kv::JournalMessages(kTypeHIDE, kMsgTitleShown).size(), 1u) << "the new one announced";
    HostDisposeHandle(block);
}

}  // namespace
