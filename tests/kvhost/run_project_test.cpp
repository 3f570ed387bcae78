// Projects in `kvhost run`: the construction window's sequence, filled by
// drags and by the commands that hand it a clip, and what the project window
// does with the clips it uses.
#include "kvhost_run.h"

#include <regex>

namespace {

class KvhostRunProject : public DemoSessionTest {
protected:
    static constexpr const char* kProject =
        "new project Spring\n"
        "import media/city-night.avi media/interview.wav media/titles.avi\n";
};

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each way in has its own place: a drop at the nearest boundary, Insert at the
// playhead, Overwrite from it, Replace under it (at the end: appended), Return
// the selection at the end; Show in construction moves the playhead only.
TEST_F(KvhostRunProject, EachWayInPutsTheClipItsOwnPlace) {
    struct Case {
        const char* steps;
        std::vector<std::string> sequence;
    };
    const Case cases[] = {
        {"drag 1 0 construction\n", {"0:00:00:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00"}},
        {"drag 1 0 construction\ndrag 1 1 construction at 0.5\n",
         {"0:00:00:00\tinterview\tsound\t0:00:00:00\t0:00:04:00", "0:00:04:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00"}},
        {"drag 1 0 construction audio\n", {"0:00:00:00\tcity-night\tsound\t0:00:00:00\t0:00:03:00"}},
        {"drag 1 0 construction\nselect 2\ncommand 585\n",
         {"0:00:00:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00", "0:00:03:00\ttitles\tpicture\t0:00:00:00\t0:00:00:20"}},
        {"drag 1 0 construction\nselect 2\ncommand 585\nselect 0\ncommand 533\nselect 1\ncommand 586\n",
         {"0:00:00:00\tinterview\tsound\t0:00:00:00\t0:00:04:00"}},
        {"drag 1 1 construction\nselect 2\ncommand 585\ncommand 533\nselect 0\ncommand 587\n",
         {"0:00:00:00\tinterview\tsound\t0:00:00:00\t0:00:04:00", "0:00:04:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00"}},
        {"drag 1 1 construction\nselect 0\ncommand 587\n",
         {"0:00:00:00\tinterview\tsound\t0:00:00:00\t0:00:04:00", "0:00:04:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00"}},
        {"select 0 2\nwindow 1\nkey return\n",
         {"0:00:00:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00", "0:00:03:00\ttitles\tpicture\t0:00:00:00\t0:00:00:20"}},
        // Return in a folder window takes that window's selection, not its root's.
        {"import-dir media\nfolder media\nselect 0 6\nwindow 1\nselect 0\nwindow 2\nkey return\n",
         {"0:00:00:00\tambience\tsound\t0:00:00:00\t0:00:06:00", "0:00:06:00\ttitles\tpicture\t0:00:00:00\t0:00:00:20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        KvhostResult r = Run(std::string(kProject) + c.steps + "construction\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Lines(r.out), c.sequence);
    }
}

// The project file keeps the bin and the sequence: opened again, both are as saved.
TEST_F(KvhostRunProject, SaveAndOpenGiveTheSameSequenceBack) {
    KvhostResult saved = Run(std::string(kProject) +
                             "drag 1 0 construction\ndrag 1 1 construction\ndrag 1 0 construction audio at 1\n"
                             "save spring.prj\nlist\nconstruction\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    ASSERT_EQ(Lines(saved.out).size(), 7u) << saved.out;
    KvhostResult opened = Run("open spring.prj\nlist\nconstruction\n");
    ASSERT_EQ(opened.status, 0) << opened.err;
    EXPECT_EQ(opened.out, saved.out);
    KvhostResult listed = RunKvhost({"list", dir_.file("spring.prj")});
    ASSERT_EQ(listed.status, 0) << listed.err;
    const std::vector<std::string> savedLines = Lines(saved.out);
    EXPECT_EQ(Lines(listed.out), std::vector<std::string>(savedLines.begin(), savedLines.begin() + 4));
}

// A project file written by hand: clips at three depths, two of them used.
constexpr const char* kDeepProject =
    "KVPROJ 1\n"
    "clip\tmedia/city-night.avi\n"
    "folder\tReel\n"
    "clip\tmedia/interview.wav\n"
    "folder\tInner\n"
    "clip\tmedia/titles.avi\n"
    "clip\tmedia/ambience.wav\n"
    "end\n"
    "folder\tEmpty\n"
    "end\n"
    "end\n"
    "clip\tmedia/poster.bmp\n"
    "use\t2\tpicture\t0\t400\n"
    "use\t1\tsound\t0\t1200\n";

TEST_F(KvhostRunProject, RemoveUnusedKeepsTheUsedClipsAtEveryDepthAndEveryFolder) {
    std::ofstream(dir_.file("deep.prj")) << kDeepProject;
    KvhostResult r = Run("open deep.prj\ncommand 524\nlist\nconstruction\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string media = dir_.file("media/");
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "#view\tviewMode=0\tviewSize=3\tsortKey=0\tnoPictures=0\tframeRate=30",
                                "0\tfolder\tReel\t0\t\t\t\t",
                                "1\tclip\tinterview\t0\t" + media + "interview.wav\t\t\t",
                                "1\tfolder\tInner\t0\t\t\t\t",
                                "2\tclip\ttitles\t0\t" + media + "titles.avi\t\t\t",
                                "1\tfolder\tEmpty\t0\t\t\t\t",
                                "0:00:00:00\ttitles\tpicture\t0:00:00:00\t0:00:00:20",
                                "0:00:00:20\tinterview\tsound\t0:00:00:00\t0:00:02:00",
                            }));
}

// Clear of a used clip asks string 1; Cancel keeps everything, OK takes the
// clip and its uses; Undo brings both back, and its Redo takes them again.
TEST_F(KvhostRunProject, ClearOfAUsedClipAsksAndUndoBringsTheUsesBack) {
    const std::string listing = "list\nconstruction\n";
    KvhostResult r = Run(std::string("new project Spring\nimport media/city-night.avi media/interview.wav\n") +
                         "drag 1 0 construction\ndrag 1 1 construction\ndrag 1 0 construction\n" + listing +
                         "select 0\nanswer alert 2\ncommand 512\n" + listing + "select 0\nanswer alert 1\ncommand 512\n" +
                         listing + "command 508\n" + listing + "command 508\n" + listing);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string media = dir_.file("media/");
    const std::string view = "#view\tviewMode=0\tviewSize=3\tsortKey=0\tnoPictures=0\tframeRate=30";
    const std::string city = "0\tclip\tcity-night\t0\t" + media + "city-night.avi\t\t\t";
    const std::string voice = "0\tclip\tinterview\t0\t" + media + "interview.wav\t\t\t";
    const std::vector<std::string> whole{view,
                                         city,
                                         voice,
                                         "0:00:00:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00",
                                         "0:00:03:00\tinterview\tsound\t0:00:00:00\t0:00:04:00",
                                         "0:00:07:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00"};
    const std::vector<std::string> cleared{view, voice, "0:00:00:00\tinterview\tsound\t0:00:00:00\t0:00:04:00"};
    std::vector<std::string> expected;
    for (const auto* part : {&whole, &whole, &cleared, &whole, &cleared}) expected.insert(expected.end(), part->begin(), part->end());
    EXPECT_EQ(Lines(r.out), expected);
    EXPECT_EQ(r.err.find("alert: The selected clip is used in the construction window. Remove it anyway? (alert 1007 1,"), 0u)
        << r.err;
}

// A library's clip dropped on the construction goes into the project's bin
// (message 14); dropped again, the project has it already and makes the copy
// its options say: marked "Copy" and collected in the folder "Copies".
TEST_F(KvhostRunProject, ALibraryClipDroppedOnTheConstructionJoinsTheProject) {
    KvhostResult r = Run("open sample.lib\nnew project Spring\noptions mark=1 collect=1 ok\n"
                         "drag 1 0 construction\ndrag 1 0 construction\nlist\nconstruction\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string wav = dir_.file("media/ambience.wav");
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "#view\tviewMode=0\tviewSize=3\tsortKey=0\tnoPictures=0\tframeRate=30",
                                "0\tclip\tambience\t0\t" + wav + "\t\t\t",
                                "0\tfolder\tCopies\t0\t\t\t\t",
                                "1\tclip\tambience\t1\t" + wav + "\tCopy\t\t",
                                "0:00:00:00\tambience\tsound\t0:00:00:00\t0:00:06:00",
                                "0:00:06:00\tambience\tsound\t0:00:00:00\t0:00:06:00",
                            }));
}

