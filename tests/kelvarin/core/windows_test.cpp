// The host's windows as the module moves, sizes, activates and counts them.
#include "support/fake_module.h"
#include "support/host_fixture.h"

#include <kelvarin/host.h>
#include <win16/headless.h>

#include <string>

namespace {

// The tests drive the host's window calls with the fake module loaded, then compare what the
// windowing functions report with what the fake recorded and what the journal holds.
class WindowsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_TRUE(fake::Load());
    }

    int HostCalls(const std::string& operation) {
        int count = 0;
        for (const kv::JournalEntry& e : kv::Journal()) {
            // Kind and text must both match, so an entry of another kind that happens to carry the
            // same text is not counted.
            if (e.kind == kv::JournalKind::HostCall && e.text == operation) ++count;
        }
        return count;
    }
};

TEST_F(WindowsTest, PlacementIsTheClientSizeAtAPlaceInTheMainWindow) {
    HWND w = fake::Open(fake::kTypeA);
    HostExtent extra = HostGetFrameExtra(w);
    EXPECT_EQ(extra.width, 2 * w16::kFrameBorder);
    EXPECT_EQ(extra.height, 2 * w16::kFrameBorder + w16::kCaptionHeight);
    HostMoveWindow(w, 30, 40, 0);
    // The size set is the outer one, frame included. Adding the frame's extra to 200 and 100
    // leaves a client area of 200 x 100, which is what the placement then reports.
    HostSetWindowSize(w, static_cast<int16_t>(200 + extra.width), static_cast<int16_t>(100 + extra.height));
    int16_t placement[4];
    HostGetWindowPlacement(w, placement);
    EXPECT_EQ(placement[0], 30);
    EXPECT_EQ(placement[1], 40);
    EXPECT_EQ(placement[2], 200);
    EXPECT_EQ(placement[3], 100);

    // Minimised, the window reports where it will come back to.
    ShowWindow(w, SW_SHOWMINNOACTIVE);
    // Without this stop the comparison below would also pass for a window that had never been
    // minimised.
    ASSERT_TRUE(IsIconic(w));
    int16_t restored[4];
    HostGetWindowPlacement(w, restored);
    EXPECT_EQ(std::vector<int16_t>(restored, restored + 4), std::vector<int16_t>(placement, placement + 4));

    RECT r{0, 0, 10, 10};
    HostMapRect(&r, w, HostGetFrameWindow());
    POINT origin{0, 0};
    MapWindowPoints(w, HostGetFrameWindow(), &origin, 1);
    EXPECT_EQ(r.left, origin.x);
    EXPECT_EQ(r.bottom, origin.y + 10);
}

TEST_F(WindowsTest, SelectingAWindowBringsItForwardAndMovesTheActivation) {
    HWND a = fake::Open(fake::kTypeA);
    HWND b = fake::Open(fake::kTypeB);
    HostSelectWindow(a);
    HostSelectWindow(b);
    EXPECT_EQ(kv::ModuleWindows().front(), b);
    // Selecting a and then b gives at least a on, a off, b on. Opening the windows may add more,
    // so the count is a lower bound and the checks look at the last two entries, counted back from
    // the end.
    ASSERT_GE(fake::Activations().size(), 3u);
    auto last = fake::Activations().end();
    EXPECT_EQ(last[-2].window, a);
    EXPECT_FALSE(last[-2].active);
    EXPECT_EQ(last[-1].window, b);
    EXPECT_TRUE(last[-1].active);
    EXPECT_GE(HostCalls("HostUpdateMenus"), 2);
    EXPECT_EQ(GetFocus(), b);
}

TEST_F(WindowsTest, DropsAreTakenByModuleWindowsOnly) {
    HWND a = fake::Open(fake::kTypeA);
    HostMoveWindow(a, 100, 100, 0);
    RECT r;
    GetWindowRect(a, &r);
    // MAKELONG puts x in the low word and y in the high word. The point is in screen coordinates,
    // like the rectangle from GetWindowRect.
    EXPECT_EQ(HostWindowFromPoint(MAKELONG(r.left + 50, r.top + 60)), a);
    EXPECT_EQ(HostWindowFromPoint(MAKELONG(r.right + 300, r.bottom + 200)), 0) << "the main window's background";
    EXPECT_EQ(HostWindowFromPoint(MAKELONG(5000, 5000)), 0) << "off the screen";
}

