// The accounting checklist running its four steps by their timers, a failed
// step stopping it, the product window's own button, and the invoice file
// written from the transfer window.
#include "AppTest.h"
#include "DbfReader.h"
#include "exchange/LoggedTransfers.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPointer>

namespace {

// Gives each transfer something to send: one invoice with its D.O, one customer and one group,
// plus two target folders holding empty transfer tables. Time is the test clock's, so a step's
// timer fires only when a test advances it.
class TransferWindows : public testsupport::AppTest {
protected:
    TransferWindows() {
        clock().setNow(QDateTime(QDate(2026, 2, 10), QTime(9, 0)));
        accounting = QDir(programDir()).filePath("acc");
        wip = QDir(programDir()).filePath("wip");
        // The folders must exist before the tables are created in them.
        QDir().mkpath(accounting);
        QDir().mkpath(wip);
        settings().setValue("Exchange/AccountingExportFolder", accounting);
        settings().setValue("Exchange/WipExportFolder", wip);
        // The tables are made beforehand because a transfer does not create a missing one: it
        // stops with a message, as the test that removes delivera.dbf shows.
        exchange::createTransferTable(accounting, exchange::LoggedTransfer::Invoices);
        exchange::createTransferTable(accounting, exchange::LoggedTransfer::DeliveryOrders);
        exchange::createTransferTable(wip, exchange::LoggedTransfer::Products);
        db().exec("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate, StokSmr) "
                  "VALUES ('DO000001', 'PO-77', ?, 1)",
                  {QDateTime(QDate(2026, 2, 9), QTime(8, 0))});
        // NoSuratJln ties the invoice to the D.O above, which is where the invoice file finds
        // PO-77. PajakBM is 'y' in lower case and still counts: the file gets a second pair of
        // lines with 123.45, a tenth of 1234.5, while the invoice marked N in the file test gets
        // none.
        db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, Kurs, Total, TglFaktur, Valuta, CustID, "
                  "PajakBM, "
                  "TglJthTmp) VALUES ('FK/0001', 'DO000001', 15000, 1234.5, ?, '2', 'C0001', 'y', ?)",
                  {QDateTime(QDate(2026, 2, 9), QTime(14, 0)), QDateTime(QDate(2026, 3, 11), QTime(0, 0))});
        db().exec("INSERT INTO SPartyDetail (PartyID, Type, Perusahaan, KD_Cust, CustIDSol) "
                  "VALUES ('8', 2, 'PT A', 'C0001', 'SOL01')");
        db().exec("INSERT INTO Grup (KodeGrp, Grp) VALUES ('G1', 'Group 1')");
    }
    // Each step waits for its two seconds.
    void stepsRunByTheirTimers() {
        // Called for each window the checklist opens as a modal one. The name is noted first; then
        // the clock moves 2000 ms, which fires the step's timer while its window is open. Without
        // the advance the step would never run.
        windows().onAnyModal = [this](platform::Form& f) {
            steps << f.objectName();
            clock().advance(2000);
        };
    }
    bool ticked(QObject* f, int i) {
        return control<QCheckBox>(f, QStringLiteral("Check%1").arg(i))->isChecked();
    }
    QString accounting, wip;
    QStringList steps;
};

TEST_F(TransferWindows, ChecklistRunsTheFourStepsInTurn) {
    stepsRunByTheirTimers();
    auto* f = windows().form("Frm_TransAcc");
    // All four steps run inside this call, since each opens as a modal window and the hook moves
    // the clock. When it returns the checklist is done and can be checked at once.
    windows().showModeless(f);
    EXPECT_EQ(f->windowTitle(), "Transfer to Accounting SERVER");
    EXPECT_EQ(steps,
              (QStringList{"FrmInvTransfer", "FrmDeliveraTrans", "FrmInvCustTrans", "FrmInvGrupTrans"}));
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(ticked(f, i)) << i;
    // Command1 shows up only when the checklist has finished; after a failed step it stays hidden.
    // The ticks report progress and cannot be changed by the user, so the boxes are disabled.
    EXPECT_FALSE(control(f, "Command1")->isHidden());
    EXPECT_FALSE(control(f, "Check1")->isEnabled());
    EXPECT_EQ(dbftest::readDbf(QDir(accounting).filePath("salesinv.dbf")).records.size(), 1u);
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SPartyDetailTrans").toInt(), 1);
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM GrupTrans").toInt(), 1);
    click(f, "Command1");

    // Again: nothing new, every step closes by itself and is ticked all the same.
    steps.clear();
    f = windows().form("Frm_TransAcc");
    windows().showModeless(f);
    EXPECT_EQ(steps.size(), 4);
    EXPECT_TRUE(ticked(f, 4));
    // The invoice is in the log from the first run, so it is not written again: still one record,
    // not two.
    EXPECT_EQ(dbftest::readDbf(QDir(accounting).filePath("salesinv.dbf")).records.size(), 1u);
}

