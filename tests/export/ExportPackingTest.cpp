/*
 * Takes an export order line from cones made ready to a posted packing list and checks the tables
 * after each step. seed() supplies products, one order line and receipts; makeReady() ties a
 * receipt to the line as a pending SOrderItemEXPReady row, and postPackingList() turns such rows
 * into a delivery and moves the stock. The pending rows are the shared state: they count against
 * the line's remainder and are held back from the free stock in QuantityTMP. Refused and failed
 * calls are checked by reading the tables again, because they must leave no trace.
 */
#include "AtOnce.h"
#include "Consistent.h"
#include "ExportFixture.h"
#include "TestDb.h"
#include "delivery/DeliveryPostings.h"
#include "export/ExportShipping.h"
#include "masterdata/StockBook.h"

#include <gtest/gtest.h>

using namespace exporttest;
using exporting::ReadyRefused;
using testsupport::TestDb;

namespace {

const QDate kDay(2026, 3, 5);

// Runs f and returns the reason it was refused for. When f succeeds, ADD_FAILURE records that but
// does not stop the test, so a reason must still be returned; no caller here expects LineNotFound,
// so the comparison fails too. Other exception types pass through.
ReadyRefused::Reason readyRefusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const ReadyRefused& e) {
        return e.reason();
    }
    ADD_FAILURE() << "not refused";
    return ReadyRefused::Reason::LineNotFound;
}

TEST(ExportReady, WholeBoxesNeverMoreThanTheRemainder) {
    struct Case {
        double perBox, receipt, remain, berat, ready, kg;
    };
    // Rounding to boxes comes first, the cap by the remainder second. 250 cones at 24 a box give
    // 10 full boxes, 240, and at 50 g a cone 12 kg. With 100 remaining the answer is 100, although
    // that is no whole number of boxes. A receipt of 20 fills no box and gives 0.
    for (const Case c :
         {Case{24, 250, 500, 50, 240, 12}, Case{24, 250, 100, 55, 100, 5.5}, Case{24, 240, 240, 50, 240, 12},
          Case{24, 20, 500, 50, 0, 0}, Case{24, 250, 0, 50, 0, 0}, Case{10, 1e6 + 7, 2e6, 10, 1e6, 1e4}}) {
        const auto p = exporting::proposeReady(c.perBox, c.receipt, c.remain, c.berat);
        EXPECT_DOUBLE_EQ(p.ready, c.ready) << c.receipt << " / " << c.remain;
        EXPECT_DOUBLE_EQ(p.kg, c.kg);
    }
    // NaN compares false with everything, so a check for perBox <= 0 alone would let it through to
    // the division; it has to be refused like zero and negative sizes.
    for (const double perBox : {0.0, -1.0, std::nan("")})
        EXPECT_EQ(readyRefusal([&] { exporting::proposeReady(perBox, 100, 100, 50); }),
                  ReadyRefused::Reason::NoBoxSize);
}

// Row IDs for the tests: line is the order line for 500 of P1, r1 and r2 are receipts of P1 that
// can fill it, and r3 is a receipt of P2, which cannot.
struct Seeded {
    qint64 line = 0;
    qint64 r1 = 0, r2 = 0, r3 = 0;
};

// P1 starts with 1000 cones in stock and 600 free for export. Its two usable receipts hold 550,
// more than the 500 ordered, so a test can reach the line's limit while a receipt is still free.
// addReceipt() records a receipt without moving stock, which therefore stays at 1000.
Seeded seed(db::Database& d) {
    addCustomer(d, kCust, "Kawamura Thread Co.");
    addProduct(d, "P1", 1000, 600, 24, 50);
    addProduct(d, "P2", 1000, 600, 24, 50);
    Seeded s;
    s.line = addOrder(d, "PO-1", {{"P1", 500, kDay}})[0];
    s.r1 = addReceipt(d, "P1", 250, "L-1");
    s.r2 = addReceipt(d, "P1", 300, "L-2");
    s.r3 = addReceipt(d, "P2", 300, "L-3");
    addReceipt(d, "P1", 300, "L-4", "C00001"); // an inspection report is no receipt
    exporting::fillExportShippingList(d, kRun, kDay);
    return s;
}

