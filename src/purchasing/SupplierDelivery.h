#pragma once
// The supplier delivery check: a purchase-order line's delivered quantity
// booked onto an inventory item the user picks.
//
// A purchase-order line names no inventory item, so the check books only to the
// item chosen in the dialog. Nor does it name a sales-order line: a purchase
// buys goods, not a customer's thread, so the check closes no sales-order line.
#include "db/Database.h"

#include <QStringList>

namespace purchasing {

// At most 100 lines, of one order or (empty) of any: OrderID, ProductID,
// Unitprice, Quantity, Discount, PPN, Masuk, Finish, LineID (the line's key).
db::Result deliveryLines(db::Database& db, const QString& orderId);
// The orders that have lines, in order.
QStringList ordersWithLines(db::Database& db);
// "InventoryItemID - Description" of every inventory item, for the pick list.
QStringList inventoryItemChoices(db::Database& db);
// The item ID of a pick-list entry.
QString inventoryItemOf(const QString& choice);

enum class DeliveryBooking { Booked, NoItem, BadQuantity, ItemGone };
// Raises the item's quantity on hand by the delivered quantity (a number above 0),
// as one relative update. It writes nothing else.
DeliveryBooking bookDelivery(db::Database& db, const QString& inventoryItemId, const QString& quantity);

} // namespace purchasing
