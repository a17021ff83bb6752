// The stage gate, the stage report posting with its hand-over, the warehouse
// receipt and the return, on work efforts planned through the planning posting.
#include "AtOnce.h"
#include "Consistent.h"
#include "StageFixture.h"
#include "TestDb.h"
#include "masterdata/StockBook.h"
#include "production/DivisionReport.h"

using namespace stagetest;
using namespace production;
using testsupport::TestDb;

namespace {

// Every test gets its own database with the one machine that the planning helper names on its work
// efforts. Products are left to the tests, because the start of a product id decides the route
// through the stages.
class StageRules : public ::testing::Test {
protected:
    StageRules() { seedMachine(d); }
    // Other connections reach it: two terminals' reports at the same moment.
    std::unique_ptr<TestDb> t = TestDb::shareable();
    // A reference into the database that t owns, so t has to stay declared above it: members are
    // initialised in the order of their declaration, and the constructor's body already uses d.
    db::Database& d = t->db();
};

// ---- The gate as one table ------------------------------------------------------------

TEST_F(StageRules, GateAdmitsEachDivisionOnlyAfterTheStageBefore) {
    // Products by route: winding then inspection ("BNG"), inspection right after
    // dyeing ("x33", "118", "Y30"), the warehouse right after winding ("x12").
    for (const char* p : {"BNG00001", "X3300001", "11800001", "y3000001", "X1200001", "NUL00001"})
        addProduct(d, QString::fromLatin1(p));
    // From here each work effort is brought into one state and named after it; the table below
    // then asks the gate about them. They share a database but not their rows, so one state does
    // not disturb another.
    const QString fresh = plan(d, "BNG00001");
    const QString dyed = plan(d, "BNG00001");
    report(d, 'A', dyed, 100);
    // Marked as finished directly in the table, with no quantity. Winding must still be refused,
    // so the finish mark alone does not count as dyed.
    const QString dyedNoQty = plan(d, "BNG00001");
    d.exec("UPDATE SWorkEffort SET Finish = 1, QtyToProduce = 0 WHERE WorkEffortID = ?",
           {stage('A', dyedNoQty)});
    const QString straight = plan(d, "X3300001");
    report(d, 'A', straight, 90);
    const QString straight118 = plan(d, "11800001");
    report(d, 'A', straight118, 90);
    // The product id is stored with a small y. The route check is case-sensitive, so this work
    // effort takes the ordinary route and needs winding before inspection.
    const QString lowerY30 = plan(d, "y3000001");
    report(d, 'A', lowerY30, 90);
    // Winding is finished with 96 cones but its planned quantity is set to 0, the counterpart of
    // the dyeing case above. The completion date is moved to the day before, so that the start
    // shown to inspection can be told from the time of the reports.
    const QString woundNoQty = plan(d, "BNG00001");
    report(d, 'A', woundNoQty, 100);
    report(d, 'B', woundNoQty, 96);
    d.exec("UPDATE SWorkEffort SET QtyToProduce = 0, SchedCompDate = ? WHERE WorkEffortID = ?",
           {QDateTime(QDate(2026, 3, 9), QTime(16, 0)), stage('B', woundNoQty)});
    const QString x12Dyed = plan(d, "X1200001");
    report(d, 'A', x12Dyed, 80);
    const QString x12Wound = plan(d, "X1200001");
    report(d, 'A', x12Wound, 80);
    report(d, 'B', x12Wound, 78);
    const QString inspected = plan(d, "BNG00001");
    report(d, 'A', inspected, 100);
    report(d, 'B', inspected, 98);
    report(d, 'C', inspected, 97, [](StageReportInput& in) { in.label = "IL-77"; });
    // Goes through all four stages and is the one work effort here that reaches the warehouse,
    // which is why its refusal below names receipt 1.
    const QString received = plan(d, "BNG00001");
    for (QChar c : QStringLiteral("ABCD"))
        report(d, c, received, 95);
    const QString noProduct = plan(d, "NUL00001");
    report(d, 'A', noProduct, 60);
    // The product is removed after dyeing was reported. With none to choose a route by, the gate
    // falls back to the ordinary one: inspection waits for winding and the warehouse waits for
    // inspection.
    d.exec("UPDATE SWorkEffortInventoryProduced SET ProductID = NULL WHERE WorkEffortID = ?", {noProduct});

    using K = GateResult::Kind;
    // A case that leaves accept out holds an invalid value, and the loop then skips the check of
    // the cones. The text is compared in every case, so an admitted stage must carry an empty
    // refusal.
    struct Case {
        QString id;
        const char* level;
        K kind;
        QString text;
        QVariant accept = {};
    };
    const QString found = kDataNotFound;
    // The accepted cones are what the stage before produced, and the route says which stage that
    // is. For the straight product, inspection takes dyeing's 90; for woundNoQty it takes
    // winding's 96 and not the 100 dyed; for x12Wound the warehouse takes winding's 78. An id cut
    // to five characters counts as unfinished typing, so it is reported as short without a
    // message.
    const Case cases[] = {
        {stage('A', fresh).left(5), "2", K::Short, {}},
        {stage('A', fresh), "2", K::Admitted, {}},
        {stage('A', fresh), "3", K::Refused, found}, // winding has no dyeing id
        {stage('A', fresh), "0", K::Refused, found}, // level 0 owns no stage
        {fresh, "1", K::NoStage, {}},                // production control reports nothing here
        {"A99999", "2", K::Refused, found},
        {stage('B', fresh), "3", K::Refused, kNotOnDyeing},
        {stage('C', fresh), "4", K::Refused, kNotOnWinding},
        {stage('D', fresh), "5", K::Refused, kNotOnInspection},
        {stage('A', dyed), "2", K::Refused, kDyedTwice},
        {stage('B', dyed), "3", K::Admitted, {}, 100.0},
        {stage('B', dyed).toLower(), "3", K::Admitted, {}, 100.0},
        {stage('B', dyedNoQty), "3", K::Refused, kNotOnDyeing},
        {stage('C', dyed), "4", K::Refused, kNotOnWinding},
        {stage('C', straight), "4", K::Admitted, {}, 90.0},
        {stage('C', straight118), "4", K::Admitted, {}, 90.0},
        {stage('C', lowerY30), "4", K::Refused, kNotOnWinding}, // "y30" is not "Y30"
        {stage('C', woundNoQty), "4", K::Admitted, {}, 96.0},   // winding need only be finished
        {stage('D', x12Dyed), "5", K::Refused, kNotOnWinding},
        {stage('D', x12Wound), "5", K::Admitted, {}, 78.0},
        {stage('D', dyed), "5", K::Refused, kNotOnInspection},
        {stage('D', inspected), "5", K::Admitted, {}, 97.0},
        {stage('D', received), "5", K::Refused,
         QStringLiteral("Work effort %1 is already in stock (receipt 1).").arg(stage('D', received))},
        {stage('C', noProduct), "4", K::Refused, kNotOnWinding},
        {stage('D', noProduct), "5", K::Refused, kNotOnInspection},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " at level " + c.level);
        // Several cases ask about the same work effort, some of them at another level, so the
        // table holds just as long as asking the gate changes nothing.
        const GateResult g = stageGate(d, c.id, QString::fromLatin1(c.level));
        EXPECT_EQ(g.kind, c.kind);
        EXPECT_EQ(g.refusal.text, c.text);
        if (c.accept.isValid()) {
            EXPECT_EQ(g.acceptCones.toDouble(), c.accept.toDouble());
        }
        if (g.kind == K::Admitted) {
            // One case types the id in small letters. The gate must hand back the id as stored,
            // because the window passes that value on to the posting.
            EXPECT_EQ(g.stage.workEffortId, c.id.toUpper()) << "the stored id";
        }
    }

