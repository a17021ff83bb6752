// Rules of the material and goods receipts, the supplier delivery check, the
// purchased-goods codes and the stock variance, on SQLite and PostgreSQL.
#include "Concurrent.h"
#include "ReceiptSeed.h"
#include "TestDb.h"
#include "masterdata/Products.h"
#include "purchasing/GoodsReceipts.h"
#include "purchasing/MaterialReceipts.h"
#include "purchasing/PurchasedGoods.h"
#include "purchasing/SupplierDelivery.h"

#include <gtest/gtest.h>

using namespace purchasing;
using purchasingtest::kOrder;
using testsupport::TestDb;

namespace {

const QDate kDay(2026, 1, 15);
const QDateTime kNow(kDay, QTime(9, 30));

MaterialLine material(const QString& code, const QString& pieces, const QString& weight,
                      const QString& kept = {}) {
    MaterialLine l;
    l.keptReceipt = kept;
    l.day = kDay;
    l.now = kNow;
    l.supplier = QStringLiteral("SUP001");
    l.orderId = kOrder;
    l.productId = QStringLiteral("0000001");
    l.material = code;
    l.pieces = pieces;
    l.weight = weight;
    return l;
}

GoodsLine goods(const QString& qty, const QString& kept = {},
                const QString& item = QStringLiteral("0000001")) {
    GoodsLine l;
    l.keptReceipt = kept;
    l.day = kDay;
    l.now = kNow;
    l.orderId = kOrder;
    l.productId = item;
    l.quantity = qty;
    l.receiver = QStringLiteral("Budi");
    return l;
}

double num(db::Database& d, const QString& sql, const db::Params& p = {}) {
    return d.value(sql, p).toDouble();
}

} // namespace

TEST(MaterialReceipt, DailyNumbersCountOnFromTheHighest) {
    TestDb t;
    auto& d = t.db();
    EXPECT_EQ(proposedMaterialReceipt(d, kDay), "MTR-IN/150126-001");
    for (const auto& [stored, next] : std::vector<std::pair<const char*, const char*>>{
             {"MTR-IN/150126-009", "MTR-IN/150126-010"}, {"MTR-IN/150126-099", "MTR-IN/150126-100"}}) {
        d.exec("INSERT INTO Material_TRANS (TransID) VALUES (?)", {stored});
        EXPECT_EQ(proposedMaterialReceipt(d, kDay), next);
    }
    // Another day's numbers do not count.
    EXPECT_EQ(proposedMaterialReceipt(d, kDay.addDays(1)), "MTR-IN/160126-001");
}

TEST(MaterialReceipt, LinesKeepTheirNumberAndRaiseTotals) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d);
    const auto first = saveMaterialLine(d, material("200001", "3", "1.5"));
    ASSERT_EQ(first.result, MaterialSave::Saved);
    EXPECT_EQ(first.receipt, "MTR-IN/150126-001");
    // A second line of the same receipt stays under its number.
    EXPECT_EQ(saveMaterialLine(d, material("200001", "2", "0.5", first.receipt)).receipt, first.receipt);
    EXPECT_DOUBLE_EQ(num(d, "SELECT IN_pcs FROM Material_INV WHERE Kode = '200001'"), 5);
    EXPECT_DOUBLE_EQ(num(d, "SELECT IN_kg FROM Material_INV WHERE Kode = '200001'"), 2);
    // Raw materials and raw suppliers add the weight to IN_raw only.
    saveMaterialLine(d, material("101024", "7", "20", first.receipt));
    auto viaSupplier = material("200001", "4", "6", first.receipt);
    viaSupplier.supplier = QStringLiteral("KMM005");
    saveMaterialLine(d, viaSupplier);
    EXPECT_DOUBLE_EQ(num(d, "SELECT IN_raw FROM Material_INV WHERE Kode = '101024'"), 20);
    EXPECT_DOUBLE_EQ(num(d, "SELECT IN_pcs FROM Material_INV WHERE Kode = '101024'"), 0);
    EXPECT_DOUBLE_EQ(num(d, "SELECT IN_raw FROM Material_INV WHERE Kode = '200001'"), 6);
    EXPECT_DOUBLE_EQ(num(d, "SELECT IN_pcs FROM Material_INV WHERE Kode = '200001'"), 5);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM Material_TRANS WHERE TransID = ?", {first.receipt}).toInt(), 4);
    EXPECT_EQ(proposedMaterialReceipt(d, kDay), "MTR-IN/150126-002");
}

