#pragma once
// The database layer every rule and window uses. Statements take bound
// parameters ("?" placeholders) only: no user text is ever pasted into SQL.
// Prepared statements are kept per SQL text for the life of the connection.
//
// SQLite runs through its C API on the connection Qt's SQLite driver opened, so
// grids bound through Qt's models share the same connection and transaction;
// the other engines run through Qt's drivers.
#include "db/ConnectionString.h"
#include "db/Error.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace db {

using Params = std::vector<QVariant>;

// A materialised result: column names as the engine reports them (PostgreSQL
// folds unquoted names to lower case; lookups by name ignore case).
class Result {
public:
    QStringList columns;
    // Row after row, columns.size() values each.
    std::vector<QVariant> cells;

    int size() const { return columns.isEmpty() ? 0 : int(cells.size() / size_t(columns.size())); }
    bool empty() const { return cells.empty(); }
    int columnCount() const { return int(columns.size()); }
    int column(const QString& name) const; // -1 when absent
    const QVariant& at(int row, int col) const {
        return cells.at(size_t(row) * size_t(columns.size()) + size_t(col));
    }
    QVariant value(int row, const QString& name) const;
};

class Backend;
class CursorImpl;

// How a cursor's rows come from a server. A result of any size comes as it is
// read, a row at a time. A result its statement bounds (a LIMIT) may come whole
// at the cursor's start: on PostgreSQL the rows are then one answer instead of
// one answer a row, held in memory until the cursor closes, and the connection
// is free for other statements at once. The embedded engine reads every cursor
// from its pages alike.
enum class Reading { AsTheyCome, AllAtOnce };

// A forward-only stream over a query's rows, for lists and reports that may
// run over years of data: one row at a time, read straight from the engine,
// nothing materialised. Values convert as in Result (dates come back as
// QDateTime). The cursor must not outlive its Database; close() (or the
// destructor) releases the statement.
class Cursor {
public:
    Cursor();
    explicit Cursor(std::unique_ptr<CursorImpl> impl);
    Cursor(Cursor&&) noexcept;
    Cursor& operator=(Cursor&&) noexcept;
    ~Cursor();

    const QStringList& columns() const;
    int columnCount() const { return int(columns().size()); }
    int column(const QString& name) const; // -1 when absent

    // Moves to the next row; false at the end (the statement is then released).
    bool next();
    // The current row's values.
    QVariant value(int col) const;
    bool isNull(int col) const;
    QString text(int col) const; // empty for NULL
    // The value as text() gives it, in UTF-8, without making a QString: for
    // lists that keep their lines as bytes. Valid until the cursor moves.
    QByteArrayView utf8(int col) const;
    double number(int col) const;      // 0 for NULL
    qint64 integer(int col) const;     // 0 for NULL
    QDateTime dateTime(int col) const; // invalid for NULL or a text that is no date
    void close();

private:
    std::unique_ptr<CursorImpl> impl_;
};

class Database {
public:
    // Opens the connection. baseDir resolves a relative SQLite data source.
    // connectionName must be unique in the process (Qt keeps connections by name).
    // A missing SQLite file is created, with its folder.
    static std::unique_ptr<Database> open(const ConnectionSpec& spec, const QString& baseDir,
                                          const QString& connectionName = QStringLiteral("main"));
    // The file an SQLite data source names, as open() resolves it (relative to
    // baseDir, "\" read as "/"); empty for ":memory:". A "file:" URI names a
    // path as any other text does.
    static QString sqliteFile(const ConnectionSpec& spec, const QString& baseDir);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Engine engine() const { return engine_; }
    bool isSQLite() const { return engine_ == Engine::SQLite; }
    bool isPostgreSQL() const { return engine_ == Engine::PostgreSQL; }

    // Rows changed.
    int exec(const QString& sql, const Params& params = {});
    Result query(const QString& sql, const Params& params = {});
    // The rows one at a time (see Cursor); for results too large to hold.
    Cursor cursor(const QString& sql, const Params& params = {}, Reading reading = Reading::AsTheyCome);
    // First column of the first row; an invalid QVariant when there is no row.
    QVariant value(const QString& sql, const Params& params = {});
    // Runs an INSERT and returns the key the table gave the new row.
    qint64 insertReturningId(const QString& insertSql, const Params& params, const QString& idColumn);
    // Statements without parameters and without a result, one after the other (DDL).
    void execScript(const QString& sql);

