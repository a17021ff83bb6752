// The checking snapshots, the hand-over of inspection stock and the colour
// stock control: rules first, then their windows through their controls.
#include "AppTest.h"
#include "TestDb.h"
#include "reports/Snapshots.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QTableView>

using testsupport::AppTest;

namespace {

// Checks the functions that fill the snapshot tables, hand over inspected stages and add up colour
// stock, then clicks through the windows built on them. Tests insert source rows with SQL, call a
// function or press a button, and read back tables, message boxes and recorded report requests.
// Snapshot rows carry a RunKey, so a new check replaces the rows of its own run and leaves those
// of other runs alone. Window tests preset a title or caption before opening the form, because
// that text decides how the window behaves. The two dates here bound the range the dyeing checks
// use.
const QDate kFrom(2013, 12, 1);
const QDate kTo(2013, 12, 15);
const QDateTime kNow(QDate(2014, 1, 9), QTime(10, 30));

class SnapshotTest : public AppTest {
protected:
    // The clock stands still at kNow, so nothing in these tests depends on the day they are run.
    SnapshotTest() { clock().setNow(kNow); }

    // Inserts a stage that counts for the dyeing check unless told otherwise: a sub of 1 or a
    // cancel value takes it out. The fixed 12 is what later appears in the snapshot's Ch column.
    void stage(const QString& id, const QString& parent, const QDateTime& start, int sub = 0,
               const QVariant& cancel = {}) {
        db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, SchedStartDate, "
                  "QtyToProduceChis, SubWE, "
                  "UserCancel) VALUES (?, ?, ?, 12, ?, ?)",
                  {id, parent, start, sub, cancel});
    }
    // Reads the first value of any query as an integer, so it also serves for flags such as
    // Finish.
    int count(const QString& sql, const db::Params& p = {}) { return db().value(sql, p).toInt(); }
    // The line is open only when status is 0. OrgID 7 has to match the SOrganization row of the
    // calling test, since the customer is found through it.
    void openOrderLine(const QString& order, const QString& product, int status) {
        db().exec("INSERT INTO SOrder (OrderID, OrgID, OrderDate) VALUES (?, 7, ?)", {order, kNow});
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Status) VALUES (?, ?, 100, ?)",
                  {order, product, status});
    }
};

