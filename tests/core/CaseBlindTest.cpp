// A code compared through an expression (COALESCE, TRIM, a concatenation, a
// CASE) compares as its column does, without regard to case, on every engine:
// a code stored in capitals is found by the same code typed in small letters.
#include "TestDb.h"
#include "exchange/OrderDatabase.h"
#include "exchange/OutsideTables.h"
#include "invoicing/SecondScreenOrders.h"
#include "planning/Catalogues.h"
#include "reports/MonitorModes.h"
#include "sales/OrderQueries.h"

#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

const QString kStored = QStringLiteral("SO/2612/0001");
const QString kTyped = QStringLiteral("so/2612/0001");

TEST(CaseBlind, AnExpressionOverACodeComparesAsItsColumn) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SOrderItem (OrderID, CorespondingPoid) VALUES (?, 'PO-1')", {kStored});
    const struct {
        const char* expr;
        const char* compared; // %1: the expression made case-blind
        QString typed;
        bool found;
    } rows[] = {
        {"COALESCE(OrderID, '')", "%1 = ?", kTyped, true},
        {"COALESCE(OrderID, '')", "%1 <> ?", kTyped, false},
        {"COALESCE(OrderID, '')", "%1 IN (?, 'x')", kTyped, true},
        {"COALESCE(OrderID, '')", "%1 = ?", QStringLiteral("so/2612/0002"), false},
        {"TRIM(OrderID)", "%1 = ?", QStringLiteral(" so/2612/0001"), false},
        {"TRIM(OrderID)", "%1 LIKE ?", QStringLiteral("so/2612/%"), true},
        {"OrderID || '/A'", "%1 = ?", QStringLiteral("so/2612/0001/a"), true},
        {"CASE WHEN OrderID IS NULL THEN '' ELSE OrderID END", "%1 = ?", kTyped, true},
        {"UPPER(OrderID)", "%1 = ?", kTyped, true},
        {"LOWER(OrderID)", "? = %1", kStored, true},
    };
    for (const auto& r : rows) {
        const QString sql = QStringLiteral("SELECT 1 FROM SOrderItem WHERE CorespondingPoid = 'PO-1' AND ") +
                            QLatin1String(r.compared).arg(d.caseBlind(QLatin1String(r.expr)));
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(d.value(sql, {r.typed}).isValid(), r.found);
    }
}

// Each place of the program that compares a code through an expression.
TEST(CaseBlind, EachPlaceFindsAStoredCodeByTheCodeTypedInSmallLetters) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SOrderItem (OrderID, CorespondingPoid) VALUES (?, 'PO-1')", {kStored});
    // The order's own PO is in use by no other order; another order's is.
    EXPECT_FALSE(sales::poInUse(d, QStringLiteral("PO-1"), kTyped));
    EXPECT_TRUE(sales::poInUse(d, QStringLiteral("PO-1"), QStringLiteral("so/2612/0002")));
    EXPECT_FALSE(invoicing::poUsedByOtherOrder(d, QStringLiteral("PO-1"), kTyped));
    EXPECT_TRUE(invoicing::poUsedByOtherOrder(d, QStringLiteral("PO-1"), QStringLiteral("so/2612/0002")));

    // The order database's line of an item; a line without one is the empty item's.
    TestDb order(false);
    db::SchemaRegistry reg;
    exchange::registerOrderDatabaseTables(reg);
    reg.ensure(order.db());
    order.db().exec("INSERT INTO CUSTOMORDER (RCORDERNO, ORDERID, ITEM) VALUES ('00000007', 'X', ?)",
                    {kStored});
    order.db().exec("INSERT INTO CUSTOMORDER (RCORDERNO, ORDERID, ITEM) VALUES ('00000008', 'X', NULL)");
    EXPECT_EQ(exchange::rcOrderNo(order.db(), QStringLiteral("X"), kTyped), QStringLiteral("00000007"));
    EXPECT_EQ(exchange::rcOrderNo(order.db(), QStringLiteral("X"), QString()), QStringLiteral("00000008"));

    // A standard's row found by its id as typed, and a type's association by its values.
    planning::addStandard(d, planning::StandardKind::Part, QStringLiteral("T1"), {kStored, {2, 3}, {}, {}});
    planning::Standard before =
        planning::standards(d, planning::StandardKind::Part, QStringLiteral("T1")).at(0);
    before.id = kTyped;
    EXPECT_NO_THROW(planning::changeStandard(d, planning::StandardKind::Part, QStringLiteral("T1"), before,
                                             {kStored, {4, 5}, {}, {}}));
    EXPECT_EQ(planning::standards(d, planning::StandardKind::Part, QStringLiteral("T1")).at(0).estimates,
              (std::vector<double>{4, 5}));
    // Of a type's association rows alike, as the columns compare them, the one shown (the
    // first) is changed, and only it.
    planning::addWorkEffortType(d, {QStringLiteral("T3"), 0, {}, 0, {}},
                                {QStringLiteral("T1"), QStringLiteral("A"), QStringLiteral("CELUP")});
    d.exec("INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, WorkEffortTypeIdTo, Type, "
           "Description) "
           "VALUES ('T3', 't1', 'a', 'celup')");
    planning::changeWorkEffortType(d, {QStringLiteral("T3"), 0, {}, 0, {}},
                                   {QStringLiteral("T4"), QStringLiteral("B"), QStringLiteral("Rajut")});
    EXPECT_EQ(
        d.value("SELECT COUNT(*) FROM SWorkEffortTypeAssociation WHERE WorkEffortTypeIdTo = 'T4'").toInt(),
        1);
    EXPECT_EQ(d.value("SELECT Description FROM SWorkEffortTypeAssociation WHERE WorkEffortTypeIdFrom = 'T3' "
                      "AND WorkEffortTypeIdTo <> 'T4'")
                  .toString(),
              "celup");

    // A work effort or an intake already in its register, written in small letters.
    const QDate day(2026, 12, 4);
    d.exec("INSERT INTO SWorkEffort (WorkEffortID, FinishDate, Finish) VALUES ('W2612/0001', ?, 1)", {day});
    d.exec("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES ('w2612/0001', ?)", {day});
    EXPECT_EQ(reports::registerFinishedStages(d, QLatin1Char('w'), day, day, day), 0);
    d.exec("INSERT INTO Lapinsdye (PartOfWorkEffort, TglMasuk) VALUES ('W2612/001', ?)", {day});
    d.exec("INSERT INTO LapinsdyeFinish (PartOfWorkEffort, FinishDate) VALUES (' w2612/001', ?)", {day});
    EXPECT_EQ(reports::registerIntakes(d, day, day, day), 0);
}

} // namespace
