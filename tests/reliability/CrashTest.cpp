// Postings killed half-way: a child process runs a posting and dies at a
// random point (SQLite: SIGKILL at a random statement boundary, BEGIN and
// COMMIT included; PostgreSQL: its server backend terminated from a second
// connection after a random delay). The database must then hold each posting
// whole or not at all, with stock equal to its book and no hole in a series.
#include "Postings.h"
#include "Seed.h"
#include "TestDb.h"

#include "Child.h"

#include <QElapsedTimer>
#include <QSqlDriver>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

constexpr int kTrials = 200;
// How long a child may take to connect, or to end once its connection is
// killed: far above the tenths of a second either takes, far below ctest's
// limit, so a child that hangs fails its test with where it stood.
constexpr int kChildTimeoutMs = 30000;
// The trials stop when a run has taken this long: on a machine loaded far
// beyond its cores a trial (a process, a server session, a kill, a check) can
// take a second, and 200 of them would pass ctest's limit. The run says how
// many trials it made; script/stress-killed makes thousands.
constexpr qint64 kBudgetMs = 150000;
// However few trials a loaded machine leaves room for, a run proves something
// only when at least this many kills landed inside a posting (PostgreSQL: the
// backend inside a transaction or a posting's statement; SQLite: the child
// killed before its round ended).
constexpr int kLeastMidPosting = 20;
// A child whose backend was ended learns it at its next read or write of the
// socket: it ends within a few seconds, never after a keep-alive timeout.
constexpr qint64 kEndBoundMs = 5000;

using Check = QStringList (*)(db::Database&);

// The database under test. SQLite: a file, opened afresh for every check as a
// program started after the crash would; PostgreSQL: the test's own schema.
class CrashDb {
public:
    explicit CrashDb(void (*extraSeed)(db::Database&) = nullptr) {
        if (testsupport::usingPostgres()) {
            shared_ = std::make_unique<testsupport::SharedTestDb>(false);
            conn_ = shared_->connectionString();
            reliability::seed(shared_->db());
            if (extraSeed) extraSeed(shared_->db());
        } else {
            file_ = dir_.filePath(QStringLiteral("crash.db"));
            conn_ = QStringLiteral("Provider=SQLite;Data Source=") + file_;
            auto t = testsupport::TestDb::onFile(file_, false);
            reliability::seed(t->db());
            if (extraSeed) extraSeed(t->db());
        }
    }
    bool postgres() const { return shared_ != nullptr; }
    const QString& conn() const { return conn_; }

    QStringList check(Check c) {
        if (shared_) return c(shared_->db());
        auto d = db::Database::open(db::parseConnectionString(conn_), {},
                                    QStringLiteral("check_%1").arg(++opened_));
        return c(*d);
    }
    db::Database& server() { return shared_->db(); }

private:
    QTemporaryDir dir_;
    QString file_, conn_;
    std::unique_ptr<testsupport::SharedTestDb> shared_;
    int opened_ = 0;
};

qint64 gEvents = 0;
qint64 gKillAt = 0;

int onTrace(unsigned, void*, void*, void*) {
    if (++gEvents == gKillAt) std::raise(SIGKILL);
    return 0;
}

// The schema, on PostgreSQL, comes with the connection string.
std::unique_ptr<db::Database> connect(const CrashDb& cdb) {
    return db::Database::open(db::parseConnectionString(cdb.conn()), {},
                              QStringLiteral("child_%1").arg(getpid()));
}

