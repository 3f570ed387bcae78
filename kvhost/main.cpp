// kvhost: loads h-proj.kvx and runs one job.
#include "jobs.h"
#include "session.h"

#include <kelvarin/host.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// `usage` serves both the full list and the job's own --help; `run` gets the arguments after the
// job's name.
struct Job {
    const char* name;
    const char* usage;
    int (*run)(const JobArgs&);
};

const Job kJobs[] = {
    {"info", "info [MODULE]", RunInfoJob},
    {"show", "show [--media-dir DIR] [--size WxH] [--view-size N] [LIBRARY|PROJECT] --png OUT", RunShowJob},
    {"list", "list [--media-dir DIR] LIBRARY|PROJECT", RunListJob},
    {"export-mlt", "export-mlt [--media-dir DIR] PROJECT OUT.mlt", RunExportMltJob},
    {"print", "print [--media-dir DIR] [--page WxH] [--dpi N] LIBRARY --pdf OUT", RunPrintJob},
    {"demo", "demo [OUTDIR]", RunDemoJob},
    {"run", "run [--media-dir DIR] SCRIPT", RunRunJob},
    {"gui", "gui [--media-dir DIR] [--zoom N] [--size WxH] [LIBRARY...]", RunGuiJob},
};

void PrintUsage(std::FILE* to) {
    std::fprintf(to, "usage: kvhost JOB [ARGS]\n");
    for (const Job& job : kJobs) std::fprintf(to, "  kvhost %s\n", job.usage);
    std::fprintf(to, "  kvhost JOB --help\n");
    std::fprintf(to, "Any job takes --file-capacity N: how many files the host keeps open (1 to %d, the most).\n",
                 kv::kMaxFileCapacity);
    // The default is held in bytes; shifting by 20 shows it in units of 1,048,576.
    std::fprintf(to, "Any job takes --cache-limit BYTES: the most the disk cache of decoded media may take"
                     " (K, M or G may follow; 0 turns it off; %lluM by default).\n",
                 static_cast<unsigned long long>(kv::kDefaultMediaCacheLimit >> 20));
}

bool AsksForHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

// Takes "--NAME VALUE" out of the arguments, wherever it stands: *value is
// the value, or null when the option is not there.
void TakeGlobalOption(int* argc, char** argv, const char* name, const char** value) {
    *value = nullptr;
    // Starts past the program's name and takes only the first occurrence.
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], name) != 0) continue;
        *value = i + 1 < *argc ? argv[i + 1] : "";
        // An option standing last has no value to remove; it then yields "", which both callers
        // reject.
        const int taken = i + 1 < *argc ? 2 : 1;
        // Runs up to and including argv[*argc], so the closing null moves too. With argc 5 and a
        // pair at 1, entries 3, 4 and 5 move to 1, 2 and 3, and argc becomes 3.
        for (int j = i; j + taken <= *argc; ++j) argv[j] = argv[j + taken];
        *argc -= taken;
        return;
    }
}

// "--file-capacity N"; false on a bad value.
bool TakeFileCapacity(int* argc, char** argv) {
    const char* value = nullptr;
    TakeGlobalOption(argc, argv, "--file-capacity", &value);
    if (!value) return true;
    char* end = nullptr;
    long n = std::strtol(value, &end, 10);
    // The range is checked while n is still a long, before the cast to int could cut it.
    if (!*value || *end || n < 1 || n > kv::kMaxFileCapacity) {
        std::fprintf(stderr, "kvhost: --file-capacity takes a number from 1 to %d\n", kv::kMaxFileCapacity);
        return false;
    }
    SetSessionFileCapacity(static_cast<int>(n));
    return true;
}

// "--cache-limit BYTES", the number optionally followed by K, M or G (times
// 1,024 each); false on a bad value.
bool TakeCacheLimit(int* argc, char** argv) {
    const char* value = nullptr;
    TakeGlobalOption(argc, argv, "--cache-limit", &value);
    if (!value) return true;
    constexpr unsigned long long kMost = 1ull << 50;
    // The first character must be a digit because strtoull also accepts blanks and a minus sign,
    // and would wrap -1 to a huge number.
    const bool digits = value[0] >= '0' && value[0] <= '9';
    char* end = nullptr;
    // strtoull reports overflow only through errno, which it does not clear on success.
    errno = 0;
    const unsigned long long n = digits ? std::strtoull(value, &end, 10) : 0;
    int shift = 0;
    bool good = digits && errno == 0;
    if (good && *end) {
        // One suffix letter, in upper case, with nothing after it: `5M` passes, `5m` and `5MB` do
        // not.
        shift = *end == 'K' ? 10 : *end == 'M' ? 20 : *end == 'G' ? 30 : 0;
        good = shift != 0 && end[1] == '\0';
    }
    // Compared before shifting, so the shift below cannot overflow: with G the most is 2^50 >> 30,
    // so 1048576G passes and 1048577G fails.
    if (!good || n > (kMost >> shift)) {
        std::fprintf(stderr, "kvhost: --cache-limit takes a number of bytes (K, M or G may follow), 0 for no cache\n");
        return false;
    }
    SetSessionCacheLimit(static_cast<uint64_t>(n) << shift);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The global options come out first, so they may stand even before the job's name and argv[1]
    // is then the job.
    if (!TakeFileCapacity(&argc, argv) || !TakeCacheLimit(&argc, argv)) return 2;
    if (argc < 2) {
        PrintUsage(stderr);
        return 2;
    }
    if (AsksForHelp(argv[1])) {
        PrintUsage(stdout);
        return 0;
    }
    for (const Job& job : kJobs) {
        if (std::strcmp(argv[1], job.name) != 0) continue;
        // Help is looked for in all of the job's arguments before it runs, so `list X --help`
        // opens nothing.
        for (int i = 2; i < argc; ++i) {
            if (AsksForHelp(argv[i])) {
                std::printf("usage: kvhost %s\n", job.usage);
                return 0;
            }
        }
        return job.run(JobArgs(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "kvhost: unknown job '%s'\n", argv[1]);
    PrintUsage(stderr);
    return 2;
}
