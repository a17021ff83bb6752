/*
 * Checks how order numbers, organization ids and order line numbers are handed out, first on one
 * connection and then with several connections posting at once. The single-connection tests seed
 * rows by hand and ask for the next number, so each expected value follows from what the tables
 * hold at that moment. A number counts as used once a row carrying it is stored, which is why the
 * helpers that take ids insert them in the same transaction. The concurrent tests then look at the
 * stored rows as a whole and prove from count, minimum and maximum that nothing was repeated or
 * skipped.
 */
#include "sales/SalesNumbers.h"
#include "sales/OrderPostings.h"
#include "Concurrent.h"
#include "TestDb.h"

#include <QSet>
#include <atomic>
#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

// The order number carries the day as two digits each of year, month and day, so this date gives
// the 260115 in the expected values.
const QDate kDay(2026, 1, 15);

void addOrder(db::Database& d, const QString& id) {
    d.exec("INSERT INTO SOrder (OrderID) VALUES (?)", {id});
}

// Takes a number in a transaction of its own but stores no order with it. Asking twice therefore
// returns the same number until addOrder puts a row in between.
QString next(db::Database& d, const QString& level) {
    return d.transact([&] { return sales::nextSalesOrderNumber(d, level, kDay); });
}

TEST(SalesOrderNumber, DaySeriesByPrefix) {
    TestDb t;
    auto& d = t.db();
    // First of the day, whatever other days and other series hold.
    addOrder(d, "SO/260114-007");
    addOrder(d, "SB/260115-004");
    EXPECT_EQ(sales::proposedSalesOrderNumber(d, "6", kDay), "SO/260115-001");
    EXPECT_EQ(next(d, "6"), "SO/260115-001");
    EXPECT_EQ(next(d, "1"), "EXP/260115-001") << "production control has its own series";
    EXPECT_EQ(next(d, " 1 "), "EXP/260115-001");

    struct Case {
        const char* existing;
        const char* expected;
    };
    // The rows pile up from case to case, so the order of the cases matters. After 099 the answer
    // is 100, and it stays 100 for the next two cases because 1000 and 0AB do not have the
    // three-digit form; 998 then lifts it to 999.
    const Case cases[] = {
        {"SO/260115-008", "SO/260115-009"}, // after a gap in the numbers
        {"SO/260115-009", "SO/260115-010"},  {"SO/260115-099", "SO/260115-100"},
        {"SO/260115-1000", "SO/260115-100"}, // another form does not count
        {"SO/260115-0AB", "SO/260115-100"},  {"SO/260115-998", "SO/260115-999"},
    };
    for (const auto& c : cases) {
        addOrder(d, c.existing);
        EXPECT_EQ(next(d, "6"), c.expected) << "after " << c.existing;
    }
    // A day holds 999 numbers: the next posting is refused, not given a number twice.
    addOrder(d, "SO/260115-999");
    EXPECT_THROW(next(d, "6"), db::Error);
    EXPECT_THROW(sales::nextSalesOrderNumber(d, "6", kDay), db::Error) << "outside a posting";
}

TEST(SalesOrderNumber, OrgIdStartsAtZero) {
    TestDb t;
    auto& d = t.db();
    // Reading the id and inserting it share one transaction, so the following call sees it as
    // taken. An empty table gives 0, and after a row with 41 the next id is 42.
    auto take = [&] {
        return d.transact([&] {
            const qint64 id = sales::nextOrgId(d);
            d.exec("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, 1, 1)", {id});
            return id;
        });
    };
    EXPECT_EQ(take(), 0);
    EXPECT_EQ(take(), 1);
    d.exec("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (41, 1, 1)");
    EXPECT_EQ(take(), 42);
}

TEST(SalesOrderNumber, LineNumbersFromTheCounter) {
    TestDb t;
    auto& d = t.db();
    // The line number is stored in ProductFeatureId, while AutoNum.OrderItemSeqID remembers the
    // last one given out.
    auto take = [&] {
        return d.transact([&] {
            const qint64 n = sales::nextOrderLineNumber(d);
            d.exec("INSERT INTO SOrderItem (OrderID, ProductFeatureId) VALUES ('SO/260115-001', ?)", {n});
            return n;
        });
    };
    EXPECT_EQ(take(), 1);
    EXPECT_EQ(take(), 2);
    EXPECT_EQ(d.value("SELECT OrderItemSeqID FROM AutoNum").toLongLong(), 2);
    // A key the invoicing screen took beyond the counter is not handed out again.
    d.exec("INSERT INTO SOrderItem (OrderID, ProductFeatureId) VALUES ('SB/260115-001', 7)");
    // The counter stands at 2 and the highest stored line at 7, so the larger of the two decides
    // and the result is 8.
    EXPECT_EQ(take(), 8);
    // Without the counter row the counter starts again from the lines.
    d.exec("DELETE FROM AutoNum");
    EXPECT_EQ(take(), 9);
    // Taking a number put the missing counter row back, and exactly one of it.
    EXPECT_EQ(d.value("SELECT count(*) FROM AutoNum").toInt(), 1);
}

