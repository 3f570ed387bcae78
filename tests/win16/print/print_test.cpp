// Printer DCs, PrintDlg and print jobs into PDF files.
#include "support/win16_fixture.h"

#include "support/host_fixture.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tests print on a small page of 300 x 400 dots at 100 per inch, which is 3 x 4 inches, into a
// folder of their own. A job takes a DC from PrinterDc, then StartDoc, drawing, the ends of pages
// and of the document, and DeleteDC. The result is checked through return codes, the files in the
// folder, the PDF's text or a rendered picture of it.
class PrintTest : public Win16Test {
protected:
    void SetUp() override {
        Win16Test::SetUp();
        w16::PrinterSettings p;
        p.pageWidth = 300;
        p.pageHeight = 400;
        p.dpi = 100;
        p.outputPath = dir_.file("out.pdf");
        w16::SetPrinter(p);
    }
    void TearDown() override {
        // Puts the default settings back, since outputPath points into dir_, which goes away with
        // the fixture.
        w16::SetPrinter({});
        Win16Test::TearDown();
    }
    // A printer DC from the print dialog, its setup blocks freed at once.
    HDC PrinterDc() {
        PRINTDLG pd{};
        pd.lStructSize = 52;
        pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
        // return one.
        EXPECT_TRUE(PrintDlg(&pd));
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
        return pd.hDC;
    }
    // A missing file reads as an empty string, so a comparison with the expected text also fails
    // when the file is gone.
    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static int PageObjects(const std::string& pdf) {
        // The character after /Page must not be an s, which leaves out the /Pages node that holds
        // the page tree.
        std::regex page("/Type\\s*/Page[^s]");
        return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
    }
    static void Box(HDC dc) {
        RECT r{10, 10, 100, 50};
        FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        TextOut(dc, 10, 60, "Clips", 5);
    }
    TempDir dir_;
};

