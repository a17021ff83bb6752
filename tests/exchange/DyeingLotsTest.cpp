// The dyeing lots against the database: stored as a run's rows and used once,
// the values a lot puts into planning, staging of open stages, and the export
// that writes the file first and records the lots after it.
#include "exchange/DyeingLots.h"
#include "TestDb.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace exchange;
using testsupport::TestDb;

namespace {

int count(db::Database& db, const char* sql, const db::Params& p = {}) {
    return db.value(QString::fromLatin1(sql), p).toInt();
}

// Builds the ten values of a record in file order. Positions 6 and 9 are fixed at "0" and
// "\"BIRU\"", while no lands at 7 and spc at 8. The quotes around the two texts belong to the
// values, just as the file carries them.
LotRecord lot(const char* machine, const char* grp, const char* conId, const char* pjg, const char* col,
              const char* qty, const char* no, const char* spc) {
    return {QString::fromLatin1(machine), QString::fromLatin1(grp), QString::fromLatin1(conId),
            QString::fromLatin1(pjg),     QString::fromLatin1(col), QString::fromLatin1(qty),
            QStringLiteral("0"),          QString::fromLatin1(no),  QString::fromLatin1(spc),
            QStringLiteral("\"BIRU\"")};
}

// Adds a parent with its product and four open stages. A stage id is the stage letter plus the
// parent id without its first character, so W00001 gives A00001 to D00001. The product row hangs
// on the parent alone, so whatever needs a stage's product has to go through PartOfWorkEffort.
void addWorkEffort(db::Database& db, const QString& parent, const QString& product) {
    db.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES (?)", {parent});
    db.exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, ?)",
            {parent, product});
    for (const char* stage : {"A", "B", "C", "D"})
        db.exec(
            "INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyToProduceChis) VALUES (?, ?, 24)",
            {QLatin1String(stage) + parent.mid(1), parent});
}

} // namespace

TEST(DyeingLotImport, OneSharedListThatOutlivesTheRunAndAReplaceIsAllOrNothing) {
    TestDb t;
    auto& db = t.db();
    // One number is short ("123") and one is padded ("00124"); both must come back exactly as
    // given, since padding belongs to prefillOf and not to storing.
    const std::vector<LotRecord> file = {lot("12", "1", "33", "5", "101", "24", "123", "\"\""),
                                         lot("7", "2", "5", "12", "996", "10", "00124", "\"1234\"")};
    EXPECT_EQ(storeLots(db, "run-1", file), 2);
    // The next day's program run lists what the last import brought.
    auto open = openLots(db);
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].values, file[0]);
    EXPECT_EQ(open[1].values, file[1]);

    EXPECT_TRUE(markLotUsed(db, open[0].id));
    EXPECT_EQ(openLots(db).size(), 1u);
    EXPECT_FALSE(markLotUsed(db, 999999)); // a gone row is no error

    // Another run's import replaces every row, used or not: nothing of the old file stays.
    EXPECT_EQ(storeLots(db, "run-2", {file[1]}), 1);
    // Run-1 left one used and one open row. The count below has no filter, so it would also show a
    // used row that openLots hides.
    open = openLots(db);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].values, file[1]);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM OKA_TRA"), 1);

    // A record the table refuses leaves the earlier rows as they were.
    if (db.isSQLite()) {
        // The good record stands before the bad one, so the refusal comes on the second record of
        // the import and the whole replace has to be undone. The trigger is written in SQLite's
        // own syntax, hence the check on the database kind.
        db.execScript("CREATE TRIGGER refuse BEFORE INSERT ON OKA_TRA WHEN NEW.T0 = 'BAD' "
                      "BEGIN SELECT RAISE(ABORT, 'refused'); END");
        EXPECT_THROW(storeLots(db, "run-3", {file[0], lot("BAD", "1", "1", "1", "1", "1", "1", "\"\"")}),
                     db::Error);
        EXPECT_EQ(openLots(db).size(), 1u);
    }
}

