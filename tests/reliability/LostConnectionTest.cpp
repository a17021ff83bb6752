// A server connection lost under a posting, at chosen statements: the posting
// fails with the message a clerk is shown, leaves nothing half-written, and the
// next step connects again. A server's connection only: SQLite has none to lose.
#include "Postings.h"
#include "TestDb.h"

#include "db/ConnectionLoss.h"
#include "db/StatementObserver.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QThread>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace {

class LostConnection : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::usingPostgres()) GTEST_SKIP() << "an embedded database has no connection to lose";
        // The driver's complaints that it cannot release statements on the ended connection.
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (!m.startsWith(QLatin1String("Unable to free statement")))
                std::fprintf(stderr, "%s\n", qPrintable(m));
        });
        shared_ = std::make_unique<testsupport::SharedTestDb>(false);
        reliability::seed(server());
        // The schema goes with the connection string, so a connection made
        // again lands in it as the program's would in its one database.
        victim_ = db::Database::open(db::parseConnectionString(shared_->connectionString()), {},
                                     QStringLiteral("victim"));
    }
    void TearDown() override {
        if (victim_) db::setStatementObserver(*victim_, {});
        if (testsupport::usingPostgres()) qInstallMessageHandler(previous_);
    }
    db::Database& server() { return shared_->db(); }
    db::Database& victim() { return *victim_; }
    qint64 backend() { return victim().value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); }
    void terminate(qint64 pid) {
        ASSERT_TRUE(server().value(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
    }

    std::unique_ptr<testsupport::SharedTestDb> shared_;
    std::unique_ptr<db::Database> victim_;
    QtMessageHandler previous_ = nullptr;
};

// An order (its header, then each of its lines a posting of its own) whose
// connection the server ends just before one of its statements: the first, a
// BEGIN, an insert inside a transaction, a COMMIT, the last.
TEST_F(LostConnection, APostingFailsWithTheClerksMessageKeepsNothingHalfAndTheNextStepConnectsAgain) {
    QStringList statements;
    db::setStatementObserver(victim(), [&](const QString& sql, const db::Params&) { statements << sql; });
    reliability::saveOrder(victim(), 0, QStringLiteral("PO-whole"), 3);
    const int firstCommit = int(statements.indexOf(QStringLiteral("COMMIT")));
    ASSERT_GT(firstCommit, 2);
    const int killAts[] = {0, int(statements.indexOf(QStringLiteral("BEGIN"))), firstCommit - 1, firstCommit,
                           int(statements.size()) - 1};

    int day = 1;
    for (const int at : killAts) {
        const qint64 pid = backend();
        int seen = 0;
        bool inTransaction = false;
        QString killedBefore;
        db::setStatementObserver(victim(), [&](const QString& sql, const db::Params&) {
            if (seen++ != at) return;
            killedBefore = sql;
            inTransaction = victim().inTransaction();
            terminate(pid);
        });
        const QString where = QStringLiteral("killed before statement %1").arg(at);
        try {
            reliability::saveOrder(victim(), day++, QStringLiteral("PO-%1").arg(at), 3);
            ADD_FAILURE() << where.toStdString() << ": the order was saved over an ended connection";
        } catch (const db::Error& e) {
            db::setStatementObserver(victim(), {});
            EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << where.toStdString() << ": " << e.what();
            const QString m = e.message();
            EXPECT_TRUE(m.startsWith(QStringLiteral("The connection to the database server was lost")))
                << where.toStdString() << ": " << e.what();
            if (killedBefore == QLatin1String("COMMIT")) {
                EXPECT_TRUE(m.contains(QStringLiteral("may or may not have been saved"))) << e.what();
            } else if (inTransaction || killedBefore == QLatin1String("BEGIN")) {
                EXPECT_TRUE(m.contains(QStringLiteral("The posting was not saved"))) << e.what();
            }
            EXPECT_TRUE(m.contains(QStringLiteral("connects again at the next step"))) << e.what();
        }
        db::setStatementObserver(victim(), {});
        EXPECT_FALSE(victim().inTransaction()) << where.toStdString();
        EXPECT_EQ(reliability::checkOrders(server()), QStringList()) << where.toStdString();
        // The next step runs on a new session of the same database.
        EXPECT_NE(backend(), pid) << where.toStdString();
    }
    const QString after = reliability::saveOrder(victim(), day, QStringLiteral("PO-after"), 3);
    EXPECT_EQ(reliability::checkOrders(server()), QStringList());
    EXPECT_EQ(
        server().value(QStringLiteral("SELECT COUNT(*) FROM SOrderItem WHERE OrderID = ?"), {after}).toInt(),
        3);
}

// A posting that catches a failed statement and goes on, as a look-up made
// after any error does: the rest of it runs on no new session, so what it
// wrote before the loss is not joined by what it writes after. The server's
// table Kept is empty before.
void goOnAfterALostStatement(db::Database& victim, db::Database& server,
                             const std::function<qint64()>& backend,
                             const std::function<void(qint64)>& terminate) {
    const qint64 pid = backend();
    const QString insert = QStringLiteral("INSERT INTO Kept (n) VALUES (?)");
    bool wentOn = false;
    try {
        victim.transact([&] {
            victim.exec(insert, {1});
            terminate(pid);
            try {
                victim.exec(insert, {2});
            } catch (const db::Error& e) {
                EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << e.what();
            }
            wentOn = true;
            victim.exec(insert, {3});
        });
        ADD_FAILURE() << "the posting was committed after its connection was lost";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << e.what();
        EXPECT_TRUE(
            e.message().contains(QStringLiteral("The posting was not saved: nothing of it was kept.")))
            << e.what();
    }
    EXPECT_TRUE(wentOn);
    EXPECT_EQ(server.value(QStringLiteral("SELECT COUNT(*) FROM Kept")).toInt(), 0);
    EXPECT_FALSE(victim.inTransaction());
    EXPECT_NE(backend(), pid) << "the next step connects again";
}

TEST_F(LostConnection, APostingThatGoesOnAfterALostStatementKeepsNothing) {
    server().execScript(QStringLiteral("CREATE TABLE Kept (n INTEGER)"));
    goOnAfterALostStatement(
        victim(), server(), [&] { return backend(); }, [&](qint64 pid) { terminate(pid); });
}

// A change outside any transaction commits on its own: lost under it, it may
// have been saved as a COMMIT may. A read changed nothing.
TEST_F(LostConnection, AChangeOutsideATransactionMayHaveBeenSavedAReadNot) {
    server().execScript(QStringLiteral("CREATE TABLE Kept (n INTEGER)"));
    server().exec(QStringLiteral("INSERT INTO Kept (n) VALUES (1)"));
    const struct {
        const char* sql;
        bool changes;
    } cases[] = {{"UPDATE Kept SET n = n + 1", true},
                 {"DELETE FROM Kept WHERE n < 0", true},
                 {"INSERT INTO Kept (n) VALUES (5)", true},
                 {"WITH x AS (DELETE FROM Kept WHERE n < 0 RETURNING n) SELECT COUNT(*) FROM x", true},
                 {"SELECT n FROM Kept", false},
                 {"WITH x AS (SELECT n FROM Kept) SELECT COUNT(*) FROM x", false}};
    for (const auto& c : cases) {
        terminate(backend());
        try {
            victim().exec(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql << ": ran over an ended connection";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << c.sql << ": " << e.what();
            EXPECT_EQ(e.message().contains(QStringLiteral("may or may not have been saved: look it up before "
                                                          "entering it again")),
                      c.changes)
                << c.sql << ": " << e.what();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("The program connects again at the next step.")))
                << e.what();
        }
    }
}

