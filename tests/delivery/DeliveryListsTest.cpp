// Box counts, the D.O lists and packing list, the report formulas, and the
// shipping list's distribution, at the rule level.
#include "delivery/DeliveryLists.h"
#include "ListsFixture.h"
#include "TestDb.h"
#include "delivery/ShippingList.h"

#include <gtest/gtest.h>

using namespace deliverytest;
using testsupport::TestDb;

namespace {

const QDate kDay(2026, 3, 10);
QDateTime at(const QDate& d, int h, int m = 0, int s = 0, int ms = 0) {
    return QDateTime(d, QTime(h, m, s, ms));
}

class DeliveryLists : public ::testing::Test {
protected:
    DeliveryLists() {
        addCustomer(db(), "C0001", "PT Benang Jaya");
        addCustomer(db(), "C0002", "CV Sinar");
        addProduct(db(), "P1", "12", "RED", 100);
        addProduct(db(), "P2", "07", "BLU", 100);
        // P3 shares ConID 12 with P1, but its colour AAA sorts before RED while its code sorts
        // after P1. A list by ConID then colour therefore differs from one by product code.
        addProduct(db(), "P3", "12", "AAA", 100);
    }
    db::Database& db() { return t_.db(); }
    QStringList column(const db::Result& r, const char* name) {
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, name).toString();
        return out;
    }
    TestDb t_;
};

// An empty optional means the text is refused, which is not a count of 0: blank text counts as 0,
// while a sign, a fraction, an exponent or trailing words are refused. The limit is the largest
// signed 32-bit number, so 2147483647 passes and 2147483648 does not.
TEST(BoxCounts, WholeNumbersFromZero) {
    struct Case {
        const char* typed;
        std::optional<qint64> count;
    };
    const Case cases[] = {
        {"", 0},
        {"   ", 0},
        {"0", 0},
        {"12", 12},
        {" 7 ", 7},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"99999999999", {}},
        {"-1", {}},
        {"+3", {}},
        {"1.5", {}},
        {"3 boxes", {}},
        {"abc", {}},
        {"1e3", {}},
        {"'; DROP TABLE SProduct; --", {}},
        {"\xd9\xa3", {}}, // an Arabic-Indic three is no count here
    };
    // Decoded as UTF-8 because the last case is one character written in two bytes; read as
    // Latin-1 it would be two unrelated characters and the digit would go untested.
    for (const Case& c : cases)
        EXPECT_EQ(delivery::parseBoxCount(QString::fromUtf8(c.typed)), c.count) << c.typed;
}

TEST_F(DeliveryLists, BoxCountsChangeOnlyTheirLine) {
    // Both lines belong to the same D.O, so a save that went by the D.O number instead of the
    // line's key would show up on b.
    const qint64 a = addDoLine(db(), "00000001", "C0001", "P1", 50, at(kDay, 9));
    const qint64 b = addDoLine(db(), "00000001", "C0001", "P2", 60, at(kDay, 9));
    const auto line = delivery::boxLine(db(), a);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->deliverableId, "00000001");
    EXPECT_EQ(line->conId, "12");
    EXPECT_EQ(line->color, "RED");
    EXPECT_EQ(line->boxK, 0) << "a new line has no boxes";
    EXPECT_EQ(line->boxB, 0);

    const auto before = db().query("SELECT * FROM SOrderDeliverable").cells;
    ASSERT_TRUE(delivery::saveBoxCounts(db(), a, 4, 1));
    EXPECT_EQ(delivery::boxLine(db(), a)->boxK, 4);
    EXPECT_EQ(delivery::boxLine(db(), a)->boxB, 1);
    EXPECT_EQ(delivery::boxLine(db(), b)->boxK, 0);
    EXPECT_EQ(db().query("SELECT * FROM SOrderDeliverable").cells, before);
    EXPECT_EQ(db().value("SELECT Quantity FROM SProduct WHERE ProductID = 'P1'").toDouble(), 100);

    EXPECT_FALSE(delivery::saveBoxCounts(db(), b + 100, 1, 1)) << "a line that is gone";
    EXPECT_FALSE(delivery::boxLine(db(), b + 100));

    // Saved as the window read the line: another clerk's counts meanwhile, or the
    // line removed, refuse it whole.
    const auto shown = delivery::boxLine(db(), a);
    // A save without a snapshot makes no comparison, so it goes through and leaves shown out of
    // date: that holds 4 and 1 while the row now has 6 and 2.
    ASSERT_TRUE(delivery::saveBoxCounts(db(), a, 6, 2)); // another clerk
    try {
        // The refusal must come as an exception, so reaching the next line is the failure.
        // removed() tells the causes apart: false for changed counts, true for a line that is
        // gone.
        delivery::saveBoxCounts(db(), a, 9, 9, shown->asRead);
        ADD_FAILURE() << "saved over another clerk's counts";
    } catch (const db::RowChangedMeanwhile& e) {
        EXPECT_FALSE(e.removed());
    }
    EXPECT_EQ(delivery::boxLine(db(), a)->boxK, 6);
    const auto again = delivery::boxLine(db(), a);
    EXPECT_TRUE(delivery::saveBoxCounts(db(), a, 9, 9, again->asRead)) << "read again, it saves";
    // The snapshot has to be taken before the delete, since boxLine finds nothing afterwards.
    const auto last = delivery::boxLine(db(), a);
    db().exec("DELETE FROM SOrderDeliveryDetail WHERE No = ?", {a});
    try {
        delivery::saveBoxCounts(db(), a, 1, 1, last->asRead);
        ADD_FAILURE() << "saved a removed line";
    } catch (const db::RowChangedMeanwhile& e) {
        EXPECT_TRUE(e.removed());
    }
}

