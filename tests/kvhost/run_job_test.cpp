// kvhost run: the example scripts run against the demo's sample library, and
// every kind of mistake in a script stops the run with its line number.
#include "kvhost_run.h"

#include <cairo.h>

#include <filesystem>
#include <cstring>
#include <fstream>
#include <sys/stat.h>

namespace {

// Checks kvhost run from end to end: what scripts do to the sample library, and how a mistake in
// one stops the run. A test passes a script to Run, or a shipped example to RunExample, then
// judges the exit status, the text on both output streams and the files left in the session's
// directory. Entries cuts listings down to depth, kind and name, so two runs or a session and its
// saved file can be compared without their other fields. Window placement shows in no listing, so
// it is measured from a screenshot by ActiveCaptionBox.
class KvhostRun : public DemoSessionTest {
protected:
    // The example is run from a copy in the session's directory, where the tests then look for the
    // files it wrote. overwrite_existing lets one test run the same example twice; without it
    // copy_file throws when the copy is already there.
    KvhostResult RunExample(const std::string& name) {
        std::filesystem::path example = std::filesystem::path(HPROJ_SOURCE_DIR) / "examples" / "run" / name;
        std::filesystem::copy_file(example, dir_.file(name), std::filesystem::copy_options::overwrite_existing);
        return RunKvhost({"run", dir_.file(name)});
    }
    // The entry lines of a listing: depth, kind and name.
    static std::vector<std::string> Entries(const std::string& out) {
        std::vector<std::string> entries;
        for (const std::string& line : Lines(out)) {
            // The empty check must come first, as line[0] is read right after it. The cast is
            // needed because isdigit is undefined for a negative char, which a byte of a UTF-8
            // name can be.
            if (line.empty() || line[0] == '#' || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
            // The innermost find gives the first tab and the outermost the third, so
            // "1\tclip\tposter\t0\t..." is cut to "1\tclip\tposter". In a line with no tab, npos +
            // 1 wraps to 0 and the result means nothing, but the next check drops such a line.
            size_t third = line.find('\t', line.find('\t', line.find('\t') + 1) + 1);
            // A leading digit is not enough to tell an entry: menu lines such as "508 undo
            // enabled" start with one too.
            if (line.find("\tclip\t") == std::string::npos && line.find("\tfolder\t") == std::string::npos) continue;
            entries.push_back(line.substr(0, third));
        }
        return entries;
    }
};

TEST_F(KvhostRun, TheOrganiseExampleMovesTwoClipsIntoANewFolderAndSaves) {
    KvhostResult r = RunExample("organise.kvs");
    ASSERT_EQ(r.status, 0) << r.err;
    // Order counts here: the two moved clips follow their folder directly at depth 1, and titles
    // at depth 0 shows that the folder has ended.
    std::vector<std::string> expected = {
        "0\tclip\tcity-night", "0\tfolder\tSound and stills", "1\tclip\tambience", "1\tclip\tposter",
        "0\tclip\ttitles",
    };
    EXPECT_EQ(Entries(r.out), expected);
    EXPECT_GT(InspectPng(dir_.file("organised.png")).width, 0u);
    // The saved file lists as the session did.
    KvhostResult listed = RunKvhost({"list", dir_.file("organised.lib")});
    ASSERT_EQ(listed.status, 0) << listed.err;
    EXPECT_EQ(Entries(listed.out), expected);
}

TEST_F(KvhostRun, TheUndoExampleShowsTheMenuAndUndoes) {
    KvhostResult r = RunExample("undo.kvs");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    // Menu lines are looked up in the raw output because Entries throws them away.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "508 undo enabled"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "511 paste grayed"), lines.end());
    std::vector<std::string> entries = Entries(r.out);
    // Entries gathers rows from the whole output, so these are totals over the run, not the counts
    // of one listing. The depth is part of the match: a clip inside a folder starts with 1 and is
    // not counted.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0\tclip\ttitles"), 2);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0\tclip\tambience"), 1);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0\tfolder\tReel"), 0);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0\tclip\tinterview"), 2);
}

TEST_F(KvhostRun, MistakesStopTheRunWithTheirLine) {
    struct Case {
        const char* script;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"new\nfly away\n", 2, "unknown step"},
        {"# nothing open yet\nselect 0\n", 2, "no window is active"},
        {"new\ncommand 509\n", 2, "is disabled"},
        {"new\ncommand 4242\n", 2, "no command"},
        {"new\nwindow 3\n", 2, "no window 3"},
        {"open missing.lib\n", 1, "no file"},
        {"open sample.lib\nselect 99\n", 2, "no row 99"},
        {"new\nanswer dialog 1058 10=Reel ok\ncommand 593\ncommand 512\n", 4, "no answer step"},
        {"open sample.lib\nfolder Nowhere\n", 2, "no folder Nowhere"},
        {"new\nanswer dialog 1058 \"10=unclosed\n", 2, "quote"},
        {"open sample.lib\ninput key 300\n", 2, "a virtual key is 1 to 254"},
        {"open sample.lib\ninput key 0\n", 2, "a virtual key is 1 to 254"},
        {"open sample.lib\ninput press row 8\n", 2, "no row 8 (the window has 8)"},
        {"open sample.lib\ninput press row -1\n", 2, "no row -1"},
        {"open sample.lib\ninput move 70000 10\n", 2, "16-bit"},
        {"open sample.lib\ninput move row 1 70000 3\n", 2, "16-bit"},
        {"new\nanswer dialog 99999999999 ok\n", 2, "the host has no dialog 99999999999"},
        {"new\nanswer dialog 4242 ok\n", 2, "the host has no dialog 4242"},
        {"new\nanswer dialog 1058 4294967306=Reel ok\n", 2, "dialog 1058 has no item 4294967306"},
        {"new\nanswer dialog 1058 11=Reel ok\n", 2, "dialog 1058 has no item 11"},
        {"new\nanswer dialog 1058 press=-5\n", 2, "dialog 1058 has no item -5"},
        {"new\nanswer dialog 1071 +99 ok\n", 2, "dialog 1071 has no item 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        KvhostResult r = Run(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find("script.kvs:" + std::to_string(c.line) + ":"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

// A step that was given words it cannot take ends with its usage; a step
// that was well formed and failed says only what went wrong.
TEST_F(KvhostRun, OnlyWrongWordsEndWithTheStepsUsage) {
    struct Case {
        const char* script;
        const char* says;
        bool usage;
    };
    // The line is drawn at what the words alone can show. Key 300 is wrong in any script and
    // brings the usage; row 99 or the folder Nowhere is missing only from this library, so the
    // usage would not help.
    const Case cases[] = {
        {"open\n", "open: one library or project file (usage: open LIBRARY|PROJECT)", true},
        {"open a.lib b.lib\n", "(usage: open LIBRARY|PROJECT)", true},
        {"new\ncommand\n", "(usage: command ", true},
        {"open sample.lib\ninput key 300\n", "(usage: input ", true},
        {"new\nanswer alert maybe\n", "(usage: answer ", true},
        {"open missing.lib\n", "there is no file", false},
        {"new\ncommand 509\n", "is disabled", false},
        {"open sample.lib\nselect 99\n", "no row 99", false},
        {"open sample.lib\nfolder Nowhere\n", "no folder Nowhere", false},
        {"new\nanswer dialog 4242 ok\n", "the host has no dialog 4242", false},
        // What came unanswered is named as the user saw it.
        {"new\ncommand new-folder\n",
         "command: the dialog \"Name\" (1058) came, and no answer step answered it (answer dialog 1058 ...)", false},
        {"open sample.lib\nselect all\ncommand clear\n",
         "command: the alert \"The selection holds folders. Remove them with everything in them?\" came, and no answer "
         "step answered it (answer alert 1|2)",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        KvhostResult r = Run(c.script);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        // This compares two booleans, so a usage text that should not be there fails the case just
        // as a missing one does.
        EXPECT_EQ(r.err.find("(usage:") != std::string::npos, c.usage) << r.err;
    }
}

TEST_F(KvhostRun, SaveFailsWheneverNothingWasWrittenAndTheReplaceQuestionIsAnswered) {
    ASSERT_EQ(mkfifo(dir_.file("pipe.lib").c_str(), 0644), 0);
    std::filesystem::create_directories(dir_.file("folder.lib"));
    struct Case {
        const char* name;
        const char* script;  // after "open sample.lib": the document is unchanged
        int status;
        const char* says;    // on standard error
        bool otherReplaced;  // other.lib holds the sample library afterwards
    };
    // Cancel and no answer at all must end alike, with a failed save step and other.lib untouched.
    // Only the answer OK may change that file.
    const Case cases[] = {
        {"onto a pipe", "save pipe.lib\n", 2, "special file", false},
        {"onto a folder", "save folder.lib\n", 2, "is a folder", false},
        {"onto another library, unanswered", "save other.lib\n", 2, "already exists", false},
        {"onto another library, Cancel", "answer alert cancel\nsave other.lib\n", 2, "already exists", false},
        {"onto another library, OK", "answer alert ok\nsave other.lib\n", 0, "", true},
        {"its own file", "save\n", 0, "", false},
    };
    const std::string other = "a file of the user's";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written afresh for every case, since the one answered OK replaces it. The unnamed stream
        // closes at the end of the statement, before the run starts.
        std::ofstream(dir_.file("other.lib"), std::ios::trunc) << other;
        KvhostResult r = Run(std::string("open sample.lib\n") + c.script);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        if (c.status == 2) {
            std::string line = std::to_string(1 + std::count(c.script, c.script + std::strlen(c.script), '\n'));
            EXPECT_NE(r.err.find("script.kvs:" + line + ": save:"), std::string::npos) << r.err;
        }
        std::ifstream in(dir_.file("other.lib"), std::ios::binary);
        // Stream buffer iterators take every byte, white space included, so any change to the file
        // shows. The extra parentheses keep this from being parsed as a function declaration.
        std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(now != other, c.otherReplaced);
    }
    // The refused save must also leave the pipe a pipe, not put a regular file in its place.
    EXPECT_EQ(std::filesystem::status(dir_.file("pipe.lib")).type(), std::filesystem::file_type::fifo);
    // The last case saved the library over itself, so it has to be readable still.
    KvhostResult listed = RunKvhost({"list", dir_.file("sample.lib")});
    EXPECT_EQ(listed.status, 0) << listed.err;
}

// A command may be named as the menu names it; both forms do the same.
TEST_F(KvhostRun, CommandsTakeNamesAsWellAsNumbers) {
    // The two scripts differ only in how they name the commands: duplicate is 513 and new-folder
    // is 593.
    KvhostResult named = Run("open sample.lib\nselect 0\ncommand duplicate\nselect none\n"
                             "answer dialog 1058 10=Reel ok\ncommand new-folder\nlist\n");
    KvhostResult numbered = Run("open sample.lib\nselect 0\ncommand 513\nselect none\n"
                                "answer dialog 1058 10=Reel ok\ncommand 593\nlist\n");
    ASSERT_EQ(named.status, 0) << named.err;
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    EXPECT_EQ(Entries(named.out), Entries(numbered.out));
    std::vector<std::string> entries = Entries(named.out);
    // Equal listings alone would also come from two runs that both did nothing; the folder Reel
    // shows that the commands took effect.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0\tfolder\tReel"), 1);
    KvhostResult unknown = Run("new\ncommand frobnicate\n");
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("command: not a command id or name: frobnicate (usage: command ID|NAME)"),
              std::string::npos)
        << unknown.err;
}

// Row 1 of the sample is city-night. Nothing else in the script selects it, so the second
// city-night in the listing proves that the press and release reached that row and left it
// selected for Duplicate. The folder's name has spaces, so the whole item=text word is quoted.
TEST_F(KvhostRun, InputAtRowCoordinatesAndAnsweredDialogsDriveTheWindow) {
    KvhostResult r =
        Run("open sample.lib\n"
            "input press row 1\n"
            "input release row 1\n"
            "command 513\n"  // Duplicate the clicked clip
            "select none\n"
            "answer dialog 1058 \"10=Made by a script\" ok\n"
            "command 593\n"
            "list\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> entries = Entries(r.out);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0\tclip\tcity-night"), 2);
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "0\tfolder\tMade by a script"), 1);
}

