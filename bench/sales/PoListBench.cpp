// The PO lists as their windows open them (100 rows shown) on ten years of
// generated data (scale 10: 200,000 orders, 600,000 lines). Each list must
// come within 0.2 s of CPU time; prints PASS or FAIL per list.
//
// RUROZI_BENCH_SCALE: 10 (the default) or 1; RUROZI_BENCH_ENGINE picks the
// engine (BenchData.h).
#include "BenchData.h"
#include "RatioReporter.h"
#include "sales/OrderQueries.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTargetMs = 200;

db::Database& data() {
    static std::unique_ptr<db::Database> d = benchsupport::openGenerated(
        benchsupport::scaleFromEnvironment(10, {1, 10}), QStringLiteral("bench_polists"));
    return *d;
}

struct List {
    std::string name;
    std::function<db::Result(db::Database&)> run;
};

const std::vector<List>& lists() {
    using namespace sales;
    static const std::vector<List> l{
        {"StatusNotDelivered", [](db::Database& d) { return poStatusList(d, true, StatusList::Opening); }},
        {"StatusDelivered", [](db::Database& d) { return poStatusList(d, false, StatusList::Opening); }},
        {"StatusDeliveredByPo",
         [](db::Database& d) { return poStatusList(d, false, StatusList::ByPo, QStringLiteral("/0")); }},
        {"Outstanding", [](db::Database& d) { return outstandingPoList(d, OutstandingList::Opening); }},
        {"OutstandingByCompany",
         [](db::Database& d) {
             return outstandingPoList(d, OutstandingList::ByCompany, QStringLiteral("JAYA"));
         }},
        {"PickOpen", [](db::Database& d) { return poPickList(d, PoList::Domestic); }},
        {"PickByPo", [](db::Database& d) { return poPickList(d, PoList::ByPo, QStringLiteral("/0")); }},
    };
    return l;
}

void BM_List(benchmark::State& st, const List* list) {
    db::Database& d = data();
    int rows = 0;
    for (auto _ : st)
        rows = list->run(d).size();
    st.counters["rows"] = rows;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // the generated database, before any timing
    for (const List& l : lists())
        benchmark::RegisterBenchmark(("PoList/" + l.name).c_str(), BM_List, &l)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    std::printf("engine: %s\n", benchsupport::engineLabel());
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (const List& l : lists())
        rep.check("PO list " + l.name + ", " + rep.measure() + " for 100 rows",
                  rep.seconds("PoList/" + l.name) * 1000, kTargetMs, " ms");
    return rep.allPassed() ? 0 : 1;
}
