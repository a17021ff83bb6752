/*
 * Checks the shipping list built from open export lines, the packing list number, the month
 * figures and the reading of typed dates. fillExportShippingList() writes one run's rows to
 * ShippTMPEXP with the stock left for each line, and exportShippingRows() then shows those that
 * have stock and are due. Hiding, overriding and moving a date work on a row number within a run,
 * so a list must be filled before it is read or changed. Runs keep separate rows, but a moved due
 * date also reaches the order line they share.
 */
#include "export/ExportShipping.h"
#include "ExportFixture.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using namespace exporttest;
using testsupport::TestDb;

namespace {

const QDate kDay(2026, 3, 1);

// The query does not filter by RunKey, so it is only clear while a single run has listed the line.
// The tests call it before they fill a second run.
double tmpOf(db::Database& d, qint64 seq) {
    return num(d, "SELECT TMP FROM ShippTMPEXP WHERE OrderItemSeqID = ?", {QString::number(seq)});
}

TEST(ExportShippingList, StockIsSpreadOverOpenLinesByDueDate) {
    TestDb t;
    auto& d = t.db();
    addCustomer(d, kCust, "Kawamura Thread Co.");
    addProduct(d, "P100", 100, 100);   // 100 cones, three lines of 60
    addProduct(d, "P0", 0, 48);        // no stock at all
    addProduct(d, "PSMALL", 500, 23);  // less than a box free for export
    addProduct(d, "PNOBOX", 50, 1, 0); // no box size: one cone is enough
    const auto k = addOrder(d, "PO-A",
                            {{"P100", 60, kDay.addDays(1)},
                             {"P0", 10, kDay},
                             {"PSMALL", 10, kDay},
                             {"PNOBOX", 10, kDay.addDays(2)}});
    const auto k2 = addOrder(d, "PO-B", {{"P100", 60, kDay}, {"P0", 5, kDay.addDays(1)}});
    const auto k3 = addOrder(d, "PO-C", {{"P100", 60, kDay.addDays(2)}});
    const auto closed = addOrder(d, "PO-D", {{"P100", 5, kDay}});
    d.exec("UPDATE SOrderItemEXP SET Status = 1 WHERE OrderItemSeqID = ?", {closed[0]});

    // Six rows: three of P100, two of P0 and one of PNOBOX. The closed line of PO-D is left out
    // and takes no stock from the others. P0 is listed despite its empty stock, because the box
    // check looks at the free figure, 48, and not at the stock.
    EXPECT_EQ(exporting::fillExportShippingList(d, kRun, kDay), 6) << "PSMALL has less than a box free";
    // Earliest due first: PO-B takes 100, PO-A what is left after 60, PO-C after 120.
    EXPECT_DOUBLE_EQ(tmpOf(d, k2[0]), 100);
    EXPECT_DOUBLE_EQ(tmpOf(d, k[0]), 40);
    EXPECT_DOUBLE_EQ(tmpOf(d, k3[0]), -20);
    EXPECT_DOUBLE_EQ(tmpOf(d, k[1]), 0);
    // The first P0 line waits for 10 out of a stock of 0, so the next one shows -10. Shortages are
    // carried on below zero and not cut off.
    EXPECT_DOUBLE_EQ(tmpOf(d, k2[1]), -10);
    EXPECT_DOUBLE_EQ(tmpOf(d, k[3]), 50);

    // Listed: stock above 0 and due by the day after the list date.
    auto rows = exporting::exportShippingRows(d, kRun, kDay);
    ASSERT_EQ(rows.size(), 2);
    // PO-A comes first although it is due a day after PO-B: the order of display is not the order
    // in which stock was handed out.
    EXPECT_EQ(rows.at(0, exporting::kShipPo).toString(), "PO-A");
    EXPECT_EQ(rows.at(1, exporting::kShipPo).toString(), "PO-B");
    const auto totals = exporting::shippingTotals(rows);
    // Totals add the ordered cones, 60 + 60, and not the stock figures 100 and 40. At 50 g a cone
    // that makes 6 kg.
    EXPECT_DOUBLE_EQ(totals.cones, 120);
    EXPECT_DOUBLE_EQ(totals.kg, 6);
    // A day later the lines due on the third day come into range, but PO-C stays out with its -20,
    // so only PNOBOX is added.
    EXPECT_EQ(exporting::exportShippingRows(d, kRun, kDay.addDays(1)).size(), 3) << "PNOBOX due in two days";

    // F4 hides, F5 overrides (0 or less also marks Satus), another run's list stays.
    exporting::fillExportShippingList(d, "run-B", kDay);
    const qint64 no = rows.at(0, exporting::kShipNo).toLongLong();
    exporting::hideExportShippingRow(d, kRun, no);
    EXPECT_EQ(exporting::exportShippingRows(d, kRun, kDay).size(), 1);
    const qint64 no2 = rows.at(1, exporting::kShipNo).toLongLong();
    exporting::overrideExportShippingStock(d, kRun, no2, 12.5);
    EXPECT_DOUBLE_EQ(exporting::exportShippingRows(d, kRun, kDay).at(0, exporting::kShipTmp).toDouble(),
                     12.5);
    exporting::overrideExportShippingStock(d, kRun, no2, 0);
    EXPECT_EQ(exporting::exportShippingRows(d, kRun, kDay).size(), 0);
    EXPECT_EQ(d.value("SELECT Satus FROM ShippTMPEXP WHERE NO = ?", {no2}).toInt(), 1);
    EXPECT_EQ(exporting::exportShippingRows(d, "run-B", kDay).size(), 2);
    exporting::fillExportShippingList(d, kRun, kDay);
    EXPECT_EQ(exporting::exportShippingRows(d, kRun, kDay).size(), 2) << "a build lists hidden rows again";

    // F3 moves the line's due date and the row's.
    rows = exporting::exportShippingRows(d, kRun, kDay);
    const qint64 row = rows.at(0, exporting::kShipNo).toLongLong();
    EXPECT_TRUE(exporting::moveExportDueDate(d, kRun, row, kDay.addDays(9)));
    // The new date is stored at noon, so comparisons with this column must allow for a time of
    // day.
    EXPECT_EQ(
        d.value("SELECT EstDeliveryDate FROM SOrderItemEXP WHERE OrderItemSeqID = ?", {k[0]}).toDateTime(),
        QDateTime(kDay.addDays(9), QTime(12, 0)));
    EXPECT_EQ(exporting::exportShippingRows(d, kRun, kDay).size(), 1);
    EXPECT_FALSE(exporting::moveExportDueDate(d, "run-B", row, kDay)) << "another run's row";

    // Another clerk's list, built before this move, shows the line's old date:
    // its F3 is refused, the line keeps this move, and that row now shows it.
    const qint64 otherRow =
        d.value("SELECT NO FROM ShippTMPEXP WHERE RunKey = 'run-B' AND OrderItemSeqID = ?",
                {QString::number(k[0])})
            .toLongLong();
    // The move is checked against the date the clerk's own row shows. A mismatch refuses it but
    // refreshes the row, so the same call succeeds the second time.
    EXPECT_EQ(exporting::moveExportDueDate(d, "run-B", otherRow, kDay.addDays(3)).kind,
              exporting::DueDateMove::Kind::ChangedMeanwhile);
    for (const char* sql :
         {"SELECT EstDeliveryDate FROM SOrderItemEXP WHERE OrderItemSeqID = ?",
          "SELECT EstDeliveryDate FROM ShippTMPEXP WHERE RunKey = 'run-B' AND OrderItemSeqID = ?"})
        EXPECT_EQ(d.value(QLatin1String(sql), {QString::number(k[0])}).toDateTime(),
                  QDateTime(kDay.addDays(9), QTime(12, 0)))
            << sql;
    EXPECT_TRUE(exporting::moveExportDueDate(d, "run-B", otherRow, kDay.addDays(3))) << "seen, it moves";
}

// What a line has packed already left the stock: the lines due after it are
// offered the stock less what it still waits for, not less its whole order.
TEST(ExportShippingList, APartlyPackedLineTakesOnlyWhatIsStillOpen) {
    TestDb t;
    auto& d = t.db();
    addCustomer(d, kCust, "Kawamura Thread Co.");
    addProduct(d, "P100", 100, 100);
    const auto a = addOrder(d, "PO-A", {{"P100", 100, kDay}});
    const auto b = addOrder(d, "PO-B", {{"P100", 30, kDay.addDays(1)}});
    const auto c = addOrder(d, "PO-C", {{"P100", 80, kDay.addDays(2)}});
    // 60 of 100 are packed, so 40 stay open: PO-B is offered 100 - 40 = 60 and PO-C 60 - 30 = 30.
    // Subtracting the whole order would leave PO-B 0 and PO-C -30.
    d.exec("UPDATE SOrderItemEXP SET Ndeliver = 60 WHERE OrderItemSeqID = ?", {a[0]});

    exporting::fillExportShippingList(d, kRun, kDay);
    EXPECT_DOUBLE_EQ(tmpOf(d, a[0]), 100);
    EXPECT_DOUBLE_EQ(tmpOf(d, b[0]), 60) << "100 in stock, 40 still open on PO-A";
    EXPECT_DOUBLE_EQ(tmpOf(d, c[0]), 30);
    EXPECT_EQ(exporting::exportShippingRows(d, kRun, kDay).size(), 2);
}

TEST(ExportShippingList, PackingListNumberAndMonthFigures) {
    TestDb t;
    auto& d = t.db();
    const QDate dec(2013, 12, 20);
    EXPECT_EQ(exporting::packingListNumber(d, dec), "ZQ13-12-01");
    d.exec("INSERT INTO SOrderDeliverableEXP (PackPO, DeliveryDate) VALUES ('ZQ13-11-01', ?)", {kNow});
    // The running number restarts each month, so a November list does not push December on.
    EXPECT_EQ(exporting::packingListNumber(d, dec), "ZQ13-12-01");
    for (int i = 1; i <= 9; ++i) {
        d.exec("INSERT INTO SOrderDeliverableEXP (PackPO, DeliveryDate) VALUES (?, ?)",
               {QString("ZQ13-12-0%1").arg(i), kNow});
        if (i == 1) {
            EXPECT_EQ(exporting::packingListNumber(d, dec), "ZQ13-12-02");
        }
    }
    // The 0 before the running number is fixed and not padding: after 09 comes 010. Sorted as
    // text, 010 would land before 02, so the highest number cannot be found that way.
    EXPECT_EQ(exporting::packingListNumber(d, dec), "ZQ13-12-010");
    EXPECT_EQ(exporting::packingListNumber(d, QDate(2014, 1, 2)), "ZQ14-01-01");

    // No target: no ratios, no division by zero.
    auto f = exporting::monthFigures(d, dec, "ZQ13-12-010");
    EXPECT_FALSE(f.hasTarget);
    EXPECT_FALSE(f.monthRatio);
    EXPECT_FALSE(f.readyRatio);

    addProduct(d, "P1", 0, 0, 24, 50);
    // The four parts add up to a month target of 40 kg. The 200 cones delivered weigh 10 kg, hence
    // 0.25; the 999 cones carry a November number and stay out.
    d.exec("INSERT INTO TargetEXP (Bulan, Mg1, Mg2, Mg3, Mg4) VALUES ('1312', 10, 10, 10, 10)");
    d.exec(
        "INSERT INTO SOrderDeliveryDetailEXP (PackPO, Jumlah, ProductID) VALUES ('ZQ13-12-01', 200, 'P1')");
    d.exec(
        "INSERT INTO SOrderDeliveryDetailEXP (PackPO, Jumlah, ProductID) VALUES ('ZQ13-11-01', 999, 'P1')");
    d.exec(
        "INSERT INTO SOrderItemEXPReady (PO, Quantity, kg, ProductID) VALUES ('ZQ13-12-010', 100, 5, 'P1')");
    d.exec("INSERT INTO SOrderItemEXPReady (PO, Quantity, kg, ProductID) VALUES ('ZQ13-11-02', 7, 1, 'P1')");
    f = exporting::monthFigures(d, dec, "ZQ13-12-010");
    EXPECT_DOUBLE_EQ(f.monthCones, 200);
    EXPECT_DOUBLE_EQ(f.monthKg, 10);
    EXPECT_DOUBLE_EQ(*f.monthRatio, 0.25);
    EXPECT_DOUBLE_EQ(f.readyCones, 100);
    // The ready ratio is the row's 5 kg against a single part of the target, 10, and not against
    // the month's 40.
    EXPECT_DOUBLE_EQ(*f.readyRatio, 0.5);
    // With Mg1 at 0 the ready ratio has no divisor and must come back empty, although the other
    // three parts still hold 10.
    d.exec("UPDATE TargetEXP SET Mg1 = 0");
    EXPECT_FALSE(exporting::monthFigures(d, dec, "ZQ13-12-010").readyRatio);
}

} // namespace

// The F3 answer is read as a date typed into any date box, or as the database writes one.
TEST(ExportShippingList, DueDateAnswersReadAsEveryTypedDate) {
    // The day comes first unless the text is in the database's form. Separators and leading zeros
    // may be missing, blanks around the text are ignored, and two-digit years fall in either
    // century: 26 is 2026, 99 is 1999. A day that does not exist, such as 31 April, is refused and
    // not rolled over into May.
    const std::pair<const char*, QDate> cases[] = {{"20/03/2026", QDate(2026, 3, 20)},
                                                   {"20032026", QDate(2026, 3, 20)},
                                                   {"200326", QDate(2026, 3, 20)},
                                                   {" 2/3/26 ", QDate(2026, 3, 2)},
                                                   {"15/12/99", QDate(1999, 12, 15)},
                                                   {"2026-03-20", QDate(2026, 3, 20)},
                                                   {"31/04/2026", QDate()},
                                                   {"soon", QDate()},
                                                   {"", QDate()}};
    // An unreadable answer gives an empty optional; value_or turns it into a null QDate so that it
    // can be compared with the table.
    for (const auto& [text, day] : cases)
        EXPECT_EQ(exporting::parseDueDate(QString::fromLatin1(text)).value_or(QDate()), day) << text;
}
