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
            if (r.error_occurred) {
                errors_[r.benchmark_name()] = r.error_message;
            } else if (r.run_type == Run::RT_Iteration || r.aggregate_name == "mean") {
                times_[r.benchmark_name()] = wallClock_ ? r.GetAdjustedRealTime() : r.GetAdjustedCPUTime();
                units_[r.benchmark_name()] = r.time_unit;
                for (const auto& [name, c] : r.counters)
                    counters_[r.benchmark_name() + '|' + name] = c.value;
            }
    }
    // A benchmark is named by the parts of its name up to a "/": "Report/X/scale:1" is
    // the benchmark "Report/X/scale:1/min_time:0.100/process_time", never
    // "Report/X/scale:1.5/..." nor "Report/X/scale:10/...". A name that ends in "/"
    // ("BM_GenerateScale1/") takes whatever follows it.
    static bool names(const std::string& benchmarkName, const std::string& name) {
        return benchmarkName.compare(0, name.size(), name) == 0 &&
               (benchmarkName.size() == name.size() || name.empty() || name.back() == '/' ||
                benchmarkName[name.size()] == '/');
    }
    // The CPU (or wall-clock) time per iteration of the first benchmark of that `name`, in the
    // benchmark's own unit; 0 when none ran (or it stopped with an error).
    double time(const std::string& name) const {
        for (const auto& [k, v] : times_)
            if (names(k, name)) return v;
        return 0;
    }
    // The counter `counterName` of the first benchmark of that `name`; -1 when none ran or it
    // set no such counter.
    double counter(const std::string& name, const std::string& counterName) const {
        for (const auto& [k, v] : times_)
            if (names(k, name)) {
                const auto c = counters_.find(k + '|' + counterName);
                return c == counters_.end() ? -1 : c->second;
            }
        return -1;
    }
    // The same in seconds.
    double seconds(const std::string& name) const {
        for (const auto& [k, v] : times_)
            if (names(k, name)) return v / benchmark::GetTimeUnitMultiplier(units_.at(k));
        return 0;
    }
    // The error the first benchmark of that `name` stopped with; empty when it ran through
    // (or did not run).
    std::string error(const std::string& name) const {
        for (const auto& [k, v] : errors_)
            if (names(k, name)) return v.empty() ? std::string("an error without a message") : v;
        return {};
    }
    // Every benchmark that stopped with an error, and the error.
    const std::map<std::string, std::string>& errors() const { return errors_; }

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
    std::map<std::string, std::string> errors_;
    bool allPassed_ = true;
    bool wallClock_ = false;
};

} // namespace benchsupport
