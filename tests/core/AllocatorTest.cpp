#include "TestDb.h"
#include "db/NumberAllocator.h"

#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

void makeTable(db::Database& d) {
    db::SchemaRegistry reg;
    reg.table("NumTest", "test")
        .code("DocNo", 20)
        .notNull()
        .bigint("Pid")
        .unique({"DocNo"})
        .numberIndex("DocNo");
    reg.ensure(d);
}

const db::NumberSeries kSeries{"NumTest", "DocNo", "SJ", 5, {}, {}};

TEST(NumberAllocator, HighestPlusOneWithinItsSeries) {
    TestDb t(false);
    auto& d = t.db();
    makeTable(d);
    EXPECT_EQ(db::NumberAllocator::proposed(d, kSeries), "SJ00001");
    EXPECT_THROW(db::NumberAllocator::next(d, kSeries), db::Error) << "outside a posting";
    for (const char* no : {"SJ00007", "SJ0099", "SJX0010", "sj00009", "SJ000AB"})
        d.exec("INSERT INTO NumTest (DocNo) VALUES (?)", {no});
    d.transact([&] { EXPECT_EQ(db::NumberAllocator::next(d, kSeries), "SJ00010"); });
    // A posting that is rolled back gives its number back.
    try {
        d.transact([&] {
            d.exec("INSERT INTO NumTest (DocNo) VALUES (?)", {db::NumberAllocator::next(d, kSeries)});
            throw db::Error(db::Error::Kind::Other, "stop");
        });
    } catch (const db::Error&) {
    }
    EXPECT_EQ(db::NumberAllocator::proposed(d, kSeries), "SJ00010");
    // A full series says so.
    d.exec("INSERT INTO NumTest (DocNo) VALUES ('SJ99999')");
    d.transact([&] { EXPECT_THROW(db::NumberAllocator::next(d, kSeries), db::Error); });
    // Plain integer series.
    const db::NumberSeries ints{"NumTest", "Pid", {}, 0, {}, {}};
    d.exec("INSERT INTO NumTest (DocNo, Pid) VALUES ('Q', 41)");
    d.transact([&] { EXPECT_EQ(db::NumberAllocator::nextValue(d, ints), 42); });
}

TEST(NumberAllocator, EightProcessesGetDistinctGaplessNumbers) {
    testsupport::SharedTestDb shared(false);
    const QString conn = shared.connectionString(), searchPath = shared.searchPath();
    auto& d = shared.db();
    makeTable(d);

    constexpr int kProcesses = 8, kEach = 25;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < kProcesses; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(ALLOC_WORKER, {conn, searchPath, QString::number(kEach)});
        procs.push_back(std::move(p));
    }
    // Every posting's outcome as its worker was told it.
    int ok = 0, failed = 0, retries = 0;
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        for (const QString& line : QString::fromUtf8(p->readAllStandardOutput()).split('\n')) {
            if (line == "ok") ++ok;
            if (line.startsWith("fail")) {
                ++failed;
                ADD_FAILURE() << line.toStdString();
            }
            if (line.startsWith("retries ")) retries += line.mid(8).toInt();
        }
    }
    std::printf("allocator, %d processes: %d postings, %d failed, %d retries\n", kProcesses, ok + failed,
                failed, retries);
    EXPECT_EQ(ok + failed, kProcesses * kEach) << "a worker not told the outcome of a posting";
    const auto r = d.query("SELECT DocNo FROM NumTest ORDER BY DocNo");
    ASSERT_EQ(r.size(), ok) << "rows written against postings reported saved";
    for (int i = 0; i < r.size(); ++i)
        EXPECT_EQ(r.at(i, 0).toString(), db::NumberAllocator::format(kSeries, i + 1))
            << "gap or duplicate at " << i;
    EXPECT_EQ(d.value("SELECT count(DISTINCT Pid) FROM NumTest").toInt(), kProcesses);
}

} // namespace
