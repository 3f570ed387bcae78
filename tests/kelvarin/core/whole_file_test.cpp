// HostWriteWholeFile: the file appears whole or not at all, an earlier file
// is replaced only by a complete one, and failures say why.
#include "support/host_fixture.h"

#include <kelvarin/kelvarin.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

// The tests write through HostWriteWholeFile and read the target back from disk with Text, so they
// judge the bytes left behind as well as the returned code.
class WholeFileTest : public HostTest {
protected:
    static std::string Text(const std::string& path) {
        // Binary mode keeps line ends as written. A file that cannot be opened also yields an
        // empty string, so missing and empty look alike here.
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    TempDir dir_;
};

TEST_F(WholeFileTest, WritesAndReplacesWhole) {
    std::string path = dir_.file("out.txt");
    ASSERT_EQ(HostWriteWholeFile(path.c_str(), "first", 5), kErrNone);
    EXPECT_EQ(Text(path), "first");
    ASSERT_EQ(HostWriteWholeFile(path.c_str(), "second\n", 7), kErrNone);
    EXPECT_EQ(Text(path), "second\n");
    ASSERT_EQ(HostWriteWholeFile(path.c_str(), "", 0), kErrNone);
    EXPECT_EQ(Text(path), "");
    EXPECT_FALSE(std::filesystem::exists(path + ".partial"));
}

TEST_F(WholeFileTest, FailuresLeaveNothingAndKeepWhatWasThere) {
    // The folder is not empty, so a write that removed or replaced it would be noticed when
    // taken/inside is looked for at the end.
    std::filesystem::create_directories(dir_.file("taken/inside"));
    struct Case {
        std::string path;
        HostErr error;
    };
    const Case cases[] = {
        {dir_.file("missing/out.txt"), kErrPathNotFound},
        {dir_.file("taken"), kErrIsFolder},
        {"", kErrModule},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HostWriteWholeFile(c.path.c_str(), "x", 1), c.error) << c.path;
        EXPECT_FALSE(std::filesystem::exists(c.path + ".partial")) << c.path;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("taken/inside")));
    EXPECT_EQ(HostWriteWholeFile(dir_.file("a").c_str(), nullptr, 4), kErrModule);
}

TEST_F(WholeFileTest, ALinkIsFollowedAndWhatIsNoFileIsRefused) {
    std::string real = dir_.file("real.txt");
    std::ofstream(real) << "before";
    std::filesystem::create_symlink(real, dir_.file("link.txt"));
    std::filesystem::create_hard_link(real, dir_.file("hard.txt"));
    // Renaming a fresh file over real.txt would cut the hard link off and could lose the mode;
    // 0604 is an unlikely default, so finding it again means it was kept.
    ASSERT_EQ(chmod(real.c_str(), 0604), 0);
    ASSERT_EQ(HostWriteWholeFile(dir_.file("link.txt").c_str(), "after", 5), kErrNone);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.file("link.txt")));
    EXPECT_EQ(Text(real), "after");
    EXPECT_EQ(Text(dir_.file("hard.txt")), "after") << "the hard link is kept";
    struct stat st {};
    ASSERT_EQ(stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);

    std::string fifo = dir_.file("pipe");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a pipe for writing blocks while nobody reads it, so the refusal has to come before
    // such an open or this test would hang.
    EXPECT_EQ(HostWriteWholeFile(fifo.c_str(), "x", 1), kErrNotAFile);
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    // A neighbour that already bears the .partial name has to survive the write unchanged.
    std::ofstream(dir_.file("mine.txt.partial")) << "the user's";
    ASSERT_EQ(HostWriteWholeFile(dir_.file("mine.txt").c_str(), "listing", 7), kErrNone);
    EXPECT_EQ(Text(dir_.file("mine.txt.partial")), "the user's");
}

}  // namespace
