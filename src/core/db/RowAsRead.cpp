/*
 * Keeps a database row as it was read and later tells whether the stored row still matches. A
 * snapshot comes from read(), which queries the row, or from of(), which takes values already at
 * hand. compare() builds the SELECT from the kept table, key and columns, runs it and sets the two
 * rows side by side; requireAsRead() turns a mismatch into an exception. The check belongs inside
 * the writing transaction and before its writes, since the PostgreSQL row lock is taken only
 * within one.
 */
#include "db/RowAsRead.h"

namespace db {

namespace {

bool isMoment(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

} // namespace

QString changedMeanwhileMessage(const QString& what, bool removed) {
    return removed ? QStringLiteral("Another user removed %1 meanwhile: nothing was saved.").arg(what)
                   : QStringLiteral("Another user changed %1 meanwhile: nothing was saved. The window now "
                                    "shows it as it is stored.")
                         .arg(what);
}

bool isNumberType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool sameStoredValue(const QVariant& a, const QVariant& b) {
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    // Two nulls are equal, a null and a value are not. Settling this first keeps NULL from
    // matching 0 or empty text in the conversions below.
    if (an || bn) return an == bn;
    // One numeric side is enough: integer 5 and text "5.0" both convert to 5.0 and are equal. When
    // either does not convert, as with 5 and "abc", the later comparisons decide.
    if (isNumberType(a.typeId()) || isNumberType(b.typeId())) {
        bool okA = false, okB = false;
        const double x = a.toDouble(&okA), y = b.toDouble(&okB);
        if (okA && okB) return x == y;
    }
    if (isMoment(a) || isMoment(b)) return a.toDateTime() == b.toDateTime();
    return a.toString() == b.toString();
}

void lockForChange(Database& db, const QString& table, const QString& keyColumn, const QVariant& key) {
    // Outside a transaction the lock would end with the SELECT itself, so nothing is sent.
    if (db.isPostgreSQL() && db.inTransaction())
        db.value(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? FOR UPDATE").arg(table, keyColumn), {key});
}

RowAsRead RowAsRead::read(Database& db, const QString& table, const QStringList& keyColumns,
                          const Params& key, const QStringList& columns) {
    RowAsRead r = of(table, keyColumns, key, columns, {});
    const Result now = db.query(r.select(db, false), r.boundKey());
    r.exists_ = !now.empty();
    if (r.exists_)
        for (int c = 0; c < columns.size(); ++c)
            r.values_[size_t(c)] = now.at(0, c);
    return r;
}

RowAsRead RowAsRead::of(const QString& table, const QStringList& keyColumns, const Params& key,
                        const QStringList& columns, const Params& values) {
    RowAsRead r;
    r.table_ = table;
    r.keyColumns_ = keyColumns;
    r.key_ = key;
    r.columns_ = columns;
    r.exists_ = true;
    r.values_ = values;
    // compare() indexes values_ by column, so a shorter list is filled up with invalid values and
    // a longer one is cut.
    r.values_.resize(size_t(columns.size()));
    return r;
}

// A key part read as NULL (a table without a key of its own is found by what its
// row says) finds its row only as IS NULL.
QString RowAsRead::select(Database& db, bool lock) const {
    QStringList where;
    for (int k = 0; k < keyColumns_.size(); ++k) {
        // A null part gets no placeholder and boundKey() leaves it out, so markers and parameters
        // stay in step: key {null, 7} over columns A and B gives "A IS NULL AND B = ?" with only 7
        // bound.
        const bool none = k < int(key_.size()) && key_[size_t(k)].isNull();
        where << keyColumns_[k] + (none ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
    }
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(columns_.isEmpty() ? QStringLiteral("1") : columns_.join(QStringLiteral(", ")),
                           table_, where.join(QStringLiteral(" AND ")));
    if (lock && db.isPostgreSQL() && db.inTransaction()) sql += QStringLiteral(" FOR UPDATE");
    return sql;
}

Params RowAsRead::boundKey() const {
    Params out;
    for (const QVariant& v : key_)
        if (!v.isNull()) out.push_back(v);
    return out;
}

QVariant RowAsRead::value(const QString& column) const {
    for (int c = 0; c < columns_.size() && c < int(values_.size()); ++c)
        if (columns_[c].compare(column, Qt::CaseInsensitive) == 0) return values_[size_t(c)];
    return {};
}

RowAsRead::Now RowAsRead::compare(Database& db) const {
    const Result now = db.query(select(db, true), boundKey());
    // A row read as missing and still missing counts as unchanged.
    if (now.empty()) return exists_ ? Now::Removed : Now::AsRead;
    if (!exists_) return Now::Changed; // made meanwhile
    for (int c = 0; c < columns_.size(); ++c)
        if (!sameStoredValue(now.at(0, c), values_[size_t(c)])) return Now::Changed;
    return Now::AsRead;
}

void RowAsRead::requireAsRead(Database& db) const {
    switch (compare(db)) {
    case Now::AsRead:
        return;
    case Now::Changed:
        throw RowChangedMeanwhile(table_, false);
    case Now::Removed:
        throw RowChangedMeanwhile(table_, true);
    }
}

RowAsRead RowAsRead::reread(Database& db) const {
    return read(db, table_, keyColumns_, key_, columns_);
}

} // namespace db
