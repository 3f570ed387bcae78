// Opening a library of 1,000 small MP4 clips (64 x 48, half a second of
// H.264 and AAC, made once by the ffmpeg program) in a library window and
// painting it: with an empty disk cache (every file probed, one picture and
// the peaks decoded), and with the disk cache warm (the memory caches emptied
// before each opening), and with an empty disk cache whose limit holds a
// tenth of the files (entries evicted all the while). The baseline is probing the same files with
// libavformat alone in this process: open, find the stream information, close. The warm opening
// is also given per file. Last, the cache entry of a two-hour sound against its media file.
#include "core/entry_points.h"
#include "resources/module_resources.h"

#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>
#include <kelvarin/media_cache.h>
#include <win16/headless.h>

extern "C" {
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kClips = 1000;

struct Session {
    std::string dir;
    std::string library;
    std::vector<std::string> media;
} session;

bool MakeMedia() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-media-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return false;
    session.dir = tmpl;
    std::string first = session.dir + "/clip0000.mp4";
    std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y "
        "-f lavfi -i testsrc=size=64x48:rate=10:duration=0.5 "
        "-f lavfi -i sine=frequency=440:sample_rate=22050:duration=0.5 "
        "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" +
        first + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    kv::LibraryDescription library;
    for (int i = 0; i < kClips; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/clip%04d.mp4", i);
        std::string path = session.dir + name;
        if (i > 0) std::filesystem::copy_file(first, path, std::filesystem::copy_options::overwrite_existing);
        session.media.push_back(path);
        const uint16_t id = static_cast<uint16_t>(i + 1);
        kv::AddMediaFile(library, id, path, HostDetectFileType(path.c_str()));
        kv::AddClipOfFile(library, id, id, 0, 240);
        library.items.push_back(kv::ClipItem(id));
    }
    library.placement = kv::LibraryPlacement{0, 0, 700, 700, 1, 0};
    session.library = session.dir + "/clips.lib";
    return kv::WriteLibraryFile(session.library, library);
}

bool Start() {
    // The disk cache of this run lives beside its media.
    if (!kv::StartHost()) return false;
    if (!MakeMedia()) return false;
    setenv("XDG_CACHE_HOME", (session.dir + "/cache").c_str(), 1);
    kv::ModuleInfo module;
    module.path = "(linked)";
    module.xnew = XNEW;
    module.xmessage = XMESSAGE;
    module.xdispose = XDISPOSE;
    module.wep = WEP;
    module.windowProc = PROJWNDPROC;
    return kv::LoadLinkedModule(module, KVX_RESOURCES);
}

void Stop() {
    kv::StopHost();
    std::error_code error;
    std::filesystem::remove_all(session.dir, error);
}

void OpenPaintClose() {
    HWND window = 0;
    kv::OpenModuleWindow(kTypeLIBR, session.library.c_str(), &window);
    w16::PumpMessages();
    for (HWND w : kv::ModuleWindows()) HostCloseWindow(w);
}

void BM_LibavformatProbe(benchmark::State& state) {
    av_log_set_level(AV_LOG_QUIET);
    for (auto _ : state) {
        for (const std::string& path : session.media) {
            AVFormatContext* format = nullptr;
            if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) continue;
            benchmark::DoNotOptimize(avformat_find_stream_info(format, nullptr));
            avformat_close_input(&format);
        }
    }
}
BENCHMARK(BM_LibavformatProbe)->Unit(benchmark::kMillisecond)->Iterations(3);

// Each timed open starts with no cache on disk and nothing decoded in memory.
void OpenWithEmptyCacheEachTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        std::filesystem::remove_all(session.dir + "/cache", error);
        kv::ForgetDecodedMedia();
        state.ResumeTiming();
        OpenPaintClose();
    }
}

