// Quantities as the clerk works them out: postings of one- and two-decimal
// figures store the double nearest the decimal sum (compared exactly, not
// within a tolerance) and compare at the quantities' scale, on every engine; a
// database written before keeps no binary tails once opened.
#include "DeliveryFixture.h"
#include "ReceiptSeed.h"
#include "TestDb.h"
#include "delivery/DeliveryPostings.h"
#include "inventory/StockAdjust.h"
#include "purchasing/GoodsReceipts.h"
#include "purchasing/MaterialReceipts.h"
#include "purchasing/PurchaseOrders.h"
#include "purchasing/PurchasedGoods.h"
#include "purchasing/SupplierDelivery.h"

#include <functional>
#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

// Runs the real posting functions on seeded databases and compares the stored column with the
// decimal literal by plain equality, so one step of binary drift fails a case. Small helpers post
// receipts or stock reductions and read the result back, and a table of cases gives each its own
// database. Two further tests cover the refusal just above a line's quantity, and the rounding of
// old values when the schema is ensured. That last one writes tails by raw UPDATE, since the
// postings would round them, and removes the schema component's version row so that its step runs
// again.
const QDate kDay(2026, 1, 15);
const QDateTime kNow(kDay, QTime(9, 30));

double num(db::Database& d, const QString& sql) {
    return d.value(sql).toDouble();
}

// The item's PO line receives each quantity in turn: each receipt must be taken.
void receive(db::Database& d, std::initializer_list<const char*> parts) {
    // The ASSERT leaves only this helper, which must return void for it to compile; the calling
    // case still goes on to read its result.
    for (const char* q : parts) {
        purchasing::GoodsLine l;
        l.day = kDay;
        l.now = kNow;
        l.orderId = purchasingtest::kOrder;
        l.productId = QStringLiteral("0000001");
        l.quantity = QLatin1String(q);
        l.receiver = QStringLiteral("Budi");
        ASSERT_EQ(purchasing::receiveGoods(d, l).result, purchasing::GoodsSave::Saved) << q;
    }
}

// Checks completion as well as the sum: a total one binary step short of the quantity could look
// right when printed and still leave the line open. EXPECT is used because a function returning a
// value cannot hold an ASSERT.
double received(db::Database& d) {
    EXPECT_EQ(d.value("SELECT Finish FROM PurchaseDetail WHERE ProductID = '0000001'").toInt(), 1)
        << "the line is complete";
    return num(d, "SELECT Masuk FROM PurchaseDetail WHERE ProductID = '0000001'");
}

// P1 holds `stock` and is reduced by each quantity through the adjust window's posting.
double reduced(db::Database& d, double stock, std::initializer_list<double> parts) {
    // The seed comes first because the UPDATE needs P1's row. The reductions then run one by one
    // in the order given, each starting from the quantity the one before it stored, so drift would
    // add up.
    deliverytest::seed(d);
    d.exec("UPDATE SProduct SET Quantity = ? WHERE ProductID = 'P1'", {stock});
    for (const double q : parts)
        inventory::adjustStock(d, QStringLiteral("P1"), q, inventory::kReduce, QStringLiteral("opname"),
                               kNow);
    return num(d, "SELECT Quantity FROM SProduct WHERE ProductID = 'P1'");
}

// One row of the table: post seeds the database it is handed, does the postings and returns the
// stored figure, which must equal stored to the last bit.
struct Case {
    const char* what;
    std::function<double(db::Database&)> post;
    double stored; // the double nearest the clerk's decimal figure
};

