// kvhost run on a library read only in part: its save asks before it writes
// over the file, an unanswered question saves nothing and fails the step, and
// answered OK the window goes to a file of its own while the library stays.
#include "kvhost_run.h"

#include <kelvarin/library_writer.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Ten colour mattes; with room for 8 files only two of them are read.
std::string WritePartLibrary(const TempDir& dir) {
    kv::LibraryDescription library;
    for (uint16_t id = 1; id <= 10; ++id) {
        library.files.push_back({id, "m" + std::to_string(id) + ".col", kTypeCOLR, {}, 0});
        kv::LibraryClip clip;
        clip.clipId = clip.fileId = id;
        library.clips.push_back(clip);
        library.items.push_back(kv::ClipItem(id));
    }
    std::string path = dir.file("part.lib");
    EXPECT_TRUE(kv::WriteLibraryFile(path, library));
    return path;
}

std::string WriteScript(const TempDir& dir, const std::string& text) {
    std::string path = dir.file("steps.run");
    std::ofstream(path) << text;
    return path;
}

TEST(KvhostRunReadBack, SavingOverALibraryReadInPartAsksAndAnUnansweredQuestionFails) {
    TempDir dir;
    std::string library = WritePartLibrary(dir);
    std::string before = FileBytes(library);
    KvhostResult r = RunKvhost({"--file-capacity", "8", "run",
                                WriteScript(dir, "answer alert 1\nopen part.lib\nsave\n")});
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_NE(r.err.find("alert: When \"" + library + "\" was opened, part of it could not be read: 8 "
                         "entries and the clips of 8 media files."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(FileBytes(library), before) << "the library keeps what was not read";
}

TEST(KvhostRunReadBack, OkSavesUnderAnotherNameAndTheLibraryStays) {
    TempDir dir;
    std::string library = WritePartLibrary(dir);
    std::string before = FileBytes(library);
    std::string kept = dir.file("kept.lib");
    KvhostResult r = RunKvhost({"--file-capacity", "8", "run",
                                WriteScript(dir, "answer alert 1\nopen part.lib\nanswer alert 1\n"
                                                 "answer dialog 1102 \"10=" + kept + "\" ok\nsave\n")});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FileBytes(library), before);
    ASSERT_TRUE(std::filesystem::exists(kept));
    KvhostResult listed = RunKvhost({"list", kept});
    EXPECT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(Lines(listed.out).size(), 3u) << "the view line and the two entries the window had: " << listed.out;
}

}  // namespace
