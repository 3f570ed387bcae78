// Opening a bin of many one-second H.264 MP4 clips (320 x 240, 25 frames a
// second, with AAC sound) with an empty disk cache, as a user does with
// `kvhost show`, against what a user would compare it with: one ffmpeg
// process opening the same files (`ffmpeg -nostdin -i f1 -i f2 ...`), and
// melt loading them (`melt f1 f2 ... -consumer xml:...`: every clip opened
// and examined, nothing played). Each runs as a process of its own, at 1,000
// and 4,000 clips, and on two cores (as `taskset -c 0,1`) against ffmpeg on
// the same two cores. The peak resident size of kvhost is reported beside
// its time. melt is skipped, with a message, where it is not installed.
#include "bench_ratio.h"

#include <benchmark/benchmark.h>
#include <kelvarin/host.h>
#include <kelvarin/library_writer.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// The largest size sets how many files MakeMedia makes. The smaller library takes its clips from
// the front of the same list. WriteLibrary numbers the clips from 1 in a uint16_t, so no size may
// pass 65,535.
constexpr int kSizes[] = {1000, 4000};

// Filled by main and MakeMedia before the benchmarks are registered. After that the benchmarks
// read it and add to peakMib alone.
struct Session {
    std::string dir;
    std::string bin;  // the directory of kvhost
    std::vector<std::string> media;
    bool haveMelt = false;
    std::map<int, double> peakMib;  // of kvhost on every core, by clips
} session;

std::string Library(int clips) { return session.dir + "/clips" + std::to_string(clips) + ".lib"; }

// Needs session.media to hold at least `clips` paths. File and clip share one number, counted from
// 1: i = 0 gives file 1 and clip 1, i = 3999 gives 4000.
bool WriteLibrary(int clips) {
    kv::LibraryDescription library;
    for (int i = 0; i < clips; ++i) {
        const uint16_t id = static_cast<uint16_t>(i + 1);
        // The type is detected once per clip but from the first file, since the others are byte
        // copies of it.
        kv::AddMediaFile(library, id, session.media[static_cast<size_t>(i)], HostDetectFileType(session.media[0].c_str()));
        kv::AddClipOfFile(library, id, id, 0, 599);
        library.items.push_back(kv::ClipItem(id));
    }
    library.placement = kv::LibraryPlacement{0, 0, 700, 700, 1, 0};
    return kv::WriteLibraryFile(Library(clips), library);
}

// Encodes one clip and copies it for the rest, so the setup costs one encoding whatever the sizes
// are. The libraries come last because they name the files in session.media.
bool MakeMedia() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "bench-batch-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return false;
    session.dir = tmpl;
    const std::string first = session.dir + "/clip0000.mp4";
    const std::string command =
        "ffmpeg -nostdin -hide_banner -loglevel error -y "
        "-f lavfi -i testsrc=size=320x240:rate=25:duration=1 "
        "-f lavfi -i sine=frequency=440:sample_rate=44100:duration=1 "
        "-c:v libx264 -pix_fmt yuv420p -c:a aac -shortest '" +
        first + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    const int most = *std::max_element(std::begin(kSizes), std::end(kSizes));
    for (int i = 0; i < most; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/clip%04d.mp4", i);
        std::string path = session.dir + name;
        // Clip 0 is the encoded file itself, and copying a file onto itself would throw.
        if (i > 0) std::filesystem::copy_file(first, path, std::filesystem::copy_options::overwrite_existing);
        session.media.push_back(path);
    }
    for (int clips : kSizes)
        if (!WriteLibrary(clips)) return false;
    return true;
}

enum class Cores { All, Two };

struct Outcome {
    bool ran = false;
    long peakKib = 0;
};