// Whole days: From's first moment to the To day's last, whatever the time of posting.
TEST_F(DeliveryLists, DateRangeTakesWholeDaysIncludingTheToDay) {
    // The lines sit on the edges of days: 00000001 is one millisecond before kDay begins, 00000002
    // is on its first moment, 00000004 is on the last millisecond of the next day and 00000005 one
    // millisecond after that.
    addDoLine(db(), "00000001", "C0001", "P1", 1, at(kDay.addDays(-1), 23, 59, 59, 999));
    addDoLine(db(), "00000002", "C0001", "P1", 1, at(kDay, 0));
    addDoLine(db(), "00000003", "C0001", "P1", 1, at(kDay, 13, 30));
    addDoLine(db(), "00000004", "C0001", "P1", 1, at(kDay.addDays(1), 23, 59, 59, 999));
    addDoLine(db(), "00000005", "C0001", "P1", 1, at(kDay.addDays(2), 0));
    struct Case {
        QDate from, to;
        QStringList numbers;
    };
    const Case cases[] = {
        {kDay, kDay, {"00000003", "00000002"}},
        {kDay, kDay.addDays(1), {"00000004", "00000003", "00000002"}},
        {kDay.addDays(-1), kDay.addDays(-1), {"00000001"}},
        {kDay.addDays(1), kDay, {}}, // From after To
    };
    for (const Case& c : cases)
        EXPECT_EQ(column(delivery::dateRangeList(db(), {}, {}, c.from, c.to), "DeliverableID"), c.numbers)
            << c.from.toString().toStdString() << " - " << c.to.toString().toStdString();
}

TEST_F(DeliveryLists, ListsAndTheirSearches) {
    addDoLine(db(), "00000001", "C0001", "P1", 10, at(kDay, 9), "PO-A");
    addDoLine(db(), "00000002", "C0002", "P1", 20, at(kDay, 9), "PO-B");
    addDoLine(db(), "00000002", "C0002", "P3", 21, at(kDay, 9), "PO-B");
    addDoLine(db(), "00000002", "C0002", "P2", 22, at(kDay, 9), "PO-B");
    addDoLine(db(), "S0000001", "C0001", "P2", 30, at(kDay, 9), "PO%");
    addDoLine(db(), "00000003", "C0001", "MISSING", 5, at(kDay, 9)); // no product: never listed

    // There is one row per line, so 00000002 comes three times. The order is by number downward,
    // and the letter S sorts above the digits, which puts S0000001 first.
    EXPECT_EQ(column(delivery::openingList(db()), "DeliverableID"),
              (QStringList{"S0000001", "00000002", "00000002", "00000002", "00000001"}));
    // One D.O by ConID then colour; only the whole number lists it.
    EXPECT_EQ(column(delivery::oneDeliveryList(db(), "00000002"), "ProductID"),
              (QStringList{"P2", "P3", "P1"}));
    // Seven zeros begin each all-digit number in this data, so a search by part would return rows
    // here; the whole number is compared instead.
    EXPECT_TRUE(delivery::oneDeliveryList(db(), "0000000").empty());
    EXPECT_EQ(column(delivery::customerList(db(), "0002"), "DeliverableID").size(), 3);
    // The first lines and those that tie with the last of them.
    EXPECT_EQ(delivery::openingList(db(), 2).size(), 4);
    // In the date list the number box searches ConID and the customer box the PO; % is only a %.
    EXPECT_EQ(column(delivery::dateRangeList(db(), "07", {}, kDay, kDay), "DeliverableID"),
              (QStringList{"S0000001", "00000002"}));
    // As a wildcard % would match all the POs; as plain text it is found in PO% alone.
    EXPECT_EQ(column(delivery::dateRangeList(db(), {}, "%", kDay, kDay), "DeliverableID"),
              QStringList{"S0000001"});
    EXPECT_TRUE(delivery::customerList(db(), "x' OR '1'='1").empty());
}