// The server's keep-alives, user timeout, message level and wait for a lock
// are set for a session only where the site left them at the server's
// defaults: a connection's own options and a role's settings stay. The
// program's own wait for a lock outlives a session made again.
TEST_F(LostConnection, TheSessionKeepsTheSitesOwnSettings) {
    const auto show = [](db::Database& d, const char* name) {
        return d.value(QStringLiteral("SELECT current_setting(?)"), {QString::fromLatin1(name)})
            .toString()
            .toStdString();
    };
    const QString base = testsupport::postgresConnectionString();
    {
        auto d = db::Database::open(db::parseConnectionString(base), {}, QStringLiteral("plain"));
        EXPECT_EQ(show(*d, "tcp_keepalives_idle"), "30");
        EXPECT_EQ(show(*d, "client_min_messages"), "warning");
        EXPECT_EQ(show(*d, "lock_timeout"), "5s");
        // The driver's libpq (15 on Debian 12) takes the client's user timeout.
        EXPECT_TRUE(db::clientSettings({}).tcpUserTimeout);
    }
    {
        auto d = db::Database::open(
            db::parseConnectionString(
                base + QStringLiteral(";options=-ctcp_keepalives_idle=77 -clock_timeout=7000")),
            {}, QStringLiteral("own"));
        EXPECT_EQ(show(*d, "tcp_keepalives_idle"), "77");
        EXPECT_EQ(show(*d, "tcp_keepalives_interval"), "10");
        d->setLockWait(300);
        EXPECT_EQ(show(*d, "lock_timeout"), "7s");
    }
    victim().setLockWait(300);
    EXPECT_EQ(show(victim(), "lock_timeout"), "300ms");
    terminate(backend());
    EXPECT_THROW(backend(), db::Error);
    EXPECT_EQ(show(victim(), "lock_timeout"), "300ms") << "the session made again";
    const QString role = QStringLiteral("lc_role_%1").arg(QCoreApplication::applicationPid());
    server().execScript(QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
    server().execScript(QStringLiteral("ALTER ROLE %1 SET tcp_keepalives_count = 7").arg(role));
    server().execScript(QStringLiteral("ALTER ROLE %1 SET client_min_messages = 'notice'").arg(role));
    {
        db::ConnectionSpec spec = db::parseConnectionString(base);
        spec.user = role;
        spec.password.clear();
        auto d = db::Database::open(spec, {}, QStringLiteral("role"));
        EXPECT_EQ(show(*d, "tcp_keepalives_count"), "7");
        EXPECT_EQ(show(*d, "client_min_messages"), "notice");
        EXPECT_EQ(show(*d, "tcp_keepalives_idle"), "30");
    }
    server().execScript(QStringLiteral("DROP ROLE %1").arg(role));
}

// Rows asked of the server: a connection ended while it sends them is an
// error, never a shorter list taken for the whole, nor "no row". Qt's
// PostgreSQL driver streams a forward-only result (the exec returns with the
// first row, each later one comes at its fetch); the server sends a prepared
// statement's rows once it has them all, so the session is ended while the
// server waits for the client to take them: the loss meets a fetch in the
// middle of the rows. A value whose row the server has not made yet fails too.
TEST_F(LostConnection, RowsCutShortAreAnErrorNotAShortResult) {
    // Far more than the sockets between the two hold.
    const QString sql =
        QStringLiteral("SELECT g, repeat('x', 100) AS pad FROM generate_series(1, 300000) AS g");
    const db::ConnectionSpec spec = db::parseConnectionString(shared_->connectionString());
    // Ends the session once it waits for the client (within 30 s): the server
    // writing rows the client has not taken yet, or sleeping in pg_sleep.
    auto endWhen = [&](qint64 pid, const char* waitEvent) {
        return std::thread([spec, pid, waitEvent] {
            auto killer = db::Database::open(spec, {}, QStringLiteral("killer"));
            for (int i = 0; i < 15000; ++i) {
                if (killer
                        ->value(QStringLiteral("SELECT wait_event FROM pg_stat_activity WHERE pid = ?"),
                                {pid})
                        .toString() == QLatin1String(waitEvent))
                    break;
                QThread::msleep(2);
            }
            killer->value(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid});
        });
    };
    const auto expectLost = [](const db::Error& e) {
        EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << e.what();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("The program connects again at the next step.")))
            << e.what();
    };
    {
        SCOPED_TRACE("a cursor");
        const qint64 pid = backend();
        db::Cursor c = victim().cursor(sql);
        ASSERT_TRUE(c.next());
        // The client takes no row while the server fills the sockets and waits.
        std::thread t = endWhen(pid, "ClientWrite");
        t.join();
        int rows = 1;
        try {
            while (c.next())
                ++rows;
            ADD_FAILURE() << "a cursor ended after " << rows << " rows as if at the end";
        } catch (const db::Error& e) {
            expectLost(e);
        }
        // The rows on their way came after the end of the session: it cut the stream.
        EXPECT_GT(rows, 1);
        EXPECT_LT(rows, 300000);
    }
    {
        SCOPED_TRACE("a materialised result");
        std::thread t = endWhen(backend(), "ClientWrite");
        int rows = -1;
        try {
            rows = victim().query(sql).size();
        } catch (const db::Error& e) {
            expectLost(e);
        }
        t.join();
        EXPECT_EQ(rows, -1) << "a result of " << rows << " rows taken for the whole";
    }
    {
        SCOPED_TRACE("a value");
        std::thread t = endWhen(backend(), "PgSleep");
        QVariant v;
        try {
            v = victim().value(QStringLiteral("SELECT 1 AS one FROM (SELECT pg_sleep(60)) AS w"));
            ADD_FAILURE() << "a value read as " << (v.isValid() ? "a row" : "no row")
                          << " over an ended connection";
        } catch (const db::Error& e) {
            expectLost(e);
        }
        t.join();
    }
    EXPECT_EQ(victim().value(QStringLiteral("SELECT COUNT(*) FROM generate_series(1, 3000)")).toInt(), 3000);
}