TEST_F(PrintTest, APrinterDcIsThePageAtThePrintersResolution) {
    HDC dc = PrinterDc();
    ASSERT_NE(dc, 0);
    struct Case {
        int index, value;
    };
    for (Case c : {Case{TECHNOLOGY, DT_RASPRINTER}, Case{HORZRES, 300}, Case{VERTRES, 400}, Case{LOGPIXELSX, 100},
                   Case{LOGPIXELSY, 100}})
        EXPECT_EQ(GetDeviceCaps(dc, c.index), c.value) << "index " << c.index;
    EXPECT_EQ(GetPixel(dc, 1, 1), CLR_INVALID) << "paper cannot be read back";
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(PrintTest, StartDocKeepsTheMappingANewPageResetsIt) {
    HDC dc = PrinterDc();
    SetMapMode(dc, MM_ISOTROPIC);
    // Maps 72 units to 100 dots, so dot 300 is 300 * 72 / 100 = 216 and dot 400 is 288. StartDoc
    // comes after this and must not undo it.
    SetWindowExt(dc, 72, 72);
    SetViewportExt(dc, 100, 100);
    DOCINFO info{10, "mapped", nullptr};
    ASSERT_GT(StartDoc(dc, &info), 0);
    POINT corner{300, 400};
    DPtoLP(dc, &corner, 1);
    EXPECT_EQ(corner.x, 216);  // 300 dots at 100 per inch, in 1/72 inch
    EXPECT_EQ(corner.y, 288);
    // Ending the page puts the DC back to MM_TEXT, where a unit is a dot, so the same corner reads
    // 300, 400.
    ASSERT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    corner = POINT{300, 400};
    DPtoLP(dc, &corner, 1);
    EXPECT_EQ(corner.x, 300);
    EXPECT_EQ(corner.y, 400);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
}

TEST_F(PrintTest, TwoPagesMakeATwoPagePdfOnlyOnceTheDocumentEnds) {
    HDC dc = PrinterDc();
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", nullptr};
    EXPECT_GT(StartDoc(dc, &di), 0);
    Box(dc);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out.pdf"))) << "not before EndDoc";
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExt(dc, 72, 72);
    SetViewportExt(dc, 100, 100);
    Box(dc);
    EXPECT_GT(EndPage(dc), 0);
    EXPECT_EQ(GetMapMode(dc), MM_TEXT) << "a new page starts with the device's mapping";
    // The last page has already ended and nothing was drawn since, so EndDoc adds no third page.
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_EQ(w16::PrintedPageCount(), 2);
    std::string pdf = Slurp(dir_.file("out.pdf"));
    ASSERT_FALSE(pdf.empty());
    EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
    EXPECT_EQ(PageObjects(pdf), 2);
    // 300 x 400 pixels at 100 dpi are 216 x 288 points.
    EXPECT_NE(pdf.find("/MediaBox [ 0 0 216 288 ]"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out.pdf.partial")));
    DeleteDC(dc);
}

TEST_F(PrintTest, TheOldEscapesDriveTheSameJob) {
    HDC dc = PrinterDc();
    // Static, because a lambda that becomes a plain ABORTPROC can't capture. It is set to 0 again
    // for runs that repeat the test in one process.
    static int calls = 0;
    calls = 0;
    ABORTPROC proc = [](HDC, int code) -> BOOL {
        EXPECT_EQ(code, 0);
        ++calls;
        return TRUE;
    };
    EXPECT_GT(Escape(dc, SETABORTPROC, 0, reinterpret_cast<const void*>(proc), nullptr), 0);
    const char name[] = "Library";
    EXPECT_GT(Escape(dc, STARTDOC, static_cast<int>(sizeof name - 1), name, nullptr), 0);
    Box(dc);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    Box(dc);
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    // Nothing is drawn before this one, yet it ends a page too, so the blank page counts as the
    // third.
    EXPECT_GT(Escape(dc, NEWFRAME, 0, nullptr, nullptr), 0);
    EXPECT_GT(Escape(dc, ENDDOC, 0, nullptr, nullptr), 0);
    EXPECT_EQ(calls, 3) << "once a page";
    EXPECT_EQ(w16::PrintedPageCount(), 3);
    EXPECT_EQ(PageObjects(Slurp(dir_.file("out.pdf"))), 3);
    EXPECT_EQ(Escape(dc, 999, 0, nullptr, nullptr), 0) << "an escape nobody knows";
    DeleteDC(dc);
}

TEST_F(PrintTest, AJobItsAbortProcedureStopsLeavesNoFileAndRefusesMore) {
    {
        std::ofstream old(dir_.file("out.pdf"));
        old << "an earlier document";
    }
    HDC dc = PrinterDc();
    SetAbortProc(dc, [](HDC, int) -> BOOL { return FALSE; });
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", nullptr};
    ASSERT_GT(StartDoc(dc, &di), 0);
    Box(dc);
    // The procedure answers FALSE at the end of the first page, and the job stays aborted: the
    // later EndPage and EndDoc get the same code.
    EXPECT_EQ(Escape(dc, NEWFRAME, 0, nullptr, nullptr), SP_APPABORT);
    EXPECT_EQ(EndPage(dc), SP_APPABORT);
    EXPECT_EQ(EndDoc(dc), SP_APPABORT);
    EXPECT_EQ(Slurp(dir_.file("out.pdf")), "an earlier document") << "nothing replaced it";
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out.pdf.partial")));
    DeleteDC(dc);
}

TEST_F(PrintTest, AbortDocAndDeletingTheDcCancelTheJob) {
    // The second round leaves out AbortDoc, so DeleteDC meets a job still open and has to cancel
    // it by itself.
    for (bool viaAbortDoc : {true, false}) {
        HDC dc = PrinterDc();
        DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", nullptr};
        ASSERT_GT(StartDoc(dc, &di), 0);
        Box(dc);
        EndPage(dc);
        if (viaAbortDoc) {
            EXPECT_GT(AbortDoc(dc), 0);
        }
        DeleteDC(dc);
        EXPECT_FALSE(std::filesystem::exists(dir_.file("out.pdf")));
        EXPECT_FALSE(std::filesystem::exists(dir_.file("out.pdf.partial")));
    }
}

// Pages are written out while the next ones are drawn; a disk that fills up
// under them still ends the job with an error at a page or at EndDoc, tells
// the failure observer, and leaves the earlier document and the folder as
// they were. A file size limit stands for the full disk.
TEST_F(PrintTest, ADiskThatFillsUpWhilePagesAreWrittenEndsTheJobAndKeepsTheEarlierDocument) {
    {
        std::ofstream old(dir_.file("out.pdf"));
        old << "an earlier document";
    }
    static int failures = 0;
    failures = 0;
    w16::SetPrintFailureObserver([](const std::string&) { ++failures; });
    // Lowers the limit on file size for as long as the object lives. Going over it normally kills
    // the process with SIGXFSZ; with the signal ignored, the write fails with an error instead, as
    // on a full disk.
    struct FileSizeLimit {
        rlimit was{};
        void (*signal)(int) = nullptr;
        explicit FileSizeLimit(rlim_t bytes) {
            getrlimit(RLIMIT_FSIZE, &was);
            // The signal is ignored before the limit drops and restored after the limit is back,
            // so at no moment in between can it end the test run.
            signal = std::signal(SIGXFSZ, SIG_IGN);
            rlimit limit = was;
            // Just the soft limit changes; the hard one stays, or an ordinary process could not
            // raise the limit again.
            limit.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~FileSizeLimit() {
            setrlimit(RLIMIT_FSIZE, &was);
            std::signal(SIGXFSZ, signal);
        }
    };
    HDC dc = PrinterDc();
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", nullptr};
    {
        // The block lifts the limit once the document has ended, before the files are read back
        // and the folder is listed.
        FileSizeLimit limit(4096);
        ASSERT_GT(StartDoc(dc, &di), 0);
        int failedAt = 0;
        // Writing runs beside drawing, so the error may show at a later page than the one that hit
        // the limit, or not until EndDoc. The loop stops at the first page that fails; 400 pages
        // of 20 lines are the upper bound.
        for (int page = 1; page <= 400 && !failedAt; ++page) {
            for (int line = 0; line < 20; ++line) {
                char text[32];
                const int length = std::snprintf(text, sizeof text, "page %d line %d", page, line);
                TextOut(dc, 10, 10 + 15 * line, text, length);
                MoveTo(dc, 5, 20 + 15 * line);
                LineTo(dc, 290, 20 + 15 * line);
            }
            if (EndPage(dc) < 0) failedAt = page;
        }
        if (failedAt) {
            EXPECT_LT(EndDoc(dc), 0) << "the job ended at page " << failedAt;
        } else {
            EXPECT_EQ(EndDoc(dc), SP_ERROR) << "no page failed, so the end of the document must";
        }
    }
    DeleteDC(dc);
    w16::SetPrintFailureObserver(nullptr);
    // Exactly one: EndDoc and DeleteDC after a failed page don't report the failure again.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(Slurp(dir_.file("out.pdf")), "an earlier document");
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"out.pdf"}) << "no temporary file is left";
}

// The job writes under a name of its own: files of the user's beside the
// output, whatever their names, are left as they were.
TEST_F(PrintTest, AJobTouchesNoOtherFileBesideItsOutput) {
    const std::string mine = dir_.file("out.pdf.partial");
    {
        std::ofstream keep(mine);
        keep << "the user's own file";
    }
    auto names = [&] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
            found.insert(entry.path().filename().string());
        return found;
    };
    struct Case {
        const char* what;
        bool finish;
    };
    for (Case c : {Case{"a finished job", true}, Case{"a cancelled job", false}}) {
        SCOPED_TRACE(c.what);
        // Removes the first round's document, so that out.pdf can't be left over when the
        // cancelled job is checked.
        std::filesystem::remove(dir_.file("out.pdf"));
        HDC dc = PrinterDc();
        DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", nullptr};
        ASSERT_GT(StartDoc(dc, &di), 0);
        Box(dc);
        EXPECT_EQ(Slurp(mine), "the user's own file") << "while the job runs";
        if (c.finish) EXPECT_GT(EndDoc(dc), 0);
        else EXPECT_GT(AbortDoc(dc), 0);
        DeleteDC(dc);
        EXPECT_EQ(Slurp(mine), "the user's own file");
        std::set<std::string> expected{"out.pdf.partial"};
        if (c.finish) expected.insert("out.pdf");
        EXPECT_EQ(names(), expected) << "no temporary file is left";
    }
    // The document gets the mode a new file of the user's would get, not a private one.
    const mode_t mask = umask(022);
    std::filesystem::remove(dir_.file("out.pdf"));
    HDC dc = PrinterDc();
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", nullptr};
    ASSERT_GT(StartDoc(dc, &di), 0);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    umask(mask);
    struct stat st {};
    ASSERT_EQ(stat(dir_.file("out.pdf").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// A job killed midway leaves its temporary file; the next job that prints
// into the folder removes it, and never the file of a job still running, in
// this process or another, nor a file of the user's that only looks alike.
TEST_F(PrintTest, AJobRemovesTheTemporaryFilesKilledJobsLeftInItsFolder) {
    auto temporaries = [&](const std::string& prefix) {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) {
            std::string name = entry.path().filename().string();
            if (name.rfind(prefix + ".printing-", 0) == 0) found.insert(name);
        }
        return found;
    };
    // A child process starts a job into name and stops there: killed, or
    // waiting for a byte on the pipe before it ends the job.
    auto startJobInChild = [&](const char* name, bool kill, int* wake) {
        int pipes[2];
        EXPECT_EQ(pipe(pipes), 0);
        pid_t child = fork();
        if (child == 0) {
            // The child gives up its copy of the writing end; otherwise its read would never see
            // the end of the pipe if the parent died.
            close(pipes[1]);
            HDC dc = PrinterDc();
            std::string output = dir_.file(name);
            DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", output.c_str()};
            // _exit skips the exit handlers and static destructors copied from the parent, so the
            // child doesn't finish like a second test program.
            if (StartDoc(dc, &di) <= 0) _exit(1);
            Box(dc);
            EndPage(dc);
            // SIGKILL can't be caught, so no cleanup runs and the temporary file stays behind.
            if (kill) raise(SIGKILL);
            char byte;
            // The read blocks until the parent writes a byte, and EndDoc runs after that. The end
            // of the pipe gives 0 bytes and status 1; status 0 means that the byte came and the
            // document ended.
            _exit(read(pipes[0], &byte, 1) == 1 && EndDoc(dc) > 0 ? 0 : 1);
        }
        close(pipes[0]);
        // A caller that passes wake owns the writing end and has to close it.
        if (wake) *wake = pipes[1];
        else close(pipes[1]);
        return child;
    };
    int status = 0;
    pid_t killed = startJobInChild("killed.pdf", true, nullptr);
    ASSERT_EQ(waitpid(killed, &status, 0), killed);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(temporaries("killed.pdf").size(), 1u) << "the killed job's file is left";
    int wake = -1;
    pid_t running = startJobInChild("running.pdf", false, &wake);
    // The child runs in its own time, so the test looks every 10 ms, 500 times at most, about 5
    // seconds, until the child's file appears.
    for (int i = 0; i < 500 && temporaries("running.pdf").empty(); ++i) usleep(10000);
    ASSERT_EQ(temporaries("running.pdf").size(), 1u);
    const std::string lookalike = dir_.file("notes.printing-2024-draft1");
    {
        std::ofstream keep(lookalike);
        keep << "the user's own file";
    }

    // This job stays open on its own DC while the out.pdf job below runs from start to end, so
    // that job meets one leftover file and two that are still in use.
    HDC ownRunning = PrinterDc();
    std::string ownOutput = dir_.file("own.pdf");
    DOCINFO ownInfo{static_cast<int16_t>(sizeof(DOCINFO)), "Library", ownOutput.c_str()};
    ASSERT_GT(StartDoc(ownRunning, &ownInfo), 0);
    HDC dc = PrinterDc();
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", nullptr};
    ASSERT_GT(StartDoc(dc, &di), 0);
    Box(dc);
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);

    EXPECT_TRUE(temporaries("killed.pdf").empty()) << "the killed job's file is gone";
    EXPECT_EQ(temporaries("running.pdf").size(), 1u) << "another process's running job keeps its file";
    EXPECT_EQ(temporaries("own.pdf").size(), 1u) << "this process's running job keeps its file";
    EXPECT_EQ(Slurp(lookalike), "the user's own file");
    EXPECT_GT(EndDoc(ownRunning), 0);
    DeleteDC(ownRunning);
    ASSERT_EQ(write(wake, "x", 1), 1);
    close(wake);
    ASSERT_EQ(waitpid(running, &status, 0), running);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (const char* name : {"out.pdf", "own.pdf", "running.pdf"}) {
        EXPECT_EQ(Slurp(dir_.file(name)).rfind("%PDF-", 0), 0u) << name;
        EXPECT_TRUE(temporaries(name).empty()) << name;
    }
}

// The page as poppler draws it at the printer's resolution: one grey byte a pixel, rows from the top.
struct GreyPage {
    int width = 0, height = 0;
    std::string pixels;
    // Rows follow each other without gaps, so pixel (x, y) is at y * width + x. The cast makes
    // white 255 and not a negative char. Nothing checks the range, so callers stay inside width
    // and height.
    int At(int x, int y) const { return static_cast<unsigned char>(pixels[static_cast<size_t>(y) * width + x]); }
};

GreyPage RenderPage(const std::string& pdf, int dpi, const std::string& dir) {
    GreyPage page;
    std::string stem = dir + "/page";
    std::string command = "pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " '" + pdf + "' '" + stem + "'";
    // An empty page, width 0, stands for a failure here and below; callers find it by checking the
    // width.
    if (std::system(command.c_str()) != 0) return page;
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> page.width >> page.height >> maxValue;
    // Takes the single whitespace byte between the header and the pixels, which >> leaves in the
    // stream. Without this the picture would be shifted by one pixel.
    in.get();
    page.pixels.assign(static_cast<size_t>(page.width) * page.height, '\0');
    in.read(page.pixels.data(), static_cast<std::streamsize>(page.pixels.size()));
    if (magic != "P5" || !in) page = GreyPage{};
    return page;
}

// Text goes into the PDF as text, yet stays inside the rectangle that clips it,
// where the bitmap font's cells put it.
TEST_F(PrintTest, ClippedTextStaysInsideItsRectangle) {
    if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "poppler-utils is not installed";
    HDC dc = PrinterDc();
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Clipped", nullptr};
    ASSERT_GT(StartDoc(dc, &di), 0);
    RECT cell{20, 20, 60, 60};
    ExtTextOut(dc, 20, 20, ETO_CLIPPED, &cell, "WWWWWWWWWWWW", 12, nullptr);
    ExtTextOut(dc, 20, 100, 0, nullptr, "WWWWWWWWWWWW", 12, nullptr);
    const int width = LOWORD(GetTextExtent(dc, "WWWWWWWWWWWW", 12));
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::string pdf = Slurp(dir_.file("out.pdf"));
    EXPECT_NE(pdf.find("FontFile"), std::string::npos) << "a font is embedded";
    GreyPage page = RenderPage(dir_.file("out.pdf"), 100, dir_.path());
    ASSERT_EQ(page.width, 300);
    auto inkBetween = [&](int left, int right, int top, int bottom) {
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) dark += page.At(x, y) < 128;
        return dark;
    };
    EXPECT_GT(inkBetween(20, 60, 20, 40), 0) << "the text inside its cell";
    // Starts two pixels past the cell's right edge at 60, leaving the pixels right at the edge out
    // of the check.
    EXPECT_EQ(inkBetween(62, 300, 10, 60), 0) << "nothing past the cell";
    // Unclipped, the line ends where the font measured it.
    EXPECT_GT(inkBetween(20 + width - 8, 20 + width, 100, 112), 0);
    EXPECT_EQ(inkBetween(20 + width + 2, 300, 95, 115), 0);
}

// Pictures go into the PDF at their own size however fine the printer, and
// one picture printed again is the same image, while another is its own.
TEST_F(PrintTest, PicturesArePrintedAtTheirOwnResolution) {
    if (std::system("command -v pdftoppm >/dev/null") != 0) GTEST_SKIP() << "poppler-utils is not installed";
    struct Colour {
        uint8_t blue, green, red;
    };
    auto picture = [](Colour c, std::vector<uint8_t>* bits, BITMAPINFO* info) {
        *info = BITMAPINFO{};
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = 4;
        // A negative height means rows from the top down. Each row is 4 * 3 = 12 bytes, a multiple
        // of 4, so it needs no padding.
        info->bmiHeader.biHeight = -2;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = 24;
        info->bmiHeader.biCompression = BI_RGB;
        bits->clear();
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 4; ++x) bits->insert(bits->end(), {c.blue, c.green, c.red});
    };
    HDC dc = PrinterDc();
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Pictures", nullptr};
    ASSERT_GT(StartDoc(dc, &di), 0);
    const Colour colours[] = {{0, 0, 255}, {0, 255, 0}, {0, 0, 255}, {255, 0, 0}};
    std::vector<uint8_t> bits;
    BITMAPINFO info;
    for (int i = 0; i < 4; ++i) {
        // Overwrites the same buffer for each picture, so the job must have taken the pixels
        // before StretchDIBits returns.
        picture(colours[i], &bits, &info);
        EXPECT_EQ(StretchDIBits(dc, 10 + 60 * i, 10, 40, 40, 0, 0, 4, 2, bits.data(), &info, DIB_RGB_COLORS, SRCCOPY), 40);
    }
    EXPECT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    std::string pdf = Slurp(dir_.file("out.pdf"));
    std::regex image("/Subtype\\s*/Image");
    // Four pictures but three images: the third has the same pixels as the first and uses its
    // image again.
    EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), image), std::sregex_iterator()), 3)
        << "red, green and blue, each once";
    GreyPage page = RenderPage(dir_.file("out.pdf"), 100, dir_.path());
    ASSERT_EQ(page.width, 300);
    // Grey is 0.299 red + 0.587 green + 0.114 blue, so 255 of one colour gives about 76, 150 or
    // 29.
    const int grey[] = {76, 150, 76, 29};  // red, green, red, blue as grey
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(page.At(30 + 60 * i, 30), grey[i], 3) << "picture " << i;
    EXPECT_EQ(page.At(5, 30), 255) << "paper around them";
}