// A script that is no file to read, or an answer for a dialog that never
// came, is a failed run, as a mistake in a step is.
TEST_F(KvhostRun, ADirectoryOrAnUnusedDialogAnswerFailsTheRun) {
    KvhostResult directory = RunKvhost({"run", dir_.path()});
    EXPECT_EQ(directory.status, 2);
    EXPECT_NE(directory.err.find("is a directory"), std::string::npos) << directory.err;

    // Each step here succeeds by itself; the run fails because the answer is still waiting when
    // the script ends.
    KvhostResult unused = Run("new\nanswer dialog 1058 10=Reel ok\nlist\n");
    EXPECT_EQ(unused.status, 2);
    EXPECT_NE(unused.err.find("an answer was given for dialog 1058, which never came"), std::string::npos)
        << unused.err;
    // An alert's answer is held to the same rule.
    KvhostResult alert = Run("new\nanswer alert 1\nlist\n");
    EXPECT_EQ(alert.status, 2);
    EXPECT_NE(alert.err.find("an answer was given for an alert that never came"), std::string::npos) << alert.err;
}

// In a quoted word only \" and \\ are escapes: every other backslash is a
// character of the name, as it is of a Linux file name.
TEST_F(KvhostRun, QuotedPathsKeepTheirBackslashes) {
    std::filesystem::copy_file(dir_.file("sample.lib"), dir_.file("old\\cut.lib"));
    // With the C++ escapes undone, the scripts say "old\cut.lib", "old\\cut.lib" and old\cut.lib
    // without quotes. The first keeps its backslash since \c is no escape, the second folds two
    // into one, and the third is taken as written, so all three open the file copied above.
    for (const char* step : {"open \"old\\cut.lib\"\n", "open \"old\\\\cut.lib\"\n", "open old\\cut.lib\n"}) {
        SCOPED_TRACE(step);
        KvhostResult r = Run(std::string(step) + "list\n");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("\tcity-night\t"), std::string::npos) << r.out;
    }
}

