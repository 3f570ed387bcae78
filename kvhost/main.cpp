// kvhost: loads h-proj.kvx and runs one job.
#include "jobs.h"

#include <cstdio>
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
    {"demo", "demo [OUTDIR]", RunDemoJob},
    {"gui", "gui [--media-dir DIR] [--zoom N] [--size WxH] [LIBRARY...]", RunGuiJob},
};

void PrintUsage() {
    std::fprintf(stderr, "usage: kvhost JOB [ARGS]\n");
    for (const Job& job : kJobs) std::fprintf(stderr, "  kvhost %s\n", job.usage);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return 2;
    }
    for (const Job& job : kJobs) {
        if (std::strcmp(argv[1], job.name) == 0) return job.run(JobArgs(argv + 2, argv + argc));
    }
    std::fprintf(stderr, "kvhost: unknown job '%s'\n", argv[1]);
    PrintUsage();
    return 2;
}
