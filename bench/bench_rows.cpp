// The per-row and per-clip costs of the list box and of adding, at two sizes
// each, to show that they grow linearly: Select All and Find All (every row
// found) on a library of 1,000 and of 32,767 rows; clips added by host
// message 14 and by AddClipToWindow to a window that already holds 2,000 and
// 20,000 clips.
#include "base/window_instance.h"
#include "layout/layout.h"
#include "edits/adding.h"
#include "dialogs/find_dialog.h"
#include "model/item_list.h"
#include "resources/control_ids.h"
#include "row_library.h"
#include "support/linked_module.h"
#include "view/selection.h"

#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <kelvarin/messages.h>
#include <win16/dialog_driver.h>
#include <win16/headless.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

// Measures how the cost per item changes with the amount of data, each operation at two sizes.
// StartSession opens four windows, two from library files and two filled by messages, and the
// global session keeps them under the sizes that the benchmarks get as arguments. The selecting
// benchmarks bring their window back to no selection before each iteration, while the adding ones
// leave their clips in, so later runs meet a fuller window. PrintPerItem then looks the times up
// by benchmark name and divides them down to one item.
constexpr int kFewRows = 1000;
constexpr int kManyRows = 32767;
constexpr int kFewClips = 2000;
constexpr int kManyClips = 20000;
// Both adding benchmarks share the windows, and each adds 5 * 200 clips: in a full run without
// repetitions BM_AddClipToWindow starts with 3,000 clips in the window listed under 2,000.
constexpr int kAddedPerRun = 200;

struct Session {
    std::string dir;
    std::string media;
    std::map<int, HWND> rows;    // library windows by row count
    std::map<int, HWND> adding;  // windows clips are added to, by clips held
    ClipId clip = 0;             // the clip every row and every added clip is of
};
Session session;

HWND OpenLibrary(int rows) {
    kv::LibraryDescription library = RowLibrary(session.media, 600, rows, "a comment", "another", "third");
    std::string path = session.dir + "/rows" + std::to_string(rows) + ".lib";
    if (!kv::WriteLibraryFile(path, library)) return 0;
    HWND window = 0;
    kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &window);
    if (!window) return 0;
    HostExtent frame = HostGetFrameExtra(window);
    HostSetWindowSize(window, static_cast<int16_t>(frame.width + 600), static_cast<int16_t>(frame.height + 500));
    HostSelectWindow(window);
    w16::PumpMessages();
    return window;
}

ClipId NewClip() {
    FileRef file = HostOpenFileRef(session.media.c_str(), 0, 0, kTypeAVIV);
    int32_t markers[12];
    for (int32_t& m : markers) m = -1;
    markers[0] = 0;
    markers[1] = 600;
    return HostCreateClip(file, markers);
}

// Adds one new clip by message 14, as the host does when it hands the window a clip.
void AddByMessage(HWND window) {
    ClipId clip = NewClip();
    HandlerMessage message{kMsgAddClip, clip, 0, 0, 0};
    HostSendWindowRecordMessage(window, &message);
    // Drops the reference that NewClip gave, so what the window keeps must rest on one of its own.
    HostDisposeClip(clip);
}

bool StartSession() {
    session.dir = (std::filesystem::temp_directory_path() / "hproj-bench-rows").string();
    std::filesystem::create_directories(session.dir);
    kv::HostOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    if (!kv::StartHost(options) || !LoadModuleCode()) return false;
    kv::AviSpec avi;
    avi.width = 32;
    avi.height = 24;
    avi.frameCount = 3;
    session.media = session.dir + "/clip.avi";
    if (!kv::WriteAviFile(session.media, avi)) return false;
    for (int rows : {kFewRows, kManyRows}) {
        session.rows[rows] = OpenLibrary(rows);
        if (!session.rows[rows]) return false;
    }
    for (int clips : {kFewClips, kManyClips}) {
        HWND window = 0;
        kv::OpenModuleWindow(kTypeLIBR, nullptr, &window);
        if (!window) return false;
        // The filling takes the same path as BM_AddByMessage, untimed, and the journal is cleared
        // afterwards so that its records do not carry over into the measurements.
        for (int i = 0; i < clips; ++i) AddByMessage(window);
        w16::PumpMessages();
        kv::ClearJournal();
        session.adding[clips] = window;
    }
    return true;
}

void EndSession() {
    for (auto& [n, w] : session.rows) HostCloseWindow(w);
    for (auto& [n, w] : session.adding) HostCloseWindow(w);
    kv::StopHost();
    std::error_code ec;
    std::filesystem::remove_all(session.dir, ec);
}

void Deselect(HWND window) {
    // Index -1 addresses every row at once. ReadRowSelection is then called to bring the change
    // over to the items.
    SendMessage(ListBoxOf(window), LB_SETSEL, FALSE, -1);
    ReadRowSelection(window, GetInstance(window)->items);
    w16::PumpMessages();
}

