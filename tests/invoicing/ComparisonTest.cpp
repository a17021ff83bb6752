// The D.O and invoice comparison, the budget against the month's invoices,
// and the start-date repair of work efforts.
#include "invoicing/Comparison.h"
#include "OrdersFixture.h"
#include "TestDb.h"
#include "invoicing/SDeliveryOrders.h"
#include "invoicing/TargetControl.h"
#include "invoicing/WorkEffortStartRepair.h"

#include <gtest/gtest.h>

using namespace invoicing;
using namespace invoicingtest;

namespace {

// Checks how a delivery order is compared with its invoice and its order, how a month's invoices
// are measured against the budget, and how the start dates of work efforts are moved. The
// constructor seeds the orders and posts one delivery order, S0000001; a test that needs an
// invoice adds it with addInvoice, since the posting alone makes none. The comparison tests read
// the three sides, turn their differences into messages and record the result once. The budget
// tests reuse the same delivery order for the month's actual figures.
class Comparisons : public ::testing::Test {
protected:
    Comparisons() {
        ids = seed(db());
        // Delivers 40 of the first seeded order line and 12 of the third. The later sums of 52
        // pieces and 13 kg rest on these two quantities.
        postSDeliveryOrder(db(), {"S0000001", kPo, kCust, kNow, kNow, {{ids[0], 40}, {ids[2], 12}}});
    }
    db::Database& db() { return tdb.db(); }
    // The total is passed as text so that it reaches the database without going through a double.
    void addInvoice(const QString& no, const QString& doNo, const QDateTime& date, const QString& total,
                    const QString& valuta = "1") {
        db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, TglFaktur, Total, CustID, Valuta) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {no, doNo, date, total, kCust, valuta});
    }

    testsupport::TestDb tdb;
    std::vector<qint64> ids;
};

TEST_F(Comparisons, PutsTheDeliveryOrderBesideItsInvoiceAndOrder) {
    addInvoice("2600000001", "S0000001", QDateTime(kNow.date(), QTime(0, 0)), "1234.5600");
    const auto d = compareDeliveryOrder(db(), "S0000001");
    ASSERT_TRUE(d.found);
    EXPECT_EQ(d.po, kPo);
    EXPECT_EQ(d.customerName, "PT Benang Jaya");
    EXPECT_EQ(d.date, kNow);
    const auto i = invoiceOfDeliveryOrder(db(), "S0000001");
    EXPECT_EQ(i.count, 1);
    EXPECT_EQ(i.noFaktur, "2600000001");
    // Both sides go through Money, so the trailing zeros of the stored "1234.5600" make no
    // difference.
    EXPECT_EQ(i.total.toString(), db::Money::parse("1234.56")->toString());
    EXPECT_EQ(invoiceByNumber(db(), "2600000001").noSuratJln, "S0000001");
    EXPECT_EQ(quantitySum(comparedLines(db(), "S0000001", false)), 52);
    EXPECT_EQ(comparedLines(db(), "S0000001", true).columnCount(), 3);
    const auto o = orderInformation(db(), kPo);
    EXPECT_EQ(o.orderId, "SO/260223-001");
    EXPECT_EQ(o.userEntry, "SALES1");
    EXPECT_EQ(o.kdCust, kCust);

    // Unknown keys are answered with found = false or a count of 0, not with an exception, so a
    // caller has to look at these before using the other fields.
    EXPECT_FALSE(compareDeliveryOrder(db(), "S0000099").found);
    EXPECT_EQ(invoiceOfDeliveryOrder(db(), "S0000099").count, 0);
    EXPECT_FALSE(orderInformation(db(), "NO-PO").found);
}

TEST_F(Comparisons, AdministratorChecks) {
    struct Case {
        const char* what;
        QStringList args; // D.O date, invoice date, D.O customer, invoice customer, order customer
        QStringList want;
    };
    const QString dates = "D.O date different from Date of Invoice...";
    const QString inv = "D.O and Invoice different customer code..... ?? \n\nD.O Costomr Code = 'A'\n"
                        "NV Costomr Code = 'B'";
    const QString ord = "Order and D.O different customer code..... ?? \n\nD.O customer code = 'A'\n"
                        "Order customer code = 'C'";
    // Without a D.O date nothing is reported, even with three different customers. An empty
    // invoice date counts as different. A differing invoice customer hides the order's: with A, B
    // and C only the invoice message comes. The date message does not stop the customer checks and
    // stands first.
    for (const Case& c : {Case{"all agree", {"05-03-26", "05-03-26", "A", "A", "A"}, {}},
                          Case{"no D.O", {"", "01-01-26", "A", "B", "C"}, {}},
                          Case{"dates", {"05-03-26", "", "A", "A", "A"}, {dates}},
                          Case{"invoice customer first", {"05-03-26", "05-03-26", "A", "B", "C"}, {inv}},
                          Case{"order customer", {"05-03-26", "06-03-26", "A", "A", "C"}, {dates, ord}}})
        EXPECT_EQ(consistencyMessages(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]), c.want)
            << c.what;
}

