// The beginning-stock backup killed half-way: a child runs its three steps
// round after round and dies at a random record of the transfer, or at a
// random moment. The working table and its dated copy must each be a whole
// dBASE table afterwards: the old one, the fresh empty one of step 1, or the
// complete new one; never a torn or missing file.
#include "Postings.h"
#include "Seed.h"
#include "TestDb.h"
#include "inventory/StockBackup.h"
#include "util/DateKeys.h"

#include "Child.h"
#include <QDir>
#include <QFileInfo>

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace {

constexpr int kTrials = 200;
constexpr int kProducts =
    reliability::kOrderLines + reliability::kAdjustProducts + reliability::kWorkEffortProducts;

// What a table holds: its record count and the one stock value all its records
// carry; a fault text when it is not a whole table of the backup.
struct TableState {
    int records = -1;
    double quantity = -1;
    QString fault;
};

TableState readTable(const QString& file) {
    TableState s;
    DBFHandle h = DBFOpen(QFile::encodeName(file).constData(), "rb");
    if (!h) {
        s.fault = file + QStringLiteral(" is missing or not a dBASE table");
        return s;
    }
    s.records = DBFGetRecordCount(h);
    const qint64 expected = qint64(h->nHeaderLength) + qint64(s.records) * h->nRecordLength;
    const qint64 size = QFileInfo(file).size();
    if (size != expected && size != expected + 1)
        s.fault = QStringLiteral("%1: %2 bytes for %3 records").arg(file).arg(size).arg(s.records);
    if (s.records != 0 && s.records != kProducts)
        s.fault = QStringLiteral("%1: %2 records").arg(file).arg(s.records);
    const int q = DBFGetFieldIndex(h, "Quantity");
    for (int r = 0; r < s.records && s.fault.isEmpty(); ++r) {
        const double v = DBFReadDoubleAttribute(h, r, q);
        if (r == 0) s.quantity = v;
        if (v != s.quantity) s.fault = QStringLiteral("%1: record %2 from another run").arg(file).arg(r);
    }
    DBFClose(h);
    return s;
}

TEST(KilledHalfWay, BeginningStockBackup) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("share"));
    QDir().mkpath(folder + QStringLiteral("/StokAWal"));
    const QString file = dir.filePath(QStringLiteral("backup.db"));
    const QString conn = QStringLiteral("Provider=SQLite;Data Source=") + file;
    {
        // Always a file: the backup works on files whatever engine the other tests use.
        auto d = db::Database::open(db::parseConnectionString(conn), {}, QStringLiteral("seed"));
        reliability::seed(*d);
    }
    // Runs the three steps `rounds` times in a child; killAt above 0 kills it at
    // that record of the transfers, killAfterMicros at or above 0 after that time.
    auto run = [&](qint64 killAt, int rounds, qint64 killAfterMicros) {
        reliability::Child c([&](reliability::Child& me) {
            auto d = db::Database::open(db::parseConnectionString(conn), {},
                                        QStringLiteral("child_%1").arg(getpid()));
            me.send("ready");
            QElapsedTimer t;
            t.start();
            qint64 records = 0;
            for (int n = 0; n < rounds; ++n) {
                inventory::createWorkingTable(folder);
                inventory::transferProducts(*d, folder, [&](int, int) {
                    if (++records == killAt) std::raise(SIGKILL);
                });
                inventory::copyDatedBackup(folder, reliability::kNow.date());
            }
            me.send(QByteArray::number(t.nsecsElapsed() / 1000));
            return 0;
        });
        c.receive();
        if (killAfterMicros >= 0) {
            QThread::usleep(quint64(killAfterMicros));
            c.killNow();
        }
        const qint64 micros = c.receive().toLongLong();
        EXPECT_TRUE(c.wait() || c.exitCode() == 0) << "the backup failed";
        return micros;
    };
    auto setStock = [&](int value) {
        auto d =
            db::Database::open(db::parseConnectionString(conn), {}, QStringLiteral("stock_%1").arg(value));
        d->exec(QStringLiteral("UPDATE SProduct SET Quantity = ? WHERE Type = 1"), {value});
    };

    std::mt19937_64 rng(reliability::testSeed("backup"));
    setStock(0);
    const qint64 micros = run(0, 1, -1);
    const QString working = QDir(folder).filePath(inventory::kWorkingTable);
    const QString dated = folder + QStringLiteral("/StokAWal/") + util::ddmmyy(reliability::kNow.date()) +
                          QStringLiteral(".dbf");

    QMap<QString, TableState> before{{working, readTable(working)}, {dated, readTable(dated)}};
    for (int trial = 1; trial <= kTrials; ++trial) {
        setStock(trial); // a whole new table carries this trial's stock
        QString how;
        if (trial % 2) {
            const qint64 killAt = std::uniform_int_distribution<qint64>(1, 2 * kProducts)(rng);
            how = QStringLiteral("at record %1").arg(killAt);
            run(killAt, 2, -1);
        } else {
            const qint64 delay = std::uniform_int_distribution<qint64>(0, 2 * micros)(rng);
            how = QStringLiteral("after %1 us").arg(delay);
            run(0, 3, delay);
        }
        for (const QString& f : {working, dated}) {
            const TableState s = readTable(f);
            ASSERT_TRUE(s.fault.isEmpty())
                << "trial " << trial << " killed " << how.toStdString() << ": " << s.fault.toStdString();
            const TableState& old = before[f];
            const bool same = s.records == old.records && s.quantity == old.quantity;
            const bool whole = s.records == kProducts && s.quantity == trial;
            EXPECT_TRUE(same || whole || (f == working && s.records == 0))
                << "trial " << trial << " killed " << how.toStdString() << ": " << f.toStdString()
                << " holds " << s.records << " records of stock " << s.quantity
                << ", neither the old table nor the new";
            before[f] = s;
        }
    }
    // Left-over temporary files do not stop the next backup.
    setStock(kTrials + 1);
    run(0, 1, -1);
    for (const QString& f : {working, dated}) {
        const TableState s = readTable(f);
        EXPECT_TRUE(s.fault.isEmpty()) << s.fault.toStdString();
        EXPECT_EQ(s.records, kProducts);
        EXPECT_EQ(s.quantity, kTrials + 1);
    }
}

} // namespace
