// Eight programs saving orders and adjusting the same products at once, each
// through its own connection in its own process: no number twice, no move of
// QuantityInOrder or stock lost, and every client told how each posting went.
#include "Postings.h"
#include "TestDb.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The workers report over standard output, one line per posting: "ok " with the saved order
// number, "fail " with the reason, and "retries " with a count. The parent does no posting of its
// own, so the final tables must follow from the lines it read: with 80 ok lines there are 80
// orders.
TEST(ManyClients, EightProcessesSaveOrdersAndAdjustStock) {
    constexpr int kClients = 8, kRounds = 10, kLines = 4;
    testsupport::SharedTestDb shared(false);
    auto& d = shared.db();
    reliability::seed(d);

    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < kClients; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(RELIABILITY_WORKER), {QStringLiteral("clients"), shared.connectionString(),
                                                      QString::number(i), QString::number(kRounds)});
        procs.push_back(std::move(p));
    }
    int ok = 0, failed = 0, retries = 0;
    QSet<QString> told;
    // The processes were all started before this loop, so waiting for them one by one does not
    // make them run one by one. A worker that outlives its wait of 180 seconds ends the test.
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(180000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'))) {
            if (line.startsWith(QLatin1String("ok "))) {
                ++ok;
                // Looked up before the insert, because a set would swallow the second copy.
                EXPECT_FALSE(told.contains(line.mid(3)))
                    << "two clients told they saved " << line.toStdString();
                told.insert(line.mid(3));
            } else if (line.startsWith(QLatin1String("fail "))) {
                ++failed;
                ADD_FAILURE() << "a posting that should have waited failed: " << line.toStdString();
            } else if (line.startsWith(QLatin1String("retries "))) {
                retries += line.mid(8).toInt();
            }
        }
    }
    std::printf("order save, %d processes: %d postings, %d failed, %d retries\n", kClients, ok + failed,
                failed, retries);
    EXPECT_EQ(ok + failed, kClients * kRounds) << "a client was not told how a posting went";

    EXPECT_EQ(reliability::checkOrders(d).join(QLatin1Char('\n')).toStdString(), "");
    EXPECT_EQ(reliability::checkAdjustments(d).join(QLatin1Char('\n')).toStdString(), "");
    // What the clients were told is what the database holds.
    EXPECT_EQ(d.value(QStringLiteral("SELECT COUNT(*) FROM SOrder")).toInt(), ok);
    const QStringList saved = reliability::column(d, QStringLiteral("SELECT OrderID FROM SOrder"));
    EXPECT_EQ(told, QSet<QString>(saved.begin(), saved.end()));
    // Line i of an order carries quantity i, so product i gains i per saved order: 80 orders leave
    // product 3 at 240. This holds only if the worker's orders have at least kLines lines.
    for (int i = 1; i <= kLines; ++i)
        EXPECT_EQ(d.value(QStringLiteral("SELECT QuantityInOrder FROM SProduct WHERE ProductID = ?"),
                          {reliability::orderProduct(i)})
                      .toDouble(),
                  double(ok * i))
            << "a QuantityInOrder move was lost";
    EXPECT_EQ(d.value(QStringLiteral("SELECT COUNT(*) FROM SProductAdjust")).toInt(),
              ok * reliability::kAdjustProducts);
}

} // namespace
