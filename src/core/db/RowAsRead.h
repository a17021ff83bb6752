#pragma once
// Several clerks work on one database. A window that saves a row it showed
// keeps the row as it read it, and its posting compares that with what is
// stored, inside the posting's transaction, before it writes: a row another
// clerk changed or removed meanwhile is not written over, and a removed one is
// not made again. No version column: the columns the window read are compared.
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

namespace db {

// The row changed or went since the window read it: nothing was saved.
class RowChangedMeanwhile : public std::runtime_error {
public:
    RowChangedMeanwhile(QString table, bool removed)
        : std::runtime_error((removed ? "row removed meanwhile from " : "row changed meanwhile in ") +
                             table.toStdString()),
          table_(std::move(table)), removed_(removed) {}
    const QString& table() const { return table_; }
    bool removed() const { return removed_; }

private:
    QString table_;
    bool removed_;
};

// What the clerk is told when a save is refused so; `what` names the record
// in the window's words ("this order", "product P01").
QString changedMeanwhileMessage(const QString& what, bool removed);

// Two stored values are the same: NULL only as NULL, numbers by value, dates by
// moment, anything else by its text (case counts: another clerk's new spelling
// is a change).
bool sameStoredValue(const QVariant& a, const QVariant& b);
// Whether a value of this type (a QMetaType id) as the drivers hand it over is a number.
bool isNumberType(int metaTypeId);

// For a record a window reads through a reader of its own (several tables, or
// values as the window shows them): inside the posting's transaction the row is
// locked on a server until the posting ends (SQLite's writer holds the file),
// then the reader reads it again and the two must be the same.
void lockForChange(Database& db, const QString& table, const QString& keyColumn, const QVariant& key);
template <class T> void requireAsRead(const QString& table, const std::optional<T>& now, const T& asRead) {
    if (!now) throw RowChangedMeanwhile(table, true);
    if (!(*now == asRead)) throw RowChangedMeanwhile(table, false);
}

class RowAsRead {
public:
    RowAsRead() = default;

    // Reads the row now, by its key; a row that is not there is read as missing.
    static RowAsRead read(Database& db, const QString& table, const QStringList& keyColumns,
                          const Params& key, const QStringList& columns);
    // A row the window read already with a query of its own (a list it shows),
    // kept with the values it read then (one a column), without reading it again.
    static RowAsRead of(const QString& table, const QStringList& keyColumns, const Params& key,
                        const QStringList& columns, const Params& values);

    // Whether a row was read at all (a window showing a new record has none).
    bool isSet() const { return !table_.isEmpty(); }
    // Whether the row was there when it was read.
    bool exists() const { return exists_; }
    const QString& table() const { return table_; }
    const QStringList& columns() const { return columns_; }
    const Params& key() const { return key_; }
    // The value read of a column; an invalid QVariant for a column not read.
    QVariant value(const QString& column) const;

    enum class Now { AsRead, Changed, Removed };
    // The row as stored now beside the row as read. Inside a transaction on a
    // server the row stays locked until the transaction ends, so nothing comes
    // in between the comparison and the posting's writes (SQLite's writer holds
    // the whole file already).
    Now compare(Database& db) const;
    // Throws RowChangedMeanwhile unless the row is as read. A row read as
    // missing must still be missing.
    void requireAsRead(Database& db) const;
    // The same row read again (after a save, or to show it as it now stands).
    RowAsRead reread(Database& db) const;

private:
    QString select(Database& db, bool lock) const;
    Params boundKey() const;

    QString table_;
    QStringList keyColumns_;
    Params key_;
    QStringList columns_;
    Params values_;
    bool exists_ = false;
};

} // namespace db
