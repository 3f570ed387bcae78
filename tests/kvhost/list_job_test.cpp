// kvhost list: a library written by the host's writer, opened by the built
// kvhost, printed as text: every entry in pre-order with the fields the
// listing carries, the view settings, escapes, and the exit status.
#include "kvhost_run.h"

#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>

namespace {

std::string WriteWave(const TempDir& dir, const std::string& name) {
    std::string path = dir.file(name);
    kv::WaveSpec wave;
    wave.seconds = 0.5;
    EXPECT_TRUE(kv::WriteWaveFile(path, wave));
    return path;
}

kv::LibraryClip Clip(uint16_t id, uint16_t file, uint16_t number) {
    kv::LibraryClip clip;
    clip.clipId = id;
    clip.fileId = file;
    clip.clipNumber = number;
    return clip;
}

TEST(KvhostList, PrintsEveryEntryInPreOrder) {
    TempDir dir;
    TempDir media;
    std::string voice = WriteWave(dir, "voice.wav");
    std::string moved = WriteWave(media, "moved.wav");  // the library still names its old place
    kv::LibraryDescription library;
    library.files = {{1, voice, kTypeWAVE, {}, 0}, {2, "/old/place/moved.wav", kTypeWAVE, {}, 0},
                     {3, "matte.col", kTypeCOLR, {}, 0}};
    library.clips = {Clip(10, 1, 1), Clip(11, 1, 2), Clip(20, 2, 1), Clip(30, 3, 4)};
    library.items = {
        kv::ClipItem(10, kv::CommentBlock("tab\there", "back\\slash", "line\nbreak\r")),
        kv::FolderItem("Reel\t1",
                       {kv::ClipItem(11, kv::CommentBlock("second take", "", "")),
                        kv::FolderItem("Inner", {kv::ClipItem(20)}), kv::ClipItem(30, kv::CommentBlock("", "", "c3"))},
                       kv::CommentBlock("folder note", "", "")),
    };
    std::vector<uint8_t> view(34, 0);
    view[2] = 2 << 1;  // picture size 2
    view[3] = 0x80;    // no pictures
    view[4] = 25;      // frames per second
    view[6] = 1;       // sorted by comment 1
    library.viewSettings = view;
    std::string path = dir.file("list.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));

    KvhostResult r = RunKvhost({"list", "--media-dir", media.path(), path});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    std::string movedPath = media.path() + "\\\\moved.wav";  // found as "<media>\\moved.wav", the backslash escaped
    // The window sorts its own list by comment 1: the clip ("tab...") after the folder ("folder note").
    std::vector<std::string> expected = {
        "#view\tviewMode=0\tviewSize=2\tsortKey=1\tnoPictures=1\tframeRate=25",
        "0\tfolder\tReel\\t1\t0\t\tfolder note\t\t",
        "1\tclip\tvoice\t2\t" + voice + "\tsecond take\t\t",
        "1\tfolder\tInner\t0\t\t\t\t",
        "2\tclip\tmoved\t1\t" + movedPath + "\t\t\t",
        "1\tclip\tmatte\t4\tmatte.col\t\t\tc3",
        "0\tclip\tvoice\t1\t" + voice + "\ttab\\there\tback\\\\slash\tline\\nbreak\\r",
    };
    EXPECT_EQ(lines, expected) << r.out;
    EXPECT_EQ(r.err, "");
}

TEST(KvhostList, DamagedLibraryPrintsWhatWasReadAndFails) {
    TempDir dir;
    kv::LibraryDescription library;
    library.files = {{1, "a.col", kTypeCOLR, {}, 0}};
    library.clips = {Clip(1, 1, 1)};
    library.items = {kv::ClipItem(1), kv::ClipItem(1), kv::ClipItem(1)};
    std::vector<uint8_t> bytes = kv::BuildLibraryFile(library);
    bytes.resize(bytes.size() - 20);  // the last item is cut short
    std::string path = dir.file("cut.lib");
    ASSERT_TRUE(kv::WriteBytesToFile(path, bytes));

    KvhostResult r = RunKvhost({"list", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.out).size(), 3u) << "the view line and the two items read";
    EXPECT_NE(r.err.find("alert 1007 5"), std::string::npos) << r.err;
}

TEST(KvhostList, NotALibraryListsNothing) {
    TempDir dir;
    std::string path = dir.file("text.lib");
    ASSERT_TRUE(kv::WriteBytesToFile(path, std::vector<uint8_t>(64, 'x')));
    KvhostResult r = RunKvhost({"list", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
}

TEST(KvhostList, BadUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"list", "a.lib", "b.lib"}, {"list", "--media-dir"}}) {
        KvhostResult r = RunKvhost(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
}

}  // namespace