TEST_F(PrintTest, TheDocumentsOwnOutputPathWins) {
    HDC dc = PrinterDc();
    std::string path = dir_.file("chosen.pdf");
    DOCINFO di{static_cast<int16_t>(sizeof(DOCINFO)), "Library", path.c_str()};
    ASSERT_GT(StartDoc(dc, &di), 0);
    EXPECT_GT(EndDoc(dc), 0);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(std::filesystem::exists(dir_.file("out.pdf")));
    EXPECT_EQ(w16::PrintedPageCount(), 1) << "an empty document still has its page";
    // A folder that does not exist fails the start of the job.
    DOCINFO bad{static_cast<int16_t>(sizeof(DOCINFO)), "Library", "/nonexistent/dir/x.pdf"};
    EXPECT_EQ(StartDoc(dc, &bad), SP_ERROR);
    DeleteDC(dc);
}

TEST_F(PrintTest, ACancelledPrintDialogGivesNoDcAndKeepsTheSetupItWasGiven) {
    w16::PrinterSettings p = w16::Printer();
    p.cancelDialog = true;
    w16::SetPrinter(p);
    // The test owns this block; the dialog must hand the same one back and not free it, cancelled
    // or not.
    HGLOBAL mode = GlobalAlloc(GMEM_MOVEABLE, 16);
    PRINTDLG pd{};
    pd.Flags = PD_RETURNDC;
    pd.hDevMode = mode;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, 0);
    EXPECT_EQ(pd.hDevMode, mode);
    EXPECT_EQ(pd.hDevNames, 0);
    p.cancelDialog = false;
    w16::SetPrinter(p);
    // The same structure, now accepted: the dialog keeps the given hDevMode and allocates the
    // missing hDevNames, which the test then frees.
    ASSERT_TRUE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDevMode, mode) << "a given block is kept";
    ASSERT_NE(pd.hDevNames, 0);
    const char* names = static_cast<const char*>(GlobalLock(pd.hDevNames));
    WORD output;
    // DEVNAMES starts with word offsets to the driver, device and output names, so the output's
    // offset is at byte 4. It counts from the start of the block, hence names + output.
    std::memcpy(&output, names + 4, 2);
    EXPECT_EQ(std::string(names + output), dir_.file("out.pdf"));
    GlobalUnlock(pd.hDevNames);
    DeleteDC(pd.hDC);
    GlobalFree(pd.hDevNames);
    GlobalFree(mode);
}

}  // namespace
