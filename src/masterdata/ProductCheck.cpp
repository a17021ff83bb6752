/*
 * Reads the figures for checking one product, each function running a single query by ProductID
 * and changing nothing. The functions share no state and can be called in any order. The two that
 * return a whole row give nullopt when none is found, whereas the work-effort list comes back
 * empty and the open quantity comes back as 0.
 */
#include "masterdata/ProductCheck.h"

namespace masterdata {

std::optional<db::Result> checkedProduct(db::Database& db, const QString& productId) {
    db::Result r = db.query(
        QStringLiteral(
            "SELECT ProductID, Name, jenis, Panjang, Satuan, Color, Coun, Quantity, QuantityInOrder, "
            "Note, ConID, Grup, EksIm FROM SProduct WHERE ProductID = ?"),
        {productId});
    // ProductID is the primary key, so there is one row or none.
    if (r.empty()) return std::nullopt;
    return r;
}

std::vector<OpenWorkEffort> openWorkEfforts(db::Database& db, const QString& productId) {
    const db::Result r =
        db.query(QStringLiteral("SELECT a.WorkEffortID, b.QtyToProduce FROM SWorkEffortInventoryProduced a "
                                "INNER JOIN SWorkEffort b ON a.WorkEffortID = b.WorkEffortID "
                                "WHERE b.Finish = 0 AND a.ProductID = ? ORDER BY a.WorkEffortID"),
                 {productId});
    std::vector<OpenWorkEffort> out;
    // Indexes 0 and 1 follow the SELECT order above, so a change to that list must be made here
    // too.
    for (int i = 0; i < r.size(); ++i)
        out.push_back({r.at(i, 0).toString(), r.at(i, 1).toDouble()});
    return out;
}

// NULL counts as 0 on either side of the subtraction. A line of 100 with no delivery recorded and
// one of 50 with 20 delivered give 100 + 30 = 130. A line delivered beyond its quantity lowers the
// total.
double openOrderQuantity(db::Database& db, const QString& productId) {
    return db
        .value(QStringLiteral(
                   "SELECT %1 FROM SOrderItem WHERE OrderID LIKE 'SO/%' AND ProductID = ? AND Status = 0")
                   .arg(db.roundedQuantity(
                       QStringLiteral("SUM(COALESCE(Quantity, 0) - COALESCE(NDeliver, 0))"))),
               {productId})
        .toDouble();
}

// All joins are inner, so a product whose part, inventory item or item status is absent gives
// nullopt. With several items, the one with the lowest InventoryItemID is taken.
std::optional<db::Result> productInventory(db::Database& db, const QString& productId) {
    db::Result r = db.query(
        QStringLiteral(
            "SELECT SProduct.ProductID, SPart.PartID, SPart.Name, SPart.Type, "
            "SInventoryItem.InventoryItemID, "
            "SInventoryItem.QuantityOnHand, SInventoryItem.SerialNumber, SInventoryItemStatus.DateTime, "
            "SInventoryItemStatusType.Description, SProduct.Name AS ProductName, "
            "SInventoryItem.QuantityOrders "
            "FROM SInventoryItemStatusType INNER JOIN (((SPart INNER JOIN SProduct ON SPart.PartID = "
            "SProduct.PartID) "
            "INNER JOIN SInventoryItem ON SPart.PartID = SInventoryItem.PartID) "
            "INNER JOIN SInventoryItemStatus ON SInventoryItem.InventoryItemID = "
            "SInventoryItemStatus.InventoryItemID) "
            "ON SInventoryItemStatusType.InventoryItemStatusID = SInventoryItemStatus.InventoryItemStatusID "
            "WHERE SProduct.ProductID = ? ORDER BY SInventoryItem.InventoryItemID LIMIT 1"),
        {productId});
    if (r.empty()) return std::nullopt;
    return r;
}

} // namespace masterdata