// Five stages surround the rules: the first two lie on the edges of the range and count, the third
// is cancelled, the fourth has SubWE 1, and the fifth starts at midnight after the last day.
TEST_F(SnapshotTest, DyeingControlTakesTheRangeWithWhatEachStageHas) {
    stage("A00001", "W00001", QDateTime(kFrom, QTime(0, 0)));
    stage("A00002", "W00002", QDateTime(kTo, QTime(15, 0))); // late on the To day: still in
    stage("A00003", "W00003", QDateTime(kFrom, QTime(8, 0)), 0, QStringLiteral("pc"));
    stage("A00004", "W00004", QDateTime(kFrom, QTime(8, 0)), 1);
    stage("A00005", "W00005", QDateTime(kTo.addDays(1), QTime(0, 0)));
    // Products and intakes are filed under the parent W00001, while materials and reports below
    // are filed under the stage A00001. The snapshot has to follow both keys.
    db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00001', 'P1')");
    // The later intake is inserted first, so taking the first row found instead of the earliest
    // date would give the wrong BoxDate.
    db().exec("INSERT INTO Lapinsdye (PartOfWorkEffort, TglMasukNow) VALUES ('W00001', ?), ('W00001', ?)",
              {QDateTime(kFrom.addDays(3), QTime(9, 0)), QDateTime(kFrom.addDays(2), QTime(9, 0))});
    // Day and time sit in separate columns, and the date part of Jam means nothing. MaterialDate
    // must join 1 December 2013 from Tanggal with 13:45 from Jam.
    db().exec(
        "INSERT INTO DyeingMaterial (WorkEffortID, Tanggal, Jam, DyProsesDate) VALUES ('A00001', ?, ?, ?)",
        {kFrom, QDateTime(QDate(2000, 1, 1), QTime(13, 45)), QDateTime(kFrom, QTime(16, 0))});
    db().exec(
        "INSERT INTO WEForReportDiv (WorkEffortID, TglMasuk, Qty, BClassQty) VALUES ('A00001', ?, 40, 2)",
        {QDateTime(kFrom.addDays(1), QTime(7, 0))});
    // A row of another run, there to show that checks under the key 'run' do not touch it.
    db().exec("INSERT INTO DyeingControl (WorkEffortID, RunKey) VALUES ('A09999', 'other run')");

    // The result is the number of stages taken. The row checks below rely on it, so the test stops
    // here if it differs.
    ASSERT_EQ(reports::takeDyeingControl(db(), "run", kFrom, kTo), 2);
    const auto r =
        db().query("SELECT WorkEffortID, PartOfWorkEffort, Ch, ProductID, BoxDate, MaterialDate, Proses1, "
                   "Proses2, KirimDate, KirimQty, BClassQty FROM DyeingControl WHERE RunKey = 'run' "
                   "ORDER BY WorkEffortID");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(0, "ProductID").toString(), "P1");
    EXPECT_EQ(r.value(0, "BoxDate").toDateTime(),
              QDateTime(kFrom.addDays(2), QTime(9, 0))); // the first intake
    EXPECT_EQ(r.value(0, "MaterialDate").toDateTime(), QDateTime(kFrom, QTime(13, 45)));
    EXPECT_EQ(r.value(0, "Proses1").toDateTime(), QDateTime(kFrom, QTime(16, 0)));
    EXPECT_TRUE(r.value(0, "Proses2").isNull());
    EXPECT_EQ(r.value(0, "KirimQty").toDouble(), 40);
    EXPECT_EQ(r.value(0, "BClassQty").toDouble(), 2);
    // Nothing recorded yet: the row is there with its own columns, the rest empty.
    EXPECT_EQ(r.value(1, "WorkEffortID").toString(), "A00002");
    EXPECT_EQ(r.value(1, "Ch").toDouble(), 12);
    for (const char* c : {"ProductID", "BoxDate", "MaterialDate", "Proses1", "KirimDate", "KirimQty"})
        EXPECT_TRUE(r.value(1, QLatin1String(c)).isNull()) << c;

    // A second check replaces this run's rows only; an empty range leaves this run none.
    ASSERT_EQ(reports::takeDyeingControl(db(), "run", kTo.addDays(5), kTo.addDays(6)), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DyeingControl WHERE RunKey = 'run'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DyeingControl WHERE RunKey = 'other run'"), 1);
    // Stopped half-way: the earlier snapshot stays as it was.
    ASSERT_EQ(reports::takeDyeingControl(db(), "run", kFrom, kTo), 2);
    // The callback returns false once one of the two stages is done, which stops the check. The
    // result is then no value, as distinct from 0 for an empty range, and the two rows of the
    // check just before must survive.
    EXPECT_EQ(reports::takeDyeingControl(db(), "run", kFrom, kTo, [](int done, int) { return done < 1; }),
              std::nullopt);
    EXPECT_EQ(count("SELECT COUNT(*) FROM DyeingControl WHERE RunKey = 'run'"), 2);
}

