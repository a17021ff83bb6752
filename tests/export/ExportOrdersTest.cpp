/*
 * Checks the export orders from numbering to cancelling. Orders are saved through the export
 * rules, and after each step the tests read the tables and the product sums to see what it left
 * behind. The recurring rule is that a product's QuantityInOrder equals what its order lines still
 * have to deliver, and that cones made ready go back when their line goes. A refused call is told
 * by its reason and must leave the data unchanged.
 */
#include "Concurrent.h"
#include "ExportFixture.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace exporttest;
using exporting::PostingRefused;
using testsupport::TestDb;

namespace {

const QDate kDay(2026, 3, 5);
const QString kP1 = QStringLiteral("EXPT0001");
const QString kP2 = QStringLiteral("EXPT0002");

// Asks for the next number inside a transaction but stores nothing. Until an order with that
// number is inserted, the same number comes back on the next call.
QString next(db::Database& d) {
    return d.transact([&] { return exporting::nextExportOrderNumber(d, kDay); });
}

void seed(db::Database& d) {
    addCustomer(d, kCust, QStringLiteral("Kawamura Thread Co."));
    addProduct(d, kP1, 1000, 1000);
    addProduct(d, kP2, 1000, 1000);
}

// Runs a call that has to be refused and returns the reason. Another kind of exception passes
// through and fails the test. If nothing is thrown the failure is recorded, and the value returned
// after that only satisfies the return type.
PostingRefused::Reason refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const PostingRefused& e) {
        return e.reason();
    }
    ADD_FAILURE() << "not refused";
    return PostingRefused::Reason::LineNotFound;
}

// The next number is the day's highest plus one, looked up among export orders of that day only:
// -044 of the day before and the domestic -050 do not count, so the first is still -001.
TEST(ExportOrderNumber, DailySeriesTakesTheNumericMaximum) {
    TestDb t;
    auto& d = t.db();
    EXPECT_EQ(exporting::proposedExportOrderNumber(d, kDay), "EXP/260305-001");
    d.exec("INSERT INTO SOrderEXP (OrderID) VALUES ('EXP/260304-044')"); // another day
    d.exec("INSERT INTO SOrder (OrderID) VALUES ('EXP/260305-050')");    // a domestic order
    EXPECT_EQ(next(d), "EXP/260305-001");
    struct Case {
        const char* existing;
        const char* expected;
    };
    // The rows pile up from case to case. After -099 comes -100. The four-digit -1000 is then
    // added and ignored: the answer is -100 again, not -1001, since only three-digit numbers
    // belong to the series.
    for (const Case c : {Case{"EXP/260305-008", "EXP/260305-009"}, Case{"EXP/260305-009", "EXP/260305-010"},
                         Case{"EXP/260305-098", "EXP/260305-099"}, Case{"EXP/260305-099", "EXP/260305-100"},
                         Case{"EXP/260305-1000", "EXP/260305-100"}}) {
        d.exec("INSERT INTO SOrderEXP (OrderID) VALUES (?)", {QString(c.existing)});
        EXPECT_EQ(next(d), c.expected) << c.existing;
    }
}

// Two workers save 15 orders each, all starting from the same proposal. A save whose proposal is
// taken must move on to the next free number, so the 30 orders end up as -001 to -030 without a
// gap, a duplicate or an error.
TEST(ExportOrderNumber, TwoUsersSavingAtOnceGetTheirOwnNumbersAndOrgIds) {
    testsupport::SharedDb s;
    addCustomer(s.db(), kCust, QStringLiteral("Kawamura Thread Co."));
    std::vector<std::string> errors;
    const int failed = s.run(
        2, 15,
        [](db::Database& d) {
            exporting::HeaderInput h;
            h.orderId = QStringLiteral("EXP/260305-001"); // both windows show the same proposal
            h.proposal = true;
            h.po = QStringLiteral("PO");
            h.kdCust = kCust;
            h.orderDate = kNow;
            exporting::saveExportHeader(d, h, kUser);
        },
        &errors);
    // A save that lost the race must try again by itself; an error that came through to the user
    // would be counted here.
    ASSERT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    auto& d = s.db();
    const auto r = d.query("SELECT OrderID, OrgID FROM SOrderEXP ORDER BY OrderID");
    ASSERT_EQ(r.size(), 30);
    for (int i = 0; i < r.size(); ++i)
        EXPECT_EQ(r.at(i, 0).toString(), QString("EXP/260305-%1").arg(i + 1, 3, 10, QChar('0')));
    EXPECT_EQ(d.value("SELECT COUNT(DISTINCT OrgID) FROM SOrganizationEXP").toInt(), 30);
    // Organisation numbers start at 0. With 30 distinct values, none of the saves shares one with
    // another.
    EXPECT_EQ(d.value("SELECT MIN(OrgID) FROM SOrganizationEXP").toInt(), 0);
}

