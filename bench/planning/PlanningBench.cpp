// Creating 1,000 work efforts on a year of generated data (scale 1, kept beside
// the build, see BenchData.h): each one the planning window's posting
// (createWorkEffort: the parent, its four stages, five party rows, the three
// assignments, QuantityInProduce and the dyeing start, one transaction each),
// beside the same statements run directly through the SQLite C API in the same
// run. Prints the CPU-time ratio (rules / C API) at the end, PASS at most 1.5.
//
// RUROZI_BENCH_SCALE overrides the scale of the generated data (default 1).
#include "BenchData.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "planning/PlanningPostings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

constexpr int kPerRun = 1000;
constexpr int kRuns = 8; // 8,000 new work efforts a side: the numbers after a year's 20,000 suffice

struct Data {
    QTemporaryDir dir;
    QString file;
    QStringList products;
    QString machine;
};

Data& data() {
    static Data* d = [] {
        auto* out = new Data;
        const double scale = qEnvironmentVariableIsSet("RUROZI_BENCH_SCALE")
                                 ? qEnvironmentVariable("RUROZI_BENCH_SCALE").toDouble()
                                 : 1.0;
        out->file = out->dir.filePath(QStringLiteral("bench.db"));
        QFile::copy(benchsupport::generatedFile(scale), out->file);
        auto db = benchsupport::openWithSchema(out->file, QStringLiteral("bench_planning_gen"));
        const db::Result p =
            db->query(QStringLiteral("SELECT ProductID FROM SProduct ORDER BY ProductID LIMIT 200"));
        for (int i = 0; i < p.size(); ++i)
            out->products << p.at(i, 0).toString();
        out->machine = db->value(QStringLiteral("SELECT FixedAssetID FROM SFixedAsset ORDER BY FixedAssetID"))
                           .toString();
        return out;
    }();
    return *d;
}

// Each side works on its own copy, so neither finds the other's work efforts.
QString copyFor(const char* side) {
    const QString file = data().dir.filePath(QStringLiteral("bench-%1.db").arg(QLatin1String(side)));
    if (!QFileInfo::exists(file)) QFile::copy(data().file, file);
    return file;
}

const QDateTime kNow(QDate(2027, 1, 4), QTime(10, 0));
const QDate kStart(2027, 1, 5), kComp(2027, 1, 12);

planning::WorkEffortInput inputFor(int64_t n) {
    const Data& d = data();
    planning::WorkEffortInput in;
    in.workEffortId = QStringLiteral("W00001"); // the proposal: the posting takes the next number
    in.proposal = true;
    in.poId = QStringLiteral("BENCH-%1").arg(n);
    in.description = QStringLiteral("PT BENANG JAYA");
    in.productId = d.products[int(n % d.products.size())];
    in.machine = d.machine;
    in.cones = 120;
    in.cheeses = 30;
    in.hours = 7;
    in.qtyOrder = QStringLiteral("120");
    in.piece = QStringLiteral("Cones");
    in.material = QStringLiteral("POLYESTER");
    in.fastness = QStringLiteral("4");
    in.oil = QStringLiteral("SILICONE");
    in.schedStart = kStart;
    in.schedComp = kComp;
    in.startTime = QTime(9, 0);
    in.customer = QStringLiteral("1-C0001");
    return in;
}

void BM_RulesCreateWorkEfforts(benchmark::State& st) {
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = copyFor("rules");
    auto db = db::Database::open(spec, {}, QStringLiteral("bench_planning_rules"));
    const planning::PlanningUser user{QStringLiteral("bench"), kNow};
    int64_t n = 0;
    for (auto _ : st)
        for (int i = 0; i < kPerRun; ++i)
            planning::createWorkEffort(*db, inputFor(++n), user);
    st.SetItemsProcessed(st.iterations() * kPerRun);
}

using benchsupport::CApi;

std::string iso(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")).toStdString();
}