    // Titles and icons of the refusals.
    EXPECT_EQ(stageGate(d, "A99999", "2").refusal.title, "Error");
    EXPECT_EQ(stageGate(d, stage('B', fresh), "3").refusal.title, "Info");
    const GateResult twice = stageGate(d, stage('A', dyed), "2");
    EXPECT_EQ(twice.refusal.title, "Attention");
    // Dyeing a second time is flagged as critical, with a title of its own, unlike the plain
    // notice for a stage that is not ready yet.
    EXPECT_TRUE(twice.refusal.critical);
    // What the routes bring into the window.
    EXPECT_EQ(stageGate(d, stage('C', woundNoQty), "4").schedStart.toDateTime(),
              QDateTime(QDate(2026, 3, 9), QTime(16, 0)));
    EXPECT_EQ(stageGate(d, stage('D', inspected), "5").label, QString("IL-77"));
    EXPECT_FALSE(stageGate(d, stage('D', x12Wound), "5").label) << "no inspection on this route";
}

// ---- Update at each level -------------------------------------------------------------

TEST_F(StageRules, AWorkEffortGoesFromDyeingIntoStock) {
    // The product starts with 1000 cones in production from elsewhere, so the figures below show
    // that planning adds its own 120 and the receipt later removes exactly those.
    addProduct(d, "BNG00001", "C1", 1000);
    const QString w = plan(d, "BNG00001", 120); // 30 cheeses
    EXPECT_EQ(col(d, "SProduct", "QuantityInProduce", "BNG00001", "ProductID").toDouble(), 1120.0);

    // Dyeing: its row carries the planned cheeses, B-class and waste always; no rewind.
    const StageReportSaved dyed = report(d, 'A', w, 118, [](StageReportInput& in) {
        in.machine = kMachine;
        in.bClass = 0;
        in.waste = 2;
        in.wasteCode = "WS01";
        in.rewind = 5;
        in.rewindCode = "RW01";
        in.producedCheeses = 29;
    });
    // Found through the row ID the posting returned, which also proves that the ID belongs to the
    // dyeing row.
    auto row = d.query("SELECT * FROM WEForReportDiv WHERE ID = ?", {dyed.reportRowId});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, "WorkEffortID").toString(), stage('A', w));
    // The figure is 120 / 4 = 30 cheeses. It is neither the 29 cheeses reported as produced nor
    // the 118 cones, which go to the stage row instead.
    EXPECT_EQ(row.value(0, "Qty").toDouble(), 30.0) << "planned cheeses";
    EXPECT_EQ(row.value(0, "BClassQty").toDouble(), 0.0);
    EXPECT_EQ(row.value(0, "Waste").toDouble(), 2.0);
    EXPECT_EQ(row.value(0, "Comm3").toString(), "WS01");
    // Passes when the column comes back as no value or as a null one. The rewind of 5 entered
    // above must not reach the row at this stage.
    EXPECT_FALSE(row.value(0, "REWIND").isValid() && !row.value(0, "REWIND").isNull());
    EXPECT_EQ(row.value(0, "PartOfWorkEffort").toString(), w);
    EXPECT_EQ(row.value(0, "Kirim").toDateTime(), kNow) << "stamped on the row just added";
    auto a = d.query("SELECT * FROM SWorkEffort WHERE WorkEffortID = ?", {stage('A', w)});
    EXPECT_EQ(a.value(0, "Finish").toInt(), 1);
    EXPECT_EQ(a.value(0, "QtyProduced").toDouble(), 118.0);
    // The plan stays at 120 beside the 118 produced, so the difference between them can still be
    // read after the report.
    EXPECT_EQ(a.value(0, "QtyToProduce").toDouble(), 120.0);
    EXPECT_EQ(a.value(0, "QtyProducedCHIS").toDouble(), 29.0);
    EXPECT_EQ(a.value(0, "SchedCompDate").toDateTime(), kNow) << "a real date-time";
    EXPECT_EQ(a.value(0, "FinishDate").toDateTime().date(), kNow.date());
    EXPECT_EQ(col(d, "SWorkEffortFixedAssetAssignment", "FixedAssetID", stage('A', w)).toString(), kMachine);
    EXPECT_EQ(col(d, "SWorkEffort", "SchedStartDate", stage('B', w)).toDateTime(), kNow)
        << "handed to winding";

    // Winding: an ordinary row; rewind written because above 0; B-class 0 is not.
    report(d, 'B', w, 116, [](StageReportInput& in) {
        in.rewind = 3;
        in.rewindCode = "RW02";
        in.bClassCode = "BC03";
    });
    // Selecting by stage id is enough here, as winding has been reported once.
    row = d.query("SELECT * FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('B', w)});
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row.value(0, "Qty").toDouble(), 116.0);
    EXPECT_EQ(row.value(0, "REWIND").toDouble(), 3.0);
    EXPECT_EQ(row.value(0, "Comm2").toString(), "RW02");
    // At dyeing a B-class of 0 was stored as 0; at winding it is left null. Reading code has to
    // cope with both forms of "none".
    EXPECT_TRUE(row.value(0, "BClassQty").isNull());
    EXPECT_TRUE(row.value(0, "Comm").isNull());
    EXPECT_TRUE(row.value(0, "IL").isNull());
    // The 116 cones wound become the quantity inspection has to produce, in place of the 120 first
    // planned. The hand-over therefore carries the real output forward.
    EXPECT_EQ(col(d, "SWorkEffort", "QtyToProduce", stage('C', w)).toDouble(), 116.0) << "inspection's plan";

    // Inspection: label and NMOP on the row, IL on the stage; the warehouse gets its start.
    report(d, 'C', w, 115, [](StageReportInput& in) {
        in.label = "IL-1";
        in.nmop = "NM-1";
    });
    row = d.query("SELECT IL, NMOP, Kirim FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('C', w)});
    EXPECT_EQ(row.value(0, "IL").toString(), "IL-1");
    EXPECT_EQ(row.value(0, "NMOP").toString(), "NM-1");
    EXPECT_EQ(col(d, "SWorkEffort", "IL", stage('C', w)).toString(), "IL-1");
    EXPECT_EQ(col(d, "SWorkEffort", "SchedStartDate", stage('D', w)).toDateTime(), kNow);

    // The warehouse: receipt 1, ledger, stock, parent finished; its row is not stamped.
    EXPECT_EQ(proposedReceiptNumber(d), 1);
    const StageReportSaved got = report(d, 'D', w, 115, [](StageReportInput& in) {
        in.schedComp = {2026, 3, 11};
    });
    ASSERT_TRUE(got.receiptNo);
    EXPECT_EQ(*got.receiptNo, 1);
    auto ledger = d.query("SELECT * FROM WEforWIPdiv");
    ASSERT_EQ(ledger.size(), 1);
    EXPECT_EQ(ledger.value(0, "Recno").toLongLong(), 1);
    EXPECT_EQ(ledger.value(0, "WorkEffortID").toString(), stage('D', w));
    EXPECT_EQ(ledger.value(0, "TglMasuk").toDateTime(), QDateTime(QDate(2026, 3, 11), QTime(0, 0)))
        << "the picker's date, not the time of the save";
    EXPECT_EQ(ledger.value(0, "Qty").toDouble(), 115.0);
    EXPECT_EQ(ledger.value(0, "PartOfWorkEffort").toString(), w);
    EXPECT_EQ(ledger.value(0, "ProductID").toString(), "BNG00001");
    // The counter holds the last number used, not the next one, which is why the proposal further
    // down is 2.
    EXPECT_EQ(d.value("SELECT Recno FROM Recno").toLongLong(), 1);
    auto product =
        d.query("SELECT Quantity, Masuk, QuantityInProduce FROM SProduct WHERE ProductID = 'BNG00001'");
    EXPECT_EQ(product.value(0, "Quantity").toDouble(), 115.0);
    EXPECT_EQ(product.value(0, "Masuk").toDouble(), 115.0);
    // Production falls by the 120 planned and not by the 115 received: 1120 - 120 = 1000. Taking
    // off 115 would leave 5 cones in production that nobody is making.
    EXPECT_EQ(product.value(0, "QuantityInProduce").toDouble(), 1000.0) << "the planned 120 left production";
    auto parent = d.query("SELECT * FROM SWorkEffort WHERE WorkEffortID = ?", {w});
    EXPECT_EQ(parent.value(0, "Finish").toInt(), 1);
    EXPECT_EQ(parent.value(0, "QtyProduced").toDouble(), 115.0);
    EXPECT_EQ(parent.value(0, "FinishDate").toDateTime().date(), kNow.date());
    EXPECT_EQ(col(d, "SWorkEffort", "Finish", stage('D', w)).toInt(), 1);
    EXPECT_TRUE(col(d, "WEForReportDiv", "Kirim", stage('D', w)).isNull());
    EXPECT_EQ(proposedReceiptNumber(d), 2);

    // A work effort already closed (cancelled) still books its cones, and
    // leaves production alone: the cancellation gave its plan back.
    const QString cancelled = plan(d, "BNG00001", 40);
    for (QChar c : QStringLiteral("ABC"))
        report(d, c, cancelled, 40);
    // The lot out comes after inspection, so the warehouse stage is still admitted although the
    // parent is closed. It has also taken the planned 40 out of production, and the receipt must
    // not take them off again.
    planning::lotOut(d, cancelled, {"pc1", kNow});
    // Read after the lot out and before the receipt, so the comparison below shows the effect of
    // the receipt alone.
    const double inProduce = col(d, "SProduct", "QuantityInProduce", "BNG00001", "ProductID").toDouble();
    EXPECT_EQ(*report(d, 'D', cancelled, 40).receiptNo, 2);
    EXPECT_EQ(col(d, "SProduct", "QuantityInProduce", "BNG00001", "ProductID").toDouble(), inProduce);
    // 115 cones from the first work effort and 40 from this one make 155.
    EXPECT_EQ(col(d, "SProduct", "Quantity", "BNG00001", "ProductID").toDouble(), 155.0);
}

