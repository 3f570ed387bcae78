// kvhost print: the sample library printed to PDF at page sizes and
// resolutions, the pages it says it wrote, and a PDF it cannot write.
#include "kvhost_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

class KvhostPrint : public DemoSessionTest {
protected:
    void SetUp() override {
        DemoSessionTest::SetUp();
        library_ = dir_.file("sample.lib");
    }
    std::string library_;
};

TEST_F(KvhostPrint, SaysHowManyPagesItWrote) {
    struct Case {
        std::vector<std::string> options;
        const char* said;
    };
    // The sample's eight rows, its list wider than the page and so scaled to
    // the page's width: all on a letter page; three a page on a page 200 points high.
    const Case cases[] = {
        {{}, "wrote 1 page to "},
        {{"--page", "612x200", "--dpi", "144"}, "wrote 3 pages to "},
    };
    for (const Case& c : cases) {
        std::string pdf = dir_.file("out.pdf");
        std::vector<std::string> args{"print"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {library_, "--pdf", pdf});
        KvhostResult r = RunKvhost(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.said + pdf + "\n");
        EXPECT_EQ(FileText(pdf).substr(0, 5), "%PDF-");
        std::filesystem::remove(pdf);
    }
}

// Runs a command of poppler's utilities; its standard output.
std::string Poppler(const std::string& command) {
    TempDir capture;
    const int status = std::system((command + " >" + ShellQuoted(capture.file("out")) + " 2>/dev/null").c_str());
    EXPECT_EQ(status, 0) << command;
    return FileText(capture.file("out"));
}

bool HavePoppler() { return std::system("command -v pdftotext >/dev/null && command -v pdfimages >/dev/null") == 0; }

// The sample printed on a letter page, as a reader of the PDF finds it: the
// text of every top-level name and comment (the list is wider than the page,
// so all four columns are there only when it is scaled rather than cut), and
// the pictures as images of their own size whatever the printer's resolution.
TEST_F(KvhostPrint, ThePdfHoldsTheListsTextAndItsPictures) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    KvhostResult list = RunKvhost({"list", library_});
    ASSERT_EQ(list.status, 0) << list.err;
    std::vector<std::string> wanted;
    std::istringstream lines(list.out);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream cells(line);
        for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
        if (fields.size() < 6 || fields[0] != "0") continue;
        wanted.push_back(fields[2]);
        for (size_t i = 5; i < fields.size(); ++i)
            if (!fields[i].empty()) wanted.push_back(fields[i]);
    }
    ASSERT_GE(wanted.size(), 20u);
    for (const char* dpi : {"72", "300"}) {
        SCOPED_TRACE(std::string(dpi) + " dpi");
        std::string pdf = dir_.file(std::string("letter") + dpi + ".pdf");
        KvhostResult r = RunKvhost({"print", "--dpi", dpi, library_, "--pdf", pdf});
        ASSERT_EQ(r.status, 0) << r.err;
        std::string text = Poppler("pdftotext " + ShellQuoted(pdf) + " -");
        for (const std::string& w : wanted) EXPECT_NE(text.find(w), std::string::npos) << w;
        EXPECT_NE(text.find("Library: sample.lib"), std::string::npos) << "the title";
        // pdfimages -list: two heading lines, then one line per image with its width and height.
        std::istringstream images(Poppler("pdfimages -list " + ShellQuoted(pdf)));
        std::string line;
        std::getline(images, line);
        std::getline(images, line);
        int count = 0;
        while (std::getline(images, line)) {
            std::istringstream f(line);
            std::string page, number, type;
            int width = 0, height = 0;
            f >> page >> number >> type >> width >> height;
            ++count;
            EXPECT_LE(width, 160) << line;
            EXPECT_LE(height, 120) << line;
        }
        EXPECT_GT(count, 0) << "the pictures are images";
    }
}

TEST_F(KvhostPrint, APdfThatCannotBeWrittenFailsAndKeepsTheEarlierFile) {
    std::string taken = dir_.file("taken.pdf");
    std::filesystem::create_directories(taken + "/inside");
    KvhostResult r = RunKvhost({"print", library_, "--pdf", taken});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_directory(taken + "/inside"));

    r = RunKvhost({"print", library_, "--pdf", dir_.file("missing/out.pdf")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("missing")));
}

// A PDF that cannot be written says why and what to do.
TEST_F(KvhostPrint, APdfThatCannotBeWrittenSaysWhy) {
    struct Case {
        std::string pdf;
        const char* why;
    };
    std::filesystem::create_directories(dir_.file("folder.pdf"));
    const Case cases[] = {
        {dir_.file("missing/out.pdf"), "its folder does not exist; choose another path"},
        {dir_.file("folder.pdf"), "a folder has that name; choose another name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pdf);
        KvhostResult r = RunKvhost({"print", library_, "--pdf", c.pdf});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("kvhost: " + c.pdf + " was not written: " + c.why), std::string::npos) << r.err;
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("folder.pdf")));
    // The largest page the job takes, at a fine resolution, is no reason: the page goes into the PDF as drawn.
    KvhostResult large =
        RunKvhost({"print", "--page", "14400x14400", "--dpi", "200", library_, "--pdf", dir_.file("large.pdf")});
    EXPECT_EQ(large.status, 0) << large.err;
}

TEST_F(KvhostPrint, BadUsage) {
    const std::vector<std::vector<std::string>> cases = {
        {"print", "--pdf", "x.pdf"},
        {"print", "sample.lib"},
        {"print", "--page", "10x10", "sample.lib", "--pdf", "x.pdf"},
        {"print", "--dpi", "0", "sample.lib", "--pdf", "x.pdf"},
    };
    for (const auto& args : cases) {
        KvhostResult r = RunKvhost(args, dir_.path());
        EXPECT_EQ(r.status, 2) << args.size();
        EXPECT_NE(r.err.find("usage: kvhost print"), std::string::npos) << r.err;
    }
}

// Characters the print font lacks come from the system font that has them,
// as on the screen: a name in Japanese prints in a CJK font, not as boxes.
TEST_F(KvhostPrint, NamesInOtherScriptsPrintFromTheFontsThatHaveThem) {
    if (!HavePoppler()) GTEST_SKIP() << "poppler-utils is not installed (scripts/setup installs it)";
    std::filesystem::copy_file(dir_.file("media/interview.wav"), dir_.file("日本語.wav"));
    KvhostResult made = Run("new\nimport 日本語.wav\nedit 0 1 \"Ωμέγα 東京\"\nsave scripts.lib\n");
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string pdf = dir_.file("scripts.pdf");
    KvhostResult r = RunKvhost({"print", dir_.file("scripts.lib"), "--pdf", pdf});
    ASSERT_EQ(r.status, 0) << r.err;
    // Each character stands in its cell of the screen's grid, so a reader may see gaps between them.
    std::string text = Poppler("pdftotext " + ShellQuoted(pdf) + " -");
    std::erase(text, ' ');
    EXPECT_NE(text.find("日本語"), std::string::npos) << text;
    EXPECT_NE(text.find("Ωμέγα東京"), std::string::npos) << text;
    EXPECT_NE(Poppler("pdffonts " + ShellQuoted(pdf)).find("CJK"), std::string::npos) << "an ideograph's font";
}

}  // namespace
