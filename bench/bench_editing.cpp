// The editing commands on a library window of N clips (100 and 999), each
// against opening and closing the same window in the same run: select all,
// Duplicate (the copies of 999 go into the overflow folder), Undo, Redo,
// Cut, Paste and Clear. The setup of each measured command runs untimed.
#include "base/window_instance.h"
#include "row_library.h"
#include "support/linked_module.h"

#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <kelvarin/messages.h>
#include <win16/headless.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

// The Arg values in ROWS must be these same counts: Open looks up the library by count, and main
// builds the result names from them.
const int kRowCounts[] = {100, 999};

struct Session {
    std::string dir;
    std::map<int, std::string> libraries;  // by row count
};
Session session;

bool StartSession() {
    session.dir = (std::filesystem::temp_directory_path() / "hproj-bench-editing").string();
    std::filesystem::create_directories(session.dir);
    kv::HostOptions options;
    // The order matters: the module code is loaded only once the host has started.
    if (!kv::StartHost(options) || !LoadModuleCode()) return false;
    kv::AviSpec avi;
    avi.width = 80;
    avi.height = 60;
    avi.frameCount = 30;
    std::string media = session.dir + "/clip.avi";
    if (!kv::WriteAviFile(media, avi)) return false;
    for (int rows : kRowCounts) {
        // Both libraries refer to the same media file, so the number of rows is the only
        // difference between them.
        kv::LibraryDescription library = RowLibrary(media, 600, rows, "a", "b", "c");
        std::string path = session.dir + "/rows" + std::to_string(rows) + ".lib";
        if (!kv::WriteLibraryFile(path, library)) return false;
        session.libraries[rows] = path;
    }
    return true;
}

void EndSession() {
    kv::StopHost();
    std::error_code ec;
    // With an error_code a failed removal is not thrown, so a leftover directory cannot end the
    // program after the measurements.
    std::filesystem::remove_all(session.dir, ec);
}

// The count must be one that StartSession wrote a library for; for another one the map would hand
// back an empty path. Messages are pumped before returning so that the work of opening is not left
// for the command that follows.
HWND Open(int rows) {
    HWND window = 0;
    kv::OpenModuleWindow(kTypeLIBR, session.libraries[rows].c_str(), &window);
    HostSelectWindow(window);
    w16::PumpMessages();
    return window;
}

// The pump belongs to the measured time, so work that a command posts as messages is counted with
// it.
void Command(uint16_t id) {
    kv::RunMenuCommand(id);
    w16::PumpMessages();
}

// Clearing the clipboard keeps the rows of one iteration's Cut from reaching the next iteration.
void Close(HWND window) {
    HostCloseWindow(window);
    kv::ClearClipboard();
}

void BM_OpenClose(benchmark::State& state) {
    int rows = static_cast<int>(state.range(0));
    for (auto _ : state) Close(Open(rows));
}

// Runs the setup commands untimed, then the measured one.
void MeasureCommand(benchmark::State& state, std::initializer_list<uint16_t> setup, uint16_t measured) {
    int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        // The timer already runs when the loop body is entered, so it is paused before the window
        // opens. It has to run again at the end of the body, which is why the closing is followed
        // by another ResumeTiming.
        state.PauseTiming();
        HWND window = Open(rows);
        for (uint16_t id : setup) Command(id);
        state.ResumeTiming();
        Command(measured);
        state.PauseTiming();
        Close(window);
        state.ResumeTiming();
    }
}

void BM_SelectAll(benchmark::State& state) { MeasureCommand(state, {}, kCmdSelectAll); }
void BM_Duplicate(benchmark::State& state) { MeasureCommand(state, {kCmdSelectAll}, kCmdDuplicate); }
void BM_Undo(benchmark::State& state) { MeasureCommand(state, {kCmdSelectAll, kCmdDuplicate}, kCmdUndo); }
// Undo works as a toggle: the setup takes the Duplicate back, and the measured second kCmdUndo
// brings the copies in again.
void BM_Redo(benchmark::State& state) { MeasureCommand(state, {kCmdSelectAll, kCmdDuplicate, kCmdUndo}, kCmdUndo); }
void BM_Cut(benchmark::State& state) { MeasureCommand(state, {kCmdSelectAll}, kCmdCut); }
// Cut does two jobs in the setup: it fills the clipboard and takes the selected rows out, so the
// paste does not go into a window that still shows them.
void BM_Paste(benchmark::State& state) { MeasureCommand(state, {kCmdSelectAll, kCmdCut}, kCmdPaste); }
void BM_Clear(benchmark::State& state) { MeasureCommand(state, {kCmdSelectAll}, kCmdClear); }

#define ROWS Arg(100)->Arg(999)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_OpenClose)->ROWS;
BENCHMARK(BM_SelectAll)->ROWS;
BENCHMARK(BM_Duplicate)->ROWS;
BENCHMARK(BM_Undo)->ROWS;
BENCHMARK(BM_Redo)->ROWS;
BENCHMARK(BM_Cut)->ROWS;
BENCHMARK(BM_Paste)->ROWS;
BENCHMARK(BM_Clear)->ROWS;

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!StartSession()) {
        std::fprintf(stderr, "bench_editing: the session could not start\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* name : {"SelectAll", "Duplicate", "Undo", "Redo", "Cut", "Paste", "Clear"}) {
        for (int rows : kRowCounts) {
            std::string suffix = "/" + std::to_string(rows);
            std::string label = std::string(name) + " / open and close, " + std::to_string(rows) + " rows";
            reporter.PrintRatio(label.c_str(), std::string("BM_") + name + suffix, "BM_OpenClose" + suffix);
        }
        // Seconds are divided by the rows and scaled to microseconds: 0.0005 s at 100 rows prints
        // as 5.00 us. A command whose cost grows linearly shows about the same figure at both
        // sizes. The line is left out unless both times are positive.
        double small = reporter.Seconds(std::string("BM_") + name + "/100");
        double large = reporter.Seconds(std::string("BM_") + name + "/999");
        if (small > 0 && large > 0) {
            std::printf("per row %s: %.2f us at 100 rows, %.2f us at 999 rows\n", name, small / 100 * 1e6,
                        large / 999 * 1e6);
        }
    }
    EndSession();
    return 0;
}