TEST_F(StageRules, DyeingPassesWindingOverForUnwoundConeTypes) {
    addProduct(d, "BNG00033", "33");
    addProduct(d, "BNG00034", "34");
    addProduct(d, "BNG00035", " 01"); // not the code "01"
    // A case that expects no B-class holds an invalid value, which the loop reads as "the column
    // must be null". For a product whose winding is not skipped, the last two fields are not used.
    struct Case {
        const char* product;
        bool skipped;
        QString comm;
        QVariant bClass;
    };
    // Both cone types pass winding over, but the blank row differs. Type 33 carries the
    // description and the B-class from the dyeing report; type 34 gets a fixed remark and no
    // B-class, although the same values were entered for it.
    const Case cases[] = {
        {"BNG00033", true, "Shade ok", 4.0},
        {"BNG00034", true, "WE Blank/Loncatan", QVariant()},
        {"BNG00035", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.product);
        const QString w = plan(d, c.product, 100);
        // Taken from the product's row as stored, so that the leading space of " 01" reaches the
        // posting. Trimming it on the way would turn it into another code.
        const QString conId = col(d, "SProduct", "ConID", c.product, "ProductID").toString();
        report(d, 'A', w, 98, [&](StageReportInput& in) {
            in.conId = conId;
            in.bClass = 4;
            in.description = "Shade ok";
            in.schedComp = {2026, 3, 12};
        });
        auto rows =
            d.query("SELECT * FROM WEForReportDiv WHERE WorkEffortID LIKE ? ORDER BY ID", {"%" + w.right(5)});
        // The pattern finds rows of every stage with this number: a skipped winding adds a row
        // beside dyeing's, otherwise dyeing's stands alone. The test stops on another count, since
        // the rows are then read by position.
        ASSERT_EQ(rows.size(), c.skipped ? 2 : 1);
        if (!c.skipped) {
            EXPECT_EQ(col(d, "SWorkEffort", "Finish", stage('B', w)).toInt(), 0);
            continue;
        }
        // The blank winding row first, then the dyeing row (which alone is stamped).
        EXPECT_EQ(rows.value(0, "WorkEffortID").toString(), stage('B', w));
        EXPECT_EQ(rows.value(0, "Comm").toString(), c.comm);
        if (c.bClass.isValid()) {
            EXPECT_EQ(rows.value(0, "BClassQty").toDouble(), c.bClass.toDouble());
        } else {
            EXPECT_TRUE(rows.value(0, "BClassQty").isNull());
        }
        // The blank row carries "0" as parent and product, so a search by the real parent or
        // product does not find it; the number inside its stage id is what links it to the work
        // effort.
        EXPECT_EQ(rows.value(0, "PartOfWorkEffort").toString(), "0");
        EXPECT_EQ(rows.value(0, "ProductID").toString(), "0");
        EXPECT_TRUE(rows.value(0, "Qty").isNull());
        EXPECT_EQ(rows.value(0, "TglMasuk").toDateTime().date(), QDate(2026, 3, 12));
        EXPECT_TRUE(rows.value(0, "Kirim").isNull());
        EXPECT_EQ(rows.value(1, "WorkEffortID").toString(), stage('A', w));
        EXPECT_EQ(rows.value(1, "Kirim").toDateTime(), kNow);
        auto b = d.query("SELECT * FROM SWorkEffort WHERE WorkEffortID = ?", {stage('B', w)});
        EXPECT_EQ(b.value(0, "Finish").toInt(), 1);
        // The skipped stage is closed with a token 1 cone and 1 cheese rather than the 98 dyed, so
        // these figures are not real output.
        EXPECT_EQ(b.value(0, "QtyProduced").toDouble(), 1.0);
        EXPECT_EQ(b.value(0, "QtyProducedCHIS").toDouble(), 1.0);
        EXPECT_EQ(b.value(0, "SchedStartDate").toDateTime(), kNow);
        // The 98 dyed cones pass straight to inspection, as they would from a real winding report,
        // and not the token 1.
        EXPECT_EQ(col(d, "SWorkEffort", "QtyToProduce", stage('C', w)).toDouble(), 98.0);
        // Inspection follows at once.
        EXPECT_EQ(stageGate(d, stage('C', w), "4").kind, GateResult::Kind::Admitted);
    }
}

