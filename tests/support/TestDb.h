#pragma once
// A fresh database for each test: SQLite in memory by default; a schema of its
// own on the PostgreSQL server named by RUROZI_TEST_PG when
// RUROZI_TEST_ENGINE=postgres.
#include "db/Database.h"
#include "db/Schema.h"

#include <QTemporaryDir>
#include <memory>

namespace testsupport {

bool usingPostgres();
// The connection string of the test server (PostgreSQL runs), empty otherwise.
QString postgresConnectionString();
// A connection string to the test server through its ODBC driver, as a site
// writes one (no data source name), the session in `schema`.
QString odbcConnectionString(const QString& schema);

class TestDb {
public:
    // withSchema: create every subsystem's tables and seeds.
    explicit TestDb(bool withSchema = true);
    ~TestDb();
    db::Database& db() { return *db_; }
    // SQLite: the file (file-backed databases only); PostgreSQL: the schema name.
    const QString& where() const { return where_; }
    // A file-backed SQLite database instead of memory (for several processes).
    static std::unique_ptr<TestDb> onFile(const QString& file, bool withSchema = true);
    // SQLite in memory, whichever engine the tests run on (to compare the engines).
    static std::unique_ptr<TestDb> onSQLite(bool withSchema = true);
    // A database other connections can reach (a file of its own on SQLite, the
    // test's schema on PostgreSQL), for several clerks' programs at once.
    static std::unique_ptr<TestDb> shareable(bool withSchema = true);
    // Another connection to this database, as a second clerk's program opens
    // it: it makes no tables and drops nothing. Only of a shareable database.
    std::unique_ptr<TestDb> secondConnection() const;
    // The search path statement for other connections to this test's schema.
    QString searchPathSql() const;

private:
    TestDb(bool withSchema, const QString& file, bool postgres);
    struct Attached {};
    explicit TestDb(Attached) {}
    std::unique_ptr<QTemporaryDir> dir_; // the shareable file's folder
    std::unique_ptr<db::Database> db_;
    bool postgres_ = false;
    bool owner_ = true; // drops its schema at the end
    QString where_;
};

const db::SchemaRegistry& fullSchema();

// A test database other connections and processes can reach: a file for SQLite,
// the test's own schema on PostgreSQL.
class SharedTestDb {
public:
    explicit SharedTestDb(bool withSchema = true);
    db::Database& db() { return t_->db(); }
    // The connection string for other connections.
    const QString& connectionString() const { return conn_; }
    // The statement another connection runs first, for worker arguments: "-", as
    // the connection string carries the schema on every engine.
    const QString& searchPath() const { return searchPath_; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<TestDb> t_;
    QString conn_;
    QString searchPath_ = QStringLiteral("-");
};

} // namespace testsupport
