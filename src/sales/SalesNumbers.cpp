#include "sales/SalesNumbers.h"

#include "util/DateKeys.h"
#include "util/Numbers.h"

#include <algorithm>

namespace sales {

namespace {
void requirePosting(db::Database& db, const char* what) {
    if (!db.inTransaction())
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("A %1 was asked for outside a posting").arg(QLatin1String(what)));
}
} // namespace

QString salesOrderPrefix(const QString& divisionLevel) {
    return util::leadingNumber(divisionLevel) == 1 ? QStringLiteral("EXP/") : QStringLiteral("SO/");
}

db::NumberSeries salesOrderSeries(const QString& divisionLevel, const QDate& day) {
    return {QStringLiteral("SOrder"),
            QStringLiteral("OrderID"),
            salesOrderPrefix(divisionLevel) + util::yymmdd(day) + QLatin1Char('-'),
            3,
            {},
            {}};
}

QString proposedSalesOrderNumber(db::Database& db, const QString& divisionLevel, const QDate& day) {
    return db::NumberAllocator::proposed(db, salesOrderSeries(divisionLevel, day));
}

QString nextSalesOrderNumber(db::Database& db, const QString& divisionLevel, const QDate& day) {
    return db::NumberAllocator::next(db, salesOrderSeries(divisionLevel, day));
}

qint64 nextOrgId(db::Database& db) {
    return nextOrgId(db, QStringLiteral("SOrganization"));
}

qint64 nextOrgId(db::Database& db, const QString& table) {
    const db::NumberSeries s{table, QStringLiteral("OrgID"), {}, 0, {}, {}};
    const qint64 n = db::NumberAllocator::nextValue(db, s); // takes the series' lock
    // The series starts at 0: "highest plus one" on an empty table.
    if (n == 1 && !db.value(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(table)).isValid()) return 0;
    return n;
}

qint64 nextOrderLineNumber(db::Database& db) {
    requirePosting(db, "line number");
    if (db.isSQLite()) {
        // One writer at a time: the counter row, the highest line number used
        // (the invoicing screen numbers its lines in the same column as its
        // highest plus one) and the new count, statement by statement.
        if (db.exec(QStringLiteral("UPDATE AutoNum SET OrderItemSeqID = COALESCE(OrderItemSeqID, 0)")) == 0)
            db.exec(QStringLiteral("INSERT INTO AutoNum (OrderItemSeqID) VALUES (0)"));
        const qint64 counter = db.value(QStringLiteral("SELECT MAX(OrderItemSeqID) FROM AutoNum")).toLongLong();
        const qint64 used = db.value(QStringLiteral("SELECT MAX(ProductFeatureId) FROM SOrderItem")).toLongLong();
        const qint64 n = std::max(counter, used) + 1;
        db.exec(QStringLiteral("UPDATE AutoNum SET OrderItemSeqID = ?"), {n});
        return n;
    }
    // On a server each statement is a round trip: one statement updates the
    // counter row (holding it for the rest of the posting) to the higher of
    // itself and the highest line number used, plus one. A second user's
    // update waits for the row and then counts on from the first user's value.
    const QString next = QStringLiteral(
        "UPDATE AutoNum SET OrderItemSeqID = GREATEST(COALESCE(OrderItemSeqID, 0), "
        "COALESCE((SELECT MAX(ProductFeatureId) FROM SOrderItem), 0)) + 1 RETURNING OrderItemSeqID");
    db::Result r = db.query(next);
    if (r.empty()) {
        db.exec(QStringLiteral("INSERT INTO AutoNum (OrderItemSeqID) VALUES (0)"));
        r = db.query(next);
    }
    qint64 n = 0;
    for (int i = 0; i < r.size(); ++i)
        n = std::max(n, r.at(i, 0).toLongLong());
    return n;
}

} // namespace sales