void BM_SelectAll(benchmark::State& state) {
    HWND window = session.rows[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        state.PauseTiming();
        // The menu command names no window, so the wanted one is selected first.
        HostSelectWindow(window);
        // Without this, every iteration after the first would select rows that are already
        // selected.
        Deselect(window);
        state.ResumeTiming();
        kv::RunMenuCommand(kCmdSelectAll);
        // Pumped while the clock runs, so work that the command left in the queue is counted too.
        w16::PumpMessages();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FindAll(benchmark::State& state) {
    HWND window = session.rows[static_cast<int>(state.range(0))];
    WindowInstance* instance = GetInstance(window);
    for (auto _ : state) {
        state.PauseTiming();
        Deselect(window);
        state.ResumeTiming();
        // The script must be in place before RunFindDialog opens the dialog. It searches the first
        // comment for "comment", and since that is "a comment" in every row, all of them match.
        w16::ScriptDialog(kFindDialog, {w16::SetTextAction(kFindTextField, "comment"),
                                        w16::CheckAction(kFindComment1Box), w16::PressAction(kFindAllButton)});
        RunFindDialog(window, instance);
        w16::PumpMessages();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// kAddedPerRun clips added to a window of N clips; each run adds to the same
// window, which grows by a little (5 runs: 1,000 clips).
void BM_AddByMessage(benchmark::State& state) {
    HWND window = session.adding[static_cast<int>(state.range(0))];
    for (auto _ : state) {
        for (int i = 0; i < kAddedPerRun; ++i) AddByMessage(window);
        // Here the queue is emptied off the clock, so the result covers the adding calls but not
        // the messages they leave behind.
        state.PauseTiming();
        w16::PumpMessages();
        kv::ClearJournal();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAddedPerRun);
}

// The same through AddClipToWindow, as an import adds each file's clip.
void BM_AddClipToWindow(benchmark::State& state) {
    HWND window = session.adding[static_cast<int>(state.range(0))];
    WindowInstance* instance = GetInstance(window);
    for (auto _ : state) {
        for (int i = 0; i < kAddedPerRun; ++i) AddClipToWindow(NewClip(), instance->items, 0, nullptr, window, instance);
        state.PauseTiming();
        w16::PumpMessages();
        kv::ClearJournal();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kAddedPerRun);
}

BENCHMARK(BM_SelectAll)->Arg(kFewRows)->Arg(kManyRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindAll)->Arg(kFewRows)->Arg(kManyRows)->Unit(benchmark::kMillisecond);
// A fixed count bounds the growth of the window; left to itself the benchmark library would repeat
// until it had run long enough. It also adds /iterations:5 to the names.
BENCHMARK(BM_AddByMessage)->Arg(kFewClips)->Arg(kManyClips)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddClipToWindow)->Arg(kFewClips)->Arg(kManyClips)->Iterations(5)->Unit(benchmark::kMillisecond);

// perRun is the number of items an iteration handles, or 0 when it handles the whole window, as
// Select All does; the time is then divided by few or many.
void PrintPerItem(const RatioReporter& r, const char* what, const std::string& name, int few, int many, int perRun) {
    // Must match the Iterations(5) of the adding benchmarks, or the lookup finds nothing and the
    // lines are silently left out; a full name is BM_AddByMessage/2000/iterations:5.
    const std::string suffix = perRun ? "/iterations:5" : "";
    double small = r.Seconds(name + "/" + std::to_string(few) + suffix);
    double large = r.Seconds(name + "/" + std::to_string(many) + suffix);
    if (small <= 0 || large <= 0) return;
    double a = small / (perRun ? perRun : few), b = large / (perRun ? perRun : many);
    std::printf("%s: %.2f us each at %d, %.2f us at %d\n", what, a * 1e6, few, b * 1e6, many);
    // With 10 ms at 1,000 rows and 327.67 ms at 32,767, both come to 10 us and the ratio is 1.00;
    // linear growth stays near it.
    std::printf("ratio %s per item, %d / %d: %.2f\n", what, many, few, b / a);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!StartSession()) {
        std::fprintf(stderr, "bench_rows: the session could not start\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintPerItem(reporter, "Select All", "BM_SelectAll", kFewRows, kManyRows, 0);
    PrintPerItem(reporter, "Find All", "BM_FindAll", kFewRows, kManyRows, 0);
    PrintPerItem(reporter, "add by message 14", "BM_AddByMessage", kFewClips, kManyClips, kAddedPerRun);
    PrintPerItem(reporter, "AddClipToWindow", "BM_AddClipToWindow", kFewClips, kManyClips, kAddedPerRun);
    EndSession();
    benchmark::Shutdown();
    return 0;
}
