// kvhost: loads h-proj.kvx and runs one job.
#include "jobs.h"
#include "session.h"

#include <kelvarin/host.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

struct Job {
    const char* name;
    const char* usage;
    int (*run)(const JobArgs&);
};

const Job kJobs[] = {
    {"info", "info [MODULE]", RunInfoJob},
    {"show", "show [--media-dir DIR] [--size WxH] [--view-size N] [LIBRARY] --png OUT", RunShowJob},
    {"list", "list [--media-dir DIR] LIBRARY", RunListJob},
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
}

bool AsksForHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

// Takes "--file-capacity N" out of the arguments, wherever it stands; false on a bad value.
bool TakeFileCapacity(int* argc, char** argv) {
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--file-capacity") != 0) continue;
        char* end = nullptr;
        long n = i + 1 < *argc ? std::strtol(argv[i + 1], &end, 10) : 0;
        if (!end || *end || n < 1 || n > kv::kMaxFileCapacity) {
            std::fprintf(stderr, "kvhost: --file-capacity takes a number from 1 to %d\n", kv::kMaxFileCapacity);
            return false;
        }
        SetSessionFileCapacity(static_cast<int>(n));
        for (int j = i; j + 2 <= *argc; ++j) argv[j] = argv[j + 2];
        *argc -= 2;
        return true;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (!TakeFileCapacity(&argc, argv)) return 2;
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