TEST(MaterialReceipt, RefusedLinesWriteNothing) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d);
    auto gone = material("200001", "1", "1");
    gone.productId = QStringLiteral("0000009");
    const std::vector<std::pair<MaterialLine, MaterialSave>> cases{
        {material("999999", "1", "1"), MaterialSave::UnknownMaterial},
        {material("101024 ", "1", "1"), MaterialSave::UnknownMaterial},
        {material("200001", "abc", "1"), MaterialSave::BadPieces},
        {material("200001", "12 kg", "1"), MaterialSave::BadPieces},
        {material("200001", "-1", "1"), MaterialSave::BadPieces},
        {material("200001", "1", ""), MaterialSave::BadWeight},
        {material("200001", "0", "0"), MaterialSave::NothingReceived},
        {gone, MaterialSave::NoOrderLine},
    };
    for (const auto& [line, why] : cases)
        EXPECT_EQ(saveMaterialLine(d, line).result, why)
            << line.material.toStdString() << " " << line.pieces.toStdString();
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM Material_TRANS").toInt(), 0);
    EXPECT_DOUBLE_EQ(num(d, "SELECT SUM(IN_pcs + IN_kg + IN_raw) FROM Material_INV"), 0);
    // The day's last number taken: the next receipt is refused, not numbered 1000.
    d.exec("INSERT INTO Material_TRANS (TransID) VALUES ('MTR-IN/150126-999')");
    EXPECT_EQ(saveMaterialLine(d, material("200001", "1", "1")).result, MaterialSave::NumbersUsedUp);
}

TEST(GoodsReceipt, NumbersRunOnAcrossMonths) {
    TestDb t;
    auto& d = t.db();
    EXPECT_EQ(proposedGoodsReceipt(d, kDay), "0126-00001");
    d.exec("INSERT INTO PurchaseMasuk (Nomor, NoUrut) VALUES ('1213-00457', 457)");
    EXPECT_EQ(proposedGoodsReceipt(d, QDate(2014, 1, 3)), "0114-00458");
    d.exec("INSERT INTO PurchaseMasuk (Nomor, NoUrut) VALUES ('0114-09999', 9999)");
    EXPECT_EQ(proposedGoodsReceipt(d, kDay), "0126-10000");
}

TEST(GoodsReceipt, ReceivedInFullFinishesTheLine) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d);
    const auto first = receiveGoods(d, goods("40"));
    ASSERT_EQ(first.result, GoodsSave::Saved);
    EXPECT_EQ(first.receipt, "0126-00001");
    EXPECT_FALSE(first.finished);
    const auto second = receiveGoods(d, goods("60", first.receipt));
    ASSERT_EQ(second.result, GoodsSave::Saved);
    EXPECT_EQ(second.receipt, first.receipt);
    EXPECT_TRUE(second.finished);
    const auto third = receiveGoods(d, goods("1", first.receipt));
    EXPECT_EQ(third.result, GoodsSave::OverReceipt);
    EXPECT_DOUBLE_EQ(third.received, 100);
    EXPECT_DOUBLE_EQ(num(d, "SELECT Masuk FROM PurchaseDetail WHERE ProductID = '0000001'"), 100);
    EXPECT_EQ(d.value("SELECT Finish FROM PurchaseDetail WHERE ProductID = '0000001'").toInt(), 1);
    const auto rows =
        d.query("SELECT Nomor, NoUrut, Quantity, penerima FROM PurchaseMasuk ORDER BY Quantity");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0, 0).toString(), "0126-00001");
    EXPECT_EQ(rows.at(0, 1).toInt(), 1);
    EXPECT_EQ(rows.at(1, 3).toString(), "Budi");
}

