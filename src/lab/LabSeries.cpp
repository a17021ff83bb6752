#include "lab/LabSeries.h"

#include "db/Schema.h"

namespace lab {

qint64 nextCounter(db::Database& db, const Series& s) {
    // PostgreSQL ranges over the column's number index (lower-cased text in
    // byte order: the column's own collation need not keep a prefix's entries
    // together, and a LIKE on it reads the whole index); the digits after the
    // prefix are checked below either way.
    const bool pg = db.isPostgreSQL();
    db::Cursor c =
        pg ? db.cursor(QStringLiteral("SELECT %1 FROM %2 WHERE %3 >= ? AND %3 < ? AND length(%1) = ?")
                           .arg(s.column, s.table, db::SchemaRegistry::numberKey(s.column)),
                       {s.prefix.toLower() + QLatin1Char('0'), s.prefix.toLower() + QLatin1Char('9' + 1),
                        qlonglong(s.prefix.size() + s.width)})
           : db.cursor(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ? ESCAPE '\\' AND length(%1) = ?")
                           .arg(s.column, s.table),
                       {db::likePrefix(s.prefix), qlonglong(s.prefix.size() + s.width)});
    qint64 highest = 0;
    while (c.next()) {
        const QString tail = c.text(0).mid(s.prefix.size());
        bool digits = !tail.isEmpty();
        for (const QChar ch : tail)
            digits = digits && ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        if (digits) highest = std::max(highest, tail.toLongLong());
    }
    return highest + 1;
}

QString format(const Series& s, qint64 n) {
    return s.prefix + QString::number(n).rightJustified(s.width, QLatin1Char('0'));
}

QString allocate(db::Database& db, const Series& s, const QString& fullText) {
    if (!db.inTransaction())
        throw db::Error(db::Error::Kind::Other,
                        QStringLiteral("A number of %1 was asked for outside a posting").arg(s.table));
    if (db.isPostgreSQL())
        db.value(QStringLiteral("SELECT 1 FROM (SELECT pg_advisory_xact_lock(hashtext(?))) AS l"),
                 {db.currentSchema() + QLatin1Char('|') + s.table.toLower() + QLatin1Char('|') +
                  s.prefix.toUpper()});
    const qint64 n = nextCounter(db, s);
    qint64 limit = 1;
    for (int i = 0; i < s.width; ++i)
        limit *= 10;
    if (n >= limit) throw Refused(fullText);
    return format(s, n);
}

std::optional<QString> customerName(db::Database& db, const QString& code) {
    const db::Result r =
        db.query(QStringLiteral("SELECT Perusahaan FROM SPartyDetail WHERE KD_Cust = ?"), {code});
    if (r.empty()) return std::nullopt;
    return r.at(0, 0).toString();
}

} // namespace lab
