// kvhost run's viewer steps on the demo's media: the frame the viewer shows
// at a time is FFmpeg's own decode of the frame that starts at or before it,
// pixel for pixel; playing and stepping move the time in the status line.
#include "kvhost_run.h"

#include <cmath>
#include <filesystem>

namespace {

class KvhostViewer : public DemoSessionTest {
protected:
    // The pixels of a binary PPM, empty when it is not one.
    static std::string PpmPixels(const std::string& path, int* width, int* height) {
        std::string data = FileText(path);
        int maxValue = 0, consumed = 0;
        if (std::sscanf(data.c_str(), "P6 %d %d %d%n", width, height, &maxValue, &consumed) != 3 || maxValue != 255) return {};
        return data.substr(static_cast<size_t>(consumed) + 1);
    }
    // FFmpeg's decode of frame n of the file, converted as the viewer converts.
    std::string Reference(const std::string& media, int n) {
        std::string out = dir_.file("ref" + std::to_string(n) + ".ppm");
        std::string command = "ffmpeg -loglevel error -y -i " + ShellQuoted(dir_.file(media)) + " -vf " +
                              ShellQuoted("select=eq(n\\," + std::to_string(n) + ")") +
                              " -sws_flags bilinear -frames:v 1 " + ShellQuoted(out);
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return out;
    }
};

TEST_F(KvhostViewer, TheFrameAtATimeIsFfmpegsDecodeOfThatFrame) {
    struct Case {
        const char* media;
        int row;  // in the sample library, sorted by name
        int rate;
        std::vector<double> seconds;
    };
    const Case cases[] = {
        {"media/harbour.mp4", 3, 15, {0.0, 0.5, 1.5, 1.47, 2.9, 0.2}},  // back after forward: a seek
        {"media/city-night.avi", 1, 15, {0.0, 1.0, 2.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.media);
        std::string script = "open sample.lib\nselect " + std::to_string(c.row) + "\nviewer open\n";
        for (size_t i = 0; i < c.seconds.size(); ++i) {
            script += "viewer seek " + std::to_string(c.seconds[i]) + "\nviewer frame f" + std::to_string(i) + ".ppm\n";
        }
        script += "viewer close\n";
        KvhostResult r = Run(script);
        ASSERT_EQ(r.status, 0) << r.err;
        for (size_t i = 0; i < c.seconds.size(); ++i) {
            SCOPED_TRACE(c.seconds[i]);
            int n = static_cast<int>(std::floor(c.seconds[i] * c.rate + 1e-6));
            int w = 0, h = 0, rw = 0, rh = 0;
            std::string shown = PpmPixels(dir_.file("f" + std::to_string(i) + ".ppm"), &w, &h);
            std::string expected = PpmPixels(Reference(c.media, n), &rw, &rh);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(w, rw);
            EXPECT_EQ(h, rh);
            ASSERT_EQ(shown.size(), expected.size());
            size_t differing = 0;
            for (size_t p = 0; p < shown.size(); ++p) differing += shown[p] != expected[p];
            EXPECT_EQ(differing, 0u) << "frame " << n;
        }
    }
}

TEST_F(KvhostViewer, PlayStepAndMarksShowInTheStatusLine) {
    KvhostResult r = Run("open sample.lib\nselect 3\nviewer open\nviewer play 1\nviewer status\n"
                         "viewer step 2\nviewer key i\nviewer status\nviewer png viewer.png\nviewer close\n"
                         "select 0\nviewer open\nviewer seek 2\nviewer status\nviewer png sound.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind("viewer: 0:00:01:00 / 0:00:03:00", 0), 0u) << lines[0];
    // Two frames of the 15 fps clip on: four of the project's 30.
    EXPECT_NE(lines[1].find("0:00:01:04 / 0:00:03:00   In 0:00:01:04"), std::string::npos) << lines[1];
    EXPECT_EQ(lines[2].rfind("viewer: 0:00:02:00 / 0:00:06:00", 0), 0u) << "the sound: " << lines[2];
    EXPECT_GT(InspectPng(dir_.file("viewer.png")).width, 300u);
    EXPECT_GT(InspectPng(dir_.file("sound.png")).width, 300u);

    // The time format the host gives its windows: the viewer's times follow it.
    KvhostResult formats = Run("open sample.lib\nselect 3\nviewer open\nviewer seek 1.5\ntime-format frames\n"
                               "viewer status\ntime-format timecode 25\nviewer status\ntime-format seconds\nviewer status\n");
    ASSERT_EQ(formats.status, 0) << formats.err;
    lines = Lines(formats.out);
    ASSERT_EQ(lines.size(), 3u) << formats.out;
    EXPECT_EQ(lines[0].rfind("viewer: 45 frames / 90 frames", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("viewer: 0:00:01:12 / 0:00:03:00", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("viewer: 1.5 s / 3.0 s", 0), 0u) << lines[2];
    KvhostResult badFormat = Run("time-format timecode 3\n");
    EXPECT_EQ(badFormat.status, 2);
    EXPECT_NE(badFormat.err.find("not a time format"), std::string::npos) << badFormat.err;

    KvhostResult none = Run("open sample.lib\nviewer seek 1\n");
    EXPECT_EQ(none.status, 2);
    EXPECT_NE(none.err.find("no clip viewer is open"), std::string::npos) << none.err;
}

}  // namespace
