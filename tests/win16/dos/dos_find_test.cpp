// The DOS directory search over a temporary directory.
#include "support/host_fixture.h"

#include <win16/dos.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <utime.h>
#include <vector>

namespace {

// Runs each test on a fresh temporary directory that SetUp fills with names differing in case,
// extension, spaces and a leading dot. A pattern usually goes through Dos() into Find(), and
// TearDown then checks that no search was left open.
class DosFindTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        Write("a.wav", "12345");
        Write("B.AVI", "");
        Write("c.txt", "x");
        Write("noext", "");
        Write("long name.wav", "");
        Write(".hidden", "");
        // The directory has to exist before inner.wav is written, because an ofstream creates no
        // directories and Write reports no failure.
        mkdir(dir_.file("Media").c_str(), 0755);
        Write("Media/inner.wav", "");
    }
    void TearDown() override { EXPECT_EQ(w16::OpenDosSearches(), 0u); }

    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a search looks at it.
    void Write(const std::string& name, const std::string& bytes) { std::ofstream(dir_.file(name)) << bytes; }

    // Every name a search gives, in order.
    std::vector<std::string> Find(const std::string& pattern, unsigned attributes = _A_NORMAL) {
        std::vector<std::string> names;
        find_t state;
        // One find_t carries the search from call to call. Its name is copied into a string at
        // once, as the next call fills the same state again.
        for (unsigned r = _dos_findfirst(pattern.c_str(), attributes, &state); r == 0; r = _dos_findnext(&state)) {
            names.push_back(state.name);
            // Stops a search that never ends. Leaving here keeps the search open, so TearDown
            // fails as well.
            if (names.size() > 100) break;
        }
        return names;
    }

    // Turns a tail such as "*.*" in /tmp/x into "C:\tmp\x\*.*"; slashes in the tail are turned
    // too.
    std::string Dos(const std::string& tail) {
        std::string path = "C:" + dir_.path() + "\\" + tail;
        for (char& c : path) {
            if (c == '/') c = '\\';
        }
        return path;
    }

    TempDir dir_;
};

using Names = std::vector<std::string>;

TEST_F(DosFindTest, PatternsAndAttributes) {
    struct Case {
        std::string pattern;
        unsigned attributes;
        Names expected;
    };
    // Names come in byte order, so '.' sorts before 'B' and 'B' before 'a'. An attribute adds its
    // kind of entry to the normal files: _A_SUBDIR brings ".", ".." and Media but not .hidden.
    const Case cases[] = {
        {"*.*", _A_NORMAL, {"B.AVI", "a.wav", "c.txt", "long name.wav", "noext"}},
        {"*", _A_NORMAL, {"B.AVI", "a.wav", "c.txt", "long name.wav", "noext"}},
        {"*.WAV", _A_NORMAL, {"a.wav", "long name.wav"}},
        {"?.avi", _A_NORMAL, {"B.AVI"}},
        {"NOEXT.*", _A_NORMAL, {"noext"}},
        {"*.*", _A_HIDDEN, {".hidden", "B.AVI", "a.wav", "c.txt", "long name.wav", "noext"}},
        {"*.*", _A_SUBDIR, {".", "..", "B.AVI", "Media", "a.wav", "c.txt", "long name.wav", "noext"}},
        {"*.mov", _A_NORMAL, {}},
        {"MEDIA\\*.*", _A_NORMAL, {"inner.wav"}},  // a directory matched case-blind
    };
    for (const Case& c : cases) EXPECT_EQ(Find(Dos(c.pattern), c.attributes), c.expected) << c.pattern;
    EXPECT_EQ(Find(dir_.path() + "/Media/*.*"), Names{"inner.wav"});
    EXPECT_EQ(Find(dir_.path() + "/missing/*.*"), Names{});
    // Without a drive letter '\\' is a character of a name: of the directory's and of the files'.
    mkdir(dir_.file("Old\\takes").c_str(), 0755);
    // These paths skip Dos(), which would turn the backslashes into separators.
    Write("Old\\takes/one\\two.wav", "");
    EXPECT_EQ(Find(dir_.path() + "/Old\\takes/*.*"), Names{"one\\two.wav"});
    EXPECT_EQ(Find(dir_.path() + "/old\\TAKES/ONE\\*"), Names{"one\\two.wav"});
}

TEST_F(DosFindTest, FillsSizeDateAndTime) {
    struct tm local{};
    local.tm_year = 2024 - 1900;
    local.tm_mon = 2;  // March
    local.tm_mday = 9;
    local.tm_hour = 13;
    local.tm_min = 45;
    local.tm_sec = 31;
    // Lets mktime work out daylight saving; a wrong fixed value could shift the hour.
    local.tm_isdst = -1;
    struct utimbuf times;
    times.actime = times.modtime = mktime(&local);
    ASSERT_EQ(utime(dir_.file("a.wav").c_str(), &times), 0);

    find_t state;
    ASSERT_EQ(_dos_findfirst(Dos("a.wav").c_str(), _A_NORMAL, &state), 0u);
    EXPECT_STREQ(state.name, "a.wav");
    EXPECT_EQ(state.size, 5);
    // Year since 1980, month and day are packed as 44, 3 and 9, giving 22633.
    EXPECT_EQ(state.wr_date, ((2024 - 1980) << 9) | (3 << 5) | 9);
    // Seconds are kept in units of two, so 31 is stored as 15.
    EXPECT_EQ(state.wr_time, (13 << 11) | (45 << 5) | (31 / 2));
    EXPECT_TRUE(state.attrib & _A_ARCH);
    EXPECT_FALSE(state.attrib & _A_SUBDIR);
    EXPECT_NE(_dos_findnext(&state), 0u);  // the end releases the search
    EXPECT_NE(_dos_findnext(&state), 0u);  // and stays ended
}

TEST_F(DosFindTest, BadArgumentsFindNothing) {
    find_t state;
    EXPECT_NE(_dos_findfirst(nullptr, _A_NORMAL, &state), 0u);
    // The path ends in a backslash, leaving no name to match.
    EXPECT_NE(_dos_findfirst(Dos("").c_str(), _A_NORMAL, &state), 0u);
    EXPECT_NE(_dos_findfirst(Dos("*.*").c_str(), _A_NORMAL, nullptr), 0u);
    find_t garbage;
    // Stands for a state that no _dos_findfirst has filled.
    std::memset(&garbage, 0x5A, sizeof garbage);
    EXPECT_NE(_dos_findnext(&garbage), 0u);
}

TEST_F(DosFindTest, AnUnfinishedSearchIsReleasedWhenWin16Stops) {
    ASSERT_TRUE(w16::Start(64, 64));
    find_t state;
    ASSERT_EQ(_dos_findfirst(Dos("*.*").c_str(), _A_NORMAL, &state), 0u);
    EXPECT_EQ(w16::OpenDosSearches(), 1u);
    w16::Stop();
    EXPECT_EQ(w16::OpenDosSearches(), 0u);
}

}  // namespace
