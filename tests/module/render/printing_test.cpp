// Printing a list: the page geometry (in 1/72 inch), rows per page, the
// title on every page, the frames, progress and Cancel, the printer setup
// kept by the host, and failures to write the document.
#include "support/edit_fixture.h"

#include "render/printing.h"
#include "resources/control_ids.h"

#include <kelvarin/host.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

namespace {

struct Rect {
    int left, top, right, bottom;
    bool operator==(const Rect&) const = default;
};

// What the job drew on the printer DC, read from the draw journal.
struct PrintedJob {
    std::vector<Rect> frames;
    std::vector<Rect> titles;
    int rows = 0;  // clip names drawn
};

// Finds the printer's device context first, as the one that sets map mode 7, and from then on
// counts only what is drawn on it. Drawing on windows lands in the same journal and has to be left
// out.
PrintedJob ReadJournal(const std::string& namePrefix) {
    PrintedJob job;
    std::string printer;
    const std::regex mapping(R"(SetMapMode\(dc=(\d+), 7\))");
    const std::regex frame(R"(FrameRect\(dc=(\d+), (-?\d+),(-?\d+),(-?\d+),(-?\d+), brush=\d+\))");
    // Only text drawn with a rectangle matches. That is how titles are told from the row names,
    // which are found by their prefix.
    const std::regex title(R"(ExtTextOut\(dc=(\d+), -?\d+, -?\d+, ".*", rect=(-?\d+),(-?\d+),(-?\d+),(-?\d+)\))");
    for (const std::string& line : w16::DrawJournal()) {
        std::smatch m;
        // Only the first match sets the printer, so a later change of map mode cannot switch to
        // another context halfway through.
        if (printer.empty() && std::regex_search(line, m, mapping)) printer = m[1];
        if (printer.empty()) continue;
        if (std::regex_search(line, m, frame) && m[1] == printer) {
            job.frames.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
        } else if (std::regex_search(line, m, title) && m[1] == printer) {
            job.titles.push_back({std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
        } else if (line.find("dc=" + printer + ",") != std::string::npos &&
                   line.find("\"" + namePrefix) != std::string::npos) {
            // The comma in the search text keeps context 1 from matching 12, and the opening quote
            // ties the prefix to the start of the drawn text.
            ++job.rows;
        }
    }
    return job;
}

class PrintingTest : public EditTest {
protected:
    void SetUp() override {
        EditTest::SetUp();
        pdf_ = dir_.file("list.pdf");
    }
    void TearDown() override {
        // The journal is shared by the whole process, so it is switched off and emptied here, even
        // when a test ended early.
        w16::EnableDrawJournal(false);
        w16::ClearDrawJournal();
        EditTest::TearDown();
    }
    // Starts from default settings each time, so nothing from an earlier call remains, such as a
    // cancelled dialog. Width and height are in device pixels; without a path the job goes to
    // pdf_.
    void SetPrinter(int width, int height, int dpi, const std::string& path = "") {
        w16::PrinterSettings settings;
        settings.pageWidth = width;
        settings.pageHeight = height;
        settings.dpi = dpi;
        settings.outputPath = path.empty() ? pdf_ : path;
        w16::SetPrinter(settings);
    }
    // A library window of n clips named row000, row001, ... with a list box client width.
    HWND ListOf(int n, int width) {
        HWND window = OpenLibrary();
        SetClientSize(window, width, 300);
        AppendMany(Instance(window)->items, n, "row");
        Refill(window);
        return window;
    }
    // Prints as a person who lets the job run, unless the test scripted the progress dialog.
    PrintedJob Print(HWND window) {
        if (w16::PendingDialogScripts(kPrintProgressDialog) == 0) w16::ScriptDialog(kPrintProgressDialog, {});
        // Emptied before it is switched on, so that ReadJournal sees this one job and takes its
        // context for the printer.
        w16::ClearDrawJournal();
        w16::EnableDrawJournal(true);
        PrintItemList(window, Instance(window));
        w16::EnableDrawJournal(false);
        return ReadJournal("row");
    }
    // Read from the list box itself, because its client width need not equal the width the window
    // was asked for.
    int ListWidth(HWND window) {
        RECT r;
        GetClientRect(ListBox(window), &r);
        return r.right;
    }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }

    std::string pdf_;
};

struct GeometryCase {
    const char* what;
    int pageWidth, pageHeight, dpi;  // device pixels
    int clientWidth;
    int rows;
};

// Works out the page layout independently of the printing code and then compares pages, frames and
// titles with it.
TEST_F(PrintingTest, PagesHoldTheRowsThatFitBetweenTheMargins) {
    const GeometryCase cases[] = {
        {"narrow list, letter", 612, 792, 72, 400, 25},
        {"wide list scaled down to the page's width", 612, 792, 72, 900, 30},
        {"wide list at a higher resolution", 1275, 1650, 150, 900, 30},
        {"twice the resolution, same page in points", 1224, 1584, 144, 400, 25},
        {"short page: one row a page", 612, 200, 72, 300, 3},
    };
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetPrinter(c.pageWidth, c.pageHeight, c.dpi);
        HWND window = ListOf(c.rows, c.clientWidth);
        const int height = Instance(window)->rowHeight;
        // From device pixels to 1/72 inch: 1275 pixels at 150 dpi are 1275 * 72 / 150 = 612, the
        // same page as in the first case.
        int pageWidth = c.pageWidth * 72 / c.dpi;
        int pageHeight = c.pageHeight * 72 / c.dpi;
        if (ListWidth(window) > pageWidth) {
            // The page is made as wide as the list, in units larger than points.
            pageWidth = ListWidth(window);
            // The height grows by the same factor as the width, so the page keeps its shape. For a
            // list box 900 wide on a page of 612 x 792 it becomes 792 * 900 / 612, rounded to
            // 1165, and more rows fit on a page.
            pageHeight = static_cast<int>(std::lround(double(c.pageHeight) * pageWidth / c.pageWidth));
        }
        const int width = std::min(ListWidth(window), pageWidth);
        // The list is centred: at a width of 400 on 612 it starts at 106. A list that had the page
        // widened for it starts at 0.
        const int left = (pageWidth - width) / 2;
        // 80 is the top and the bottom margin of 40 each. Only whole rows count, so the division
        // drops the rest.
        const int perPage = (pageHeight - 80) / height;
        // A page that holds no row would make the next line divide by zero.
        ASSERT_GT(perPage, 0);
        // Rounded up, so a last page that is only partly filled counts: 25 rows at 10 a page would
        // be (25 + 9) / 10 = 3 pages.
        const int pages = (c.rows + perPage - 1) / perPage;

        PrintedJob job = Print(window);
        EXPECT_EQ(w16::PrintedPageCount(), pages);
        EXPECT_TRUE(Exists(pdf_));
        EXPECT_EQ(job.rows, c.rows);
        ASSERT_EQ(job.frames.size(), static_cast<size_t>(pages));
        ASSERT_EQ(job.titles.size(), static_cast<size_t>(pages));
        for (int p = 0; p < pages; ++p) {
            // The last page may hold fewer rows, and its frame must end below the last of them and
            // not at the bottom margin.
            int onPage = std::min(perPage, c.rows - p * perPage);
            EXPECT_EQ(job.frames[p], (Rect{left, 40, left + width, 40 + onPage * height})) << "page " << p;
            EXPECT_LE(job.frames[p].bottom, pageHeight - 40);
            // The title centred, its bottom on the top margin.
            const Rect& t = job.titles[p];
            EXPECT_EQ(t.bottom, 40);
            EXPECT_GT(t.bottom - t.top, 0);
            // left + right is twice the centre, which avoids halves; an odd difference between
            // page and title width leaves a deviation of 1.
            EXPECT_LE(std::abs((t.left + t.right) - pageWidth), 1);
        }
        EXPECT_EQ(job.frames[0].right - job.frames[0].left, ListWidth(window)) << "never cut";
        HostCloseWindow(window);
        // Removed so that the check for the file in the next case cannot be met by the document of
        // this one.
        std::filesystem::remove(pdf_);
    }
}

// A frame goes round rows, so a page without rows has none; the page, its title and the document
// must still be there.
TEST_F(PrintingTest, AnEmptyListPrintsOnePageWithItsTitle) {
    SetPrinter(612, 792, 72);
    HWND window = OpenLibrary();
    PrintedJob job = Print(window);
    EXPECT_EQ(w16::PrintedPageCount(), 1);
    EXPECT_EQ(job.titles.size(), 1u);
    EXPECT_TRUE(job.frames.empty());
    EXPECT_TRUE(Exists(pdf_));
}

TEST_F(PrintingTest, ProgressEndsAtOneHundred) {
    SetPrinter(612, 792, 72);
    HWND window = ListOf(7, 400);
    std::vector<std::string> seen;
    std::vector<w16::DialogAction> script;
    // More steps than the seven rows need. Each reads the text that is showing, and only a changed
    // text is noted, so the number of steps per row does not matter.
    for (int i = 0; i < 100; ++i) {
        script.push_back(w16::CallAction([&](HWND d) {
            char text[32] = {};
            GetDlgItemText(d, kPrintProgressText, text, sizeof text);
            // A picture of the dialog is saved partway through the job, once three different texts
            // have been noted.
            if (seen.size() == 3) {
                std::filesystem::create_directories(BuildTreePath("pictures"));
                UpdateWindow(d);
                w16::SaveWindowPng(d, BuildTreePath("pictures/print_progress.png"));
            }
            if (seen.empty() || seen.back() != text) seen.push_back(text);
        }));
    }
    w16::ScriptDialog(kPrintProgressDialog, script);
    Print(window);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), "100%");
    // 1 * 100 / 7 is 14 in whole numbers.
    EXPECT_EQ(seen.front(), "14%");  // after the first of seven rows
    EXPECT_EQ(w16::PrintedPageCount(), 1);
}

