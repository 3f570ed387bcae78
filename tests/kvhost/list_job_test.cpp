// kvhost list: a library written by the host's writer, opened by the built
// kvhost, printed as text: every entry in pre-order with the fields the
// listing carries, the view settings, escapes, and the exit status.
#include "kvhost_run.h"

#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// The write is checked with EXPECT rather than ASSERT because gtest's ASSERT macros return void,
// which a function returning a string cannot do. A failed write is therefore recorded, but the
// path still comes back and the caller runs on.
std::string WriteWave(const TempDir& dir, const std::string& name) {
    std::string path = dir.file(name);
    kv::WaveSpec wave;
    wave.seconds = 0.5;
    EXPECT_TRUE(kv::WriteWaveFile(path, wave));
    return path;
}

// Ties a clip to its media by id. Items name clips, clips name files, so a row's path is found in
// two steps: item 20 leads to clip 20, which leads to file 2. The number ends up in the fourth
// column of the listing.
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
    // File 2 is recorded under a path the test never creates, while moved.wav itself lies in the
    // second directory. Only --media-dir leads the host there, so the path printed for this clip
    // proves that the search worked.
    library.files = {{1, voice, kTypeWAVE, {}, 0}, {2, "/old/place/moved.wav", kTypeWAVE, {}, 0},
                     {3, "matte.col", kTypeCOLR, {}, 0}};
    // Clips 10 and 11 share file 1, so voice must appear on two rows that differ in number (1 and
    // 2) and comments.
    library.clips = {Clip(10, 1, 1), Clip(11, 1, 2), Clip(20, 2, 1), Clip(30, 3, 4)};
    // The top-level clip is stored before the folder, the reverse of the expected output, so the
    // test notices if the sort key in the view settings is ignored. The control characters and the
    // backslash are there to be escaped; a raw tab or line break would split a row.
    library.items = {
        kv::ClipItem(10, kv::CommentBlock("tab\there", "back\\slash", "line\nbreak\r")),
        kv::FolderItem("Reel\t1",
                       {kv::ClipItem(11, kv::CommentBlock("second take", "", "")),
                        kv::FolderItem("Inner", {kv::ClipItem(20)}), kv::ClipItem(30, kv::CommentBlock("", "", "c3"))},
                       kv::CommentBlock("folder note", "", "")),
    };
    // Bytes not set below stay zero, which is why the expected view line has viewMode=0.
    std::vector<uint8_t> view(34, 0);
    // The size sits one bit up: 2 << 1 stores 4, which must read back as viewSize=2.
    view[2] = 2 << 1;  // picture size 2
    view[3] = 0x80;    // no pictures
    view[4] = 25;      // frames per second
    view[6] = 1;       // sorted by comment 1
    library.viewSettings = view;
    std::string path = dir.file("list.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));

    KvhostResult r = RunKvhost({"list", "--media-dir", media.path(), path});
    EXPECT_EQ(r.status, 0) << r.err;
    // Columns are depth, kind, name, number, path and three comments. A folder prints 0 and an
    // empty path, and empty comments keep their tabs. Inside the folder the stored order holds:
    // "second take" stays ahead of two entries whose first comment is empty, so the sort touches
    // the top level alone.
    std::vector<std::string> lines = Lines(r.out);
    std::string movedPath = media.path() + "/moved.wav";  // found in the media directory, joined with '/'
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
    // A colour entry needs no media on disk: a.col is never written, so the cut is the only fault
    // here.
    library.files = {{1, "a.col", kTypeCOLR, {}, 0}};
    library.clips = {Clip(1, 1, 1)};
    library.items = {kv::ClipItem(1), kv::ClipItem(1), kv::ClipItem(1)};
    // Built in memory rather than written straight to disk, so that the tail can be cut off first.
    std::vector<uint8_t> bytes = kv::BuildLibraryFile(library);
    bytes.resize(bytes.size() - 20);  // the last item is cut short
    std::string path = dir.file("cut.lib");
    ASSERT_TRUE(kv::WriteBytesToFile(path, bytes));

    KvhostResult r = RunKvhost({"list", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.out).size(), 3u) << "the view line and the two items read";
    // The 5 tells this alert from the capacity alert, which the tests below match as 16. The match
    // stops at the comma, leaving the rest of the alert free to vary.
    EXPECT_NE(r.err.find("(alert 1007 5,"), std::string::npos) << r.err;
}

TEST(KvhostList, NotALibraryListsNothing) {
    TempDir dir;
    std::string path = dir.file("text.lib");
    ASSERT_TRUE(kv::WriteBytesToFile(path, std::vector<uint8_t>(64, 'x')));
    KvhostResult r = RunKvhost({"list", path});
    EXPECT_EQ(r.status, 0) << r.err;
    // The view line alone: a file that is not recognised opens as an empty library, and that
    // counts as success, unlike a damaged one.
    EXPECT_EQ(Lines(r.out).size(), 1u) << r.out;
    EXPECT_EQ(r.err, "kvhost: " + path + " is not a library; it opens empty\n") << "one line, and no alert";
}