// Fills share one table and are kept apart by RunKey: a fill replaces the rows of its own run and
// leaves those of another run.
TEST_F(DeliveryLists, PackingListHoldsOneDeliveryOfThisRunOnly) {
    const qint64 a = addDoLine(db(), "00000007", "C0001", "P1", 10, at(kDay, 9));
    addDoLine(db(), "00000007", "C0001", "P2", 20, at(kDay, 9));
    addDoLine(db(), "00000008", "C0001", "P2", 30, at(kDay, 9));
    delivery::saveBoxCounts(db(), a, 3, 2);
    db().exec("INSERT INTO Packing_Temp (DeliverableID, RunKey) VALUES ('00000001', 'other workstation')");
    // This fill is there to be replaced: if the next one merely added rows, the run would hold 1 +
    // 2 = 3 rows instead of 2.
    EXPECT_EQ(delivery::fillPackingList(db(), "run-1", "00000008"), 1);
    EXPECT_EQ(delivery::fillPackingList(db(), "run-1", "00000007"), 2);
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM Packing_Temp WHERE RunKey = 'run-1'").toInt(), 2);
    EXPECT_EQ(db().value("SELECT SUM(BoxK) FROM Packing_Temp WHERE RunKey = 'run-1'").toInt(), 3);
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM Packing_Temp WHERE RunKey = 'other workstation'").toInt(), 1);
    EXPECT_EQ(delivery::fillPackingList(db(), "run-1", ""), 0);
}

TEST(DeliveryReportFormulas, ByModeAndBoxes) {
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    auto describe = [](const std::vector<report::ReportRequest>& rs) {
        QStringList out;
        for (const auto& r : rs)
            out << r.templatePath + " | " + r.selectionFormula;
        return out;
    };
    // The formulas are compared character for character, including the missing space before In and
    // the one at the end. Month and day are padded to two digits.
    EXPECT_EQ(describe(delivery::monthlyReports(delivery::kMonthlyCaptionAll, from, to, "ALL")),
              (QStringList{
                  "\\report\\SuratJalanAll_Month.rpt | {SOrderDeliveryDetail.TglCetak}In Date(2026,03,01) To "
                  "Date(2026,03,31) ",
                  "\\report\\RekapSuratJalanAll_Month.rpt | {SOrderDeliveryDetail.TglCetak}In "
                  "Date(2026,03,01) To Date(2026,03,31) "}));
    EXPECT_EQ(
        describe(delivery::monthlyReports(delivery::kMonthlyCaptionPerCustomer, from, to, "C01")).first(),
        "\\report\\SuratJalanHarianPerCust.rpt | {SOrderDeliveryDetail.TglCetak}In Date(2026,03,01) To "
        "Date(2026,03,31) and {SOrderDeliveryDetail.Kd_Cust}= 'C01' ");
    EXPECT_TRUE(delivery::monthlyFormula(from, to, "all").contains("Kd_Cust}= 'all'")) << "ALL is exact";
    EXPECT_TRUE(delivery::monthlyFormula(from, to, "O'Brien").endsWith("'O''Brien' "));
    // Unlike the monthly formula, which compares the customer with =, this one searches number and
    // customer by part, with % on both sides.
    EXPECT_EQ(delivery::deliveryListFormula(from, to, "0001", "C'1"),
              "{SOrderDeliveryDetail.TglCetak} In Date(2026,03,01) To Date(2026,03,31) And "
              "{SOrderDeliveryDetail.DeliverableID} like '%0001%' And {SOrderDeliveryDetail.Kd_Cust} like "
              "'%C''1%'");
    const auto list = delivery::deliveryListReports(from, to, {}, {});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].templatePath, "\\report\\RekapSuratJalanAll.rpt");
    EXPECT_EQ(delivery::packingListReport().destination, report::Destination::Printer);
}

