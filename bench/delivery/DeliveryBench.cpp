// Posting 1,000 delivery orders of 5 lines each on a year of generated data
// (scale 1, kept beside the build, see BenchData.h) through the D.O posting,
// beside the same statements run directly through the SQLite C API in the same
// run. Prints the CPU-time ratio (rules / C API) at the end, PASS at most 1.5.
//
// RUROZI_BENCH_SCALE overrides the scale of the generated data (default 1).
#include "BenchData.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "delivery/DeliveryPostings.h"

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

constexpr int kOrders = 1000;
constexpr int kLines = 5;
constexpr double kQty = 10;

struct Po {
    QString po;
    std::vector<qint64> lines;
};

struct Data {
    QTemporaryDir dir;
    QString file;
    QString kdCust;
    std::vector<Po> pos;
};

// A copy of the generated data with 1,000 open POs of 5 lines each (not timed).
Data& data() {
    static Data* d = [] {
        auto* out = new Data;
        const double scale = qEnvironmentVariableIsSet("RUROZI_BENCH_SCALE")
                                 ? qEnvironmentVariable("RUROZI_BENCH_SCALE").toDouble()
                                 : 1.0;
        out->file = out->dir.filePath(QStringLiteral("bench.db"));
        QFile::copy(benchsupport::generatedFile(scale), out->file);
        auto db = benchsupport::openWithSchema(out->file, QStringLiteral("bench_delivery_gen"));
        const db::Result c =
            db->query(QStringLiteral("SELECT KD_Cust, PersonID FROM SPartyDetail WHERE PartyID = '8' AND "
                                     "KD_Cust IS NOT NULL ORDER BY PersonID"));
        out->kdCust = c.at(0, 0).toString();
        const qint64 person = c.at(0, 1).toLongLong();
        QStringList products;
        const db::Result p =
            db->query(QStringLiteral("SELECT ProductID FROM SProduct WHERE Type = 1 AND Quantity > 0 "
                                     "ORDER BY ProductID LIMIT 500"));
        for (int i = 0; i < p.size(); ++i)
            products << p.at(i, 0).toString();
        db->transact([&] {
            qint64 org = db->value(QStringLiteral("SELECT MAX(OrgID) FROM SOrganization")).toLongLong();
            for (int n = 0; n < kOrders; ++n) {
                Po po;
                po.po = QStringLiteral("BENCH-DO-%1").arg(n);
                const QString orderId = QStringLiteral("BENCH/%1").arg(n, 6, 10, QLatin1Char('0'));
                db->exec(QStringLiteral("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, ?, 1)"),
                         {++org, person});
                db->exec(
                    QStringLiteral("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID, DivisiCode) VALUES "
                                   "(?, ?, ?, ?, 'ATTN')"),
                    {orderId, po.po, QDateTime(QDate(2026, 12, 1), QTime(0, 0)), org});
                for (int k = 0; k < kLines; ++k)
                    po.lines.push_back(db->insertReturningId(
                        QStringLiteral(
                            "INSERT INTO SOrderItem (OrderID, Type, ProductID, Quantity, CorespondingPoid, "
                            "Status, Ndeliver, deliver) VALUES (?, 1, ?, ?, ?, 0, 0, 0)"),
                        {orderId, products[(n * kLines + k) % products.size()], kQty, po.po},
                        QStringLiteral("OrderItemSeqID")));
                out->pos.push_back(std::move(po));
            }
        });
        return out;
    }();
    return *d;
}

// Each side works on its own copy, so neither finds the other's D.O.
QString copyFor(const char* side) {
    const QString file = data().dir.filePath(QStringLiteral("bench-%1.db").arg(QLatin1String(side)));
    if (!QFileInfo::exists(file)) QFile::copy(data().file, file);
    return file;
}

const QDateTime kWhen(QDate(2026, 12, 20), QTime(12, 0));

void BM_RulesPostDeliveryOrder(benchmark::State& st) {
    Data& d = data();
    auto db = db::Database::open(benchsupport::sqliteFile(copyFor("rules")), {},
                                 QStringLiteral("bench_delivery_rules"));
    size_t n = 0;
    for (auto _ : st) {
        const Po& po = d.pos[n++ % d.pos.size()];
        delivery::DeliveryInput in;
        in.po = po.po;
        in.kdCust = d.kdCust;
        in.deliveryDate = kWhen;
        in.now = kWhen;
        in.runKey = QStringLiteral("bench-run");
        for (qint64 id : po.lines)
            in.lines.push_back({id, kQty});
        benchmark::DoNotOptimize(delivery::postDeliveryOrder(*db, in));
    }
    st.SetItemsProcessed(st.iterations());
}

using benchsupport::CApi;