TEST_F(PrintingTest, CancelStopsAfterTheCurrentRowWithoutEndingTheDocument) {
    SetPrinter(612, 792, 72);
    {
        // The block closes the stream, so the text is on disk before the job starts.
        std::ofstream earlier(pdf_);
        earlier << "earlier";
    }
    HWND window = ListOf(40, 400);
    // Cancel is pressed while the progress of some row r shows; no row after r is printed.
    std::string shown;
    w16::ScriptDialog(kPrintProgressDialog, {w16::WaitAction(2), w16::CallAction([&](HWND d) {
                                         char text[32] = {};
                                         GetDlgItemText(d, kPrintProgressText, text, sizeof text);
                                         shown = text;
                                         HWND cancel = GetDlgItem(d, IDCANCEL);
                                         // This is the message a dialog gets from its button when
                                         // the button is clicked, so the cancel takes the same way
                                         // as a real one.
                                         SendMessage(d, WM_COMMAND, IDCANCEL, MAKELPARAM(cancel, BN_CLICKED));
                                     })});
    // The count is compared with its own earlier value, because a cancelled job must leave it as
    // it was.
    int pagesBefore = w16::PrintedPageCount();
    PrintedJob job = Print(window);
    ASSERT_GT(job.rows, 0);
    EXPECT_LT(job.rows, 40);
    // The text showing at the cancel must belong to the last row drawn: after 3 of 40 rows it
    // would be 3 * 100 / 40 = 7, thus "7%". One more row printed after the cancel would break the
    // match.
    EXPECT_EQ(shown, std::to_string(job.rows * 100 / 40) + "%");
    EXPECT_EQ(w16::PrintedPageCount(), pagesBefore);
    std::ifstream earlier(pdf_);
    std::string text;
    earlier >> text;
    // The document is written only when the job ends properly, so a cancelled one must leave an
    // earlier file of that name unchanged and no partial file beside it.
    EXPECT_EQ(text, "earlier");
    EXPECT_FALSE(Exists(pdf_ + ".partial"));
}