// The work effort id is "W" plus the lot number padded with zeros to five places: "12" gives
// W00012. An empty number is not padded and leaves a bare "W", while six characters are refused.
TEST(DyeingLotImport, WhatALotPutsIntoPlanning) {
    struct Case {
        LotRecord lot;
        const char* workEffort; // nullptr: refused
        const char* product;
    };
    // An ordinary product id is group, ConID, colour and length joined: 1, 33, 101 and 5 give
    // 13310150. The lengths 5, 0 and .5 gain a trailing zero, 12 stays as it is. Colour 996 takes
    // the ConID and the unquoted text padded to six places instead, so 33 and "1234" give
    // 33001234; seven characters are too many. A colour or length that is not a number, or an
    // empty quantity, refuses the lot.
    const Case cases[] = {
        {lot("12", "1", "33", "5", "101", "24", "123", "\"\""), "W00123", "13310150"},
        {lot("12", "1", "33", "12", "101", "24", "00123", "\"\""), "W00123", "13310112"},
        {lot("12", "1", "33", "0", "101", "24", "1", "\"\""), "W00001", "13310100"},
        {lot("12", "1", "33", ".5", "101", "24", "12", "\"\""), "W00012", "133101.50"},
        {lot("12", "1", "33", "5", "996", "24", "1234", "\"1234\""), "W01234", "33001234"},
        {lot("12", "1", "33", "5", "996", "24", "1234", "\"123456\""), "W01234", "33123456"},
        // A special colour without a usable text clears the product.
        {lot("12", "1", "33", "5", "996", "24", "1234", "\"\""), "W01234", ""},
        {lot("12", "1", "33", "5", "996", "24", "1234", "\"1234567\""), "W01234", ""},
        {lot("12", "1", "33", "5", "101", "24", "", "\"\""), "W", "13310150"},
        {lot("12", "1", "33", "5", "101", "24", "123456", "\"\""), nullptr, nullptr},
        {lot("12", "1", "33", "5", "RED", "24", "1", "\"\""), nullptr, nullptr},
        {lot("12", "1", "33", "X", "101", "24", "1", "\"\""), nullptr, nullptr},
        {lot("12", "1", "33", "5", "101", "", "1", "\"\""), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const auto p = prefillOf(c.lot);
        const QString label = QStringList(c.lot.begin(), c.lot.end()).join(QLatin1Char('|'));
        // A refused lot comes back as the QString alternative. The loop must go on here, because
        // the product of such a case is nullptr too.
        if (!c.workEffort) {
            EXPECT_TRUE(std::holds_alternative<QString>(p)) << label.toStdString();
            continue;
        }
        ASSERT_TRUE(std::holds_alternative<PlanningPrefill>(p)) << label.toStdString();
        const auto& v = std::get<PlanningPrefill>(p);
        EXPECT_EQ(v.workEffortId, QString::fromLatin1(c.workEffort)) << label.toStdString();
        EXPECT_EQ(v.productId, QString::fromLatin1(c.product)) << label.toStdString();
        // These three are the same in each accepted case: machine "12" gains its "M", and the
        // description keeps its quotes.
        EXPECT_EQ(v.machine, "M12");
        EXPECT_EQ(v.cheeses, 24);
        EXPECT_EQ(v.description, "\"BIRU\"");
    }
}

TEST(DyeingLotStaging, AddsOpenStagesOnceWithTheParentsProduct) {
    TestDb t;
    auto& db = t.db();
    addWorkEffort(db, "W00001", "P1");
    addWorkEffort(db, "W00002", "P2");
    // Leaves C00002 and D00002 open, so with the four stages of W00001 six rows are due.
    db.exec("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID IN ('A00002', 'B00002')");
    // A stage whose parent has no product gives no row.
    db.exec("INSERT INTO SWorkEffort (WorkEffortID) VALUES ('W00003')");
    db.exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort) VALUES ('A00003', 'W00003')");

    EXPECT_EQ(stageOpenWorkEfforts(db), 6);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SWorkEffort_02Trans WHERE PartOfWorkEffort = 'W00001' "
                        "AND ProductID = 'P1' AND QtyToProduceChis = 24"),
              4);
    // Parents are not finished either, yet they must not be staged themselves.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SWorkEffort_02Trans WHERE WorkEffortID LIKE 'W%'"), 0);
    // Run again: the ids already there are skipped.
    EXPECT_EQ(stageOpenWorkEfforts(db), 0);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SWorkEffort_02Trans"), 6);
}

// Three work efforts with four open stages each, in a database and a temporary folder made anew
// for each test.
class DyeingLotExport : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::fullSchema().findTable(QStringLiteral("SWorkEffortFixedAssetAssignment")))
            GTEST_SKIP() << "no lot view";
        auto& db = t.db();
        // P1 is a plain lot. P2 has the length 400, for which there is no code, so its lot is
        // skipped. P3 has a colour that is not a plain short number, so it travels as a special
        // colour with its text in position 8.
        db.exec("INSERT INTO SProduct (ProductID, Type, ConID, Panjang, Color, Grup) VALUES "
                "('P1', 1, '05', '5000', '123', 'TSP'), ('P2', 1, '33', '400', '1234', 'TSP'), "
                "('P3', 1, '33', '12000', 'A1234', 'lofty')");
        for (const char* p : {"1", "2", "3"}) {
            const QString parent = QStringLiteral("W0000") + QLatin1String(p);
            addWorkEffort(db, parent, QStringLiteral("P") + QLatin1String(p));
            db.exec("UPDATE SWorkEffort SET Description = 'PT MAJU JAYA' WHERE WorkEffortID = ?", {parent});
            db.exec(
                "INSERT INTO SWorkEffortFixedAssetAssignment (WorkEffortID, FixedAssetID) VALUES (?, 'M12')",
                {parent});
        }
        // The folders above the file are not made here; the export has to create them.
        file = dir.filePath("TransLOTDY_LAN/DT/OKA.TRA");
    }
    TestDb t;
    QTemporaryDir dir;
    QString file;
};

