// Saving an order of 20 lines on a year of generated data (scale 1, kept beside
// the build, see BenchData.h): the
// header posting and the 20 line postings through the sales rules, beside the
// same statements run directly through the engine's C API (CApi.h) in the same
// run. Prints the time ratio (rules / C API) at the end, PASS at most 1.5.
// RUROZI_BENCH_ENGINE picks the engine (BenchData.h).
//
// RUROZI_BENCH_SCALE: 1 (the default) or 10.
#include "BenchData.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "db/StatementObserver.h"
#include "sales/OrderPostings.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kLines = 20;

struct Data {
    db::ConnectionSpec base; // a copy of the generated data of its own
    QString kdCust;
    QStringList products;
};

// RUROZI_BENCH_SCALE: 1 (the default) or 10.
double scale() {
    return benchsupport::scaleFromEnvironment(1.0, {1, 10});
}

Data& data() {
    static Data* d = [] {
        auto* out = new Data;
        // A copy of the kept generated data: the sides add orders to theirs.
        out->base = benchsupport::copyOf(scale(), QStringLiteral("sales"));
        auto db = benchsupport::openSpecWithSchema(out->base, QStringLiteral("bench_sales_gen"));
        out->kdCust =
            db->value(QStringLiteral("SELECT KD_Cust FROM SPartyDetail WHERE PartyID = '8' AND KD_Cust "
                                     "IS NOT NULL ORDER BY PersonID"))
                .toString();
        const db::Result p =
            db->query(QStringLiteral("SELECT ProductID FROM SProduct ORDER BY ProductID LIMIT ?"), {kLines});
        for (int i = 0; i < p.size(); ++i)
            out->products << p.at(i, 0).toString();
        return out;
    }();
    return *d;
}

// Every order of the run its own day, so no day runs out of its 999 numbers.
QDate dayOf(int64_t n) {
    return QDate(2030, 1, 1).addDays(n);
}
// Each side works on its own copy of the generated database, so neither finds the other's orders.
db::ConnectionSpec copyFor(const char* side) {
    return benchsupport::sideCopy(data().base, side);
}
QString poOf(const char* side, int64_t n) {
    return QStringLiteral("BENCH-%1-%2").arg(QLatin1String(side)).arg(n);
}

void BM_RulesSaveOrder(benchmark::State& st) {
    Data& d = data();
    const db::ConnectionSpec spec = copyFor("rules");
    static int serial = 0;
    auto db = db::Database::open(spec, {}, QStringLiteral("bench_sales_rules_%1").arg(++serial));
    // Statements sent to the engine (each a round trip on a server), transaction control included.
    qint64 statements = 0;
    db::setStatementObserver(*db, [&](const QString&, const db::Params&) { ++statements; });
    const sales::PostingUser user{QStringLiteral("bench"), QDateTime(QDate(2030, 1, 1), QTime(10, 0))};
    static int64_t n = 0; // Google Benchmark runs this more than once: every order stays new
    for (auto _ : st) {
        ++n;
        const QDate day = dayOf(n);
        sales::HeaderInput h;
        h.orderId = QStringLiteral("SO/") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("-001");
        h.proposal = true;
        h.po = poOf("R", n);
        h.orderDate = QDateTime(day, QTime(0, 0));
        h.kdCust = d.kdCust;
        h.divisi = QStringLiteral("ATTN");
        const auto saved = sales::saveOrderHeader(*db, h, user);
        for (const QString& p : d.products) {
            sales::LineInput l;
            l.orderId = saved.orderId;
            l.productId = p;
            l.quantity = 12;
            l.estDeliveryDate = day.addDays(14);
            l.comment = QStringLiteral("ATTN");
            l.po = h.po;
            sales::addOrderLine(*db, l);
        }
    }
    st.SetItemsProcessed(st.iterations() * kLines);
    st.counters["statements_per_order"] = double(statements) / double(st.iterations());
}

using benchsupport::CApi;

