// Importing a directory of small media files against probing the same files
// through the host alone (at two directory sizes, to show it is linear); a
// drag across 999 folder rows of another window, per row, against the
// redraw of one row's selection.
#include "base/window_instance.h"
#include "layout/layout.h"
#include "edits/import.h"
#include "model/item_list.h"
#include "edits/removing.h"
#include "support/linked_module.h"
#include "view/hit_test.h"
#include "input/mouse.h"
#include "view/painting.h"
#include "view/selection.h"

#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/media_writer.h>
#include <win16/dialog_driver.h>
#include <win16/dos.h>
#include <win16/headless.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Two sizes a factor of four apart; main compares the import time per file between them.
constexpr int kSmallDirectory = 250;
constexpr int kLargeDirectory = 1000;
constexpr int kDragRows = 999;

struct Session {
    std::string dir;
    HWND window = 0;  // imports go here
    HWND source = 0;  // the drag starts here
    HWND target = 0;  // 999 folder rows
    // The clip in the source window's single row. The session holds a reference of its own, given
    // up in EndSession.
    ClipId clip = 0;
};
Session session;

std::string DirectoryOf(int files) { return session.dir + "/media" + std::to_string(files); }

// Fills one directory with tiny files, taking turns between sound, video and still: 250 files are
// 84 waves, 83 videos and 83 bitmaps. Stops and returns false at the first file that cannot be
// written.
bool WriteMedia(int files) {
    std::string dir = DirectoryOf(files);
    std::filesystem::create_directories(dir);
    kv::WaveSpec wave;
    wave.seconds = 0.1;
    kv::AviSpec avi;
    avi.width = 16;
    avi.height = 12;
    avi.frameCount = 3;
    kv::StillSpec still;
    still.width = 8;
    still.height = 6;
    for (int i = 0; i < files; ++i) {
        char name[32];
        bool ok;
        switch (i % 3) {
        case 0:
            // The slash is part of the name because it is appended straight to the directory.
            // Names such as w0003.wav also fit the 8.3 form that the DOS file search works with.
            std::snprintf(name, sizeof name, "/w%04d.wav", i);
            ok = kv::WriteWaveFile(dir + name, wave);
            break;
        case 1:
            std::snprintf(name, sizeof name, "/v%04d.avi", i);
            ok = kv::WriteAviFile(dir + name, avi);
            break;
        default:
            std::snprintf(name, sizeof name, "/s%04d.bmp", i);
            ok = kv::WriteStillFile(dir + name, still);
            break;
        }
        if (!ok) return false;
    }
    return true;
}

// Opens an empty library window whose client area, not its outer frame, has the given size.
// Returns 0 when the window could not be opened, which StartSession checks for all three together.
HWND OpenAt(int left, int top, int width, int height) {
    HWND window = 0;
    kv::OpenModuleWindow(kTypeLIBR, nullptr, &window);
    if (!window) return 0;
    HostMoveWindow(window, static_cast<int16_t>(left), static_cast<int16_t>(top), 0);
    HostExtent frame = HostGetFrameExtra(window);
    HostSetWindowSize(window, static_cast<int16_t>(frame.width + width), static_cast<int16_t>(frame.height + height));
    return window;
}

