#pragma once
// Inventory items as the update, status and item windows read and write them.
#include "db/Database.h"

#include <QDate>
#include <QStringList>
#include <optional>

namespace inventory {

// What the update window shows of an item.
struct ItemDetails {
    QVariant description, serialNumber, quantityOnHand, containerId, reorderQty, safetyStock;
    QVariant facility; // the Description of the item's facility, null when it has none
};
std::optional<ItemDetails> inventoryItem(db::Database& db, const QString& itemId);

// The status types' descriptions, in the table's order.
QStringList statusDescriptions(db::Database& db);
std::optional<QString> statusIdOf(db::Database& db, const QString& description);
// An item's one status row: added the first time, overwritten afterwards. An
// item another user removed since it was picked gets none: throws
// db::RowChangedMeanwhile, and nothing is written.
void setItemStatus(db::Database& db, const QString& itemId, const QString& statusId, const QDate& date);

// Which navigation buttons of the item window can move (the rest are greyed out).
struct NavigatorState {
    bool first = false, previous = false, next = false, last = false;
    bool operator==(const NavigatorState&) const = default;
};
// rows: the rows of the record set; position: the current row (-1 before the
// first, rows after the last).
NavigatorState navigatorState(int rows, int position);

} // namespace inventory
