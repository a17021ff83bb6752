// Saving an order of 20 lines on a year of generated data (scale 1, kept beside
// the build, see BenchData.h): the
// header posting and the 20 line postings through the sales rules, beside the
// same statements run directly through the SQLite C API in the same run.
// Prints the CPU-time ratio (rules / C API) at the end, PASS at most 1.5.
//
// RUROZI_BENCH_SCALE overrides the scale of the generated data (default 1).
#include "BenchData.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "sales/OrderPostings.h"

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

constexpr int kLines = 20;

struct Data {
    QTemporaryDir dir;
    QString file;
    QString kdCust;
    QStringList products;
};

Data& data() {
    static Data* d = [] {
        auto* out = new Data;
        // A copy of the kept generated data: the sides add orders to theirs.
        const double scale = qEnvironmentVariableIsSet("RUROZI_BENCH_SCALE")
                                 ? qEnvironmentVariable("RUROZI_BENCH_SCALE").toDouble()
                                 : 1.0;
        out->file = out->dir.filePath(QStringLiteral("bench.db"));
        QFile::copy(benchsupport::generatedFile(scale), out->file);
        auto db = benchsupport::openWithSchema(out->file, QStringLiteral("bench_sales_gen"));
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
QString copyFor(const char* side) {
    const QString file = data().dir.filePath(QStringLiteral("bench-%1.db").arg(QLatin1String(side)));
    if (!QFileInfo::exists(file)) QFile::copy(data().file, file);
    return file;
}
QString poOf(const char* side, int64_t n) {
    return QStringLiteral("BENCH-%1-%2").arg(QLatin1String(side)).arg(n);
}

void BM_RulesSaveOrder(benchmark::State& st) {
    Data& d = data();
    db::ConnectionSpec spec;
    spec.engine = db::Engine::SQLite;
    spec.dataSource = copyFor("rules");
    static int serial = 0;
    auto db = db::Database::open(spec, {}, QStringLiteral("bench_sales_rules_%1").arg(++serial));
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

        c.exec("BEGIN IMMEDIATE");
        auto* s =
            c.stmt("SELECT PersonID FROM SPartyDetail WHERE PartyID = ? AND KD_Cust = ? ORDER BY PersonID");
        CApi::text(s, 1, "8");
        CApi::text(s, 2, cust);
        const std::string person = CApi::run(s);
        s = c.stmt("SELECT OrderID FROM SOrder WHERE OrderID LIKE ? ESCAPE '\\' AND length(OrderID) = ? "
                   "ORDER BY OrderID DESC LIMIT 50");
        CApi::text(s, 1, prefix + "%");
        sqlite3_bind_int(s, 2, int(prefix.size() + 3));
        const std::string highest = CApi::run(s);
        const int next = highest.empty() ? 1 : std::stoi(highest.substr(prefix.size())) + 1;
        char counter[16];
        std::snprintf(counter, sizeof counter, "%03d", next);
        const std::string orderId = prefix + counter;
        s = c.stmt("SELECT MAX(OrgID) FROM SOrganization WHERE OrgID IS NOT NULL");
        const int64_t org = std::stoll(CApi::run(s)) + 1;
        s = c.stmt("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, ?, 1)");
        sqlite3_bind_int64(s, 1, org);
        sqlite3_bind_int64(s, 2, std::stoll(person));
        CApi::run(s);
        s = c.stmt(
            "INSERT INTO SOrder (OrderID, PO, OrderDate, EntryDate, OrgID, DivisiCode, pbb, UserEntry) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        CApi::text(s, 1, orderId);
        CApi::text(s, 2, po);
        CApi::text(s, 3, orderDate);
        CApi::text(s, 4, now);
        sqlite3_bind_int64(s, 5, org);
        CApi::text(s, 6, "ATTN");
        sqlite3_bind_null(s, 7);
        CApi::text(s, 8, "BENCH");
        CApi::run(s);
        c.exec("COMMIT");

        const std::string est =
            day.addDays(14).toString(QStringLiteral("yyyy-MM-dd")).toStdString() + "T12:00:00.000";
        for (const std::string& p : products) {
            c.exec("BEGIN IMMEDIATE");
            s = c.stmt("SELECT 1 FROM SProduct WHERE ProductID = ?");
            CApi::text(s, 1, p);
            CApi::run(s);
            s = c.stmt("SELECT 1 FROM SOrderItem WHERE CorespondingPoid = ? AND ProductID = ?");
            CApi::text(s, 1, po);
            CApi::text(s, 2, p);
            CApi::run(s);
            CApi::run(c.stmt("UPDATE AutoNum SET OrderItemSeqID = COALESCE(OrderItemSeqID, 0)"));
            const int64_t counterValue =
                std::stoll(CApi::run(c.stmt("SELECT MAX(OrderItemSeqID) FROM AutoNum")));
            const std::string usedText = CApi::run(c.stmt("SELECT MAX(ProductFeatureId) FROM SOrderItem"));
            const int64_t used = usedText.empty() ? 0 : std::stoll(usedText);
            const int64_t line = std::max(counterValue, used) + 1;
            s = c.stmt("UPDATE AutoNum SET OrderItemSeqID = ?");
            sqlite3_bind_int64(s, 1, line);
            CApi::run(s);
            s = c.stmt(
                "INSERT INTO SOrderItem (OrderID, Type, ProductID, ProductFeatureId, PartId, Quantity, "
                "EstDeliveryDate, ShippingInstructions, CorespondingPoid, ItemDescription, Comment, Protect) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)");
            CApi::text(s, 1, orderId);
            sqlite3_bind_int(s, 2, 1);
            CApi::text(s, 3, p);
            sqlite3_bind_int64(s, 4, line);
            CApi::text(s, 5, "");
            sqlite3_bind_double(s, 6, 12);
            CApi::text(s, 7, est);
            CApi::text(s, 8, "");
            CApi::text(s, 9, po);
            CApi::text(s, 10, "");
            CApi::text(s, 11, "ATTN");
            CApi::run(s);
            s = c.stmt(
                "UPDATE SProduct SET QuantityInOrder = COALESCE(QuantityInOrder, 0) + ? WHERE ProductID = ?");
            sqlite3_bind_double(s, 1, 12);
            CApi::text(s, 2, p);
            CApi::run(s);
            c.exec("COMMIT");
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
    benchsupport::RatioReporter rep;
    benchmark::RunSpecifiedBenchmarks(&rep);
    const double rules = rep.time("BM_RulesSaveOrder"), c = rep.time("BM_CApiSaveOrder");
    rep.check("save an order of 20 lines, CPU time ratio (rules / C API)", c > 0 ? rules / c : 0, 1.5);
    return 0;
}
