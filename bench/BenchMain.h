#pragma once
// The main of a benchmark program: runs the benchmarks with the game's log muted, prints the usual
// table, then each ratio of two benchmarks' real times measured in the same run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Log.h"

namespace bench {

struct Ratio {
    std::string label;        // what the ratio compares
    std::string measured;     // benchmark name of the measured case
    std::string baseline;     // benchmark name of its baseline
    std::string target = "";  // e.g. "at most 2x"; empty when there is none
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const Ratio& r : ratios_) {
            const auto x = times_.find(r.measured);
            const auto y = times_.find(r.baseline);
            if (x == times_.end() || y == times_.end() || y->second <= 0) continue;
            std::printf("%s: %.2fx%s\n", r.label.c_str(), x->second / y->second,
                        r.target.empty() ? "" : (" (target: " + r.target + ")").c_str());
        }
    }

private:
    std::vector<Ratio> ratios_;
    std::map<std::string, double> times_;
};

inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
