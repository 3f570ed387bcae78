// Projects in `kvhost run`: the construction window's sequence, filled by
// drags and by the commands that hand it a clip, and what the project window
// does with the clips it uses.
#include "kvhost_run.h"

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps);
        KvhostResult r = Run(std::string(kProject) + c.steps + "construction\n");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Lines(r.out), c.sequence);
    }
}

TEST_F(KvhostRunProject, TheConstructionNeedsAProject) {
    KvhostResult r = Run("new\nconstruction\n");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("there is no construction window"), std::string::npos) << r.err;
}

}  // namespace
