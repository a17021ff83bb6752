/*
 * Checks the table of division reports and the schema around it, on a fresh test database for each
 * test. A report row is added open, stamped when its stage hands the work on, and, if it belongs
 * to the warehouse, taken once for an export line; a return deletes the rows by work-effort
 * number. The tests read the columns back directly, since the order of stamping and the difference
 * between null and 0 matter to later steps. The schema tests cover the seeded code lists and the
 * uniqueness and column order of the receipt ledger.
 */
#include "production/DivisionReport.h"
#include "TestDb.h"

#include <gtest/gtest.h>

using production::DivisionReport;
using production::DivisionReportRow;
using testsupport::TestDb;

namespace {

const QDateTime kMorning(QDate(2026, 3, 10), QTime(8, 0));
const QDateTime kNoon(QDate(2026, 3, 10), QTime(12, 0));

// Adds a row with the usual fields filled and gives its ID, which later checks use to tell two
// reports of one stage apart. The parent comes from the last five characters, so "A00012" belongs
// to "W00012".
qint64 report(db::Database& d, const QString& id, const QString& product = "T1234567", double qty = 100) {
    DivisionReportRow r;
    r.workEffortId = id;
    r.tglMasuk = kMorning;
    r.qty = qty;
    r.partOfWorkEffort = "W" + id.right(5);
    r.productId = product;
    return DivisionReport::add(d, r);
}

TEST(DivisionReport, RowsStartOpenAndAreHandedOnOneAtATime) {
    TestDb t;
    auto& d = t.db();
    EXPECT_FALSE(DivisionReport::hasReport(d, "A00012"));

    // A passed-over winding stage: a blank row with only what the writer sets.
    DivisionReportRow blank;
    blank.workEffortId = "B00012";
    blank.tglMasuk = kMorning;
    blank.partOfWorkEffort = "0";
    blank.productId = "0";
    blank.comm = "WE Blank/Loncatan";
    const qint64 b = DivisionReport::add(d, blank);
    const qint64 a = report(d, "A00012");
    // Row IDs grow with each insert. The stamping and the export list below rely on that to say
    // which row is first.
    EXPECT_GT(a, b);
    EXPECT_TRUE(DivisionReport::hasReport(d, "A00012"));
    EXPECT_TRUE(DivisionReport::hasReport(d, "a00012")) << "ids compare as the program always did";

    auto row =
        d.query("SELECT Qty, Kirim, KdLBL, Flag, BClassQty, Comm FROM WEForReportDiv WHERE ID = ?", {b});
    // Fields the writer left unset must arrive as null and not as 0 or empty text, so that "not
    // reported" stays distinct from "reported as none". Flag is the exception and starts at 0.
    EXPECT_FALSE(row.value(0, "Qty").isValid());
    EXPECT_FALSE(row.value(0, "Kirim").isValid());
    EXPECT_FALSE(row.value(0, "KdLBL").isValid());
    EXPECT_EQ(row.value(0, "Flag").toInt(), 0);
    EXPECT_FALSE(row.value(0, "BClassQty").isValid());
    EXPECT_EQ(row.value(0, "Comm").toString(), "WE Blank/Loncatan");

    // A stage reported twice: each hand-over stamps the first row still open.
    const qint64 c1 = report(d, "C00012");
    const qint64 c2 = report(d, "C00012");
    // The first call finds c1 open and gives it the morning. The second passes over c1, now
    // stamped, and gives noon to c2. The third finds no open row and says so through its result,
    // without changing either stamp.
    ASSERT_TRUE(DivisionReport::stampHandedOn(d, "C00012", kMorning));
    ASSERT_TRUE(DivisionReport::stampHandedOn(d, "C00012", kNoon));
    EXPECT_FALSE(DivisionReport::stampHandedOn(d, "C00012", kNoon)) << "nothing left to stamp";
    const auto kirim = [&](qint64 id) {
        return d.value("SELECT Kirim FROM WEForReportDiv WHERE ID = ?", {id}).toDateTime();
    };
    EXPECT_EQ(kirim(c1), kMorning);
    EXPECT_EQ(kirim(c2), kNoon);
    EXPECT_FALSE(DivisionReport::stampHandedOn(d, "C00099", kNoon)) << "no row, no stamp";

    // The ready-stock list restamps the first row whatever it held.
    const QDateTime evening(QDate(2026, 3, 10), QTime(18, 0));
    // Unlike the hand-over, this stamp does not look for an open row: c1 goes from morning to
    // evening, and c2 keeps its noon.
    EXPECT_TRUE(DivisionReport::stampFinished(d, "C00012", evening));
    EXPECT_EQ(kirim(c1), evening);
    EXPECT_EQ(kirim(c2), kNoon);
}

TEST(DivisionReport, AWarehouseLotGoesToOneExportLineOnly) {
    TestDb t;
    auto& d = t.db();
    const qint64 d1 = report(d, "D00001", "P1", 120);
    report(d, "C00001", "P1"); // not a warehouse row
    report(d, "D00002", "P2"); // another product
    const qint64 d3 = report(d, "D00003", "P1", 80);

    // Of the four rows two qualify, d1 and d3, in the order they were added. C00001 has the right
    // product but the wrong stage, and D00002 the right stage but another product.
    auto ready = DivisionReport::readyForExport(d, "P1");
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_EQ(ready[0].id, d1);
    EXPECT_EQ(ready[0].workEffortId, "D00001");
    EXPECT_DOUBLE_EQ(ready[0].qty, 120);
    EXPECT_EQ(ready[1].id, d3);

    // The result tells the caller whether it got the lot, so it has to be checked before an export
    // line is written. A lot already taken and an unknown ID both give false.
    EXPECT_TRUE(DivisionReport::takeForExport(d, d1));
    EXPECT_FALSE(DivisionReport::takeForExport(d, d1)) << "a second user must not get the same lot";
    EXPECT_FALSE(DivisionReport::takeForExport(d, 999999));
    ready = DivisionReport::readyForExport(d, "P1");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0].id, d3);
}

