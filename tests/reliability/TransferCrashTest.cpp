// The logged transfer to the accounting server killed half-way: a child sends
// new invoices to the dBASE table and dies at a random record or a random
// moment. The table must stay a whole dBASE table, the log may name only
// invoices the table holds, and the next run must leave the two equal, every
// invoice in the table once.
#include "Child.h"
#include "Seed.h"
#include "TestDb.h"
#include "exchange/LoggedTransfers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

// Runs the invoice transfer in child processes over one SQLite file and one table folder that last
// through the whole test, so each trial starts from what the previous kill left behind. A first
// undisturbed run gives the time scale for the random delays. Every trial then adds invoices,
// kills a transfer, and reads table and log back through fresh handles. A last undisturbed run
// must clear up whatever is still unsent.
constexpr int kTrials = 40;
constexpr int kPerTrial = 8;
const QDate kToday(2026, 2, 10);

// The invoice numbers a table holds, in record order; a fault when it is torn.
QStringList tableKeys(const QString& file, QString* fault) {
    QStringList keys;
    DBFHandle h = DBFOpen(QFile::encodeName(file).constData(), "rb");
    // fault is written only when something is wrong, so callers pass an empty string and test
    // whether it still is.
    if (!h) {
        *fault = file + QStringLiteral(" is missing or not a dBASE table");
        return keys;
    }
    const int records = DBFGetRecordCount(h);
    // A whole file is the header plus its records, with or without one end-of-file byte. With a
    // 97-byte header and 8 records of 30 bytes, 337 or 338 bytes pass; a half-written record does
    // not.
    const qint64 expected = qint64(h->nHeaderLength) + qint64(records) * h->nRecordLength;
    const qint64 size = QFileInfo(file).size();
    if (size != expected && size != expected + 1)
        *fault = QStringLiteral("%1 bytes for %2 records").arg(size).arg(records);
    for (int r = 0; r < records; ++r)
        keys << QString::fromLatin1(DBFReadStringAttribute(h, r, 0)).trimmed();
    DBFClose(h);
    return keys;
}

TEST(KilledHalfWay, AccountingTransferKeepsTableAndLogTogether) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("acc"));
    QDir().mkpath(folder);
    exchange::createTransferTable(folder, exchange::LoggedTransfer::Invoices);
    const QString table = QDir(folder).filePath(QStringLiteral("salesinv.dbf"));
    const QString file = dir.filePath(QStringLiteral("main.db"));
    const QString conn = QStringLiteral("Provider=SQLite;Data Source=") + file;
    {
        // The block closes this connection before any child opens the file.
        auto d = db::Database::open(db::parseConnectionString(conn), {}, QStringLiteral("seed"));
        testsupport::fullSchema().ensure(*d);
    }
    int invoices = 0;
    auto addInvoices = [&] {
        auto d =
            db::Database::open(db::parseConnectionString(conn), {}, QStringLiteral("add_%1").arg(invoices));
        // The count runs on across batches, so numbers never repeat: the second batch starts at
        // FK000008. It is also the number of records expected at the end.
        for (int i = 0; i < kPerTrial; ++i, ++invoices)
            d->exec(QStringLiteral(
                        "INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, Kurs, Total) VALUES (?, ?, 1, 10)"),
                    {QStringLiteral("FK%1").arg(invoices, 6, 10, QLatin1Char('0')),
                     QStringLiteral("DO%1").arg(invoices, 6, 10, QLatin1Char('0'))});
    };
    // run(0, -1) is an undisturbed run: the record count starts at 1 and so never equals 0, and a
    // negative delay sends no kill.
    auto run = [&](qint64 killAt, qint64 killAfterMicros) {
        reliability::Child c([&](reliability::Child& me) {
            auto d = db::Database::open(db::parseConnectionString(conn), {},
                                        QStringLiteral("child_%1").arg(getpid()));
            // Sent once the database is open, so that the parent's delay is spent on the transfer
            // and not on starting up.
            me.send("ready");
            QElapsedTimer t;
            t.start();
            qint64 records = 0;
            exchange::runLoggedTransfer(*d, exchange::LoggedTransfer::Invoices, folder, kToday,
                                        [&](int, int) {
                                            // SIGKILL cannot be caught: no destructor runs and no
                                            // buffer is flushed, as when the program is killed
                                            // from outside.
                                            if (++records == killAt) std::raise(SIGKILL);
                                        });
            me.send(QByteArray::number(t.nsecsElapsed() / 1000));
            return 0;
        });
        c.receive();
        if (killAfterMicros >= 0) {
            QThread::usleep(quint64(killAfterMicros));
            c.killNow();
        }
        const qint64 micros = c.receive().toLongLong();
        EXPECT_TRUE(c.wait() || c.exitCode() == 0) << "the transfer failed";
        return micros;
    };
    // Reads the log through its own connection, as a set, because only which invoices it names
    // matters here.
    auto logged = [&] {
        auto d =
            db::Database::open(db::parseConnectionString(conn), {}, QStringLiteral("check_%1").arg(invoices));
        QSet<QString> keys;
        db::Cursor c = d->cursor(QStringLiteral("SELECT NoFaktur FROM SalTrans"));
        while (c.next())
            keys.insert(c.text(0));
        return keys;
    };

    addInvoices();
    // At least 1, so that the range of delays below is never just zero.
    const qint64 micros = std::max<qint64>(1, run(0, -1));
    std::mt19937_64 rng(reliability::testSeed("accounting transfer"));
    for (int trial = 1; trial <= kTrials; ++trial) {
        addInvoices();
        QString how;
        // Odd trials die at a chosen record, even ones at a chosen moment, which can also fall
        // between records, while opening or while finishing.
        if (trial % 2) {
            const qint64 killAt = std::uniform_int_distribution<qint64>(1, kPerTrial)(rng);
            how = QStringLiteral("at record %1").arg(killAt);
            run(killAt, -1);
        } else {
            // Up to twice the measured time: if that was 3000 us, delays run from 0 to 6000, so
            // some kills come late or after the transfer has ended.
            const qint64 delay = std::uniform_int_distribution<qint64>(0, 2 * micros)(rng);
            how = QStringLiteral("after %1 us").arg(delay);
            run(0, delay);
            // Killed while making its lock, it leaves an empty one, taken over after a moment.
            QThread::msleep(250);
        }
        QString fault;
        const QStringList keys = tableKeys(table, &fault);
        ASSERT_TRUE(fault.isEmpty()) << "trial " << trial << " killed " << how.toStdString() << ": "
                                     << fault.toStdString();
        const QSet<QString> inTable(keys.begin(), keys.end());
        // The set drops repeats, so a smaller set means some number stands in the table twice.
        EXPECT_EQ(inTable.size(), keys.size()) << "trial " << trial << ": an invoice sent twice";
        // Checked one way only: after a kill the table may be ahead of the log, but an invoice
        // logged and not in the table could be taken as sent and be lost.
        for (const QString& k : logged())
            EXPECT_TRUE(inTable.contains(k)) << "trial " << trial << " killed " << how.toStdString() << ": "
                                             << k.toStdString() << " logged but not in the table";
    }
    // The next whole run brings table and log together, every invoice once.
    run(0, -1);
    QString fault;
    const QStringList keys = tableKeys(table, &fault);
    EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    // The first batch and 40 trials of 8 make 328 invoices. The count rules out repeats and gaps,
    // and the set comparison then holds the log to the same invoices.
    EXPECT_EQ(keys.size(), invoices);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()), logged());
}

} // namespace
