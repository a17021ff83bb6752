// The colour stock recalculation of the main window on generated data, beside
// one set-based UPDATE that computes the same figures, in the same run.
// RUROZI_BENCH_SCALES (default "1,10") names the scales; each is generated once
// into a temporary file before any timing. Every timed run is rolled back, so
// each starts from the same figures. Prints one ratio per scale.
#include "Generator.h"
#include "Subsystems.h"
#include "admin/StockCommands.h"

#include "RatioReporter.h"
#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

const QString kSetBased = QStringLiteral(
    "UPDATE SProduct SET "
    "QuantityInOrder = COALESCE((SELECT SUM(o.Quantity) - SUM(o.Ndeliver) FROM SOrderItem o "
    "  WHERE o.ProductID = SProduct.ProductID AND o.Status = 0), 0), "
    "QuantityInProduce = COALESCE((SELECT ROUND(SUM(w.QtyToProduce)) FROM SWorkEffortInventoryProduced i "
    "  INNER JOIN SWorkEffort w ON w.WorkEffortID = i.WorkEffortID "
    "  WHERE i.ProductID = SProduct.ProductID AND w.Finish = 0), 0) "
    "WHERE (Quantity + QuantityInProduce) < (QuantityInOrder + SavetyStock)");

struct Generated {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;
};

std::map<double, std::unique_ptr<Generated>>& databases() {
    static std::map<double, std::unique_ptr<Generated>> m;
    return m;
}

db::Database& generated(double scale) {
    auto& slot = databases()[scale];
    if (!slot) {
        slot = std::make_unique<Generated>();
        db::ConnectionSpec spec;
        spec.engine = db::Engine::SQLite;
        spec.dataSource = slot->dir.filePath(QStringLiteral("colour.db"));
        slot->db = db::Database::open(spec, {}, QStringLiteral("colour_%1").arg(scale));
        db::SchemaRegistry reg;
        app::registerAllSchemas(reg);
        reg.ensure(*slot->db);
        datagen::Options o;
        o.scale = scale;
        o.to = QDate(2026, 12, 31);
        o.from = o.to.addYears(-1).addDays(1);
        std::fprintf(stderr, "scale %g:\n%s\n", scale,
                     qPrintable(datagen::describe(datagen::generate(*slot->db, o))));
    }
    return *slot->db;
}

// Runs one side inside a transaction that is rolled back afterwards.
template <class F> void rolledBack(db::Database& d, F f) {
    d.begin();
    f();
    d.rollback();
}

void BM_Recalc(benchmark::State& st, double scale) {
    db::Database& d = generated(scale);
    qint64 changed = 0;
    for (auto _ : st)
        rolledBack(d, [&] { changed = core::admin::recalcColourStock(d); });
    st.counters["products"] = double(changed);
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
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("SetBased/scale:" + tag).c_str(), BM_SetBased, s)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    for (double s : scales) {
        const std::string tag = QString::number(s).toStdString();
        const double a = rep.time("Recalc/scale:" + tag), b = rep.time("SetBased/scale:" + tag);
        if (b > 0)
            std::printf("scale %s: recalculation / set-based statement = %.2f  (target 1.50)\n", tag.c_str(),
                        a / b);
    }
    std::fflush(stdout);
    databases().clear(); // before the application object goes
    return 0;
}
