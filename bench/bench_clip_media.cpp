// Drawing clip pictures and waveforms as a window of rows does, against the
// floor of stretching a DIB that is already in memory; and the same drawings
// with the decoded-media caches emptied before each one, to show what the
// caches save. 24 rows of one 320 x 240 AVI with sound, 96 x 72 pictures.
#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_writer.h>
#include <win16/headless.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace kv {
void ForgetDecodedMedia();  // kelvarin's media caches (kelvarin/media_cache.h)
}

namespace {

constexpr int kRows = 24;
constexpr int kPictureWidth = 96;
constexpr int kPictureHeight = 72;
constexpr int kStripHalf = 12;

struct Session {
    std::string dir;
    ClipId clip = 0;
    uint16_t context = 0;
    HDC dc = 0;
    std::vector<uint8_t> dib;  // the baseline's picture: header and bits
} session;

bool Start() {
    session.dir = (std::filesystem::temp_directory_path() / "hproj-bench-clip-media").string();
    std::filesystem::create_directories(session.dir);
    if (!kv::StartHost()) return false;
    kv::AviSpec spec;
    spec.width = 320;
    spec.height = 240;
    spec.frameCount = 300;
    spec.withSound = true;
    spec.sound.sampleRate = 22050;
    std::string path = session.dir + "/movie.avi";
    if (!kv::WriteAviFile(path, spec)) return false;
    FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
    int32_t markers[12];
    // Slots left at -1 are unset; only the first two get values. DrawRows asks for times up to 23
    // * 200 = 4600, which stays below the 6000 stored in markers[1].
    for (int32_t& m : markers) m = -1;
    markers[0] = 0;
    markers[1] = 6000;
    session.clip = HostCreateClip(file, markers);
    session.dc = GetDC(0);
    session.context = HostNewPictureContext(0);
    HostBindPictureContext(session.context, session.dc);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = 320;
    h.biHeight = 240;
    h.biPlanes = 1;
    h.biBitCount = 24;
    // A 24-bit row of 320 pixels takes 960 bytes, already a multiple of 4, so the DIB rows need no
    // padding. The header comes first and the bits follow it directly, which is the layout
    // BM_Baseline relies on.
    session.dib.resize(sizeof h + 320 * 3 * 240, 0x80);
    std::memcpy(session.dib.data(), &h, sizeof h);
    return session.clip != 0;
}

// Takes things down in reverse order of use: the context lets go of the DC before either is
// released, the clip goes while the host still runs, and the directory goes after the host that
// opened movie.avi has stopped.
void Stop() {
    HostBindPictureContext(session.context, 0);
    HostDisposePictureContext(session.context);
    ReleaseDC(0, session.dc);
    HostDisposeClip(session.clip);
    kv::StopHost();
    std::filesystem::remove_all(session.dir);
}

// Rows are stacked without gaps, each picture followed by its strip: row 1 covers 96 to 168 and
// its strip ends at 192, where row 2 begins.
RECT RowPicture(int row) {
    return RECT{0, static_cast<int16_t>(row * (kPictureHeight + 2 * kStripHalf)), kPictureWidth,
                static_cast<int16_t>(row * (kPictureHeight + 2 * kStripHalf) + kPictureHeight)};
}

void DrawRows(bool forget) {
    for (int row = 0; row < kRows; ++row) {
        // Emptied once per row, not once per pass, so that no row can profit from what the row
        // above it decoded.
        if (forget) kv::ForgetDecodedMedia();
        RECT r = RowPicture(row);
        // Each row asks for another time (0, 200, 400 and so on), so one cached picture cannot
        // serve all 24 rows.
        HostDrawClipFrame(row * 200, session.clip, session.context, &r, 0xC018);
        // The vertical coordinate comes first here: for row 0 the origin is {84, 0}.
        const int32_t origin[2] = {r.bottom + kStripHalf, 0};
        HostDrawClipAudio(session.dc, row * 200, session.clip, 20, kPictureWidth, kStripHalf, origin);
    }
}

void BM_RowsFromTheCaches(benchmark::State& state) {
    // An untimed pass fills the caches, so that the first timed iteration does not pay for the
    // decoding.
    DrawRows(false);
    for (auto _ : state) DrawRows(false);
}
BENCHMARK(BM_RowsFromTheCaches)->Unit(benchmark::kMicrosecond);

void BM_RowsWithoutCaches(benchmark::State& state) {
    for (auto _ : state) DrawRows(true);
}
BENCHMARK(BM_RowsWithoutCaches)->Unit(benchmark::kMicrosecond);

// The floor: the same pictures stretched from memory and the strips filled, no media at all.
void BM_Baseline(benchmark::State& state) {
    const auto* info = reinterpret_cast<const BITMAPINFO*>(session.dib.data());
    const uint8_t* bits = session.dib.data() + sizeof(BITMAPINFOHEADER);
    HBRUSH brush = CreateSolidBrush(RGB(232, 240, 232));
    for (auto _ : state) {
        for (int row = 0; row < kRows; ++row) {
            RECT r = RowPicture(row);
            StretchDIBits(session.dc, r.left, r.top, kPictureWidth, kPictureHeight, 0, 0, 320, 240, bits, info,
                          DIB_RGB_COLORS, SRCCOPY);
            // Covers the same 96 x 24 area as the waveform, so that both sides of the ratio touch
            // equally many pixels.
            RECT strip = {0, r.bottom, kPictureWidth, static_cast<int16_t>(r.bottom + 2 * kStripHalf)};
            FillRect(session.dc, &strip, brush);
        }
    }
    DeleteObject(brush);
}
BENCHMARK(BM_Baseline)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!Start()) {
        std::fprintf(stderr, "bench_clip_media: the host or the media could not start\n");
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions exactly, since the reporter looks the times up
    // by them.
    reporter.PrintRatio("rows from the caches/baseline", "BM_RowsFromTheCaches", "BM_Baseline");
    reporter.PrintRatio("rows without caches/rows from the caches", "BM_RowsWithoutCaches", "BM_RowsFromTheCaches");
    Stop();
    return 0;
}