TEST(GoodsReceipt, RefusalsWriteNothing) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d);
    d.exec("UPDATE PurchaseDetail SET Masuk = 95 WHERE ProductID = '0000001'");
    auto noReceiver = goods("6");
    noReceiver.receiver.clear(); // also an over-receipt: the receiver is told first
    const std::vector<std::pair<GoodsLine, GoodsSave>> cases{
        {noReceiver, GoodsSave::NoReceiver},
        {goods("6"), GoodsSave::OverReceipt},
        {goods("-5"), GoodsSave::BadQuantity},
        {goods("abc"), GoodsSave::BadQuantity},
        {goods(""), GoodsSave::BadQuantity},
        {goods("99999999999999.99"), GoodsSave::BadQuantity}, // more digits than a figure keeps
        {goods("1", {}, QStringLiteral("0000009")), GoodsSave::LineGone},
    };
    for (const auto& [line, why] : cases)
        EXPECT_EQ(receiveGoods(d, line).result, why) << line.quantity.toStdString();
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM PurchaseMasuk").toInt(), 0);
    EXPECT_DOUBLE_EQ(num(d, "SELECT Masuk FROM PurchaseDetail WHERE ProductID = '0000001'"), 95);
    EXPECT_EQ(receiveGoods(d, goods("5")).result, GoodsSave::Saved);
    EXPECT_EQ(d.value("SELECT Finish FROM PurchaseDetail WHERE ProductID = '0000001'").toInt(), 1);
    // The last counter taken: no sixth digit.
    d.exec("INSERT INTO PurchaseMasuk (Nomor, NoUrut) VALUES ('0126-99999', 99999)");
    EXPECT_EQ(receiveGoods(d, goods("1", {}, QStringLiteral("0000002"))).result, GoodsSave::NumbersUsedUp);
    EXPECT_DOUBLE_EQ(num(d, "SELECT COALESCE(Masuk, 0) FROM PurchaseDetail WHERE ProductID = '0000002'"), 0);
}

TEST(GoodsReceipt, AnItemOnTwoLinesFillsOneAfterTheOther) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d, 10);
    d.exec("INSERT INTO PurchaseDetail (OrderID, ProductID, Unitprice, Quantity) VALUES (?, '0000001', "
           "12000, 5)",
           {kOrder});
    EXPECT_EQ(receiveGoods(d, goods("10")).result, GoodsSave::Saved);
    EXPECT_EQ(receiveGoods(d, goods("5")).result, GoodsSave::Saved);
    EXPECT_EQ(receiveGoods(d, goods("1")).result, GoodsSave::OverReceipt);
    EXPECT_DOUBLE_EQ(num(d, "SELECT SUM(Masuk) FROM PurchaseDetail WHERE ProductID = '0000001'"), 15);
    EXPECT_EQ(d.value("SELECT SUM(Finish) FROM PurchaseDetail WHERE ProductID = '0000001'").toInt(), 2);
}

TEST(GoodsReceipt, ADeleteTakesOnlyTheLinePickedAndOnlyWithoutReceipts) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d, 10);
    // The item twice in the order: the receipt fills the first line, the second has nothing.
    d.exec("INSERT INTO PurchaseDetail (OrderID, ProductID, Unitprice, Quantity) VALUES (?, '0000001', "
           "12000, 5)",
           {kOrder});
    ASSERT_EQ(receiveGoods(d, goods("10")).result, GoodsSave::Saved);
    const auto line = [&](const char* product, double qty) {
        return d.value("SELECT LineID FROM PurchaseDetail WHERE ProductID = ? AND Quantity = ?",
                       {QString::fromLatin1(product), qty});
    };
    const QVariant received = line("0000001", 10), open = line("0000001", 5), other = line("0000002", 500);
    EXPECT_EQ(deleteUnreceivedLine(d, received), LineDelete::HasReceipts);
    EXPECT_TRUE(line("0000001", 5).isValid()) << "the item's other line went in its place";
    EXPECT_EQ(deleteUnreceivedLine(d, other), LineDelete::Deleted);
    EXPECT_EQ(deleteUnreceivedLine(d, other), LineDelete::Gone);
    EXPECT_EQ(deleteUnreceivedLine(d, open), LineDelete::Deleted);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM PurchaseDetail").toInt(), 1);
    EXPECT_DOUBLE_EQ(num(d, "SELECT Masuk FROM PurchaseDetail"), 10);
}