// ---- Failure half-way, concurrency ---------------------------------------------------

TEST_F(StageRules, AReportThatCannotBeCompletedLeavesNothing) {
    addProduct(d, "BNG00001", "C1", 500);
    const QString w = plan(d, "BNG00001");
    // The winding stage is missing: the dyeing report cannot hand over.
    d.exec("DELETE FROM SWorkEffort WHERE WorkEffortID = ?", {stage('B', w)});
    // The gate admits dyeing because it does not look ahead; the missing winding row is noticed
    // while posting. The checks after this show that the report row, the finish mark and the
    // machine assignment were undone together.
    try {
        report(d, 'A', w, 100, [](StageReportInput& in) { in.machine = kMachine; });
        ADD_FAILURE() << "reported without a next stage";
    } catch (const StageRefused& r) {
        EXPECT_EQ(r.refusal().text,
                  QStringLiteral("Work effort %1 is missing; nothing was saved.").arg(stage('B', w)));
    }
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv"), 0);
    EXPECT_EQ(col(d, "SWorkEffort", "Finish", stage('A', w)).toInt(), 0);
    // An invalid value here means that no assignment row was found at all.
    EXPECT_FALSE(col(d, "SWorkEffortFixedAssetAssignment", "FixedAssetID", stage('A', w)).isValid());

    // The warehouse with an unknown product: no ledger row, no number used.
    const QString v = plan(d, "BNG00001");
    for (QChar c : QStringLiteral("ABC"))
        report(d, c, v, 100);
    try {
        // The product is changed after the gate admitted the stage, so it is the posting that has
        // to find out that it does not exist.
        report(d, 'D', v, 100, [](StageReportInput& in) { in.productId = "NOSUCH01"; });
        ADD_FAILURE() << "received an unknown product";
    } catch (const StageRefused& r) {
        EXPECT_EQ(r.refusal().text, "Product NOSUCH01 does not exist; nothing was saved.");
    }
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEforWIPdiv"), 0);
    // The counter table is still empty. A number taken and then lost would leave a gap in the
    // receipts, so the number has to be undone along with everything else.
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM Recno"), 0);
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('D', v)}), 0);
    EXPECT_EQ(col(d, "SWorkEffort", "Finish", v).toInt(), 0);
    EXPECT_EQ(proposedReceiptNumber(d), 1);

    // Without a product or id nothing is tried.
    StageReportInput empty;
    // An input with nothing filled in raises the same kind of refusal, so a caller needs a single
    // handler for a report that is turned down.
    EXPECT_THROW(postStageReport(d, empty), StageRefused);
}

