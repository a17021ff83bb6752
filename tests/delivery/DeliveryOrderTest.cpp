/*
 * Checks how D.O numbers are proposed and taken in two separate series, and how D.O lines are read
 * and priced for an invoice. The rows are put in by plain inserts, so the number functions see
 * just the headers a case lists. A number may be proposed at any time but is taken inside a
 * transaction, and from the same headers both ways must agree. The invoice test first pins the
 * column order of the detail table, then checks the lines and their total.
 */
#include "TestDb.h"
#include "delivery/DeliveryOrders.h"

#include <gtest/gtest.h>

using delivery::DeliveryOrderSeries;
using testsupport::TestDb;

namespace {

void addHeaders(db::Database& d, const QStringList& numbers) {
    for (const auto& no : numbers)
        d.exec("INSERT INTO SOrderDeliverable (DeliverableID) VALUES (?)", {no});
}

QStringList invoicingNumbers(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << "S" + QString::number(i).rightJustified(7, '0');
    return out;
}

TEST(DeliveryOrderNumbers, EachSeriesCountsOnlyItsOwnNumbers) {
    struct Case {
        const char* what;
        QStringList existing;
        const char* warehouse;
        const char* invoicing;
    };
    // The next number is the highest of the series plus one: after 3, 7 and 5 comes 8, and the
    // gaps stay open. Entries that do not have the full form, such as 0000009X, 123 or S12, are
    // passed over, so 00000005 is followed by 00000006.
    const Case cases[] = {
        {"empty table", {}, "00000001", "S0000001"},
        {"only invoicing numbers", {"S0000001", "S0000099"}, "00000001", "S0000100"},
        {"after 99", {"00000099"}, "00000100", "S0000001"},
        {"after 09999999", {"09999999"}, "10000000", "S0000001"},
        {"beside an S number", {"00000041", "S0000099"}, "00000042", "S0000100"},
        {"after gaps", {"00000003", "00000007", "00000005"}, "00000008", "S0000001"},
        {"odd entries are not numbers", {"00000005", "0000009X", "123", "S12"}, "00000006", "S0000001"},
        {"more invoicing numbers than one look reads", invoicingNumbers(60) << "00000002", "00000003",
         "S0000061"},
    };
    for (const auto& c : cases) {
        TestDb t;
        auto& d = t.db();
        addHeaders(d, c.existing);
        EXPECT_EQ(delivery::proposedNumber(d), c.warehouse) << c.what;
        EXPECT_EQ(delivery::proposedNumber(d, DeliveryOrderSeries::Invoicing), c.invoicing) << c.what;
        // Proposing a number does not use it up, so taking one afterwards must give the same
        // answer. Taking from one series leaves the other where it was.
        d.transact([&] {
            EXPECT_EQ(delivery::nextNumber(d), c.warehouse) << c.what;
            EXPECT_EQ(delivery::nextNumber(d, DeliveryOrderSeries::Invoicing), c.invoicing) << c.what;
        });
    }
}

TEST(DeliveryOrderNumbers, ACancelledNumberStaysTakenAndTheLastNumberIsTheLast) {
    TestDb t;
    auto& d = t.db();
    addHeaders(d, {"00000010"});
    d.exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000010')");
    EXPECT_TRUE(delivery::isCancelled(d, "00000010"));
    EXPECT_FALSE(delivery::isCancelled(d, "00000009"));
    EXPECT_EQ(delivery::proposedNumber(d), "00000011");

    // Both series now stand at their last number, and one more would not fit the fixed width.
    // Proposing answers with an empty text, while taking a number throws.
    addHeaders(d, {"99999999", "S9999999"});
    EXPECT_EQ(delivery::proposedNumber(d), "") << "no number past the last";
    EXPECT_EQ(delivery::proposedNumber(d, DeliveryOrderSeries::Invoicing), "");
    for (auto s : {DeliveryOrderSeries::Warehouse, DeliveryOrderSeries::Invoicing})
        EXPECT_THROW(d.transact([&] { delivery::nextNumber(d, s); }), db::Error);
    EXPECT_THROW(delivery::nextNumber(d), db::Error) << "a number is taken only inside a posting";
}

TEST(DeliveryOrderLines, InvoicingReadsTheLinesByPositionAndPricesThemFromTheText) {
    TestDb t;
    auto& d = t.db();
    const auto add = [&](const char* doNo, const char* product, double qty, const QVariant& price) {
        d.exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, Quantity, "
               "ProductID, "
               "TglCetak, Unitprice) VALUES (?, 'PO-1', 'C001', ?, ?, ?, ?)",
               {doNo, qty, product, QDateTime(QDate(2026, 3, 10), QTime(10, 0)), price});
    };
    add("00000001", "T0000001", 10, "1500.25");
    add("00000001", "T0000002", 4, "2000 USD"); // the leading number counts
    add("00000001", "T0000003", 7, "A1");       // a division code not yet priced
    add("00000001", "T0000004", 3, QVariant());
    add("00000002", "T0000001", 99, "1");

    // All columns are read with * on purpose, because this checks their positions in the table.
    // The size is asserted first so that the loop stays within both lists.
    const auto r = d.query("SELECT * FROM SOrderDeliveryDetail WHERE DeliverableID = '00000001'");
    const QStringList order{"No",        "DeliverableID", "CorespondingPoid", "KD_Cust",
                            "ProductID", "Quantity",      "TglCetak",         "BoxK",
                            "Unitprice", "BoxB",          "LastEditDate",     "EditReff"};
    ASSERT_EQ(r.columns.size(), order.size());
    for (int i = 0; i < order.size(); ++i)
        EXPECT_EQ(r.columns[i].toLower(), order[i].toLower()) << "position " << i;
    EXPECT_EQ(r.value(0, "BoxK").toInt(), 0) << "a new line has no boxes yet";
    EXPECT_EQ(r.value(0, "BoxB").toInt(), 0);

    const auto lines = delivery::linesForInvoice(d, "00000001");
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1].deliverableId, "00000001");
    EXPECT_EQ(lines[1].productId, "T0000002");
    EXPECT_DOUBLE_EQ(lines[1].quantity, 4);
    // The line keeps the price text whole; the number is taken from it when the total is made.
    // Text that does not begin with a number, like a missing price, adds 0.
    EXPECT_EQ(lines[1].unitPrice, "2000 USD");
    EXPECT_EQ(delivery::invoiceTotal(lines).toString(2), "23002.50"); // 15002.50 + 8000 + 0 + 0
    // A price longer than a double holds counts digit for digit.
    EXPECT_EQ(delivery::invoiceTotal({{"D", "P1", 1, "12345678901234.5678"}, {"D", "P2", 3, "0.0001 USD"}})
                  .toString(),
              "12345678901234.5681");
    EXPECT_TRUE(delivery::linesForInvoice(d, "00000003").empty());
}

} // namespace