TEST_F(PrintingTest, ThePrinterSetupStaysWithTheHost) {
    SetPrinter(612, 792, 72);
    HWND window = ListOf(2, 300);
    HostGlobals* globals = HostGetGlobals();
    // Still zero, so the handles found after the first job were stored by that job.
    EXPECT_EQ(globals->printerDevMode, 0);
    Print(window);
    HGLOBAL devMode = globals->printerDevMode;
    HGLOBAL devNames = globals->printerDevNames;
    EXPECT_NE(devMode, 0);
    EXPECT_NE(devNames, 0);
    // A cancelled print dialog still hands the setup back.
    w16::PrinterSettings cancelled = w16::Printer();
    cancelled.cancelDialog = true;
    w16::SetPrinter(cancelled);
    // The first job's document has to go, or the check below could not tell whether the cancelled
    // job wrote one.
    std::filesystem::remove(pdf_);
    Print(window);
    EXPECT_FALSE(Exists(pdf_));
    // The same handles as before are expected, so the setup was neither dropped nor exchanged by
    // the cancelled dialog.
    EXPECT_EQ(globals->printerDevMode, devMode);
    EXPECT_EQ(globals->printerDevNames, devNames);
}

TEST_F(PrintingTest, ADocumentThatCannotBeWrittenIsReported) {
    struct FailureCase {
        const char* what;
        std::string path;
    };
    // A folder under the document's name: the path itself is reachable, but no file can be put
    // there.
    std::filesystem::create_directories(dir_.file("taken.pdf"));
    const FailureCase cases[] = {
        {"no such folder", dir_.file("missing/list.pdf")},
        {"a folder holds the name", dir_.file("taken.pdf")},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetPrinter(612, 792, 72, c.path);
        HWND window = ListOf(3, 300);
        // The answer has to be ready before Print, because the alert comes up while that call is
        // running.
        AnswerAlert(1, false);
        kv::ClearJournal();
        Print(window);
        // Exactly one report for each failed job; the journal was cleared just before, so alerts
        // of the previous case are not counted.
        EXPECT_EQ(Alerts(kAlertStrings, kAlertPrintNotWritten), 1);
        EXPECT_FALSE(Exists(c.path + ".partial"));
        HostCloseWindow(window);
    }
    // The failed job must not have removed or replaced the folder that stood in its way.
    EXPECT_TRUE(std::filesystem::is_directory(dir_.file("taken.pdf")));
}

}  // namespace
