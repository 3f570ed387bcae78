// Ratios for the item model's benchmarks: a reporter that prints the usual
// table and keeps each benchmark's time, so that the program can print
// "ratio <subject>/<baseline>: <x>" lines at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    // Prints one ratio line when both benchmarks ran (they share a time unit).
    void PrintRatio(const char* label, const std::string& subject, const std::string& baseline) const {
        auto s = times_.find(subject);
        auto b = times_.find(baseline);
        if (s == times_.end() || b == times_.end() || b->second <= 0) return;
        std::printf("ratio %s: %.2f\n", label, s->second / b->second);
    }

private:
    std::map<std::string, double> times_;
};