// Of three lines only SO0001 qualifies: SO0002 has status 1, and EX0001 is left out by its order
// number although its status is 0.
TEST_F(SnapshotTest, OpenOrderLinesSnapshotCopiesOpenDomesticLines) {
    db().exec("INSERT INTO SPartyDetail (KD_Cust, Perusahaan) VALUES ('C01', 'PT Benang')");
    // The insert above does not set PersonID, so it is read back to link organization 7 to the
    // customer.
    const auto person = db().value("SELECT PersonID FROM SPartyDetail WHERE KD_Cust = 'C01'");
    db().exec("INSERT INTO SOrganization (OrgID, PersonID) VALUES (7, ?)", {person});
    db().exec("INSERT INTO SProduct (ProductID, Type, ConID, Color, Panjang) VALUES ('P1', 1, '40/2', 'RED', "
              "'5000')");
    openOrderLine("SO0001", "P1", 0);
    openOrderLine("SO0002", "P1", 1);
    openOrderLine("EX0001", "P1", 0);
    db().exec("INSERT INTO SorderItem_02Trans (OrderID, RunKey) VALUES ('SO9999', 'other run')");
    EXPECT_EQ(reports::takeOpenOrderLines(db(), "run"), 1);
    const auto r =
        db().query("SELECT OrderID, ConID, Color, KD_Cust, Perusahaan, Quantity FROM SorderItem_02Trans "
                   "WHERE RunKey = 'run'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, "OrderID").toString(), "SO0001");
    EXPECT_EQ(r.value(0, "Perusahaan").toString(), "PT Benang");
    // The one copied line plus the line of the other run, which must still be there.
    EXPECT_EQ(count("SELECT COUNT(*) FROM SorderItem_02Trans"), 2);
}

// A stage can be handed over when its number starts with C, it has produced something and it is
// not finished. C00003 fails on quantity 0 and B00001 on its letter, which leaves two.
TEST_F(SnapshotTest, HandOverFinishesTheStageAndStampsItsFirstReport) {
    db().exec("INSERT INTO SProduct (ProductID, Type, ConID, Color) VALUES ('P1', 1, '40/2', 'RED'), "
              "('P2', 1, '20/2', 'BLUE')");
    db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00001', 'P1'), "
              "('W00002', 'P2'), ('W00003', 'P1')");
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyProduced, Finish) VALUES "
              "('C00001', 'W00001', 10, 0), ('C00002', 'W00002', 10, 0), ('C00003', 'W00003', 0, 0), "
              "('B00001', 'W00001', 10, 0)");
    // The first report already has a Kirim date of two days ago and the second has none. This
    // tells stamping the first report apart from filling the first empty one.
    db().exec("INSERT INTO WEForReportDiv (WorkEffortID, TglMasuk, Kirim) VALUES ('C00001', ?, ?), "
              "('C00001', ?, NULL)",
              {kNow.addDays(-3), kNow.addDays(-2), kNow.addDays(-1)});
    auto ready = reports::readyToDeliver(db());
    ASSERT_EQ(ready.size(), 2);
    EXPECT_EQ(ready.value(0, "WE").toString(), "C00002"); // count 20/2 before 40/2
    EXPECT_EQ(ready.value(1, "Produk").toString(), "P1");

    EXPECT_TRUE(reports::handOver(db(), "C00001", kNow));
    EXPECT_EQ(count("SELECT Finish FROM SWorkEffort WHERE WorkEffortID = 'C00001'"), 1);
    // Ordering by ID keeps the order of insertion, so index 0 is the older report.
    const auto k = db().query("SELECT Kirim FROM WEForReportDiv ORDER BY ID");
    EXPECT_EQ(k.at(0, 0).toDateTime(), kNow); // the first report, stamped again
    EXPECT_TRUE(k.at(1, 0).isNull());
    // The first call set Finish to 1, so a repeated call finds nothing to do and says so instead
    // of stamping a new time.
    EXPECT_FALSE(reports::handOver(db(), "C00001", kNow)); // already handed over
    EXPECT_FALSE(reports::handOver(db(), "B00001", kNow)); // not an inspection stage
    // A refused hand-over must also leave the stage itself unchanged.
    EXPECT_EQ(count("SELECT Finish FROM SWorkEffort WHERE WorkEffortID = 'B00001'"), 0);
}

// P1 and P2 share count and colour, so their orders and work are added together. P3 differs in
// colour, SO3 has status 1 and W00003 is finished, so none of these may enter the sums.
TEST_F(SnapshotTest, ColourStockWeighsOpenOrdersAndWorkAgainstStock) {
    db().exec("INSERT INTO SProduct (ProductID, Type, ConID, Color, Quantity, SavetyStock) VALUES "
              "('P1', 1, '40/2', 'RED', 500, 100), ('P2', 1, '40/2', 'RED', 999, 999), "
              "('P3', 1, '40/2', 'BLUE', 1, 1)");
    db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Ndeliver, Status) VALUES "
              "('SO1', 'P1', 300, 50, 0), ('SO2', 'P2', 200, 0, 0), ('SO3', 'P1', 900, 900, 1), "
              "('SO4', 'P3', 70, 0, 0)");
    db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00001', 'P1'), "
              "('W00002', 'P2'), ('W00003', 'P1')");
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, QtyToProduce, QtyToProduceChis, Finish) VALUES "
              "('W00001', 120, 10, 0), ('W00002', 80, 6, 0), ('W00003', 1000, 99, 1)");
    const auto s = reports::colourStock(db(), "40/2", "RED");
    EXPECT_EQ(s.orders.size(), 2);
    // 300 from SO1 and 200 from SO2; the 900 of SO3 would make it 1400.
    EXPECT_EQ(s.ordered, 500);
    EXPECT_EQ(s.delivered, 50);
    EXPECT_EQ(s.workEfforts.size(), 2);
    // 120 + 80 from the two unfinished work efforts. The cheeses are 10 + 6 in the same way.
    EXPECT_EQ(s.cones, 200);
    EXPECT_EQ(s.cheeses, 16);
    // Orders are summed over both products but stock is not: adding P2 would give 1499.
    EXPECT_EQ(s.stock, 500); // the first product's
    EXPECT_EQ(s.safetyStock, 100);
    // Stock plus work in hand, less what is still to deliver and the safety stock: 700 - (450 +
    // 100) = 150.
    EXPECT_EQ(s.remain(), 500 + 200 - ((500 - 50) + 100));
    // The quotes belong to the text being looked up, so no product has this count and hasProduct
    // stays false.
    EXPECT_FALSE(reports::colourStock(db(), "x' OR '1'='1", "RED").hasProduct);
}