// Covers two ways for a step to end without success: it fails by itself, or its window closes
// before its timer fires. Either way the steps after it must not open.
TEST_F(TransferWindows, AFailedOrClosedStepStopsTheChecklist) {
    // Takes away the second step's file, so that the first step succeeds and the failure comes in
    // the middle of the list.
    QFile::remove(QDir(accounting).filePath("delivera.dbf"));
    stepsRunByTheirTimers();
    auto* f = windows().form("Frm_TransAcc");
    windows().showModeless(f);
    EXPECT_EQ(steps, (QStringList{"FrmInvTransfer", "FrmDeliveraTrans"}));
    EXPECT_TRUE(lastBox().text.contains("delivera.dbf does not exist")) << lastBox().text.toStdString();
    EXPECT_TRUE(ticked(f, 1));
    EXPECT_FALSE(ticked(f, 2));
    EXPECT_TRUE(control(f, "Command1")->isHidden());
    EXPECT_FALSE(control(f, "CmdCancel")->isHidden());
    // No delivery order was written, so none may be logged. A logged one would count as sent and
    // be skipped on the next run.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SOrdDeliverTrans").toInt(), 0);
    // The stopped checklist is still open, so it is put away before a new one is started.
    f->forceUnload();

    // The user closes the first step before it runs: nothing is sent, nothing further opens.
    steps.clear();
    // Replaces the hook by one that notes the name and leaves the clock alone. The window thus
    // goes away with its timer still waiting, just as if the user had closed it.
    windows().onAnyModal = [this](platform::Form& s) { steps << s.objectName(); };
    f = windows().form("Frm_TransAcc");
    windows().showModeless(f);
    EXPECT_EQ(steps, QStringList{"FrmInvTransfer"});
    EXPECT_EQ(control(f, "LblStatus")->property("text").toString(), "Cancelled at Invoice.");
}

TEST_F(TransferWindows, ProductWindowRunsOnItsButton) {
    db().exec("INSERT INTO SProduct (ProductID, Type, Name) VALUES ('BNG00001', 1, 'Merah')");
    auto* f = windows().form("FrmProductTransfer");
    windows().showModeless(f);
    EXPECT_TRUE(control(f, "Label1")->isHidden());
    // Well past the two seconds the checklist steps wait for. Nothing is logged, so this window
    // starts by its button alone.
    clock().advance(5000); // no timer of its own
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SProductTrans").toInt(), 0);
    click(f, "Command1");
    EXPECT_EQ(text(f, "Label1"), "Transfer Complete");
    EXPECT_FALSE(control(f, "Label1")->isHidden());
    EXPECT_EQ(dbftest::readDbf(QDir(wip).filePath("Sproduct.dbf")).records.size(), 1u);
    // The WIP folder not set: the user is told, nothing is logged.
    settings().remove("Exchange/WipExportFolder");
    // Puts one row up for transfer, so that the empty log below is due to the missing folder and
    // not to a lack of data.
    db().exec("INSERT INTO WEforWIPdiv (Recno, WorkEffortID) VALUES (1, 'D00001')");
    auto* w = windows().form("FrmWWIPTransfer");
    windows().showModeless(w);
    click(w, "Command1");
    EXPECT_TRUE(lastBox().text.contains("Exchange/WipExportFolder")) << lastBox().text.toStdString();
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM WETransWIP").toInt(), 0);
}

