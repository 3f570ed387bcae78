// kvhost print: the sample library printed to PDF at page sizes and
// resolutions, the pages it says it wrote, and a PDF it cannot write.
#include "kvhost_run.h"

#include <filesystem>
#include <fstream>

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
    // The sample's seven rows of 50 points: all on a letter page; two a page on a page 200 points high.
    const Case cases[] = {
        {{}, "wrote 1 page to "},
        {{"--page", "612x200", "--dpi", "144"}, "wrote 4 pages to "},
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

// A page larger than the printer holds is no PDF, and the job says why and what to do.
TEST_F(KvhostPrint, APageLargerThanThePrinterHoldsSaysSo) {
    const std::string pdf = dir_.file("large.pdf");
    KvhostResult r = RunKvhost({"print", "--page", "14400x14400", "--dpi", "200", library_, "--pdf", pdf});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("kvhost: " + pdf +
                         " was not written: the page is 40000 x 40000 device pixels, and the printer holds at most "
                         "32767 a side; choose a smaller page or fewer dots per inch"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(pdf));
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

}  // namespace