// A connection that cannot be made again says so, and that nothing of the
// step was saved; once the server takes it again, the next step goes on. Its
// password is in no message.
TEST_F(LostConnection, AFailedReconnectSaysNothingOfTheStepWasSaved) {
    const QString role = QStringLiteral("lc_again_%1").arg(QCoreApplication::applicationPid());
    server().execScript(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'S3cretWord'").arg(role));
    {
        db::ConnectionSpec spec = db::parseConnectionString(shared_->connectionString());
        spec.user = role;
        spec.password = QStringLiteral("S3cretWord");
        auto d = db::Database::open(spec, {}, QStringLiteral("again"));
        const qint64 pid = d->value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        server().execScript(QStringLiteral("ALTER ROLE %1 NOLOGIN").arg(role));
        terminate(pid);
        EXPECT_THROW(d->value(QStringLiteral("SELECT 1")), db::Error) << "the loss itself";
        try {
            d->exec(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << "connected as a role that may not log in";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << e.what();
            const QString m = e.message();
            EXPECT_TRUE(m.startsWith(QStringLiteral(
                "The connection to the database server was lost and could not be made again: ")))
                << e.what();
            EXPECT_TRUE(
                m.contains(QStringLiteral("\nNothing of this step was saved. The program connects again "
                                          "at the next step.")))
                << e.what();
            EXPECT_FALSE(m.contains(QStringLiteral("S3cretWord"))) << e.what();
        }
        server().execScript(QStringLiteral("ALTER ROLE %1 LOGIN").arg(role));
        EXPECT_EQ(d->value(QStringLiteral("SELECT 2")).toInt(), 2);
    }
    server().execScript(QStringLiteral("DROP ROLE %1").arg(role));
}

// The same losses through Qt's ODBC driver and the PostgreSQL ODBC driver
// (psqlODBC), on the same server: the driver's own codes are told apart from
// the driver manager's record, not from what Qt passes on.
class LostOdbcConnection : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::usingPostgres())
            GTEST_SKIP() << "RUROZI_TEST_PG is not set: no PostgreSQL server to reach through ODBC";
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            GTEST_SKIP() << "Qt's ODBC driver is not installed";
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            if (!m.startsWith(QLatin1String("Unable to free statement")))
                std::fprintf(stderr, "%s\n", qPrintable(m));
        });
        shared_ = std::make_unique<testsupport::SharedTestDb>(false);
        server().execScript(QStringLiteral("CREATE TABLE Kept (n INTEGER)"));
        const QString conn = testsupport::odbcConnectionString(shared_->db().currentSchema());
        try {
            victim_ = db::Database::open(db::parseConnectionString(conn), {}, QStringLiteral("odbc_victim"));
        } catch (const db::Error& e) {
            // The driver manager's own complaint: the PostgreSQL ODBC driver
            // (Debian's odbc-postgresql) is not registered or cannot be loaded.
            if (e.message().contains(QLatin1String("[Driver Manager]")))
                GTEST_SKIP() << "the PostgreSQL ODBC driver is not installed: " << e.what();
            throw;
        }
    }
    void TearDown() override {
        if (victim_) db::setStatementObserver(*victim_, {});
        victim_.reset();
        if (previous_) qInstallMessageHandler(previous_);
    }
    db::Database& server() { return shared_->db(); }
    db::Database& victim() { return *victim_; }
    qint64 backend() { return victim().value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong(); }
    void terminate(qint64 pid) {
        ASSERT_TRUE(server().value(QStringLiteral("SELECT pg_terminate_backend(?, 10000)"), {pid}).toBool());
    }
    int kept() { return server().value(QStringLiteral("SELECT COUNT(*) FROM Kept")).toInt(); }

    std::unique_ptr<testsupport::SharedTestDb> shared_;
    std::unique_ptr<db::Database> victim_;
    QtMessageHandler previous_ = nullptr;
};

