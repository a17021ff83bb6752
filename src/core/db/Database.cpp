#include "db/Database.h"
#include "db/StatementObserver.h"

#include "db/BadValue.h"
#include "db/ColumnNames.h"
#include "db/ConnectionLoss.h"
#include "db/private/Backend_p.h"
#include "util/Numbers.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace db {

namespace {

// What every session starts with, again after a reconnect.
void startSession(Backend& b, Engine e) {
    if (e == Engine::PostgreSQL) b.execRaw(detail::sessionSettingsSql(b.lockWaitMs));
    b.applyLockWait();
}

} // namespace

QString Database::sqliteFile(const ConnectionSpec& spec, const QString& baseDir) {
    QString path = spec.dataSource;
    // Only the memory database is no file; a "file:" URI names one as any path
    // does, so a missing one is told rather than made empty.
    if (path == QLatin1String(":memory:")) return {};
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(path)) path = QDir(baseDir).filePath(path);
    return path;
}

std::unique_ptr<Database> Database::open(const ConnectionSpec& spec, const QString& baseDir,
                                         const QString& connectionName) {
    std::unique_ptr<Database> d(new Database);
    d->engine_ = spec.engine;
    d->connectionName_ = connectionName;
    if (QSqlDatabase::contains(connectionName)) QSqlDatabase::removeDatabase(connectionName);

    // The connection is opened in a scope of its own: the toolkit removes a
    // connection only once no handle to it is left, or it warns that it is still in use.
    const QString failure = [&]() -> QString {
        switch (spec.engine) {
        case Engine::SQLite: {
            const QString file = sqliteFile(spec, baseDir);
            const QString path = file.isEmpty() ? spec.dataSource : file;
            if (!file.isEmpty()) QDir().mkpath(QFileInfo(file).absolutePath());
            QSqlDatabase q = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
            q.setDatabaseName(path);
            if (!q.open())
                return withoutPasswords(
                    QStringLiteral("Cannot open the database %1: %2").arg(path, q.lastError().text()));
            const QVariant hv = q.driver()->handle();
            sqlite3* h = nullptr;
            if (hv.isValid() && qstrcmp(hv.typeName(), "sqlite3*") == 0)
                h = *static_cast<sqlite3* const*>(hv.data());
            if (!h) return QStringLiteral("The SQLite driver gave no handle");
            d->b_ = detail::makeSqliteBackend(h, connectionName);
            d->b_->lockWaitMs = kFileLockWaitMs;
            d->b_->applyLockWait(); // the journal's switch below may wait too
            try {
                if (path != QLatin1String(":memory:")) {
                    d->b_->execRaw(QStringLiteral("PRAGMA journal_mode=WAL"));
                    d->b_->execRaw(QStringLiteral("PRAGMA synchronous=NORMAL"));
                }
                // Touch the file so that a database that is not one fails here, not later.
                d->b_->value(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
            } catch (const Error& e) {
                d->b_.reset();
                return withoutPasswords(
                    QStringLiteral("Cannot open the database %1: %2").arg(path, e.message()));
            }
            return {};
        }
        case Engine::PostgreSQL:
        case Engine::MySQL:
        case Engine::ODBC: {
            const QString driver = spec.engine == Engine::PostgreSQL ? QStringLiteral("QPSQL")
                                   : spec.engine == Engine::MySQL    ? QStringLiteral("QMYSQL")
                                                                     : QStringLiteral("QODBC");
            if (!QSqlDatabase::isDriverAvailable(driver))
                throw Error(
                    Error::Kind::Connection,
                    QStringLiteral("The %1 database driver is not installed").arg(engineName(spec.engine)));
            QSqlDatabase q = QSqlDatabase::addDatabase(driver, connectionName);
            if (spec.engine == Engine::ODBC) {
                q.setDatabaseName(spec.dataSource);
            } else {
                q.setHostName(spec.host);
                if (spec.port) q.setPort(spec.port);
                q.setDatabaseName(spec.database);
                q.setUserName(spec.user);
                q.setPassword(spec.password);
                const QString options =
                    spec.engine == Engine::PostgreSQL
                        ? libpqOptions(withWaitBounds(spec.options, clientSettings(spec.options)))
                        : withoutReconnect(spec.options);
                if (!options.isEmpty()) q.setConnectOptions(options);
            }
            // The database is named without any password, which the clerk may not
            // read; the driver's words are cleared of any they repeat, and of the
            // values of further options, which may be the rest of one.
            if (!q.open())
                return QStringLiteral("Cannot connect to the %1 database %2: %3")
                    .arg(engineName(spec.engine), sourceName(spec), driverWords(q.lastError().text(), spec));
            d->b_ = detail::makeQtBackend(spec, connectionName);
            d->b_->lockWaitMs = kRowLockWaitMs;
            return {};
        }
        }
        return {};
    }();
    if (!failure.isEmpty()) {
        {
            QSqlDatabase q = QSqlDatabase::database(connectionName, false);
            q.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(Error::Kind::Connection, failure);
    }
    startSession(*d->b_, spec.engine);
    return d;
}

Database::~Database() {
    setStatementObserver(*this, {});
    if (b_) {
        if (depth_ > 0 && !b_->connectionLost()) try {
                b_->rollbackTransaction();
            } catch (...) {
            }
        b_->close();
        b_.reset();
    }
    {
        QSqlDatabase q = QSqlDatabase::database(connectionName_, false);
        q.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
}

namespace {
QHash<const Database*, StatementObserver>& observers() {
    static QHash<const Database*, StatementObserver> o;
    return o;
}
void observe(const Database* d, const QString& sql, const Params& params = {}) {
    if (observers().isEmpty()) return;
    const auto it = observers().constFind(d);
    if (it != observers().constEnd()) (*it)(sql, params);
}

// Before a statement: a connection known lost is made again, unless a
// transaction was open on it. A transaction dies with its session, and what is
// left of it may not run on a new one, or half a posting would be saved.
void ensureConnected(Backend& b, Engine e, int depth) {
    if (!b.connectionLost()) return;
    if (depth > 0)
        throw Error(Error::Kind::Connection, lost::serverWords({}) + QLatin1Char('\n') + lost::notSaved());
    b.reconnect();
    startSession(b, e);
}

enum class Step { Statement, Begin, Commit };

// Whether a statement may change data: outside a transaction it commits on its
// own, so a loss under it leaves its fate as unknown as a COMMIT's.
bool changesData(const QString& sql) {
    static const QRegularExpression first(QStringLiteral("^\\s*(\\w+)"));
    const QString word = first.match(sql).captured(1).toLower();
    static const QSet<QString> reads = {QStringLiteral("select"),  QStringLiteral("show"),
                                        QStringLiteral("values"),  QStringLiteral("table"),
                                        QStringLiteral("explain"), QStringLiteral("set"),
                                        QStringLiteral("begin"),   QStringLiteral("savepoint"),
                                        QStringLiteral("release"), QStringLiteral("rollback")};
    if (word == QLatin1String("with")) {
        static const QRegularExpression writes(QStringLiteral("\\b(insert|update|delete|merge)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        return writes.match(sql).hasMatch();
    }
    return !word.isEmpty() && !reads.contains(word);
}

// The error of a lost connection as the clerk reads it: the server's words,
// whether the posting was saved, and that the next step connects again.
Error explained(const Error& err, int depth, Step step) {
    QString next;
    if (step == Step::Commit || (depth == 0 && step == Step::Statement && changesData(err.sql())))
        // The server may have committed before the connection went: only a look tells.
        next = lost::mayBeSaved();
    else if (depth > 0 || step == Step::Begin)
        next = lost::notSaved();
    else
        next = lost::nextStep();
    return Error(Error::Kind::Connection, err.message() + QLatin1Char('\n') + next, err.sql());
}

// Runs a statement; the Error of a lost connection leaves with the message the
// clerk is shown.
template <class F>
auto guarded(Backend& b, Engine e, int depth, F&& f, Step step = Step::Statement) -> decltype(f()) {
    ensureConnected(b, e, depth);
    try {
        return f();
    } catch (const Error& err) {
        if (err.kind() != Error::Kind::Connection) throw;
        throw explained(err, depth, step);
    }
}

void rawStatement(const Database& d, Backend& b, int depth, const QString& sql, Step step = Step::Statement) {
    observe(&d, sql);
    guarded(
        b, d.engine(), depth, [&] { b.execRaw(sql); }, step);
}

// An end of the outermost transaction, seen by the observer under the
// statement's own word whether the engine runs it as one or as a driver call.
template <class F>
void transactionStep(const Database& d, Backend& b, int depth, const QString& word, Step step, F&& f) {
    observe(&d, word);
    guarded(b, d.engine(), depth, std::forward<F>(f), step);
}

} // namespace

void setStatementObserver(const Database& db, StatementObserver f) {
    if (f)
        observers().insert(&db, std::move(f));
    else
        observers().remove(&db);
}

namespace {
// A NUL character is text no engine keeps whole: PostgreSQL refuses it and
// Qt's PostgreSQL driver cuts the value short at it; SQLite would store what
// no comparison finds again. Such a value is refused on every engine alike.
void refuseNul(const QString& sql, const Params& params) {
    for (const QVariant& p : params)
        if (p.typeId() == QMetaType::QString && p.toString().contains(QChar(0)))
            throw BadValue(Error::Kind::Constraint,
                           QStringLiteral("A text holds a NUL character, which cannot be stored."), sql);
}
} // namespace

int Database::exec(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return guarded(*b_, engine_, depth_, [&] { return b_->exec(sql, params); });
}
Result Database::query(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    Result r = guarded(*b_, engine_, depth_, [&] { return b_->query(sql, params); });
    if (engine_ == Engine::PostgreSQL) r.columns = spelledAsWritten(sql, r.columns);
    return r;
}
Cursor Database::cursor(const QString& sql, const Params& params, Reading reading) {
    refuseNul(sql, params);
    observe(this, sql, params);
    auto impl = guarded(*b_, engine_, depth_, [&] { return b_->cursor(sql, params, reading); });
    if (engine_ == Engine::PostgreSQL) impl->columns = spelledAsWritten(sql, impl->columns);
    // Rows read later, perhaps inside a transaction begun meanwhile.
    impl->explainLoss = [this](const Error& e) { return explained(e, depth_, Step::Statement); };
    return Cursor(std::move(impl));
}
QVariant Database::value(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return guarded(*b_, engine_, depth_, [&] { return b_->value(sql, params); });
}
qint64 Database::insertReturningId(const QString& sql, const Params& params, const QString& idColumn) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return guarded(*b_, engine_, depth_, [&] { return b_->insertReturningId(sql, params, idColumn); });
}

void Database::execScript(const QString& sql) {
    // Statements are separated by ";" at a line end.
    const QStringList parts =
        sql.split(QRegularExpression(QStringLiteral(";\\s*(\\n|$)")), Qt::SkipEmptyParts);
    for (const QString& s : parts)
        if (!s.trimmed().isEmpty()) {
            observe(this, s.trimmed());
            guarded(*b_, engine_, depth_, [&] { b_->execRaw(s.trimmed()); });
        }
}

// ODBC reaches servers that share no savepoint syntax (SQL Server has none
// by that name, Oracle releases none): inner levels there only count, as in a
// Batch.
bool Database::savepoints() const {
    return innerSavepoints_ && engine_ != Engine::ODBC;
}

void Database::begin() {
    if (depth_ == 0) {
        const QString sql =
            engine_ == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
        transactionStep(*this, *b_, depth_, sql, Step::Begin, [&] { b_->beginTransaction(sql); });
        innerFailed_ = false;
    } else if (savepoints()) {
        rawStatement(*this, *b_, depth_, QStringLiteral("SAVEPOINT sp%1").arg(depth_));
    }
    ++depth_;
}

void Database::commit() {
    if (depth_ <= 0) throw Error(Error::Kind::Other, QStringLiteral("Commit without a transaction"));
    if (depth_ == 1) {
        if (innerFailed_) {
            // Part of it was undone without a savepoint: none of it may stay.
            rollback();
            throw Error(Error::Kind::Other,
                        QStringLiteral("A step inside the transaction failed; all of it was rolled back"));
        }
        transactionStep(*this, *b_, depth_, QStringLiteral("COMMIT"), Step::Commit,
                        [&] { b_->commitTransaction(); });
    } else if (savepoints()) {
        rawStatement(*this, *b_, depth_, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
    }
    --depth_;
}

void Database::rollback() {
    if (depth_ <= 0) return;
    --depth_;
    if (b_->connectionLost()) { // the server rolled it back when the session ended
        if (depth_ == 0) innerFailed_ = false;
        return;
    }
    if (depth_ == 0) {
        innerFailed_ = false;
        transactionStep(*this, *b_, depth_, QStringLiteral("ROLLBACK"), Step::Statement,
                        [&] { b_->rollbackTransaction(); });
    } else if (!savepoints()) {
        innerFailed_ = true;
    } else {
        rawStatement(*this, *b_, depth_, QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_));
        rawStatement(*this, *b_, depth_, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_));
    }
}

void Database::setLockWait(int ms) {
    b_->lockWaitMs = ms;
    guarded(*b_, engine_, depth_, [&] { startSession(*b_, engine_); });
}

int Database::lockWait() const {
    return b_->lockWaitMs;
}

QSqlDatabase Database::qt() const {
    return QSqlDatabase::database(connectionName_, false);
}

bool Database::tableExists(const QString& table) {
    if (engine_ == Engine::SQLite)
        return value(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type IN ('table','view') AND name = ? "
                                    "COLLATE NOCASE"),
                     {table})
            .isValid();
    if (engine_ == Engine::PostgreSQL)
        return value(QStringLiteral(
                         "SELECT 1 FROM information_schema.tables WHERE table_schema = current_schema() "
                         "AND table_name = lower(?)"),
                     {table})
            .isValid();
    return qt().tables(QSql::AllTables).contains(table, Qt::CaseInsensitive);
}

QString Database::caseBlind(const QString& expr) const {
    switch (engine_) {
    case Engine::SQLite:
        return QLatin1Char('(') + expr + QLatin1String(") COLLATE NOCASE");
    case Engine::PostgreSQL:
        return QLatin1String("CAST(") + expr + QLatin1String(" AS citext)");
    case Engine::MySQL:
    case Engine::ODBC:
        break;
    }
    return expr;
}

QString Database::roundedQuantity(const QString& expr) const {
    if (engine_ == Engine::PostgreSQL)
        return QStringLiteral("CAST(ROUND(CAST(%1 AS NUMERIC), %2) AS DOUBLE PRECISION)")
            .arg(expr, QString::number(util::quantityDecimals));
    return QStringLiteral("ROUND(%1, %2)").arg(expr, QString::number(util::quantityDecimals));
}

QString Database::currentSchema() {
    if (engine_ != Engine::PostgreSQL) return {};
    return value(QStringLiteral("SELECT current_schema()")).toString();
}

} // namespace db
