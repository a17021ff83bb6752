#pragma once
// The console report of a benchmark run that also keeps each benchmark's
// process CPU time per iteration (the mean when repeated), so a run can print
// its ratios and compare each with its target.
//
// The machines are shared: wall-clock ratios swing several times over with the
// load of the others, CPU time does not. Register every benchmark with
// MeasureProcessCPUTime(), so the CPU time counts all threads of the process.
// On a database server the work is the server's, which the process's CPU time
// does not see: such a run compares wall-clock times (wallClock).
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace benchsupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(bool wallClock = false) : wallClock_(wallClock) {}
    // What time() compares: "CPU time" or "wall-clock time".
    const char* measure() const { return wallClock_ ? "wall-clock time" : "CPU time"; }
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") {
                times_[r.benchmark_name()] = wallClock_ ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
                units_[r.benchmark_name()] = r.time_unit;
                for (const auto& [name, c] : r.counters)
                    counters_[r.benchmark_name() + '|' + name] = c.value;
            }
    }
    // The CPU (or wall-clock) time per iteration of the first benchmark whose name starts with
    // `prefix`, in the benchmark's own unit; 0 when none ran.
    double time(const std::string& prefix) const {
        for (const auto& [k, v] : times_)
            if (k.rfind(prefix, 0) == 0) return v;
        return 0;
    }
    // The counter `name` of the first benchmark whose name starts with `prefix`;
    // -1 when none ran or it set no such counter.
    double counter(const std::string& prefix, const std::string& name) const {
        for (const auto& [k, v] : times_)
            if (k.rfind(prefix, 0) == 0) {
                const auto c = counters_.find(k + '|' + name);
                return c == counters_.end() ? -1 : c->second;
            }
        return -1;
    }
    // The same in seconds.
    double seconds(const std::string& prefix) const {
        for (const auto& [k, v] : times_)
            if (k.rfind(prefix, 0) == 0) return v / benchmark::GetTimeUnitMultiplier(units_.at(k));
        return 0;
    }

    // Prints "what: 1.23  (target <= 1.50)  PASS" (or FAIL) and keeps the verdict.
    // A missing measurement (0) is a FAIL: a target that was not measured was not met.
    bool check(const std::string& what, double measured, double target, const char* unit = "") {
        const bool pass = measured > 0 && measured <= target;
        std::printf("%s: %.3f%s  (target <= %.3f%s)  %s\n", what.c_str(), measured, unit, target, unit,
                    pass ? "PASS" : "FAIL");
        std::fflush(stdout);
        allPassed_ = allPassed_ && pass;
        return pass;
    }
    // Prints "what  FAIL" and keeps the verdict: a target that could not be measured.
    void fail(const std::string& what) {
        std::printf("%s  FAIL\n", what.c_str());
        std::fflush(stdout);
        allPassed_ = false;
    }
    bool allPassed() const { return allPassed_; }

private:
    std::map<std::string, double> times_;
    std::map<std::string, benchmark::TimeUnit> units_;
    std::map<std::string, double> counters_; // "benchmark|counter"
    bool allPassed_ = true;
    bool wallClock_ = false;
};

} // namespace benchsupport
