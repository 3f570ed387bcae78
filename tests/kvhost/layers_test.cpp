// The host's FFmpeg layer and kvhost's desktop layer are loaded only by what
// needs them: kvhost list maps neither FFmpeg nor SDL, a file that needs
// FFmpeg brings its layer in, and the gui job without its layer says why.
#include "kvhost_run.h"

#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>

#include <filesystem>

namespace {

// A library of one WAV clip and one colour matte, both read without FFmpeg.
std::string BuiltInLibrary(TempDir& dir) {
    kv::WaveSpec tone;
    tone.seconds = 0.5;
    EXPECT_TRUE(kv::WriteWaveFile(dir.file("tone.wav"), tone));
    kv::LibraryDescription library;
    kv::LibraryMediaFile wave{1, dir.file("tone.wav"), kTypeWAVE, {}, 0};
    kv::MakeFileStamp(wave.path, &wave.stamp);
    library.files.push_back(wave);
    library.files.push_back({2, "matte.col", kTypeCOLR, {}, 0});
    for (uint16_t id = 1; id <= 2; ++id) {
        kv::LibraryClip clip;
        clip.clipId = clip.fileId = id;
        clip.markers[0] = 0;
        clip.markers[1] = 300;
        library.clips.push_back(clip);
        library.items.push_back(kv::ClipItem(id));
    }
    const std::string path = dir.file("built-in.lib");
    EXPECT_TRUE(kv::WriteLibraryFile(path, library));
    return path;
}

// A run of kvhost with the dynamic loader's report of the files it opened (LD_DEBUG=files).
struct TracedRun {
    KvhostResult result;
    std::string report;
    bool opened(const std::string& library) const { return report.find("/" + library) != std::string::npos; }
};

TracedRun RunTraced(const std::vector<std::string>& args) {
    TempDir reports;
    TracedRun run;
    {
        ScopedEnv debug("LD_DEBUG", "files");
        ScopedEnv output("LD_DEBUG_OUTPUT", reports.file("loader"));  // one file per process
        run.result = RunKvhost(args);
    }
    for (const auto& e : std::filesystem::directory_iterator(reports.path())) run.report += FileText(e.path().string());
    return run;
}

TEST(KvhostLayers, ListAndShowOfBuiltInMediaMapNeitherFfmpegNorSdl) {
    TempDir dir;
    const std::string library = BuiltInLibrary(dir);
    for (const std::vector<std::string>& job :
         {std::vector<std::string>{"list", library},
          std::vector<std::string>{"show", library, "--png", dir.file("shown.png")}}) {
        SCOPED_TRACE(job[0]);
        TracedRun run = RunTraced(job);
        ASSERT_EQ(run.result.status, 0) << run.result.err;
        ASSERT_TRUE(run.opened("libkelvarin.so")) << "the loader's report is there";
        for (const char* unwanted :
             {"kelvarin-ffmpeg.so", "libavformat.so", "libavcodec.so", "kvhost-desktop.so", "libSDL2"})
            EXPECT_FALSE(run.opened(unwanted)) << unwanted;
    }
}

TEST(KvhostLayers, AFileThatNeedsFfmpegBringsItsLayerIn) {
    if (std::system("ffmpeg -version >/dev/null 2>&1") != 0) GTEST_SKIP() << "the ffmpeg program is not installed";
    TempDir dir;
    const std::string movie = dir.file("a.mkv");
    const std::string encode =
        "ffmpeg -nostdin -loglevel error -y -f lavfi -i testsrc=size=64x48:rate=10:duration=0.5 "
        "-c:v mpeg4 " +
        ShellQuoted(movie) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(encode.c_str()), 0);
    kv::LibraryDescription library;
    kv::LibraryMediaFile file{1, movie, HostDetectFileType(movie.c_str()), {}, 0};
    kv::MakeFileStamp(movie, &file.stamp);
    library.files.push_back(file);
    kv::LibraryClip clip;
    clip.clipId = clip.fileId = 1;
    clip.markers[0] = 0;
    clip.markers[1] = 300;
    library.clips.push_back(clip);
    library.items.push_back(kv::ClipItem(1));
    ASSERT_TRUE(kv::WriteLibraryFile(dir.file("movie.lib"), library));

    TempDir cache;
    ScopedEnv cacheHome("XDG_CACHE_HOME", cache.path());
    TracedRun run = RunTraced({"list", dir.file("movie.lib")});
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_TRUE(run.opened("kelvarin-ffmpeg.so"));
    EXPECT_TRUE(run.opened("libavformat.so"));
    EXPECT_FALSE(run.opened("libSDL2"));
}

TEST(KvhostLayers, GuiWithoutItsDesktopLayerSaysWhy) {
    // kvhost looks for its desktop layer beside itself: a copy alone in a directory has none.
    TempDir dir;
    const std::string kvhost = dir.file("kvhost");
    std::filesystem::copy_file(BuildTreePath("bin/kvhost"), kvhost);
    ScopedEnv module("KVX_MODULE", BuildTreePath("bin/h-proj.kvx"));
    const std::string err = dir.file("err");
    int raw = std::system((ShellQuoted(kvhost) + " gui >/dev/null 2>" + ShellQuoted(err)).c_str());
    ASSERT_TRUE(raw != -1 && WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(FileText(err).find("kvhost: the desktop window cannot be shown: "), std::string::npos) << FileText(err);
    EXPECT_NE(FileText(err).find("kvhost-desktop.so"), std::string::npos) << FileText(err);
}

}  // namespace
