/*
 * Gives each test a database of its own, on SQLite or on PostgreSQL as the environment chooses. On
 * PostgreSQL the tests share one database and each gets a fresh schema, put on the search path
 * through the connection options and dropped by the object that made it; on SQLite the database is
 * in memory or in a file. where_ holds the schema name or the file path accordingly, and further
 * connections are built from it.
 */
#include "TestDb.h"

#include "Subsystems.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QUuid>
#include <stdexcept>

namespace testsupport {

namespace {
QAtomicInt counter;
// The process ID keeps test programs running side by side apart, and the atomic counter keeps
// names apart within one, as in test_4711_0 and test_4711_1.
QString uniqueName(const char* prefix) {
    return QStringLiteral("%1_%2_%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}
} // namespace

// An unset variable reads as empty and so selects SQLite; case does not matter.
bool usingPostgres() {
    return qEnvironmentVariable("RUROZI_TEST_ENGINE")
               .compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0;
}

QString postgresConnectionString() {
    return qEnvironmentVariable("RUROZI_TEST_PG");
}

QString odbcConnectionString(const QString& schema) {
    const db::ConnectionSpec pg = db::parseConnectionString(postgresConnectionString());
    // The driver's libpq options put the session in the schema, again on every
    // connection made anew.
    QString conn = QStringLiteral("Provider=MSDASQL;Driver={PostgreSQL Unicode};Server=%1;Port=%2;"
                                  "Database=%3;Uid=%4;pqopt={options=-csearch_path=%5,public}")
                       .arg(pg.host.isEmpty() ? QStringLiteral("localhost") : pg.host)
                       .arg(pg.port ? pg.port : 5432)
                       .arg(pg.database, pg.user, schema);
    // The braces let the password contain a semicolon without ending the value.
    if (!pg.password.isEmpty()) conn += QStringLiteral(";Pwd={%1}").arg(pg.password);
    return conn;
}

// The registry is filled once and lives as long as the process, so the catalogue pointer stays
// valid. The pointer is set at every call, not just at the first.
const db::SchemaRegistry& fullSchema() {
    static const db::SchemaRegistry reg = [] {
        db::SchemaRegistry r;
        app::registerAllSchemas(r);
        return r;
    }();
    db::SchemaRegistry::setCatalogue(&reg);
    return reg;
}

TestDb::TestDb(bool withSchema) : TestDb(withSchema, {}, usingPostgres()) {}

// On PostgreSQL the file name is not used, and the test gets a new schema instead.
std::unique_ptr<TestDb> TestDb::onFile(const QString& file, bool withSchema) {
    return std::unique_ptr<TestDb>(new TestDb(withSchema, file, usingPostgres()));
}

std::unique_ptr<TestDb> TestDb::onSQLite(bool withSchema) {
    return std::unique_ptr<TestDb>(new TestDb(withSchema, {}, false));
}

// An in-memory SQLite database belongs to its one connection, so sharing needs a real file. On
// PostgreSQL a second connection can reach any test's schema by name.
std::unique_ptr<TestDb> TestDb::shareable(bool withSchema) {
    if (usingPostgres()) return std::make_unique<TestDb>(withSchema);
    auto dir = std::make_unique<QTemporaryDir>();
    auto t = onFile(dir->filePath(QStringLiteral("shared.db")), withSchema);
    // Hands over the temporary directory, which would otherwise be deleted together with the
    // database file when this function returns.
    t->dir_ = std::move(dir);
    return t;
}

// The new object does not own the schema, so its destructor leaves it in place. The first object
// drops it, so the second connection is of use only while the first lives.
std::unique_ptr<TestDb> TestDb::secondConnection() const {
    std::unique_ptr<TestDb> t(new TestDb(Attached{}));
    t->postgres_ = postgres_;
    t->owner_ = false;
    t->where_ = where_;
    db::ConnectionSpec spec;
    if (postgres_) {
        spec = db::parseConnectionString(postgresConnectionString());
        if (!spec.options.isEmpty()) spec.options += QLatin1Char(';');
        spec.options += QStringLiteral("options=-csearch_path=%1,public").arg(where_);
    } else {
        // An empty path marks an in-memory database.
        if (where_.isEmpty()) throw std::logic_error("an in-memory test database has no second connection");
        spec.engine = db::Engine::SQLite;
        spec.dataSource = where_;
    }
    t->db_ = db::Database::open(spec, {}, uniqueName("second"));
    return t;
}

TestDb::TestDb(bool withSchema, const QString& file, bool postgres) : postgres_(postgres) {
    const QString conn = uniqueName("test");
    if (postgres) {
        // Sixteen hex digits of a new UUID make the name; the leading letter lets it stand
        // unquoted in the SQL below.
        where_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        // The schema goes with the connection: one the server lost is made
        // again into the same schema, as a program's into its one database.
        db::ConnectionSpec spec = db::parseConnectionString(postgresConnectionString());
        if (!spec.options.isEmpty()) spec.options += QLatin1Char(';');
        spec.options += QStringLiteral("options=-csearch_path=%1,public").arg(where_);
        db_ = db::Database::open(spec, {}, conn);
        // PostgreSQL accepts a search path that names a schema not yet there. It has to exist
        // before the tables are made, or they would land in public.
        db_->execScript(QStringLiteral("CREATE SCHEMA %1").arg(where_));
    } else {
        db::ConnectionSpec spec;
        spec.engine = db::Engine::SQLite;
        spec.dataSource = file.isEmpty() ? QStringLiteral(":memory:") : file;
        where_ = file;
        db_ = db::Database::open(spec, {}, conn);
    }
    if (withSchema) fullSchema().ensure(*db_);
}

QString TestDb::searchPathSql() const {
    return QStringLiteral("SET search_path TO %1, public").arg(where_);
}

TestDb::~TestDb() {
    if (postgres_ && owner_ && db_) {
        // A drop inside an open transaction would be lost when the connection closes, so each open
        // level is rolled back first. Errors are swallowed because an exception leaving a
        // destructor ends the program.
        try {
            while (db_->inTransaction())
                db_->rollback();
            db_->execScript(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(where_));
        } catch (...) {
        }
    }
}

// Keeps the TestDb for as long as conn_ is in use, because its destructor would drop the schema
// the string points to.
SharedTestDb::SharedTestDb(bool withSchema) : dir_(std::make_unique<QTemporaryDir>()) {
    if (usingPostgres()) {
        t_ = std::make_unique<TestDb>(withSchema);
        // The schema goes with the connection string: a connection the server
        // lost is made again into the same schema, as a program's into its one database.
        conn_ = postgresConnectionString() + QStringLiteral(";options=-csearch_path=") + t_->where() +
                QStringLiteral(",public");
    } else {
        const QString file = dir_->filePath(QStringLiteral("shared.db"));
        t_ = TestDb::onFile(file, withSchema);
        conn_ = QStringLiteral("Provider=SQLite;Data Source=") + file;
    }
}

} // namespace testsupport
