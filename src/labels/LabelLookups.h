#pragma once
// What the label entry windows read outside the label database: the product of
// a production number (EDITWE and produk, on the named connections
// "production" and "product"), and the product of an inspection-stage work
// effort with its thread code and label colour (main database). Read only.
#include "db/Connections.h"
#include "db/Database.h"

#include <QString>
#include <optional>

namespace labels {

inline const QString kProductionConnection = QStringLiteral("production"); // EDITWE
inline const QString kProductConnection = QStringLiteral("product");       // produk

struct ProductionProduct {
    enum class Outcome { Found, NoProductionNumber, NoProduct, Unreachable };
    Outcome outcome = Outcome::Unreachable;
    QString productId, conId, color, colPalma;
    std::optional<int> eksim; // market: 0 home, 1 (or more) export; nothing when empty
    QString error;            // Unreachable: why, for the user
};

// The production number with its surrounding blanks removed, bound as a value.
ProductionProduct lookupProductionNumber(db::Connections& connections, const QString& productionNumber);

// The message shown when the production or product database cannot be used.
QString unreachableMessage(const QString& error);

// "C" or "c" and five digits: the parent "W" and the last five characters.
// Nothing when the id does not begin with C.
std::optional<QString> parentWorkEffort(const QString& typedId);
// The product the work effort makes (SWorkEffortInventoryProduced).
std::optional<QString> workEffortProduct(db::Database& db, const QString& parentId);
struct ProductThread {
    QString conId, colPalma;
};
std::optional<ProductThread> productThread(db::Database& db, const QString& productId);

} // namespace labels
