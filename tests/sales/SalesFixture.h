/*
 * Fills a test database with the least that order tests need, writing rows by direct SQL and
 * reading back single figures to check. A test calls seed once on an empty database, then adds
 * orders of its own, and may add delivery lines for their POs. The constants name the seeded
 * customer and products, and kNow is the fixed time that delivery lines take by default.
 */
#pragma once
// A customer, three products and the rows the order tests post against.
#include "db/Database.h"

#include <QDateTime>

namespace salestest {

inline const QDateTime kNow(QDate(2026, 1, 15), QTime(14, 35, 0));
inline const QString kCust = QStringLiteral("C0001");
inline const QString kProdA = QStringLiteral("BNG00001");
inline const QString kProdB = QStringLiteral("BNG00002");
inline const QString kProdC = QStringLiteral("BNG00003");

inline qint64 addCustomer(db::Database& d, const QString& kd, const QString& company, int status = 1,
                          const QString& area = QStringLiteral("01")) {
    return d.insertReturningId(
        QStringLiteral("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Status, Kd_Wil) "
                       "VALUES ('8', ?, ?, ?, ?)"),
        {kd, company, status, area}, QStringLiteral("PersonID"));
}

// The counter runs on through the whole program, so no two products share a feature number and no
// test should expect a certain one. The statement binds stock before inOrder, the reverse of the
// parameters.
inline void addProduct(db::Database& d, const QString& id, double inOrder = 0, double stock = 500) {
    static qint64 feature = 1000;
    d.exec(QStringLiteral(
               "INSERT INTO SProduct (ProductID, ProductFeatureID, Name, jenis, Panjang, Color, Quantity, "
               "QuantityInOrder) VALUES (?, ?, ?, 'TKT', '5000', 'RED', ?, ?)"),
           {id, ++feature, QStringLiteral("Thread ") + id, stock, inOrder});
}

// Gives 0 for an unknown product as well as for one with nothing on order.
inline double inOrder(db::Database& d, const QString& product) {
    return d.value(QStringLiteral("SELECT QuantityInOrder FROM SProduct WHERE ProductID = ?"), {product})
        .toDouble();
}

inline int count(db::Database& d, const QString& table) {
    return d.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

inline void seed(db::Database& d) {
    addCustomer(d, kCust, QStringLiteral("PT Benang Jaya"));
    addProduct(d, kProdA);
    addProduct(d, kProdB);
    addProduct(d, kProdC);
}

// A delivery order line of the PO and product, as the delivery posting writes it.
inline void addDeliveryLine(db::Database& d, const QString& doId, const QString& po, const QString& product,
                            double qty, const QDateTime& printed = kNow) {
    d.exec(QStringLiteral(
               "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, "
               "Quantity, TglCetak) VALUES (?, ?, ?, ?, ?, ?)"),
           {doId, po, kCust, product, qty, printed});
    // The D.O. header is written once: a second line under the same number adds only its detail
    // row, and the header keeps the first PO and date.
    if (!d.value(QStringLiteral("SELECT 1 FROM SOrderDeliverable WHERE DeliverableID = ?"), {doId}).isValid())
        d.exec(QStringLiteral("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) "
                              "VALUES (?, ?, ?)"),
               {doId, po, printed});
}

} // namespace salestest
