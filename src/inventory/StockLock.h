#pragma once
// The stock-edit lock (SProduct.PassKey) of a whole group of products at once.
#include "db/Database.h"

#include <optional>

namespace inventory {

enum class LockScope {
    All,    // every product, whatever its type or EksIm
    Lokal,  // EksIm 0
    Export, // EksIm 1
};

// The scope named exactly "All", "Lokal" or "Export"; nothing for other text.
std::optional<LockScope> lockScope(const QString& text);
// The products of the scope.
qint64 countInScope(db::Database& db, LockScope scope);
// PassKey := 1 (lock) or 0 (unlock) on every product of the scope, in one
// statement: all of them or none. Returns the products changed.
qint64 setStockLock(db::Database& db, LockScope scope, bool lock);

} // namespace inventory
