// Peak resident memory of `kvhost list` on libraries of 10,000, 100,000 and
// 1,000,000 entries, against the bytes of their item records (the library
// file's item chunk: each entry's 58-byte record and its comments block).
// The baseline is the same job on an empty library: the fixed part of the
// host, the module and the libraries they load. Printed per size: the peak,
// the record bytes and (peak - fixed) / record bytes; and the growth per entry
// from one size to the next, which stays flat when memory grows linearly.
//
// Entries lie in folders of 25,000 (a list holds at most 32,767) and share
// 100 colour mattes, so the host's file and clip tables are not what grows.
#include "bench_ratio.h"

#include <kelvarin/library_writer.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kMattes = 100;
constexpr int kFolderSize = 25000;

std::string Directory() {
    static std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "list-memory-XXXXXX").string();
        return std::string(mkdtemp(tmpl.data()) ? tmpl : "/tmp");
    }();
    return dir;
}

std::string KvhostPath() {
    char self[PATH_MAX] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::filesystem::path exe(n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("."));
    return (exe.parent_path() / "kvhost").string();
}

// A library of `entries` clip entries; its path, and the bytes of its item records in *recordBytes.
std::string WriteLibrary(int entries, int64_t* recordBytes) {
    kv::LibraryDescription library;
    for (uint16_t id = 1; id <= kMattes; ++id) {
        library.files.push_back({id, "matte" + std::to_string(id) + ".col", kTypeCOLR, {}, 0});
        kv::LibraryClip clip;
        clip.clipId = clip.fileId = id;
        clip.markers[0] = 0;
        clip.markers[1] = 600;
        library.clips.push_back(clip);
    }
    int64_t bytes = 0;
    for (int placed = 0; placed < entries;) {
        std::vector<kv::LibraryItem> folder;
        for (int i = 0; i < kFolderSize && placed < entries; ++i, ++placed) {
            folder.push_back(kv::ClipItem(static_cast<uint16_t>(1 + placed % kMattes), kv::CommentBlock("take", "", "")));
            bytes += kListItemSize + 4 + 7;  // the record, the comments block's length and its texts
        }
        library.items.push_back(kv::FolderItem("reel " + std::to_string(library.items.size()), std::move(folder)));
    }
    std::string path = Directory() + "/entries-" + std::to_string(entries) + ".lib";
    if (!std::filesystem::exists(path) && !kv::WriteLibraryFile(path, library)) return {};
    *recordBytes = bytes;
    return path;
}

// The job's high-water mark of resident memory (VmHWM), in bytes; -1 when unknown.
int64_t HighWaterMark(pid_t job) {
    std::ifstream status("/proc/" + std::to_string(job) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stoll(line.substr(6)) * 1024;
    }
    return -1;
}

// The peak resident memory of `kvhost list path`, in bytes; -1 when the job
// failed. It is the job's own high-water mark, read as it exits (the job
// runs traced, so it stops there): the rusage of a forked child would also
// count the pages it shared with this process until its exec.
int64_t PeakOfList(const std::string& path) {
    pid_t child = fork();
    if (child == 0) {
        if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(3);
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(5);
        std::string kvhost = KvhostPath();
        execl(kvhost.c_str(), kvhost.c_str(), "list", path.c_str(), static_cast<char*>(nullptr));
        _exit(4);
    }
    if (child < 0) return -1;
    int status = 0;
    // The first stop is the exec's.
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) return -1;
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_EXITKILL);
    ptrace(PTRACE_CONT, child, nullptr, nullptr);
    int64_t peak = -1;
    while (waitpid(child, &status, 0) == child && WIFSTOPPED(status)) {
        intptr_t signal = 0;
        if ((status >> 8) == (SIGTRAP | (PTRACE_EVENT_EXIT << 8)))
            peak = HighWaterMark(child);
        else
            signal = WSTOPSIG(status);  // the job's own signal goes on to it
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(signal));
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return peak;
}

struct Figure {
    int entries;
    int64_t peak;
    int64_t records;
};
std::vector<Figure>& Figures() {
    static std::vector<Figure> figures;
    return figures;
}

void BM_ListPeakMemory(benchmark::State& state) {
    int entries = static_cast<int>(state.range(0));
    int64_t records = 0;
    std::string path = entries > 0 ? WriteLibrary(entries, &records) : Directory() + "/empty.lib";
    if (entries == 0) kv::WriteLibraryFile(path, kv::LibraryDescription{});
    int64_t peak = 0;
    for (auto _ : state) {
        peak = PeakOfList(path);
        if (peak < 0) {
            state.SkipWithError("kvhost list failed");
            return;
        }
    }
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["records_MiB"] = static_cast<double>(records) / (1 << 20);
    Figures().push_back({entries, peak, records});
}
BENCHMARK(BM_ListPeakMemory)->Arg(0)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const Figure* fixed = nullptr;
    const Figure* previous = nullptr;
    for (const Figure& f : Figures()) {
        if (f.entries == 0) {
            fixed = &f;
            std::printf("fixed part (empty library): %.1f MiB\n", static_cast<double>(f.peak) / (1 << 20));
            continue;
        }
        if (!fixed) continue;
        std::printf("ratio (peak - fixed) / record bytes at %d entries: %.2f\n", f.entries,
                    static_cast<double>(f.peak - fixed->peak) / static_cast<double>(f.records));
        if (previous) {
            std::printf("growth per entry from %d to %d entries: %.1f bytes\n", previous->entries, f.entries,
                        static_cast<double>(f.peak - previous->peak) / (f.entries - previous->entries));
        }
        previous = &f;
    }
    std::filesystem::remove_all(Directory());
    benchmark::Shutdown();
    return 0;
}
