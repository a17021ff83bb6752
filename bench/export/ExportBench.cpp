// The export clerk's week on ten years of generated data (scale 10, kept beside
// the build, see BenchData.h): the shipping list filled for the run, one line
// made ready from a warehouse receipt, and the packing list of that ready row
// posted, 50 times, through the export rules; beside the same statements run
// directly through the engine's C API (CApi.h) in the same run. Prints the time
// ratio (rules / C API) at the end, PASS at most 1.5.
// RUROZI_BENCH_ENGINE picks the engine (BenchData.h).
//
// RUROZI_BENCH_SCALE: 10 (the default) or 1.
#include "BenchData.h"
#include "CApi.h"
#include "RatioReporter.h"
#include "db/StatementObserver.h"
#include "export/ExportPacking.h"
#include "export/ExportShipping.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

// Both the number of timed iterations and the number of order lines data() must find. Posting a
// week uses up its receipt and ready row, so a higher count here needs that many more free
// receipts in the generated data.
constexpr int kWeeks = 50;
// The C API side writes this date out by hand: as text in its day and now strings, and as the
// "ZQ26-12" prefix of its packingListNumber. A change here has to be made there too.
const QDate kDay(2026, 12, 31);
const QDateTime kNow(kDay, QTime(15, 0));
const QString kRun = QStringLiteral("bench-export");

// One line made ready from one receipt.
struct Ready {
    // OrderItemSeqID of the open line in SOrderItemEXP.
    qint64 seq = 0;
    // ID of the receipt row in WEForReportDiv; no two entries share one.
    qint64 receipt = 0;
    double qty = 0;
};

struct Data {
    db::ConnectionSpec base; // a copy of the generated data of its own
    std::vector<Ready> ready;
    // Rows the shipping list had on the base data before any posting; printed by main and reported
    // as a counter.
    int listRows = 0;
};

double scale() {
    return benchsupport::scaleFromEnvironment(10.0, {1, 10});
}

// Open export lines and a free receipt of each line's product, each receipt
// taken once, with the quantity the ready window proposes (not timed).
Data& data() {
    // Built on the first call and kept until the process ends. main makes that first call before
    // the benchmarks run, so none of this work is timed.
    static Data* d = [] {
        auto* out = new Data;
        out->base = benchsupport::copyOf(scale(), QStringLiteral("export"));
        auto db = benchsupport::openSpecWithSchema(out->base, QStringLiteral("bench_export_gen"));
        // Status 0 and a stock above zero are also what the packing step asks of a line before it
        // posts, so a line picked here qualifies at the start.
        const db::Result lines = db->query(QStringLiteral(
            "SELECT i.OrderItemSeqID FROM SOrderItemEXP i INNER JOIN SProduct p ON p.ProductID = "
            "i.ProductID WHERE i.Status = 0 AND p.Quantity > 0 ORDER BY i.OrderItemSeqID DESC"));
        // Nothing is posted while the pairs are chosen, so a receipt given to one line would be
        // offered again to the next line of the same product. The set is what keeps them apart.
        std::set<qint64> taken;
        for (int i = 0; i < lines.size() && int(out->ready.size()) < kWeeks; ++i) {
            const qint64 seq = lines.at(i, 0).toLongLong();
            const auto line = exporting::readyLine(*db, seq);
            // Written as !(x > 0) so that a NaN is turned away along with zero and negative
            // values. The test of line comes first because the other two read through it.
            if (!line || !(line->remain > 0) || !(line->perBox > 0)) continue;
            const db::Result receipts = exporting::freeReceipts(*db, line->productId);
            for (int r = 0; r < receipts.size(); ++r) {
                const qint64 id = receipts.at(r, 4).toLongLong();
                const double qty = exporting::proposeReady(line->perBox, receipts.at(r, 3).toDouble(),
                                                           line->remain, line->berat)
                                       .ready;
                // A receipt already taken, or one that leaves nothing to make ready, is passed
                // over. The first that fits ends the search, and a line with none that fits adds
                // no entry.
                if (taken.count(id) || !(qty > 0)) continue;
                taken.insert(id);
                out->ready.push_back({seq, id, qty});
                break;
            }
        }
        // One entry for each iteration is needed: the C API side looks its receipt up with Flag =
        // 0 and then sets the flag, so going round to a used entry would find no receipt.
        if (int(out->ready.size()) < kWeeks)
            benchsupport::cannotRun(QStringLiteral("only %1 open export lines with a free receipt, %2 wanted")
                                        .arg(out->ready.size())
                                        .arg(kWeeks));
        // The fill is run here for its row count only. Its rows are deleted again so that the
        // copies taken from this base later start without them.
        out->listRows = exporting::fillExportShippingList(*db, kRun, kDay);
        db->exec(QStringLiteral("DELETE FROM ShippTMPEXP WHERE RunKey = ?"), {kRun});
        return out;
    }();
    return *d;
}

