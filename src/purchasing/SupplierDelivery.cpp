#include "purchasing/SupplierDelivery.h"

#include "util/Numbers.h"

namespace purchasing {

db::Result deliveryLines(db::Database& db, const QString& orderId) {
    const QString cols =
        QStringLiteral("SELECT OrderID, ProductID, Unitprice, Quantity, Discount, PPN, Masuk, Finish, LineID "
                       "FROM PurchaseDetail ");
    if (orderId.isEmpty()) return db.query(cols + QStringLiteral("ORDER BY OrderID, ProductID LIMIT 100"));
    return db.query(cols + QStringLiteral("WHERE OrderID = ? ORDER BY ProductID LIMIT 100"), {orderId});
}

QStringList ordersWithLines(db::Database& db) {
    QStringList out;
    db::Cursor c =
        db.cursor(QStringLiteral("SELECT OrderID FROM PurchaseDetail GROUP BY OrderID ORDER BY OrderID"));
    while (c.next())
        out << c.text(0);
    return out;
}

QStringList inventoryItemChoices(db::Database& db) {
    QStringList out;
    db::Cursor c = db.cursor(
        QStringLiteral("SELECT InventoryItemID, Description FROM SInventoryItem ORDER BY InventoryItemID"));
    while (c.next())
        out << c.text(0) + QStringLiteral(" - ") + c.text(1);
    return out;
}

QString inventoryItemOf(const QString& choice) {
    return choice.section(QStringLiteral(" - "), 0, 0).trimmed();
}

DeliveryBooking bookDelivery(db::Database& db, const QString& inventoryItemId, const QString& quantity) {
    if (inventoryItemId.isEmpty()) return DeliveryBooking::NoItem;
    const auto q = util::readQuantity(quantity);
    if (!q || *q <= 0) return DeliveryBooking::BadQuantity;
    const int n =
        db.exec(QStringLiteral("UPDATE SInventoryItem SET QuantityOnhand = %1 WHERE InventoryItemID = ?")
                    .arg(db.roundedQuantity(QStringLiteral("COALESCE(QuantityOnhand, 0) + ?"))),
                {*q, inventoryItemId});
    return n == 1 ? DeliveryBooking::Booked : DeliveryBooking::ItemGone;
}

} // namespace purchasing
