/*
 * Turns a scope's text into a LockScope and the scope into a WHERE clause on SProduct. The count
 * and the update take that clause from the same function, so they address the same set of
 * products.
 */
#include "inventory/StockLock.h"

namespace inventory {

namespace {
QString scopeCondition(LockScope scope) {
    switch (scope) {
    case LockScope::Lokal:
        return QStringLiteral(" WHERE EksIm = 0");
    case LockScope::Export:
        return QStringLiteral(" WHERE EksIm = 1");
    case LockScope::All:
        // All adds no condition, so the statement also reaches rows whose EksIm is null or some
        // other number.
        break;
    }
    return {};
}
} // namespace

std::optional<LockScope> lockScope(const QString& text) {
    if (text == QLatin1String("All")) return LockScope::All;
    if (text == QLatin1String("Lokal")) return LockScope::Lokal;
    if (text == QLatin1String("Export")) return LockScope::Export;
    return std::nullopt;
}

qint64 countInScope(db::Database& db, LockScope scope) {
    return db.value(QStringLiteral("SELECT COUNT(*) FROM SProduct") + scopeCondition(scope)).toLongLong();
}

qint64 setStockLock(db::Database& db, LockScope scope, bool lock) {
    return db.transact([&] {
        return qint64(db.exec(QStringLiteral("UPDATE SProduct SET PassKey = ?") + scopeCondition(scope),
                              {lock ? 1 : 0}));
    });
}

} // namespace inventory
