// The view the dyeing-lot export reads: which stages it gives, and what stands
// at each position the lot-file writer reads.
#include "TestDb.h"

#include <gtest/gtest.h>

using testsupport::TestDb;

TEST(DyeingLotView, GivesOpenDyeingStagesOnceWithTheirMachineAndProduct) {
    for (const char* t :
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment", "SProduct"})
        if (!testsupport::fullSchema().findTable(QString::fromLatin1(t))) GTEST_SKIP() << "waiting for " << t;
    TestDb t;
    auto& db = t.db();
    db.exec("INSERT INTO SProduct (ProductID, Type, ConID, Panjang, Color, jenis) "
            "VALUES ('P1', 1, '05', '5000', '123', 'TSP')");
    for (const char* n : {"00001", "00002", "00003", "00004"}) {
        const QString parent = QStringLiteral("W") + QLatin1String(n);
        db.exec("INSERT INTO SWorkEffort (WorkEffortID, Description) VALUES (?, 'PT MAJU JAYA')", {parent});
        db.exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, 'P1')",
                {parent});
        db.exec("INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES (?, 'M12')",
                {parent});
        for (const char* stage : {"A", "B"})
            db.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyToProduceChis) VALUES (?, "
                    "?, 24)",
                    {QLatin1String(stage) + QLatin1String(n), parent});
    }
    db.exec("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = 'A00002'");
    db.exec("UPDATE SWorkEffort SET UserCancel = 'BUDI' WHERE WorkEffortID = 'A00003'");
    db.exec("INSERT INTO SWorkEffort_02Trans (WorkEffortID, PartOfWorkEffort, QtyToProduceChis, ProductID) "
            "VALUES ('A00004', 'W00004', 24, 'P1')");

    const db::Result r = db.query("SELECT * FROM xvr_WETrans");
    ASSERT_EQ(r.size(), 1);
    const QStringList byPosition = {"A00001", "24",   "W00001", "12",           "P1",
                                    "05",     "5000", "123",    "PT MAJU JAYA", "TSP"};
    for (int i = 0; i < byPosition.size(); ++i)
        EXPECT_EQ(r.at(0, i).toString(), byPosition[i]) << "position " << i;
    for (const char* name : {"WorkEffortID", "PartOfWorkEffort", "QtyToProduceChis", "ProductID"})
        EXPECT_GE(r.column(QString::fromLatin1(name)), 0) << name;
}
