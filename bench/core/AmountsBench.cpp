// Amounts read as they are stored, on generated data (kept beside the build,
// see BenchData.h) at RUROZI_BENCH_SCALE (default 10, ten years): each year's
// invoice totals (Total and TotalDue), read one by one and added up by the
// program in db::Money, must come to the server's own SUM to the last of their
// four decimals. Times the program's reading of a year beside the SUM, shown
// without a target; a year whose figures differ fails the run.
#include "BenchData.h"
#include "RatioReporter.h"
#include "db/Money.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const QString kWhere = QStringLiteral(" FROM SalesInvoice WHERE TglFaktur >= ? AND TglFaktur < ?");

std::unique_ptr<db::Database>& data() {
    static std::unique_ptr<db::Database> d;
    return d;
}

struct Sums {
    db::Money total, due;
    int invoices = 0;
};

Sums programSums(db::Database& d, int year) {
    Sums s;
    db::Cursor c = d.cursor(QStringLiteral("SELECT Total, TotalDue") + kWhere,
                            {QDate(year, 1, 1), QDate(year + 1, 1, 1)});
    while (c.next()) {
        s.total += db::Money::fromVariant(c.value(0));
        s.due += db::Money::fromVariant(c.value(1));
        ++s.invoices;
    }
    return s;
}

Sums serverSums(db::Database& d, int year) {
    const db::Result r = d.query(QStringLiteral("SELECT SUM(Total), SUM(TotalDue), COUNT(*)") + kWhere,
                                 {QDate(year, 1, 1), QDate(year + 1, 1, 1)});
    return {db::Money::fromVariant(r.at(0, 0)), db::Money::fromVariant(r.at(0, 1)), r.at(0, 2).toInt()};
}

void BM_ProgramSum(benchmark::State& st, int year) {
    for (auto _ : st)
        benchmark::DoNotOptimize(programSums(*data(), year).total);
}
void BM_ServerSum(benchmark::State& st, int year) {
    for (auto _ : st)
        benchmark::DoNotOptimize(serverSums(*data(), year).total);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const double scale = benchsupport::scaleFromEnvironment(10, {1, 10});
    data() = benchsupport::openGenerated(scale, QStringLiteral("amounts"));
    const int last = 2026, first = last - std::max(1, int(scale)) + 1;
    for (int y = first; y <= last; ++y) {
        const std::string tag = std::to_string(y);
        benchmark::RegisterBenchmark(("ProgramSum/" + tag).c_str(), BM_ProgramSum, y)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("ServerSum/" + tag).c_str(), BM_ServerSum, y)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    std::printf("engine: %s, scale %g\n", benchsupport::engineLabel(), scale);
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (int y = first; y <= last; ++y) {
        const Sums a = programSums(*data(), y), b = serverSums(*data(), y);
        const bool same = a.invoices == b.invoices && a.invoices > 0 && a.total == b.total && a.due == b.due;
        std::printf("%d: %d invoices; Total %s, SUM %s; TotalDue %s, SUM %s  %s\n", y, a.invoices,
                    qPrintable(a.total.toString()), qPrintable(b.total.toString()), qPrintable(a.due.toString()),
                    qPrintable(b.due.toString()), same ? "PASS" : "FAIL");
        if (!same) rep.fail("the program's sums of " + std::to_string(y) + " beside the server's");
        const std::string tag = std::to_string(y);
        const double server = rep.time("ServerSum/" + tag);
        if (server > 0)
            std::printf("  the program's reading / the SUM, %s: %.2f\n", rep.measure(),
                        rep.time("ProgramSum/" + tag) / server);
    }
    std::fflush(stdout);
    data().reset(); // before the application object goes
    return rep.allPassed() ? 0 : 1;
}
