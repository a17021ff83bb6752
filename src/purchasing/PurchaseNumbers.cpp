#include "purchasing/PurchaseNumbers.h"

#include "db/NumberAllocator.h"

#include <QRegularExpression>

namespace purchasing {

namespace {

constexpr qint64 kOrderLimit = 999999;
constexpr qint64 kRequestLimit = 999;

void requirePosting(db::Database& db, const char* what) {
    if (!db.inTransaction())
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("A %1 was asked for outside a posting").arg(QLatin1String(what)));
}

// The series' lock for the rest of the posting. SQLite's writer lock, taken
// when the posting began, already keeps every other writer out.
void lockSeries(db::Database& db, const QString& series) {
    if (!db.isPostgreSQL()) return;
    const QString key = db.currentSchema() + QLatin1Char('|') + series;
    db.value(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?))) AS l"), {key});
}

// The first of the texts whose digits from `from` (count `n`) form a number.
qint64 firstCounter(const db::Result& r, int from, int n) {
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    for (int i = 0; i < r.size(); ++i) {
        const QString part = r.at(i, 0).toString().mid(from, n);
        if (part.size() == n && digits.match(part).hasMatch()) return part.toLongLong();
    }
    return 0;
}

qint64 highestRequestCounter(db::Database& db, const QString& division) {
    // Same width, so the text order of the counter part is its number order.
    const db::Result r =
        db.query(QStringLiteral("SELECT Pbb FROM Purchase WHERE DivisiCode = ? AND Pbb LIKE ? ESCAPE '\\' "
                                "AND length(Pbb) = ? ORDER BY substr(Pbb, 4, 3) DESC LIMIT 50"),
                 {division, db::likePrefix(division), qlonglong(division.size() + 9)});
    return firstCounter(r, int(division.size()), 3);
}

} // namespace

QString purchaseOrderNumber(const QDate& day, qint64 counter) {
    return QString::number(day.year()).right(3).rightJustified(3, QLatin1Char('0')) + QLatin1Char('-') +
           QString::number(counter).rightJustified(6, QLatin1Char('0'));
}

bool isPurchaseOrderNumber(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^\\d{3}-\\d{6}$"));
    return form.match(text).hasMatch();
}

qint64 highestPurchaseOrderCounter(db::Database& db) {
    // Every number has ten characters, so the text order of the counter part is
    // its number order, whatever year stands in front.
    const db::Result r = db.query(
        QStringLiteral("SELECT OrderID FROM Purchase WHERE OrderID LIKE '___-%' AND length(OrderID) = 10 "
                       "ORDER BY substr(OrderID, 5, 6) DESC LIMIT 50"));
    return firstCounter(r, 4, 6);
}

QString proposedPurchaseOrderNumber(db::Database& db, const QDate& today) {
    return purchaseOrderNumber(today, std::min(highestPurchaseOrderCounter(db) + 1, kOrderLimit));
}

QString nextPurchaseOrderNumber(db::Database& db, const QDate& today) {
    requirePosting(db, "purchase order number");
    lockSeries(db, QStringLiteral("purchase|orderid|"));
    const qint64 n = highestPurchaseOrderCounter(db) + 1;
    if (n > kOrderLimit)
        throw db::Error(db::Error::Kind::Other, QStringLiteral("The purchase order numbers are used up"));
    return purchaseOrderNumber(today, n);
}

QString requestNumber(const QString& division, qint64 counter, const QDate& day) {
    return division + QString::number(counter).rightJustified(3, QLatin1Char('0')) + QLatin1Char('-') +
           day.toString(QStringLiteral("MM-yy"));
}

QString proposedRequestNumber(db::Database& db, const QString& division, const QDate& today) {
    return requestNumber(division, std::min(highestRequestCounter(db, division) + 1, kRequestLimit), today);
}

QString nextRequestNumber(db::Database& db, const QString& division, const QDate& today) {
    requirePosting(db, "request number");
    lockSeries(db, QStringLiteral("purchase|pbb|") + division.toUpper());
    const qint64 n = highestRequestCounter(db, division) + 1;
    if (n > kRequestLimit)
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("The request numbers of division %1 are used up").arg(division));
    return requestNumber(division, n, today);
}

qint64 nextPurchaseOrgId(db::Database& db) {
    const db::NumberSeries s{QStringLiteral("SOrganization"), QStringLiteral("OrgID"), {}, 0, {}, {}};
    const qint64 n = db::NumberAllocator::nextValue(db, s); // the series' lock, shared with the sales orders
    if (n == 1 && !db.value(QStringLiteral("SELECT 1 FROM SOrganization")).isValid()) return 0;
    return n;
}

} // namespace purchasing
