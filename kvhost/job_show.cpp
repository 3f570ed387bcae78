#include "jobs.h"

#include <cstdio>

int RunShowJob(const JobArgs&) {
    std::fprintf(stderr, "kvhost: the show job is not built yet\n");
    return 2;
}
