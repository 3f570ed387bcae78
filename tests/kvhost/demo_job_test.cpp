// kvhost demo: the embedded sample writes its media, its library and two
// pictures of the library window, and says what it wrote.
#include "kvhost_run.h"

#include <cstdlib>
#include <filesystem>

namespace {

TEST(KvhostDemo, WritesTheSampleAndTwoPictures) {
    TempDir dir;
    std::string out = dir.file("out");
    KvhostResult r = RunKvhost({"demo", out});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "the sample opens without alerts";
    for (const char* name : {"media/city-night.avi", "media/titles.avi", "media/interview.wav", "media/ambience.wav",
                             "media/poster.bmp", "media/logo.bmp", "sample.lib", "library-size2.png",
                             "library-size4.png"}) {
        std::string path = out + "/" + name;
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
        EXPECT_NE(r.out.find(path), std::string::npos) << "says it wrote " << name;
    }
    Picture small = InspectPng(out + "/library-size2.png");
    Picture large = InspectPng(out + "/library-size4.png");
    EXPECT_GT(small.width, 720u);
    EXPECT_GT(small.height, 480u);
    EXPECT_EQ(small.width, large.width);
    // A window of one colour compresses to a few hundred bytes; rows of pictures and texts do not.
    EXPECT_GT(small.bytes, 4000u);
    EXPECT_GT(large.bytes, 4000u);
    EXPECT_NE(FileText(out + "/library-size2.png"), FileText(out + "/library-size4.png"));

    // The sample library lists its folders and clips.
    KvhostResult list = RunKvhost({"list", out + "/sample.lib"});
    EXPECT_EQ(list.status, 0) << list.err;
    // With the ffmpeg program there, an MP4 movie joins the sample.
    const bool movie = std::filesystem::is_regular_file(out + "/media/harbour.mp4");
    EXPECT_EQ(movie, std::system("ffmpeg -version >/dev/null 2>&1") == 0);
    EXPECT_EQ(Lines(list.out).size(), 1u + 11u + (movie ? 1u : 0u)) << "the view line and the entries\n" << list.out;
}

TEST(KvhostDemo, DefaultsToDemoOutInTheCurrentDirectory) {
    TempDir dir;
    KvhostResult r = RunKvhost({"demo"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.file("demo-out/library-size4.png")));
}

}  // namespace