void round(db::Database& d, const QString& posting, int trial, int n) {
    const QString tag = QStringLiteral("%1-%2").arg(trial).arg(n);
    if (posting == QLatin1String("order"))
        reliability::saveOrder(d, trial, QStringLiteral("PO-") + tag);
    else if (posting == QLatin1String("purchase"))
        reliability::savePurchaseOrder(d, trial * 1000 + n);
    else if (posting == QLatin1String("subwe"))
        reliability::subWorkEffortRound(d, trial + n);
    else if (posting == QLatin1String("workeffort"))
        reliability::workEffortRound(d, trial + n);
    else if (posting == QLatin1String("delivery"))
        reliability::deliveryRound(d);
    else if (posting == QLatin1String("receipt"))
        reliability::receiptRound(d, trial + n);
    else if (posting == QLatin1String("adjust"))
        reliability::adjustRound(d, trial + n);
    else if (posting == QLatin1String("stage"))
        reliability::stageRound(d, trial + n);
    else if (posting == QLatin1String("sdelivery"))
        reliability::sDeliveryRound(d);
    else if (posting == QLatin1String("dyeing"))
        reliability::dyeingRound(d, trial + n);
    else if (posting == QLatin1String("label"))
        reliability::labelRound(d, trial * 1000 + n);
    else if (posting == QLatin1String("export"))
        reliability::exportRound(d, trial * 1000 + n); // a PO of its own: a PO takes a product once
    else if (posting == QLatin1String("lab"))
        reliability::labRound(d, trial + n);
    else if (posting == QLatin1String("register"))
        reliability::registerRound(d);
    else if (posting == QLatin1String("invoice"))
        reliability::invoiceRound(d);
    else
        reliability::rejectRound(d);
}

// SQLite: a child that kills itself at trace event killAt (the start and the
// end of every statement, BEGIN and COMMIT included); with killAt 0 it runs one
// round and reports its events and microseconds.
reliability::Child sqliteChild(const CrashDb& cdb, const QString& posting, qint64 killAt, int trial) {
    return reliability::Child([&](reliability::Child& me) {
        auto d = connect(cdb);
        gEvents = 0;
        gKillAt = killAt;
        const QVariant hv = d->qt().driver()->handle();
        sqlite3_trace_v2(*static_cast<sqlite3* const*>(hv.data()), SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE,
                         onTrace, nullptr);
        QElapsedTimer t;
        t.start();
        round(*d, posting, trial, 0);
        me.send(QByteArray::number(gEvents) + ' ' + QByteArray::number(t.nsecsElapsed() / 1000));
        return 0;
    });
}

