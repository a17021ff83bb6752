// The data generator's ten years (scale 10, 2017-01-01 to 2026-12-31, the
// benchmarks' data) beside its one year (scale 1, 2026), each made once into a
// new database in the same run, as `rurozi_datagen FILE --scale N --from --to`
// makes them. Ten years hold ten times the work of one, so they should cost
// about ten times as much: prints the time ratio (scale 10 / scale 1), PASS at
// most 12, and the wall-clock seconds of each.
// RUROZI_BENCH_ENGINE picks the engine (BenchData.h): on PostgreSQL the years
// are made on a scratch SQLite file and copied over, as the generator does
// given a server.
#include "BenchData.h"
#include "RatioReporter.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

namespace {

std::map<int, double>& wallSeconds() {
    static std::map<int, double> s;
    return s;
}

void generateYears(benchmark::State& st) {
    const int scale = int(st.range(0));
    datagen::pinLocalTimeZone();
    datagen::Options o;
    o.scale = scale;
    o.seed = 1;
    o.to = QDate(2026, 12, 31);
    o.from = o.to.addYears(-scale).addDays(1);
    db::SchemaRegistry reg;
    app::registerAllSchemas(reg);
    for (auto _ : st) {
        QElapsedTimer t;
        t.start();
        if (benchsupport::onPostgres()) {
            auto& server = benchsupport::PgServer::instance();
            const QString name = QStringLiteral("rurozi_bench_datagen_s%1").arg(scale);
            server.admin(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
            server.admin(QStringLiteral("CREATE DATABASE %1").arg(name));
            auto d = db::Database::open(server.spec(name), {}, QStringLiteral("bench_datagen"));
            reg.ensure(*d);
            datagen::generateByCopy(*d, reg, o);
        } else {
            static QTemporaryDir dir;
            const QString file = dir.filePath(QStringLiteral("scale%1.db").arg(scale));
            auto d = db::Database::open(benchsupport::sqliteFile(file), {}, QStringLiteral("bench_datagen"));
            reg.ensure(*d);
            datagen::generate(*d, o);
            d.reset(); // folds the write-ahead log into the file, as the generator does at its end
            QFile::remove(file);
        }
        wallSeconds()[scale] = t.elapsed() / 1000.0;
    }
}

BENCHMARK(generateYears)
    ->Name("BM_GenerateScale1")
    ->Arg(1)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();
BENCHMARK(generateYears)
    ->Name("BM_GenerateScale10")
    ->Arg(10)
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    benchmark::RunSpecifiedBenchmarks(&rep);
    benchsupport::stopPrivateServer();
    const double one = rep.time("BM_GenerateScale1/"), ten = rep.time("BM_GenerateScale10/");
    std::printf("%s: scale 1 in %.1f s, scale 10 in %.1f s (wall clock)\n", benchsupport::engineLabel(),
                wallSeconds()[1], wallSeconds()[10]);
    rep.check(std::string(benchsupport::engineLabel()) + ": generate ten years beside one year, " +
                  rep.measure() + " ratio (scale 10 / scale 1)",
              one > 0 ? ten / one : 0, 12);
    return rep.allPassed() ? 0 : 1;
}
