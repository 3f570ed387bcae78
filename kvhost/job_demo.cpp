#include "jobs.h"

#include <cstdio>

int RunDemoJob(const JobArgs&) {
    std::fprintf(stderr, "kvhost: the demo job is not built yet\n");
    return 2;
}