// The title selects the check that the window runs, so each part below opens it afresh under
// another title.
TEST_F(SnapshotTest, CheckingWindowByTitle) {
    auto openTitled = [this](const QString& title) {
        // The form is fetched first so that Title is set before open() shows it; the dates are set
        // afterwards on the live controls.
        auto* f = windows().form(QStringLiteral("FrmSOrderItem_02Trans"));
        f->presetVariable("Title", title);
        f = open(QStringLiteral("FrmSOrderItem_02Trans"));
        control<QDateTimeEdit>(f, "DTPicker1")->setDate(kFrom);
        control<QDateTimeEdit>(f, "DTPicker2")->setDate(kTo);
        return f;
    };
    auto* f = openTitled(QStringLiteral("Dyeing Control"));
    // The first print button stays off until a check has succeeded.
    EXPECT_FALSE(control<QWidget>(f, "Command2")->isEnabled());
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, QStringLiteral("No data .."));
    // A check without data leaves the button usable, so the user can change the dates and try
    // again.
    EXPECT_TRUE(control<QWidget>(f, "Command1")->isEnabled());
    stage("A00001", "W00001", QDateTime(kFrom, QTime(0, 0)));
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, QStringLiteral("Transfer Order is Finish"));
    EXPECT_EQ(lastBox().title, QStringLiteral("Transfer Finish"));
    // After a successful check the button goes off, so the same window does not take the snapshot
    // a second time.
    EXPECT_FALSE(control<QWidget>(f, "Command1")->isEnabled());
    click(f, "Command2");
    click(f, "Command4");
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].templatePath, QStringLiteral("\\report\\DyeKontrol.rpt"));
    EXPECT_EQ(reports().requests[1].templatePath, QStringLiteral("\\report\\DyeKontrolMsh.rpt"));
    // No formula is sent: the snapshot already holds just the rows to print.
    EXPECT_TRUE(reports().requests[0].selectionFormula.isEmpty());
    // Unloading makes the next open start from a fresh window instead of the state left by these
    // clicks.
    f->forceUnload();

    // Emptied so that the count of two below covers only the order check.
    reports().requests.clear();
    f = openTitled(QStringLiteral("Order Tidak Kirim Besok"));
    click(f, "Command1");
    // No order lines exist in this test, yet the order check reports that it finished, where the
    // dyeing check said "No data ..".
    EXPECT_EQ(lastBox().text, QStringLiteral("Transfer Order is Finish"));
    click(f, "Command2");
    // One click on this button sends two reports here, while under the dyeing title each button
    // sent one.
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[1].templatePath, QStringLiteral("\\report\\RekapCek_Order_WE.rpt"));
    f->forceUnload();

    // Titles are compared with regard to case, so this spelling matches no check and all three
    // buttons stay off.
    f = openTitled(QStringLiteral("dyeing control"));
    for (const char* b : {"Command1", "Command2", "Command4"})
        EXPECT_FALSE(control<QWidget>(f, b)->isEnabled()) << b;
}

