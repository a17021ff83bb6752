// Posting 1,000 delivery orders of 5 lines each on a year of generated data
// (scale 1, kept beside the build, see BenchData.h) through the D.O posting,
// beside the same statements run directly through the engine's C API (CApi.h)
// in the same run. Prints the time ratio (rules / C API) at the end, PASS at
// most 1.5. Then the rules invoice each of those D.O (its five lines priced in
// the price editor's posting, the invoice saved as the invoice form saves it)
// and print the time and the statements an invoice takes (no C API side).
// RUROZI_BENCH_ENGINE picks the engine (BenchData.h).
//
// RUROZI_BENCH_SCALE: 1 (the default) or 10.
#include "BenchData.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "db/StatementObserver.h"
#include "delivery/DeliveryPostings.h"
#include "invoicing/InvoicePostings.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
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
    db::ConnectionSpec base; // a copy of the generated data of its own
    QString kdCust;
    std::vector<Po> pos;
};

// A copy of the generated data with 1,000 open POs of 5 lines each (not timed).
// RUROZI_BENCH_SCALE: 1 (the default) or 10.
double scale() {
    return benchsupport::scaleFromEnvironment(1.0, {1, 10});
}

Data& data() {
    static Data* d = [] {
        auto* out = new Data;
        out->base = benchsupport::copyOf(scale(), QStringLiteral("delivery"));
        auto db = benchsupport::openSpecWithSchema(out->base, QStringLiteral("bench_delivery_gen"));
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

// The D.O the rules posted, with their lines' numbers, for the invoices.
struct Posted {
    QString number;
    std::vector<qint64> lineNos;
};
std::vector<Posted>& posted() {
    static std::vector<Posted> p;
    return p;
}

// Each side works on its own copy, so neither finds the other's D.O.
db::ConnectionSpec copyFor(const char* side) {
    return benchsupport::sideCopy(data().base, side);
}

const QDateTime kWhen(QDate(2026, 12, 20), QTime(12, 0));

void BM_RulesPostDeliveryOrder(benchmark::State& st) {
    Data& d = data();
    auto db = db::Database::open(copyFor("rules"), {}, QStringLiteral("bench_delivery_rules"));
    // Statements sent to the engine (each a round trip on a server), transaction control included.
    qint64 statements = 0;
    db::setStatementObserver(*db, [&](const QString&, const db::Params&) { ++statements; });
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
        posted().push_back({delivery::postDeliveryOrder(*db, in).number, {}});
    }
    st.SetItemsProcessed(st.iterations());
    st.counters["statements_per_posting"] = double(statements) / double(st.iterations());
}

void BM_RulesInvoiceDeliveryOrder(benchmark::State& st) {
    auto db = db::Database::open(copyFor("rules"), {}, QStringLiteral("bench_delivery_invoice"));
    for (Posted& p : posted()) { // not timed
        const db::Result r = db->query(
            QStringLiteral("SELECT No FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No"),
            {p.number});
        for (int i = 0; i < r.size(); ++i)
            p.lineNos.push_back(r.at(i, 0).toLongLong());
    }
    const db::Money price = *invoicing::parseUnitPrice(QStringLiteral("12500"));
    const QDateTime when = kWhen.addDays(2);
    qint64 statements = 0;
    db::setStatementObserver(*db, [&](const QString&, const db::Params&) { ++statements; });
    size_t n = 0;
    for (auto _ : st) {
        const Posted& p = posted()[n++ % posted().size()];
        for (qint64 no : p.lineNos)
            invoicing::setLinePrice(*db, no, price, QStringLiteral("FINANCE"), when);
        invoicing::InvoiceHeader h;
        h.faktur = QStringLiteral("Y");
        h.tglSrtJln = kWhen;
        h.tglJthTmp = when.addDays(30);
        h.custId = data().kdCust;
        h.pajakBM = QStringLiteral("Y");
        h.tglFaktur = when;
        h.valuta = QStringLiteral("1");
        h.noSuratJln = p.number;
        const auto saved = invoicing::saveNewInvoice(*db, h, invoicing::InvoiceSeries::Standard, when.date(),
                                                     QStringLiteral("FINANCE"));
        if (saved.kind != invoicing::SaveOutcome::Kind::Saved) {
            st.SkipWithError("an invoice was refused");
            break;
        }
    }
    st.SetItemsProcessed(st.iterations());
    st.counters["statements_per_posting"] = double(statements) / double(st.iterations());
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
        c.begin();
        CApi::Stmt* s = nullptr;
        std::string highest;
        if (c.postgres()) {
            highest =
                c.pgHighest("sorderdeliverable", "deliverableid", "", " AND (DeliverableID NOT LIKE 'S%')");
        } else {
            s = c.stmt(
                "SELECT DeliverableID FROM SOrderDeliverable WHERE DeliverableID LIKE ? ESCAPE '\\' AND "
                "length(DeliverableID) = ? AND (DeliverableID NOT LIKE 'S%') "
                "ORDER BY DeliverableID DESC LIMIT 50");
            c.text(s, 1, "%");
            c.integer(s, 2, 8);
            highest = c.run(s);
        }
        char number[32];
        std::snprintf(number, sizeof number, "%08lld", highest.empty() ? 1LL : std::stoll(highest) + 1);
        s = c.stmt("SELECT DivisiCode FROM SOrder WHERE PO = ? ORDER BY OrderID LIMIT 1");
        c.text(s, 1, poText);
        const std::string divisi = c.run(s);
        s = c.stmt("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate, StokSmr) "
                   "VALUES (?, ?, ?, ?)");
        c.text(s, 1, number);
        c.text(s, 2, poText);
        c.text(s, 3, when);
        c.run(s);
        for (qint64 id : po.lines) {
            s = c.stmt("SELECT ProductID, CorespondingPoid FROM SOrderItem WHERE OrderItemSeqID = ?");
            c.integer(s, 1, id);
            std::string linePo;
            const std::string product = c.run(s, &linePo);
            const std::string over = c.rounded("COALESCE(Ndeliver, 0) + ? - Quantity");
            s = c.stmt("UPDATE SOrderItem SET deliver = ?, Ndeliver = " +
                       c.rounded("COALESCE(Ndeliver, 0) + ?") + ", Status = CASE WHEN " + over +
                       " >= 0 THEN 1 ELSE 0 END "
                       "WHERE OrderItemSeqID = ? AND COALESCE(Status, 0) = 0 AND " +
                       over + " <= 0");
            for (int i : {1, 2, 3, 5})
                c.real(s, i, kQty);
            c.integer(s, 4, id);
            c.run(s);
            if (c.changes() != 1) std::fprintf(stderr, "line %lld not open\n", static_cast<long long>(id));
            s = c.stmt("UPDATE SProduct SET Quantity = " + c.rounded("COALESCE(Quantity, 0) + ?") +
                       ", Keluar = " + c.rounded("COALESCE(Keluar, 0) + ?") + ", QuantityInOrder = " +
                       c.rounded("COALESCE(QuantityInOrder, 0) + ?") + " WHERE ProductID = ?");
            c.real(s, 1, -kQty);
            c.real(s, 2, kQty);
            c.real(s, 3, -kQty);
            c.text(s, 4, product);
            c.run(s);
            s = c.stmt(
                "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, Quantity, "
                "ProductID, TglCetak, Unitprice) VALUES (?, ?, ?, ?, ?, ?, ?)");
            c.text(s, 1, number);
            c.text(s, 2, poText);
            c.text(s, 3, cust);
            c.real(s, 4, kQty);
            c.text(s, 5, product);
            c.text(s, 6, when);
            c.text(s, 7, divisi);
            c.run(s);
        }
        s = c.stmt("DELETE FROM SJ_Temp WHERE RunKey = ?");
        c.text(s, 1, runKey);
        c.run(s);
        s = c.stmt(
            "INSERT INTO SJ_Temp (DeliverableID, CorespondingPoid, KD_Cust, Quantity, ProductID, TglCetak, "
            "Unitprice, RunKey) SELECT DeliverableID, CorespondingPoid, KD_Cust, Quantity, ProductID, ?, "
            "Unitprice, ? FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No");
        c.text(s, 1, when);
        c.text(s, 2, runKey);
        c.text(s, 3, number);
        c.run(s);
        c.commit();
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
// After the D.O: it invoices what the rules posted.
BENCHMARK(BM_RulesInvoiceDeliveryOrder)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kOrders)
    ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // the generated database and the open POs, before any timing
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    benchmark::RunSpecifiedBenchmarks(&rep);
    const double rules = rep.time("BM_RulesPostDeliveryOrder"), c = rep.time("BM_CApiPostDeliveryOrder");
    rep.check(std::string(benchsupport::engineLabel()) + ", scale " + QString::number(scale()).toStdString() +
                  ": post 1,000 D.O of 5 lines, " + rep.measure() + " ratio (rules / C API)",
              c > 0 ? rules / c : 0, 1.5);
    return rep.allPassed() ? 0 : 1;
}