void BM_CApiCreateWorkEfforts(benchmark::State& st) {
    Data& d = data();
    CApi c(copyFor("c"));
    std::vector<std::string> products;
    for (const QString& p : d.products)
        products.push_back(p.toStdString());
    const std::string machine = d.machine.toStdString();
    const std::string now = iso(kNow), today = iso(QDateTime(kNow.date(), QTime(0, 0)));
    const std::string start = iso(QDateTime(kStart, QTime(0, 0))), comp = iso(QDateTime(kComp, QTime(0, 0)));
    const std::string startAt = iso(QDateTime(kStart, QTime(9, 0))),
                      compAt = iso(QDateTime(kComp, QTime(9, 0)));
    const char* parties[] = {"2", "3", "4", "5"};
    const char* letters = "ABCD";
    int64_t n = 0;
    for (auto _ : st)
        for (int i = 0; i < kPerRun; ++i) {
            ++n;
            const std::string& product = products[size_t(n % int64_t(products.size()))];
            const std::string po = "BENCH-" + std::to_string(n);
            c.exec("BEGIN IMMEDIATE");
            auto* s = c.stmt("SELECT 1 FROM SProduct WHERE ProductID = ?");
            CApi::text(s, 1, product);
            CApi::run(s);
            s = c.stmt("SELECT WorkEffortID FROM SWorkEffort WHERE WorkEffortID LIKE ? ESCAPE '\\' AND "
                       "length(WorkEffortID) = ? ORDER BY WorkEffortID DESC LIMIT 50");
            CApi::text(s, 1, "W%");
            sqlite3_bind_int(s, 2, 6);
            const std::string highest = CApi::run(s);
            char number[16];
            std::snprintf(number, sizeof number, "%05d",
                          highest.empty() ? 1 : std::stoi(highest.substr(1)) + 1);
            const std::string id = std::string("W") + number;

            for (int k = 0; k < 4; ++k) {
                s = c.stmt("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, CorespondingPoid, "
                           "Startdate, CompleteDate, Ch, QtyToProduceChis) VALUES (?, ?, ?, ?, ?, ?, ?)");
                CApi::text(s, 1, letters[k] + std::string(number));
                CApi::text(s, 2, id);
                CApi::text(s, 3, po);
                CApi::text(s, 4, start);
                CApi::text(s, 5, comp);
                sqlite3_bind_double(s, 6, 30);
                sqlite3_bind_double(s, 7, 30);
                CApi::run(s);
            }
            const char* party =
                "INSERT INTO SWorkEffortPartyAssignment (WorkEffortID, PartyID, FromDate) VALUES (?, ?, ?)";
            s = c.stmt(party);
            CApi::text(s, 1, id);
            CApi::text(s, 2, "1");
            CApi::text(s, 3, now);
            CApi::run(s);
            for (int k = 0; k < 4; ++k) {
                s = c.stmt(party);
                CApi::text(s, 1, letters[k] + std::string(number));
                CApi::text(s, 2, parties[k]);
                CApi::text(s, 3, today);
                CApi::run(s);
            }
            s = c.stmt("UPDATE SProduct SET QuantityInProduce = COALESCE(QuantityInProduce, 0) + ? "
                       "WHERE ProductID = ?");
            sqlite3_bind_double(s, 1, 120);
            CApi::text(s, 2, product);
            CApi::run(s);
            s = c.stmt(
                "INSERT INTO SWorkEffort (WorkEffortID, SchedStartDate, SchedCompDate, TTLDollarsAllowed, "
                "TTLHoursAllowed, SpecialTerms, QtyToProduce, QtyProduced, QtyRejected, QtyToProduceChis, "
                "QtyProducedCHIS, QtyRejectedChis, Description, CorespondingPoid, Material, Fastness, Oil, "
                "QtyOrder, Piece, InputDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?)");
            CApi::text(s, 1, id);
            CApi::text(s, 2, startAt);
            CApi::text(s, 3, compAt);
            sqlite3_bind_double(s, 4, 0);
            sqlite3_bind_double(s, 5, 7);
            CApi::text(s, 6, "1-C0001");
            sqlite3_bind_double(s, 7, 120);
            sqlite3_bind_double(s, 8, 0);
            sqlite3_bind_double(s, 9, 0);
            sqlite3_bind_double(s, 10, 30);
            sqlite3_bind_double(s, 11, 0);
            sqlite3_bind_double(s, 12, 0);
            CApi::text(s, 13, "PT BENANG JAYA");
            CApi::text(s, 14, po);
            CApi::text(s, 15, "POLYESTER");
            CApi::text(s, 16, "4");
            CApi::text(s, 17, "SILICONE");
            CApi::text(s, 18, "120");
            CApi::text(s, 19, "Cones");
            CApi::text(s, 20, today);
            CApi::run(s);
            // One row per assignment table: rewritten when there is one, added otherwise.
            struct Assignment {
                const char* update;
                const char* insert;
                std::string value;
            };
            const Assignment assignments[] = {
                {"UPDATE SWorkEffortInventoryAssignment SET InventoryItemID = ? WHERE WorkEffortID = ?",
                 "INSERT INTO SWorkEffortInventoryAssignment (WorkEffortID, InventoryItemID) VALUES (?, ?)",
                 ""},
                {"UPDATE SWorkEffortInventoryProduced SET ProductID = ? WHERE WorkEffortID = ?",
                 "INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, ?)", product},
                {"UPDATE SWorkEffortFixedAssetAssignment SET FixedAssetID = ? WHERE WorkEffortID = ?",
                 "INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES (?, ?)",
                 machine},
            };
            for (const Assignment& a : assignments) {
                s = c.stmt(a.update);
                CApi::text(s, 1, a.value);
                CApi::text(s, 2, id);
                CApi::run(s);
                if (c.changes() == 0) {
                    s = c.stmt(a.insert);
                    CApi::text(s, 1, id);
                    CApi::text(s, 2, a.value);
                    CApi::run(s);
                }
            }
            s = c.stmt("UPDATE SWorkEffort SET SchedStartDate = ? WHERE WorkEffortID = ?");
            CApi::text(s, 1, startAt);
            CApi::text(s, 2, std::string("A") + number);
            CApi::run(s);
            c.exec("COMMIT");
        }
    st.SetItemsProcessed(st.iterations() * kPerRun);
}

BENCHMARK(BM_RulesCreateWorkEfforts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_CApiCreateWorkEfforts)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRuns)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // the generated database, before any timing
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    const double rules = rep.time("BM_RulesCreateWorkEfforts"), c = rep.time("BM_CApiCreateWorkEfforts");
    rep.check("create 1,000 work efforts, CPU time ratio (rules / C API)", c > 0 ? rules / c : 0, 1.5);
    return 0;
}