// Every match of the pattern's first group in text.
std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it) {
        found.push_back((*it)[1]);
    }
    return found;
}

// Three uses, one of them sound only, exported as MLT XML: melt reads the
// document and finds the sequence's length; the producers and the entries'
// in and out points (frames, out included) are the sequence's, a use that
// takes both on both tracks.
TEST_F(KvhostRunProject, TheExportIsAnMltDocumentMeltReads) {
    if (std::system("command -v melt >/dev/null 2>&1") != 0) GTEST_SKIP() << "melt is not installed (scripts/setup)";
    KvhostResult r = Run(std::string(kProject) +
                         "drag 1 0 construction\ndrag 1 2 construction\ndrag 1 1 construction\nsave spring.prj\n"
                         "construction\n");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(Lines(r.out), (std::vector<std::string>{"0:00:00:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00",
                                                      "0:00:03:00\ttitles\tpicture\t0:00:00:00\t0:00:00:20",
                                                      "0:00:03:20\tinterview\tsound\t0:00:00:00\t0:00:04:00"}));
    KvhostResult exported = RunKvhost({"export-mlt", dir_.file("spring.prj"), dir_.file("out.mlt")});
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string mlt = FileText(dir_.file("out.mlt"));
    const std::string media = dir_.file("media/");
    EXPECT_EQ(Matches(mlt, "<property name=\"resource\">([^<]*)</property>"),
              (std::vector<std::string>{media + "city-night.avi", media + "titles.avi", media + "interview.wav"}));
    EXPECT_EQ(Matches(mlt, "<entry producer=\"(producer[0-9]+\" in=\"[0-9]+\" out=\"[0-9]+)\"/>"),
              (std::vector<std::string>{"producer0\" in=\"0\" out=\"89", "producer1\" in=\"0\" out=\"19",
                                        "producer0\" in=\"0\" out=\"89", "producer2\" in=\"0\" out=\"119"}))
        << "the picture track, then the sound track";
    EXPECT_EQ(Matches(mlt, "<blank length=\"([0-9]+)\"/>"), (std::vector<std::string>{"20"}));

    const std::string back = dir_.file("back.xml");
    const std::string melt = "melt " + ShellQuoted(dir_.file("out.mlt")) + " -consumer " + ShellQuoted("xml:" + back) +
                             " >/dev/null 2>&1";
    ASSERT_EQ(std::system(melt.c_str()), 0);
    const std::string read = FileText(back);
    EXPECT_EQ(Matches(read, "<property name=\"length\">([0-9]+)</property>"), (std::vector<std::string>{"230"})) << read;
    EXPECT_EQ(Matches(read, "frame_rate_num=\"([0-9]+)\""), (std::vector<std::string>{"30"}));
}

