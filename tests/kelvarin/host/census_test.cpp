// The leak census says what a scenario left alive, and counts nothing of the host's own.
#include "support/fake_module.h"
#include "support/host_fixture.h"

#include <kelvarin/host.h>

#include <cstring>
#include <string>

namespace {

class CensusTest : public HostTest {};

TEST_F(CensusTest, AFreshHostHasNothingToReport) {
    EXPECT_EQ(kv::LeakReport(), "");
    kv::Census c = kv::TakeCensus();
    EXPECT_EQ(c.handles, 0);
    EXPECT_EQ(c.windows, 0);
    EXPECT_EQ(c.moduleWindows, 0);
}

TEST_F(CensusTest, WhatIsLeftAliveIsNamedWithItsCount) {
    ASSERT_TRUE(fake::Load());
    Handle a = HostNewHandle(3), b = HostNewHandleClear(5);
    void* p = HostNewPtr(9);
    FileRef file = HostOpenFileRef("", 9, 0, kTypeCOLR);
    ClipId clip = HostCreateClip(file, nullptr);
    HWND window = fake::Open(fake::kTypeA);
    SetWindowText(window, "Left open");
    HWND plain = CreateWindow("static", "plain", WS_CHILD, 0, 0, 10, 10, HostGetFrameWindow(), 0, HostGetInstance(), nullptr);

    std::string report = kv::LeakReport(baseline_);
    for (const char* line : {"handles: 3 left alive", "the newest are blocks of 64 5 3 bytes", "pointers: 1 left alive", "clips: 1 left alive",
                             "\"Colour matte\"", "file references: 1 left alive", "module windows: 1 left alive",
                             "\"Left open\"", "windows: 2 left alive"}) {
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    }
    // The window's host record is one of the three blocks.
    HostCloseWindow(window);
    DestroyWindow(plain);
    HostDisposeClip(clip);
    HostDisposePtr(p);
    HostDisposeHandle(a);
    HostDisposeHandle(b);
    EXPECT_EQ(kv::LeakReport(baseline_), "");
}

TEST_F(CensusTest, TheClipboardsOwnCopiesAreTheHosts) {
    FileRef file = HostOpenFileRef("", 10, 0, kTypeCOLR);
    ClipId clip = HostCreateClip(file, nullptr);
    // A transfer block of one clip with a comment copy, as the module builds it.
    uint8_t record[45] = {};
    record[2] = static_cast<uint8_t>(clip);
    record[3] = static_cast<uint8_t>(clip >> 8);
    Handle comments = HostNewHandleFromData("a\0b\0c", 6);
    std::memcpy(record + 8, &comments, 4);
    Handle block = HostNewHandleFromData(record, 45);
    HostRetainClip(clip);
    HostPutItemScrap(block);
    HostReleaseItemScrap(block);  // the module gives its own block up
    HostDisposeClip(clip);        // and its clip
    EXPECT_EQ(kv::LeakReport(baseline_), "") << "only the clipboard holds the clip now";
    EXPECT_NE(HostGetClipRecord(clip), nullptr);
    kv::ClearClipboard();
    EXPECT_EQ(HostGetClipRecord(clip), nullptr);
}

}  // namespace
