#include "TestDb.h"

#include <gtest/gtest.h>

using testsupport::TestDb;

namespace {

// A request inserts only its four columns; the intake gate and the day's print
// test the flags for 0, and a null flag would count as recorded.
TEST(DyeingInspectionSchema, ARequestStartsWithNoProcessAndIsTakenOnce) {
    TestDb t;
    auto& d = t.db();
    const QDateTime now(QDate(2026, 3, 10), QTime(9, 41, 7));
    d.exec("INSERT INTO DyeingMaterial (WorkEffortID, PartOfWorkEffort, Tanggal, Jam) VALUES (?, ?, ?, ?)",
           {"A00123", "W00123", now.date(), now});
    const auto r = d.query("SELECT DyProses, DyProses2, DyProses3, DyProses4, Status, Tanggal, Jam "
                           "FROM DyeingMaterial WHERE WorkEffortID = ?",
                           {"A00123"});
    ASSERT_EQ(r.size(), 1);
    for (const char* c : {"DyProses", "DyProses2", "DyProses3", "DyProses4", "Status"}) {
        ASSERT_TRUE(r.value(0, c).isValid()) << c;
        EXPECT_EQ(r.value(0, c).toInt(), 0) << c;
    }
    EXPECT_EQ(r.value(0, "Tanggal").toDate(), now.date());
    EXPECT_EQ(r.value(0, "Jam").toDateTime().time(), now.time());

    // Two users requesting the same work effort: the second insert is refused.
    try {
        d.exec(
            "INSERT INTO DyeingMaterial (WorkEffortID, PartOfWorkEffort, Tanggal, Jam) VALUES (?, ?, ?, ?)",
            {"A00123", "W00123", now.date(), now});
        ADD_FAILURE() << "a second request of one work effort";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUniqueViolation());
    }
}

} // namespace
