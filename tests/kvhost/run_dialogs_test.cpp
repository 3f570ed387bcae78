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

TEST_F(KvhostRunDialogs, FindSelectsWhatItFinds) {
    KvhostResult r =
        Run("open sample.lib\n"
            "find voice c1 all\n"
            "command 510\n"  // Copy: only possible with a selection
            "find nothing-like-this names next\n"
            "find night c2 next\n"    // city-night at the top
            "find night c2 next\n");  // the next one is in the closed folder Scenes
    EXPECT_EQ(r.status, 0) << r.err;
    // Each find says how many entries it selected, where, and which window it opened.
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[0].rfind("find \"voice\": 1 entry selected; 1 in window 1 \"Library: ", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "find \"nothing-like-this\": nothing found");
    EXPECT_EQ(lines[2].rfind("find \"night\": 1 entry selected; 1 in window 1 \"Library: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines[3], "find \"night\": 1 entry selected; 1 in window 2 \"Folder: Scenes\", opened");
}

// A text listing or a save that the save dialog refused for the length of
// its path fails the step, saying so; nothing is written.
TEST_F(KvhostRunDialogs, APathTooLongForTheSaveDialogFailsTheStepWithTheReason) {
    const std::string name = std::string(270, 'n');
    for (const char* step : {"export", "save"}) {
        SCOPED_TRACE(step);
        KvhostResult r = Run(std::string("open sample.lib\n") + step + " " + name + ".txt\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(std::string(step) + ": the save dialog refused " + dir_.file(name) + ".txt: the path is " +
                             std::to_string(dir_.file(name).size() + 4) +
                             " bytes long, and the host's file specifications hold at most 259; nothing was written"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("(usage:"), std::string::npos) << r.err;
    }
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

// The message step hands the window only what names something alive: a
// clip, a file reference or a window that is not there stops the run with
// the line and the reason, where it used to abort the host.
TEST_F(KvhostRunDialogs, MessagesNameOnlyLiveClipsFilesAndWindows) {
    struct Case {
        const char* step;
        const char* says;
    };
    const Case cases[] = {
        {"message 14 9999", "p1 = 9999 of message 14 is no clip"},
        {"message 14 0", "is no clip"},
        {"message 14 65537", "is no clip"},  // a 16-bit id, not its low bits
        {"message 15 -3", "is no clip"},
        {"message 8 0 9999 0 1", "p2 = 9999 of message 8 is no clip"},
        {"message 40 777", "is no clip"},
        {"message 29 9999", "is no file reference"},
        {"message 39 4000", "is no file reference"},
        {"message 51 12345", "view settings block"},
        {"message 14 1 0 4096", "p3 = 4096 of message 14 is an address"},
        {"message 89 4096", "is an address"},
        {"message 10203 8", "is an address"},
        {"message 94 0 12345 0 1", "is a transfer block"},
        {"message 10206 0 77 0 128", "is a transfer block"},
        {"message 10201 77", "the module's own"},
        {"message 10202 1234", "the module's own"},
        {"message 10205 77", "is no open module window"},
        {"message 10211 9", "is no open module window"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        KvhostResult r = Run(std::string("open sample.lib\n") + c.step + "\nlist\n");
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("script.kvs:2: message: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("kelvarin:"), std::string::npos) << r.err;  // no misuse report of the host's
    }
    // What may be named goes through: the sample's first clip, a window that
    // is not open as the one that closed, no address; the settings block of
    // message 50 is the step's to free.
    KvhostResult r =
        Run("open sample.lib\nmessage 38 1\nmessage 14 1\nmessage 50\nmessage 10200 9999\nmessage 89\nlist\n");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("message 38: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("message 14: 1\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("message 50: 1\n"), std::string::npos) << r.out;
}

}  // namespace