// The box of the pixels below the main window's menu bar that have the colour
// of its active caption: the caption bar of the active module window.
RECT ActiveCaptionBox(const std::string& png) {
    // The box starts inside out, so the first matching pixel sets all four sides. If none matches
    // it stays that way, and right - left is -30001, which fails the width checks of the callers.
    RECT box{30000, 30000, -1, -1};
    cairo_surface_t* surface = cairo_image_surface_create_from_png(png.c_str());
    // A picture that cannot be read gives the same inside-out box. The surface is destroyed on
    // this path as well, because cairo returns one even on failure.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return box;
    }
    const auto* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    // Rows are stride bytes apart, which may be more than width * 4. The mask drops the top byte,
    // so only the colour is compared. There is no bounds check: x and y must lie inside the
    // picture.
    auto pixel = [&](int x, int y) { return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4) & 0xFFFFFF; };
    // The colour is sampled from the main window's own caption, so no colour value is fixed here.
    // The picture has to be more than 200 pixels wide for this.
    const uint32_t caption = pixel(200, 8);
    // Starting at row 42 leaves out the main window's caption and menu bar; with them the box
    // would always reach up to the caption sampled above.
    for (int y = 42; y < cairo_image_surface_get_height(surface); ++y) {
        for (int x = 0; x < cairo_image_surface_get_width(surface); ++x) {
            if (pixel(x, y) != caption) continue;
            box.left = std::min<int16_t>(box.left, static_cast<int16_t>(x));
            box.top = std::min<int16_t>(box.top, static_cast<int16_t>(y));
            // One is added so that right and bottom lie just past the last pixel: a bar over
            // columns 10 to 19 gives left 10, right 20 and a width of 20 - 10 = 10.
            box.right = std::max<int16_t>(box.right, static_cast<int16_t>(x + 1));
            box.bottom = std::max<int16_t>(box.bottom, static_cast<int16_t>(y + 1));
        }
    }
    cairo_surface_destroy(surface);
    return box;
}