TEST_F(Comparisons, RecordsOnceWithDatesAndDppAsValues) {
    ComparisonRecord r{"PT Benang Jaya",
                       "S0000001",
                       kNow,
                       "2600000001",
                       QDateTime(kNow.date(), QTime(0, 0)),
                       db::Money::parse("1234.56"),
                       "1",
                       std::nullopt};
    // The time of recording is handed in, not read from the clock, so the stored CompareDate can
    // be compared exactly.
    const QDateTime at(kNow.date(), QTime(15, 0));
    EXPECT_TRUE(saveComparison(db(), r, at));
    EXPECT_FALSE(saveComparison(db(), r, at)) << "a D.O is recorded once";
    const auto row =
        db().query("SELECT DelDate, InvDate, DPP, Remark, CompareDate, Reason FROM Compare_SjToInv");
    // The second save returned false, and a single row proves that it added nothing either.
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.at(0, 0).toDateTime(), kNow);
    EXPECT_EQ(db::Money::fromVariant(row.at(0, 2)).toString(), db::Money::parse("1234.56")->toString());
    EXPECT_EQ(row.at(0, 3).toString(), "1");
    EXPECT_EQ(row.at(0, 4).toDateTime(), at);
    // A reason that was not given is stored as NULL, not as an empty text.
    EXPECT_TRUE(row.at(0, 5).isNull());
    EXPECT_TRUE(deliveryOrderCompared(db(), "S0000001"));
    EXPECT_TRUE(invoiceCompared(db(), "2600000001"));

    // Without an invoice the invoice's values stay empty; the reason keeps its lines.
    ComparisonRecord none{"",          "S0000002",   QDateTime(), "",
                          QDateTime(), std::nullopt, "2",         QString("first line\nsecond 'line'")};
    // Accepted although the record has no invoice number, because its D.O number differs from the
    // one recorded above. The reason holds a line break and quotes that must come back unchanged.
    EXPECT_TRUE(saveComparison(db(), none, at));
    EXPECT_EQ(db().value("SELECT Reason FROM Compare_SjToInv WHERE DelNum = 'S0000002'").toString(),
              "first line\nsecond 'line'");
}

// Derives from Comparisons so that the seeded delivery order is there to be invoiced in the month
// under test.
class Budgets : public Comparisons {
protected:
    // Amount and kg are figures for one working day; the month's totals are these times the days.
    void addBudget(const QString& code, double days, const QString& amount, double kg) {
        db().exec("INSERT INTO Budget (DateCode, HariKerja, Amount, kg) VALUES (?, ?, ?, ?)",
                  {code, days, amount, kg});
    }
};