bool StartSession() {
    session.dir = (std::filesystem::temp_directory_path() / "hproj-bench-interact").string();
    // Clears what an earlier run may have left, so that the two media directories hold exactly the
    // number of files the results are divided by.
    std::filesystem::remove_all(session.dir);
    std::filesystem::create_directories(session.dir);
    kv::HostOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    if (!kv::StartHost(options)) return false;
    if (!LoadModuleCode()) return false;
    if (!WriteMedia(kSmallDirectory) || !WriteMedia(kLargeDirectory)) return false;

    // The two windows on the left are 400 wide and the target begins at x = 420, so the drag goes
    // from the source sideways into the target.
    session.window = OpenAt(0, 0, 400, 300);
    session.source = OpenAt(0, 320, 400, 300);
    session.target = OpenAt(420, 0, 600, 700);
    if (!session.window || !session.source || !session.target) return false;

    std::string wave = session.dir + "/drag.wav";
    if (!kv::WriteWaveFile(wave, {})) return false;
    FileRef file = HostOpenFileRef(wave.c_str(), 0, 0, kTypeWAVE);
    MediaInfo media{};
    HostGetMediaInfo(file, &media, 1);
    int32_t markers[12];
    for (int32_t& m : markers) m = -1;
    markers[0] = 0;
    // The second marker is 20 before the media's length, which is why the media info has to be
    // read first. The other ten stay at -1.
    markers[1] = media.length - 20;
    session.clip = HostCreateClip(file, markers);

    ListItem item{};
    item.clipId = session.clip;
    item.recordFlags = kRecordFlagFull;
    item.comments = HostNewHandle(0);
    // The row's record gets its own reference, apart from the one session.clip stands for.
    HostRetainClip(session.clip);
    HostInsertRecord(kAppendIndex, GetInstance(session.source)->items, kListItemSize, &item);
    // The record was put straight into the item list, so the window's rows have to be filled from
    // it afterwards.
    FillRows(session.source, GetInstance(session.source));

    Handle rows = GetInstance(session.target)->items;
    // Each row is an empty folder with its own comment, sub-item and name handles, so no two
    // records share one.
    for (int i = 0; i < kDragRows; ++i) {
        ListItem folder{};
        folder.recordFlags = kRecordFlagFull;
        folder.kind = kKindFolder;
        folder.comments = HostNewHandle(0);
        folder.subItems = HostNewHandle(0);
        // The 7 bytes are the six letters and the closing zero.
        folder.folderName = HostNewHandleFromData("Folder", 7);
        HostInsertRecord(kAppendIndex, rows, kListItemSize, &folder);
    }
    FillRows(session.target, GetInstance(session.target));
    w16::PumpMessages();
    return true;
}

void EndSession() {
    // A window that was not opened is 0 and is passed over. The clip is disposed of after the
    // windows whose rows use it.
    for (HWND w : {session.window, session.source, session.target}) {
        if (w) HostCloseWindow(w);
    }
    if (session.clip) HostDisposeClip(session.clip);
    kv::StopHost();
    std::error_code ec;
    std::filesystem::remove_all(session.dir, ec);
}