TEST(ExportReady, ReadyRowsTakeReceiptsOnceAndCountAgainstTheLine) {
    TestDb t;
    auto& d = t.db();
    const Seeded s = seed(d);
    EXPECT_EQ(exporting::freeReceipts(d, "P1").size(), 2);
    const QString pack = exporting::packingListNumber(d, kDay);

    // One call changes three places: the free stock falls from 600 to 360, the receipt gets Flag 1
    // and so leaves freeReceipts(), and the pending row takes over the receipt's label and the
    // customer's name.
    exporting::makeReady(d, kRun, {s.line, s.r1, 240, pack});
    EXPECT_DOUBLE_EQ(product(d, "QuantityTMP", "P1"), 360);
    EXPECT_EQ(d.value("SELECT Flag FROM WEForReportDiv WHERE ID = ?", {s.r1}).toInt(), 1);
    EXPECT_EQ(d.value("SELECT KdLBL FROM SOrderItemEXPReady").toString(), "L-1");
    EXPECT_DOUBLE_EQ(num(d, "SELECT kg FROM SOrderItemEXPReady"), 12);
    EXPECT_EQ(d.value("SELECT PO FROM SOrderItemEXPReady").toString(), "ZQ26-03-01");
    EXPECT_EQ(d.value("SELECT Perusahaan FROM SOrderItemEXPReady").toString(), "Kawamura Thread Co.");
    EXPECT_EQ(exporting::freeReceipts(d, "P1").size(), 1);

    // The pending 240 counts: 260 remain, not 500.
    const auto line = exporting::readyLine(d, s.line);
    ASSERT_TRUE(line);
    EXPECT_DOUBLE_EQ(line->remain, 260);

    const int rows = count(d, "SOrderItemEXPReady");
    struct Refusal {
        const char* what;
        qint64 receipt;
        double ready;
        ReadyRefused::Reason reason;
    };
    // Each case breaks one rule while the other arguments stay usable. 288 is twelve full boxes
    // and fits into the 300 of r2, so only the remainder of 260 can refuse it.
    for (const Refusal& c : {Refusal{"taken receipt", s.r1, 10, ReadyRefused::Reason::ReceiptTaken},
                             Refusal{"other product", s.r3, 10, ReadyRefused::Reason::NoReceipt},
                             Refusal{"no receipt", 0, 10, ReadyRefused::Reason::NoReceipt},
                             Refusal{"over the remainder", s.r2, 288, ReadyRefused::Reason::OverRemainder},
                             Refusal{"nothing", s.r2, 0, ReadyRefused::Reason::NothingReady}})
        EXPECT_EQ(readyRefusal([&] {
                      exporting::makeReady(d, kRun, {s.line, c.receipt, c.ready, pack});
                  }),
                  c.reason)
            << c.what;
    // r2 was named in two of the refused calls, so its Flag must still be 0; otherwise a refusal
    // would use up the receipt.
    EXPECT_EQ(count(d, "SOrderItemEXPReady"), rows);
    EXPECT_DOUBLE_EQ(product(d, "QuantityTMP", "P1"), 360);
    EXPECT_EQ(d.value("SELECT Flag FROM WEForReportDiv WHERE ID = ?", {s.r2}).toInt(), 0);
}

