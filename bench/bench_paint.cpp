// Painting a list window against filling the same rectangles on the same
// surface; one row drawn whole and for a selection change; opening and
// closing a window of 999 rows and of 32,767 rows (the most a list box holds).
#include "core/entry_points.h"
#include "row_library.h"
#include "support/linked_module.h"
#include "base/window_instance.h"
#include "model/item_list.h"
#include "resources/module_resources.h"
#include "layout/layout.h"
#include "view/painting.h"

#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/headless.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

// Runs one headless host for the whole program: StartSession opens a window with twenty rows and
// writes two library files, the benchmarks work on these through the global session, and
// EndSession releases them. The drawing benchmarks reuse the open window, while the two
// open-and-close ones open a library file afresh in each iteration. A RatioReporter collects the
// times, and main turns them into ratios and costs per row.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr int kOpenCloseRows = 999;
constexpr int kOpenCloseMostRows = 32767;

struct Session {
    std::string dir;
    std::string media;
    std::string library999;
    std::string libraryMost;
    HWND window = 0;
    ClipId clip = 0;
};
Session session;

WindowInstance* Instance() { return GetInstance(session.window); }
HWND ListBox() { return GetDlgItem(session.window, kListBoxId); }

void AppendClip(Handle list, ClipId clip, const char* comments, int size) {
    ListItem item{};
    item.clipId = clip;
    item.recordFlags = kRecordFlagFull;
    item.comments = HostNewHandleFromData(comments, size);
    // The row gets a reference of its own, so the one in session.clip stays for EndSession to
    // dispose of.
    HostRetainClip(clip);
    HostInsertRecord(kAppendIndex, list, kListItemSize, &item);
}

bool StartSession() {
    session.dir = (std::filesystem::temp_directory_path() / "hproj-bench-paint").string();
    std::filesystem::create_directories(session.dir);
    kv::HostOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    if (!kv::StartHost(options)) return false;
    if (!LoadModuleCode()) return false;

    kv::AviSpec avi;
    avi.width = 160;
    avi.height = 120;
    avi.frameCount = 60;
    avi.withSound = true;
    session.media = session.dir + "/clip.avi";
    if (!kv::WriteAviFile(session.media, avi)) return false;

    FileRef file = HostOpenFileRef(session.media.c_str(), 0, 0, kTypeAVIV);
    MediaInfo media{};
    HostGetMediaInfo(file, &media, 1);
    int32_t markers[12];
    // Only the first two slots get a position: the clip starts at 0 and ends 20 units before the
    // end of the media, the same range the library rows get below.
    for (int32_t& m : markers) m = -1;
    markers[0] = 0;
    markers[1] = media.length - 20;
    session.clip = HostCreateClip(file, markers);

    kv::OpenModuleWindow(kTypeLIBR, nullptr, &session.window);
    if (!session.window) return false;
    HostMoveWindow(session.window, 0, 0, 0);
    // The size set is that of the whole window, so the frame's share is added to leave a client
    // area of 800 by 600, the height FillRowCells counts on.
    HostExtent frame = HostGetFrameExtra(session.window);
    HostSetWindowSize(session.window, static_cast<int16_t>(frame.width + kClientWidth),
                      static_cast<int16_t>(frame.height + kClientHeight));
    // Three strings, each with its terminator, 10 + 12 + 8 = 30 bytes. The size must come from
    // sizeof, since strlen would stop after the first 9.
    const char comments[] = "A comment\0Another one\0A third";
    // AppendClip changes only the item list, so FillRows runs once after the last row. Twenty rows
    // cover the 600 pixels when a row is at least 30 high.
    for (int i = 0; i < 20; ++i) AppendClip(Instance()->items, session.clip, comments, sizeof comments);
    FillRows(session.window, Instance());
    w16::PumpMessages();

    // A library of 999 clip rows of the same media file.
    kv::LibraryDescription library = RowLibrary(session.media, media.length - 20, kOpenCloseRows, "a", "b", "c");
    session.library999 = session.dir + "/rows999.lib";
    if (!kv::WriteLibraryFile(session.library999, library)) return false;
    // Only the rows are replaced; the media file and clip 1, which the new rows name, stay in the
    // description.
    library.items.clear();
    for (int i = 0; i < kOpenCloseMostRows; ++i)
        library.items.push_back(kv::ClipItem(1, kv::CommentBlock("a", "b", "c")));
    session.libraryMost = session.dir + "/rows32767.lib";
    return kv::WriteLibraryFile(session.libraryMost, library);
}

void EndSession() {
    if (session.window) HostCloseWindow(session.window);
    if (session.clip) HostDisposeClip(session.clip);
    kv::StopHost();
    std::error_code ec;
    std::filesystem::remove_all(session.dir, ec);
}