// PostgreSQL: a child that reports its server backend and posts round after
// round until that backend is ended. It then says why it stopped: exit code 3
// and "lost <message>" when the database layer saw the connection lost, 4 and
// "error <message>" for any other failure, 5 when a round ended without an
// error on a session other than the one it began on: something in it caught
// the loss and went on, connected again.
reliability::Child postgresChild(const CrashDb& cdb, const QString& posting, int trial, bool once) {
    return reliability::Child([&](reliability::Child& me) {
        // The driver's complaints about the ended connection are expected here.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        auto d = connect(cdb);
        QElapsedTimer t;
        t.start();
        if (once) {
            round(*d, posting, trial, 0);
            me.send("0 " + QByteArray::number(t.nsecsElapsed() / 1000));
            return 0;
        }
        const auto backend = [&d] {
            return d->value(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
        };
        const qint64 first = backend();
        me.send(QByteArray::number(first));
        try {
            for (int n = 0; n < 1000; ++n) {
                round(*d, posting, trial, n);
                // Ended between two postings, the check itself fails as lost;
                // a new session here means the round swallowed the loss.
                if (backend() != first) {
                    me.send("went on after its connection was lost, on a new session");
                    return 5;
                }
            }
        } catch (const db::Error& e) {
            const bool lost = e.kind() == db::Error::Kind::Connection;
            me.send((lost ? "lost " : "error ") + e.message().simplified().toUtf8());
            return lost ? 3 : 4;
        }
        return 0;
    });
}

// One round run to its end: how many trace events and microseconds it takes.
std::pair<qint64, qint64> calibrate(const CrashDb& cdb, const QString& posting, int trial) {
    reliability::Child c =
        cdb.postgres() ? postgresChild(cdb, posting, trial, true) : sqliteChild(cdb, posting, 0, trial);
    const QList<QByteArray> w = c.receive(kChildTimeoutMs).split(' ');
    if (!c.waitFor(kChildTimeoutMs)) {
        ADD_FAILURE() << "a whole round did not end within " << kChildTimeoutMs / 1000 << " s:\n"
                      << c.stack().toStdString();
        c.killNow();
        c.wait();
    }
    EXPECT_EQ(c.exitCode(), 0);
    return {w.value(0).toLongLong(), w.value(1).toLongLong()};
}

void crashTrials(const char* posting, Check check, void (*extraSeed)(db::Database&) = nullptr) {
    CrashDb cdb(extraSeed);
    const QString name = QString::fromLatin1(posting);
    std::mt19937_64 rng(reliability::testSeed(posting));
    const auto [events, micros] = calibrate(cdb, name, 0);
    ASSERT_TRUE(cdb.postgres() || events > 0);
    ASSERT_TRUE(cdb.check(check).isEmpty()) << "after a whole round";

    int trials = 0, killed = 0, completed = 0, midPosting = 0;
    // Where the time goes, printed at the end: a run that nears its budget on
    // a busy machine tells which part grew.
    QElapsedTimer run;
    run.start();
    qint64 checking = 0, slowestEnd = 0;
    for (int trial = 1; trial <= kTrials && run.elapsed() < kBudgetMs; ++trial) {
        ++trials;
        QString where;
        if (!cdb.postgres()) {
            const qint64 killAt = std::uniform_int_distribution<qint64>(1, events)(rng);
            where = QStringLiteral("at event %1 of %2").arg(killAt).arg(events);
            reliability::Child c = sqliteChild(cdb, name, killAt, trial);
            if (!c.waitFor(kChildTimeoutMs)) {
                const QString stack = c.stack();
                c.killNow();
                c.wait();
                FAIL() << posting << " trial " << trial << ", to be killed " << where.toStdString()
                       << ": the child did not end within " << kChildTimeoutMs / 1000 << " s\n"
                       << stack.toStdString();
            }
            if (c.killed()) {
                ++killed;
                ++midPosting;
            } else
                ASSERT_EQ(c.exitCode(), 0) << where.toStdString();
            if (!c.exitCode()) ++completed;
        } else {
            reliability::Child c = postgresChild(cdb, name, trial, false);
            const qint64 pid = c.receive(kChildTimeoutMs).toLongLong();
            ASSERT_GT(pid, 0) << posting << " trial " << trial << ": the child "
                              << (c.timedOut() ? "did not connect in time" : "could not connect");
            const qint64 delay = std::uniform_int_distribution<qint64>(0, micros)(rng);
            QThread::usleep(quint64(delay));
            const db::Result activity = cdb.server().query(
                QStringLiteral("SELECT state, query FROM pg_stat_activity WHERE pid = ?"), {pid});
            const QString state = activity.empty() ? QString() : activity.at(0, 0).toString();
            // Inside a transaction, or running a statement of a posting (not
            // the child's own check between two postings).
            if (state == QLatin1String("idle in transaction") ||
                (state == QLatin1String("active") &&
                 !activity.at(0, 1).toString().contains(QLatin1String("pg_backend_pid"))))
                ++midPosting;
            // Signalled, not waited for: the child's end says that its session ended.
            const bool signalled =
                cdb.server().value(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid}).toBool();
            where = QStringLiteral("after %1 us of %2, its backend %3 then%4")
                        .arg(delay)
                        .arg(micros)
                        .arg(state.isEmpty() ? QStringLiteral("gone") : state,
                             signalled ? QString() : QStringLiteral(", not signalled"));
            QElapsedTimer ending;
            ending.start();
            if (!c.waitFor(kChildTimeoutMs)) {
                const QString backend =
                    cdb.server()
                        .value(
                            QStringLiteral("SELECT coalesce(state, '?') || ': ' || coalesce(query, '') FROM "
                                           "pg_stat_activity WHERE pid = ?"),
                            {pid})
                        .toString();
                const QString stack = c.stack();
                c.killNow();
                c.wait();
                FAIL() << posting << " trial " << trial << ", killed " << where.toStdString()
                       << ": the child did not end within " << kChildTimeoutMs / 1000
                       << " s; its backend now: " << (backend.isEmpty() ? "gone" : backend.toStdString())
                       << "\nthe child's stack:\n"
                       << stack.toStdString();
            }
            slowestEnd = std::max(slowestEnd, ending.elapsed());
            ++killed;
            const QByteArray said = c.receive(kChildTimeoutMs);
            ASSERT_EQ(c.exitCode(), 3) << posting << " trial " << trial << ", killed " << where.toStdString()
                                       << ": the child did not say that the connection was lost: exit code "
                                       << c.exitCode() << ", \"" << said.toStdString() << "\"";
            ASSERT_TRUE(said.startsWith("lost ")) << said.toStdString();
        }
        QElapsedTimer checked;
        checked.start();
        const QStringList faults = cdb.check(check);
        checking += checked.elapsed();
        ASSERT_TRUE(faults.isEmpty()) << posting << " trial " << trial << ", killed " << where.toStdString()
                                      << ", left the database not whole:\n"
                                      << faults.join(QLatin1Char('\n')).toStdString();
    }
    std::printf("%s: %d trials, %d killed, %d ran to the end", posting, trials, killed, completed);
    if (cdb.postgres())
        std::printf(
            ", %d backends busy in a posting when killed; the slowest child ended %lld ms after its kill",
            midPosting, slowestEnd);
    std::printf("; %.1f s, of which the checks %.1f s\n", double(run.elapsed()) / 1000,
                double(checking) / 1000);
    EXPECT_GE(midPosting, kLeastMidPosting)
        << posting << ": too few kills landed inside a posting for the run to prove it whole";
    if (cdb.postgres()) {
        EXPECT_LE(slowestEnd, kEndBoundMs)
            << posting << ": a child took " << slowestEnd << " ms to end after its backend was ended";
    }
    // A program started after all that posts as usual.
    calibrate(cdb, name, kTrials + 1);
    EXPECT_TRUE(cdb.check(check).isEmpty());
}

