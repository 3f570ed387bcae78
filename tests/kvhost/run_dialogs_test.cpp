// kvhost run's dialog steps: find, options, print, export and message, on
// the sample library of kvhost demo, and their mistakes.
#include "kvhost_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <strings.h>

namespace {

// Field n (from 0) of a tab-separated line.
std::string Field(const std::string& line, int n) {
    // Each step moves start just past the next tab: for "0\tclip\tvoice" and n = 2 it goes 0, 2,
    // 7, and the result is "voice". The line must hold at least n tabs, since npos + 1 wraps to 0
    // and the search would begin again at the front.
    size_t start = 0;
    for (int i = 0; i < n; ++i) start = line.find('\t', start) + 1;
    // For the last field find gives npos; the count is then larger than what is left, and substr
    // stops at the end of the line.
    return line.substr(start, line.find('\t', start) - start);
}

using KvhostRunDialogs = DemoSessionTest;

TEST_F(KvhostRunDialogs, TheExampleFindsPrintsAndExports) {
    std::filesystem::path example = std::filesystem::path(HPROJ_SOURCE_DIR) / "examples" / "run" / "find_and_print.kvs";
    // The script names its files without a directory, and its results are looked for in the
    // session's directory, so it is run from a copy placed there.
    std::filesystem::copy_file(example, dir_.file("example.kvs"));
    KvhostResult r = RunKvhost({"run", dir_.file("example.kvs")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("wrote 1 page to sample.pdf\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("message 187: 0\n"), std::string::npos) << r.out;
    EXPECT_EQ(FileText(dir_.file("sample.pdf")).substr(0, 5), "%PDF-");
    EXPECT_GT(InspectPng(dir_.file("found.png")).width, 0u);

    // The listing has the entry lines of kvhost list, in the window's order: sorted by comment 1 as the options asked.
    KvhostResult listed = RunKvhost({"list", dir_.file("sample.lib")});
    ASSERT_EQ(listed.status, 0);
    std::vector<std::string> expected = Lines(listed.out);
    // Drops the #view line, because the exported text holds entries only.
    expected.erase(expected.begin());
    std::vector<std::string> written = Lines(FileText(dir_.file("sample.txt")));
    std::vector<std::string> top;
    for (const std::string& line : written) {
        // Field 5 is comment 1, after depth, kind, name, number and path. Only rows of depth 0 are
        // taken, since a folder's contents are sorted among themselves and would break the
        // sequence.
        if (line.rfind("0\t", 0) == 0) top.push_back(Field(line, 5));
    }
    // The comparison ignores case and is strict, so rows with equal or empty comments count as
    // sorted.
    EXPECT_TRUE(std::is_sorted(top.begin(), top.end(), [](const std::string& a, const std::string& b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    })) << FileText(dir_.file("sample.txt"));
    // The order has been checked above, and the two listings may differ in it. Sorting both leaves
    // a comparison of the entries alone, duplicates included.
    std::sort(expected.begin(), expected.end());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expected);
}

// The exit status is the whole proof: a disabled command stops a run, so command 510 passes only
// if the find before it selected something. The last find matches nothing, which is not a mistake.
TEST_F(KvhostRunDialogs, FindSelectsWhatItFinds) {
    KvhostResult r =
        Run("open sample.lib\n"
            "find voice c1 all\n"
            "command 510\n"  // Copy: only possible with a selection
            "find nothing-like-this names next\n");
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(KvhostRunDialogs, MistakesStopTheRunWithTheirLine) {
    struct Case {
        const char* script;
        int line;
    };
    const Case cases[] = {
        {"open sample.lib\nfind take\n", 2},
        {"open sample.lib\nfind take c9 all\n", 2},
        {"open sample.lib\noptions size=9 ok\n", 2},
        {"open sample.lib\noptions size=2\n", 2},
        {"open sample.lib\nprint\n", 2},
        {"open sample.lib\nprint missing/out.pdf\n", 2},
        {"open sample.lib\nexport missing/out.txt\n", 2},
        {"open sample.lib\nmessage x\n", 2},
        {"find take all\n", 1},
    };
    for (const Case& c : cases) {
        KvhostResult r = Run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find("script.kvs:" + std::to_string(c.line) + ":"), std::string::npos) << c.script << r.err;
    }
}

}  // namespace