// Each side works on its own copy, so neither finds the other's postings.
db::ConnectionSpec copyFor(const char* side) {
    return benchsupport::sideCopy(data().base, side);
}

// The copy and the connection are made before the loop, so only the four calls inside it are
// timed. Their order matters: the list is filled first under the same run key that makeReady is
// given, the number goes into the ready row, and the id makeReady returns is what gets posted.
void BM_RulesExportWeek(benchmark::State& st) {
    Data& d = data();
    auto db = db::Database::open(copyFor("rules"), {}, QStringLiteral("bench_export_rules"));
    qint64 statements = 0;
    db::setStatementObserver(*db, [&](const QString&, const db::Params&) { ++statements; });
    size_t n = 0;
    for (auto _ : st) {
        // With 50 entries and 50 iterations n runs from 0 to 49, so the remainder does not wrap
        // and each entry is used once.
        const Ready& r = d.ready[n++ % d.ready.size()];
        exporting::fillExportShippingList(*db, kRun, kDay);
        const QString pack = exporting::packingListNumber(*db, kDay);
        const qint64 id = exporting::makeReady(*db, kRun, {r.seq, r.receipt, r.qty, pack});
        // Anything but one posted row means the week was not done in full, and its time would not
        // compare with the C API side. SkipWithError does not leave the loop body by itself, hence
        // the break.
        if (exporting::postPackingList(*db, {id}, kNow).posted != 1) {
            st.SkipWithError("the ready row was not packed");
            break;
        }
    }
    st.SetItemsProcessed(st.iterations());
    // Average for one week: 2,000 statements over 50 iterations would show as 40.
    st.counters["statements"] = double(statements) / double(st.iterations());
    st.counters["list_rows"] = d.listRows;
}

using benchsupport::CApi;
using Rows = std::vector<std::vector<std::optional<std::string>>>;

// An empty value is not bound at all. This relies on c.stmt handing out a statement with no value
// left over from its previous use, or a column would take the earlier row's text.
void bindOrNull(CApi& c, CApi::Stmt* s, int i, const std::optional<std::string>& v) {
    if (v) c.text(s, i, *v);
}

// The list's fill: this run's rows again, then each product's stock walked over its lines by due date.
void fillList(CApi& c, const std::string& run, const std::string& day) {
    c.begin();
    // Rows of the same run key from the week before go first, otherwise each fill would add to
    // them and the walk below would subtract every line twice.
    CApi::Stmt* s = c.stmt("DELETE FROM ShippTMPEXP WHERE RunKey = ?");
    c.text(s, 1, run);
    c.run(s);
    // A line is listed only when its product's QuantityTMP covers a full box: with QtyPerBoxB 24
    // it must be above 23, and with none given it must be above 0. The inner joins also drop lines
    // without an organization or party detail. OrderItemSeqID is stored as text, so later lookups
    // bind it as text.
    s = c.stmt(
        "INSERT INTO ShippTMPEXP (EstDeliveryDate, Quantity, CorespondingPoid, deliver, Ndeliver, Stock, "
        "PersonID, Perusahaan, ProductID, TglSp_List, KdLBL, OrderItemSeqID, RunKey) "
        "SELECT i.EstDeliveryDate, i.Quantity, i.CorespondingPoid, i.deliver, i.Ndeliver, p.Quantity, "
        "CAST(g.PersonID AS TEXT), c.Perusahaan, i.ProductID, NULL, '0', "
        "CAST(i.OrderItemSeqID AS TEXT), ? "
        "FROM SOrderItemEXP i INNER JOIN SOrderEXP o ON o.OrderID = i.OrderID "
        "INNER JOIN SOrganizationEXP g ON g.OrgID = o.OrgID "
        "INNER JOIN SPartyDetail c ON c.PersonID = g.PersonID "
        "INNER JOIN SProduct p ON p.ProductID = i.ProductID "
        "WHERE i.OrderID LIKE 'EXP%' AND i.Status = 0 AND COALESCE(p.QuantityTMP, 0) > "
        "(CASE WHEN COALESCE(p.QtyPerBoxB, 0) > 0 THEN p.QtyPerBoxB ELSE 1 END) - 1 "
        "ORDER BY g.PersonID, i.OrderItemSeqID");
    c.text(s, 1, run);
    c.run(s);
    s = c.stmt("UPDATE ShippTMPEXP SET TglSp_List = ? WHERE RunKey = ?");
    c.text(s, 1, day);
    c.text(s, 2, run);
    c.run(s);
    // The walk below needs the rows of one product together and the earliest due date first; NO
    // settles equal dates.
    s = c.stmt("SELECT NO, ProductID, Stock, Quantity FROM ShippTMPEXP WHERE RunKey = ? "
               "ORDER BY ProductID, EstDeliveryDate, NO");
    c.text(s, 1, run);
    const Rows rows = c.rows(s);
    std::string previous;
    double left = 0, lastQty = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string product = rows[r][1].value_or("");
        double tmp;
        // The first row is tested by its index because previous starts out empty, and a missing
        // product also reads as empty.
        if (r == 0 || product != previous) {
            tmp = std::atof(rows[r][2].value_or("0").c_str());
            left = tmp;
        } else {
            // What is left for this line is what the line before it found, less that line's own
            // quantity. With a stock of 100 and lines of 30, 50 and 40, TMP becomes 100, 70 and
            // 20; a fourth line would get -20, as nothing stops it at zero.
            left -= lastQty;
            tmp = left;
        }
        previous = product;
        lastQty = std::atof(rows[r][3].value_or("0").c_str());
        CApi::Stmt* set = c.stmt("UPDATE ShippTMPEXP SET TMP = ? WHERE NO = ?");
        c.real(set, 1, tmp);
        c.integer(set, 2, std::atoll(rows[r][0]->c_str()));
        c.run(set);
    }
    c.commit();
}

