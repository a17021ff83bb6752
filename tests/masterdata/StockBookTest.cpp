/*
 * Checks how each stock posting moves the figures of a product row, and how new feature keys are
 * chosen. The table-driven test runs one StockBook step per fresh database and compares ten
 * columns of two products before and after, so a step that touches a column it should leave alone
 * fails as well. Steps have to run inside a transaction: outside one they throw, and a step that
 * names a missing product throws ProductNotFound and takes everything written in that transaction
 * with it. A locked second-site stock is reported by a false return instead of an exception.
 */
#include "masterdata/StockBook.h"
#include "TestDb.h"
#include "masterdata/Products.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>

using namespace masterdata;
using testsupport::TestDb;

namespace {

// Two products: P1 with stock in every column, P2 with the columns a new row leaves empty.
void addProducts(db::Database& d) {
    // The ten figures all differ, so a step that reads or writes the wrong column cannot pass by
    // coincidence.
    d.exec("INSERT INTO SProduct (ProductID, Type, Quantity, QuantityInOrder, QuantityInProduce, StokAwal, "
           "Masuk, Keluar, Adjust, StokSmg, StokSmg_Keluar, QuantityTMP) "
           "VALUES ('P1', 1, 100, 40, 30, 90, 20, 10, 0, 50, 5, 12)");
    // The NULLs are the point of this row: a step must count them as 0, since NULL plus a number
    // stays NULL in SQL and the posting would be lost.
    d.exec("INSERT INTO SProduct (ProductID, Type, Quantity, QuantityInOrder, Keluar, StokSmg_Keluar) "
           "VALUES ('P2', 1, NULL, NULL, NULL, NULL)");
}

using Stock = std::map<QString, double>;
// Returns the ten figures by column name. NULL reads as 0, so an expected change on P2 can be
// given as the plain figure. The product must exist, because row 0 is read without a check.
Stock stockOf(db::Database& d, const QString& id) {
    Stock s;
    const auto r =
        d.query("SELECT Quantity, QuantityInOrder, QuantityInProduce, StokAwal, Masuk, Keluar, Adjust, "
                "StokSmg, StokSmg_Keluar, QuantityTMP FROM SProduct WHERE ProductID = ?",
                {id});
    // Must stay in the order of the SELECT list above, as the two are matched by position.
    const char* names[] = {
        "Quantity", "QuantityInOrder", "QuantityInProduce", "StokAwal",       "Masuk",
        "Keluar",   "Adjust",          "StokSmg",           "StokSmg_Keluar", "QuantityTMP"};
    for (int i = 0; i < 10; ++i)
        s[names[i]] = r.at(0, i).toDouble();
    return s;
}

TEST(StockBook, EachStepMovesItsColumns) {
    struct Case {
        const char* step;
        std::function<void(StockBook&)> post;
        // Only the columns that move are listed; a column left out is expected to stay exactly as
        // it was.
        Stock p1, p2; // changes against the starting stock
    };
    // The figures are differences and not results. A changed order line takes the old quantity off
    // and puts the new one on: 8 - 5 = 3 on the same product, and p1 counts as P1 whatever its
    // case. Typed stock is turned into a difference too: 70 over P1's 100 is -30, and QuantityTMP
    // and StokAwal move by the same -30 instead of being set to 70. Both adjustments add to
    // Adjust; only the sign on Quantity and QuantityTMP differs.
    const std::vector<Case> cases = {
        {"order line added", [](StockBook& b) { b.orderLineAdded("P1", 5); }, {{"QuantityInOrder", 5}}, {}},
        {"order line changed, same product",
         [](StockBook& b) { b.orderLineChanged("P1", 5, "p1", 8); },
         {{"QuantityInOrder", 3}},
         {}},
        {"order line changed, other product",
         [](StockBook& b) { b.orderLineChanged("P1", 5, "P2", 8); },
         {{"QuantityInOrder", -5}},
         {{"QuantityInOrder", 8}}},
        {"order line removed",
         [](StockBook& b) { b.orderLineRemoved("P1", 15); },
         {{"QuantityInOrder", -15}},
         {}},
        {"work effort planned",
         [](StockBook& b) { b.workEffortPlanned("P2", 24); },
         {},
         {{"QuantityInProduce", 24}}},
        {"work effort changed",
         [](StockBook& b) { b.workEffortChanged("P1", 10, "P2", 12); },
         {{"QuantityInProduce", -10}},
         {{"QuantityInProduce", 12}}},
        {"lot out", [](StockBook& b) { b.workEffortCancelled("P1", 30); }, {{"QuantityInProduce", -30}}, {}},
        {"warehouse receipt",
         [](StockBook& b) { b.warehouseReceipt("P1", 28, 30); },
         {{"Quantity", 28}, {"Masuk", 28}, {"QuantityInProduce", -30}, {"QuantityTMP", 28}},
         {}},
        {"main-site delivery",
         [](StockBook& b) { b.deliveredMainSite("P2", 7); },
         {},
         {{"Quantity", -7}, {"Keluar", 7}, {"QuantityInOrder", -7}, {"QuantityTMP", -7}}},
        {"receipt taken back",
         [](StockBook& b) { b.warehouseReceiptTakenBack("P1", 28, 30); },
         {{"Quantity", -28}, {"Masuk", -28}, {"QuantityInProduce", 30}, {"QuantityTMP", -28}},
         {}},
        {"export packing list",
         [](StockBook& b) { b.exportPacked("P1", 9); },
         {{"Quantity", -9}, {"Keluar", 9}, {"QuantityInOrder", -9}},
         {}},
        {"export ready given back",
         [](StockBook& b) { b.exportReadyGivenBack("P1", 12); },
         {{"QuantityTMP", 12}},
         {}},
        {"second-site delivery",
         [](StockBook& b) { b.deliveredSecondSite("P1", 6); },
         {{"StokSmg", -6}, {"StokSmg_Keluar", 6}, {"QuantityInOrder", -6}},
         {}},
        {"export ready packed",
         [](StockBook& b) { b.exportReadyPacked("P1", 12); },
         {{"QuantityTMP", -12}},
         {}},
        {"adjustment down",
         [](StockBook& b) { b.adjusted("P1", 4, true); },
         {{"Quantity", -4}, {"Adjust", 4}, {"QuantityTMP", -4}},
         {}},
        {"adjustment up",
         [](StockBook& b) { b.adjusted("P1", 4, false); },
         {{"Quantity", 4}, {"Adjust", 4}, {"QuantityTMP", 4}},
         {}},
        {"stock typed",
         [](StockBook& b) { b.setStock("P2", 33); },
         {},
         {{"Quantity", 33}, {"QuantityTMP", 33}, {"StokAwal", 33}}},
        {"stock typed over stock",
         [](StockBook& b) { b.setStock("P1", 70); },
         {{"Quantity", -30}, {"QuantityTMP", -30}, {"StokAwal", -30}},
         {}},
        {"recounted",
         [](StockBook& b) {
             // A recount replaces the figures instead of adding to them: P1's order quantity goes
             // from 40 to 7, a change of -33. The production figure is stored whole, 3.6 as 4, so
             // 30 falls by 26, while P2's order quantity keeps its fraction at 2.5.
             b.recounted({{"P1", 7, 3.6}, {"P2", 2.5, 0}});
         },
         {{"QuantityInOrder", -33}, {"QuantityInProduce", -26}},
         {{"QuantityInOrder", 2.5}}},
        {"second-site stock typed",
         [](StockBook& b) { EXPECT_TRUE(b.setSecondSiteStock("P1", 44)); },
         {{"StokSmg", -6}},
         {}},
    };
    // Each case gets a database of its own, so no posting builds on the one before and the cases
    // can be reordered freely.
    for (const auto& c : cases) {
        TestDb t;
        auto& d = t.db();
        addProducts(d);
        const Stock before1 = stockOf(d, "P1"), before2 = stockOf(d, "P2");
        d.transact([&] {
            StockBook b(d);
            c.post(b);
        });
        // Walks through every column read before the step, not only the expected ones, and does so
        // for both products; this is what exposes a posting to the wrong row.
        for (const auto& [col, was] : before1) {
            const auto it = c.p1.find(col);
            EXPECT_DOUBLE_EQ(stockOf(d, "P1")[col], was + (it == c.p1.end() ? 0 : it->second))
                << c.step << " P1." << col.toStdString();
        }
        for (const auto& [col, was] : before2) {
            const auto it = c.p2.find(col);
            EXPECT_DOUBLE_EQ(stockOf(d, "P2")[col], was + (it == c.p2.end() ? 0 : it->second))
                << c.step << " P2." << col.toStdString();
        }
    }
}

TEST(StockBook, AMissingProductIsAnErrorAndUndoesThePosting) {
    TestDb t;
    auto& d = t.db();
    addProducts(d);
    // The changed line is the telling case: its old product P1 exists and only the new one is
    // missing, so the step can fail with half its work done.
    const std::vector<std::function<void(StockBook&)>> posts = {
        [](StockBook& b) { b.orderLineAdded("NOPE", 1); },
        [](StockBook& b) { b.orderLineChanged("P1", 5, "NOPE", 5); },
        [](StockBook& b) { b.deliveredMainSite("NOPE", 1); },
        [](StockBook& b) { b.setStock("NOPE", 1); },
        [](StockBook& b) { b.setSecondSiteStock("NOPE", 1); },
    };
    for (size_t i = 0; i < posts.size(); ++i) {
        try {
            d.transact([&] {
                // A witness row, written in the same transaction before the step. If the exception
                // did not roll the transaction back, it would still be counted after the loop.
                d.exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity) VALUES ('SO/1', 'NOPE', 1)");
                StockBook b(d);
                posts[i](b);
            });
            // Reached only when the step did not throw. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "case " << i << " passed";
        } catch (const ProductNotFound& e) {
            EXPECT_EQ(e.productId(), "NOPE");
        }
    }
    EXPECT_EQ(d.value("SELECT count(*) FROM SOrderItem").toInt(), 0);
    EXPECT_DOUBLE_EQ(stockOf(d, "P1")["QuantityInOrder"], 40) << "the first half of a changed line is undone";
    // Creating the book outside a transaction is allowed; it is the step that throws.
    StockBook b(d);
    EXPECT_THROW(b.orderLineAdded("P1", 1), db::Error) << "outside a posting";
}

