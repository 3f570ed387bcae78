#include "jobs.h"

#include <cstdio>

int RunListJob(const JobArgs&) {
    std::fprintf(stderr, "kvhost: the list job is not built yet\n");
    return 2;
}
