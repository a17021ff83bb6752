#pragma once
// The console report of a benchmark run that also keeps each benchmark's time
// per iteration (the mean when repeated), so a run can print its ratios.
#include <benchmark/benchmark.h>
#include <map>
#include <string>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean")
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }
    // The time of the first benchmark whose name starts with `prefix`; 0 when none ran.
    double time(const std::string& prefix) const {
        for (const auto& [k, v] : times_)
            if (k.rfind(prefix, 0) == 0) return v;
        return 0;
    }

private:
    std::map<std::string, double> times_;
};

} // namespace benchsupport
