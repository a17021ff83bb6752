#include "db/Database.h"
#include "db/StatementObserver.h"

#include "db/BadValue.h"
#include "db/ColumnNames.h"
#include "db/private/Backend_p.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace db {

QString Database::sqliteFile(const ConnectionSpec& spec, const QString& baseDir) {
    QString path = spec.dataSource;
    if (path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:"))) return {};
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

    auto failOpen = [&](const QString& what) -> void {
        {
            QSqlDatabase q = QSqlDatabase::database(connectionName, false);
            q.close();
        }
        QSqlDatabase::removeDatabase(connectionName);
        throw Error(Error::Kind::Connection, what);
    };

    switch (spec.engine) {
    case Engine::SQLite: {
        const QString file = sqliteFile(spec, baseDir);
        const QString path = file.isEmpty() ? spec.dataSource : file;
        if (!file.isEmpty()) QDir().mkpath(QFileInfo(file).absolutePath());
        QSqlDatabase q = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        q.setDatabaseName(path);
        if (!q.open())
            failOpen(QStringLiteral("Cannot open the database %1: %2").arg(path, q.lastError().text()));
        const QVariant hv = q.driver()->handle();
        sqlite3* h = nullptr;
        if (hv.isValid() && qstrcmp(hv.typeName(), "sqlite3*") == 0)
            h = *static_cast<sqlite3* const*>(hv.data());
        if (!h) failOpen(QStringLiteral("The SQLite driver gave no handle"));
        sqlite3_busy_timeout(h, 15000);
        d->b_ = detail::makeSqliteBackend(h, connectionName);
        try {
            if (path != QLatin1String(":memory:")) {
                d->b_->execRaw(QStringLiteral("PRAGMA journal_mode=WAL"));
                d->b_->execRaw(QStringLiteral("PRAGMA synchronous=NORMAL"));
            }
            // Touch the file so that a database that is not one fails here, not later.
            d->b_->value(QStringLiteral("SELECT count(*) FROM sqlite_master"), {});
        } catch (const Error& e) {
            d->b_.reset();
            failOpen(QStringLiteral("Cannot open the database %1: %2").arg(path, e.message()));
        }
        break;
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
            if (!spec.options.isEmpty()) q.setConnectOptions(spec.options);
        }
        if (!q.open())
            failOpen(QStringLiteral("Cannot connect to the %1 database %2: %3")
                         .arg(engineName(spec.engine),
                              spec.database.isEmpty() ? spec.dataSource : spec.database,
                              q.lastError().text()));
        d->b_ = detail::makeQtBackend(spec.engine, connectionName);
        if (spec.engine == Engine::PostgreSQL)
            d->b_->execRaw(QStringLiteral("SET client_min_messages TO warning"));
        break;
    }
    }
    return d;
}

Database::~Database() {
    setStatementObserver(*this, {});
    if (b_) {
        if (depth_ > 0) try {
                b_->execRaw(QStringLiteral("ROLLBACK"));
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
void rawStatement(const Database& d, Backend& b, const QString& sql) {
    observe(&d, sql);
    b.execRaw(sql);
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
    return b_->exec(sql, params);
}
Result Database::query(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    Result r = b_->query(sql, params);
    if (engine_ == Engine::PostgreSQL) r.columns = spelledAsWritten(sql, r.columns);
    return r;
}
Cursor Database::cursor(const QString& sql, const Params& params) {
    observe(this, sql, params);
    auto impl = b_->cursor(sql, params);
    if (engine_ == Engine::PostgreSQL) impl->columns = spelledAsWritten(sql, impl->columns);
    return Cursor(std::move(impl));
}
QVariant Database::value(const QString& sql, const Params& params) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return b_->value(sql, params);
}
qint64 Database::insertReturningId(const QString& sql, const Params& params, const QString& idColumn) {
    refuseNul(sql, params);
    observe(this, sql, params);
    return b_->insertReturningId(sql, params, idColumn);
}

void Database::execScript(const QString& sql) {
    // Statements are separated by ";" at a line end.
    const QStringList parts =
        sql.split(QRegularExpression(QStringLiteral(";\\s*(\\n|$)")), Qt::SkipEmptyParts);
    for (const QString& s : parts)
        if (!s.trimmed().isEmpty()) {
            observe(this, s.trimmed());
            b_->execRaw(s.trimmed());
        }
}

void Database::begin() {
    if (depth_ == 0) {
        rawStatement(*this, *b_,
                     engine_ == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        innerFailed_ = false;
    } else if (innerSavepoints_) {
        rawStatement(*this, *b_, QStringLiteral("SAVEPOINT sp%1").arg(depth_));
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
        rawStatement(*this, *b_, QStringLiteral("COMMIT"));
    } else if (innerSavepoints_) {
        rawStatement(*this, *b_, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_ - 1));
    }
    --depth_;
}

void Database::rollback() {
    if (depth_ <= 0) return;
    --depth_;
    if (depth_ == 0) {
        innerFailed_ = false;
        rawStatement(*this, *b_, QStringLiteral("ROLLBACK"));
    } else if (!innerSavepoints_) {
        innerFailed_ = true;
    } else {
        rawStatement(*this, *b_, QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(depth_));
        rawStatement(*this, *b_, QStringLiteral("RELEASE SAVEPOINT sp%1").arg(depth_));
    }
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

QString Database::currentSchema() {
    if (engine_ != Engine::PostgreSQL) return {};
    return value(QStringLiteral("SELECT current_schema()")).toString();
}

} // namespace db
