// Ratios for the benchmarks: a reporter that prints the usual table and
// keeps each benchmark's time, so that a program can print
// "ratio <subject>/<baseline>: <x>" lines at its end.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                seconds_[run.benchmark_name()] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }
    // Seconds per iteration of a benchmark that ran, or 0.
    double Seconds(const std::string& name) const {
        auto it = seconds_.find(name);
        return it == seconds_.end() ? 0 : it->second;
    }
    // Prints one ratio line when both benchmarks ran.
    void PrintRatio(const char* label, const std::string& subject, const std::string& baseline) const {
        double s = Seconds(subject);
        double b = Seconds(baseline);
        if (s > 0 && b > 0) std::printf("ratio %s: %.2f\n", label, s / b);
    }

private:
    std::map<std::string, double> seconds_;
};
