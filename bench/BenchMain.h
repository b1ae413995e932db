#pragma once
// The main of a benchmark program: runs the benchmarks with the game's log muted and prints the usual
// table, then the program's figures. A figure is measured apart from the table, in rounds: a ratio
// runs its two sides one after the other in each round (alternating which goes first) and takes the
// ratio of that pair, so that a machine busy in one stretch weighs on both sides alike; a time per
// item, a share of a frame and a counter take one run per round. The printed value is the median over the
// rounds, with the range.

#include <benchmark/benchmark.h>

#include <algorithm>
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

// Nanoseconds per item of a benchmark that counts its items (State::SetItemsProcessed).
struct PerItem {
    std::string label;
    std::string benchmark;
    std::string target = "";
};

// The share of a 60 fps frame (16.7 ms) that one iteration of a benchmark takes, in percent.
struct FrameShare {
    std::string label;
    std::string benchmark;
    std::string target = "";
};

// The value of a counter a benchmark sets (State::counters), per iteration as the benchmark computes it.
struct Count {
    std::string label;
    std::string benchmark;
    std::string counter;
    std::string target = "";
};

inline constexpr double kFrameBudgetSeconds = 0.0167;

namespace detail {

constexpr int kRounds = 9;
// Seconds each side runs for within a round.
constexpr const char* kRoundMinTime = "--benchmark_min_time=0.1";

// Keeps the last run of each benchmark, printing nothing.
class Collector : public benchmark::BenchmarkReporter {
public:
    struct Result {
        double realTime = 0;   // per iteration, in the benchmark's time unit
        double seconds = 0;    // per iteration
        double nsPerItem = 0;  // 0 when the benchmark counts no items
        std::map<std::string, double> counters;
    };
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.error_occurred || r.run_type != Run::RT_Iteration) continue;
            Result& out = results[r.benchmark_name()];
            out.realTime = r.GetAdjustedRealTime();
            out.seconds = out.realTime / benchmark::GetTimeUnitMultiplier(r.time_unit);
            const auto items = r.counters.find("items_per_second");
            const bool counted = items != r.counters.end() && items->second.value > 0;
            out.nsPerItem = counted ? 1e9 / items->second.value : 0;
            for (const auto& [name, counter] : r.counters) out.counters[name] = counter.value;
        }
    }
    std::map<std::string, Result> results;
};

inline std::string Exactly(const std::string& name) {
    std::string pattern = "^";
    for (char c : name) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    return pattern + "$";
}

// One run of one benchmark; false when it did not run or failed.
inline bool RunOne(const std::string& name, Collector::Result& out) {
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector, Exactly(name));
    const auto it = collector.results.find(name);
    if (it == collector.results.end()) return false;
    out = it->second;
    return true;
}

inline void PrintMedian(const std::string& label, std::vector<double> values, const char* unit,
                        const std::string& target) {
    if (values.empty()) {
        std::printf("%s: not measured\n", label.c_str());
        return;
    }
    std::sort(values.begin(), values.end());
    const double median = values[values.size() / 2];
    const std::string goal = target.empty() ? "" : " (target: " + target + ")";
    std::printf("%s: %.2f%s (median of %zu rounds, %.2f..%.2f)%s\n", label.c_str(), median, unit,
                values.size(), values.front(), values.back(), goal.c_str());
}

}  // namespace detail

inline int RunWithRatios(int argc, char** argv, std::vector<Ratio> ratios, std::vector<PerItem> perItem = {},
                         std::vector<FrameShare> shares = {}, std::vector<Count> counts = {}) {
    engine::Log::SetConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();

    // The rounds run shorter than the table: there are many of them.
    std::vector<std::string> roundFlags{argc > 0 ? argv[0] : "bench", detail::kRoundMinTime};
    std::vector<char*> roundArgv;
    for (auto& f : roundFlags) roundArgv.push_back(f.data());
    int roundArgc = static_cast<int>(roundArgv.size());
    benchmark::Initialize(&roundArgc, roundArgv.data());

    std::printf("\n");
    for (const Ratio& r : ratios) {
        std::vector<double> values;
        for (int round = 0; round < detail::kRounds; ++round) {
            detail::Collector::Result x, y;
            const bool measuredFirst = round % 2 == 0;
            const bool ok = measuredFirst ? detail::RunOne(r.measured, x) && detail::RunOne(r.baseline, y)
                                          : detail::RunOne(r.baseline, y) && detail::RunOne(r.measured, x);
            if (ok && y.realTime > 0) values.push_back(x.realTime / y.realTime);
        }
        detail::PrintMedian(r.label, values, "x", r.target);
    }
    for (const PerItem& p : perItem) {
        std::vector<double> values;
        for (int round = 0; round < detail::kRounds; ++round) {
            detail::Collector::Result x;
            if (detail::RunOne(p.benchmark, x) && x.nsPerItem > 0) values.push_back(x.nsPerItem);
        }
        detail::PrintMedian(p.label, values, " ns", p.target);
    }
    for (const FrameShare& f : shares) {
        std::vector<double> values;
        for (int round = 0; round < detail::kRounds; ++round) {
            detail::Collector::Result x;
            if (detail::RunOne(f.benchmark, x) && x.seconds > 0)
                values.push_back(100 * x.seconds / kFrameBudgetSeconds);
        }
        detail::PrintMedian(f.label, values, "%", f.target);
    }
    for (const Count& c : counts) {
        std::vector<double> values;
        for (int round = 0; round < detail::kRounds; ++round) {
            detail::Collector::Result x;
            if (!detail::RunOne(c.benchmark, x)) continue;
            if (const auto it = x.counters.find(c.counter); it != x.counters.end())
                values.push_back(it->second);
        }
        detail::PrintMedian(c.label, values, "", c.target);
    }
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