TEST(SalesOrderNumber, ConnectionsPostingAtOnceGetDistinctGaplessNumbers) {
    testsupport::SharedDb s;
    std::vector<std::string> errors;
    // Four times fifteen makes the 60 postings checked below. Each posting takes its three numbers
    // and stores the rows that use them in the same body.
    const int failed = s.run(
        4, 15,
        [](db::Database& d) {
            const QString no = sales::nextSalesOrderNumber(d, "6", kDay);
            const qint64 org = sales::nextOrgId(d);
            d.exec("INSERT INTO SOrganization (OrgID, PersonID, Type) VALUES (?, 1, 1)", {org});
            d.exec("INSERT INTO SOrder (OrderID, OrgID) VALUES (?, ?)", {no, org});
            d.exec("INSERT INTO SOrderItem (OrderID, ProductFeatureId) VALUES (?, ?)",
                   {no, sales::nextOrderLineNumber(d)});
        },
        &errors);
    ASSERT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    auto& d = s.db();
    const auto r = d.query("SELECT OrderID FROM SOrder ORDER BY OrderID");
    ASSERT_EQ(r.size(), 60);
    // Padding to three digits makes the text order equal the number order, so row 0 must be 001
    // and row 59 must be 060. A gap or a repeat would shift the rows after it.
    for (int i = 0; i < r.size(); ++i)
        EXPECT_EQ(r.at(i, 0).toString(), QString("SO/260115-%1").arg(i + 1, 3, 10, QChar('0')));
    // Organization ids start at 0, so 60 of them end at 59, whereas line numbers start at 1 and
    // end at 60.
    EXPECT_EQ(d.value("SELECT MAX(OrgID) FROM SOrganization").toInt(), 59);
    EXPECT_EQ(d.value("SELECT count(DISTINCT ProductFeatureId) FROM SOrderItem").toInt(), 60);
    EXPECT_EQ(d.value("SELECT MAX(ProductFeatureId) FROM SOrderItem").toInt(), 60);
}

TEST(SalesOrderNumber, LinesAddedAtOnceGetDistinctGaplessNumbers) {
    testsupport::SharedDb s;
    auto& d = s.db();
    d.exec("INSERT INTO SProduct (ProductID, Type) VALUES ('P1', 1)");
    d.exec("INSERT INTO SOrder (OrderID) VALUES ('SO/260115-001')");
    // The bodies run at the same time and share this counter; being atomic, it gives each line its
    // own PO text.
    std::atomic<int> po{0};
    std::vector<std::string> errors;
    const int failed = s.run(
        4, 15,
        [&](db::Database& c) {
            sales::LineInput l;
            l.orderId = QStringLiteral("SO/260115-001");
            l.productId = QStringLiteral("P1");
            l.quantity = 2;
            l.estDeliveryDate = kDay;
            l.po = QStringLiteral("PO-%1").arg(++po);
            const sales::LineAdded added = sales::addOrderLine(c, l);
            // The line number returned to the caller must be the one stored. In SOrderItem,
            // OrderItemSeqID identifies the row; in AutoNum the column of the same name is the
            // counter.
            EXPECT_EQ(c.value("SELECT ProductFeatureId FROM SOrderItem WHERE OrderItemSeqID = ?",
                              {added.orderItemSeqId})
                          .toLongLong(),
                      added.lineNumber);
        },
        &errors);
    ASSERT_EQ(failed, 0) << (errors.empty() ? "" : errors.front());
    // 60 distinct values between 1 and 60 leave no room for a gap.
    EXPECT_EQ(d.value("SELECT count(DISTINCT ProductFeatureId) FROM SOrderItem").toInt(), 60);
    EXPECT_EQ(d.value("SELECT MIN(ProductFeatureId) FROM SOrderItem").toInt(), 1);
    EXPECT_EQ(d.value("SELECT MAX(ProductFeatureId) FROM SOrderItem").toInt(), 60);
    EXPECT_EQ(d.value("SELECT OrderItemSeqID FROM AutoNum").toInt(), 60);
    // 60 lines of quantity 2 must add up to 120; an update lost between two connections would
    // leave the sum lower.
    EXPECT_EQ(d.value("SELECT QuantityInOrder FROM SProduct WHERE ProductID = 'P1'").toDouble(), 120);
}

} // namespace
