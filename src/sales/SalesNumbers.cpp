#include "sales/SalesNumbers.h"

#include "util/DateKeys.h"
#include "util/Numbers.h"

#include <algorithm>
#include <stdexcept>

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

namespace {
// PostgreSQL: the counter row updated (and so held for the rest of the posting)
// to the higher of itself and the highest line number used, plus one. A second
// user's update waits for the row and then counts on from the first user's value.
const QString kNextLineNumber = QStringLiteral(
    "UPDATE AutoNum SET OrderItemSeqID = GREATEST(COALESCE(OrderItemSeqID, 0), "
    "COALESCE((SELECT MAX(ProductFeatureId) FROM SOrderItem), 0)) + 1 RETURNING OrderItemSeqID");

// The counter row, for a database that has none yet.
void addCounterRow(db::Database& db) {
    db.exec(QStringLiteral("INSERT INTO AutoNum (OrderItemSeqID) VALUES (0)"));
}
} // namespace

qint64 nextOrderLineNumber(db::Database& db) {
    requirePosting(db, "line number");
    if (db.isSQLite()) {
        // One writer at a time: the counter row, the highest line number used
        // (the invoicing screen numbers its lines in the same column as its
        // highest plus one) and the new count, statement by statement.
        if (db.exec(QStringLiteral("UPDATE AutoNum SET OrderItemSeqID = COALESCE(OrderItemSeqID, 0)")) == 0)
            addCounterRow(db);
        const qint64 counter =
            db.value(QStringLiteral("SELECT MAX(OrderItemSeqID) FROM AutoNum")).toLongLong();
        const qint64 used =
            db.value(QStringLiteral("SELECT MAX(ProductFeatureId) FROM SOrderItem")).toLongLong();
        const qint64 n = std::max(counter, used) + 1;
        db.exec(QStringLiteral("UPDATE AutoNum SET OrderItemSeqID = ?"), {n});
        return n;
    }
    // On a server each statement is a round trip: one statement.
    db::Result r = db.query(kNextLineNumber);
    if (r.empty()) {
        addCounterRow(db);
        r = db.query(kNextLineNumber);
    }
    qint64 n = 0;
    for (int i = 0; i < r.size(); ++i)
        n = std::max(n, r.at(i, 0).toLongLong());
    return n;
}

qint64 numberOrderLineLast(db::Database& db, qint64 orderItemSeqId) {
    requirePosting(db, "line number");
    static const QString sql = QStringLiteral("WITH n AS (%1) UPDATE SOrderItem SET ProductFeatureId = "
                                              "(SELECT MAX(OrderItemSeqID) FROM n) WHERE OrderItemSeqID = ? "
                                              "RETURNING ProductFeatureId")
                                   .arg(kNextLineNumber);
    QVariant n = db.value(sql, {orderItemSeqId});
    if (!n.isValid()) throw std::logic_error("The order line to number is not there");
    if (n.isNull()) { // no counter row yet
        addCounterRow(db);
        n = db.value(sql, {orderItemSeqId});
    }
    return n.toLongLong();
}

} // namespace sales