// "&ViewMsh" before a check of its own prints the last check, whoever made it: that
// snapshot becomes this run's rows, which the report reads.
TEST_F(SnapshotTest, TheSecondSetBeforeACheckPrintsTheLastCheckOfAnyUser) {
    using reports::Snapshot;
    EXPECT_FALSE(reports::adoptLastSnapshot(db(), Snapshot::DyeingControl, ctx().runKey)) << "no check yet";
    stage("A00001", "W00001", QDateTime(kFrom, QTime(0, 0)));
    stage("A00002", "W00002", QDateTime(kTo, QTime(0, 0)));
    ASSERT_EQ(reports::takeDyeingControl(db(), "user B", kFrom, kTo), 2);
    // The range is the single first day, so this check holds only A00001. Being the newer one, it
    // has to win over the larger check of user B.
    ASSERT_EQ(reports::takeDyeingControl(db(), "user A", kFrom, kFrom), 1); // the last check
    const QString mine = "SELECT WorkEffortID FROM DyeingControl WHERE RunKey = ? ORDER BY WorkEffortID";

    auto* f = windows().form(QStringLiteral("FrmSOrderItem_02Trans"));
    f->presetVariable("Title", QStringLiteral("Dyeing Control"));
    f = open(QStringLiteral("FrmSOrderItem_02Trans"));
    // Pressed without Command1, so the window has no snapshot of its own and must take over the
    // last one.
    click(f, "Command4");
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, QStringLiteral("\\report\\DyeKontrolMsh.rpt"));
    // One row, A00001, now stands under this run's key. Two rows would mean that the check of user
    // B had been taken.
    const auto r = db().query(mine, {ctx().runKey});
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), "A00001");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DyeingControl WHERE RunKey = 'user B'"), 2) << "theirs stay";

    // After a check of its own the window prints its own snapshot, also an empty one.
    control<QDateTimeEdit>(f, "DTPicker1")->setDate(kTo.addDays(5));
    control<QDateTimeEdit>(f, "DTPicker2")->setDate(kTo.addDays(6));
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, QStringLiteral("No data .."));
    // Having checked for itself, the window must not fall back to the snapshot of another user,
    // even though its own is empty. Hence the count of 0 below.
    click(f, "Command4");
    EXPECT_EQ(count("SELECT COUNT(*) FROM DyeingControl WHERE RunKey = ?", {ctx().runKey}), 0);
    f->forceUnload();

    // The order check likewise.
    db().exec("INSERT INTO SorderItem_02Trans (OrderID, RunKey, TakenNo) VALUES ('SO0001', 'user B', 7)");
    f = windows().form(QStringLiteral("FrmSOrderItem_02Trans"));
    f->presetVariable("Title", QStringLiteral("Order Tidak Kirim Besok"));
    f = open(QStringLiteral("FrmSOrderItem_02Trans"));
    click(f, "Command4");
    EXPECT_EQ(count("SELECT COUNT(*) FROM SorderItem_02Trans WHERE RunKey = ? AND OrderID = 'SO0001'",
                    {ctx().runKey}),
              1);
}

// Snapshot tables made before checks were numbered get the number; their rows count as
// the oldest checks.
TEST(SnapshotSchemaMigration, OldSnapshotsGetTheCheckNumber) {
    // Starts without the usual tables, because the old layout has to be built by hand before the
    // schema code sees it.
    testsupport::TestDb t(false);
    auto& d = t.db();
    d.execScript("CREATE TABLE SchemaVersion (Component TEXT PRIMARY KEY, Version INTEGER NOT NULL)");
    // Marks the reports tables as version 1, so that ensure() upgrades the existing table.
    d.exec("INSERT INTO SchemaVersion (Component, Version) VALUES ('reports', 1)");
    // This layout lacks TakenNo and must stay as it is, since it stands for databases already in
    // use.
    d.execScript("CREATE TABLE DyeingControl (WorkEffortID TEXT, PartOfWorkEffort TEXT, SchedStartDate "
                 "TIMESTAMP, Ch DOUBLE PRECISION, ProductID TEXT, BoxDate TIMESTAMP, MaterialDate TIMESTAMP, "
                 "Proses1 TIMESTAMP, Proses2 TIMESTAMP, Proses3 TIMESTAMP, Proses4 TIMESTAMP, KirimDate "
                 "TIMESTAMP, KirimQty DOUBLE PRECISION, BClassQty DOUBLE PRECISION, RunKey TEXT)");
    d.exec("INSERT INTO DyeingControl (WorkEffortID, RunKey) VALUES ('A00009', 'old run')");
    testsupport::fullSchema().ensure(d);
    // The number is the current version of the reports component, so a further schema step has to
    // raise it here too.
    EXPECT_EQ(d.value("SELECT Version FROM SchemaVersion WHERE Component = 'reports'").toInt(), 3);
    // The old row can only be adopted if the upgrade kept it and gave it a check number that the
    // lookup accepts.
    EXPECT_TRUE(reports::adoptLastSnapshot(d, reports::Snapshot::DyeingControl, "new run"));
    EXPECT_EQ(d.value("SELECT WorkEffortID FROM DyeingControl WHERE RunKey = 'new run'").toString(),
              "A00009");
}