TEST_F(StageRules, TwoUsersReportingOneStageOneWins) {
    addProduct(d, "BNG00001");
    const QString w = plan(d, "BNG00001");
    struct Case {
        QChar letter;
        QString loserTold;
    };
    // The order follows the route, since the winning report of one letter is what admits the next.
    // The loser's message depends on what it finds: dyeing already done, a report added since its
    // window was filled, or a receipt already in stock.
    const Case cases[] = {
        {'A', kDyedTwice},
        {'B', QStringLiteral("Work effort %1 was reported by another user meanwhile; nothing was saved.")
                  .arg(stage('B', w))},
        {'C', QStringLiteral("Work effort %1 was reported by another user meanwhile; nothing was saved.")
                  .arg(stage('C', w))},
        {'D', QStringLiteral("Work effort %1 is already in stock (receipt 1).").arg(stage('D', w))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, char(c.letter.unicode())));
        const QString level = QString::fromLatin1(levelOf(c.letter));
        // Both windows admitted the stage before either saved; both save at the same moment.
        const GateResult first = stageGate(d, stage(c.letter, w), level);
        // Taken before either report is saved, so both inputs carry the same number of reports
        // seen. That number is how the later posting can tell that its window is out of date.
        const GateResult second = stageGate(d, stage(c.letter, w), level);
        ASSERT_EQ(second.kind, GateResult::Kind::Admitted);
        QString told;
        // The two callbacks report 100 and 90 cones, so the quantity stored shows whose report was
        // kept. The first is expected to win; just the second catches a refusal, and its text
        // stays empty if it neither saves nor is refused.
        testsupport::postAtOnce(
            *t, [&](db::Database& a) { postStageReport(a, inputFor(first, level, 100)); },
            [&](db::Database& b) {
                try {
                    postStageReport(b, inputFor(second, level, 90));
                    told = "both reports saved";
                } catch (const StageRefused& r) {
                    told = r.refusal().text;
                }
            });
        EXPECT_EQ(told, c.loserTold);
        EXPECT_EQ(
            count(d, "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID = ?", {stage(c.letter, w)}), 1);
        // Had the loser overwritten the stage row, 90 would stand here even with a single report
        // row.
        EXPECT_EQ(col(d, "SWorkEffort", "QtyProduced", stage(c.letter, w)).toDouble(), 100.0);
        testsupport::expectConsistent(d);
    }
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEforWIPdiv"), 1);
    EXPECT_EQ(col(d, "SProduct", "Quantity", "BNG00001", "ProductID").toDouble(), 100.0);

    // A division that reports its stage again, knowingly, after loading it anew, may.
    const GateResult again = stageGate(d, stage('B', w), "3");
    ASSERT_EQ(again.kind, GateResult::Kind::Admitted);
    // The fresh gate has counted the first report, and the input passes that 1 on. The posting
    // therefore sees nothing new and accepts a second row, whereas an input still saying 0 was
    // refused above.
    EXPECT_EQ(again.reportsSeen, 1);
    postStageReport(d, inputFor(again, "3", 95));
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('B', w)}), 2);
}

TEST_F(StageRules, ReceiptNumbersContinueAboveTheCounter) {
    addProduct(d, "BNG00001");
    // The counter holds the last number used, so 41 makes the next receipt 42.
    d.exec("INSERT INTO Recno (Recno) VALUES (41)"); // numbers used before this program
    EXPECT_EQ(proposedReceiptNumber(d), 42);
    const QString w = plan(d, "BNG00001");
    for (QChar c : QStringLiteral("ABC"))
        report(d, c, w, 10);
    EXPECT_EQ(*report(d, 'D', w, 10).receiptNo, 42);
    EXPECT_EQ(d.value("SELECT Recno FROM Recno").toLongLong(), 42);
    // The counter is one row that is updated in place; a second row would leave it open which
    // number is the latest.
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM Recno"), 1);
    // Taken inside a transaction, so that the number is given back if the work around it fails. It
    // follows 42, the number the receipt has just used.
    d.transact([&] { EXPECT_EQ(takeReceiptNumber(d), 43); });
}