    // Transactions: the outermost begin takes the writer's lock (BEGIN IMMEDIATE
    // on SQLite; on ODBC the driver's own calls begin and end it); inner ones
    // are savepoints, except on ODBC, where an inner level only counts and its
    // rollback fails the whole, as in a Batch. Use db::Transaction, not these.
    void begin();
    void commit();
    void rollback();
    bool inTransaction() const { return depth_ > 0; }

    // How long a statement waits for what another user's posting holds before
    // it gives up with Error::Kind::LockTimeout and the clerk is told so: on a
    // server a row (PostgreSQL's lock_timeout, unless the site sets its own), on
    // SQLite the one writer's lock (the busy timeout). A session made again
    // after a lost connection keeps it.
    static constexpr int kRowLockWaitMs = 5000;
    static constexpr int kFileLockWaitMs = 15000;
    void setLockWait(int ms);
    int lockWait() const;

    // Postings transact ran again on this connection because another user got in between.
    int retries() const { return retries_; }
    int transactionDepth() const { return depth_; }

    // Runs f inside one transaction: all of it or none of it. When another user
    // got in between (a unique number taken, the database busy) the whole of f
    // runs again, up to `attempts` times; inside an outer transaction it does
    // not retry but leaves that to the outermost one.
    template <class F> auto transact(F&& f, int attempts = 5) -> std::invoke_result_t<F&>;

    // For Qt's models and grids: the same connection.
    QSqlDatabase qt() const;
    QString connectionName() const { return connectionName_; }

    bool tableExists(const QString& table);

    // An expression over a code or name column (COALESCE(col, ''), TRIM(col),
    // a concatenation) compared as the column itself compares: without regard
    // to case. SQLite gives a function's result no collation and PostgreSQL's
    // text functions return plain text, so the expression is given the
    // column's rule again here (NOCASE, citext); other engines keep the
    // column's own collation through an expression.
    QString caseBlind(const QString& expr) const;

    // A quantity expression rounded to the quantities' scale (util::quantityDecimals),
    // a tie away from zero as util::roundQuantity takes it: the one form every
    // statement that stores or compares a sum or difference of quantities uses,
    // as "<rounded a - b> >= 0". A double on every engine (PostgreSQL rounds
    // only NUMERIC, so the expression goes there and back).
    QString roundedQuantity(const QString& expr) const;

    // The current schema on PostgreSQL ("public" unless set); empty elsewhere.
    QString currentSchema();

private:
    Database() = default;
    // Whether an inner level takes a savepoint (not inside a Batch, not on ODBC).
    bool savepoints() const;
    friend class Transaction;
    friend class Batch;
    Engine engine_ = Engine::SQLite;
    QString connectionName_;
    std::unique_ptr<Backend> b_;
    int depth_ = 0;
    int retries_ = 0;
    // Off inside a Batch: inner transactions then only count their depth, and an
    // inner rollback marks the outer transaction failed.
    bool innerSavepoints_ = true;
    bool innerFailed_ = false; // an inner transaction rolled back without its savepoint
};

// RAII, for bulk loads whose outer transactions are thrown away whole when
// anything in them fails: while it lives, inner transactions take no savepoints
// (a round trip each way on a server); an inner rollback marks the outer
// transaction failed, so its commit rolls all of it back and throws.
class Batch {
public:
    // Made outside any transaction, so every inner level begins and ends under it.
    explicit Batch(Database& db) : db_(db), was_(db.innerSavepoints_) {
        if (db.inTransaction()) throw std::logic_error("A batch begins outside any transaction");
        db_.innerSavepoints_ = false;
    }
    ~Batch() { db_.innerSavepoints_ = was_; }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    Database& db_;
    bool was_;
};

// RAII: rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db) : db_(db) { db_.begin(); }
    ~Transaction() {
        if (!done_) try {
                db_.rollback();
            } catch (...) {
            }
    }
    void commit() {
        db_.commit();
        done_ = true;
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

template <class F> auto Database::transact(F&& f, int attempts) -> std::invoke_result_t<F&> {
    const bool outermost = !inTransaction();
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction t(*this);
            if constexpr (std::is_void_v<std::invoke_result_t<F&>>) {
                f();
                t.commit();
                return;
            } else {
                auto r = f();
                t.commit();
                return r;
            }
        } catch (const Error& e) {
            if (!outermost || !e.isRetryable() || attempt >= attempts) throw;
            ++retries_;
        }
    }
}

// LIKE patterns from user text: % and _ and the escape itself are escaped; use
// with "LIKE ? ESCAPE '\'".
QString likeContains(const QString& userText);
QString likePrefix(const QString& userText);
QString likeEscape(const QString& userText);

// The stored form of dates and times, one per engine, and back.
QVariant toDbValue(const QVariant& v, Engine e);

} // namespace db
