/*
 * Sets up the rows the invoicing tests start from and reads them back as plain numbers and text.
 * The customer and products are inserted directly, while the order goes through the sales
 * postings, so its bookings come from the same rules the program uses. The line keys are handed
 * back in the order the lines were given, and tests address lines by that position. The readers
 * run queries without changing anything, so they can stand between two postings.
 */
#pragma once
// A customer with an order under one PO and products with stock, made through
// the order rules; counts and sums to read the results back.
#include "db/Database.h"
#include "sales/OrderPostings.h"

#include <QDateTime>
#include <vector>

namespace invoicingtest {

// Ten days before this is 23 February 2026, the order date addOrder uses and the day inside the
// seeded number SO/260223-001.
inline const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 30, 0));
inline const QString kCust = QStringLiteral("C0001");
inline const QString kPo = QStringLiteral("PO-77");

inline void addCustomer(db::Database& d, const QString& kd, const QString& company, const QString& city) {
    d.exec(QStringLiteral("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Kota, Alamat, Status) "
                          "VALUES ('8', ?, ?, ?, 'Jl. Industri 5', 1)"),
           {kd, company, city});
}

// QuantityInOrder and Keluar start at 0, so whatever a test later finds there was put there by a
// posting.
inline void addProduct(db::Database& d, const QString& id, double stock, const QString& color) {
    d.exec(QStringLiteral(
               "INSERT INTO SProduct (ProductID, Type, Grup, jenis, Panjang, Color, Quantity, "
               "QuantityInOrder, Keluar, Berat, Note) VALUES (?, 1, 'FINE', 'TKT', '5000', ?, ?, 0, 0, "
               "250, 'Reset')"),
           {id, color, stock});
}

inline std::vector<qint64> addOrder(db::Database& d, const QString& orderId, const QString& po,
                                    const QString& kd, const std::vector<std::pair<QString, double>>& lines) {
    sales::HeaderInput h;
    h.orderId = orderId;
    h.po = po;
    h.kdCust = kd;
    h.divisi = QStringLiteral("A1");
    h.orderDate = kNow.addDays(-10);
    sales::saveOrderHeader(d, h, {QStringLiteral("sales1"), kNow.addDays(-10)});
    std::vector<qint64> ids;
    for (const auto& [product, qty] : lines) {
        sales::LineInput l;
        l.orderId = orderId;
        l.po = po;
        l.productId = product;
        l.quantity = qty;
        l.estDeliveryDate = kNow.date();
        ids.push_back(sales::addOrderLine(d, l).orderItemSeqId);
    }
    return ids;
}

// P1 stock 500, P2 stock 0, P3 stock 200; PO-77 orders 100 of P1, 40 of P2, 60 of P3.
inline std::vector<qint64> seed(db::Database& d) {
    addCustomer(d, kCust, QStringLiteral("PT Benang Jaya"), QStringLiteral("Bandung"));
    addProduct(d, QStringLiteral("P1"), 500, QStringLiteral("RED01"));
    addProduct(d, QStringLiteral("P2"), 0, QStringLiteral("BLU07"));
    addProduct(d, QStringLiteral("P3"), 200, QStringLiteral("GRN02"));
    return addOrder(d, QStringLiteral("SO/260223-001"), kPo, kCust,
                    {{QStringLiteral("P1"), 100}, {QStringLiteral("P2"), 40}, {QStringLiteral("P3"), 60}});
}

// A missing row or a NULL also reads as 0 here, so an expected 0 does not prove that the row
// exists.
inline double num(db::Database& d, const QString& sql, const db::Params& p = {}) {
    return d.value(sql, p).toDouble();
}
// A table name cannot be bound as a parameter, so it is joined into the statement; pass a fixed
// name.
inline int count(db::Database& d, const QString& table) {
    return d.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}
// Every stock column of every product, to see that nothing moved.
inline QString stockPicture(db::Database& d) {
    // The fixed row order lets two pictures be compared as plain strings.
    const db::Result r =
        d.query(QStringLiteral("SELECT ProductID, Quantity, QuantityInOrder, Keluar FROM SProduct "
                               "ORDER BY ProductID"));
    QString s;
    for (int i = 0; i < r.size(); ++i)
        s += QStringLiteral("%1:%2/%3/%4 ")
                 .arg(r.at(i, 0).toString(), r.at(i, 1).toString(), r.at(i, 2).toString(),
                      r.at(i, 3).toString());
    return s;
}

} // namespace invoicingtest