void BM_CApiPostDeliveryOrder(benchmark::State& st) {
    Data& d = data();
    CApi c(copyFor("c"));
    const std::string cust = d.kdCust.toStdString();
    const std::string when = "2026-12-20T12:00:00.000";
    const std::string runKey = "bench-run";
    size_t n = 0;
    for (auto _ : st) {
        const Po& po = d.pos[n++ % d.pos.size()];
        const std::string poText = po.po.toStdString();
        c.exec("BEGIN IMMEDIATE");
        auto* s =
            c.stmt("SELECT DeliverableID FROM SOrderDeliverable WHERE DeliverableID LIKE ? ESCAPE '\\' AND "
                   "length(DeliverableID) = ? AND (DeliverableID NOT LIKE 'S%') "
                   "ORDER BY DeliverableID DESC LIMIT 50");
        CApi::text(s, 1, "%");
        sqlite3_bind_int(s, 2, 8);
        const std::string highest = CApi::run(s);
        char number[32];
        std::snprintf(number, sizeof number, "%08lld", highest.empty() ? 1LL : std::stoll(highest) + 1);
        s = c.stmt("SELECT DivisiCode FROM SOrder WHERE PO = ? ORDER BY OrderID LIMIT 1");
        CApi::text(s, 1, poText);
        const std::string divisi = CApi::run(s);
        s = c.stmt("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate, StokSmr) "
                   "VALUES (?, ?, ?, ?)");
        CApi::text(s, 1, number);
        CApi::text(s, 2, poText);
        CApi::text(s, 3, when);
        sqlite3_bind_null(s, 4);
        CApi::run(s);
        for (qint64 id : po.lines) {
            s = c.stmt("SELECT ProductID, CorespondingPoid FROM SOrderItem WHERE OrderItemSeqID = ?");
            sqlite3_bind_int64(s, 1, id);
            std::string linePo;
            const std::string product = CApi::run(s, &linePo);
            s = c.stmt("UPDATE SOrderItem SET deliver = ?, Ndeliver = COALESCE(Ndeliver, 0) + ?, "
                       "Status = CASE WHEN COALESCE(Ndeliver, 0) + ? >= Quantity THEN 1 ELSE 0 END "
                       "WHERE OrderItemSeqID = ? AND COALESCE(Status, 0) = 0 "
                       "AND COALESCE(Ndeliver, 0) + ? <= Quantity");
            for (int i : {1, 2, 3, 5})
                sqlite3_bind_double(s, i, kQty);
            sqlite3_bind_int64(s, 4, id);
            CApi::run(s);
            if (c.changes() != 1) std::fprintf(stderr, "line %lld not open\n", static_cast<long long>(id));
            s = c.stmt(
                "UPDATE SProduct SET Quantity = COALESCE(Quantity, 0) + ?, Keluar = COALESCE(Keluar, 0) + ?, "
                "QuantityInOrder = COALESCE(QuantityInOrder, 0) + ? WHERE ProductID = ?");
            sqlite3_bind_double(s, 1, -kQty);
            sqlite3_bind_double(s, 2, kQty);
            sqlite3_bind_double(s, 3, -kQty);
            CApi::text(s, 4, product);
            CApi::run(s);
            s = c.stmt(
                "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, Quantity, "
                "ProductID, TglCetak, Unitprice) VALUES (?, ?, ?, ?, ?, ?, ?)");
            CApi::text(s, 1, number);
            CApi::text(s, 2, poText);
            CApi::text(s, 3, cust);
            sqlite3_bind_double(s, 4, kQty);
            CApi::text(s, 5, product);
            CApi::text(s, 6, when);
            CApi::text(s, 7, divisi);
            CApi::run(s);
        }
        s = c.stmt("DELETE FROM SJ_Temp WHERE RunKey = ?");
        CApi::text(s, 1, runKey);
        CApi::run(s);
        s = c.stmt(
            "INSERT INTO SJ_Temp (DeliverableID, CorespondingPoid, KD_Cust, Quantity, ProductID, TglCetak, "
            "Unitprice, RunKey) SELECT DeliverableID, CorespondingPoid, KD_Cust, Quantity, ProductID, ?, "
            "Unitprice, ? FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No");
        CApi::text(s, 1, when);
        CApi::text(s, 2, runKey);
        CApi::text(s, 3, number);
        CApi::run(s);
        c.exec("COMMIT");
    }
    st.SetItemsProcessed(st.iterations());
}

BENCHMARK(BM_RulesPostDeliveryOrder)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kOrders)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_CApiPostDeliveryOrder)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kOrders)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // the generated database and the open POs, before any timing
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    const double rules = rep.time("BM_RulesPostDeliveryOrder"), c = rep.time("BM_CApiPostDeliveryOrder");
    rep.check("post 1,000 D.O of 5 lines, CPU time ratio (rules / C API)", c > 0 ? rules / c : 0, 1.5);
    return 0;
}
