// kvhost run with the steps of a person at the mouse and keyboard: the
// example session imports the demo's media, drags entries into a folder and
// another window, edits a comment, saves and lists; and the steps' errors.
#include "kvhost_run.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

// Plays kvhost run scripts made of clicks, drags, drops and keys, and checks the listings or error
// text that come back. A test passes its script to Run, or to RunKvhost for the example file, and
// asserts the exit status before it reads rows by index. Listing then takes the session's
// directory out of the output, so that expected rows can name files as media/logo.bmp wherever the
// session lives. Rows are tab-separated, with depth, kind and name in front. The last test is the
// reverse: each of its scripts has to end with status 2 and a given reason.
class KvhostRunInteract : public DemoSessionTest {
protected:
    // Listing lines with the session's directory taken out.
    std::vector<std::string> Listing(const std::string& out) {
        std::vector<std::string> lines;
        for (std::string line : Lines(out)) {
            // The search starts from the front again after each erase, so a line that holds the
            // directory twice loses both. The slash goes with it: with the directory /t/x, the
            // path /t/x/media/logo.bmp becomes media/logo.bmp.
            for (size_t at; (at = line.find(dir_.path() + "/")) != std::string::npos;)
                line.erase(at, dir_.path().size() + 1);
            lines.push_back(line);
        }
        return lines;
    }
};

TEST_F(KvhostRunInteract, TheExampleSessionGivesTheListingItsStepsShould) {
    std::filesystem::path example =
        std::filesystem::path(HPROJ_SOURCE_DIR) / "examples" / "run" / "import_and_drag.kvs";
    std::filesystem::copy_file(example, dir_.file("import_and_drag.kvs"));
    KvhostResult r = RunKvhost({"run", dir_.file("import_and_drag.kvs")});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first header stands over two of the three expected listings, the second over one. They
    // differ in viewSize alone, and the slice at the end of the test relies on that difference to
    // find where the third listing starts.
    const std::string view1 = "#view\tviewMode=0\tviewSize=1\tsortKey=0\tnoPictures=0\tframeRate=30";
    const std::string view3 = "#view\tviewMode=0\tviewSize=3\tsortKey=0\tnoPictures=0\tframeRate=30";
    const std::vector<std::string> folder = {
        "1\tclip\tambience\t0\tmedia/ambience.wav\t\t\t", "1\tclip\tcity-night\t0\tmedia/city-night.avi\t\t\t",
        "1\tclip\tharbour\t0\tmedia/harbour.mp4\t\t\t",   "1\tclip\tinterview\t0\tmedia/interview.wav\t\t\t",
        "1\tclip\tlogo\t0\tmedia/logo.bmp\t\t\t",         "1\tclip\tposter\t0\tmedia/poster.bmp\t\t\t",
        "1\tclip\ttitles\t0\tmedia/titles.avi\t\t\t",
    };
    std::vector<std::string> expected{view1, "0\tclip\tambience\t1\tmedia/ambience.wav\t\t\t",
                                      "0\tclip\tlogo\t1\tmedia/logo.bmp\t\t\t", "0\tfolder\tmedia\t0\t\t\t\t"};
    expected.insert(expected.end(), folder.begin(), folder.end());
    // ambience went into the folder; logo stayed (copied into window 2) and has its comment.
    expected.push_back(view1);
    expected.push_back("0\tclip\tlogo\t1\tmedia/logo.bmp\tOpening titles\t\t");
    expected.push_back("0\tfolder\tmedia\t0\t\t\t\t");
    expected.insert(expected.end(), folder.begin(), folder.end());
    // The folder now shows ambience twice at depth 1: the row it had before, with 0 in the fourth
    // field, and the one dragged in, with 1, which comes after titles.
    expected.push_back("1\tclip\tambience\t1\tmedia/ambience.wav\t\t\t");
    expected.push_back(view3);
    expected.push_back("0\tclip\tlogo\t2\tmedia/logo.bmp\t\t\t");
    EXPECT_EQ(Listing(r.out), expected);

    // The saved library lists the same tree.
    KvhostResult listed = RunKvhost({"list", dir_.file("imported.lib")});
    ASSERT_EQ(listed.status, 0) << listed.err;
    std::vector<std::string> saved = Listing(listed.out);
    ASSERT_FALSE(saved.empty());
    // The first line is no row of the tree and is skipped. begin() + 1 needs the check above,
    // since an empty vector has no such position.
    std::vector<std::string> tree(saved.begin() + 1, saved.end());
    // The second listing: window 1 after the session, up to the third.
    auto second = std::find(expected.begin() + 1, expected.end(), view1);
    // The search for second starts past element 0 because that element equals view1 too; from 0
    // the slice would run through two listings. Both headers stay out, which leaves ten rows:
    // logo, media, the folder's seven and the ambience dragged in.
    std::vector<std::string> shown(second + 1, std::find(second + 1, expected.end(), view3));
    EXPECT_EQ(tree, shown);
}