TEST_F(KvhostRun, WindowsOpenBigEnoughForEveryColumnAndAStoredPlacementWins) {
    // The picture is taken before resize and move, so new.png shows the size a window opens with,
    // while placed.lib is saved with the later size and place.
    KvhostResult r = Run("new\nclip media/city-night.avi\nedit 0 3 \"third column\"\nlist\npng new.png\n"
                         "resize 300 200\nmove 40 50\nsave placed.lib\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\tthird column"), std::string::npos) << "comment column 3 was in view: " << r.out;
    RECT opened = ActiveCaptionBox(dir_.file("new.png"));
    EXPECT_GT(opened.right - opened.left, 700) << "a new window is wide";
    EXPECT_LT(opened.top, 100) << "and near the top of the main window";

    // The library's own placement wins over the useful one, in the first window and a second.
    r = Run("open placed.lib\npng placed.png\nnew\nopen sample.lib\npng second.png\n");
    ASSERT_EQ(r.status, 0) << r.err;
    RECT placed = ActiveCaptionBox(dir_.file("placed.png"));
    // The range fits only the stored width: a window opened at the default size has a caption over
    // 700 wide, as checked above.
    EXPECT_GT(placed.right - placed.left, 240) << "the caption of a window 300 wide, less its boxes";
    EXPECT_LT(placed.right - placed.left, 320);
    RECT sample = ActiveCaptionBox(dir_.file("second.png"));
    // This guards the next check: if no caption were found, left would be 30000 and would differ
    // from opened.left without proving anything.
    EXPECT_GT(sample.right - sample.left, 0);
    EXPECT_NE(sample.left, opened.left) << "the third window is cascaded, or placed as sample.lib says";
}

