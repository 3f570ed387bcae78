// What the desktop window costs to keep up to date: painting a full
// 800 x 600 library window of rows against replaying the very drawing calls
// of that paint (its draw journal: lines, fills, texts, blits) straight onto
// a Cairo image surface; and scrolling a 999-row window by one row against
// repainting it whole.
#include "bench_ratio.h"
#include "resources/control_ids.h"
#include "row_library.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/headless.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Client area of the library window, and also the size of the Cairo surfaces the replay reads from
// and draws to.
constexpr int kClientWidth = 800;
constexpr int kClientHeight = 600;
constexpr int kRows = 999;

// Filled once by StartSession; the benchmarks use the list, and main prints the journal and scroll
// figures.
struct Session {
    std::string dir;
    HWND window = 0;
    HWND list = 0;
    std::vector<std::string> journal;
    size_t scrollJournal = 0;  // lines drawn for one row of scrolling
    long scrollDamage = 0;     // pixels the presenter uploads after it
    int scrollRows = 0;        // rows drawn for it (a picture each)
};
Session session;

// ---------------------------------------------------------------------------
// The replay: each journal line as the nearest Cairo drawing
// ---------------------------------------------------------------------------

enum class Op { Line, Fill, Frame, Invert, Text, Blit, Pixel };

struct Call {
    Op op;
    int x = 0, y = 0, w = 0, h = 0;  // Line: from (x, y) to (w, h)
    std::string text;
};

// Parsed once in StartSession, so reading the journal's text is not part of the timed replay.
std::vector<Call> replay;
cairo_surface_t* picture = nullptr;  // the source of blits, as large as any blit

// True when all four numbers were read. The formats skip the device context with %*d, which sscanf
// does not count, so success is 4 and not 5.
bool Four(const std::string& line, const char* format, int* a, int* b, int* c, int* d) {
    return std::sscanf(line.c_str(), format, a, b, c, d) == 4;
}

// Takes the text between the first and the last quote of the line, so quotes inside the text are
// kept. With no quote, or just one, the result is empty.
std::string Quoted(const std::string& line) {
    size_t open = line.find('"'), close = line.rfind('"');
    return open == std::string::npos || close <= open ? "" : line.substr(open + 1, close - open - 1);
}

