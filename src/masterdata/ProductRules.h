#pragma once
// The checks and values of the thread-product master window.
#include "db/Database.h"

#include <QString>
#include <optional>

namespace masterdata {

// What the colour-description box shows until a colour is chosen.
inline const QString kNoColourDescription = QStringLiteral("-= Col Desc =-");
// The colour descriptions the window offers (any typed text is taken as well).
QStringList colourDescriptions();

// A save needs a colour description.
bool colourDescriptionMissing(const QString& warna);

enum class NewProductCheck {
    Ok,
    Exists,   // a thread product already has the ID
    TooShort, // fewer than 8 characters
};
// The checks of a new thread product's ID, in the order the window makes them.
NewProductCheck checkNewProductId(db::Database& db, const QString& productId);

// The bonded-zone item code of a new thread product: "101026" for 50/3 and
// "101027" for 60/2 of group FINE-U, otherwise the item code the general code
// list gives the thread type. Nothing when the thread type is not a thread
// product's type there.
std::optional<QString> kodeVur(db::Database& db, const QString& jenis, const QString& group);

// The label colour of a new product: the label-colour box, or the colour code when it is empty.
QString labelColour(const QString& lblCol, const QString& colour);

// The product windows move through the thread products (Type 1) in key order.
enum class ProductMove { First, Previous, Next, Last };
struct ProductQuery {
    QString sql;
    db::Params params;
};
// The row a move reaches from the product `currentId`.
ProductQuery threadProductMove(ProductMove move, const QString& currentId);
// Find in the product windows: a product of any type by the ID as typed, and
// every product when none has it.
inline const QString kProductByIdSql = QStringLiteral("SELECT * FROM SProduct WHERE ProductID = ?");
inline const QString kAllProductsSql = QStringLiteral("SELECT * FROM SProduct ORDER BY ProductID");

// The product masters' stock boxes, by position in SProduct's rows: the stock
// (Quantity) and the quantity on order (QuantityInOrder, shown only). Neither
// is written with the row: the typed stock goes through the stock book.
inline constexpr int kQuantityPosition = 23;
inline constexpr int kQuantityInOrderPosition = 24;
// Books the stock typed in a product master, inside the save's posting, when
// it differs from the stock the window read (`read` null for a new product).
// An empty box is no stock: 0.
void bookTypedStock(db::Database& db, const QString& productId, const QVariant& typed, const QVariant& read);

// "Local", "Export", "Import" for "0", "1", "2"; empty for any other text.
QString eksImCaption(const QString& status);

} // namespace masterdata