TEST(KilledHalfWay, OrderSaveWithTwentyLines) {
    crashTrials("order", reliability::checkOrders);
}

TEST(KilledHalfWay, PurchaseOrderSaveWithItsLines) {
    crashTrials("purchase", reliability::checkPurchaseOrders);
}

TEST(KilledHalfWay, CreateWorkEffortAndLotOut) {
    crashTrials("workeffort", reliability::checkWorkEfforts);
}

TEST(KilledHalfWay, StockAdjustment) {
    crashTrials("adjust", reliability::checkAdjustments);
}

TEST(KilledHalfWay, SubWorkEffort) {
    crashTrials("subwe", reliability::checkSubWorkEfforts);
}

TEST(KilledHalfWay, DeliveryOrderOfFiveLines) {
    crashTrials("delivery", reliability::checkDeliveries, reliability::seedDelivery);
}

TEST(KilledHalfWay, RejectRecorder) {
    crashTrials("reject", reliability::checkRejects);
}

TEST(KilledHalfWay, StageReportsIntoStock) {
    crashTrials("stage", reliability::checkStages);
}

TEST(KilledHalfWay, GoodsAndMaterialReceipts) {
    crashTrials("receipt", reliability::checkReceipts);
}

TEST(KilledHalfWay, InvoicingDeliveryOrderOfFiveLines) {
    crashTrials("sdelivery", reliability::checkSDeliveries, reliability::seedSDelivery);
}

TEST(KilledHalfWay, DyeingIntakeDefectsAndReturn) {
    crashTrials("dyeing", reliability::checkDyeing);
}

TEST(KilledHalfWay, LabelPrintJob) {
    // The label database is an SQLite file whatever the main engine.
    if (testsupport::usingPostgres()) GTEST_SKIP() << "the label database is always SQLite";
    crashTrials("label", reliability::checkLabels,
                [](db::Database& d) { labels::LabelDatabase::onConnection(d); });
}

TEST(KilledHalfWay, ExportOrderReadyAndPackingList) {
    crashTrials("export", reliability::checkExport, reliability::seedExport);
}

TEST(KilledHalfWay, LaboratoryMatchingAndChecks) {
    crashTrials("lab", reliability::checkLab, reliability::seedLab);
}

TEST(KilledHalfWay, FinishRegistersSnapshotAndHandOver) {
    crashTrials("register", reliability::checkRegisters, reliability::seedRegisters);
}

TEST(KilledHalfWay, InvoicePricedSavedAndEdited) {
    crashTrials("invoice", reliability::checkInvoices, reliability::seedInvoicing);
}

} // namespace