TEST(GoodsReceipt, TwoUsersNeverTakeALinePastItsOrder) {
    testsupport::SharedDb s;
    purchasingtest::seedPurchasing(s.db(), 100);
    std::atomic<int> saved{0}, over{0};
    std::mutex m;
    QStringList numbers;
    const int failed = s.run(4, 10, [&](db::Database& d) {
        const auto out = receiveGoods(d, goods("7"));
        if (out.result == GoodsSave::Saved) {
            ++saved;
            std::lock_guard<std::mutex> g(m);
            numbers << out.receipt;
        }
        if (out.result == GoodsSave::OverReceipt) ++over;
    });
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(saved, 14); // 14 x 7 = 98; a 15th would pass 100
    EXPECT_EQ(over, 26);
    auto& d = s.db();
    EXPECT_DOUBLE_EQ(num(d, "SELECT Masuk FROM PurchaseDetail WHERE ProductID = '0000001'"), 98);
    EXPECT_DOUBLE_EQ(num(d, "SELECT SUM(Quantity) FROM PurchaseMasuk"), 98);
    // Every first line took a number of its own.
    numbers.removeDuplicates();
    EXPECT_EQ(numbers.size(), 14);
    EXPECT_EQ(d.value("SELECT MAX(NoUrut) FROM PurchaseMasuk").toInt(), 14);
}

TEST(MaterialReceipt, TwoUsersGetTwoNumbers) {
    testsupport::SharedDb s;
    purchasingtest::seedPurchasing(s.db());
    const int failed = s.run(4, 5, [&](db::Database& d) {
        ASSERT_EQ(saveMaterialLine(d, material("200001", "1", "2")).result, MaterialSave::Saved);
    });
    EXPECT_EQ(failed, 0);
    auto& d = s.db();
    EXPECT_EQ(d.value("SELECT COUNT(DISTINCT TransID) FROM Material_TRANS").toInt(), 20);
    EXPECT_EQ(d.value("SELECT MAX(TransID) FROM Material_TRANS").toString(), "MTR-IN/150126-020");
    EXPECT_DOUBLE_EQ(num(d, "SELECT IN_kg FROM Material_INV WHERE Kode = '200001'"), 40);
}

TEST(PurchasedGoods, NextItemCodeIsTheNumericHighestPlusOne) {
    TestDb t;
    auto& d = t.db();
    EXPECT_EQ(proposedItemCode(d).value_or("none"), "0000001");
    for (const auto& [stored, next] :
         std::vector<std::pair<const char*, const char*>>{{"0000008", "0000009"},
                                                          {"0000009", "0000010"},
                                                          {"ABCDEFG", "0000010"},
                                                          {"0000099", "0000100"},
                                                          {"0999999", "1000000"}}) {
        d.exec("INSERT INTO INVENT (KD_BARANG) VALUES (?)", {stored});
        EXPECT_EQ(proposedItemCode(d).value_or("none"), next) << stored;
    }
    d.transact([&] { EXPECT_EQ(nextItemCode(d).value_or("none"), "1000000"); });
    d.exec("INSERT INTO INVENT (KD_BARANG) VALUES ('9999999')");
    EXPECT_FALSE(proposedItemCode(d));
    d.transact([&] { EXPECT_FALSE(nextItemCode(d)); });
}

TEST(PurchasedGoods, FeatureKeysNeverRepeatAcrossProductsAndPurchasedGoods) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO SProduct (ProductID, ProductFeatureID) VALUES ('P1', 41)");
    auto draw = [&](const QString& item) {
        qint64 k = 0;
        d.transact([&] {
            k = masterdata::nextProductFeatureId(d);
            d.exec("INSERT INTO INVENT (KD_BARANG, ProductFeatureId) VALUES (?, ?)", {item, k});
        });
        return k;
    };
    EXPECT_EQ(draw("0000001"), 42);
    EXPECT_EQ(draw("0000002"), 43) << "a second purchased good gets a key of its own";
    EXPECT_EQ(masterdata::proposedProductFeatureId(d), 44);
    d.transact([&] { EXPECT_EQ(masterdata::nextProductFeatureId(d), 44) << "and so does the next product"; });
}

