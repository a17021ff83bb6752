#pragma once
// Private to the database layer (core_db): not part of its interface. Only the library's own
// sources include it, and it changes with them.
#ifndef RUROZI_BUILDING_CORE_DB
#error "db/private/Backend_p.h is private to its library"
#endif
// Inside the database layer: what Database and Cursor ask of an engine, and the
// two back ends that answer it: SQLite through its C API (SqliteBackend.cpp) and
// every other engine through Qt's drivers (QtBackend.cpp).
#include "db/Database.h"

#include <QByteArray>
#include <QList>
#include <QStringEncoder>
#include <functional>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

class CursorImpl {
public:
    virtual ~CursorImpl() = default;
    virtual bool next() = 0;
    virtual QVariant value(int c) const = 0;
    virtual bool isNull(int c) const = 0;
    virtual QString text(int c) const { return isNull(c) ? QString() : value(c).toString(); }
    // A column's text as UTF-8, written once a row into a buffer of the column's
    // that keeps its room from row to row.
    virtual QByteArrayView utf8(int c) const {
        if (scratch.size() <= c) {
            scratch.resize(c + 1);
            scratchRow.resize(size_t(c) + 1, 0);
        }
        if (scratchRow[size_t(c)] != row) {
            const QString t = text(c);
            QByteArray& out = scratch[c];
            out.resize(encoder.requiredSpace(t.size()));
            out.truncate(qsizetype(encoder.appendToBuffer(out.data(), t) - out.data()));
            scratchRow[size_t(c)] = row;
        }
        return scratch[c];
    }
    virtual double number(int c) const { return isNull(c) ? 0.0 : value(c).toDouble(); }
    virtual qint64 integer(int c) const { return isNull(c) ? 0 : value(c).toLongLong(); }
    virtual QDateTime dateTime(int c) const { return value(c).toDateTime(); }
    virtual void close() = 0;
    QStringList columns;
    // Completes the error of a connection lost while the rows are read with
    // what the clerk is told (set by Database::cursor).
    std::function<Error(const Error&)> explainLoss;
    quint64 row = 0;                         // the rows moved to so far (Cursor::next counts them)
    mutable QList<QByteArray> scratch;       // utf8() of a row, per column
    mutable std::vector<quint64> scratchRow; // the row each scratch text is of (0: none)
    mutable QStringEncoder encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

class Backend {
public:
    virtual std::unique_ptr<CursorImpl> cursor(const QString& sql, const Params& p, Reading reading) = 0;
    virtual ~Backend() = default;
    virtual int exec(const QString& sql, const Params& p) = 0;
    virtual Result query(const QString& sql, const Params& p) = 0;
    virtual QVariant value(const QString& sql, const Params& p) = 0;
    virtual qint64 insertReturningId(const QString& sql, const Params& p, const QString& idColumn) = 0;
    virtual void execRaw(const QString& sql) = 0;
    // The ends of the outermost transaction: the engine's own statements, or
    // the driver's own calls where the server behind it may not know them.
    virtual void beginTransaction(const QString& sql) { execRaw(sql); }
    virtual void commitTransaction() { execRaw(QStringLiteral("COMMIT")); }
    virtual void rollbackTransaction() { execRaw(QStringLiteral("ROLLBACK")); }
    virtual void close() = 0;
    // True once the connection is known to be gone (ended by the server, a
    // failed network). An embedded engine has none to lose.
    virtual bool connectionLost() { return false; }
    // Opens the connection anew; throws Error (Kind::Connection) when it cannot.
    virtual void reconnect() {}
    // How long a statement waits for what another connection holds (a row, on
    // SQLite the writer's lock), in ms; applyLockWait gives it to the engine's
    // handle where the handle keeps it (a server's session keeps it as a setting).
    int lockWaitMs = 0;
    virtual void applyLockWait() {}
};

// The sentences of a lost connection, the only place they are written.
namespace lost {
// The first: the connection went, in the server's or the driver's words.
QString serverWords(const QString& detail);
// Connecting again at a later step failed: nothing of that step was saved.
QString notMadeAgain(const QString& detail);
// What became of the posting, and that the next step connects again.
QString notSaved();
QString mayBeSaved();
QString nextStep();
} // namespace lost

namespace detail {

// What every PostgreSQL session starts with, again after a reconnect.
QString sessionSettingsSql(int lockWaitMs);

// SQLite on the handle Qt's SQLite driver opened for the connection connName.
std::unique_ptr<Backend> makeSqliteBackend(sqlite3* h, QString connName);
// PostgreSQL, MySQL or ODBC on the Qt connection connName, opened for `spec`.
std::unique_ptr<Backend> makeQtBackend(const ConnectionSpec& spec, QString connName);

} // namespace detail

} // namespace db