// A use dragged out of the construction onto a list window arrives there as a
// host clip drop: the window takes a copy of the clip, and the sequence keeps its use.
TEST_F(KvhostRunProject, AUseDraggedOutOfTheConstructionIsAClipDrop) {
    KvhostResult r = Run("new project Spring\nimport media/city-night.avi media/interview.wav\n"
                         "drag 1 0 construction\ndrag construction 1 1 list\nlist\nconstruction\n");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string media = dir_.file("media/");
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{
                                "#view\tviewMode=0\tviewSize=3\tsortKey=0\tnoPictures=0\tframeRate=30",
                                "0\tclip\tcity-night\t0\t" + media + "city-night.avi\t\t\t",
                                "0\tclip\tcity-night\t1\t" + media + "city-night.avi\t\t\t",
                                "0\tclip\tinterview\t0\t" + media + "interview.wav\t\t\t",
                                "0:00:00:00\tcity-night\tboth\t0:00:00:00\t0:00:03:00",
                            }));
}

// kvhost show of a project pictures the screen: the project window and, under
// it, the construction's strip (the grey tracks, the red playhead).
TEST_F(KvhostRunProject, ShowOfAProjectShowsTheConstructionToo) {
    KvhostResult saved = Run(std::string(kProject) + "drag 1 0 construction\nsave spring.prj\n");
    ASSERT_EQ(saved.status, 0) << saved.err;
    KvhostResult project = RunKvhost({"show", dir_.file("spring.prj"), "--png", dir_.file("project.png")});
    ASSERT_EQ(project.status, 0) << project.err;
    KvhostResult library = RunKvhost({"show", dir_.file("sample.lib"), "--png", dir_.file("library.png")});
    ASSERT_EQ(library.status, 0) << library.err;
    auto count = [](const std::string& png, const std::string& colour) {
        std::string command = "convert " + ShellQuoted(png) + " -fill black +opaque " + ShellQuoted(colour) +
                              " -fill white -opaque " + ShellQuoted(colour) + " -format '%[fx:mean*w*h]' info:";
        FILE* pipe = popen(command.c_str(), "r");
        char text[64] = {};
        if (pipe) {
            if (!std::fgets(text, sizeof text, pipe)) text[0] = 0;
            pclose(pipe);
        }
        return std::atof(text);
    };
    if (std::system("command -v convert >/dev/null 2>&1") != 0) GTEST_SKIP() << "ImageMagick is not installed";
    EXPECT_GT(count(dir_.file("project.png"), "rgb(96,96,96)"), 10000.0);  // the two tracks
    EXPECT_GT(count(dir_.file("project.png"), "rgb(220,0,0)"), 50.0);      // the playhead
    EXPECT_EQ(count(dir_.file("library.png"), "rgb(220,0,0)"), 0.0);
}

TEST_F(KvhostRunProject, TheConstructionNeedsAProject) {
    KvhostResult r = Run("new\nconstruction\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("there is no construction window"), std::string::npos) << r.err;
}

}  // namespace