// Translates journal lines into calls in the same order. Lines of other kinds are dropped, and
// MoveTo yields no call, so the result can be shorter than the journal.
std::vector<Call> CallsOf(const std::vector<std::string>& lines) {
    std::vector<Call> calls;
    // px and py hold the pen position from one line to the next, as the journal gives a LineTo
    // just its end point.
    int dc = 0, px = 0, py = 0, a = 0, b = 0, c = 0, d = 0;
    for (const std::string& line : lines) {
        // MoveTo sets the pen and nothing more. After a move to 10, 20, a LineTo 50, 20 becomes a
        // Line from (10, 20) to (50, 20) and leaves the pen at (50, 20).
        if (std::sscanf(line.c_str(), "MoveTo(dc=%d, %d, %d)", &dc, &px, &py) == 3) continue;
        if (std::sscanf(line.c_str(), "LineTo(dc=%d, %d, %d)", &dc, &a, &b) == 3) {
            calls.push_back({Op::Line, px, py, a, b, ""});
            px = a;
            py = b;
        } else if (Four(line, "FillRect(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d) ||
                   Four(line, "PatBlt(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d)) {
            // PatBlt gives a width and height where FillRect gives right and bottom edges. Adding
            // the corner turns the former into edges, so one subtraction serves both: PatBlt
            // 10,20,30,5 becomes edges 40 and 25, then a size of 30 x 5 again.
            if (line[0] == 'P') {
                c += a;
                d += b;
            }
            calls.push_back({Op::Fill, a, b, c - a, d - b, ""});
        } else if (Four(line, "FrameRect(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d) ||
                   Four(line, "Rectangle(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d)) {
            calls.push_back({Op::Frame, a, b, c - a, d - b, ""});
        } else if (Four(line, "InvertRect(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d)) {
            calls.push_back({Op::Invert, a, b, c - a, d - b, ""});
        } else if (Four(line, "BitBlt(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d) ||
                   Four(line, "StretchDIBits(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d) ||
                   Four(line, "SetDIBitsToDevice(dc=%*d, %d,%d,%d,%d", &a, &b, &c, &d)) {
            // These three give a size after the corner, so c and d are used as they are.
            calls.push_back({Op::Blit, a, b, c, d, ""});
        } else if (std::sscanf(line.c_str(), "SetPixel(dc=%*d, %d, %d", &a, &b) == 2) {
            calls.push_back({Op::Pixel, a, b, 1, 1, ""});
        } else if (std::sscanf(line.c_str(), "TextOut(dc=%*d, %d, %d", &a, &b) == 2 ||
                   std::sscanf(line.c_str(), "ExtTextOut(dc=%*d, %d, %d", &a, &b) == 2) {
            calls.push_back({Op::Text, a, b, 0, 0, Quoted(line)});
        } else if (line.rfind("DrawText(", 0) == 0) {
            // The rectangle follows the text, so the scan starts after the last quote; digits and
            // commas inside the text cannot be mistaken for coordinates. Its first two numbers
            // become the text's position.
            size_t after = line.rfind('"');
            if (after != std::string::npos && std::sscanf(line.c_str() + after + 1, ", %d,%d", &a, &b) == 2)
                calls.push_back({Op::Text, a, b, 0, 0, Quoted(line)});
        }
    }
    return calls;
}

void Replay(cairo_t* cr) {
    for (const Call& c : replay) {
        switch (c.op) {
        case Op::Line:
            // Cairo centres a stroke on its path. Half a pixel of offset makes a line of width 1
            // cover one row of pixels exactly, where whole coordinates would straddle two.
            cairo_move_to(cr, c.x + 0.5, c.y + 0.5);
            cairo_line_to(cr, c.w + 0.5, c.h + 0.5);
            cairo_stroke(cr);
            break;
        case Op::Fill:
        // A pixel was stored with a size of 1 x 1, so it can be drawn as a fill.
        case Op::Pixel:
            cairo_rectangle(cr, c.x, c.y, c.w, c.h);
            cairo_fill(cr);
            break;
        case Op::Frame:
            // The path runs half a pixel inside the rectangle, so the stroke does not spill over.
            // With x = 10 and w = 5 it goes from 10.5 to 14.5 and covers pixels 10 to 14.
            cairo_rectangle(cr, c.x + 0.5, c.y + 0.5, c.w - 1, c.h - 1);
            cairo_stroke(cr);
            break;
        case Op::Invert:
            // The difference between white and a pixel is that pixel inverted, which is what
            // InvertRect does.
            cairo_set_operator(cr, CAIRO_OPERATOR_DIFFERENCE);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_rectangle(cr, c.x, c.y, c.w, c.h);
            cairo_fill(cr);
            // Later fills, lines and texts set neither operator nor colour, so the state they
            // count on is put back: SOURCE, and black.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_rgb(cr, 0, 0, 0);
            break;
        case Op::Text:
            // Cairo places text by its baseline, while y is treated as the top of the text. The 9
            // added here equals the font size set in BM_ReplayJournalOnCairo.
            cairo_move_to(cr, c.x, c.y + 9);
            cairo_show_text(cr, c.text.c_str());
            break;
        case Op::Blit:
            // Clips in Cairo can only shrink, so without this save and the restore below, later
            // calls would be cut to this blit's rectangle. The restore also brings back the black
            // source.
            cairo_save(cr);
            cairo_rectangle(cr, c.x, c.y, c.w, c.h);
            cairo_clip(cr);
            // The picture's origin is put at the blit's corner, so each blit reads from the
            // picture's top left, whatever its place in the window.
            cairo_set_source_surface(cr, picture, c.x, c.y);
            cairo_paint(cr);
            cairo_restore(cr);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// The session: a library of 999 clip rows in a window of 800 x 600
// ---------------------------------------------------------------------------

bool StartSession() {
    // Set before anything that can fail, since main calls EndSession after a failed start too and
    // that removes this directory.
    session.dir = (std::filesystem::temp_directory_path() / "hproj-bench-gui").string();
    std::filesystem::create_directories(session.dir);
    kv::HostOptions options;
    options.screenWidth = 1024;
    options.screenHeight = 768;
    if (!kv::StartHost(options)) return false;
    std::string error;
    if (!kv::LoadModule(kv::DefaultModulePath(), &error)) {
        std::fprintf(stderr, "bench_gui_paint: %s\n", error.c_str());
        return false;
    }
    kv::AviSpec avi;
    avi.width = 160;
    avi.height = 120;
    avi.frameCount = 60;
    avi.withSound = true;
    const std::string media = session.dir + "/clip.avi";
    if (!kv::WriteAviFile(media, avi)) return false;

    kv::LibraryDescription library = RowLibrary(media, 40, kRows, "A comment", "Another one", "A third");
    const std::string path = session.dir + "/rows.lib";
    if (!kv::WriteLibraryFile(path, library)) return false;
    if (kv::OpenModuleWindow(kTypeLIBR, path.c_str(), &session.window) != 0 || !session.window) return false;
    ShowWindow(session.window, SW_SHOWNORMAL);
    HostMoveWindow(session.window, 0, 0, 1);
    // The size to set is that of the whole window, so the frame is added to the wanted client
    // area: a frame of 8 x 27 would give 808 x 627.
    HostExtent frame = HostGetFrameExtra(session.window);
    HostSetWindowSize(session.window, static_cast<int16_t>(frame.width + kClientWidth),
                      static_cast<int16_t>(frame.height + kClientHeight));
    // Handles the messages left from opening, moving and sizing before the journal starts, so that
    // they do not end up in it.
    w16::PumpMessages();
    session.list = GetDlgItem(session.window, kListBoxId);
    if (!session.list) return false;

    w16::EnableDrawJournal(true);
    w16::ClearDrawJournal();
    // Invalidating the whole list and updating it makes the paint happen here and now, so the
    // journal holds one full paint.
    InvalidateRect(session.list, nullptr, TRUE);
    UpdateWindow(session.list);
    session.journal = w16::DrawJournal();
    w16::ClearDrawJournal();
    replay = CallsOf(session.journal);
    // The damage of the paint is taken and dropped, so the figures below belong to the scroll.
    w16::TakeScreenDamage();
    SendMessage(session.list, WM_VSCROLL, SB_LINEDOWN, 0);
    UpdateWindow(session.list);
    session.scrollJournal = w16::DrawJournal().size();
    // The test is true for lines that begin with StretchDIBits, and adds 1 for each of them.
    for (const std::string& line : w16::DrawJournal()) session.scrollRows += line.rfind("StretchDIBits", 0) == 0;
    // Adds up the rectangles' areas; a damaged strip of 800 x 40 pixels counts as 32,000.
    for (const RECT& r : w16::TakeScreenDamage()) session.scrollDamage += (r.right - r.left) * (r.bottom - r.top);
    // Scrolls back up, so the benchmarks start from the position at which the journal was taken.
    SendMessage(session.list, WM_VSCROLL, SB_LINEUP, 0);
    UpdateWindow(session.list);
    // Recording is off from here on, so the timed paints do not pay for it.
    w16::EnableDrawJournal(false);
    w16::ClearDrawJournal();
    picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kClientWidth, kClientHeight);
    // With nothing to replay there would be no baseline to compare with, so that counts as a
    // failed start.
    return !replay.empty();
}

void EndSession() {
    // Both checks matter after a start that failed half way, when the picture or the window may
    // not exist.
    if (picture) cairo_surface_destroy(picture);
    if (session.window) HostCloseWindow(session.window);
    kv::StopHost();
    std::error_code ec;
    std::filesystem::remove_all(session.dir, ec);
}

// ---------------------------------------------------------------------------
// Benchmarks
// ---------------------------------------------------------------------------

void BM_PaintWindowOfRows(benchmark::State& state) {
    for (auto _ : state) {
        // UpdateWindow sends the paint message directly instead of leaving it in the queue, so the
        // painting falls inside the iteration.
        InvalidateRect(session.list, nullptr, TRUE);
        UpdateWindow(session.list);
    }
    state.counters["calls"] = static_cast<double>(replay.size());
}
BENCHMARK(BM_PaintWindowOfRows);

void BM_ReplayJournalOnCairo(benchmark::State& state) {
    cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kClientWidth, kClientHeight);
    cairo_t* cr = cairo_create(target);
    // With no smoothing and the SOURCE operator, covered pixels are simply overwritten, much as in
    // plain GDI drawing. Replay expects this operator and the line width below, and returns to the
    // operator after an inversion.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_line_width(cr, 1);
    cairo_set_font_size(cr, 9);
    cairo_font_options_t* font = cairo_font_options_create();
    cairo_font_options_set_antialias(font, CAIRO_ANTIALIAS_NONE);
    cairo_set_font_options(cr, font);
    for (auto _ : state) {
        Replay(cr);
        // Finishes any drawing Cairo may still hold back, so that its cost is counted in this
        // iteration.
        cairo_surface_flush(target);
    }
    cairo_font_options_destroy(font);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
}
BENCHMARK(BM_ReplayJournalOnCairo);

// One row down, then one row up, so the window stays where it was.
void BM_ScrollOneRow(benchmark::State& state) {
    // Starts downwards, as a line up from the first row would have nothing to scroll.
    bool down = true;
    for (auto _ : state) {
        SendMessage(session.list, WM_VSCROLL, down ? SB_LINEDOWN : SB_LINEUP, 0);
        UpdateWindow(session.list);
        down = !down;
    }
}
BENCHMARK(BM_ScrollOneRow);

void BM_RepaintWholeWindow(benchmark::State& state) {
    // The same work as BM_PaintWindowOfRows, measured under its own name as the baseline for
    // scrolling.
    for (auto _ : state) {
        InvalidateRect(session.list, nullptr, TRUE);
        UpdateWindow(session.list);
    }
}
BENCHMARK(BM_RepaintWholeWindow);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!StartSession()) {
        std::fprintf(stderr, "bench_gui_paint: the session could not start\n");
        EndSession();
        return 1;
    }
    std::map<std::string, int> kinds;
    // The drawing call's name is what stands before the parenthesis, so main can print how often
    // each kind occurs.
    for (const std::string& line : session.journal) ++kinds[line.substr(0, line.find('('))];
    std::printf("draw journal of one paint: %zu lines, %zu drawing calls replayed;", session.journal.size(),
                replay.size());
    for (const auto& [name, count] : kinds) std::printf(" %s %d", name.c_str(), count);
    std::printf("\nscrolling by one row draws %zu journal lines (%d rows) and damages %ld pixels\n",
                session.scrollJournal, session.scrollRows, session.scrollDamage);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must be those the benchmarks are registered under, since the reporter is asked for
    // them by name.
    reporter.PrintRatio("paint window of rows / replay of its journal on Cairo (aim <= 2)", "BM_PaintWindowOfRows",
                        "BM_ReplayJournalOnCairo");
    reporter.PrintRatio("scroll by one row / repaint whole window (aim <= 0.3)", "BM_ScrollOneRow",
                        "BM_RepaintWholeWindow");
    EndSession();
    return 0;
}