// Runs the program with its arguments and waits for it; its output is thrown away.
Outcome Run(const std::vector<std::string>& argv, Cores cores, const std::string& cacheHome = "") {
    // The pointers borrow the strings of argv, which outlive the exec. The array is built before
    // the fork and ends in the null that execvp requires.
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t child = ::fork();
    if (child < 0) return {};
    if (child == 0) {
        // Set in the child, so this process keeps its own cores. The mask survives the exec, and
        // the program's threads inherit it.
        if (cores == Cores::Two) {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(0, &set);
            CPU_SET(1, &set);
            ::sched_setaffinity(0, sizeof set, &set);
        }
        // Changes the child's environment alone. Callers that pass no cacheHome leave the
        // inherited value in place.
        if (!cacheHome.empty()) ::setenv("XDG_CACHE_HOME", cacheHome.c_str(), 1);
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child, where getrusage(RUSAGE_CHILDREN) would give the
    // largest peak of all children waited for so far.
    if (::wait4(child, &status, 0, &usage) != child) return {};
    Outcome outcome;
    // A nonzero exit still counts as a run: ffmpeg given inputs and no output opens them, then
    // exits with an error. The status 127 is the child's own mark that execvp failed, and death by
    // a signal does not count either.
    outcome.ran = WIFEXITED(status) && WEXITSTATUS(status) != 127;
    // Linux gives ru_maxrss in KiB.
    outcome.peakKib = usage.ru_maxrss;
    return outcome;
}

// With `before` = "-i", two clips append "-i f1 -i f2"; with null they append "f1 f2", the form
// melt takes.
std::vector<std::string> WithFiles(std::vector<std::string> argv, int clips, const char* before) {
    for (int i = 0; i < clips; ++i) {
        if (before) argv.emplace_back(before);
        argv.push_back(session.media[static_cast<size_t>(i)]);
    }
    return argv;
}

// The work happens in a child process, so the real time is the figure to read: it spans the fork,
// the exec and the wait.
void RunTimed(benchmark::State& state, const std::vector<std::string>& argv, Cores cores) {
    for (auto _ : state) {
        if (!Run(argv, cores).ran) state.SkipWithError("the program could not be run");
    }
}

void BM_Ffmpeg(benchmark::State& state, Cores cores) {
    RunTimed(state, WithFiles({"ffmpeg", "-nostdin", "-hide_banner"}, static_cast<int>(state.range(0)), "-i"), cores);
}

void BM_Melt(benchmark::State& state) {
    if (!session.haveMelt) {
        state.SkipWithError("melt is not installed (Debian's melt package)");
        return;
    }
    std::vector<std::string> argv = WithFiles({"melt"}, static_cast<int>(state.range(0)), nullptr);
    argv.insert(argv.end(), {"-consumer", "xml:" + session.dir + "/melt.mlt"});
    RunTimed(state, argv, Cores::All);
}

// kvhost shows the library in a fresh process with an empty disk cache each time.
void BM_KvhostShowEmptyCache(benchmark::State& state, Cores cores) {
    const int clips = static_cast<int>(state.range(0));
    const std::vector<std::string> argv = {session.bin + "/kvhost", "show", Library(clips), "--png",
                                           session.dir + "/shown.png"};
    // Lies inside the session's directory, so the user's own cache is neither read nor emptied.
    const std::string cache = session.dir + "/cache";
    long peak = 0;
    for (auto _ : state) {
        // Emptying the cache of the previous iteration means deleting many files, which must not
        // count as kvhost's time. On the first iteration there is no directory yet, and remove_all
        // does not treat that as an error.
        state.PauseTiming();
        std::error_code error;
        std::filesystem::remove_all(cache, error);
        state.ResumeTiming();
        Outcome outcome = Run(argv, cores, cache);
        if (!outcome.ran) state.SkipWithError("kvhost could not be run");
        peak = std::max(peak, outcome.peakKib);
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / 1024;
    // The run on two cores has the same clip count and would otherwise overwrite this figure.
    if (cores == Cores::All) session.peakMib[clips] = static_cast<double>(peak) / 1024;
}

void Register() {
    for (int clips : kSizes) {
        // A fixed iteration count becomes part of the benchmark's name, so main must work out the
        // same numbers to find the results.
        const int iterations = clips > 1000 ? 2 : 3;
        benchmark::RegisterBenchmark("BM_Ffmpeg", BM_Ffmpeg, Cores::All)->Arg(clips)->Iterations(iterations);
        benchmark::RegisterBenchmark("BM_Melt", BM_Melt)->Arg(clips)->Iterations(1);
        benchmark::RegisterBenchmark("BM_KvhostShowEmptyCache", BM_KvhostShowEmptyCache, Cores::All)
            ->Arg(clips)
            ->Iterations(iterations);
        benchmark::RegisterBenchmark("BM_FfmpegOnTwoCores", BM_Ffmpeg, Cores::Two)->Arg(clips)->Iterations(iterations);
        benchmark::RegisterBenchmark("BM_KvhostShowEmptyCacheOnTwoCores", BM_KvhostShowEmptyCache, Cores::Two)
            ->Arg(clips)
            ->Iterations(iterations);
    }
}

// Rebuilds the name the library gives a run: ("BM_Ffmpeg", 4000, 2) becomes
// "BM_Ffmpeg/4000/iterations:2".
std::string Name(const char* benchmark, int clips, int iterations) {
    return std::string(benchmark) + "/" + std::to_string(clips) + "/iterations:" + std::to_string(iterations);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // kvhost is expected beside this program, whatever the working directory is.
    session.bin = std::filesystem::canonical("/proc/self/exe").parent_path().string();
    session.haveMelt = std::system("command -v melt >/dev/null 2>&1") == 0;
    if (!session.haveMelt) std::printf("bench_media_batch: melt is not installed; its figures are skipped\n");
    // The order matters: the host is started before MakeMedia, which calls into it to detect the
    // file type.
    if (std::system("command -v ffmpeg >/dev/null 2>&1") != 0 || !kv::StartHost() || !MakeMedia()) {
        std::fprintf(stderr, "bench_media_batch: the ffmpeg program made no media\n");
        return 1;
    }
    // The libraries are written by now, and each timed kvhost is a process with a host of its own.
    kv::StopHost();
    Register();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (int clips : kSizes) {
        // Must stay equal to the count in Register, or the names below match no run.
        const int n = clips > 1000 ? 2 : 3;
        const std::string label = std::to_string(clips) + " clips";
        // kvhost's time is divided by the other program's, so 6 s against 12 s prints 0.50 and
        // lower is better for kvhost.
        reporter.PrintRatio(("empty cache/one ffmpeg process, " + label + " (aim <= 0.5)").c_str(),
                            Name("BM_KvhostShowEmptyCache", clips, n), Name("BM_Ffmpeg", clips, n));
        reporter.PrintRatio(("empty cache/melt, " + label + " (aim <= 0.15)").c_str(),
                            Name("BM_KvhostShowEmptyCache", clips, n), Name("BM_Melt", clips, 1));
        reporter.PrintRatio(("empty cache on two cores/one ffmpeg process on two cores, " + label + " (aim <= 1)").c_str(),
                            Name("BM_KvhostShowEmptyCacheOnTwoCores", clips, n), Name("BM_FfmpegOnTwoCores", clips, n));
    }
    // Holds just the sizes whose all-cores benchmark ran, so a benchmark filter may leave lines
    // out.
    for (const auto& [clips, mib] : session.peakMib)
        std::printf("peak resident size of kvhost at %d clips: %.0f MiB (aim <= 102)\n", clips, mib);
    std::error_code error;
    std::filesystem::remove_all(session.dir, error);
    return 0;
}