TEST(ExportPackingList, PostsMovesClosesAndKeepsUnqualifiedRows) {
    TestDb t;
    auto& d = t.db();
    const Seeded s = seed(d);
    const qint64 other = addOrder(d, "PO-2", {{"P2", 100, kDay}})[0];
    const QString pack = exporting::packingListNumber(d, kDay);
    exporting::makeReady(d, kRun, {s.line, s.r1, 240, pack});
    // 260 is not a multiple of 24, yet it is accepted because it is exactly what the line still
    // lacks. Together with the 240 it reaches the 500 ordered, which is what closes the line on
    // posting.
    exporting::makeReady(d, kRun, {s.line, s.r2, 260, pack}); // the rest of the line
    exporting::makeReady(d, kRun, {other, s.r3, 96, pack});
    d.exec("UPDATE SProduct SET Quantity = 0 WHERE ProductID = 'P2'"); // no stock: P2's row stays
    // Read after the makeReady() calls, so the later difference of 500 is the work of the posting
    // alone.
    const double inOrderBefore = product(d, "QuantityInOrder", "P1");

    const auto rows = exporting::readyRows(d);
    ASSERT_EQ(rows.size(), 3);
    std::vector<qint64> ids;
    for (int r = 0; r < rows.size(); ++r)
        ids.push_back(rows.at(r, 0).toLongLong());
    int ticks = 0;
    const auto res = exporting::postPackingList(d, ids, kNow, [&](int) { ++ticks; });
    // Progress is reported for the kept row as well: three ticks, though only two rows are posted.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(res.packPo, "ZQ26-03-01");
    EXPECT_EQ(res.posted, 2);
    ASSERT_EQ(res.kept.size(), 1u);
    EXPECT_EQ(res.closed, std::vector<qint64>{s.line});

    EXPECT_EQ(count(d, "SOrderDeliverableEXP"), 1);
    EXPECT_EQ(d.value("SELECT Kode FROM SOrderDeliverableEXP").toInt(), 1);
    EXPECT_EQ(num(d, "SELECT COUNT(*) FROM SOrderDeliveryDetailEXP WHERE PackPO = 'ZQ26-03-01'"), 2);
    // The delivery detail holds the weight in grams, 240 * 50 = 12000, while the ready row held 12
    // kg. Code that reads both tables must convert.
    EXPECT_DOUBLE_EQ(num(d, "SELECT kg FROM SOrderDeliveryDetailEXP WHERE Jumlah = 240"), 12000);
    EXPECT_DOUBLE_EQ(product(d, "Quantity", "P1"), 500);
    EXPECT_DOUBLE_EQ(product(d, "Keluar", "P1"), 500);
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", "P1"), inOrderBefore - 500);
    EXPECT_EQ(d.value("SELECT Status FROM SOrderItemEXP WHERE OrderItemSeqID = ?", {s.line}).toInt(), 1);
    EXPECT_DOUBLE_EQ(num(d, "SELECT Ndeliver FROM SOrderItemEXP WHERE OrderItemSeqID = ?", {s.line}), 500);
    EXPECT_EQ(count(d, "SOrderItemEXPReady"), 1) << "the unqualified row waits";
    EXPECT_EQ(exporting::packingListNumber(d, kDay), "ZQ26-03-02");

    // Posting again only the kept row: nothing qualifies, nothing is written.
    const auto again = exporting::postPackingList(d, res.kept, kNow);
    EXPECT_TRUE(again.packPo.isEmpty());
    EXPECT_EQ(count(d, "SOrderDeliverableEXP"), 1);
    EXPECT_TRUE(exporting::postPackingList(d, {}, kNow).packPo.isEmpty());
}

TEST(ExportPackingList, ARowPostedMeanwhileStopsTheWholePosting) {
    TestDb t;
    auto& d = t.db();
    const Seeded s = seed(d);
    const QString pack = exporting::packingListNumber(d, kDay);
    const qint64 a = exporting::makeReady(d, kRun, {s.line, s.r1, 240, pack});
    const qint64 b = exporting::makeReady(d, kRun, {s.line, s.r2, 240, pack});
    d.exec("DELETE FROM SOrderItemEXPReady WHERE ID = ?", {b}); // another user's posting took it
    // Row a is still valid, so it would qualify on its own. The missing b must undo the whole
    // transaction: no delivery head or detail, a still pending, the stock still 1000.
    EXPECT_THROW(exporting::postPackingList(d, {a, b}, kNow), db::Error);
    EXPECT_EQ(count(d, "SOrderDeliverableEXP"), 0);
    EXPECT_EQ(count(d, "SOrderDeliveryDetailEXP"), 0);
    EXPECT_EQ(count(d, "SOrderItemEXPReady"), 1);
    EXPECT_DOUBLE_EQ(product(d, "Quantity", "P1"), 1000);
    EXPECT_DOUBLE_EQ(num(d, "SELECT Ndeliver FROM SOrderItemEXP"), 0);
}