void BM_CApiSaveOrder(benchmark::State& st) {
    Data& d = data();
    CApi c(copyFor("c"));
    const std::string cust = d.kdCust.toStdString();
    std::vector<std::string> products;
    for (const QString& p : d.products)
        products.push_back(p.toStdString());
    const std::string now = "2030-01-01T10:00:00.000";
    static int64_t n = 0; // Google Benchmark runs this more than once: every order stays new
    for (auto _ : st) {
        ++n;
        const QDate day = dayOf(n);
        const std::string prefix = ("SO/" + day.toString(QStringLiteral("yyMMdd")) + "-").toStdString();
        const std::string po = poOf("C", n).toStdString();
        const std::string orderDate =
            day.toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "T10:00:00.000";

        c.begin();
        auto* s =
            c.stmt("SELECT PersonID FROM SPartyDetail WHERE PartyID = ? AND KD_Cust = ? ORDER BY PersonID");
        c.text(s, 1, "8");
        c.text(s, 2, cust);
        const std::string person = c.run(s);
        std::string highest;
        if (c.postgres()) {
            highest = c.pgHighest("sorder", "orderid", prefix);
        } else {
            s = c.stmt("SELECT OrderID FROM SOrder WHERE OrderID LIKE ? ESCAPE '\\' AND length(OrderID) = ? "
                       "ORDER BY OrderID DESC LIMIT 50");
            c.text(s, 1, prefix + "%");
            c.integer(s, 2, int(prefix.size() + 3));
            highest = c.run(s);
        }
        const int next = highest.empty() ? 1 : std::stoi(highest.substr(prefix.size())) + 1;
        char counter[16];
        std::snprintf(counter, sizeof counter, "%03d", next);
        const std::string orderId = prefix + counter;
        if (c.postgres()) c.pgLock("sorganization", "orgid", "");
        s = c.stmt("SELECT MAX(OrgID) FROM SOrganization WHERE OrgID IS NOT NULL");
        const int64_t org = std::stoll(c.run(s)) + 1;
        s = c.stmt("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, ?, 1)");
        c.integer(s, 1, org);
        c.integer(s, 2, std::stoll(person));
        c.run(s);
        s = c.stmt(
            "INSERT INTO SOrder (OrderID, PO, OrderDate, EntryDate, OrgID, DivisiCode, pbb, UserEntry) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        c.text(s, 1, orderId);
        c.text(s, 2, po);
        c.text(s, 3, orderDate);
        c.text(s, 4, now);
        c.integer(s, 5, org);
        c.text(s, 6, "ATTN");
        c.text(s, 8, "BENCH");
        c.run(s);
        c.commit();

        const std::string est =
            day.addDays(14).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "T12:00:00.000";
        for (const std::string& p : products) {
            c.begin();
            s = c.stmt("SELECT 1 FROM SProduct WHERE ProductID = ?");
            c.text(s, 1, p);
            c.run(s);
            s = c.stmt("SELECT 1 FROM SOrderItem WHERE CorespondingPoid = ? AND ProductID = ?");
            c.text(s, 1, po);
            c.text(s, 2, p);
            c.run(s);
            c.run(c.stmt("UPDATE AutoNum SET OrderItemSeqID = COALESCE(OrderItemSeqID, 0)"));
            const int64_t counterValue = std::stoll(c.run(c.stmt("SELECT MAX(OrderItemSeqID) FROM AutoNum")));
            const std::string usedText = c.run(c.stmt("SELECT MAX(ProductFeatureId) FROM SOrderItem"));
            const int64_t used = usedText.empty() ? 0 : std::stoll(usedText);
            const int64_t line = std::max(counterValue, used) + 1;
            s = c.stmt("UPDATE AutoNum SET OrderItemSeqID = ?");
            c.integer(s, 1, line);
            c.run(s);
            s = c.stmt(
                "INSERT INTO SOrderItem (OrderID, Type, ProductID, ProductFeatureId, PartId, Quantity, "
                "EstDeliveryDate, ShippingInstructions, CorespondingPoid, ItemDescription, Comment, Protect) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
            c.text(s, 1, orderId);
            c.integer(s, 2, 1);
            c.text(s, 3, p);
            c.integer(s, 4, line);
            c.text(s, 5, "");
            c.real(s, 6, 12);
            c.text(s, 7, est);
            c.text(s, 8, "");
            c.text(s, 9, po);
            c.text(s, 10, "");
            c.text(s, 11, "ATTN");
            c.run(s);
            s = c.stmt(
                "UPDATE SProduct SET QuantityInOrder = COALESCE(QuantityInOrder, 0) + ? WHERE ProductID = ?");
            c.real(s, 1, 12);
            c.text(s, 2, p);
            c.run(s);
            c.commit();
        }
    }
    st.SetItemsProcessed(st.iterations() * kLines);
}

BENCHMARK(BM_RulesSaveOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();
BENCHMARK(BM_CApiSaveOrder)->Unit(benchmark::kMillisecond)->MinTime(2.0)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // the generated database, before any timing
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    benchmark::RunSpecifiedBenchmarks(&rep);
    const double rules = rep.time("BM_RulesSaveOrder"), c = rep.time("BM_CApiSaveOrder");
    rep.check(std::string(benchsupport::engineLabel()) + ", scale " + QString::number(scale()).toStdString() +
                  ": save an order of 20 lines, " + rep.measure() + " ratio (rules / C API)",
              c > 0 ? rules / c : 0, 1.5);
    return rep.allPassed() ? 0 : 1;
}