// Saves the same order twice, first as a proposal and then as an existing order, and looks at what
// differs. A third save with an unknown customer must add nothing.
TEST(ExportOrderHeader, SaveWritesOrganisationReturnAndUserHandOver) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    exporting::HeaderInput h;
    h.orderId = "EXP/260305-001";
    h.proposal = true;
    h.po = "PO-9";
    h.kdCust = kCust;
    h.orderDate = QDateTime(kDay, QTime(0, 0));
    h.retur = true;
    const auto first = exporting::saveExportHeader(d, h, kUser);
    EXPECT_TRUE(first.isNew);
    EXPECT_EQ(first.orgId, 0);
    EXPECT_TRUE(d.value("SELECT pbb FROM SOrderEXP").isNull()) << "empty request number left unset";
    EXPECT_EQ(d.value("SELECT UserEntry FROM SOrderEXP").toString(), "EXP1");
    // The header was given midnight; the stored value keeps its day and takes the time of day from
    // the user's stamp, 09:30.
    EXPECT_EQ(d.value("SELECT OrderDate FROM SOrderEXP").toDateTime(), QDateTime(kDay, kNow.time()));

    d.exec("INSERT INTO UserTrans (CorespondingPoid, UserName) VALUES ('PO-9', 'someone')");
    h.orderId = first.orderId;
    // With proposal off, the number means the existing order and not a wish for a new one, so the
    // save updates that row.
    h.proposal = false;
    const auto again = exporting::saveExportHeader(d, h, kUser);
    EXPECT_FALSE(again.isNew);
    // Each save writes a new organisation row and points the order at it. The row numbered 0
    // stays, which is why two are counted at the end.
    EXPECT_EQ(again.orgId, 1);
    EXPECT_EQ(d.value("SELECT OrgID FROM SOrderEXP").toInt(), 1);
    // The empty request number is left NULL by the first save but written as an empty string by
    // the second, so code reading pbb has to cope with both.
    EXPECT_EQ(d.value("SELECT pbb FROM SOrderEXP").toString(), "");
    EXPECT_EQ(d.value("SELECT UserName FROM UserTrans").toString(), "EXP1");
    EXPECT_EQ(count(d, "SOrderReturEXP"), 1) << "a return PO is listed once";
    EXPECT_EQ(count(d, "SOrganization"), 0) << "the domestic series is not touched";

    h.kdCust = "NOBODY";
    h.orderId = "EXP/260305-002";
    h.proposal = true;
    EXPECT_EQ(refusal([&] { exporting::saveExportHeader(d, h, kUser); }),
              PostingRefused::Reason::UnknownCustomer);
    EXPECT_EQ(count(d, "SOrderEXP"), 1);
    // Still the two rows of the successful saves: the customer is refused before anything is kept,
    // so no organisation is left without an order.
    EXPECT_EQ(count(d, "SOrganizationEXP"), 2);
}

