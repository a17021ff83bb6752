// Amounts read through MySQL's and ODBC's drivers: a NUMERIC or DECIMAL column
// reaches db::Money as the server's digits, as on PostgreSQL, and every other
// number column as before. MySQL against the private MariaDB server that
// RUROZI_TEST_MARIADB names (script/test starts it); ODBC through the
// PostgreSQL ODBC driver on the server of RUROZI_TEST_PG. And what a server
// says of a connection's option it cannot take.
#include "TestDb.h"
#include "db/Money.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

class OtherEngine : public ::testing::TestWithParam<db::Engine> {
protected:
    void SetUp() override {
        if (GetParam() == db::Engine::MySQL) openMySql();
        else openOdbc();
    }
    void TearDown() override {
        d_.reset();
        if (admin_) try {
                admin_->execScript(QStringLiteral("DROP DATABASE IF EXISTS ") + name_);
            } catch (...) {
            }
    }
    void openMySql() {
        const QString server = qEnvironmentVariable("RUROZI_TEST_MARIADB");
        if (server.isEmpty()) GTEST_SKIP() << "RUROZI_TEST_MARIADB is not set (script/test starts a MariaDB server)";
        name_ = QStringLiteral("t_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        admin_ = db::Database::open(db::parseConnectionString(server), {}, name_ + QStringLiteral("_admin"));
        admin_->execScript(QStringLiteral("CREATE DATABASE ") + name_);
        db::ConnectionSpec spec = db::parseConnectionString(server);
        spec.database = name_;
        d_ = db::Database::open(spec, {}, name_);
    }
    void openOdbc() {
        if (!testsupport::usingPostgres())
            GTEST_SKIP() << "RUROZI_TEST_PG is not set: no PostgreSQL server to reach through ODBC";
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC"))) GTEST_SKIP() << "Qt's ODBC driver is not installed";
        shared_ = std::make_unique<testsupport::SharedTestDb>(false);
        const QString conn = testsupport::odbcConnectionString(shared_->db().currentSchema());
        try {
            d_ = db::Database::open(db::parseConnectionString(conn), {}, QStringLiteral("odbc_amounts"));
        } catch (const db::Error& e) {
            if (e.message().contains(QLatin1String("[Driver Manager]")))
                GTEST_SKIP() << "the PostgreSQL ODBC driver is not installed: " << e.what();
            throw;
        }
    }
    db::Database& d() { return *d_; }

    std::unique_ptr<testsupport::SharedTestDb> shared_;
    std::unique_ptr<db::Database> admin_, d_;
    QString name_;
};

TEST_P(OtherEngine, AnAmountIsReadAsItIsStored) {
    d().execScript("CREATE TABLE Amounts (Code VARCHAR(10), Amount NUMERIC(19,4), Qty DOUBLE PRECISION, "
                   "Light REAL, N INTEGER)");
    const char* const amounts[] = {"12345678901234.5678", "-0.0001", "1234567.8912", "922337203685477.0000"};
    for (int i = 0; i < 4; ++i)
        d().exec("INSERT INTO Amounts (Code, Amount, Qty, Light, N) VALUES (?, ?, ?, ?, ?)",
                 {QStringLiteral("a%1").arg(i), db::Money::parse(QLatin1String(amounts[i]))->toVariant(), 0.1,
                  0.5, i});
    const QString one = QStringLiteral("SELECT Amount FROM Amounts WHERE Code = ?");
    for (int i = 0; i < 4; ++i) {
        const QString code = QStringLiteral("a%1").arg(i);
        const QString want = db::Money::parse(QLatin1String(amounts[i]))->toString();
        SCOPED_TRACE(amounts[i]);
        EXPECT_EQ(db::Money::fromVariant(d().value(one, {code})).toString(), want);
        EXPECT_EQ(db::Money::fromVariant(d().query(one, {code}).at(0, 0)).toString(), want);
        db::Cursor c = d().cursor(one, {code});
        ASSERT_TRUE(c.next());
        EXPECT_EQ(db::Money::fromVariant(c.value(0)).toString(), want);
    }
    EXPECT_EQ(db::Money::fromVariant(d().value("SELECT SUM(Amount) FROM Amounts WHERE Code IN ('a0', 'a1', 'a2')"))
                  .toString(),
              "12345680135802.4589");
    // Every other reader sees the numbers as before: an amount a double holds
    // as a double, a floating column as one, a whole number as one.
    const db::Result r = d().query("SELECT Amount, Qty, Light, N FROM Amounts WHERE Code = 'a2'");
    EXPECT_EQ(r.at(0, 0).typeId(), QMetaType::Double);
    EXPECT_EQ(r.at(0, 0).toString(), "1234567.8912");
    for (int c : {1, 2}) {
        EXPECT_EQ(r.at(0, c).typeId(), QMetaType::Double) << c;
        EXPECT_EQ(r.at(0, c).toDouble(), c == 1 ? 0.1 : 0.5) << c;
    }
    EXPECT_EQ(r.at(0, 3).toInt(), 2);
    EXPECT_EQ(d().value("SELECT Qty FROM Amounts WHERE Code = 'a2'").typeId(), QMetaType::Double);
}

// A value a server cannot take for an option, which may be the rest of a
// password holding a ";": its words name the option, never the value, and
// nothing reaches the error output.
TEST(ServerWords, AValueAServerCannotTakeIsNeverShown) {
    const struct {
        db::Engine engine;
        const char* rest; // after the server's own connection string
        const char* named;
    } cases[] = {
        {db::Engine::PostgreSQL, "replication=s3cret", "\"replication\": \"***\""},
        {db::Engine::PostgreSQL, "client_encoding=s3cret", "\"client_encoding\": \"***\""},
        {db::Engine::PostgreSQL, "options=s3cret", "command-line argument for server process: ***"},
        {db::Engine::PostgreSQL, "options='-c work_mem=s3cret'", "invalid value for parameter"},
        {db::Engine::PostgreSQL, "options='--s3cret'", "*** requires a value"},
        {db::Engine::PostgreSQL, "sslmode=s3cret", "invalid sslmode value: \"***\""},
        {db::Engine::MySQL, "UNIX_SOCKET=/nonexistent/s3cret", "through socket '***'"},
        {db::Engine::ODBC, "pqopt={replication=s3cret}", "invalid value for parameter"},
    };
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { warnings << m; });
    int n = 0, run = 0;
    for (const auto& c : cases) {
        QString server;
        if (c.engine == db::Engine::PostgreSQL && testsupport::usingPostgres())
            server = testsupport::postgresConnectionString();
        else if (c.engine == db::Engine::MySQL)
            // on "localhost" the client connects through the socket
            server = qEnvironmentVariable("RUROZI_TEST_MARIADB")
                         .replace(QRegularExpression(QStringLiteral("(?i)\\bHost=[^;]*")),
                                  QStringLiteral("Host=localhost"));
        else if (c.engine == db::Engine::ODBC && testsupport::usingPostgres())
            server = testsupport::odbcConnectionString(QStringLiteral("public"))
                         .remove(QRegularExpression(QStringLiteral(";pqopt=\\{[^}]*\\}")));
        if (server.isEmpty()) continue;
        ++run;
        const QString text = server + QStringLiteral(";Password=ab12;") + QLatin1String(c.rest);
        try {
            db::Database::open(db::parseConnectionString(text), {},
                               QStringLiteral("server_words_%1").arg(++n));
            ADD_FAILURE() << c.rest << ": opened";
        } catch (const db::Error& e) {
            for (const char* part : {"s3cret", "ab12"})
                EXPECT_FALSE(e.message().contains(QLatin1String(part), Qt::CaseInsensitive))
                    << c.rest << ": " << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.named))) << c.rest << ": " << e.what();
        }
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.join('\n').toStdString(), "");
    if (!run) GTEST_SKIP() << "neither RUROZI_TEST_PG nor RUROZI_TEST_MARIADB is set";
}

INSTANTIATE_TEST_SUITE_P(Drivers, OtherEngine, ::testing::Values(db::Engine::MySQL, db::Engine::ODBC),
                         [](const auto& info) {
                             return std::string(info.param == db::Engine::MySQL ? "MySQL" : "Odbc");
                         });

} // namespace
