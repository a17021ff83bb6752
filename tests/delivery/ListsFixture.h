#pragma once
// Customers, products, open order lines and D.O lines for the tests of the
// D.O lists, box counts and the shipping list. D.O rows go straight into the
// tables, as the posting would leave them.
#include "db/Database.h"

#include <QDateTime>

namespace deliverytest {

inline qint64 addCustomer(db::Database& d, const QString& kd, const QString& company) {
    return d.insertReturningId(
        QStringLiteral("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Alamat, Kota) "
                       "VALUES ('8', ?, ?, 'Jl. Industri 7', 'Bandung')"),
        {kd, company}, QStringLiteral("PersonID"));
}

inline void addProduct(db::Database& d, const QString& id, const QString& conId, const QString& color,
                       double stock = 0) {
    static qint64 feature = 5000;
    d.exec(QStringLiteral(
               "INSERT INTO SProduct (ProductID, ProductFeatureID, Type, Name, jenis, Panjang, ConID, "
               "Color, Quantity) VALUES (?, ?, 1, ?, 'TKT', '5000', ?, ?, ?)"),
           {id, ++feature, QStringLiteral("Thread ") + id, conId, color, stock});
}

// A D.O line; the header is added with the first line of a number. Returns the line's No.
inline qint64 addDoLine(db::Database& d, const QString& doId, const QString& kdCust, const QString& product,
                        double qty, const QDateTime& posted, const QString& po = QStringLiteral("PO-1")) {
    if (!d.value(QStringLiteral("SELECT 1 FROM SOrderDeliverable WHERE DeliverableID = ?"), {doId}).isValid())
        d.exec(QStringLiteral("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) "
                              "VALUES (?, ?, ?)"),
               {doId, po, posted});
    return d.insertReturningId(
        QStringLiteral("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, "
                       "KD_Cust, ProductID, Quantity, TglCetak, Unitprice) "
                       "VALUES (?, ?, ?, ?, ?, ?, 'DOM')"),
        {doId, po, kdCust, product, qty, posted}, QStringLiteral("No"));
}

// An order header of the customer; the link row SOrganization as the order window writes it.
inline void addOrder(db::Database& d, const QString& orderId, qint64 personId, const QDate& orderDate) {
    static qint64 org = 100;
    ++org;
    d.exec(QStringLiteral("INSERT INTO SOrganization (OrgID, PersonID) VALUES (?, ?)"), {org, personId});
    d.exec(QStringLiteral("INSERT INTO SOrder (OrderID, PO, OrderDate, OrgID) VALUES (?, ?, ?, ?)"),
           {orderId, orderId, QDateTime(orderDate, QTime(0, 0)), org});
}

inline qint64 addOrderLine(db::Database& d, const QString& orderId, const QString& po, const QString& product,
                           double qty, double delivered, const QDate& due, int status = 0) {
    static qint64 feature = 90000;
    return d.insertReturningId(
        QStringLiteral("INSERT INTO SOrderItem (OrderID, ProductID, ProductFeatureId, Quantity, Ndeliver, "
                       "EstDeliveryDate, CorespondingPoid, Status) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {orderId, product, ++feature, qty, delivered, QDateTime(due, QTime(0, 0)), po, status},
        QStringLiteral("OrderItemSeqID"));
}

} // namespace deliverytest