// A statement outside any transaction whose session the server ended: a lost
// connection in the layer's words, a change as uncertain as a COMMIT, and the
// next step runs on a new session.
TEST_F(LostOdbcConnection, AStatementOnAnEndedSessionIsLostAndTheNextStepConnectsAgain) {
    server().exec(QStringLiteral("INSERT INTO Kept (n) VALUES (1)"));
    const struct {
        const char* sql;
        bool changes;
    } cases[] = {{"SELECT n FROM Kept", false}, {"UPDATE Kept SET n = n + 1", true}};
    for (const auto& c : cases) {
        const qint64 pid = backend();
        terminate(pid);
        try {
            if (c.changes)
                victim().exec(QString::fromLatin1(c.sql));
            else
                victim().query(QString::fromLatin1(c.sql));
            ADD_FAILURE() << c.sql << ": ran over an ended connection";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << c.sql << ": " << e.what();
            const QString m = e.message();
            EXPECT_TRUE(m.startsWith(QStringLiteral("The connection to the database server was lost")))
                << c.sql << ": " << e.what();
            EXPECT_EQ(m.contains(QStringLiteral("may or may not have been saved: look it up before entering "
                                                "it again")),
                      c.changes)
                << c.sql << ": " << e.what();
            EXPECT_TRUE(m.endsWith(QStringLiteral("The program connects again at the next step.")))
                << c.sql << ": " << e.what();
        }
        EXPECT_NE(backend(), pid) << c.sql << ": the next step connects again";
    }
    EXPECT_EQ(victim().exec(QStringLiteral("UPDATE Kept SET n = 5")), 1);
    EXPECT_EQ(server().value(QStringLiteral("SELECT n FROM Kept")).toInt(), 5);
}