// Add, change, remove and cancel, each with what it leaves in QuantityInOrder.
TEST(ExportOrderLines, QuantityInOrderFollowsOpenQuantities) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    const auto keys = addOrder(d, "PO-1", {{kP1, 500, kDay}, {kP2, 200, kDay}});
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP1), 500);
    const QString orderId = d.value("SELECT OrderID FROM SOrderEXP").toString();

    exporting::LineInput l;
    l.orderId = orderId;
    l.po = "PO-1";
    l.productId = kP1;
    l.estDeliveryDate = kDay;
    // Refusals first: nothing moves.
    struct Refusal {
        const char* what;
        double qty;
        QString product;
        QString order;
        PostingRefused::Reason reason;
    };
    // The cases also fix the order of the checks. EXPT0003 is not in the product table here, yet a
    // bad quantity is the reason given, so the quantity is looked at before the product. In the
    // same way a missing header is reported before kP1 is found to be on the PO already.
    for (const Refusal& c :
         {Refusal{"zero", 0, "EXPT0003", orderId, PostingRefused::Reason::BadQuantity},
          Refusal{"negative", -5, "EXPT0003", orderId, PostingRefused::Reason::BadQuantity},
          Refusal{"not a number", std::nan(""), "EXPT0003", orderId, PostingRefused::Reason::BadQuantity},
          Refusal{"no header", 5, kP1, "EXP/260305-999", PostingRefused::Reason::NoOrderHeader},
          Refusal{"unknown product", 5, "NOPE", orderId, PostingRefused::Reason::UnknownProduct},
          Refusal{"same product on the PO", 5, kP1, orderId, PostingRefused::Reason::DuplicateProduct}}) {
        exporting::LineInput bad = l;
        bad.quantity = c.qty;
        bad.productId = c.product;
        bad.orderId = c.order;
        EXPECT_EQ(refusal([&] { exporting::addExportLine(d, bad); }), c.reason) << c.what;
    }
    EXPECT_EQ(count(d, "SOrderItemEXP"), 2);

    // Change 500 -> 300, then to the other product's... no: P2 is on the PO; change quantity only.
    l.quantity = 300;
    // The sum moves by the difference, from 500 to 300, and the log keeps both the old and the new
    // quantity.
    exporting::changeExportLine(d, keys[0], l, kCust, kUser);
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP1), 300);
    EXPECT_EQ(count(d, "SOrderItemEdit"), 1);
    EXPECT_EQ(d.value("SELECT Quantity FROM SOrderItemEdit").toDouble(), 500);
    EXPECT_EQ(d.value("SELECT toquantity FROM SOrderItemEdit").toDouble(), 300);

    // A packing list delivered 120 of line 1: never below delivered, removal refused.
    d.exec("UPDATE SOrderItemEXP SET Ndeliver = 120 WHERE OrderItemSeqID = ?", {keys[0]});
    // Does by hand what a delivery does to the sum: 300 ordered less 120 delivered leaves 180
    // open. Without this line the figures further down would be 120 too high.
    d.exec("UPDATE SProduct SET QuantityInOrder = QuantityInOrder - 120 WHERE ProductID = ?", {kP1});
    l.quantity = 100;
    // 100 would be less than the 120 already delivered, leaving a negative open quantity, so it is
    // refused.
    EXPECT_EQ(refusal([&] { exporting::changeExportLine(d, keys[0], l, kCust, kUser); }),
              PostingRefused::Reason::BadQuantity);
    l.quantity = 250; // open 180 -> 130
    exporting::changeExportLine(d, keys[0], l, kCust, kUser);
    // 250 ordered less 120 delivered. The sum counts only what is still open, not the whole line.
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP1), 130);
    EXPECT_EQ(refusal([&] { exporting::removeExportLine(d, keys[0], kCust, kUser); }),
              PostingRefused::Reason::LineDelivered);

    // Removing the undelivered line takes its 200 off, with a log row.
    EXPECT_TRUE(exporting::removeExportLine(d, keys[1], kCust, kUser));
    EXPECT_FALSE(exporting::removeExportLine(d, keys[1], kCust, kUser)) << "gone already";
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP2), 0);
    EXPECT_EQ(d.value("SELECT UserEntry FROM SOrderItemDelete").toString(), "EXP1");

    // Cancel: only the open 130 of the partly packed line.
    exporting::cancelExportOrder(d, {orderId, kNow, "PO-1", kCust}, kUser);
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP1), 0);
    EXPECT_EQ(count(d, "SOrderItemEXP"), 0);
    EXPECT_EQ(count(d, "SOrderEXP"), 0);
    EXPECT_EQ(count(d, "SOrderCancel"), 1);
    // The one row comes from the removal of the second line further up.
    EXPECT_EQ(count(d, "SOrderItemDelete"), 1) << "a cancel writes no line log";
    // The lines went with the first cancel, so a second one finds nothing and cannot take the
    // quantity off the product again.
    EXPECT_EQ(refusal([&] {
                  exporting::cancelExportOrder(d, {orderId, kNow, "PO-1", kCust}, kUser);
              }),
              PostingRefused::Reason::NoLinesForPo);
}

