// Printing 999 rows into a PDF against drawing the same 999 rows with the
// same row renderer on the screen, both reported per row; the time a page
// takes at 300 dpi against 72 dpi; and the peak memory of kvhost print at the
// largest page and resolution it accepts against kvhost list of the same
// library.
#include "bench_ratio.h"
#include "row_library.h"

#include "base/window_instance.h"
#include "core/entry_points.h"
#include "model/item_list.h"
#include "render/printing.h"
#include "render/row_renderer.h"
#include "resources/control_ids.h"
#include "support/linked_module.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Opens one library window in a headless host and sends its rows through two paths: PrintItemList
// to a PDF, and DrawItemRow straight to the list box. The global session carries the window and
// the library path from StartSession to the benchmarks and to PrintMemory, which runs kvhost as a
// child process on the same library file. main must therefore call PrintMemory before it removes
// the session directory.
constexpr int kRows = 999;

struct Session {
    std::string dir;
    std::string library;
    HWND window = 0;
    int pages = 0;
};
Session session;

bool StartSession() {
    session.dir = (std::filesystem::temp_directory_path() / "hproj-bench-print").string();
    std::filesystem::create_directories(session.dir);
    kv::HostOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    if (!kv::StartHost(options) || !LoadModuleCode()) return false;

    kv::AviSpec avi;
    avi.width = 160;
    avi.height = 120;
    avi.frameCount = 30;
    avi.withSound = true;
    std::string media = session.dir + "/clip.avi";
    if (!kv::WriteAviFile(media, avi)) return false;
    kv::LibraryDescription library = RowLibrary(media, 600, kRows, "a comment", "another", "third");
    std::string path = session.dir + "/rows.lib";
    if (!kv::WriteLibraryFile(path, library)) return false;
    session.library = path;
    kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &session.window);
    if (!session.window) return false;
    HostExtent frame = HostGetFrameExtra(session.window);
    HostSetWindowSize(session.window, static_cast<int16_t>(frame.width + 560),
                      static_cast<int16_t>(frame.height + 600));
    w16::PumpMessages();

    w16::PrinterSettings printer;
    // Only the path matters here: BM_PrintRows starts from these settings and replaces the
    // resolution and the page size for each run.
    printer.outputPath = session.dir + "/rows.pdf";
    w16::SetPrinter(printer);
    return true;
}

// Prints the 999 rows on letter pages at a resolution (dpi, the argument).
void BM_PrintRows(benchmark::State& state) {
    WindowInstance* instance = GetInstance(session.window);
    w16::PrinterSettings printer = w16::Printer();
    const int dpi = static_cast<int>(state.range(0));
    printer.dpi = dpi;
    // Points become pixels, multiplied before the integer division: at 300 dpi 612 * 300 / 72 =
    // 2550, while 300 / 72 first would be cut to 4 and give 2448.
    printer.pageWidth = 612 * dpi / 72;
    printer.pageHeight = 792 * dpi / 72;
    w16::SetPrinter(printer);
    for (auto _ : state) {
        w16::ScriptDialog(kPrintProgressDialog, {});
        PrintItemList(session.window, instance);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["pages"] = w16::PrintedPageCount();
    session.pages = w16::PrintedPageCount();
}

void BM_PaintRows(benchmark::State& state) {
    WindowInstance* instance = GetInstance(session.window);
    HWND listBox = GetDlgItem(session.window, kListBoxId);
    RECT client;
    GetClientRect(listBox, &client);
    for (auto _ : state) {
        HDC dc = GetDC(listBox);
        RECT row{0, 0, client.right, instance->rowHeight};
        for (int16_t i = 0; i < kRows; ++i) {
            ListItem item;
            ReadRecord(instance->items, i, &item);
            DrawItemRow(session.window, dc, item, row, instance, true, false);
            OffsetRect(&row, 0, instance->rowHeight);
            // Once the next row would not fit whole, drawing starts over at the top: with a client
            // height of 600 and rows of 90, the sixth row ends at 540 and the seventh goes back to
            // 0. The 999 rows thus land inside the window instead of being clipped away below it.
            if (row.bottom > client.bottom) OffsetRect(&row, 0, -row.top);
        }
        ReleaseDC(listBox, dc);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

// Each argument becomes part of the name, as in BM_PrintRows/72, which main uses to look up the
// times.
BENCHMARK(BM_PrintRows)->Arg(72)->Arg(300)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRows)->Unit(benchmark::kMillisecond);

// Runs kvhost of this build with args; its peak resident memory in KiB, or -1 when it failed.
long PeakKilobytes(const std::string& bindir, std::vector<std::string> args) {
    std::string program = bindir + "/kvhost";
    args.insert(args.begin(), program);
    // Text still buffered at the fork would be copied into the child and written a second time
    // when freopen flushes it.
    std::fflush(stdout);
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        if (!freopen("/dev/null", "w", stdout)) _exit(127);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream flushes copied
        // from the parent, and the 127 makes the parent return -1.
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so an earlier, larger run does not raise a later
    // figure.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return usage.ru_maxrss;
}

void PrintMemory(const char* argv0) {
    std::string bindir = std::filesystem::path(argv0).parent_path().string();
    // A program name without a directory leaves the parent path empty; kvhost is then looked for
    // in the current directory.
    if (bindir.empty()) bindir = ".";
    std::string pdf = session.dir + "/memory.pdf";
    long list = PeakKilobytes(bindir, {"list", session.library});
    long letter = PeakKilobytes(bindir, {"print", "--dpi", "1200", session.library, "--pdf", pdf});
    // 14400 points at 1200 dpi make 14400 * 1200 / 72 = 240,000 pixels a side, against 10,200 by
    // 13,200 for letter.
    long largest = PeakKilobytes(bindir, {"print", "--page", "14400x14400", "--dpi", "1200", session.library, "--pdf", pdf});
    // PeakKilobytes gives -1 for a failed run; leaving here also keeps list from being 0 in the
    // division below.
    if (list <= 0 || letter <= 0 || largest <= 0) {
        std::printf("print memory: kvhost could not be run from %s\n", bindir.c_str());
        return;
    }
    std::printf("peak memory: kvhost list %.1f MiB; print letter at 1200 dpi %.1f MiB; print 14400x14400 points at "
                "1200 dpi %.1f MiB\n", list / 1024.0, letter / 1024.0, largest / 1024.0);
    std::printf("ratio print memory, largest page at 1200 dpi / kvhost list: %.2f\n", double(largest) / list);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!StartSession()) {
        std::fprintf(stderr, "bench_print: the session could not start\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (double print = reporter.Seconds("BM_PrintRows/72")) std::printf("print: %.1f us a row\n", print * 1e6 / kRows);
    if (double paint = reporter.Seconds("BM_PaintRows")) std::printf("screen: %.1f us a row\n", paint * 1e6 / kRows);
    reporter.PrintRatio("print 999 rows to PDF / paint them on the screen", "BM_PrintRows/72", "BM_PaintRows");
    // Whole runs of 999 rows are compared, not divided by their page counts.
    reporter.PrintRatio("print a page at 300 dpi / at 72 dpi", "BM_PrintRows/300", "BM_PrintRows/72");
    PrintMemory(argv[0]);
    HostCloseWindow(session.window);
    kv::StopHost();
    std::error_code ec;
    std::filesystem::remove_all(session.dir, ec);
    benchmark::Shutdown();
    return 0;
}