// F4 hands over the current row and the list is read again, so a stage leaves the grid as soon as
// it is finished.
TEST_F(SnapshotTest, ReadyWindowHandsOverWithF4) {
    db().exec("INSERT INTO SProduct (ProductID, Type, ConID, Color) VALUES ('P1', 1, '40/2', 'RED')");
    db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00001', 'P1'), "
              "('W00002', 'P1')");
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, QtyProduced, Finish) VALUES "
              "('C00001', 'W00001', 10, 0), ('C00002', 'W00002', 10, 0)");
    auto* f = open(QStringLiteral("FrmReady"));
    auto* grid = control<QTableView>(f, "DataGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 2);
    // The second row is chosen on purpose: code that handed over the first row regardless would
    // finish C00001 instead.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    pressKey(f, "DataGrid1", Qt::Key_F4);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "C00001");
    EXPECT_EQ(count("SELECT Finish FROM SWorkEffort WHERE WorkEffortID = 'C00002'"), 1);
    // No row is selected again before this key press, so the window must still have a current row
    // after reloading its list.
    pressKey(f, "DataGrid1", Qt::Key_F4);
    pressKey(f, "DataGrid1", Qt::Key_F4); // an empty list: nothing to hand over
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// The caption switches the window between printing a stock report and showing the figures on its
// own panel.
TEST_F(SnapshotTest, ColourControlWindowModes) {
    auto* f = windows().form(QStringLiteral("FrmPCColorControl"));
    // Set before open(), because the caption decides whether the stock panel is shown.
    f->presetCaption(QStringLiteral("Daily Stock"));
    f = open(QStringLiteral("FrmPCColorControl"));
    EXPECT_TRUE(control<QWidget>(f, "StockPanel")->isHidden());
    type(f, "TxtConID", QStringLiteral("40/2"));
    type(f, "TxtColorID", QStringLiteral("RED"));
    click(f, "CmdView");
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, QStringLiteral("\\report\\LaporanProducHarian.rpt"));
    // Only the count goes into the formula; the colour typed above does not narrow this report.
    EXPECT_EQ(reports().requests[0].selectionFormula, QStringLiteral("{SProduct.ConID}='40/2'"));
    f->forceUnload();

    // Seven digits on purpose: written with the usual six significant digits, the remainder would
    // appear as 1.49965e+06.
    db().exec("INSERT INTO SProduct (ProductID, Type, ConID, Color, Quantity, SavetyStock) VALUES "
              "('P1', 1, '40/2', 'RED', 1500000, 100)");
    db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Ndeliver, Status) VALUES ('SO1', 'P1', "
              "300, 50, 0)");
    f = windows().form(QStringLiteral("FrmPCColorControl"));
    f->presetCaption(QStringLiteral("Stock Control & Color System"));
    f = open(QStringLiteral("FrmPCColorControl"));
    EXPECT_FALSE(control<QWidget>(f, "StockPanel")->isHidden());
    type(f, "TxtConID", QStringLiteral("40/2"));
    type(f, "TxtColorID", QStringLiteral("RED"));
    click(f, "CmdView");
    // Still the one request from the first part, so in this mode the button fills the panel and
    // prints nothing.
    EXPECT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(text(f, "Txt_JmlPO"), QStringLiteral("1"));
    EXPECT_EQ(text(f, "Txt_OrdCn"), QStringLiteral("300"));
    // 1500000 in stock, less 300 - 50 = 250 still to deliver and 100 safety stock, with no work in
    // hand.
    EXPECT_EQ(text(f, "Txt_Remain"), QStringLiteral("1499650"));
    EXPECT_EQ(control<QTableView>(f, "DataGrid1")->model()->rowCount(), 1);
}

} // namespace
