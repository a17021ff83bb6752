// The database layer against the engine's bare C API (CApi.h), in the same run:
// 10,000 bound inserts in one transaction and 10,000 keyed selects. Prints the
// two time ratios (layer / C API) at the end, each with PASS or FAIL.
// RUROZI_BENCH_ENGINE picks the engine (BenchEngine.h): on SQLite a database in
// memory, on PostgreSQL the database rurozi_bench_db of the run's server.
#include "BenchEngine.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "db/Database.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Times the same two jobs twice, through db::Database and through CApi, so that dividing the times
// leaves the layer's own cost. Each benchmark opens its side on the database spec() names and
// builds a new Item table there, and the selects fill it first. The timed loops then send the same
// SQL and the same values on both sides. Finally main reads the four times back from the reporter
// by benchmark name and turns them into ratios and an exit code.
constexpr int kRows = 10000;

// Keys and names compare without regard to case on both engines, through citext or NOCASE. Only
// the PostgreSQL text drops the table first, since its database outlives the connection and
// leftover rows would collide on the primary key.
QString createSql() {
    return benchsupport::onPostgres()
               ? QStringLiteral(
                     "DROP TABLE IF EXISTS Item;\nCREATE TABLE Item (ItemID citext PRIMARY KEY, Name "
                     "citext, Qty DOUBLE PRECISION, Status INTEGER DEFAULT 0)")
               : QStringLiteral(
                     "CREATE TABLE Item (ItemID TEXT COLLATE NOCASE PRIMARY KEY, Name TEXT COLLATE "
                     "NOCASE, Qty REAL, Status INTEGER DEFAULT 0)");
}

// The database both sides use, emptied for each run.
db::ConnectionSpec spec() {
    if (!benchsupport::onPostgres()) {
        db::ConnectionSpec s;
        s.engine = db::Engine::SQLite;
        s.dataSource = QStringLiteral(":memory:");
        return s;
    }
    // The initialiser runs once per process, so later calls cost no server query. The citext
    // extension belongs to a single database and must be there before createSql() can name the
    // type.
    static const db::ConnectionSpec s = [] {
        auto& server = benchsupport::PgServer::instance();
        const QString name = QStringLiteral("rurozi_bench_db");
        if (!server.exists(name)) {
            server.admin(QStringLiteral("CREATE DATABASE %1").arg(name));
            auto d = db::Database::open(server.spec(name), {}, QStringLiteral("bench_db_setup"));
            d->execScript(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        }
        return server.spec(name);
    }();
    return s;
}

// Zero-padded to six digits: 42 gives P000042.
QString idOf(int i) {
    return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
}

std::unique_ptr<db::Database> openLayer() {
    // The counter gives each connection its own name: bench1, bench2 and so on.
    static int n = 0;
    auto d = db::Database::open(spec(), {}, QStringLiteral("bench%1").arg(++n));
    d->execScript(createSql());
    return d;
}

// Must write the same rows as cInsert, or the ratio compares unlike work: row 3 is P000003, Thread
// 3, 1.5 on both sides, with Status left to its default.
void layerInsert(db::Database& d) {
    d.transact([&] {
        for (int i = 0; i < kRows; ++i)
            d.exec(QStringLiteral("INSERT INTO Item (ItemID, Name, Qty) VALUES (?, ?, ?)"),
                   {idOf(i), QStringLiteral("Thread %1").arg(i), double(i) * 0.5});
    });
}

using benchsupport::CApi;

// The C side: on SQLite its own database in memory, so it makes the table itself.
std::unique_ptr<CApi> openC() {
    auto c = std::make_unique<CApi>(spec());
    // The separator must match the one in createSql(): two statements on PostgreSQL, one on
    // SQLite.
    for (const QString& s : createSql().split(QStringLiteral(";\n")))
        c->exec(s.toUtf8().constData());
    return c;
}

void cInsert(CApi& c) {
    c.begin();
    for (int i = 0; i < kRows; ++i) {
        // Looked up by its text for every row; after the first, the prepared statement comes back
        // reset, ready for new values.
        CApi::Stmt* s = c.stmt("INSERT INTO Item (ItemID, Name, Qty) VALUES (?, ?, ?)");
        c.text(s, 1, idOf(i).toStdString());
        c.text(s, 2, "Thread " + std::to_string(i));
        c.real(s, 3, double(i) * 0.5);
        c.run(s);
    }
    c.commit();
}

void BM_LayerInsert(benchmark::State& st) {
    for (auto _ : st) {
        // Opening, creating the table and closing stay outside the measured time.
        st.PauseTiming();
        auto d = openLayer();
        st.ResumeTiming();
        layerInsert(*d);
        st.PauseTiming();
        d.reset();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kRows);
}

void BM_CInsert(benchmark::State& st) {
    for (auto _ : st) {
        st.PauseTiming();
        auto c = openC();
        st.ResumeTiming();
        cInsert(*c);
        st.PauseTiming();
        c.reset();
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kRows);
}

void BM_LayerSelect(benchmark::State& st) {
    auto d = openLayer();
    layerInsert(*d);
    std::vector<QString> keys;
    // 7919 shares no factor with 10,000, so each key comes up exactly once, in scattered order: 0,
    // 7919, 5838 and so on.
    for (int i = 0; i < kRows; ++i)
        keys.push_back(idOf((i * 7919) % kRows));
    double sum = 0;
    for (auto _ : st) {
        for (const QString& k : keys) {
            const db::Result r =
                d->query(QStringLiteral("SELECT Name, Qty, Status FROM Item WHERE ItemID = ?"), {k});
            sum += r.at(0, 1).toDouble();
        }
    }
    benchmark::DoNotOptimize(sum);
    st.SetItemsProcessed(st.iterations() * kRows);
}

void BM_CSelect(benchmark::State& st) {
    auto c = openC();
    cInsert(*c);
    // Converted before the loop, so the timed part holds no QString conversion.
    std::vector<std::string> keys;
    for (int i = 0; i < kRows; ++i)
        keys.push_back(idOf((i * 7919) % kRows).toStdString());
    double sum = 0;
    for (auto _ : st) {
        for (const std::string& k : keys) {
            CApi::Stmt* s = c->stmt("SELECT Name, Qty, Status FROM Item WHERE ItemID = ?");
            c->text(s, 1, k);
            std::string qty;
            benchmark::DoNotOptimize(c->run(s, &qty)); // the name, and the quantity as the layer reads it
            sum += std::atof(qty.c_str());
        }
    }
    benchmark::DoNotOptimize(sum);
    st.SetItemsProcessed(st.iterations() * kRows);
}

BENCHMARK(BM_LayerInsert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CInsert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LayerSelect)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CSelect)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    // Comes first because the default data folder, where a private server is kept, is found from
    // the application's path.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    benchmark::RunSpecifiedBenchmarks(&rep);
    const double li = rep.time("BM_LayerInsert"), ci = rep.time("BM_CInsert");
    const double ls = rep.time("BM_LayerSelect"), cs = rep.time("BM_CSelect");
    const std::string on = std::string(benchsupport::engineLabel()) + ": ";
    // A C API time of 0 gives a ratio of 0 rather than a division by zero; 24 ms against 20 ms
    // gives 1.2.
    rep.check(on + "insert, " + rep.measure() + " ratio (layer / C API)", ci > 0 ? li / ci : 0, 1.3);
    rep.check(on + "keyed select, " + rep.measure() + " ratio (layer / C API)", cs > 0 ? ls / cs : 0, 1.5);
    return rep.allPassed() ? 0 : 1;
}