TEST(DivisionReport, AReturnRemovesTheRowsOfItsWorkEffortOnly) {
    TestDb t;
    auto& d = t.db();
    for (const char* id : {"A00012", "B00012", "C00012", "C00012", "D00012", "A00013", "A00112", "A00312"})
        report(d, id);
    struct Case {
        const char* number;
        int removed;
    };
    // The cases run on the same rows, so their order counts. If "_" worked as a wildcard, "00_12"
    // would remove seven rows: the five of 00012 and also A00112 and A00312.
    const Case cases[] = {
        {"", 0},        // no number, no rows: "%" alone would take the table
        {"00_12", 0},   // the wildcard of LIKE is text here
        {" 00012 ", 5}, // trimmed; all four stages and the second report
        {"00012", 0},   // already gone
        {"0013", 1},    // the pattern is "ends with"
    };
    for (const auto& c : cases)
        EXPECT_EQ(DivisionReport::removeWorkEffort(d, c.number), c.removed) << c.number;
    // Eight rows less five for 00012 and one for 0013 leave A00112 and A00312, whose numbers
    // merely look similar.
    EXPECT_EQ(d.value("SELECT count(*) FROM WEForReportDiv").toInt(), 2);
}

TEST(ProductionSchema, CodeListsAreSeededOncePerGroup) {
    TestDb t;
    auto& d = t.db();
    // Lists the codes of a group that a division's flag switches on. A column name cannot be bound
    // as a parameter, so the flag is put into the SQL text, while the group is bound.
    const auto codes = [&](const char* group, const char* flag) {
        const auto r =
            d.query(QStringLiteral("SELECT Kode FROM Code WHERE Grup = ? AND %1 <> 0 ORDER BY Kode")
                        .arg(QLatin1String(flag)),
                    {QString::fromLatin1(group)});
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, 0).toString();
        return out;
    };
    EXPECT_FALSE(codes("BCLASS", "Dyeing").isEmpty());
    EXPECT_FALSE(codes("REWIND", "Winding").isEmpty());
    EXPECT_FALSE(codes("WASTE", "Inspeksi").isEmpty());
    for (const char* g : {"BCLASS_DY", "WASTE_DY"})
        EXPECT_TRUE(d.value("SELECT 1 FROM Code WHERE Grup = ?", {g}).isValid()) << g;
    EXPECT_TRUE(d.value("SELECT 1 FROM Code WHERE MTRL = 1").isValid());

    // A site's own codes stay as they are at the next start.
    d.exec("DELETE FROM Code WHERE Grup = 'REWIND'");
    d.exec("INSERT INTO Code (Grup, Kode, Winding) VALUES ('REWIND', 'OWN', 1)");
    const int before = d.value("SELECT count(*) FROM Code").toInt();
    // Running the schema setup again stands for the next start. The group REWIND still has a row,
    // so its deleted codes must not return; seeding them again would raise the count and put them
    // beside OWN.
    testsupport::fullSchema().ensure(d);
    EXPECT_EQ(d.value("SELECT count(*) FROM Code").toInt(), before);
    EXPECT_EQ(codes("REWIND", "Winding"), QStringList{"OWN"});
    EXPECT_EQ(d.value("SELECT PC + MTRL + Dyeing + Inspeksi FROM Code WHERE Kode = 'OWN'").toInt(), 0)
        << "flags no insert sets start at 0";
}

TEST(ProductionSchema, WarehouseReceiptNumbersAreUnique) {
    TestDb t;
    auto& d = t.db();
    d.exec("INSERT INTO WEforWIPdiv (Recno, WorkEffortID, Qty) VALUES (1, 'D00001', 120)");
    // Caught by hand because the kind of error matters as well: callers can recognise a number
    // already used by isUniqueViolation, which any other database error would not show.
    try {
        d.exec("INSERT INTO WEforWIPdiv (Recno, WorkEffortID, Qty) VALUES (1, 'D00002', 80)");
        ADD_FAILURE() << "two receipts under one number";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.isUniqueViolation());
    }
    // The WIP transfer copies the ledger by position.
    const auto r = d.query("SELECT * FROM WEforWIPdiv");
    const QStringList expected{"Recno", "WorkEffortID", "TglMasuk", "Qty", "PartOfWorkEffort", "ProductID"};
    // Stops the test when the counts differ, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(r.columns.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(r.columns[i].toLower(), expected[i].toLower());
}

} // namespace