// Two orders share a PO, and only the first has lines. Cancelling the second must not reach the
// first one's lines through the PO they have in common; an empty header is removed by its own call
// instead.
TEST(ExportOrderLines, CancelLooksAtTheOrdersOwnLinesAndEmptyHeadersGo) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    addOrder(d, "PO-1", {{kP1, 10, kDay}});
    const QString first = d.value("SELECT OrderID FROM SOrderEXP").toString();
    // A second order without lines under the same PO: its cancel is refused.
    exporting::HeaderInput h;
    h.orderId = exporting::proposedExportOrderNumber(d, kDay);
    h.proposal = true;
    h.po = "PO-1";
    h.kdCust = kCust;
    h.orderDate = kNow;
    const auto second = exporting::saveExportHeader(d, h, kUser);
    EXPECT_EQ(refusal([&] {
                  exporting::cancelExportOrder(d, {second.orderId, kNow, "PO-1", kCust}, kUser);
              }),
              PostingRefused::Reason::NoLinesForPo);
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP1), 10) << "the other order's lines stay";
    EXPECT_TRUE(exporting::deleteEmptyExportHeader(d, second.orderId));
    // False means that nothing was deleted. The order still has a line, which would otherwise lose
    // its header.
    EXPECT_FALSE(exporting::deleteEmptyExportHeader(d, first)) << "a header with lines stays";
    EXPECT_EQ(count(d, "SOrderEXP"), 1);
}

TEST(ExportOrderLines, ListsFindOrdersByNumberAndPo) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    addOrder(d, "PO-1", {{kP1, 10, kDay}, {kP2, 5, kDay}});
    const QString id = d.value("SELECT OrderID FROM SOrderEXP").toString();
    d.exec("UPDATE SOrderItemEXP SET UnitPrice = 2 WHERE ProductID = ?", {kP1});
    const auto byNumber = exporting::exportOrderLines(d, exporting::LineLookup::ByNumber, id);
    ASSERT_EQ(byNumber.size(), 2);
    EXPECT_EQ(byNumber.at(0, sales::kLineTypeColumn).toInt(), 1);
    EXPECT_EQ(byNumber.at(0, sales::kLinePoColumn).toString(), "PO-1");
    EXPECT_EQ(exporting::exportOrderLines(d, exporting::LineLookup::ByPoOnEnter, "PO-1").size(), 2);
    EXPECT_EQ(exporting::exportOrderLines(d, exporting::LineLookup::ByPickedPo, "PO-X").size(), 0);
    EXPECT_TRUE(exporting::exportPoInUse(d, "PO-1"));
    // Leaving out the order's own number lets it be saved again under its PO without being taken
    // for a second user of it.
    EXPECT_FALSE(exporting::exportPoInUse(d, "PO-1", id));
    const auto h = exporting::exportOrderHeader(d, id);
    ASSERT_TRUE(h);
    EXPECT_EQ(sales::customerCode(d, h->personId), kCust);
}

} // namespace

namespace {

// Reads the mark on a warehouse receipt: it is 0 while the receipt is free, and must be 0 again
// after the ready row made from it is given back.
double flag(db::Database& d, qint64 receipt) {
    return num(d, "SELECT Flag FROM WEForReportDiv WHERE ID = ?", {receipt});
}

} // namespace

