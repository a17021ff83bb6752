// The database layer against the bare SQLite C API, in the same run:
// 10,000 bound inserts in one transaction and 10,000 keyed selects.
// Prints the two CPU-time ratios (layer / C API) at the end, each with PASS or FAIL.
#include "db/Database.h"

#include "RatioReporter.h"
#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>

namespace {

constexpr int kRows = 10000;
const char* kCreate = "CREATE TABLE Item (ItemID TEXT COLLATE NOCASE PRIMARY KEY, Name TEXT COLLATE NOCASE, "
                      "Qty REAL, Status INTEGER DEFAULT 0)";

QString idOf(int i) {
    return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
}

std::unique_ptr<db::Database> openLayer() {
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = QStringLiteral(":memory:");
    static int n = 0;
    auto d = db::Database::open(spec, {}, QStringLiteral("bench%1").arg(++n));
    d->execScript(QString::fromLatin1(kCreate));
    return d;
}

void layerInsert(db::Database& d) {
    d.transact([&] {
        for (int i = 0; i < kRows; ++i)
            d.exec(QStringLiteral("INSERT INTO Item (ItemID, Name, Qty) VALUES (?, ?, ?)"),
                   {idOf(i), QStringLiteral("Thread %1").arg(i), double(i) * 0.5});
    });
}

sqlite3* openC() {
    sqlite3* h = nullptr;
    sqlite3_open(":memory:", &h);
    sqlite3_exec(h, kCreate, nullptr, nullptr, nullptr);
    return h;
}

void cInsert(sqlite3* h) {
    sqlite3_exec(h, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "INSERT INTO Item (ItemID, Name, Qty) VALUES (?, ?, ?)", -1, &s, nullptr);
    for (int i = 0; i < kRows; ++i) {
        const std::string id = idOf(i).toStdString();
        const std::string name = "Thread " + std::to_string(i);
        sqlite3_bind_text(s, 1, id.c_str(), int(id.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, name.c_str(), int(name.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(s, 3, double(i) * 0.5);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
}

void BM_LayerInsert(benchmark::State& st) {
    for (auto _ : st) {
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
        sqlite3* h = openC();
        st.ResumeTiming();
        cInsert(h);
        st.PauseTiming();
        sqlite3_close(h);
        st.ResumeTiming();
    }
    st.SetItemsProcessed(st.iterations() * kRows);
}

void BM_LayerSelect(benchmark::State& st) {
    auto d = openLayer();
    layerInsert(*d);
    std::vector<QString> keys;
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
    sqlite3* h = openC();
    cInsert(h);
    std::vector<std::string> keys;
    for (int i = 0; i < kRows; ++i)
        keys.push_back(idOf((i * 7919) % kRows).toStdString());
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT Name, Qty, Status FROM Item WHERE ItemID = ?", -1, &s, nullptr);
    double sum = 0;
    for (auto _ : st) {
        for (const std::string& k : keys) {
            sqlite3_bind_text(s, 1, k.c_str(), int(k.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(s) == SQLITE_ROW) {
                // Read every column, as the layer does.
                const unsigned char* name = sqlite3_column_text(s, 0);
                benchmark::DoNotOptimize(name);
                sum += sqlite3_column_double(s, 1);
                sum += sqlite3_column_int(s, 2);
            }
            sqlite3_reset(s);
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(h);
    benchmark::DoNotOptimize(sum);
    st.SetItemsProcessed(st.iterations() * kRows);
}

BENCHMARK(BM_LayerInsert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CInsert)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_LayerSelect)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK(BM_CSelect)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    const double li = rep.time("BM_LayerInsert"), ci = rep.time("BM_CInsert");
    const double ls = rep.time("BM_LayerSelect"), cs = rep.time("BM_CSelect");
    rep.check("insert, CPU time ratio (layer / C API)", ci > 0 ? li / ci : 0, 1.3);
    rep.check("keyed select, CPU time ratio (layer / C API)", cs > 0 ? ls / cs : 0, 1.5);
    return 0;
}