// The cells of every visible row, as the renderer fills them.
void FillRowCells(HDC dc) {
    const WindowInstance* I = Instance();
    HBRUSH brush = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    // The rows are counted by height, not by items: with a row height of 90 the tops run from 0 to
    // 540, seven rows, the last reaching past the client area. The row height must be above 0 or
    // the loop would not end.
    for (int top = 0; top < kClientHeight; top += I->rowHeight) {
        RECT picture{0, static_cast<int16_t>(top), I->thumbWidth, static_cast<int16_t>(top + I->thumbHeight)};
        RECT strip{0, static_cast<int16_t>(top + I->thumbHeight), I->thumbWidth, static_cast<int16_t>(top + I->rowHeight)};
        RECT info{I->thumbWidth, static_cast<int16_t>(top), static_cast<int16_t>(I->thumbWidth + I->nameWidth),
                  static_cast<int16_t>(top + I->rowHeight)};
        FillRect(dc, &picture, brush);
        FillRect(dc, &strip, brush);
        FillRect(dc, &info, brush);
        for (int i = 0; i < I->commentCount; ++i) {
            // Comment columns follow the picture and info columns: widths of 80, 100 and 120 put
            // the second one at 80 + 100 + 120 = 300.
            int16_t left = static_cast<int16_t>(I->thumbWidth + I->nameWidth + i * I->commentWidth);
            RECT cell{left, static_cast<int16_t>(top), static_cast<int16_t>(left + I->commentWidth),
                      static_cast<int16_t>(top + I->rowHeight)};
            FillRect(dc, &cell, brush);
        }
    }
}

// Sends the window a hand-made WM_DRAWITEM for row 0, so the time holds no invalidation or
// WM_PAINT. Both callers pass the same selected state and differ only in the action.
void DrawRow(UINT action) {
    HDC dc = GetDC(ListBox());
    DRAWITEMSTRUCT draw{};
    draw.CtlType = ODT_LISTBOX;
    draw.CtlID = 1;
    draw.itemID = 0;
    draw.itemAction = action;
    draw.itemState = ODS_SELECTED;
    draw.hwndItem = ListBox();
    draw.hDC = dc;
    // The list box gives the rectangle in its client coordinates, which are also those of the DC
    // from GetDC.
    SendMessage(ListBox(), LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&draw.rcItem));
    SendMessage(session.window, WM_DRAWITEM, 1, reinterpret_cast<LPARAM>(&draw));
    ReleaseDC(ListBox(), dc);
}

void BM_PaintWindow(benchmark::State& state) {
    for (auto _ : state) {
        InvalidateRect(ListBox(), nullptr, TRUE);
        // UpdateWindow sends WM_PAINT at once instead of leaving it to the message queue, so the
        // painting falls within the timed iteration.
        UpdateWindow(ListBox());
    }
}
BENCHMARK(BM_PaintWindow);

void BM_FillSameRectangles(benchmark::State& state) {
    for (auto _ : state) {
        HDC dc = GetDC(ListBox());
        FillRowCells(dc);
        ReleaseDC(ListBox(), dc);
    }
}
BENCHMARK(BM_FillSameRectangles);

void BM_DrawRowWhole(benchmark::State& state) {
    for (auto _ : state) DrawRow(ODA_DRAWENTIRE);
}
BENCHMARK(BM_DrawRowWhole);

void BM_DrawRowSelection(benchmark::State& state) {
    for (auto _ : state) DrawRow(ODA_SELECT);
}
BENCHMARK(BM_DrawRowSelection);

void BM_OpenClose999Rows(benchmark::State& state) {
    for (auto _ : state) {
        HWND window = 0;
        kv::OpenModuleWindow(kTypeLIBR, session.library999.c_str(), &window);
        HostCloseWindow(window);
    }
    state.counters["rows"] = kOpenCloseRows;
}
BENCHMARK(BM_OpenClose999Rows)->Unit(benchmark::kMillisecond);

void BM_OpenClose32767Rows(benchmark::State& state) {
    for (auto _ : state) {
        HWND window = 0;
        kv::OpenModuleWindow(kTypeLIBR, session.libraryMost.c_str(), &window);
        HostCloseWindow(window);
    }
    state.counters["rows"] = kOpenCloseMostRows;
}
BENCHMARK(BM_OpenClose32767Rows)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!StartSession()) {
        std::fprintf(stderr, "bench_paint: the session could not start\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("paint window / fill same rectangles", "BM_PaintWindow", "BM_FillSameRectangles");
    reporter.PrintRatio("selection redraw / whole row", "BM_DrawRowSelection", "BM_DrawRowWhole");
    // Seconds gives 0 for a benchmark that a filter left out, which skips these lines and the
    // divisions by it.
    if (double openClose = reporter.Seconds("BM_OpenClose999Rows")) {
        std::printf("open and close, per row: %.1f us\n", openClose / kOpenCloseRows * 1e6);
        if (double most = reporter.Seconds("BM_OpenClose32767Rows")) {
            std::printf("open and close of 32,767 rows, per row: %.1f us\n", most / kOpenCloseMostRows * 1e6);
            // Costs per row are compared, so about 1 means linear growth; the limit is only
            // printed and does not change the exit code.
            std::printf("ratio per row 32,767 rows / 999 rows: %.2f (at most 2)\n",
                        (most / kOpenCloseMostRows) / (openClose / kOpenCloseRows));
        }
    }
    EndSession();
    return 0;
}