// Stock made ready for a line and not yet packed belongs to that line: removing
// or cancelling the line gives it back to the warehouse, and a change may
// neither move it to another product nor leave the line short of it.
TEST(ExportOrderLines, ReadyRowsGoBackWithTheirLineAndBindItsChanges) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    // This product exists and is not on the PO, so the refusal of the change below can only come
    // from the cones made ready, not from an unknown or duplicate product.
    addProduct(d, "EXPT0003", 1000, 1000);
    const auto keys = addOrder(d, "PO-1", {{kP1, 96, kDay}, {kP2, 48, kDay}});
    const QString orderId = d.value("SELECT OrderID FROM SOrderEXP").toString();
    // The first line gets two receipts, so that its removal has to give back more than one.
    const qint64 r1 = addReceipt(d, kP1, 48, "L-1"), r2 = addReceipt(d, kP1, 24, "L-2"),
                 r3 = addReceipt(d, kP2, 48, "L-3", "D00002");
    exporting::makeReady(d, kRun, {keys[0], r1, 48, "ZQ26-03-01"});
    exporting::makeReady(d, kRun, {keys[0], r2, 24, "ZQ26-03-01"});
    exporting::makeReady(d, kRun, {keys[1], r3, 48, "ZQ26-03-01"});
    // 1000 free less the 48 and 24 made ready for the first line.
    ASSERT_DOUBLE_EQ(product(d, "QuantityTMP", kP1), 928);

    exporting::LineInput l;
    l.orderId = orderId;
    l.po = "PO-1";
    l.productId = "EXPT0003";
    l.quantity = 96;
    l.estDeliveryDate = kDay;
    EXPECT_EQ(refusal([&] { exporting::changeExportLine(d, keys[0], l, kCust, kUser); }),
              PostingRefused::Reason::LineReady)
        << "the ready cones are of the old product";
    l.productId = kP1;
    l.quantity = 71;
    EXPECT_EQ(refusal([&] { exporting::changeExportLine(d, keys[0], l, kCust, kUser); }),
              PostingRefused::Reason::LineReady)
        << "below the 72 ready cones";
    l.quantity = 72;
    // Exactly the 72 ready cones is the lowest quantity allowed. QuantityInOrder falls from 96 to
    // 72 and not to 0: cones that are ready but not packed still count as in order.
    exporting::changeExportLine(d, keys[0], l, kCust, kUser);
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP1), 72);

    // Removal: both ready rows go, their receipts are free, the cones are free for export.
    const auto removed = sales::removeOrderLine(d, exporting::exportBook(), keys[0], kCust, kUser);
    EXPECT_TRUE(removed.removed);
    // The 48 and 24 of the two ready rows. The free quantity goes from 928 back to 1000 by the
    // same amount.
    EXPECT_DOUBLE_EQ(removed.readyGivenBack, 72);
    EXPECT_EQ(num(d, "SELECT COUNT(*) FROM SOrderItemEXPReady WHERE OrderItemSeqID = ?", {keys[0]}), 0);
    EXPECT_EQ(flag(d, r1), 0);
    EXPECT_EQ(flag(d, r2), 0);
    EXPECT_DOUBLE_EQ(product(d, "QuantityTMP", kP1), 1000);
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP1), 0);

    // Cancel: the other line's ready row goes back too (a row made before rows named
    // their receipt finds it by its label).
    d.exec("UPDATE SOrderItemEXPReady SET ReceiptID = NULL");
    EXPECT_DOUBLE_EQ(sales::cancelOrder(d, exporting::exportBook(), {orderId, kNow, "PO-1", kCust}, kUser),
                     48);
    EXPECT_EQ(count(d, "SOrderItemEXPReady"), 0);
    // With ReceiptID emptied, label L-3 is all that leads from the ready row to its receipt, and
    // the receipt is freed all the same.
    EXPECT_EQ(flag(d, r3), 0);
    EXPECT_DOUBLE_EQ(product(d, "QuantityTMP", kP2), 1000);
    EXPECT_DOUBLE_EQ(product(d, "QuantityInOrder", kP2), 0);
}

// Cones are whole: a line of 12.5 could never be delivered or packed in full.
TEST(ExportOrderLines, QuantitiesAreWholeCones) {
    TestDb t;
    auto& d = t.db();
    seed(d);
    const auto keys = addOrder(d, "PO-1", {{kP1, 24, kDay}});
    exporting::LineInput l;
    l.orderId = d.value("SELECT OrderID FROM SOrderEXP").toString();
    l.po = "PO-1";
    l.productId = kP2;
    l.estDeliveryDate = kDay;
    // The last value is 7 and a billionth. It is refused like the others, so a quantity is not
    // rounded to the nearest whole number first.
    for (const double q : {12.5, 0.5, 1e-9 + 7}) {
        l.quantity = q;
        EXPECT_EQ(refusal([&] { exporting::addExportLine(d, l); }), PostingRefused::Reason::BadQuantity) << q;
        // The change is tried with the line's own product and the addition with the other one, so
        // that the quantity is the only thing wrong in either call. The switch back at the end of
        // the loop prepares the next addition.
        l.productId = kP1;
        EXPECT_EQ(refusal([&] { exporting::changeExportLine(d, keys[0], l, kCust, kUser); }),
                  PostingRefused::Reason::BadQuantity)
            << q;
        l.productId = kP2;
    }
    const qint64 r = addReceipt(d, kP1, 48, "L-1");
    // Making ready reports its refusals with an exception type of its own, so the helper for
    // posting refusals cannot be used here. 12.5 would fit both the line of 24 and the receipt of
    // 48; only the fraction is wrong, and the receipt stays free.
    EXPECT_THROW(exporting::makeReady(d, kRun, {keys[0], r, 12.5, "ZQ26-03-01"}), exporting::ReadyRefused);
    EXPECT_EQ(flag(d, r), 0);
}