TEST_F(Budgets, MonthRangeIsHalfOpenAndRatiosNeedABudget) {
    // The code is two digits each for year, month and day, with the first as the day: April 2005
    // gives 050401.
    EXPECT_EQ(budgetDateCode(2005, 4), "050401");
    addBudget("260201", 20, "1000", 50);
    const auto b = monthBudget(db(), 2026, 2);
    ASSERT_TRUE(b);
    // 20 days at 1000 make 20000, and 20 days at 50 kg make 1000 kg.
    EXPECT_EQ(b->totalAmount().toString(), db::Money::fromInt(20000).toString());
    EXPECT_EQ(b->totalKg(), 1000);
    EXPECT_FALSE(monthBudget(db(), 2026, 3));

    // USD invoices for D.O S0000001 (P1 40 cones and P3 12 cones at 250 g): on the
    // last minute of February, and at midnight of March 1st (not February's).
    db().exec("UPDATE SOrderDeliveryDetail SET Unitprice = CASE ProductID WHEN 'P1' THEN '12.5' ELSE '' END");
    addInvoice("2600000001", "S0000001", QDateTime(QDate(2026, 2, 28), QTime(23, 59, 30)), "500", "2");
    EXPECT_EQ(monthActuals(db(), 2026, 1).lines, 0) << "an empty month";
    auto a = monthActuals(db(), 2026, 2);
    EXPECT_EQ(a.lines, 2);
    // 40 cones and 12 cones at 250 g are 10 kg + 3 kg. The P3 line has no price but still counts
    // in the lines and the weight.
    EXPECT_DOUBLE_EQ(a.kg, 13);
    EXPECT_EQ(a.amount.toString(), db::Money::fromInt(500).toString()) << "an empty price adds nothing";
    db().exec("UPDATE SOrderDeliveryDetail SET Unitprice = '12345678901234.5678' WHERE ProductID = 'P1'");
    // The product has 19 digits, more than a double can hold, so this fails if the price or the
    // sum passes through floating point.
    EXPECT_EQ(monthActuals(db(), 2026, 2).amount.toString(), "493827156049382.7120") << "40 at a long price";
    // Only the invoice's date moves, not the delivery's, so this shows that the invoice date
    // decides the month.
    db().exec("UPDATE SalesInvoice SET TglFaktur = ?", {QDateTime(QDate(2026, 3, 1), QTime(0, 0))});
    EXPECT_EQ(monthActuals(db(), 2026, 2).lines, 0);
    EXPECT_EQ(monthActuals(db(), 2026, 3).lines, 2);

    EXPECT_EQ(ratio(15000, 20000), 0.75);
    EXPECT_FALSE(ratio(100, 0)) << "no division by zero";
    // A ratio of 1 is 2500 twips wide, so 0.75 gives 1875. A ratio of 2 would give 5000 and is
    // held at 3855.
    EXPECT_EQ(barWidthTwips(0.75), 1875);
    EXPECT_EQ(barWidthTwips(2.0), 3855) << "cut at the frame's edge";
    EXPECT_EQ(barWidthTwips(std::nullopt), 0);
}

TEST_F(Comparisons, StartDatesMoveToTheDayKeepingTheirTime) {
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, SchedStartDate) VALUES ('W00001', ?), ('W00002', ?), "
              "('W00003', NULL)",
              {QDateTime(QDate(2026, 3, 1), QTime(8, 30)), QDateTime(QDate(2026, 3, 3), QTime(23, 59, 59))});
    const auto listed = plannedWorkEfforts(db(), QDate(2026, 3, 1), QDate(2026, 3, 3));
    ASSERT_EQ(listed.size(), 2) << "the last day counts whole";
    int last = 0;
    // Read without a date filter, so W00003 with its NULL start is included; the period query
    // above left it out. That makes three rows to move.
    const auto all = db().query("SELECT WorkEffortID, SchedStartDate FROM SWorkEffort ORDER BY WorkEffortID");
    // The callback receives the running count, so its last value equals the number returned.
    EXPECT_EQ(moveStartDates(db(), all, kNow.date(), [&](int n) { last = n; }), 3);
    EXPECT_EQ(last, 3);
    EXPECT_EQ(db().value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDateTime(),
              QDateTime(kNow.date(), QTime(8, 30)));
    // A work effort without a start has no time to keep and gets midnight of the new day.
    EXPECT_EQ(db().value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'W00003'").toDateTime(),
              QDateTime(kNow.date(), QTime(0, 0)));

    // A start another user moved (or a work effort removed) since the list was
    // read moves nothing at all.
    for (const char* meanwhile :
         {"UPDATE SWorkEffort SET SchedStartDate = NULL WHERE WorkEffortID = 'W00002'",
          "DELETE FROM SWorkEffort WHERE WorkEffortID = 'W00002'"}) {
        SCOPED_TRACE(meanwhile);
        // Read again in each pass and before the other user's statement, so that W00002 is the one
        // row that no longer matches.
        const auto shown =
            db().query("SELECT WorkEffortID, SchedStartDate FROM SWorkEffort ORDER BY WorkEffortID");
        db().exec(QLatin1String(meanwhile));
        const auto before =
            db().query("SELECT WorkEffortID, SchedStartDate FROM SWorkEffort ORDER BY WorkEffortID");
        // W00001 comes before the changed row and the target is a new day, so a move that stopped
        // halfway without being undone would leave a changed date for the comparison below.
        EXPECT_THROW(moveStartDates(db(), shown, kNow.date().addDays(1)), db::RowChangedMeanwhile);
        EXPECT_EQ(
            db().query("SELECT WorkEffortID, SchedStartDate FROM SWorkEffort ORDER BY WorkEffortID").cells,
            before.cells);
    }
}

} // namespace