TEST_F(TransferWindows, InvoiceFileFromTheTransferWindow) {
    db().exec("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid) VALUES ('DO000002', 'PO-78')");
    // The ten-character number comes out as 012456789 before its letter: the fourth character, 3,
    // is dropped and nine are left, while FK/0001 is written whole. TglJthTmp is not given, so the
    // due date stays empty in the file. The time, 23:59:30, tests that the last day counts to its
    // end.
    db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, Total, TglFaktur, Valuta, CustID, PajakBM) "
              "VALUES ('0123456789', 'DO000002', 200, ?, '2', 'C0001', 'N')",
              {QDateTime(QDate(2026, 2, 10), QTime(23, 59, 30))});
    const QString file = QDir(programDir()).filePath("CSV/invoice.csv");
    // The window closes itself when the transfer is done and may be deleted by then. A QPointer
    // turns null in that case, so the later check accepts both a deleted and an unloaded form.
    QPointer<platform::Form> f = windows().form("FrmTransferToDy");
    // Must be set before the window is shown, since this value makes it the invoice transfer.
    f->presetVariable("StatusTrans", QStringLiteral("InvTra"));
    f->presetCaption(QStringLiteral("Transfer Invoice data to CSV"));
    windows().showModeless(f);
    EXPECT_EQ(f->windowTitle(), "Transfer Invoice data to CSV");
    EXPECT_FALSE(control(f, "CmdTrans")->isHidden());
    control(f, "DTPicker1")->setProperty("date", QDate(2026, 2, 1));
    // The answer is lined up before the click because the question appears while the click is
    // being handled.
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdTrans");
    EXPECT_EQ(lastBox().text, "Finish. This form will be close.");
    EXPECT_TRUE(f.isNull() || f->isUnloaded());
    QFile csv(file);
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // One header for the customer; by invoice number; the invoice of the last
    // day's last minute is in.
    EXPECT_EQ(csv.readAll().toStdString(),
              "level0, ,202602,H\r\n"
              "level1,IN,SOL01, ,02/10/2026,200,PO-78, ,, , ,012456789D\r\n"
              "level4, , ,200,DO000002,NOPPN\r\n"
              "level1,IN,SOL01, ,02/09/2026,1234.5,PO-77, ,03/11/2026, , ,FK/0001D\r\n"
              "level4, , ,1234.5,DO000001,NOPPN\r\n"
              "level1,IN,SOL01, ,02/09/2026,123.45,PO-77, ,03/11/2026, , ,FK/0001T\r\n"
              "level4,354000,000000,123.45,DO000001,NOPPN\r\n");
}

// A stored total the amounts' range cannot hold (SQLite keeps what it is given)
// stops the transfer with a message naming the invoice: no file, no 0.
TEST_F(TransferWindows, AnInvoiceTotalOutOfRangeWritesNoFile) {
    // PostgreSQL refuses such a value when it is stored, so the case can only be set up on SQLite.
    if (testsupport::usingPostgres()) GTEST_SKIP() << "NUMERIC(19,4) stores no total out of range";
    db().exec("UPDATE SalesInvoice SET Total = 1.5E+20 WHERE NoFaktur = 'FK/0001'");
    const QString file = QDir(programDir()).filePath("CSV/invoice.csv");
    QPointer<platform::Form> f = windows().form("FrmTransferToDy");
    f->presetVariable("StatusTrans", QStringLiteral("InvTra"));
    windows().showModeless(f);
    control(f, "DTPicker1")->setProperty("date", QDate(2026, 2, 1));
    ui().expectMessage(platform::Answer::Yes);
    click(f, "CmdTrans");
    EXPECT_TRUE(lastBox().text.startsWith("Invoice FK/0001 cannot be transferred."))
        << lastBox().text.toStdString();
    EXPECT_TRUE(lastBox().text.contains("1.5e+20")) << lastBox().text.toStdString();
    // The question was answered with Yes, so the stop comes after the user agreed. Even then no
    // file, not even one with only a header, may be left for someone to pick up.
    EXPECT_FALSE(QFile::exists(file));
}

} // namespace