// The planned cones leave the product they were planned on, whichever product
// the received thread is booked into: one named by production control at the
// warehouse, or the one shown before planning changed the work effort's.
TEST_F(StageRules, TheReceiptTakesThePlanOffThePlannedProduct) {
    struct Case {
        const char* name;
        bool planningChangesProduct; // else production control types the other product
        QString first, other;
    };
    for (const Case& c : {Case{"typed at the warehouse", false, "BNG00001", "BNG00002"},
                          Case{"changed by planning meanwhile", true, "BNG00003", "BNG00004"}}) {
        SCOPED_TRACE(c.name);
        addProduct(d, c.first);
        addProduct(d, c.other);
        const QString w = plan(d, c.first, 120);
        for (QChar l : QStringLiteral("ABC"))
            report(d, l, w, 115);
        // The change is made after the gate filled the input and before it is posted, the moment
        // at which a window's figures can go stale.
        report(d, 'D', w, 115, [&](StageReportInput& in) {
            if (!c.planningChangesProduct) {
                in.productId = c.other;
                return;
            }
            // Planning moves the work effort to the other product; the window still shows the first.
            d.transact([&] {
                d.exec("UPDATE SWorkEffortInventoryProduced SET ProductID = ? WHERE WorkEffortID = ?",
                       {c.other, w});
                // Moves the 120 planned cones from the first product to the other in the same
                // transaction as the product change. Without this, the work effort would name one
                // product while its plan still counted on the other.
                masterdata::StockBook(d).workEffortChanged(c.first, 120, c.other, 120);
            });
        });
        // The thread is booked into the product the input names. In the first case that is the
        // other product, typed by hand; in the second it is still the first, although planning has
        // moved on.
        const QString received = c.planningChangesProduct ? c.first : c.other;
        EXPECT_EQ(col(d, "SProduct", "Quantity", received, "ProductID").toDouble(), 115.0);
        EXPECT_EQ(col(d, "SProduct", "Masuk", received, "ProductID").toDouble(), 115.0);
        // Both products must end at 0. Taking the 120 off the received product would leave one at
        // 120 and the other at -120, and taking off the 115 received would leave 5.
        EXPECT_EQ(col(d, "SProduct", "QuantityInProduce", c.first, "ProductID").toDouble(), 0.0);
        EXPECT_EQ(col(d, "SProduct", "QuantityInProduce", c.other, "ProductID").toDouble(), 0.0);
        testsupport::expectConsistent(d);
    }
}

// ---- Returns -----------------------------------------------------------------------------

TEST_F(StageRules, AReturnReopensTheWorkEffortAndRemovesItsReports) {
    addProduct(d, "BNG00001", "C1", 500);
    const QString w = plan(d, "BNG00001");
    // A second work effort of the same product, dyed but not returned. Its rows show whether the
    // return reaches too far.
    const QString other = plan(d, "BNG00001");
    for (QChar c : QStringLiteral("ABCD"))
        report(d, c, w, 100);
    report(d, 'A', other, 100);
    const QString n = w.right(5);
    // Two of the three rows belong to the work effort being returned. "XB" plus the number is no
    // regular stage id, yet it counts because rows are matched by how the id ends.
    d.exec("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES (?, ?), (?, ?), (?, ?)",
           {"A" + n, kNow.date(), "XB" + n, kNow.date(), stage('A', other), kNow.date()});
    d.exec("INSERT INTO Lapinsdye (PartOfWorkEffort, ProductID) VALUES (?, 'BNG00001'), (?, 'BNG00001')",
           {w, other});
    d.exec("INSERT INTO LapinsdyeFinish (PartOfWorkEffort, FinishDate) VALUES (?, ?)", {w, kNow.date()});
    const double stock = col(d, "SProduct", "Quantity", "BNG00001", "ProductID").toDouble();

    // Any stage id stands for the whole work effort. The local name hides the planning helper for
    // the rest of this test, so further work efforts have to be planned above this line.
    const ReturnPlan plan = planReturn(d, stage('B', w));
    EXPECT_EQ(plan.parent, w);
    EXPECT_EQ(plan.reportRows, 4);
    EXPECT_EQ(plan.finishRows, 2);
    EXPECT_EQ(plan.intakeRows, 1);
    EXPECT_EQ(plan.intakeFinishRows, 1);
    // 4 reports, 2 finish rows, 1 intake row and 1 intake finish row make 8. Counting them
    // beforehand changes nothing, as the posting below still finds them.
    EXPECT_EQ(plan.rowsToDelete(), 8);

    const QDate masalah(2026, 3, 20);
    postReturn(d, stage('B', w), masalah, kNow);
    // Adding W to the stage letters makes the helper build the parent's id as well, so the parent
    // goes through the same checks.
    for (QChar c : QStringLiteral("ABCDW")) {
        SCOPED_TRACE(std::string(1, char(c.unicode())));
        auto r = d.query("SELECT * FROM SWorkEffort WHERE WorkEffortID = ?", {stage(c, w)});
        EXPECT_EQ(r.value(0, "Name").toString(), "Masalah");
        EXPECT_EQ(r.value(0, "Finish").toInt(), 0);
        EXPECT_EQ(r.value(0, "MasalahDate").toDateTime().date(), masalah);
        const bool stageRow = c != QLatin1Char('W');
        // The stages lose their completion and finish dates while the parent keeps its own. The
        // start date survives on the parent and on dyeing, where the work begins again; the later
        // stages get theirs from the next hand-over.
        EXPECT_EQ(r.value(0, "SchedCompDate").isNull(), stageRow) << "no placeholder date is stored";
        EXPECT_EQ(r.value(0, "FinishDate").isNull(), stageRow);
        EXPECT_EQ(r.value(0, "SchedStartDate").isNull(), stageRow && c != QLatin1Char('A'));
        EXPECT_EQ(r.value(0, "QtyProduced").toDouble(), c == QLatin1Char('W') ? 100.0 : 100.0) << "kept";
    }
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID LIKE ?", {"%" + n}), 0);
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv"), 1) << "the other work effort's report stays";
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM SWorkEffortFinish"), 1);
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM Lapinsdye"), 1);
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM LapinsdyeFinish"), 0);
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEforWIPdiv WHERE Qty = 100"), 1) << "the receipt is history";
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEforWIPdiv WHERE Qty = -100"), 1) << "and so is its take-back";
    // The stock falls by the 100 cones received, to match the ledger's new row of -100.
    EXPECT_EQ(col(d, "SProduct", "Quantity", "BNG00001", "ProductID").toDouble(), stock - 100);
    // Dyeing may report it again.
    EXPECT_EQ(stageGate(d, stage('A', w), "2").kind, GateResult::Kind::Admitted);

    // A work effort missing a stage row is not half-returned.
    d.exec("DELETE FROM SWorkEffort WHERE WorkEffortID = ?", {stage('D', other)});
    EXPECT_THROW(postReturn(d, other, masalah, kNow), StageRefused);
    EXPECT_EQ(col(d, "SWorkEffort", "Finish", stage('A', other)).toInt(), 1);
    EXPECT_TRUE(col(d, "SWorkEffort", "Name", stage('A', other)).isNull());
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv"), 1);
    // The number is bound: a typed wildcard is no pattern.
    EXPECT_EQ(planReturn(d, "A%%%%%").reportRows, 0);
}