// Rows count from 0 in the order shown at that moment. The import gives ambience, poster, titles,
// so the text typed at row 1 belongs to poster. The sort then puts poster ahead of the two entries
// with no comment, yet Delete removes ambience, which was row 0 when clicked: the selection stays
// with the entry, not with the position.
TEST_F(KvhostRunInteract, ClicksTypingAndKeys) {
    KvhostResult r =
        Run("new\n"
            "key minus\n"
            "import media/titles.avi media/poster.bmp media/ambience.wav\n"
            "click 1 1 comment1\n"
            "type Sunset\n"
            "click 1 0 info\n"   // closes the editor, storing the text
            "click 1 title 1\n"  // sorts by the first comment column
            "list\n"
            "key delete\n"  // the selection: the row clicked last
            "list\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Listing(r.out);
    // Four lines from the first list, a header and three rows, and three from the second. Indexes
    // up to 6 are read below, so a wrong count must end the test here.
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_NE(lines[0].find("sortKey=1"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1], "0\tclip\tposter\t0\tmedia/poster.bmp\tSunset\t\t");
    EXPECT_EQ(lines[2].substr(0, 15), "0\tclip\tambience");
    EXPECT_EQ(lines[5].substr(0, 13), "0\tclip\tposter");
    EXPECT_EQ(lines[6].substr(0, 13), "0\tclip\ttitles");
}

// With mode -2 the clips arrive in one folder named after the file, show, and the project's own
// folder Inner gets no row: poster stands at depth 1 beside logo.
TEST_F(KvhostRunInteract, ImportingAProjectFileInTheChosenMode) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the run reads it.
    std::ofstream(dir_.file("show.prj"))
        << "KVPROJ 1\nclip\tmedia/logo.bmp\nfolder\tInner\nclip\tmedia/poster.bmp\nend\n";
    KvhostResult r = Run("new\nimport-project show.prj -2\nlist\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Listing(r.out);
    ASSERT_EQ(lines.size(), 4u) << r.out;
    EXPECT_EQ(lines[1].substr(0, 14), "0\tfolder\tshow\t");
    EXPECT_EQ(lines[2].substr(0, 11), "1\tclip\tlogo");
    EXPECT_EQ(lines[3].substr(0, 13), "1\tclip\tposter");
}

// Reel is row 2, below ambience and logo, so the first drop lands at depth 1 under it. The second
// point is on no row, and harbour joins the top level, sorted in between ambience and logo.
TEST_F(KvhostRunInteract, DroppedFilesGoIntoTheFolderOfTheRowUnderThemAndOutsideIntoTheActiveWindow) {
    KvhostResult r =
        Run("new\n"
            "import media/ambience.wav media/logo.bmp\n"
            "answer dialog 1058 \"10=Reel\" ok\n"
            "command new-folder\n"
            "drop-files row 2 media/poster.bmp media/titles.avi\n"  // Reel's row
            "drop-files 1000 700 media/harbour.mp4\n"  // the main window, beside the library
            "list\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> expected{
        "#view\tviewMode=0\tviewSize=3\tsortKey=0\tnoPictures=0\tframeRate=30",
        "0\tclip\tambience\t0\tmedia/ambience.wav\t\t\t",
        "0\tclip\tharbour\t0\tmedia/harbour.mp4\t\t\t",
        "0\tclip\tlogo\t0\tmedia/logo.bmp\t\t\t",
        "0\tfolder\tReel\t0\t\t\t\t",
        "1\tclip\tposter\t0\tmedia/poster.bmp\t\t\t",
        "1\tclip\ttitles\t0\tmedia/titles.avi\t\t\t",
    };
    EXPECT_EQ(Listing(r.out), expected);
    EXPECT_EQ(r.err, "") << "the drop answered the import's file dialog itself";

}

TEST_F(KvhostRunInteract, StepErrorsNameTheLineAndTheProblem) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Some scripts hold two mistakes and so fix which is reported: with an empty window 1, a drag
    // to window 3 must complain of the window, not of row 0, and a click on elbow must complain of
    // the row. Only the first two entries spell out the line number; the others pin the reason
    // alone.
    const Case cases[] = {
        {"new\nimport nothing.wav\n", "script.kvs:2: import: there is no file"},
        {"new\nimport-dir sample.lib\n", "script.kvs:2: import-dir: there is no directory"},
        {"new\nimport-project sample.lib -2\n", "a library file comes in with mode 12"},
        {"new\ndrag 1 0 1 list\n", "no row 0"},
        {"new\ndrag 1 0 3 list\n", "there is no window 3"},
        {"new\nclick 1 0 elbow\n", "no row 0"},
        {"new\nkey hyper\n", "key: 'hyper' is not a key (keys: "},
        {"new\nedit 0 1 text\n", "no row 0"},
        {"new\ndrop-files row 0 media/logo.bmp\n", "no row 0"},
        {"new\ndrop-files 10 10\n", "drop-files: a point, then one or more files"},
        {"new\ndrop-files 10 10 nothing.wav\n", "drop-files: there is no file"},
        {"drop-files 10 10 media/logo.bmp\n", "drop-files: no window took the files dropped at 10 10"},
    };
    for (const Case& c : cases) {
        KvhostResult r = Run(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << c.script << "\n" << r.err;
    }
}

}  // namespace