TEST(KvhostList, FilesLeftUnreadForWantOfCapacityFail) {
    TempDir dir;
    kv::LibraryDescription library;
    // 4200 files against a capacity of 4096 is certain to run out.
    for (uint16_t id = 1; id <= 4200; ++id) library.files.push_back({id, "m" + std::to_string(id) + ".col", kTypeCOLR, {}, 0});
    // The only clip uses the first file, which is read before the room ends, so its row survives:
    // view line plus one item makes two lines.
    library.clips = {Clip(1, 1, 0)};
    library.items = {kv::ClipItem(1)};
    std::string path = dir.file("full.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));
    // The option stands before the job name here and after it in the next test; both places must
    // work.
    KvhostResult r = RunKvhost({"--file-capacity", "4096", "list", path});
    EXPECT_NE(r.err.find("(alert 1007 16,"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1) << "the library was not read completely";
    EXPECT_EQ(Lines(r.out).size(), 2u) << "what was read is still listed: " << r.out;
}

// The host keeps as many files open as its 16-bit file references allow: a
// library of 10,000 media files opens whole; with less capacity the reading
// stops where it ran out, says so, and lists the clips of the files it read.
TEST(KvhostList, TenThousandMediaFilesOpenAndPastTheCapacityTheRestIsLeftUnread) {
    TempDir dir;
    kv::LibraryDescription library;
    constexpr uint16_t kFiles = 10000;
    for (uint16_t id = 1; id <= kFiles; ++id) {
        library.files.push_back({id, "matte" + std::to_string(id) + ".col", kTypeCOLR, {}, 0});
        // File, clip and item share one id, so each file accounts for exactly one row and counting
        // rows counts the files read.
        library.clips.push_back(Clip(id, id, id));
        library.items.push_back(kv::ClipItem(id));
    }
    std::string path = dir.file("large.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));
    KvhostResult whole = RunKvhost({"list", path});
    // Thousands of entries could make the error text huge, so failure messages show its first 400
    // characters; substr from 0 accepts shorter text too.
    EXPECT_EQ(whole.status, 0) << whole.err.substr(0, 400);
    EXPECT_EQ(Lines(whole.out).size(), kFiles + 1u);
    EXPECT_EQ(whole.err.find("alert"), std::string::npos) << whole.err.substr(0, 400);

    KvhostResult part = RunKvhost({"list", "--file-capacity", "3000", path});
    EXPECT_EQ(part.status, 1) << "the library was not read completely";
    EXPECT_NE(part.err.find("(alert 1007 16,"), std::string::npos) << part.err.substr(0, 400);
    EXPECT_NE(part.err.find("The rest of the library was not read."), std::string::npos) << part.err.substr(0, 400);
    // Leaves out the view line. With no output at all the unsigned subtraction would wrap to a
    // huge number, which the upper bound below still rejects.
    size_t listed = Lines(part.out).size() - 1;
    EXPECT_GT(listed, 2900u) << "the clips of the files read are listed";
    // Strictly below 3000: not all of the capacity goes to the library's media, just as room for 8
    // files leaves two read in the read-back test.
    EXPECT_LT(listed, 3000u);

    // One value below the range, one just past 32767 (the largest signed 16-bit number) and one
    // that is no number. Status 2 marks wrong arguments, where 1 marks a job that failed.
    for (const char* bad : {"0", "32768", "many"}) {
        KvhostResult r = RunKvhost({"--file-capacity", bad, "list", path});
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_NE(r.err.find("--file-capacity"), std::string::npos) << r.err;
    }
}

// Folders nest as deep as the editor makes them: the reader takes every level.
TEST(KvhostList, DeeplyNestedFoldersAreListedWhole) {
    TempDir dir;
    kv::LibraryDescription library;
    // Built from the inside out, since a folder is given its children when it is made. Each pass
    // wraps the previous result, so f1 ends up outermost at depth 0 and f300 lies at depth 299.
    kv::LibraryItem deepest = kv::FolderItem("f300");
    for (int depth = 299; depth >= 1; --depth) deepest = kv::FolderItem("f" + std::to_string(depth), {deepest});
    library.items = {deepest};
    std::string path = dir.file("deep.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));
    KvhostResult r = RunKvhost({"list", path});
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // 300 folders and the view line. ASSERT stops the test here because back() on an empty vector
    // is undefined.
    ASSERT_EQ(lines.size(), 301u);
    EXPECT_EQ(lines.back(), "299\tfolder\tf300\t0\t\t\t\t");
    EXPECT_EQ(r.err, "");
}

// Media that stayed missing: their clips are listed, offline, under the
// paths the library has, and the listing fails, naming each missing file.
TEST(KvhostList, OfflineClipsAreListedAndFail) {
    TempDir dir;
    std::string voice = WriteWave(dir, "voice.wav");
    kv::LibraryDescription library;
    library.files = {{1, voice, kTypeWAVE, {}, 0}, {2, "/gone/take.wav", kTypeWAVE, {}, 0}};
    library.clips = {Clip(1, 1, 0), Clip(2, 2, 0)};
    library.items = {kv::ClipItem(1), kv::ClipItem(2, kv::CommentBlock("keep me", "", ""))};
    std::string path = dir.file("moved.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));
    KvhostResult r = RunKvhost({"list", path});
    EXPECT_EQ(r.status, 1) << "the library is not all there";
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    // The offline clip is the first row although it was stored second: rows follow the window's
    // order, in which "take" comes before "voice". Its name still comes from the recorded path,
    // and its comment is kept.
    EXPECT_EQ(lines[1], "0\tclip\ttake\t0\t/gone/take.wav\tkeep me\t\t") << r.out;
    EXPECT_NE(r.err.find("kvhost: /gone/take.wav is missing: its clips are offline"), std::string::npos) << r.err;
}

// A FIFO named as media must not stop the host: it is not a file the host reads.
TEST(KvhostList, ALibraryNamingAFifoDoesNotHang) {
    TempDir dir;
    std::string fifo = dir.file("pipe.wav");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    kv::LibraryDescription library;
    // One FIFO is listed as sound and the other as a library, so both ways of opening media are
    // tried.
    library.files = {{1, fifo, kTypeWAVE, {}, 0}, {2, dir.file("pipe.lib"), kTypeLIBR, {}, 0}};
    library.clips = {Clip(1, 1, 0), Clip(2, 2, 0)};
    library.items = {kv::ClipItem(1), kv::ClipItem(2)};
    std::string path = dir.file("fifo.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));
    // Has to exist before the run; otherwise this entry would be merely missing and would not test
    // a FIFO.
    ASSERT_EQ(::mkfifo(dir.file("pipe.lib").c_str(), 0600), 0);
    KvhostResult r = RunKvhost({"list", path});
    EXPECT_EQ(r.status, 1) << "neither is a file the host reads: their clips are offline; " << r.err;
    EXPECT_EQ(Lines(r.out).size(), 3u) << "listed, offline, as the library has them; " << r.out;
    // Comparing with 0 requires the two dialogs to be the very first output, one for each file.
    EXPECT_EQ(r.err.find("unexpected dialog \"Locate File\" (3103)\nunexpected dialog \"Locate File\" (3103)\n"), 0u)
        << "each is looked for as a missing file: " << r.err;

    // The same FIFO given as the library itself is turned away too, with the message for a path
    // that has no file.
    KvhostResult direct = RunKvhost({"list", fifo});
    EXPECT_EQ(direct.status, 1);
    EXPECT_EQ(direct.err, "kvhost: " + fifo + ": no such file\n");
}

TEST(KvhostJobs, APathWithNoFileFailsAndSaysSo) {
    TempDir dir;
    std::string missing = dir.file("missing.lib");
    // Only the first element spells out its type; the list's type is deduced from it and the other
    // element converts to it.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list", missing}, {"show", missing, "--png", dir.file("x.png")}}) {
        KvhostResult r = RunKvhost(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.err, "kvhost: " + missing + ": no such file\n") << args[0];
        EXPECT_EQ(r.out, "") << args[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.png")));
}

TEST(KvhostJobs, HelpGoesToStandardOutput) {
    struct Case {
        std::vector<std::string> args;
        std::string firstLine;
    };
    const Case cases[] = {
        {{"--help"}, "usage: kvhost JOB [ARGS]"},
        {{"-h"}, "usage: kvhost JOB [ARGS]"},
        {{"list", "--help"}, "usage: kvhost list [--media-dir DIR] LIBRARY|PROJECT"},
        {{"show", "-h"}, "usage: kvhost show [--media-dir DIR] [--size WxH] [--view-size N] [LIBRARY|PROJECT] --png OUT"},
        {{"info", "--help"}, "usage: kvhost info [MODULE]"},
        {{"demo", "--help"}, "usage: kvhost demo [OUTDIR]"},
    };
    for (const Case& c : cases) {
        // A new empty directory for each case, used as the working directory, so that anything a
        // job writes there shows up in the emptiness check.
        TempDir cwd;
        KvhostResult r = RunKvhost(c.args, cwd.path());
        EXPECT_EQ(r.status, 0) << c.args.back();
        // Guards front(), which is undefined on an empty vector.
        ASSERT_FALSE(Lines(r.out).empty()) << c.args.back();
        EXPECT_EQ(Lines(r.out).front(), c.firstLine);
        EXPECT_EQ(r.err, "") << c.args.back();
        EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << "help does no work: " << c.args.back();
    }
}

// No library, two libraries, and an option without its value. None of the named files exists, and
// a missing file would give status 1, so status 2 also shows that the arguments are checked before
// any file is looked for.
TEST(KvhostList, BadUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"list"}, {"list", "a.lib", "b.lib"}, {"list", "--media-dir"}}) {
        KvhostResult r = RunKvhost(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
}

}  // namespace
