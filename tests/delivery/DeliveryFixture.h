#pragma once
// A customer with an order of three lines under one PO, the products with
// stock at both sites, made through the order rules.
#include "db/Database.h"
#include "sales/OrderPostings.h"

#include <QDateTime>
#include <vector>

namespace deliverytest {

inline const QDateTime kNow(QDate(2026, 3, 5), QTime(9, 30, 0));
inline const QString kCust = QStringLiteral("C0001");
inline const QString kPo = QStringLiteral("PO-77");

inline void addCustomer(db::Database& d, const QString& kd, const QString& company, const QString& city) {
    d.exec(QStringLiteral("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Kota, Alamat, Status) "
                          "VALUES ('8', ?, ?, ?, 'Jl. Industri 5', 1)"),
           {kd, company, city});
}

inline void addProduct(db::Database& d, const QString& id, double stock, double secondSite,
                       const QString& color) {
    d.exec(QStringLiteral(
               "INSERT INTO SProduct (ProductID, Type, Grup, jenis, Panjang, Color, Quantity, StokSmg, "
               "QuantityInOrder, Keluar, StokSmg_Keluar, Note) VALUES (?, 1, 'FINE', 'TKT', '5000', ?, ?, "
               "?, 0, 0, 0, 'Reset')"),
           {id, color, stock, secondSite});
}

// An order of the customer for the PO with one line per (product, quantity); the line keys.
inline std::vector<qint64> addOrder(db::Database& d, const QString& orderId, const QString& po,
                                    const QString& kd, const std::vector<std::pair<QString, double>>& lines,
                                    const QString& divisi = QStringLiteral("A1")) {
    sales::HeaderInput h;
    h.orderId = orderId;
    h.po = po;
    h.kdCust = kd;
    h.divisi = divisi;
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

// Three products (P1 stock 500, P2 stock 30, P3 stock 200; second site 100 each)
// and PO-77 ordering 100 of P1, 40 of P2 and 60 of P3.
inline std::vector<qint64> seed(db::Database& d) {
    addCustomer(d, kCust, QStringLiteral("PT Benang Jaya"), QStringLiteral("Bandung"));
    addProduct(d, QStringLiteral("P1"), 500, 100, QStringLiteral("RED01"));
    addProduct(d, QStringLiteral("P2"), 30, 100, QStringLiteral("BLU07"));
    addProduct(d, QStringLiteral("P3"), 200, 100, QStringLiteral("GRN02"));
    return addOrder(d, QStringLiteral("SO/260223-001"), kPo, kCust,
                    {{QStringLiteral("P1"), 100}, {QStringLiteral("P2"), 40}, {QStringLiteral("P3"), 60}});
}

inline double num(db::Database& d, const QString& sql, const db::Params& p = {}) {
    return d.value(sql, p).toDouble();
}
inline double product(db::Database& d, const QString& column, const QString& id) {
    return num(d, QStringLiteral("SELECT COALESCE(%1, 0) FROM SProduct WHERE ProductID = ?").arg(column),
               {id});
}
inline int count(db::Database& d, const QString& table) {
    return d.value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
}

} // namespace deliverytest