TEST_F(WindowsTest, TheHostCountsItsWindowsAndKeepsTheirListInTheJournal) {
    // Windows may exist before the test opens its own, so the later counts are measured against
    // this one.
    int before = HostCountWindows();
    HWND a = fake::Open(fake::kTypeA);
    HWND b = fake::Open(fake::kTypeA);
    EXPECT_EQ(HostCountWindows(), before + 2);
    EXPECT_EQ(HostCalls("HostRegisterWindow"), 2);
    HostCloseWindow(a);
    EXPECT_EQ(HostCountWindows(), before + 1);
    EXPECT_EQ(HostCalls("HostUnregisterWindow"), 1);
    EXPECT_EQ(kv::ModuleWindows(), std::vector<HWND>{b});
}

TEST_F(WindowsTest, TheMenuBarCarriesTheCommandsAndTheMenusReachTheActiveWindow) {
    HMENU menu = GetMenu(HostGetFrameWindow());
    ASSERT_NE(menu, 0);
    for (UINT id : {504u, 508u, 509u, 510u, 511u, 513u, 524u, 528u, 534u, 540u, 546u, 557u, 579u, 593u, 596u, 597u})
        EXPECT_NE(GetMenuState(menu, id, MF_BYCOMMAND), 0xFFFF) << id;
    EnableMenuItem(menu, 579, MF_ENABLED);
    CheckMenuItem(menu, 528, MF_CHECKED);
    HostSetMenuItemText(menu, 579, "Library &Options...");
    char text[64];
    GetMenuString(menu, 579, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "Library &Options...");
    HostSetMenuItemText(menu, 528, "&Mark clip");
    EXPECT_TRUE(GetMenuState(menu, 528, MF_BYCOMMAND) & MF_CHECKED) << "renaming keeps the check";

    HWND a = fake::Open(fake::kTypeA);
    HWND b = fake::Open(fake::kTypeB);
    HostSelectWindow(a);
    // Opening and selecting may have left messages behind; they are dropped so that the exact
    // count of two below covers the update and the command alone.
    fake::Messages().clear();
    fake::Reactions()[12] = [menu](HWND, HandlerMessage*) -> int16_t {
        EnableMenuItem(menu, 510, MF_ENABLED);
        return 0;
    };
    // Item 509 is enabled and 528 is checked before the update. Both marks must be gone
    // afterwards, while 510, enabled by the window's reaction to message 12, stays enabled: the
    // reset comes before the window is asked.
    EnableMenuItem(menu, 509, MF_ENABLED);
    kv::UpdateMenuState();
    EXPECT_TRUE(GetMenuState(menu, 509, MF_BYCOMMAND) & MF_GRAYED) << "what the window did not enable is grayed";
    EXPECT_FALSE(GetMenuState(menu, 510, MF_BYCOMMAND) & MF_GRAYED);
    EXPECT_FALSE(GetMenuState(menu, 528, MF_BYCOMMAND) & MF_CHECKED);
    // The update has already sent message 12 to the selected window; the command adds message 13
    // with its id, 593, in p1.
    kv::RunMenuCommand(593);
    ASSERT_EQ(fake::Messages().size(), 2u);
    EXPECT_EQ(fake::Messages()[0].window, a);
    EXPECT_EQ(fake::Messages()[0].code, 12);
    EXPECT_EQ(fake::Messages()[1].code, 13);
    EXPECT_EQ(fake::Messages()[1].p1, 593);
    (void)b;
}

TEST_F(WindowsTest, AWindowRecordLivesUntilTheModuleFreesIt) {
    // This window is created directly and not opened through the fake module, so it starts with no
    // record and reports 0.
    HWND plain = CreateWindow("static", "", WS_CHILD, 0, 0, 10, 10, HostGetFrameWindow(), 0, HostGetInstance(), nullptr);
    EXPECT_EQ(HostGetWindowData(plain), 0u);
    Handle record = HostNewWindowRecord(plain);
    ASSERT_NE(record, 0u);
    EXPECT_EQ(HostGetHandleSize(record), 64);
    EXPECT_EQ(HostGetWindowData(plain), record);
    // Freeing the record must also clear the window's reference to it while the window still
    // exists; otherwise the window would go on reporting a freed handle.
    HostDisposeHandle(record);
    EXPECT_EQ(HostGetWindowData(plain), 0u);
    DestroyWindow(plain);
}

}  // namespace