// PassKey 1 on the row makes setSecondSiteStock return false and write nothing, so the transaction
// commits normally and the 50 remains.
TEST(StockBook, LockedSecondSiteStockIsNotWritten) {
    TestDb t;
    auto& d = t.db();
    addProducts(d);
    d.exec("UPDATE SProduct SET PassKey = 1 WHERE ProductID = 'P1'");
    d.transact([&] { EXPECT_FALSE(StockBook(d).setSecondSiteStock("P1", 1)); });
    EXPECT_DOUBLE_EQ(stockOf(d, "P1")["StokSmg"], 50);
    // The product master's own stock edit does not look at the lock.
    d.transact([&] { StockBook(d).setStock("P1", 1); });
    EXPECT_DOUBLE_EQ(stockOf(d, "P1")["Quantity"], 1);
}

TEST(ProductKeys, FeatureKeyIsHighestPlusOne) {
    TestDb t;
    auto& d = t.db();
    // With no products at all the first key is 1.
    EXPECT_EQ(proposedProductFeatureId(d), 1);
    // The key is fetched in the same transaction as the insert that uses it, so the choice and its
    // use stand or fall together.
    auto add = [&](const QString& id) {
        d.transact([&] {
            d.exec("INSERT INTO SProduct (ProductID, Type, ProductFeatureID) VALUES (?, 1, ?)",
                   {id, nextProductFeatureId(d)});
        });
    };
    add("P1");
    d.exec("INSERT INTO SProduct (ProductID, Type) VALUES ('AR00001', 4)"); // rejects get none
    d.exec("INSERT INTO SProduct (ProductID, Type, ProductFeatureID) VALUES ('P9', 1, 41)");
    add("P2");
    // P1 took 1, the reject's NULL was passed over, and P9 brought 41 by hand; the next key is
    // therefore 42. Gaps are not filled, as 2 was still free.
    EXPECT_EQ(d.value("SELECT ProductFeatureID FROM SProduct WHERE ProductID = 'P2'").toInt(), 42);
    // The same key twice is refused by the table.
    EXPECT_THROW(d.exec("INSERT INTO SProduct (ProductID, Type, ProductFeatureID) VALUES ('P3', 1, 42)"),
                 db::Error);
}

} // namespace