// A posting of three rows whose session the server ends just before its
// BEGIN, an insert inside it or its COMMIT: nothing of it is kept, the clerk
// reads whether it was saved, and the next posting is saved whole.
TEST_F(LostOdbcConnection, APostingLostAtAnyStepKeepsNothingAndTheNextIsSaved) {
    const QString insert = QStringLiteral("INSERT INTO Kept (n) VALUES (?)");
    const auto post = [&] {
        victim().transact([&] {
            for (int n = 1; n <= 3; ++n)
                victim().exec(insert, {n});
        });
    };
    const struct {
        int before; // the statement killed before: BEGIN, three inserts, COMMIT
        const char* words;
    } cases[] = {{0, "The posting was not saved: nothing of it was kept."},
                 {2, "The posting was not saved: nothing of it was kept."},
                 {4, "may or may not have been saved: look it up before entering it again."}};
    for (const auto& c : cases) {
        const qint64 pid = backend();
        int seen = 0;
        db::setStatementObserver(victim(), [&](const QString&, const db::Params&) {
            if (seen++ == c.before) terminate(pid);
        });
        try {
            post();
            ADD_FAILURE() << "killed before statement " << c.before << ": saved over an ended connection";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << c.before << ": " << e.what();
            EXPECT_TRUE(
                e.message().startsWith(QStringLiteral("The connection to the database server was lost")))
                << c.before << ": " << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromLatin1(c.words))) << c.before << ": " << e.what();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("The program connects again at the next step.")))
                << c.before << ": " << e.what();
        }
        db::setStatementObserver(victim(), {});
        EXPECT_FALSE(victim().inTransaction()) << c.before;
        EXPECT_EQ(kept(), 0) << "killed before statement " << c.before;
        EXPECT_NE(backend(), pid) << c.before << ": the next step connects again";
    }
    post();
    EXPECT_EQ(kept(), 3);
}

