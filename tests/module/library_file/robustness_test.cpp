// The reader under pressure: every allocation of a reading failing in turn,
// and the fuzz corpus (saved inputs included) replayed. No crash, no leak.
#include "library_fixture.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

class LibraryRobustnessTest : public LibraryTest {};

TEST_F(LibraryRobustnessTest, EveryAllocationFailingInTurn) {
    std::string wave = MakeWave(dir_.file("w.wav"));
    kv::LibraryDescription library = ClipsOf({wave, "c.col", "d.col"}, kTypeWAVE);
    library.files[1].type = library.files[2].type = kTypeCOLR;
    library.items.push_back(kv::FolderItem("F", {kv::ClipItem(2, kv::CommentBlock("x", "y", "z")),
                                                 kv::FolderItem("G", {kv::ClipItem(3)})}));
    library.viewSettings = std::vector<uint8_t>(34, 0);
    library.placement = kv::LibraryPlacement{10, 10, 200, 100, 1, 0};
    std::string path = WriteLibrary(library);
    kv::Census start = kv::TakeCensus();
    for (int n = 1; n <= 120; ++n) {
        SCOPED_TRACE("allocation " + std::to_string(n));
        HWND window = NewPlainWindow();
        Handle items = HostNewHandle(0);
        kv::FailNthAllocation(n);
        HostErr err = ReadDirectly(path, window, items);
        kv::FailNthAllocation(0);
        // A failed allocation is an error of the reading, or a part left out.
        if (err != 0) {
            EXPECT_FALSE(Alerts().empty());
        }
        DisposeOwnedList(items);
        DestroyWindow(window);
        ASSERT_EQ(kv::LeakReport(start), "");
        kv::ClearJournal();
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

}  // namespace