TEST_F(KvhostRun, ResizeAndMoveTakeNumbersInBounds) {
    // In turn: a size out of bounds, a word for a number, one number where two are needed, and a
    // size that the test above uses with success, which fails here because no window is open.
    for (const char* script : {"new\nresize 100 50\n", "new\nresize wide 200\n", "new\nmove 40\n", "resize 300 200\n"}) {
        SCOPED_TRACE(script);
        KvhostResult r = Run(script);
        EXPECT_EQ(r.status, 2) << r.err;
    }
}

}  // namespace

namespace {

// png= in a dialog's answer saves the dialog as it stands, and names no item of it.
TEST_F(KvhostRun, ADialogAnswerSavesAPictureOfTheDialog) {
    KvhostResult r = Run("new\nanswer dialog 1058 10=Reel png=name.png ok\ncommand new-folder\nlist\n");
    ASSERT_EQ(r.status, 0) << r.err;
    // The folder's name shows that the text for item 10 still reached the dialog with png= between
    // it and ok.
    EXPECT_NE(r.out.find("\tfolder\tReel"), std::string::npos) << r.out;
    // A PNG file starts with a byte that is not text, followed by the letters PNG, so the
    // comparison begins at position 1.
    EXPECT_EQ(FileText(dir_.file("name.png")).substr(1, 3), "PNG");
}

}  // namespace
