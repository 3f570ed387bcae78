// Files dropped on the desktop window: imported into the library window under
// the drop as Import Files imports them, with no file dialog shown.
#include "support/edit_fixture.h"

#include <kelvarin/host.h>

namespace {

class DroppedFilesTest : public EditTest {
protected:
    static POINT Inside(HWND window) {
        RECT r;
        GetWindowRect(window, &r);
        return POINT{static_cast<int16_t>(r.left + 40), static_cast<int16_t>(r.top + 80)};
    }
    static size_t DialogRuns() {
        size_t n = 0;
        for (const kv::JournalEntry& e : kv::Journal()) {
            n += e.kind == kv::JournalKind::Dialog || e.kind == kv::JournalKind::UnexpectedDialog;
        }
        return n;
    }
};

TEST_F(DroppedFilesTest, TheFilesGoIntoTheWindowUnderTheDrop) {
    HWND first = OpenLibrary();
    HWND second = OpenLibrary();
    HostMoveWindow(second, 400, 10, 1);
    HostSelectWindow(first);
    const std::string wave = MakeWave("voice.wav");
    const std::string avi = MakeAvi("shot.avi");
    kv::ClearJournal();
    POINT p = Inside(second);
    kv::DropFilesLater(p.x, p.y, {wave, avi});
    w16::PumpMessages();
    EXPECT_EQ(Names(Instance(second)->items), (std::vector<std::string>{"shot", "voice"}));
    EXPECT_TRUE(Names(Instance(first)->items).empty());
    EXPECT_EQ(DialogRuns(), 0u) << "the dropped files answer the import's file dialog";

    // Outside every window: the active one takes them; nothing at all is dropped on no window.
    HostSelectWindow(first);
    EXPECT_TRUE(kv::ImportDroppedFiles(2, 2000, {wave}));
    EXPECT_EQ(Names(Instance(first)->items), std::vector<std::string>{"voice"});
    EXPECT_FALSE(kv::ImportDroppedFiles(p.x, p.y, {}));
}

TEST_F(DroppedFilesTest, CopyOffersTheClipsFilesAndPasteTakesTheDesktopsFiles) {
    HWND window = OpenLibrary();
    const std::string avi = MakeAvi("a shot.avi");
    AppendClip(Instance(window)->items, MakeClip(avi, kTypeAVIV));
    Refill(window);
    SelectRows(window, {0});
    const uint32_t before = kv::ClipboardGeneration();
    Command(window, kCmdCopy);
    EXPECT_NE(kv::ClipboardGeneration(), before) << "the desktop layer sees a new clipboard";
    EXPECT_EQ(kv::ClipboardUriList(), "file://" + dir_.path() + "/a%20shot.avi\r\n");
    EXPECT_EQ(kv::ClipboardText(), "a shot\t" + avi + "\n");

    // Another program's files come before the host's own clipboard; without any, the module pastes.
    static std::string offered;
    offered = MakeWave("voice.wav");
    kv::SetDesktopPasteSource([] { return std::vector<std::string>{offered}; });
    Command(window, kCmdPaste);
    kv::SetDesktopPasteSource(nullptr);
    EXPECT_EQ(Names(Instance(window)->items), (std::vector<std::string>{"a shot", "voice"}));
    Command(window, kCmdPaste);
    EXPECT_EQ(RecordCount(Instance(window)->items), 3) << "the module's own paste of the copied clip";
}

}  // namespace
