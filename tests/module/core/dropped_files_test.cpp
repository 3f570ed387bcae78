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

}  // namespace