void BM_OpenWithEmptyCache(benchmark::State& state) {
    OpenWithEmptyCacheEachTime(state);
}
BENCHMARK(BM_OpenWithEmptyCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// A limit that holds about a hundred of the files' entries: the stores past it evict.
void BM_OpenWithEmptyCacheAtATightLimit(benchmark::State& state) {
    kv::SetMediaCacheLimit(1u << 20);
    kv::ResetMediaStats();
    OpenWithEmptyCacheEachTime(state);
    if (kv::GetMediaStats().cacheEvictions == 0) state.SkipWithError("nothing was evicted");
    state.counters["evictions"] = kv::GetMediaStats().cacheEvictions;
    state.counters["listings"] = kv::GetMediaStats().cacheScans;
    kv::SetMediaCacheLimit(kv::kDefaultMediaCacheLimit);
}
BENCHMARK(BM_OpenWithEmptyCacheAtATightLimit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_OpenWithWarmCache(benchmark::State& state) {
    // The opening before makes the disk cache whole: with the outcomes of an earlier run still in memory
    // (the tight limit's, whose entries were evicted) it would store nothing, and the first timed opening be cold.
    kv::ForgetDecodedMedia();
    OpenPaintClose();
    for (auto _ : state) {
        kv::ForgetDecodedMedia();
        OpenPaintClose();
    }
    if (kv::GetMediaStats().cacheLoads == 0) state.SkipWithError("the disk cache was not used");
}
BENCHMARK(BM_OpenWithWarmCache)->Unit(benchmark::kMillisecond)->Iterations(3);

// The cache entry of a two-hour sound (AIFF, 1 kHz) against the bytes of its media file.
double entryBytes = 0;
double mediaBytes = 0;
void BM_ProbeTwoHourSound(benchmark::State& state) {
    const std::string path = session.dir + "/two-hours.aiff";
    const std::string command = "ffmpeg -nostdin -hide_banner -loglevel error -y -f lavfi -i "
                                "sine=frequency=100:sample_rate=1000:duration=7200 -c:a pcm_s16be '" +
                                path + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        state.SkipWithError("the ffmpeg program made no sound");
        return;
    }
    const std::string entries = session.dir + "/cache/h-proj/media";
    for (auto _ : state) {
        state.PauseTiming();
        std::error_code error;
        std::filesystem::remove_all(entries, error);
        kv::ForgetDecodedMedia();
        state.ResumeTiming();
        FileRef file = HostOpenFileRef(path.c_str(), 0, 0, 0);
        MediaInfo info;
        HostGetMediaInfo(file, &info, 1);
        HostReleaseFileRef(file);
    }
    entryBytes = 0;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(entries, error)) entryBytes += e.file_size();
    mediaBytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["entry_KiB"] = entryBytes / 1024;
}
BENCHMARK(BM_ProbeTwoHourSound)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!Start()) {
        std::fprintf(stderr, "bench_media_open: the host could not start, or the ffmpeg program made no media\n");
        Stop();
        return 1;
    }
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("empty cache/libavformat probe", "BM_OpenWithEmptyCache/iterations:3",
                        "BM_LibavformatProbe/iterations:3");
    reporter.PrintRatio("empty cache at a tight limit/empty cache", "BM_OpenWithEmptyCacheAtATightLimit/iterations:3",
                        "BM_OpenWithEmptyCache/iterations:3");
    reporter.PrintRatio("warm cache/empty cache", "BM_OpenWithWarmCache/iterations:3",
                        "BM_OpenWithEmptyCache/iterations:3");
    if (double warm = reporter.Seconds("BM_OpenWithWarmCache/iterations:3"); warm > 0)
        std::printf("warm cache per file: %.1f us (aim <= 15)\n", warm * 1e6 / kClips);
    if (entryBytes > 0)
        std::printf("ratio cache entry of a two-hour sound/its media file: %.3f (%.0f KiB, aim < 1024 KiB)\n",
                    entryBytes / mediaBytes, entryBytes / 1024);
    Stop();
    return 0;
}
