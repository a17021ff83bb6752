// The colour stock recalculation of the main window on generated data (kept
// beside the build, see BenchData.h), beside one set-based UPDATE that computes
// the same figures, in the same run. RUROZI_BENCH_SCALES (default "1,10") names
// the scales. Every timed run is rolled back, so each starts from the same
// figures. Prints, in CPU time, the recalculation beside the statement per scale
// and the time per short product of the largest scale beside the smallest: the
// recalculation grows in step with the products it changes.
#include "BenchData.h"
#include "RatioReporter.h"
#include "admin/StockCommands.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const QString kSetBased = QStringLiteral(
    "UPDATE SProduct SET "
    "QuantityInOrder = COALESCE((SELECT SUM(o.Quantity - o.Ndeliver) FROM SOrderItem o "
    "  WHERE o.ProductID = SProduct.ProductID AND o.Quantity > o.Ndeliver AND o.OrderID NOT LIKE 'SB/%'), 0) "
    "  + COALESCE((SELECT SUM(e.Quantity - e.Ndeliver) FROM SOrderItemEXP e "
    "  WHERE e.ProductID = SProduct.ProductID AND e.Quantity > e.Ndeliver), 0), "
    "QuantityInProduce = COALESCE((SELECT ROUND(SUM(w.QtyToProduce)) FROM SWorkEffortInventoryProduced i "
    "  INNER JOIN SWorkEffort w ON w.WorkEffortID = i.WorkEffortID "
    "  WHERE i.ProductID = SProduct.ProductID AND w.Finish = 0 AND w.PartOfWorkEffort IS NULL), 0) "
    "WHERE (Quantity + QuantityInProduce) < (QuantityInOrder + SavetyStock)");

std::map<double, std::unique_ptr<db::Database>>& databases() {
    static std::map<double, std::unique_ptr<db::Database>> m;
    return m;
}

db::Database& generated(double scale) {
    auto& slot = databases()[scale];
    if (!slot) slot = benchsupport::openGenerated(scale, QStringLiteral("colour_%1").arg(scale));
    return *slot;
}

// Runs one side inside a transaction that is rolled back afterwards.
template <class F> void rolledBack(db::Database& d, F f) {
    d.begin();
    f();
    d.rollback();
}

std::map<double, qint64>& shortCount() {
    static std::map<double, qint64> m;
    return m;
}

void BM_Recalc(benchmark::State& st, double scale) {
    db::Database& d = generated(scale);
    qint64 changed = 0;
    for (auto _ : st)
        rolledBack(d, [&] { changed = core::admin::recalcColourStock(d); });
    st.counters["products"] = double(changed);
    shortCount()[scale] = changed;
}

void BM_SetBased(benchmark::State& st, double scale) {
    db::Database& d = generated(scale);
    qint64 changed = 0;
    for (auto _ : st)
        rolledBack(d, [&] { changed = d.exec(kSetBased); });
    st.counters["products"] = double(changed);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QList<double> scales;
    for (const QString& s :
         qEnvironmentVariable("RUROZI_BENCH_SCALES", QStringLiteral("1,10")).split(QLatin1Char(',')))
        if (s.toDouble() > 0) scales << s.toDouble();
    for (double s : scales) {
        generated(s); // before any timing
        const std::string tag = QString::number(s).toStdString();
        benchmark::RegisterBenchmark(("Recalc/scale:" + tag).c_str(), BM_Recalc, s)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
        benchmark::RegisterBenchmark(("SetBased/scale:" + tag).c_str(), BM_SetBased, s)
            ->Unit(benchmark::kMillisecond)
            ->MeasureProcessCPUTime();
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    std::printf("engine: %s\n", benchsupport::engineLabel());
    benchmark::RunSpecifiedBenchmarks(&rep);
    std::map<double, double> perProduct;
    for (double s : scales) {
        const std::string tag = QString::number(s).toStdString();
        const double a = rep.time("Recalc/scale:" + tag), b = rep.time("SetBased/scale:" + tag);
        const double shortProducts = double(shortCount()[s]);
        rep.check("scale " + tag + ": recalculation / set-based statement, " + rep.measure(),
                  b > 0 ? a / b : 0, 1.5);
        if (shortProducts > 0) perProduct[s] = a / shortProducts;
        std::printf("scale %s: %.0f short products, %.3f ms each\n", tag.c_str(), shortProducts,
                    perProduct[s]);
    }
    if (perProduct.size() >= 2) {
        const auto& [small, tSmall] = *perProduct.begin();
        const auto& [large, tLarge] = *perProduct.rbegin();
        rep.check(
            QStringLiteral("time per short product, scale %1 / scale %2").arg(large).arg(small).toStdString(),
            tSmall > 0 ? tLarge / tSmall : 0, 1.5);
    }
    std::fflush(stdout);
    databases().clear(); // before the application object goes
    return rep.allPassed() ? 0 : 1;
}