TEST_F(LostOdbcConnection, APostingThatGoesOnAfterALostStatementKeepsNothing) {
    goOnAfterALostStatement(
        victim(), server(), [&] { return backend(); }, [&](qint64 pid) { terminate(pid); });
}

} // namespace

// MariaDB's words for a session another one killed: a lost connection, and
// the next step connects again.
TEST(LostMySqlConnection, AKilledSessionIsLostAndTheNextStepConnectsAgain) {
    const QString conn = qEnvironmentVariable("RUROZI_TEST_MARIADB");
    if (conn.isEmpty())
        GTEST_SKIP() << "RUROZI_TEST_MARIADB is not set (script/test starts a MariaDB server)";
    const db::ConnectionSpec spec = db::parseConnectionString(conn);
    auto killer = db::Database::open(spec, {}, QStringLiteral("my_killer"));
    auto victim = db::Database::open(spec, {}, QStringLiteral("my_victim"));
    const auto id = [&] { return victim->value(QStringLiteral("SELECT CONNECTION_ID()")).toLongLong(); };
    for (const char* how : {"KILL CONNECTION %1", "KILL %1"}) {
        const qint64 before = id();
        killer->exec(QString::fromLatin1(how).arg(before));
        try {
            victim->value(QStringLiteral("SELECT 1"));
            ADD_FAILURE() << how << ": ran over a killed session";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.kind(), db::Error::Kind::Connection) << how << ": " << e.what();
            EXPECT_TRUE(e.message().endsWith(QStringLiteral("The program connects again at the next step.")))
                << e.what();
        }
        EXPECT_NE(id(), before) << how << ": the next step connects again";
    }
}

// A connection string that asks the client library to connect again on its
// own: the library would run a statement after a loss, even a posting's
// COMMIT, on a new session. The connection is made without it.
TEST(LostMySqlConnection, TheClientLibraryNeverConnectsAgainOnItsOwn) {
    const QString conn = qEnvironmentVariable("RUROZI_TEST_MARIADB");
    if (conn.isEmpty())
        GTEST_SKIP() << "RUROZI_TEST_MARIADB is not set (script/test starts a MariaDB server)";
    auto d = db::Database::open(db::parseConnectionString(conn + QStringLiteral(";MYSQL_OPT_RECONNECT=1")),
                                {}, QStringLiteral("my_reconnect"));
    // The option as the client library the driver loaded holds it.
    using GetOption = int (*)(void*, int, void*);
    void* lib = dlopen("libmariadb.so.3", RTLD_LAZY | RTLD_NOLOAD);
    const auto get = lib ? reinterpret_cast<GetOption>(dlsym(lib, "mysql_get_option")) : nullptr;
    const QVariant h = d->qt().driver()->handle();
    if (!get || !h.isValid()) GTEST_SKIP() << "the MySQL client library is not MariaDB's";
    char reconnect = 1; // my_bool
    ASSERT_EQ(get(*static_cast<void* const*>(h.constData()), 20 /* MYSQL_OPT_RECONNECT */, &reconnect), 0);
    EXPECT_EQ(reconnect, 0);
    dlclose(lib);
}