TEST_F(DyeingLotExport, WritesTheFileThenRecordsTheLotsSkippingThoseWithoutCode) {
    auto& db = t.db();
    db.exec("UPDATE SWorkEffort SET QtyToProduceChis = 12.5 WHERE WorkEffortID = 'A00003'");
    // Of the twelve open stages only the three A stages are lots to export; A00002 drops out for
    // its length.
    const auto r = exportLots(db, lotsToExport(db), file);
    EXPECT_EQ(r.written, 2);
    ASSERT_EQ(r.skipped.size(), 1);
    EXPECT_TRUE(r.skipped[0].startsWith("A00002: ")) << r.skipped[0].toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const auto records = decodeLots(f.readAll());
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0][7], "00001");
    // The skipped lot leaves no gap: the second record is already A00003, whose kind "lofty" has
    // code 2.
    EXPECT_EQ(records[1][1], "2");
    EXPECT_EQ(records[1][8], "\"A1234\"");
    // Quantities as the dyeing side reads them: a whole one without a decimal part.
    EXPECT_EQ(records[0][5].toStdString(), "24");
    EXPECT_EQ(records[1][5].toStdString(), "12.5");
    // Feeds an exported record to the import side, so a fractional quantity must survive both
    // directions.
    const auto back = prefillOf(records[1]);
    // The message is evaluated only when the assertion fails, so std::get<QString> does not throw
    // when the lot was accepted.
    ASSERT_TRUE(std::holds_alternative<PlanningPrefill>(back)) << std::get<QString>(back).toStdString();
    EXPECT_EQ(std::get<PlanningPrefill>(back).cheeses, 12.5);
    // The skipped lot is not recorded as sent.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SWorkEffort_02Trans"), 2);
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SWorkEffort_02Trans WHERE WorkEffortID = 'A00003' "
                        "AND PartOfWorkEffort = 'W00003' AND ProductID = 'P3'"),
              1);
    // The file holds the lots still to dye: the next export sends them again.
    EXPECT_EQ(lotsToExport(db).size(), 3u);
    EXPECT_FALSE(QFile::exists(file + ".lock"));
}

// Opening "Transfer WE" stages every open stage; the lots must still go to the
// dyeing side afterwards.
TEST_F(DyeingLotExport, StagingDoesNotKeepTheLotsFromTheExport) {
    auto& db = t.db();
    // Three work efforts with four stages each; staging does not look at the length code, so those
    // of W00002 count too.
    EXPECT_EQ(stageOpenWorkEfforts(db), 12);
    const auto lots = lotsToExport(db);
    ASSERT_EQ(lots.size(), 3u);
    // The rows for A00001 and A00003 exist already, and recording them again must not make the
    // export fail.
    EXPECT_EQ(exportLots(db, lots, file).written, 2);
}

TEST_F(DyeingLotExport, AFileThatCannotBeWrittenRecordsNothingAndLeavesTheOldFile) {
    auto& db = t.db();
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        // The inner block closes the file, so its content is on disk before the export is tried.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old\r\n");
    }
    // Another export holds the file.
    QLockFile other(file + ".lock");
    // The lock must have the very name the export uses, the target plus ".lock", or the two would
    // not meet.
    ASSERT_TRUE(other.tryLock(0));
    EXPECT_THROW(exportLots(db, lotsToExport(db), file), TransferError);
    other.unlock();
    // The folder is a file: nothing can be written there.
    const QString blocked = dir.filePath("blocked");
    // Opening for writing creates an empty file under this name, so no DT folder can be made below
    // it.
    QFile(blocked).open(QIODevice::WriteOnly);
    EXPECT_THROW(exportLots(db, lotsToExport(db), blocked + "/DT/OKA.TRA"), TransferError);
    // Recording comes after the file is written, so neither failure may leave a row behind.
    EXPECT_EQ(count(db, "SELECT COUNT(*) FROM SWorkEffort_02Trans"), 0);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old\r\n");
}