// The k-th line of a product gets the stock less the open quantities of the lines before it.
TEST(ShippingDistribution, RuleTable) {
    struct Line {
        const char* product;
        double stock, quantity, delivered, expected;
    };
    struct Case {
        const char* what;
        std::vector<Line> lines;
    };
    // With 100 in stock and 60, 30 and 20 ordered, the lines get 100, 100 - 60 = 40 and 40 - 30 =
    // 10. Open means ordered less delivered, so a line of 100 with 70 delivered takes 30 and
    // leaves 70. With 5 ordered and 8 delivered the open quantity is -3, and the next line gets 10
    // + 3 = 13. A figure may fall below zero; it is not cut off at 0.
    const Case cases[] = {
        {"three lines that all get stock",
         {{"A", 100, 60, 0, 100}, {"A", 100, 30, 0, 40}, {"A", 100, 20, 0, 10}}},
        {"the third runs short", {{"A", 100, 60, 0, 100}, {"A", 100, 50, 0, 40}, {"A", 100, 20, 0, -10}}},
        {"a part-delivered line takes only its open quantity",
         {{"A", 100, 100, 70, 100}, {"A", 100, 50, 0, 70}}},
        {"a first line larger than the stock still shows all of it",
         {{"A", 50, 80, 0, 50}, {"A", 50, 10, 0, -30}, {"A", 50, 10, 0, -40}}},
        {"each product starts again",
         {{"A", 10, 5, 0, 10}, {"A", 10, 5, 0, 5}, {"B", 7, 3, 0, 7}, {"B", 7, 1, 0, 4}}},
        {"product codes compare without regard to case", {{"a", 10, 4, 0, 10}, {"A", 10, 4, 0, 6}}},
        {"wide numbers do not wrap",
         {{"A", 100000, 40000, 0, 100000}, {"A", 100000, 50000, 0, 60000}, {"A", 100000, 9000, 0, 10000}}},
        {"over-delivered lines give stock back", {{"A", 10, 5, 8, 10}, {"A", 10, 1, 0, 13}}},
    };
    for (const Case& c : cases) {
        std::vector<delivery::ShippingLine> lines;
        for (const Line& l : c.lines)
            lines.push_back({QString::fromLatin1(l.product), l.stock, l.quantity, l.delivered, 0});
        delivery::distribute(lines);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(lines[i].tmp, c.lines[i].expected) << c.what << ", line " << i + 1;
    }
}

// Unlike a box count, a distribution may be negative or have a fraction, and blank text is refused
// instead of counting as 0. An exponent is refused although a plain conversion to double would
// read 1e3.
TEST(ShippingDistribution, F5TakesNumbersOnly) {
    struct Case {
        const char* typed;
        std::optional<double> value;
    };
    const Case cases[] = {{"25", 25},      {" 25 ", 25}, {"-5", -5},    {"0", 0},    {"12.5", 12.5},
                          {"100000", 1e5}, {"abc", {}},  {"25abc", {}}, {"1e3", {}}, {"", {}},
                          {"inf", {}},     {"nan", {}},  {"1,5", {}},   {"--1", {}}};
    for (const Case& c : cases)
        EXPECT_EQ(delivery::parseDistribution(QString::fromLatin1(c.typed)), c.value) << c.typed;
}

class ShippingList : public DeliveryLists {
protected:
    ShippingList() {
        // Jaya is added first and has the lower key, while Abadi comes first by name. This tells
        // the order of distribution within a day, by key, from the order of the list, by name.
        const qint64 jaya = addCustomer(db(), "C0010", "PT Jaya");
        const qint64 abadi = addCustomer(db(), "C0011", "CV Abadi");
        addProduct(db(), "T1", "20", "RED", 100);
        addProduct(db(), "T2", "20", "BLU", 0); // no stock: not listed
        addOrder(db(), "SO/2603-001", abadi, QDate(2026, 2, 1));
        addOrder(db(), "SO/2603-002", jaya, QDate(2026, 2, 2));
        addOrder(db(), "EX/2603-001", jaya, QDate(2026, 2, 2)); // not domestic
        // T1: due 1st (60 open), 5th (two lines of 15, the same day), 9th (20), 20th (10).
        addOrderLine(db(), "SO/2603-002", "PO-J1", "T1", 60, 0, QDate(2026, 3, 1));
        addOrderLine(db(), "SO/2603-001", "PO-A1", "T1", 15, 0, QDate(2026, 3, 5));
        // Open is 20 - 5 = 15. The line is added after PO-A1 of the same due day but must take
        // stock before it, since Jaya's key is lower.
        addOrderLine(db(), "SO/2603-002", "PO-J2", "T1", 20, 5, QDate(2026, 3, 5));
        addOrderLine(db(), "SO/2603-001", "PO-A2", "T1", 20, 0, QDate(2026, 3, 9));
        addOrderLine(db(), "SO/2603-002", "PO-J3", "T1", 10, 0, QDate(2026, 3, 20));
        addOrderLine(db(), "SO/2603-002", "PO-J4", "T1", 10, 10, QDate(2026, 3, 2), 1); // delivered in full
        addOrderLine(db(), "SO/2603-002", "PO-J5", "T2", 10, 0, QDate(2026, 3, 2));
        // Were this line counted, it would take 10 on the 2nd and PO-J2 would get 30 instead of
        // 40.
        addOrderLine(db(), "EX/2603-001", "PO-X1", "T1", 10, 0, QDate(2026, 3, 2));
    }
    std::map<QString, double> figures() {
        std::map<QString, double> out;
        const db::Result r = db().query("SELECT CorespondingPoid, TMP FROM ShippTMP WHERE RunKey = 'me'");
        for (int i = 0; i < r.size(); ++i)
            out[r.at(i, 0).toString()] = r.at(i, 1).toDouble();
        return out;
    }
};