// Two clerks make the same line of 500 ready at the same moment from two
// receipts: 240, then 288, which the remainder of 260 left by the first no
// longer takes. The second is refused; the line, the receipt and the free
// stock show the first alone.
TEST(ExportReady, TwoClerksAtOnceNeverMakeMoreReadyThanTheLineOrders) {
    auto t = TestDb::shareable();
    auto& d = t->db();
    const Seeded s = seed(d);
    // The seed has 1000 in stock but only 600 free. After this call the free stock starts from the
    // full 1000, which is why 760 is expected once 240 are ready.
    testsupport::stockAsOpening(d);
    const QString pack = exporting::packingListNumber(d, kDay);
    ReadyRefused::Reason second = ReadyRefused::Reason::LineNotFound;
    bool refused = false;
    // The first lambda catches nothing, so the test relies on the 240 being counted first. The
    // other way round 288 would leave 212, and the 240 would be the one refused.
    testsupport::postAtOnce(
        *t,
        [&](db::Database& x) {
            exporting::makeReady(x, kRun, {s.line, s.r1, 240, pack});
        },
        [&](db::Database& x) {
            try {
                exporting::makeReady(x, kRun, {s.line, s.r2, 288, pack});
            } catch (const ReadyRefused& r) {
                refused = true;
                second = r.reason();
            }
        });
    EXPECT_TRUE(refused);
    EXPECT_EQ(second, ReadyRefused::Reason::OverRemainder);
    EXPECT_DOUBLE_EQ(num(d, "SELECT COALESCE(SUM(Quantity), 0) FROM SOrderItemEXPReady"), 240);
    EXPECT_DOUBLE_EQ(product(d, "QuantityTMP", "P1"), 760);
    EXPECT_EQ(d.value("SELECT Flag FROM WEForReportDiv WHERE ID = ?", {s.r2}).toInt(), 0) << "still free";
    testsupport::expectConsistent(d);
}

} // namespace

// The stock free for export is the stock less the cones made ready and not yet
// packed, whichever step moved the stock: it is never above the real stock.
TEST(ExportFreeStock, FollowsTheStockThroughReceiptDeliveryReadyPackingAndReturn) {
    TestDb t;
    auto& d = t.db();
    addCustomer(d, kCust, QStringLiteral("Kawamura Thread Co."));
    addProduct(d, "P1", 0, 0);
    // Checks the free stock twice: against the figure worked out by hand, and against stock less
    // pending cones read from the tables. The second check catches a step that moves one side
    // without the other.
    const auto free = [&](const char* step, double expected) {
        const double stock = product(d, "Quantity", "P1"), tmp = product(d, "QuantityTMP", "P1");
        const double ready = num(d, "SELECT COALESCE(SUM(Quantity), 0) FROM SOrderItemEXPReady");
        EXPECT_DOUBLE_EQ(tmp, expected) << step;
        EXPECT_DOUBLE_EQ(tmp, stock - ready) << step;
    };
    // The stock booking and the receipt record are separate steps here; the returned ID is what
    // makeReady() needs.
    const auto receive = [&](double qty, const QString& label) {
        d.transact([&] { masterdata::StockBook(d).warehouseReceipt("P1", qty, 0); });
        return addReceipt(d, "P1", qty, label);
    };

    const qint64 r1 = receive(120, "L-1");
    free("receipt", 120);

    // A domestic D.O takes 30 of the same thread.
    const qint64 domestic = d.insertReturningId(
        "INSERT INTO SOrderItem (OrderID, ProductID, Quantity, CorespondingPoid, Status, Ndeliver) "
        "VALUES ('SO/260305-001', 'P1', 30, 'DPO-1', 0, 0)",
        {}, "OrderItemSeqID");
    delivery::DeliveryInput in;
    in.po = "DPO-1";
    in.kdCust = kCust;
    in.deliveryDate = kNow;
    in.now = kNow;
    in.lines = {{domestic, 30}};
    delivery::postDeliveryOrder(d, in);
    free("domestic D.O", 90);

    const qint64 line = addOrder(d, "PO-1", {{"P1", 72, kDay}})[0];
    const QString pack = exporting::packingListNumber(d, kDay);
    exporting::makeReady(d, kRun, {line, r1, 48, pack});
    free("ready", 42);
    // Packing takes 48 from the stock, 90 to 42, and removes the pending 48 at the same time, so
    // the free stock stays at 42. Taking it off again here would count the cones twice.
    exporting::postPackingList(d, {exporting::readyRows(d).at(0, 0).toLongLong()}, kNow);
    free("packing list", 42);

    const qint64 r2 = receive(24, "L-2");
    exporting::makeReady(d, kRun, {line, r2, 24, pack});
    free("second ready", 42);
    // The 24 cones still pending return to the free stock, 42 to 66; the 48 already packed do not
    // come back.
    exporting::cancelExportOrder(
        d, {d.value("SELECT OrderID FROM SOrderEXP").toString(), kNow, "PO-1", kCust}, kUser);
    free("ready given back", 66);
    d.transact([&] { masterdata::StockBook(d).warehouseReceiptTakenBack("P1", 24, 0); });
    free("receipt taken back", 42);
}