TEST(QuantityScale, PostingsStoreAndCompareTheClerksFigures) {
    const Case cases[] = {
        {"a PO line of 100.3 received as 0.4 + 99.9",
         [](db::Database& d) {
             // As doubles 0.4 + 99.9 is 100.30000000000001, one step above the double 100.3, so an
             // unrounded sum would exceed the quantity ordered.
             purchasingtest::seedPurchasing(d, 100.3);
             receive(d, {"0.4", "99.9"});
             return received(d);
         },
         100.3},
        {"a PO line of 120.5 received as 40.1 + 40.2 + 40.2",
         [](db::Database& d) {
             // 120.5 is exact in binary but its parts are not: added in this order they give
             // 120.50000000000001.
             purchasingtest::seedPurchasing(d, 120.5);
             receive(d, {"40.1", "40.2", "40.2"});
             return received(d);
         },
         120.5},
        {"a PO line of 50.2 received as 0.3 + 49.9",
         [](db::Database& d) {
             // Here the drift goes the other way: 0.3 + 49.9 gives 50.199999999999996, and a plain
             // comparison with 50.2 would leave the line unfinished.
             purchasingtest::seedPurchasing(d, 50.2);
             receive(d, {"0.3", "49.9"});
             return received(d);
         },
         50.2},
        {"a line of 101 received as 60.1 + 40.2 lowered to 100.3",
         [](db::Database& d) {
             // The receipts come to 100.3, below 101, so the line is still open until its quantity
             // is lowered. The change itself must then find it complete, although 60.1 + 40.2 as
             // doubles is 100.30000000000001.
             purchasingtest::seedPurchasing(d, 101);
             receive(d, {"60.1", "40.2"});
             purchasing::changePurchaseLine(d,
                                            d.value("SELECT LineID FROM PurchaseDetail WHERE ProductID = "
                                                    "'0000001'"),
                                            {purchasingtest::kOrder, QStringLiteral("0000001"),
                                             QStringLiteral("12000"), QStringLiteral("100.3"),
                                             QStringLiteral("0"), true});
             // Confirms that the change was taken. This check allows a few binary steps; the
             // received total returned below is compared exactly.
             EXPECT_DOUBLE_EQ(num(d, "SELECT Quantity FROM PurchaseDetail WHERE ProductID = '0000001'"),
                              100.3);
             return received(d);
         },
         100.3},
        {"10 kg of an item less 9.9 failed",
         [](db::Database& d) {
             purchasingtest::seedPurchasing(d);
             // 10 - 9.9 in doubles is 0.09999999999999964, not 0.1.
             purchasing::Variance v{QStringLiteral("0000001"), kDay, 10.0, QStringLiteral("9.9"),
                                    QStringLiteral("Failed"),  {},   {}};
             EXPECT_EQ(purchasing::postVariance(d, v), purchasing::VariancePost::Posted);
             return num(d, "SELECT Qty FROM INVENT WHERE KD_BARANG = '0000001'");
         },
         0.1},
        {"stock 150.7 less 100.5 and 50.2",
         [](db::Database& d) {
             // Unrounded, this ends at about -1.4e-14, a negative stock, instead of 0.
             return reduced(d, 150.7, {100.5, 50.2});
         },
         0},
        {"stock 150.7 less 150", [](db::Database& d) { return reduced(d, 150.7, {150}); }, 0.7},
        {"stock 50.2 less 0.3 and 49.9 is no longer offered for a D.O",
         [](db::Database& d) {
             // Unrounded, about 7e-15 would be left, which a plain test for stock above zero would
             // take as something to deliver. So the offer list is checked as well as the figure.
             const double left = reduced(d, 50.2, {0.3, 49.9});
             for (const auto& l : delivery::openLines(d, deliverytest::kPo, delivery::StockSite::Main))
                 EXPECT_NE(l.productId, QStringLiteral("P1")) << "offered with no stock";
             return left;
         },
         0},
        {"36 supplier deliveries of 25.3",
         [](db::Database& d) {
             d.exec("INSERT INTO SInventoryItem (InventoryItemID, Description) VALUES ('INV001', 'Rack A')");
             // 25.3 has no exact double, so each addition can round again; 36 bookings give such
             // errors room to build up before the total is compared with 36 x 25.3 = 910.8.
             for (int i = 0; i < 36; ++i)
                 EXPECT_EQ(purchasing::bookDelivery(d, QStringLiteral("INV001"), QStringLiteral("25.3")),
                           purchasing::DeliveryBooking::Booked);
             return num(d, "SELECT QuantityOnhand FROM SInventoryItem WHERE InventoryItemID = 'INV001'");
         },
         910.8},
        {"36 material receipts of 25.3 kg",
         [](db::Database& d) {
             purchasingtest::seedPurchasing(d);
             QString receipt;
             for (int i = 0; i < 36; ++i) {
                 purchasing::MaterialLine l;
                 // Empty for the first line; after that the number the previous save returned, so
                 // the 36 lines go to the receipt already begun.
                 l.keptReceipt = receipt;
                 l.day = kDay;
                 l.now = kNow;
                 l.supplier = QStringLiteral("SUP001");
                 l.orderId = purchasingtest::kOrder;
                 l.productId = QStringLiteral("0000001");
                 l.material = QStringLiteral("200001");
                 l.pieces = QStringLiteral("1");
                 l.weight = QStringLiteral("25.3");
                 const auto out = purchasing::saveMaterialLine(d, l);
                 EXPECT_EQ(out.result, purchasing::MaterialSave::Saved);
                 receipt = out.receipt;
             }
             return num(d, "SELECT IN_kg FROM Material_INV WHERE Kode = '200001'");
         },
         910.8},
    };
    for (const Case& c : cases) {
        // A new database for each case, so that seeds and stock left by one case cannot reach the
        // next.
        TestDb t;
        EXPECT_EQ(c.post(t.db()), c.stored) << c.what;
    }
}

