#include "db/NumberAllocator.h"

#include "db/Schema.h"

namespace db {

namespace {
// The number an entry of the series carries, or -1 for an odd entry.
qint64 numberOf(const QString& entry, const NumberSeries& s) {
    if (entry.size() != s.prefix.size() + s.width) return -1;
    bool ok = false;
    const qint64 n = entry.mid(s.prefix.size()).toLongLong(&ok);
    return ok && n >= 0 ? n : -1;
}
} // namespace

qint64 NumberAllocator::highest(Database& db, const NumberSeries& s) {
    const QString extra = s.condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(s.condition);
    if (s.width <= 0) {
        Params p = s.conditionParams;
        const QVariant v = db.value(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 IS NOT NULL%3").arg(s.column, s.table, extra), p);
        return v.isValid() ? v.toLongLong() : 0;
    }
    if (db.isPostgreSQL()) {
        // PostgreSQL ranges over the column's number index
        // (SchemaRegistry::numberIndex): lower-cased text in byte order, as the
        // column's collation need not keep a prefix's numbers together. The
        // range of the prefix followed by a digit is all it asks, so the planner
        // reads the index backwards and stops after a page (a filter it cannot
        // estimate would make it sort the whole range); entries of another
        // length are skipped here, page after page.
        const QString key = SchemaRegistry::numberKey(s.column);
        const QString sql =
            QStringLiteral("SELECT %1, %2 FROM %3 WHERE %2 >= ? AND %2 < ?%4 ORDER BY %2 DESC LIMIT 50")
                .arg(s.column, key, s.table, extra);
        const QString low = s.prefix.toLower() + QLatin1Char('0');
        QString below = s.prefix.toLower() + QLatin1Char('9' + 1);
        for (;;) {
            Params p{low, below};
            p.insert(p.end(), s.conditionParams.begin(), s.conditionParams.end());
            const Result r = db.query(sql, p);
            for (int i = 0; i < r.size(); ++i) {
                const qint64 n = numberOf(r.at(i, 0).toString(), s);
                if (n >= 0) return n;
            }
            if (r.size() < 50) return 0;
            below = r.at(r.size() - 1, 1).toString();
        }
    }
    // SQLite starts at the highest number of the prefix in the column's own
    // index: a range of the prefix followed by a digit, so the numbers of other
    // series sharing the prefix ("26S..." beside "26...") are never read, the
    // LIKE kept out of the index ("+"), since SQLite would take it as the wider
    // range of the prefix. A column without a prefix may hold plain numbers,
    // which sort apart from texts: it keeps the LIKE alone.
    Params p{likePrefix(s.prefix), qlonglong(s.prefix.size() + s.width)};
    const bool ranged = !s.prefix.isEmpty();
    QString range;
    if (ranged) {
        range = QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(s.column);
        p.push_back(s.prefix + QLatin1Char('0'));
        p.push_back(s.prefix + QLatin1Char('9' + 1));
    }
    p.insert(p.end(), s.conditionParams.begin(), s.conditionParams.end());
    // Same width, so text order is number order; a few odd entries are skipped.
    const Result r =
        db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %5%1 LIKE ? ESCAPE '\\' AND length(%1) = ?%3%4 "
                                "ORDER BY %1 DESC LIMIT 50")
                     .arg(s.column, s.table, range, extra, ranged ? QStringLiteral("+") : QString()),
                 p);
    for (int i = 0; i < r.size(); ++i) {
        const qint64 n = numberOf(r.at(i, 0).toString(), s);
        if (n >= 0) return n;
    }
    return 0;
}

qint64 NumberAllocator::nextValue(Database& db, const NumberSeries& s) {
    if (!db.inTransaction())
        throw Error(
            Error::Kind::Other,
            QStringLiteral("A number of %1.%2 was asked for outside a posting").arg(s.table, s.column));
    if (db.isPostgreSQL()) {
        // The schema joins the key in the same statement: one round trip.
        const QString key = QLatin1Char('|') + s.table.toLower() + QLatin1Char('|') + s.column.toLower() +
                            QLatin1Char('|') + s.prefix.toUpper();
        db.value(
            QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(current_schema() || ?))) "
                           "AS l"),
            {key});
    }
    const qint64 n = highest(db, s) + 1;
    if (s.width > 0) {
        qint64 limit = 1;
        for (int i = 0; i < s.width && limit < (qint64(1) << 60); ++i)
            limit *= 10;
        if (n >= limit)
            throw Error(Error::Kind::Other,
                        QStringLiteral("The numbers %1 of %2 are used up").arg(s.prefix, s.table));
    }
    return n;
}

QString NumberAllocator::format(const NumberSeries& s, qint64 n) {
    if (s.width <= 0) return s.prefix + QString::number(n);
    return s.prefix + QString::number(n).rightJustified(s.width, QLatin1Char('0'));
}

QString NumberAllocator::next(Database& db, const NumberSeries& s) {
    return format(s, nextValue(db, s));
}

QString NumberAllocator::proposed(Database& db, const NumberSeries& s) {
    return format(s, highest(db, s) + 1);
}

} // namespace db