void BM_ImportDirectory(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    WindowInstance* instance = GetInstance(session.window);
    for (auto _ : state) {
        // The path and the OK press are scripted ahead of ImportDirectory, which opens the dialog,
        // and renewed for each iteration.
        w16::ScriptDialog(kv::kDirectoryDialog,
                          {w16::SetTextAction(kv::kDialogPathField, DirectoryOf(files)), w16::PressAction(IDOK)});
        ImportDirectory(session.window, instance);
        // Emptying the list again is not timed. Without it each import would add to a longer list,
        // and the time would depend on the number of iterations.
        state.PauseTiming();
        while (RecordCount(instance->items) > 0) RemoveItemAt(0, session.window, instance);
        w16::PumpMessages();
        // The journal is the tests' record of the session: a long run would otherwise time its growth.
        kv::ClearJournal();
        state.ResumeTiming();
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_ImportDirectory)->Arg(kSmallDirectory)->Arg(kLargeDirectory)->Unit(benchmark::kMillisecond);

// What the import does of its own besides the module: find each file, detect and probe it.
void BM_ProbeDirectory(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::string pattern = DirectoryOf(files) + "\\*.*";
    for (auto _ : state) {
        find_t found{};
        // Both search calls return 0 while there is another file. The found block carries the
        // state of the search from one call to the next, so it must not be reset inside the loop.
        for (unsigned r = _dos_findfirst(pattern.c_str(), _A_NORMAL, &found); r == 0; r = _dos_findnext(&found)) {
            std::string path = DirectoryOf(files) + "/" + found.name;
            TypeCode type = HostDetectFileType(path.c_str());
            FileRef file = HostOpenFileRef(path.c_str(), 0, 0, type);
            MediaInfo media{};
            HostGetMediaInfo(file, &media, 0);
            // Released at once, so references do not pile up over the iterations.
            HostReleaseFileRef(file);
        }
    }
    state.counters["files"] = files;
}
BENCHMARK(BM_ProbeDirectory)->Arg(kSmallDirectory)->Arg(kLargeDirectory)->Unit(benchmark::kMillisecond);

// One drag whose pointer steps onto a new folder row of the target 999 times.
void BM_DragAcross999Rows(benchmark::State& state) {
    WindowInstance* source = GetInstance(session.source);
    WindowInstance* target = GetInstance(session.target);
    // Whole rows that fit into the target's client height of 700, less one to stay clear of the
    // bottom edge. With a header of 20 and rows of 40 that is 680 / 40 - 1 = 16.
    const int visible = (700 - HeaderHeight()) / target->rowHeight - 1;
    // A point in the first source row. RunDrag takes it in client coordinates, while the queued
    // input needs the screen coordinates made below.
    POINT start{20, static_cast<int16_t>(HeaderHeight() + 5)};
    POINT startScreen = start;
    ClientToScreen(session.source, &startScreen);
    for (auto _ : state) {
        state.PauseTiming();
        // The source row is selected anew before each drag, and the list's records are then
        // brought in line with the list box.
        SendMessage(ListBoxOf(session.source), LB_SETSEL, TRUE, 0);
        ReadRowSelection(session.source, source->items);
        // The press is polled before RunDrag starts, so the button is already down when the drag
        // begins.
        w16::QueueInput(w16::Press(startScreen.x, startScreen.y));
        w16::PollInput();
        // Walks down the visible rows and starts over at the top, one pixel lower on each pass.
        // With 16 rows in view, step 15 is on the last of them and step 16 is back on the first,
        // at an offset of 4 instead of 3. So successive steps land on different rows.
        for (int i = 0; i < kDragRows; ++i) {
            POINT p{30,
                    static_cast<int16_t>(HeaderHeight() + 3 + (i % visible) * target->rowHeight + (i / visible) % 5)};
            ClientToScreen(session.target, &p);
            w16::QueueInput(w16::MoveTo(p.x, p.y));
        }
        // The point lies below the source window and left of the target, so the button is released
        // over neither.
        w16::QueueInput({w16::MoveTo(200, 740), w16::Release(200, 740)});
        state.ResumeTiming();
        // The one timed call: it works through all the moves queued above and returns after the
        // release.
        RunDrag(session.source, start, kZoneVideo, 0, source);
        state.PauseTiming();
        // Drops input that the drag may have left, so that it cannot reach the next iteration.
        w16::ClearInput();
        w16::PumpMessages();
        state.ResumeTiming();
    }
    state.counters["rows"] = kDragRows;
}
BENCHMARK(BM_DragAcross999Rows)->Unit(benchmark::kMillisecond);

void BM_RowSelectionRedraw(benchmark::State& state) {
    HWND listBox = ListBoxOf(session.target);
    bool on = true;
    for (auto _ : state) {
        // Switches the first row on and off in turn, so that each message really changes the
        // selection and causes a redraw.
        SendMessage(listBox, LB_SETSEL, on ? TRUE : FALSE, 0);
        on = !on;
    }
}
BENCHMARK(BM_RowSelectionRedraw);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!StartSession()) {
        std::fprintf(stderr, "bench_interact: the session could not start\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int files : {kSmallDirectory, kLargeDirectory}) {
        std::string arg = "/" + std::to_string(files);
        std::string label = "import directory / probe its files (" + std::to_string(files) + " files)";
        reporter.PrintRatio(label.c_str(), "BM_ImportDirectory" + arg, "BM_ProbeDirectory" + arg);
    }
    double small = reporter.Seconds("BM_ImportDirectory/" + std::to_string(kSmallDirectory));
    double large = reporter.Seconds("BM_ImportDirectory/" + std::to_string(kLargeDirectory));
    // A benchmark that has not run, for instance because of a filter, has no time to divide by.
    if (small > 0 && large > 0) {
        // Near 1 when the import is linear: 0.5 s for 250 files and 2 s for 1000 are both 2 ms per
        // file.
        std::printf("ratio import per file, %d files / %d files: %.2f\n", kLargeDirectory, kSmallDirectory,
                    (large / kLargeDirectory) / (small / kSmallDirectory));
    }
    // The drag's time is split over its 999 rows first. A drag of 99.9 ms is 0.1 ms per row, and
    // against a redraw of 0.05 ms the ratio is 2.
    double drag = reporter.Seconds("BM_DragAcross999Rows");
    double row = reporter.Seconds("BM_RowSelectionRedraw");
    if (drag > 0 && row > 0)
        std::printf("ratio drag per row / one row's selection redraw: %.2f\n", drag / kDragRows / row);
    EndSession();
    return 0;
}
