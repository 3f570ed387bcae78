// The reader under pressure: every allocation of a reading failing in turn,
// and the fuzz corpus (saved inputs included) replayed. No crash, no leak.
#include "library_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// Drives the library reader through failing allocations and stored inputs, judging a round chiefly
// by the leak report taken after its cleanup. The allocation tests count n upwards, arm the
// failure just before the call under test and disarm it with 0 straight after, so that checks and
// cleanup run with memory available. The seed writer builds plain and odd libraries for the corpus
// that the replay reads.
class LibraryRobustnessTest : public LibraryTest {};

TEST_F(LibraryRobustnessTest, EveryAllocationFailingInTurn) {
    std::string wave = MakeWave(dir_.file("w.wav"));
    kv::LibraryDescription library = ClipsOf({wave, "c.col", "d.col"}, kTypeWAVE);
    library.files[1].type = library.files[2].type = kTypeCOLR;
    // ClipItem counts clips from 1, so 2 is c.col in F and 3 is d.col in G; a failure can then
    // strike while a folder inside a folder is being read.
    library.items.push_back(kv::FolderItem("F", {kv::ClipItem(2, kv::CommentBlock("x", "y", "z")),
                                                 kv::FolderItem("G", {kv::ClipItem(3)})}));
    library.viewSettings = std::vector<uint8_t>(34, 0);
    library.placement = kv::LibraryPlacement{10, 10, 200, 100, 1, 0};
    std::string path = WriteLibrary(library);
    kv::Census start = kv::TakeCensus();
    // A reading that makes fewer than n allocations meets no failure, and must come out just as
    // balanced.
    for (int n = 1; n <= 120; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        HWND window = NewPlainWindow();
        Handle items = HostNewHandle(0);
        kv::FailNthAllocation(n);
        HostErr err = ReadDirectly(path, window, items);
        // Disarmed at once: an n the reading did not reach would otherwise strike in the checks or
        // the cleanup.
        kv::FailNthAllocation(0);
        // A failed allocation is an error of the reading, or a part left out.
        if (err != 0) {
            EXPECT_FALSE(Alerts().empty());
        }
        DisposeOwnedList(items);
        DestroyWindow(window);
        // Fatal, since every round is measured against the same start and one leak would fail the
        // later rounds too.
        ASSERT_EQ(kv::LeakReport(start), "");
        // Alerts() must see only the next round's alerts, or an old one would satisfy the check
        // above.
        kv::ClearJournal();
    }
}

TEST_F(LibraryRobustnessTest, EveryAllocationOfOpeningAWindowFailingInTurn) {
    kv::LibraryDescription library = ClipsOf({"c.col", "d.col"}, kTypeCOLR);
    library.items.push_back(kv::FolderItem("F", {kv::ClipItem(2, kv::CommentBlock("x", "y", "z"))}));
    library.viewSettings = std::vector<uint8_t>(34, 0);
    std::string path = WriteLibrary(library);
    for (int n = 1; n <= 150; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        HWND window = 0;
        // Armed before the window exists, so creating it is part of what can fail; the result is
        // not checked, as either outcome is allowed.
        kv::FailNthAllocation(n);
        kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &window);
        kv::FailNthAllocation(0);
        w16::PumpMessages();
        // Closes what the module really has open instead of relying on window, which may still be
        // 0 after a failed open.
        for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);
        ASSERT_EQ(kv::LeakReport(baseline_), "");
        kv::ClearStoredPreferences();
    }
}

TEST_F(LibraryRobustnessTest, FuzzCorpusReplays) {
    std::filesystem::path corpus = std::filesystem::path(HPROJ_SOURCE_DIR) / "fuzz" / "corpus-library_file";
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    int replayed = 0;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        if (!entry.is_regular_file()) continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ReadAndRelease(WriteBytes(bytes));
        ASSERT_EQ(kv::LeakReport(baseline_), "");
        ++replayed;
    }
    EXPECT_GT(replayed, 0);
}

