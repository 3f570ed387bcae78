// kvhost info and kvhost show, run as a person runs them.
#include "kvhost_run.h"

#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/headless.h>

#include <string>
#include <vector>

namespace {

TEST(KvhostInfo, PrintsTypesCommandListsAndMenus) {
    KvhostResult r = RunKvhost({"info"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // This has to be an ASSERT: the checks below index the vector up to lines[5], which would be
    // undefined behaviour on shorter output.
    ASSERT_GE(lines.size(), 8u) << r.out;
    EXPECT_EQ(lines[1], "window types: PROJ LIBR FOLD");
    // The order of the ids is part of the expectation: 525, printed without a name, comes last for
    // PROJ and FOLD but before 579 for LIBR, whose flags differ too.
    EXPECT_EQ(lines[2], "MFLG 1 PROJ: 501=new-library 504=import-files 506=import-directory 542=revert 541=save "
                        "547=print-setup 546=print 502=close 579=options 593=new-folder 557=find 596=export-as-text 525 "
                        "(flags 0x2000)");
    EXPECT_EQ(lines[3], "MFLG 2 LIBR: 501=new-library 504=import-files 506=import-directory 542=revert 541=save "
                        "547=print-setup 546=print 502=close 525 579=options 593=new-folder 557=find 596=export-as-text "
                        "(flags 0x0000)");
    EXPECT_EQ(lines[4], "MFLG 3 FOLD: 501=new-library 504=import-files 506=import-directory 542=revert 541=save "
                        "547=print-setup 546=print 502=close 579=options 593=new-folder 557=find 596=export-as-text 525 "
                        "(flags 0x2000)");
    // rfind with position 0 can match only at the start, so this is a prefix test and leaves the
    // rest of the line free. The next check finds its item anywhere in the line, with the tab
    // printed as a backslash and a t.
    EXPECT_EQ(lines[5].rfind("menu PROJ: \"&Options...\" 579=options | - | \"&Restore\"", 0), 0u) << lines[5];
    EXPECT_NE(lines[5].find("\"&Close\\tCtrl+F4\" 61536"), std::string::npos) << lines[5];
}

TEST(KvhostInfo, AFileThatIsNotAModuleFails) {
    TempDir dir;
    std::string notModule = dir.file("plain.kvx");
    ASSERT_TRUE(kv::WriteBytesToFile(notModule, {1, 2, 3}));
    KvhostResult r = RunKvhost({"info", notModule});
    // The exact status tells a refusal from a crash, which the shell would report as 128 plus the
    // signal number.
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err, "");
}

TEST(KvhostShow, DrawsAWindowOfTheAskedClientSize) {
    TempDir dir;
    // The PNG holds the whole window while --size gives the client area, so the border counts
    // twice in each direction and the caption once in height.
    const int frameWidth = 2 * w16::kFrameBorder;
    const int frameHeight = 2 * w16::kFrameBorder + w16::kCaptionHeight;
    struct Case {
        std::vector<std::string> extra;
        uint32_t width, height;
    };
    // The first case passes no options and so pins the default client size, 640 by 400. The others
    // change the view size as well, which must not alter the size asked for.
    const Case cases[] = {
        {{}, 640, 400},
        {{"--size", "500x300", "--view-size", "1"}, 500, 300},
        {{"--size", "900x700", "--view-size", "4"}, 900, 700},
    };
    for (const Case& c : cases) {
        std::string png = dir.file("window.png");
        std::vector<std::string> args = {"show"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        args.insert(args.end(), {"--png", png});
        KvhostResult r = RunKvhost(args);
        ASSERT_EQ(r.status, 0) << r.err;
        Picture picture = InspectPng(png);
        EXPECT_EQ(picture.width, c.width + frameWidth);
        EXPECT_EQ(picture.height, c.height + frameHeight);
    }
}

TEST(KvhostShow, ShowsTheRowsOfALibrary) {
    TempDir dir;
    std::string media = dir.file("clip.avi");
    ASSERT_TRUE(kv::WriteAviFile(media, {}));
    kv::LibraryDescription library;
    kv::AddMediaFile(library, 1, media, kTypeAVIV);
    kv::AddClipOfFile(library, 1, 1, 0, 500);
    // All six items refer to clip 1, so one clip and one media file are enough for six rows.
    for (int i = 0; i < 6; ++i) library.items.push_back(kv::ClipItem(1, kv::CommentBlock("a comment", "", "")));
    std::string path = dir.file("rows.lib");
    ASSERT_TRUE(kv::WriteLibraryFile(path, library));

    std::string empty = dir.file("empty.png");
    std::string rows = dir.file("rows.png");
    // A window without a library is the baseline. Both pictures have the same width, so the larger
    // file comes from what the rows add to the image.
    ASSERT_EQ(RunKvhost({"show", "--png", empty}).status, 0);
    KvhostResult r = RunKvhost({"show", path, "--png", rows});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    Picture a = InspectPng(empty);
    Picture b = InspectPng(rows);
    EXPECT_EQ(a.width, b.width);
    EXPECT_GT(b.bytes, a.bytes + 1000) << "six rows of pictures and texts";
}

TEST(KvhostShow, BadUsageSaysHow) {
    // In order: no --png, --png without its value, a size that is refused, a view size that is
    // refused, and two libraries where one is taken.
    const std::vector<std::vector<std::string>> cases = {
        {"show"},
        {"show", "--png"},
        {"show", "--size", "20x20", "--png", "x.png"},
        {"show", "--view-size", "9", "--png", "x.png"},
        {"show", "a.lib", "b.lib", "--png", "x.png"},
    };
    for (const auto& args : cases) {
        KvhostResult r = RunKvhost(args);
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.err.find("usage"), std::string::npos) << r.err;
    }
}

}  // namespace