TEST(PurchasedGoods, VarianceLowersTheStockInOnePosting) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d);
    Variance v{"0000001",
               kDay,
               QStringLiteral("10"),
               QStringLiteral("2.5"),
               QStringLiteral("Used "),
               QStringLiteral("Dyeing"),
               QStringLiteral("lab trial")};
    EXPECT_EQ(postVariance(d, v), VariancePost::Posted);
    EXPECT_DOUBLE_EQ(num(d, "SELECT Qty FROM INVENT WHERE KD_BARANG = '0000001'"), 7.5);
    v.reason = QStringLiteral("Failed");
    v.quantity = QStringLiteral("-1.5");
    EXPECT_EQ(postVariance(d, v), VariancePost::Posted);
    EXPECT_DOUBLE_EQ(num(d, "SELECT Qty FROM INVENT WHERE KD_BARANG = '0000001'"), 9);
    const auto rows = d.query("SELECT Reason, divisi, QTYAwal FROM PurchaseVariant ORDER BY Qty DESC");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0, 0).toString(), "Used ");
    EXPECT_EQ(rows.at(0, 1).toString(), "Dyeing");
    EXPECT_EQ(rows.at(1, 1).toString(), ""); // only "Used " keeps a division

    auto bad = [&](auto change) {
        Variance b = v;
        change(b);
        return postVariance(d, b);
    };
    EXPECT_EQ(bad([](Variance& b) { b.reason = QString(); }), VariancePost::NoReason);
    EXPECT_EQ(bad([](Variance& b) { b.reason = QStringLiteral("Used"); }), VariancePost::NoReason);
    for (const char* none : {"Pilih Divisi", " ", ""})
        EXPECT_EQ(bad([none](Variance& b) {
                      b.reason = QStringLiteral("Used ");
                      b.division = QLatin1String(none);
                  }),
                  VariancePost::NoDivision)
            << none;
    EXPECT_EQ(bad([](Variance& b) { b.quantity = QStringLiteral("2,5"); }), VariancePost::BadQuantity);
    EXPECT_EQ(bad([](Variance& b) { b.quantity = QStringLiteral("0"); }), VariancePost::BadQuantity);
    EXPECT_EQ(bad([](Variance& b) { b.itemCode = QStringLiteral("0000077"); }), VariancePost::NoItem);
    EXPECT_EQ(d.value("SELECT COUNT(*) FROM PurchaseVariant").toInt(), 2) << "a refused variance left a row";
}

TEST(SupplierDelivery, BooksOnlyToThePickedItem) {
    TestDb t;
    auto& d = t.db();
    purchasingtest::seedPurchasing(d);
    d.exec("INSERT INTO SInventoryItem (InventoryItemID, Description, QuantityOnhand) VALUES ('INV001', "
           "'Rack A', 5)");
    d.exec("INSERT INTO SInventoryItem (InventoryItemID, Description) VALUES ('INV002', 'Rack B')");
    EXPECT_EQ(ordersWithLines(d), QStringList{kOrder});
    EXPECT_EQ(deliveryLines(d, kOrder).size(), 2);
    EXPECT_EQ(deliveryLines(d, "026-00000").size(), 0);
    EXPECT_EQ(inventoryItemOf(inventoryItemChoices(d).value(1)), "INV002");
    EXPECT_EQ(bookDelivery(d, "INV001", "100"), DeliveryBooking::Booked);
    EXPECT_EQ(bookDelivery(d, "INV002", "60"), DeliveryBooking::Booked);
    EXPECT_EQ(bookDelivery(d, "INV001", "12 kg"), DeliveryBooking::BadQuantity);
    EXPECT_EQ(bookDelivery(d, "INV001", "0"), DeliveryBooking::BadQuantity);
    EXPECT_EQ(bookDelivery(d, "", "5"), DeliveryBooking::NoItem);
    EXPECT_EQ(bookDelivery(d, "INV404", "5"), DeliveryBooking::ItemGone);
    EXPECT_DOUBLE_EQ(num(d, "SELECT QuantityOnhand FROM SInventoryItem WHERE InventoryItemID = 'INV001'"),
                     105);
    EXPECT_DOUBLE_EQ(num(d, "SELECT QuantityOnhand FROM SInventoryItem WHERE InventoryItemID = 'INV002'"),
                     60);
}
