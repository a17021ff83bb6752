#include "db/NumberAllocator.h"

namespace db {

qint64 NumberAllocator::highest(Database& db, const NumberSeries& s) {
    const QString extra = s.condition.isEmpty() ? QString() : QStringLiteral(" AND (%1)").arg(s.condition);
    if (s.width <= 0) {
        Params p = s.conditionParams;
        const QVariant v = db.value(
            QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %1 IS NOT NULL%3").arg(s.column, s.table, extra), p);
        return v.isValid() ? v.toLongLong() : 0;
    }
    Params p{likePrefix(s.prefix), qlonglong(s.prefix.size() + s.width)};
    // On SQLite the search starts at the highest number of the prefix in the
    // column's index: a range of the prefix followed by a digit, the LIKE kept
    // out of the index ("+"), since SQLite would take it as the wider range of
    // the prefix and read every number of other series sharing it ("26S..."
    // beside "26...") first. PostgreSQL keeps the plain LIKE: a linguistic
    // collation need not order texts by their characters.
    // Without a prefix the column may hold plain numbers, which sort apart from texts.
    const bool sqlite = db.engine() == Engine::SQLite && !s.prefix.isEmpty();
    QString range;
    if (sqlite) {
        range = QStringLiteral(" AND %1 >= ? AND %1 < ?").arg(s.column);
        p.push_back(s.prefix + QLatin1Char('0'));
        p.push_back(s.prefix + QLatin1Char('9' + 1));
    }
    p.insert(p.end(), s.conditionParams.begin(), s.conditionParams.end());
    // Same width, so text order is number order; a few odd entries are skipped.
    const Result r =
        db.query(QStringLiteral("SELECT %1 FROM %2 WHERE %5%1 LIKE ? ESCAPE '\\' AND length(%1) = ?%3%4 "
                                "ORDER BY %1 DESC LIMIT 50")
                     .arg(s.column, s.table, range, extra, sqlite ? QStringLiteral("+") : QString()),
                 p);
    for (int i = 0; i < r.size(); ++i) {
        bool ok = false;
        const qint64 n = r.at(i, 0).toString().mid(s.prefix.size()).toLongLong(&ok);
        if (ok && n >= 0) return n;
    }
    return 0;
}

qint64 NumberAllocator::nextValue(Database& db, const NumberSeries& s) {
    if (!db.inTransaction())
        throw Error(
            Error::Kind::Other,
            QStringLiteral("A number of %1.%2 was asked for outside a posting").arg(s.table, s.column));
    if (db.isPostgreSQL()) {
        const QString key = db.currentSchema() + QLatin1Char('|') + s.table.toLower() + QLatin1Char('|') +
                            s.column.toLower() + QLatin1Char('|') + s.prefix.toUpper();
        db.value(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?))) AS l"), {key});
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