// A quantity with a binary tail can also fail a posting's test at its edge: a
// receipt that fills the line exactly is taken, one a hair over the scale is not.
TEST(QuantityScale, ALineTakesNoMoreThanItsQuantity) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d, 100.3);
    // Leaves exactly 99.9 open on the line of 100.3.
    receive(d, {"0.4"});
    purchasing::GoodsLine l;
    l.day = kDay;
    l.now = kNow;
    l.orderId = purchasingtest::kOrder;
    l.productId = QStringLiteral("0000001");
    // One unit of the fourth decimal too many: 0.4 + 99.9001 = 100.3001. Rounding to four decimals
    // keeps that excess, so it must be refused and not absorbed as a tail.
    l.quantity = QStringLiteral("99.9001");
    l.receiver = QStringLiteral("Budi");
    EXPECT_EQ(purchasing::receiveGoods(d, l).result, purchasing::GoodsSave::OverReceipt);
    // The refused receipt must leave no trace: the total is still the first receipt's and the line
    // still open.
    EXPECT_EQ(num(d, "SELECT Masuk FROM PurchaseDetail WHERE ProductID = '0000001'"), 0.4);
    EXPECT_EQ(d.value("SELECT Finish FROM PurchaseDetail WHERE ProductID = '0000001'").toInt(), 0);
}

// A database written before quantities were kept at their scale: opening it
// rounds every stored quantity with a tail, and changes nothing else.
TEST(QuantityScale, StoredTailsAreRoundedOnceWhenTheDatabaseIsOpened) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d, 100.3);
    deliverytest::seed(d);
    d.exec("UPDATE PurchaseDetail SET Masuk = ? WHERE ProductID = '0000001'", {0.4 + 99.9});
    // 12.5 is exact in binary and must come through unchanged; Keluar is among the columns
    // compared below.
    d.exec("UPDATE SProduct SET Quantity = ?, Keluar = ? WHERE ProductID = 'P1'",
           {150.7 - 100.5 - 50.2, 12.5});
    d.exec("UPDATE SProduct SET Quantity = ? WHERE ProductID = 'P2'", {150.7 - 150});
    d.exec("UPDATE INVENT SET Qty = ? WHERE KD_BARANG = '0000001'", {10 - 9.9});
    // A figure finer than the scale that is no binary tail is rounded all the same.
    d.exec("UPDATE INVENT SET Qty = ? WHERE KD_BARANG = '0000002'", {1.23456});
    // SQLite keeps the text an empty box left in a quantity column: it stays as it was.
    if (d.isSQLite()) d.exec("UPDATE SProduct SET StokSmg = '' WHERE ProductID = 'P3'");
    // Taken after all the hand-written updates and before the schema is ensured, so any difference
    // later comes from the rounding step. The ORDER BY in each query keeps the cells in the same
    // positions.
    const auto before = [&](const char* sql) { return d.query(sql).cells; };
    const char* untouched[] = {
        "SELECT OrderID, ProductID, Unitprice, Quantity, PPN FROM PurchaseDetail ORDER BY LineID",
        "SELECT ProductID, Color, Keluar, StokSmg, Note FROM SProduct ORDER BY ProductID",
        "SELECT KD_BARANG, NM_BARANG, HARGA FROM INVENT ORDER BY KD_BARANG",
    };
    std::vector<std::vector<QVariant>> kept;
    for (const char* sql : untouched)
        kept.push_back(before(sql));

    // Without its version row the component counts as not yet applied, which makes this database
    // look like an older one to ensure.
    d.exec("DELETE FROM SchemaVersion WHERE Component = 'quantityscale'");
    testsupport::fullSchema().ensure(d);
    EXPECT_EQ(num(d, "SELECT Masuk FROM PurchaseDetail WHERE ProductID = '0000001'"), 100.3);
    EXPECT_EQ(num(d, "SELECT Quantity FROM SProduct WHERE ProductID = 'P1'"), 0);
    EXPECT_EQ(num(d, "SELECT Quantity FROM SProduct WHERE ProductID = 'P2'"), 0.7);
    EXPECT_EQ(num(d, "SELECT Qty FROM INVENT WHERE KD_BARANG = '0000001'"), 0.1);
    // 1.23456 becomes 1.2346: four decimals are kept.
    EXPECT_EQ(num(d, "SELECT Qty FROM INVENT WHERE KD_BARANG = '0000002'"), 1.2346);
    for (size_t i = 0; i < std::size(untouched); ++i)
        EXPECT_EQ(before(untouched[i]), kept[i]) << untouched[i];

    // Once only: a tail written afterwards (by hand) stays.
    d.exec("UPDATE INVENT SET Qty = ? WHERE KD_BARANG = '0000001'", {10 - 9.9});
    // The version row is back after the first ensure, so the step is skipped and the tail must
    // survive bit for bit.
    testsupport::fullSchema().ensure(d);
    EXPECT_EQ(num(d, "SELECT Qty FROM INVENT WHERE KD_BARANG = '0000001'"), 10 - 9.9);
}

} // namespace
