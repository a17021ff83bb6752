#include "TestDb.h"
#include "db/NumberAllocator.h"

#include <QProcess>
#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

void makeTable(db::Database& d) {
    db::SchemaRegistry reg;
    reg.table("NumTest", "test").code("DocNo", 20).notNull().bigint("Pid").unique({"DocNo"});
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

TEST(NumberAllocator, SeveralProcessesGetDistinctGaplessNumbers) {
    testsupport::SharedTestDb shared(false);
    const QString conn = shared.connectionString(), searchPath = shared.searchPath();
    auto& d = shared.db();
    makeTable(d);

    constexpr int kProcesses = 6, kEach = 25;
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int i = 0; i < kProcesses; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(ALLOC_WORKER, {conn, searchPath, QString::number(kEach)});
        procs.push_back(std::move(p));
    }
    for (auto& p : procs) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
    }
    const auto r = d.query("SELECT DocNo FROM NumTest ORDER BY DocNo");
    ASSERT_EQ(r.size(), kProcesses * kEach);
    for (int i = 0; i < r.size(); ++i)
        EXPECT_EQ(r.at(i, 0).toString(), db::NumberAllocator::format(kSeries, i + 1))
            << "gap or duplicate at " << i;
    EXPECT_EQ(d.value("SELECT count(DISTINCT Pid) FROM NumTest").toInt(), kProcesses);
}

} // namespace