TEST_F(StageRules, AWorkEffortReturnedFromStockGoesIntoStockAgainOnce) {
    addProduct(d, "BNG00001", "C1", 500);
    auto product = [&](const char* column) {
        return col(d, "SProduct", column, "BNG00001", "ProductID").toDouble();
    };
    auto throughAllStages = [&](const QString& w, double produced) {
        for (QChar c : QStringLiteral("ABCD"))
            report(d, c, w, produced);
    };
    // Planning lifts production from 500 to 600, and the receipt brings it back to 500 while 100
    // cones enter the stock.
    const QString w = plan(d, "BNG00001"); // 100 cones planned
    throughAllStages(w, 100);
    ASSERT_EQ(product("Quantity"), 100);
    ASSERT_EQ(product("QuantityInProduce"), 500);

    // Sent back from stock: the thread leaves stock and counts as planned again.
    EXPECT_EQ(planReturn(d, w).conesInStock, 100);
    postReturn(d, stage('D', w), kNow.date(), kNow.addDays(1));
    EXPECT_EQ(product("Quantity"), 0);
    EXPECT_EQ(product("Masuk"), 0);
    EXPECT_EQ(product("QuantityTMP"), 0);
    // The planned 100 cones count as in production again, 500 + 100, because the work effort is
    // open once more.
    EXPECT_EQ(product("QuantityInProduce"), 600);
    EXPECT_EQ(planReturn(d, w).conesInStock, 0);
    const db::Result back =
        d.query("SELECT Recno, Qty, TglMasuk, PartOfWorkEffort, ProductID FROM WEforWIPdiv "
                "ORDER BY Recno");
    ASSERT_EQ(back.size(), 2);
    // The take-back draws its own number from the same sequence as the receipts, so it is a new
    // ledger row and the old receipt is not altered.
    EXPECT_EQ(back.at(1, 0).toLongLong(), back.at(0, 0).toLongLong() + 1) << "receipt numbers stay gapless";
    EXPECT_EQ(back.at(1, 1).toDouble(), -100);
    EXPECT_EQ(back.at(1, 2).toDateTime(), kNow.addDays(1));
    EXPECT_EQ(back.at(1, 3).toString(), w);
    EXPECT_EQ(back.at(1, 4).toString(), "BNG00001");

    // Dyed, wound, inspected and received again: in stock once, planned no more.
    throughAllStages(w, 96);
    // 100 - 100 + 96 = 96. The second round produces another quantity on purpose, so a figure left
    // over from the first would show.
    EXPECT_EQ(product("Quantity"), 96);
    EXPECT_EQ(product("Masuk"), 96);
    // The plan of 100 leaves production again, 600 - 100, although 96 cones were received.
    EXPECT_EQ(product("QuantityInProduce"), 500);
    EXPECT_EQ(col(d, "SWorkEffort", "Finish", w).toInt(), 1);
    EXPECT_EQ(col(d, "SWorkEffort", "QtyProduced", w).toDouble(), 96);
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('D', w)}), 1)
        << "export shipping finds the warehouse row again";
    // The ledger now holds a receipt, its take-back and a second receipt. One take-back must not
    // leave the work effort open for good, so the gate refuses it again.
    const GateResult again = stageGate(d, stage('D', w), "5");
    EXPECT_EQ(again.kind, GateResult::Kind::Refused);
    EXPECT_TRUE(again.refusal.text.contains("already in stock")) << again.refusal.text.toStdString();
    EXPECT_EQ(d.value("SELECT SUM(Qty) FROM WEforWIPdiv").toDouble(), product("Quantity"))
        << "the ledger says the stock";

    // Returned once more and cancelled: the cancel gives the planned cones back once.
    postReturn(d, w, kNow.date(), kNow.addDays(2));
    // Of the ledger's rows just the 96 still in stock are taken back; removing the first 100 again
    // would push the stock below zero.
    EXPECT_EQ(product("Quantity"), 0);
    EXPECT_EQ(product("QuantityInProduce"), 600);
    // The return put the plan back at 600, and the lot out takes it off once, which gives 500.
    planning::lotOut(d, w, {QStringLiteral("pc1"), kNow.addDays(2)});
    EXPECT_EQ(product("QuantityInProduce"), 500);

    // A lot out reopened by a return is planned again too.
    const QString cancelled = plan(d, "BNG00001");
    // Planning raises production to 600 and the lot out lowers it to 500. The return then has to
    // add the 100 again, although no stage was ever reported.
    planning::lotOut(d, cancelled, {QStringLiteral("pc1"), kNow});
    ASSERT_EQ(product("QuantityInProduce"), 500);
    postReturn(d, cancelled, kNow.date(), kNow);
    EXPECT_EQ(product("QuantityInProduce"), 600);
    EXPECT_EQ(product("Quantity"), 0) << "nothing of it was in stock";
}

