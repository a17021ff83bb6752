// The view the dyeing-lot export reads: which stages it gives, and what stands
// at each position the lot-file writer reads.
#include "TestDb.h"

#include <gtest/gtest.h>

using testsupport::TestDb;

TEST(DyeingLotView, GivesEveryOpenDyeingStageOnceWithItsMachineAndProduct) {
    for (const char* t :
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment", "SProduct"})
        if (!testsupport::fullSchema().findTable(QString::fromLatin1(t))) GTEST_SKIP() << "waiting for " << t;
    TestDb t;
    auto& db = t.db();
    // The kind is the product's group; its type is the count it is spun in.
    db.exec("INSERT INTO SProduct (ProductID, Type, ConID, Panjang, Color, Grup, jenis) "
            "VALUES ('P1', 1, '05', '5000', '123', 'TSP', '30/2')");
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
    // Staged or sent before, a stage still open is still a lot to dye.
    db.exec("INSERT INTO SWorkEffort_02Trans (WorkEffortID, PartOfWorkEffort, QtyToProduceChis, ProductID) "
            "VALUES ('A00004', 'W00004', 24, 'P1')");
    // A second machine row does not repeat the lot; the lowest machine goes.
    db.exec(
        "INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES ('W00001', 'M14')");
    db.exec(
        "INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES ('W00001', 'M11')");

    // A special colour ("996") goes as its own number, the id's characters after the ConID.
    db.exec("INSERT INTO SProduct (ProductID, Type, ConID, Panjang, Color, Grup, jenis) "
            "VALUES ('33001234', 1, '33', '500', '996', 'FINE-U', '50/3')");
    db.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W00005')");
    db.exec(
        "INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00005', '33001234')");
    db.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyToProduceChis) VALUES "
            "('A00005', 'W00005', 12)");

    const db::Result r = db.query("SELECT * FROM xvr_WETrans ORDER BY WorkEffortID");
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r.at(1, 0).toString(), "A00004");
    EXPECT_EQ(r.at(2, 7).toString(), "001234");
    EXPECT_EQ(r.at(2, 9).toString(), "FINE-U");
    const QStringList byPosition = {"A00001", "24",   "W00001", "11",           "P1",
                                    "05",     "5000", "123",    "PT MAJU JAYA", "TSP"};
    for (int i = 0; i < byPosition.size(); ++i)
        EXPECT_EQ(r.at(0, i).toString(), byPosition[i]) << "position " << i;
    for (const char* name : {"WorkEffortID", "PartOfWorkEffort", "QtyToProduceChis", "ProductID"})
        EXPECT_GE(r.column(QString::fromLatin1(name)), 0) << name;
}

// A database made by an earlier version: its view is made again, and of the
// imported lots of many program runs only the last import stays.
TEST(DyeingLotView, AnEarlierDatabaseGetsTheViewAndKeepsOnlyTheLastImport) {
    for (const char* t :
         {"SWorkEffort", "SWorkEffortInventoryProduced", "SWorkEffortFixedAssetAssignment", "SProduct"})
        if (!testsupport::fullSchema().findTable(QString::fromLatin1(t))) GTEST_SKIP() << "waiting for " << t;
    TestDb t;
    auto& db = t.db();
    if (db.isSQLite()) {
        db.execScript("DROP VIEW xvr_WETrans");
        db.execScript("CREATE VIEW xvr_WETrans AS SELECT WorkEffortID FROM SWorkEffort WHERE 1 = 0");
    }
    db.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W00001')");
    db.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyToProduceChis) VALUES "
            "('A00001', 'W00001', 24)");
    for (const char* run : {"run-1", "run-1", "run-2", "run-2"})
        db.exec("INSERT INTO OKA_TRA (T0, Cek, RunKey) VALUES ('12', 0, ?)", {QString::fromLatin1(run)});
    db.exec("UPDATE SchemaVersion SET Version = 1 WHERE Component = 'exchange'");

    testsupport::fullSchema().ensure(db);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM OKA_TRA").toInt(), 2);
    EXPECT_EQ(db.value("SELECT COUNT(*) FROM OKA_TRA WHERE RunKey = 'run-2'").toInt(), 2);
    const db::Result r = db.query("SELECT * FROM xvr_WETrans");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), "A00001");
    EXPECT_EQ(r.columnCount(), 10);
}