// Writes the fuzz target's seeds into the build tree (run with
// --gtest_also_run_disabled_tests); copy them to fuzz/corpus-library_file to
// keep them. The fuzz harness's media directory holds take.wav.
TEST_F(LibraryRobustnessTest, DISABLED_WriteFuzzSeeds) {
    std::filesystem::path corpus = std::filesystem::path(HPROJ_BINARY_DIR) / "fuzz-seeds" / "corpus-library_file";
    std::filesystem::create_directories(corpus);
    // ASSERT_TRUE returns from the lambda alone, so a seed that cannot be written fails the test
    // but the remaining ones are still tried.
    auto write = [&](const char* name, const kv::LibraryDescription& library) {
        ASSERT_TRUE(kv::WriteLibraryFile((corpus / name).string(), library));
    };
    std::vector<uint8_t> view(kViewSettingsSize, 0);
    view[2] = 2 << 1;
    view[4] = 25;

    kv::LibraryDescription colours = ClipsOf({"red.col", "blue.col"}, kTypeCOLR);
    colours.items = {kv::ClipItem(1, kv::CommentBlock("one", "two", "three")),
                     kv::FolderItem("Folder", {kv::ClipItem(2), kv::ClipItem(1)}, kv::CommentBlock("f", "", ""))};
    colours.viewSettings = view;
    colours.placement = kv::LibraryPlacement{10, 20, 300, 200, 1, 0};
    write("colours-and-folder.lib", colours);

    kv::LibraryDescription moved = ClipsOf({"C:\\MEDIA\\TAKE.WAV"});
    moved.clips[0].markers = {0, 290, -1, 100, -1, -1, -1, -1, -1, -1, -1, 5000};
    moved.placement = kv::LibraryPlacement{0, 0, 200, 100, 0xFF, 0};
    write("moved-wave.lib", moved);

    kv::LibraryDescription old = ClipsOf({"take.wav", "x.col"});
    old.files[1].type = kTypeCOLR;
    old.clips[0].speed = 0;
    old.clips[0].markers = {3, 0x100001, -1, 0x100011, -1, -1, -1, -1, -1, -1, -1, -1};
    old.items = {kv::OldClipItem(1, true, 4, 5), kv::OldClipItem(2), kv::ClipItem(2)};
    write("old-records.lib", old);

    kv::LibraryDescription nested = ClipsOf({"a.lay", "b.col"}, kTypeLAYR);
    kv::LibraryItem inner = kv::FolderItem("deep", {kv::ClipItem(2, kv::CommentBlock("x", "", ""))});
    // Wraps the folder made so far in a new one five times: deep ends up inside five level
    // folders, six folders in all, with clip 1 after the inner folder at each level.
    for (int i = 0; i < 5; ++i) inner = kv::FolderItem("level", {inner, kv::ClipItem(1)}, kv::CommentBlock("c", "", ""));
    nested.items.push_back(inner);
    write("nested-folders.lib", nested);

    kv::LibraryDescription special = ClipsOf({"take.wav", "", "fx.wav"}, kTypePSFX);
    special.files[1].type = kTypeCOLR;
    // Adds another chunk of the type that holds the entries, only four bytes long; the view
    // settings below are just three bytes.
    special.extraChunks.push_back({kChunkPROJ, 0, {1, 0, 0, 0}});
    special.viewSettings = std::vector<uint8_t>{1, 2, 3};
    write("placeholder-files.lib", special);

    // Media that are nowhere: offline clips, with comments, in folders, markers beyond any length.
    kv::LibraryDescription offline = ClipsOf({"/nowhere/gone.wav", "/nowhere/shot.avi", "", "red.col"});
    offline.files[1].type = kTypeAVIV;
    offline.files[3].type = kTypeCOLR;
    offline.clips[0].markers = {0, 900000, 120, -1, -1, -1, -1, -1, -1, -1, -1, 2000000};
    offline.clips[1].attributeBits = 0x1F;
    offline.clips[1].speed = 0;
    // Clip 1 is listed twice, at the top and inside Reel, so two entries share one missing file.
    offline.items = {kv::ClipItem(1, kv::CommentBlock("gone", "", "")),
                     kv::FolderItem("Reel", {kv::ClipItem(2), kv::ClipItem(3), kv::ClipItem(1)},
                                    kv::CommentBlock("", "r", "")),
                     kv::ClipItem(4)};
    write("offline-media.lib", offline);

    write("empty.lib", kv::LibraryDescription{});
}

}  // namespace