TEST_F(StageRules, AWorkEffortGivenToAnExportOrderIsNotReturned) {
    addProduct(d, "BNG00001", "C1", 500);
    const QString w = plan(d, "BNG00001");
    for (QChar c : QStringLiteral("ABCD"))
        report(d, c, w, 100);
    // Takes the warehouse row for export by its row ID. The test stops if that fails, because the
    // refusal below depends on it.
    ASSERT_TRUE(DivisionReport::takeForExport(
        d, d.value("SELECT ID FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('D', w)}).toLongLong()));
    try {
        postReturn(d, w, kNow.date(), kNow);
        FAIL() << "returned";
    } catch (const StageRefused& r) {
        EXPECT_EQ(r.refusal().text, QStringLiteral("Work effort %1 is given to an export order from the "
                                                   "warehouse; it cannot be returned. Nothing was returned.")
                                        .arg(w));
    }
    // The finish mark, the stock and the four report rows are checked after the refusal, since a
    // return touches all three and none may change.
    EXPECT_EQ(col(d, "SWorkEffort", "Finish", w).toInt(), 1);
    EXPECT_EQ(col(d, "SProduct", "Quantity", "BNG00001", "ProductID").toDouble(), 100);
    EXPECT_EQ(count(d, "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID LIKE ?", {"%" + w.right(5)}),
              4);
}

// ---- Code lists, the open list, quantities ---------------------------------------------

TEST_F(StageRules, CodeListsOpenListAndQuantities) {
    // The division name chooses which codes of a group are offered, so inspection gets four
    // B-class codes where dyeing gets three. A name the function does not know, even one differing
    // in a capital, gives an empty list and no error.
    EXPECT_EQ(reportCodes(d, "BCLASS", "dyeing"), QStringList({"BC01", "BC02", "BC03"}));
    EXPECT_EQ(reportCodes(d, "REWIND", "wending"), QStringList({"RW01", "RW02", "RW03"}));
    EXPECT_EQ(reportCodes(d, "BCLASS", "inspection").size(), 4);
    EXPECT_TRUE(reportCodes(d, "BCLASS", "Dyeing").isEmpty()) << "division names compare exactly";
    EXPECT_TRUE(reportCodes(d, "WASTE", "admin").isEmpty());

    addProduct(d, "BNG00001");
    const QString w1 = plan(d, "BNG00001");
    const QString w2 = plan(d, "BNG00001");
    report(d, 'A', w1, 100);
    // Assigns winding of the second work effort to party 3 once more, on top of the assignment
    // that planning made.
    d.exec("INSERT INTO SWorkEffortPartyAssignment (WorkEffortID, PartyID) VALUES (?, '3')",
           {stage('B', w2)});
    // Winding sees its stages with nothing produced, whether dyed or not; twice when assigned twice.
    const QStringList winding{stage('B', w1), stage('B', w2), stage('B', w2)};
    // The list goes by winding's own output, so dyeing's report on the first work effort makes no
    // difference. The double assignment shows as a repeated id, which a caller must expect.
    EXPECT_EQ(openWorkEfforts(d, "3"), winding);
    EXPECT_EQ(openWorkEfforts(d, " 3 "), winding);
    // Dyeing has produced 100 cones of the first work effort, so just the second is still open for
    // it.
    EXPECT_EQ(openWorkEfforts(d, "2"), QStringList{stage('A', w2)});
    EXPECT_TRUE(openWorkEfforts(d, "0").isEmpty());

    struct Q {
        const char* text;
        bool emptyIsZero;
        std::optional<double> value;
    };
    // An empty text is 0 or no value depending on the flag, while text that is no number gives no
    // value even when empty counts as 0. "1,000" is refused rather than read as 1 or 1000, "1e400"
    // is too large for a double, and -4 is returned as it stands, so a sign check has to happen
    // elsewhere.
    const Q qs[] = {{"120", false, 120.0},      {" 12.5 ", false, 12.5},       {"", true, 0.0},
                    {"", false, std::nullopt},  {"12abc", true, std::nullopt}, {"1,000", true, std::nullopt},
                    {"-4", true, -4.0},         {"1e3", true, 1000.0},         {"1e400", true, std::nullopt},
                    {"abc", true, std::nullopt}};
    for (const Q& q : qs)
        EXPECT_EQ(quantityOf(QString::fromLatin1(q.text), q.emptyIsZero), q.value) << q.text;
}

} // namespace
