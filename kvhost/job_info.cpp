#include "jobs.h"

#include <cstdio>

int RunInfoJob(const JobArgs&) {
    std::fprintf(stderr, "kvhost: the info job is not built yet\n");
    return 2;
}