TEST_F(ShippingList, FillsDistributesAndLists) {
    db().exec("INSERT INTO ShippTMP (ProductID, RunKey) VALUES ('T1', 'another workstation')");
    // Five lines go in: PO-J4, PO-J5 and PO-X1 stay out, while PO-J3 is filled though due on the
    // 20th, because the cut-off day acts on the list and not on the fill. The stock runs down as
    // 100, 100 - 60 = 40, 40 - 15 = 25, 25 - 15 = 10 and 10 - 20 = -10.
    EXPECT_EQ(delivery::fillShippingList(db(), "me", QDate(2026, 3, 10)), 5);
    // Lines due the same day take stock in the order they were added: customer key, then order line.
    EXPECT_EQ(figures(), (std::map<QString, double>{
                             {"PO-J1", 100}, {"PO-J2", 40}, {"PO-A1", 25}, {"PO-A2", 10}, {"PO-J3", -10}}));
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM ShippTMP WHERE RunKey = 'another workstation'").toInt(), 1);
    // Due by the 10th and still getting stock, by customer name.
    EXPECT_EQ(column(delivery::shippingListRows(db(), "me", QDate(2026, 3, 10)), "CorespondingPoid"),
              (QStringList{"PO-A1", "PO-A2", "PO-J1", "PO-J2"}));
    EXPECT_EQ(column(delivery::shippingListRows(db(), "me", QDate(2026, 3, 5)), "CorespondingPoid"),
              (QStringList{"PO-A1", "PO-J1", "PO-J2"}))
        << "the cut-off day counts whole";

    const auto noOf = [&](const char* po) {
        return db()
            .value("SELECT No FROM ShippTMP WHERE RunKey = 'me' AND CorespondingPoid = ?", {po})
            .toLongLong();
    };
    delivery::hideShippingLine(db(), "me", noOf("PO-A1"));
    // Setting 0 takes PO-J2 off the list and marks it with Satus 1, while 25 leaves PO-A2 on the
    // list with Satus 0.
    delivery::setDistribution(db(), "me", noOf("PO-J2"), 0);
    delivery::setDistribution(db(), "me", noOf("PO-A2"), 25);
    // The key is right but the run is not, so nothing may change: PO-J1 still has to be in the
    // list that follows.
    delivery::hideShippingLine(db(), "another workstation", noOf("PO-J1")); // not its row
    EXPECT_EQ(column(delivery::shippingListRows(db(), "me", QDate(2026, 3, 10)), "CorespondingPoid"),
              (QStringList{"PO-A2", "PO-J1"}));
    EXPECT_EQ(db().value("SELECT Satus FROM ShippTMP WHERE No = ?", {noOf("PO-J2")}).toInt(), 1);
    EXPECT_EQ(db().value("SELECT Satus FROM ShippTMP WHERE No = ?", {noOf("PO-A2")}).toInt(), 0);
    EXPECT_EQ(figures().at("PO-A2"), 25);

    // The next fill starts again.
    delivery::fillShippingList(db(), "me", QDate(2026, 3, 10));
    // All four are back, among them the hidden line and the one set to 0, and the typed 25 gives
    // way to the computed 10.
    EXPECT_EQ(delivery::shippingListRows(db(), "me", QDate(2026, 3, 10)).size(), 4);
    EXPECT_EQ(figures().at("PO-A2"), 10);
}

} // namespace