// The next number is the sum of Kode over the month's packing lists plus one: a sum of 0 gives
// ZQ26-12-01, a sum of 3 gives ZQ26-12-04. COALESCE makes the query answer 0 for a month with no
// lists.
std::string packingListNumber(CApi& c) {
    CApi::Stmt* s =
        c.stmt("SELECT COALESCE(SUM(Kode), 0) FROM SOrderDeliverableEXP WHERE PackPO LIKE ? ESCAPE '\\'");
    c.text(s, 1, "ZQ26-12%");
    const long long sum = std::atoll(c.run(s).c_str());
    return sum < 1 ? "ZQ26-12-01" : "ZQ26-12-0" + std::to_string(sum + 1);
}

void BM_CApiExportWeek(benchmark::State& st) {
    Data& d = data();
    CApi c(copyFor("c"));
    const std::string run = kRun.toStdString();
    const std::string day = "2026-12-31T00:00:00.000", now = "2026-12-31T15:00:00.000";
    size_t n = 0;
    for (auto _ : st) {
        const Ready& r = d.ready[n++ % d.ready.size()];
        fillList(c, run, day);
        // Read before the ready posting and stored in the ready row's PO. The packing step reads
        // the number again; no packing list is added in between, so on this side's own copy both
        // are the same.
        const std::string pack = packingListNumber(c);

        // The ready posting: on a server the line, its order first, is held.
        c.begin();
        // FOR UPDATE holds the rows until the commit that ends the ready posting, so no other
        // session can change the line between reading it and writing from it.
        if (c.postgres()) {
            CApi::Stmt* h =
                c.stmt("SELECT 1 FROM SOrderEXP WHERE OrderID IN (SELECT OrderID FROM SOrderItemEXP "
                       "WHERE OrderItemSeqID IN (?)) ORDER BY OrderID FOR UPDATE");
            c.integer(h, 1, r.seq);
            c.rows(h);
            h = c.stmt(
                "SELECT 1 FROM SOrderItemEXP WHERE OrderItemSeqID IN (?) ORDER BY OrderItemSeqID FOR UPDATE");
            c.integer(h, 1, r.seq);
            c.rows(h);
        }
        CApi::Stmt* s = c.stmt("SELECT i.ProductID, i.CorespondingPoid, i.Quantity, COALESCE(i.Ndeliver, 0), "
                               "COALESCE(p.QtyPerBoxB, 0), COALESCE(p.Berat, 0), "
                               "(SELECT COALESCE(SUM(r.Quantity), 0) FROM SOrderItemEXPReady r "
                               "WHERE r.OrderItemSeqID = i.OrderItemSeqID) "
                               "FROM SOrderItemEXP i LEFT JOIN SProduct p ON p.ProductID = i.ProductID "
                               "WHERE i.OrderItemSeqID = ? AND i.Status = 0");
        c.integer(s, 1, r.seq);
        const Rows line = c.rows(s);
        // at(0) throws if the line is no longer open. ProductID can be read without a test because
        // data() chose its lines through a join on it.
        const std::string product = *line.at(0)[0];
        const std::optional<std::string> po = line[0][1];
        const double berat = std::atof(line[0][5].value_or("0").c_str());
        // The receipt must still be free and belong to the line's product. If it does not, the
        // list is empty and receipt.at(0) further down throws before the ready row is inserted.
        s = c.stmt("SELECT KdLBL, Qty FROM WEForReportDiv WHERE ID = ? AND ProductID = ? AND Flag = 0 "
                   "AND WorkEffortID LIKE 'D%'");
        c.integer(s, 1, r.receipt);
        c.text(s, 2, product);
        const Rows receipt = c.rows(s);
        s = c.stmt("UPDATE WEForReportDiv SET Flag = 1 WHERE ID = ? AND Flag = 0");
        c.integer(s, 1, r.receipt);
        c.run(s);
        // The line's row in the list just filled, looked up with the id as text because that is
        // how the fill stored it.
        s = c.stmt("SELECT EstDeliveryDate, deliver, Ndeliver, Stock, PersonID, Perusahaan, TMP, TglSp_List, "
                   "OrderDate FROM ShippTMPEXP WHERE RunKey = ? AND OrderItemSeqID = ? ORDER BY NO DESC");
        c.text(s, 1, run);
        c.text(s, 2, std::to_string(r.seq));
        Rows ship = c.rows(s);
        // The list can lack the line, for instance when QuantityTMP no longer covers a box. A row
        // of nine empty values, one for each selected column, then stands in, and bindOrNull
        // leaves those columns unset.
        if (ship.empty()) ship.emplace_back(9);
        const std::string insertReady =
            "INSERT INTO SOrderItemEXPReady (EstDeliveryDate, Quantity, kg, CorespondingPoid, deliver, "
            "Ndeliver, "
            "Stock, PersonID, Perusahaan, ProductID, TMP, TglSp_List, OrderDate, KdLBL, OrderItemSeqID, PO, "
            "ReceiptID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        // The new row's ID is needed for the packing step. A server returns it from the insert
        // itself; otherwise it is asked for afterwards, before another insert can replace it.
        s = c.stmt(c.postgres() ? insertReady + " RETURNING ID" : insertReady);
        const auto& sh = ship[0];
        bindOrNull(c, s, 1, sh[0]);
        c.real(s, 2, r.qty);
        c.real(s, 3, r.qty * berat / 1000);
        bindOrNull(c, s, 4, po);
        bindOrNull(c, s, 5, sh[1]);
        bindOrNull(c, s, 6, sh[2]);
        bindOrNull(c, s, 7, sh[3]);
        bindOrNull(c, s, 8, sh[4]);
        bindOrNull(c, s, 9, sh[5]);
        c.text(s, 10, product);
        bindOrNull(c, s, 11, sh[6]);
        bindOrNull(c, s, 12, sh[7]);
        bindOrNull(c, s, 13, sh[8]);
        bindOrNull(c, s, 14, receipt.at(0)[0]);
        c.integer(s, 15, r.seq);
        c.text(s, 16, pack);
        c.integer(s, 17, r.receipt);
        const std::string returned = c.run(s);
        const long long readyId = c.postgres() ? std::atoll(returned.c_str()) : c.lastInsertId();
        // Making ready lowers only QuantityTMP, the figure the list fill tests. Quantity stays as
        // it is until the packing list is posted.
        s = c.stmt("UPDATE SProduct SET QuantityTMP = COALESCE(QuantityTMP, 0) + ? WHERE ProductID = ?");
        c.real(s, 1, -r.qty);
        c.text(s, 2, product);
        c.run(s);
        c.commit();

        // The packing list of that ready row.
        c.begin();
        const std::string number = packingListNumber(c);
        // The packing step works from the stored ready row, not from the variables above.
        // Quantity, ProductID and OrderItemSeqID were all bound in the insert, so they are read
        // without a test for null.
        s = c.stmt(
            "SELECT r.Quantity, r.ProductID, r.OrderItemSeqID, r.CorespondingPoid, r.PersonID, r.KdLBL, "
            "COALESCE(p.Berat, 0) FROM SOrderItemEXPReady r LEFT JOIN SProduct p "
            "ON p.ProductID = r.ProductID WHERE r.ID = ?");
        c.integer(s, 1, readyId);
        const Rows row = c.rows(s);
        const auto& rr = row.at(0);
        const double qty = std::atof(rr[0]->c_str());
        const long long seq = std::atoll(rr[2]->c_str());
        s = c.stmt("SELECT 1 FROM SOrderItemEXP i INNER JOIN SProduct p ON p.ProductID = i.ProductID "
                   "WHERE i.OrderItemSeqID = ? AND i.Status = 0 AND p.Quantity > 0");
        c.integer(s, 1, seq);
        if (c.run(s).empty()) {
            st.SkipWithError("the ready row does not qualify");
            break;
        }
        s = c.stmt(
            "INSERT INTO SOrderDeliveryDetailEXP (PackPO, CorespondingPoid, PersonID, Jumlah, ProductID, "
            "TglCetak, kg, KdLBL) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        c.text(s, 1, number);
        bindOrNull(c, s, 2, rr[3]);
        bindOrNull(c, s, 3, rr[4]);
        c.real(s, 4, qty);
        c.text(s, 5, *rr[1]);
        c.text(s, 6, now);
        c.real(s, 7, qty * std::atof(rr[6].value_or("0").c_str()));
        bindOrNull(c, s, 8, rr[5]);
        c.run(s);
        // One quantity moves three figures: packing 48 takes 48 off Quantity and QuantityInOrder
        // and adds 48 to Keluar. A null counts as 0.
        s = c.stmt(
            "UPDATE SProduct SET Quantity = COALESCE(Quantity, 0) + ?, Keluar = COALESCE(Keluar, 0) + ?, "
            "QuantityInOrder = COALESCE(QuantityInOrder, 0) + ? WHERE ProductID = ?");
        c.real(s, 1, -qty);
        c.real(s, 2, qty);
        c.real(s, 3, -qty);
        c.text(s, 4, *rr[1]);
        c.run(s);
        s = c.stmt("UPDATE SOrderItemEXP SET Ndeliver = COALESCE(Ndeliver, 0) + ? WHERE OrderItemSeqID = ?");
        c.real(s, 1, qty);
        c.integer(s, 2, seq);
        c.run(s);
        // Has to follow the update of Ndeliver, since it compares the new total. An order of 100
        // with 60 delivered closes when 40 more are packed and stays open at 30. A closed line no
        // longer enters the list fill.
        s = c.stmt("UPDATE SOrderItemEXP SET Status = 1 WHERE OrderItemSeqID = ? AND Status = 0 "
                   "AND Ndeliver >= Quantity");
        c.integer(s, 1, seq);
        c.run(s);
        s = c.stmt("DELETE FROM SOrderItemEXPReady WHERE ID = ?");
        c.integer(s, 1, readyId);
        c.run(s);
        // Kode is not given, so its value is left to the table's definition; packingListNumber
        // sums it for the next number.
        s = c.stmt("INSERT INTO SOrderDeliverableEXP (PackPO, DeliveryDate) VALUES (?, ?)");
        c.text(s, 1, number);
        c.text(s, 2, now);
        c.run(s);
        c.commit();
    }
    st.SetItemsProcessed(st.iterations());
}

// The count is fixed because the library would otherwise choose its own and run past the prepared
// lines. Process CPU time takes in all threads of this process.
BENCHMARK(BM_RulesExportWeek)->Unit(benchmark::kMillisecond)->Iterations(kWeeks)->MeasureProcessCPUTime();
BENCHMARK(BM_CApiExportWeek)->Unit(benchmark::kMillisecond)->Iterations(kWeeks)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    data(); // the generated database and the lines to make ready, before any timing
    std::printf("the shipping list: %d rows\n", data().listRows);
    benchsupport::RatioReporter rep(benchsupport::onPostgres());
    benchmark::RunSpecifiedBenchmarks(&rep);
    // The names must match the registered functions letter for letter, as they are how the
    // reporter finds the times.
    const double rules = rep.time("BM_RulesExportWeek"), c = rep.time("BM_CApiExportWeek");
    rep.check(std::string(benchsupport::engineLabel()) + ", scale " + QString::number(scale()).toStdString() +
                  ": fill the export shipping list, make one line ready, post its packing list, " +
                  rep.measure() + " ratio (rules / C API)",
              c > 0 ? rules / c : 0, 1.5);
    // The exit code carries the result, so a script can tell a ratio over the limit from a pass.
    return rep.allPassed() ? 0 : 1;
}
