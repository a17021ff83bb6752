#include "inventory/InventoryItems.h"
#include "db/RowAsRead.h"

namespace inventory {

std::optional<ItemDetails> inventoryItem(db::Database& db, const QString& itemId) {
    const db::Result r = db.query(
        QStringLiteral("SELECT i.Description, i.SerialNumber, i.QuantityOnhand, i.ContainerID, i.ReorderQty, "
                       "i.SafetyStock, f.Description FROM SInventoryItem i "
                       "LEFT JOIN SFacility f ON f.FacilityID = i.FacilityID WHERE i.InventoryItemID = ?"),
        {itemId});
    if (r.empty()) return std::nullopt;
    return ItemDetails{r.at(0, 0), r.at(0, 1), r.at(0, 2), r.at(0, 3), r.at(0, 4), r.at(0, 5), r.at(0, 6)};
}

QStringList statusDescriptions(db::Database& db) {
    const db::Result r = db.query(QStringLiteral("SELECT Description FROM SInventoryItemStatusType"));
    QStringList out;
    for (int i = 0; i < r.size(); ++i)
        out << r.at(i, 0).toString();
    return out;
}

std::optional<QString> statusIdOf(db::Database& db, const QString& description) {
    const QVariant v = db.value(QStringLiteral("SELECT InventoryItemStatusID FROM SInventoryItemStatusType "
                                               "WHERE Description = ? ORDER BY InventoryItemStatusID"),
                                {description});
    if (!v.isValid()) return std::nullopt;
    return v.toString();
}

void setItemStatus(db::Database& db, const QString& itemId, const QString& statusId, const QDate& date) {
    db.transact([&] {
        db::lockForChange(db, QStringLiteral("SInventoryItem"), QStringLiteral("InventoryItemID"), itemId);
        if (!db.value(QStringLiteral("SELECT 1 FROM SInventoryItem WHERE InventoryItemID = ?"), {itemId})
                 .isValid())
            throw db::RowChangedMeanwhile(QStringLiteral("SInventoryItem"), true);
        if (db.exec(QStringLiteral("UPDATE SInventoryItemStatus SET InventoryItemStatusID = ?, DateTime = ? "
                                   "WHERE InventoryItemID = ?"),
                    {statusId, date, itemId}) == 0)
            db.exec(
                QStringLiteral("INSERT INTO SInventoryItemStatus (InventoryItemID, InventoryItemStatusID, "
                               "DateTime) VALUES (?, ?, ?)"),
                {itemId, statusId, date});
    });
}

NavigatorState navigatorState(int rows, int position) {
    if (rows <= 1) return {};
    if (position == 0) return {false, false, true, true};
    if (position != rows - 1) return {true, true, true, true};
    return {true, true, false, false};
}

} // namespace inventory
