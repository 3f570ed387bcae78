// Printing 999 rows into a PDF against drawing the same 999 rows with the
// same row renderer on the screen; both reported per row.
#include "bench_ratio.h"
#include "row_library.h"

#include "base/window_instance.h"
#include "core/entry_points.h"
#include "model/item_list.h"
#include "render/printing.h"
#include "render/row_renderer.h"
#include "support/linked_module.h"

#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// The library, the paint loop and the per-row division all use this count, so both benchmarks
// handle the same number of rows in one iteration.
constexpr int kRows = 999;
constexpr int kProgressDialog = 1027;

// Set up once by StartSession; both benchmarks then work on this one window and its record list.
struct Session {
    std::string dir;
    HWND window = 0;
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
    kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &session.window);
    if (!session.window) return false;
    // Adding the frame's extra makes 560 by 600 the size of the client area, not of the whole
    // window.
    HostExtent frame = HostGetFrameExtra(session.window);
    HostSetWindowSize(session.window, static_cast<int16_t>(frame.width + 560),
                      static_cast<int16_t>(frame.height + 600));
    w16::PumpMessages();

    w16::PrinterSettings printer;
    // The PDF goes into the session directory, so the cleanup at the end of main removes it too.
    printer.outputPath = session.dir + "/rows.pdf";
    w16::SetPrinter(printer);
    return true;
}

void BM_PrintRows(benchmark::State& state) {
    WindowInstance* instance = GetInstance(session.window);
    for (auto _ : state) {
        // Set before each print and not once ahead of the loop, so that every PrintItemList call
        // is preceded by its own script.
        w16::ScriptDialog(kProgressDialog, {});
        PrintItemList(session.window, instance);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
    state.counters["pages"] = w16::PrintedPageCount();
}

// Reads and draws all the records directly through DrawItemRow, without the list box's own
// painting, so the row renderer is what gets compared with printing.
void BM_PaintRows(benchmark::State& state) {
    WindowInstance* instance = GetInstance(session.window);
    HWND listBox = GetDlgItem(session.window, 1);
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
            // Returns to the top as soon as the next row would not fit whole, because drawing
            // outside the client area is clipped and would cost less. With a client height of 600
            // and rows of 70, eight rows are drawn at tops 0 to 490; the ninth would end at 630,
            // so it is moved to 0.
            if (row.bottom > client.bottom) OffsetRect(&row, 0, -row.top);
        }
        ReleaseDC(listBox, dc);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}

BENCHMARK(BM_PrintRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintRows)->Unit(benchmark::kMillisecond);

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
    // One iteration covers all the rows, hence the division: 0.04995 seconds comes out as 50.0 us
    // a row.
    if (double print = reporter.Seconds("BM_PrintRows")) std::printf("print: %.1f us a row\n", print * 1e6 / kRows);
    if (double paint = reporter.Seconds("BM_PaintRows")) std::printf("screen: %.1f us a row\n", paint * 1e6 / kRows);
    // Both iterations handle the same 999 rows, so the ratio of whole iterations is also the ratio
    // per row.
    reporter.PrintRatio("print 999 rows to PDF / paint them on the screen", "BM_PrintRows", "BM_PaintRows");
    // The window is closed while the host still runs, and the directory is removed only after the
    // host has stopped.
    HostCloseWindow(session.window);
    kv::StopHost();
    std::error_code ec;
    std::filesystem::remove_all(session.dir, ec);
    benchmark::Shutdown();
    return 0;
}
