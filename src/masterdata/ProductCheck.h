#pragma once
// What the product check windows show of a product: its attributes, the open
// work efforts producing it, the quantity still open on its "SO/" order lines,
// and, for the older check, the inventory item of its part.
#include "db/Database.h"

#include <optional>
#include <vector>

namespace masterdata {

// The product's row: ProductID, Name, jenis, Panjang, Satuan, Color, Coun,
// Quantity, QuantityInOrder, Note, ConID, Grup, EksIm. Nothing when no product has the code.
std::optional<db::Result> checkedProduct(db::Database& db, const QString& productId);

struct OpenWorkEffort {
    QString workEffortId;
    double qtyToProduce = 0;
};
// The open work efforts (Finish 0) producing the product, with their planned cones.
std::vector<OpenWorkEffort> openWorkEfforts(db::Database& db, const QString& productId);
// The quantity ordered and not delivered on the open lines (Status 0) of the
// product on orders numbered "SO/...".
double openOrderQuantity(db::Database& db, const QString& productId);

// The older check: the first inventory item (with a status) of the product's
// part: ProductID, PartID, part Name, part Type, InventoryItemID, QuantityOnHand,
// SerialNumber, status DateTime, status Description, product Name, QuantityOrders.
std::optional<db::Result> productInventory(db::Database& db, const QString& productId);

} // namespace masterdata
