#pragma once
// The schema registry. Each subsystem registers the tables it owns, its views
// and the rows the system needs; start-up creates whatever is missing and
// seeds. Identifiers are written unquoted in one spelling each, so any spelling
// works on every engine.
//
//   reg.table("SOrderItem", "sales")
//       .code("OrderID", 20).notNull()
//       .integer("LineNo")
//       .quantity("Qty")
//       .integer("Status").zero()
//       .money("Price")
//       .primaryKey({"OrderID", "LineNo"});
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <vector>

namespace db {

enum class ColumnType {
    Code,      // names and codes: text compared without regard to case
    ExactText, // passwords, mode texts: compared exactly
    Memo,      // long text, case-insensitive
    Integer,   // 32-bit
    BigInt,    // 64-bit counters
    Money,     // NUMERIC(19,4)
    Quantity,  // double precision
    Date,      // a day (stored like DateTime, at midnight)
    DateTime,
    AutoId, // integer key the table gives itself
    Blob,
};

struct Column {
    QString name;
    ColumnType type = ColumnType::Code;
    int length = 0; // text: the most characters it takes (a save with more fails)
    bool notNull = false;
    QVariant defaultValue;
};

struct TableDef {
    QString name;
    QString owner; // subsystem
    std::vector<Column> columns;
    QStringList primaryKey;
    std::vector<QStringList> uniques;
    std::vector<QStringList> indexes;
    QStringList numberColumns; // columns a next-number series counts in (see numberIndex)
    QStringList hashColumns;   // columns probed row by row on equality (see hashIndex)
    const Column* column(const QString& name) const;
};

struct ViewDef {
    QString name;
    QString owner;
    QString sqlite;   // the SELECT
    QString postgres; // the SELECT on PostgreSQL when it differs
};

class TableBuilder {
public:
    explicit TableBuilder(TableDef& t) : t_(t) {}
    TableBuilder& code(const QString& name, int length = 0) { return add(name, ColumnType::Code, length); }
    TableBuilder& exact(const QString& name, int length = 0) {
        return add(name, ColumnType::ExactText, length);
    }
    TableBuilder& memo(const QString& name) { return add(name, ColumnType::Memo, 0); }
    TableBuilder& integer(const QString& name) { return add(name, ColumnType::Integer, 0); }
    TableBuilder& bigint(const QString& name) { return add(name, ColumnType::BigInt, 0); }
    TableBuilder& money(const QString& name) { return add(name, ColumnType::Money, 0); }
    TableBuilder& quantity(const QString& name) { return add(name, ColumnType::Quantity, 0); }
    TableBuilder& date(const QString& name) { return add(name, ColumnType::Date, 0); }
    TableBuilder& dateTime(const QString& name) { return add(name, ColumnType::DateTime, 0); }
    TableBuilder& blob(const QString& name) { return add(name, ColumnType::Blob, 0); }
    // An integer key numbered by the table; it is the primary key.
    TableBuilder& autoId(const QString& name) { return add(name, ColumnType::AutoId, 0); }

    // Modifiers of the column added last.
    TableBuilder& notNull() {
        t_.columns.back().notNull = true;
        return *this;
    }
    TableBuilder& zero() { return def(0); } // status and counter columns that no insert sets
    TableBuilder& def(const QVariant& v) {
        t_.columns.back().defaultValue = v;
        return *this;
    }

    TableBuilder& primaryKey(const QStringList& cols) {
        t_.primaryKey = cols;
        return *this;
    }
    TableBuilder& unique(const QStringList& cols) {
        t_.uniques.push_back(cols);
        return *this;
    }
    TableBuilder& index(const QStringList& cols) {
        t_.indexes.push_back(cols);
        return *this;
    }
    // A column a next-number series (db::NumberAllocator) counts in: its highest
    // number of a prefix is then found through an index on every engine. On
    // PostgreSQL that is an index of the lower-cased text in byte order, as a
    // case-insensitive column's own index follows the database's collation,
    // which need not keep a prefix's numbers together.
    TableBuilder& numberIndex(const QString& col) {
        t_.numberColumns.push_back(col);
        return *this;
    }
    // A case-insensitive column that lists probe once for each of many rows (a
    // join key): on PostgreSQL also a hash index, as each step down a citext
    // b-tree case-folds and collates both texts, several times slower than one
    // hash of the folded text. Equality only; SQLite's NOCASE index serves as it is.
    TableBuilder& hashIndex(const QString& col) {
        t_.hashColumns.push_back(col);
        return *this;
    }

private:
    TableBuilder& add(const QString& name, ColumnType type, int length) {
        t_.columns.push_back({name, type, length, false, {}});
        return *this;
    }
    TableDef& t_;
};

class SchemaRegistry {
public:
    using Seed = std::function<void(Database&)>;

    // The table's definition; registering a name twice is a programming error (throws).
    TableBuilder table(const QString& name, const QString& owner);
    void view(const QString& name, const QString& owner, const QString& sqlite, const QString& postgres = {});
    // Rows the system needs; run after the tables exist, every start-up, so a seed
    // inserts only what is missing.
    void seed(const QString& owner, Seed s);
    // A later change of a subsystem's tables: runs once, when the stored version is below it.
    void migration(const QString& owner, int version, Seed s);

    const TableDef* findTable(const QString& name) const;
    // Whether `column` alone names each row of `table` (its primary key, or a
    // unique column that is never NULL).
    bool namesRows(const QString& table, const QString& column) const;
    // The schema the running program works on, for what its windows show of
    // its columns: set once by whoever builds it (start-up, the tests), who
    // keeps it alive; nullptr until then.
    static void setCatalogue(const SchemaRegistry* schema);
    static const SchemaRegistry* catalogue();
    const std::vector<TableDef>& tables() const { return tables_; }
    const std::vector<ViewDef>& views() const { return views_; }

    // Creates what is missing, runs migrations and seeds, all in one transaction.
    void ensure(Database& db) const;

    // A later layout of a stored table that adds columns ALTER TABLE cannot (a
    // key the table gives itself): the table is made again in this registry's
    // layout, its rows move over in their stored order (a new key numbers them
    // so), and its indexes are made again. Nothing when the stored table
    // already has every column. For migrations.
    void remakeTable(Database& db, const QString& name) const;

    // The DDL for one table on an engine (for documents and tests).
    QStringList createStatements(const TableDef& t, Engine e) const;
    static QString columnType(const Column& c, Engine e);
    // PostgreSQL: the expression a numberIndex orders by, and the series' look-up ranges over.
    static QString numberKey(const QString& column);

private:
    std::vector<TableDef> tables_;
    std::vector<ViewDef> views_;
    std::vector<std::pair<QString, Seed>> seeds_;
    std::vector<std::tuple<QString, int, Seed>> migrations_;
};

} // namespace db
