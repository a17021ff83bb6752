// The export road worked as a user works it: an export order entered in the
// order window, receipts made ready from the shipping list, the packing list
// posted and its print read back.
#include "AppTest.h"
#include "ExportFixture.h"
#include "masterdata/StockBook.h"
#include "reports/ReportEngine.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace exporttest;
using platform::Answer;

namespace {

class ExportWindows : public testsupport::AppTest {
protected:
    ExportWindows() {
        clock().setNow(kNow);
        signInAs("exp1", "export", "6");
        addCustomer(db(), kCust, "Kawamura Thread Co.");
        addProduct(db(), "EXPT0001", 0, 0, 24, 50);
        addProduct(db(), "EXPT0002", 0, 0, 12, 40);
    }

    // The warehouse books a receipt into stock, as the warehouse stage report does.
    qint64 receive(const QString& product, double cones, const QString& label) {
        return db().transact([&] {
            masterdata::StockBook(db()).warehouseReceipt(product, cones, 0);
            return addReceipt(db(), product, cones, label);
        });
    }

    platform::Form* openOrderWindow() {
        platform::Form* f = windows().form("FrmSOrderItem_Exp");
        // As the menu command "Order Export" > "Order" opens it.
        f->presetVariable("Purchase", false);
        f->presetCaption("Form Order EXPORT");
        f->presetControl("TxtSupplier", "text", kCust);
        windows().showModeless(f);
        return f;
    }
    static void leave(QObject* f, const char* box) { leaveByTab(static_cast<QWidget*>(f), box); }
    void expectLineEditor(const QString& product, const QString& qty) {
        windows().onShow("FrmSOrderItemDetailsEXP", [product, qty](platform::Form& e) {
            EXPECT_EQ(e.windowTitle(), "Order Item Detail EXPORT");
            type(&e, "TxtProductID", product);
            type(&e, "TxtQuantity", qty);
            click(&e, "CmdOK");
        });
    }
    static QAbstractItemView* grid(QObject* w) { return control<QAbstractItemView>(w, "DataGrid1"); }
    static int rows(QObject* w) { return grid(w)->model() ? grid(w)->model()->rowCount() : 0; }
    static QString cell(QObject* w, int row, int col) {
        return grid(w)->model()->index(row, col).data().toString();
    }
    static void doubleClick(QObject* w, int row) {
        pickRow(w, "DataGrid1", row);
        emit grid(w)->doubleClicked(grid(w)->currentIndex());
    }

    QString renderLastPrint() {
        QDir().mkpath(programDir() + "/report");
        const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/report"));
        for (const QString& f :
             src.entryList({"PackingListExp*.rpt", "SpListExp.rpt", "SalesOrderExport.rpt"}))
            QFile::copy(src.filePath(f), programDir() + "/report/" + f);
        reports::ReportEngine engine(db(), ui(), settings(), ctx().folder, ctx().runKey);
        report::ReportRequest r = reports().requests.back();
        r.destination = report::Destination::Pdf;
        r.pdfFile = programDir() + "/print.pdf";
        QFile::remove(r.pdfFile);
        if (!engine.runReport(r)) return "render failed: " + engine.lastError();
        QProcess p;
        p.start("pdftotext", {"-layout", r.pdfFile, "-"});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext (poppler-utils) is needed";
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
};

TEST_F(ExportWindows, OrderMadeReadyFromReceiptsAndPostedOnAPackingList) {
    // The order.
    auto* f = openOrderWindow();
    EXPECT_EQ(f->windowTitle(), "Form Order EXPORT");
    EXPECT_EQ(text(f, "TxtOrderID"), "EXP/260305-001");
    EXPECT_EQ(text(f, "LblKet"), "Kawamura Thread Co.");
    EXPECT_EQ(text(f, "Label7"), "CustomerID");
    EXPECT_FALSE(control(f, "TxtCurrency")->isVisible());
    // The customer stays the opener's until the first OK.
    auto customerButton = [f] { return control<QPushButton>(f, "CmdBrowseSupp"); };
    EXPECT_FALSE(customerButton()->isEnabled());
    // F2 before DETAIL: the order is not saved yet.
    pressKey(f, "TxtOrderID", Qt::Key_F2);
    EXPECT_TRUE(lastBox().text.contains("has not been saved yet"));
    type(f, "TxtPO", "KW-2026-17");
    leave(f, "TxtPO");
    type(f, "TxtDivisi", "EXPORT");
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "CmdDetail"), "&OK");
    EXPECT_TRUE(control<QGroupBox>(f, "Frame1")->isEnabled());
    expectLineEditor("EXPT0001", "480");
    click(f, "CmdAdd");
    expectLineEditor("EXPT0002", "120");
    pressKey(f, "CmdDetail", Qt::Key_F2);
    EXPECT_EQ(rows(f), 2);
    // F9 on DETAIL prints the order of the PO.
    pressKey(f, "CmdDetail", Qt::Key_F9);
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].selectionFormula,
              "{SOrderEXP.OrderID}='EXP/260305-001' And {SOrderItemEXP.CorespondingPoid}='KW-2026-17'");
    const QString order = renderLastPrint();
    EXPECT_TRUE(order.contains("EXPORT SALES ORDER")) << order.toStdString();
    EXPECT_TRUE(order.contains("KW-2026-17"));
    EXPECT_TRUE(order.contains("Total EXP/260305-001 2 lines 600"));
    click(f, "CmdDetail");
    EXPECT_TRUE(customerButton()->isEnabled());
    EXPECT_EQ(count(db(), "SOrderEXP"), 1);
    EXPECT_DOUBLE_EQ(product(db(), "QuantityInOrder", "EXPT0001"), 480);
    f->unloadForm();

    // The warehouse receives thread; it becomes free for export.
    receive("EXPT0001", 250, "LBL-A");
    receive("EXPT0001", 300, "LBL-B");
    receive("EXPT0002", 30, "LBL-C");
    EXPECT_DOUBLE_EQ(product(db(), "QuantityTMP", "EXPT0001"), 550);

    // The shipping list.
    windows().showModeless(QStringLiteral("FrmShippExp"));
    auto* s = windows().existing("FrmShippExp");
    EXPECT_EQ(text(s, "LblPackPO"), "ZQ26-03-01");
    click(s, "Command2");
    ASSERT_EQ(rows(s), 2);
    EXPECT_EQ(text(s, "Txt_TotalCn"), "600");
    EXPECT_EQ(text(s, "Txt_Kg"), "28.8");
    int line = cell(s, 0, 4) == "EXPT0001" ? 0 : 1;

    // Ready: 250 cones in boxes of 24 give 240; then the 300 give 240 of the 240 still missing.
    for (const char* expected : {"240", "240"}) {
        windows().onShow("FrmShippEXPReady", [&, expected](platform::Form& r) {
            EXPECT_EQ(r.windowTitle(), "Shipping EXP Ready");
            EXPECT_EQ(text(&r, "Txt_ProductID"), "EXPT0001");
            // OK before a receipt is chosen writes nothing.
            click(&r, "Cmd_OK");
            EXPECT_TRUE(lastBox().text.startsWith("Double click a receipt"));
            ASSERT_GE(rows(&r), 1);
            doubleClick(&r, 0);
            EXPECT_EQ(text(&r, "Txt_Ready"), expected);
            click(&r, "Cmd_OK");
        });
        doubleClick(s, line);
        line = cell(s, 0, 4) == "EXPT0001" ? 0 : 1;
    }
    EXPECT_EQ(count(db(), "SOrderItemEXPReady"), 2);
    EXPECT_EQ(text(s, "Txt_ReadyCones"), "480");
    EXPECT_EQ(text(s, "Txt_ReadyKG"), "24");
    EXPECT_DOUBLE_EQ(product(db(), "QuantityTMP", "EXPT0001"), 70);

    // The packing list: FINAL posts both ready rows and prints them.
    db().exec("UPDATE SProduct SET Quantity = 550 WHERE ProductID = 'EXPT0001'");
    windows().onShow("Frm_ExpReady", [&](platform::Form& p) {
        EXPECT_EQ(p.windowTitle(), "EXPORT READY DETAIL");
        EXPECT_EQ(rows(&p), 2);
        click(&p, "Cmd_Final");
        EXPECT_EQ(rows(&p), 0);
        click(&p, "Cmd_Final");
        EXPECT_EQ(lastBox().text, "There are no ready rows to post.");
    });
    click(s, "Cmd_View");
    EXPECT_EQ(text(s, "LblPackPO"), "ZQ26-03-02");
    EXPECT_EQ(text(s, "Txt_BlnCone"), "480");
    EXPECT_EQ(count(db(), "SOrderDeliverableEXP"), 1);
    EXPECT_EQ(num(db(), "SELECT Status FROM SOrderItemEXP WHERE ProductID = 'EXPT0001'"), 1);
    EXPECT_DOUBLE_EQ(product(db(), "Quantity", "EXPT0001"), 70);
    const report::ReportRequest& last = reports().requests.back();
    EXPECT_EQ(last.selectionFormula, "{SOrderDeliveryDetailEXP.PackPO} = 'ZQ26-03-01'");
    const QString pdf = renderLastPrint();
    EXPECT_TRUE(pdf.contains("PACKING LIST")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("ZQ26-03-01"));
    EXPECT_TRUE(pdf.contains("KW-2026-17"));
    EXPECT_TRUE(pdf.contains("EXPT0001 Thread EXPT0001 RED LBL-A 240 10.00 12.00"));
    EXPECT_TRUE(pdf.contains("EXPT0001 Thread EXPT0001 RED LBL-B 240 10.00 12.00"));
    EXPECT_TRUE(pdf.contains("480 20.00 24.00"));
    EXPECT_TRUE(pdf.contains("Page 1 of 1"));
}

// A line with stock made ready for it goes with that stock given back to the
// warehouse, and the user is told so.
// A new export order's window opens as wide as its lines will need: the first
// line the clerk adds shows every column without reshaping the window.
TEST_F(ExportWindows, TheFirstLineDoesNotReshapeTheOrderWindow) {
    auto* f = openOrderWindow();
    showOnScreen(f);
    const int width = f->width();
    type(f, "TxtPO", "KW-2026-17");
    leave(f, "TxtPO");
    type(f, "TxtDivisi", "EXPORT");
    click(f, "CmdDetail");
    expectLineEditor("EXPT0001", "480");
    click(f, "CmdAdd");
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(rows(f), 1);
    EXPECT_EQ(f->width(), width);
    auto* table = control<QTableView>(f, "DataGrid1");
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width()) << "a column is out of sight";
    f->unloadForm();
}

TEST_F(ExportWindows, RemovingALineGivesItsReadyStockBack) {
    const qint64 line = addOrder(db(), "KW-2026-18", {{"EXPT0001", 48, kNow.date()}})[0];
    const QString orderId = db().value("SELECT OrderID FROM SOrderEXP").toString();
    const qint64 r = receive("EXPT0001", 48, "LBL-A");
    exporting::makeReady(db(), kRun, {line, r, 48, "ZQ26-03-01"});
    ASSERT_DOUBLE_EQ(product(db(), "QuantityTMP", "EXPT0001"), 0);
    auto* f = openOrderWindow();
    type(f, "TxtPO", "KW-2026-18");
    pressKey(f, "TxtPO", Qt::Key_Return);
    ASSERT_EQ(rows(f), 1);
    EXPECT_EQ(text(f, "TxtOrderID"), orderId);
    click(f, "CmdDetail"); // into the lines state
    ui().expectMessage(Answer::Yes);
    click(f, "CmdRemove");
    EXPECT_EQ(lastBox().text,
              "48 cones made ready for packing went back to the warehouse: their receipts are free again.");
    EXPECT_EQ(count(db(), "SOrderItemEXP"), 0);
    EXPECT_EQ(count(db(), "SOrderItemEXPReady"), 0);
    EXPECT_EQ(num(db(), "SELECT Flag FROM WEForReportDiv WHERE ID = ?", {r}), 0);
    EXPECT_DOUBLE_EQ(product(db(), "QuantityTMP", "EXPT0001"), 48);
}

TEST_F(ExportWindows, ShippingListKeysAndPrint) {
    receive("EXPT0001", 100, "LBL-A");
    db().exec("UPDATE SProduct SET Quantity = 100 WHERE ProductID = 'EXPT0001'");
    addOrder(db(), "KW-1", {{"EXPT0001", 60, kNow.date()}});
    addOrder(db(), "KW-2", {{"EXPT0001", 60, kNow.date().addDays(1)}});
    db().exec("INSERT INTO TargetEXP (Bulan, Mg1, Mg2, Mg3, Mg4) VALUES ('2603', 0, 0, 0, 0)");
    windows().showModeless(QStringLiteral("FrmShippExp"));
    auto* s = windows().existing("FrmShippExp");
    EXPECT_EQ(text(s, "Lbl_Persen1"), "") << "a zero target divides nothing";
    click(s, "Command2");
    ASSERT_EQ(rows(s), 2);
    EXPECT_EQ(cell(s, 1, 10), "40");

    // F5 with text gives 0: the row leaves; F4 hides; OK lists both again.
    pickRow(s, "DataGrid1", 1);
    ui().expectInput(QStringLiteral("abc"));
    pressKey(s, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(rows(s), 1);
    pressKey(s, "DataGrid1", Qt::Key_F4);
    EXPECT_EQ(rows(s), 0);
    click(s, "Command2");
    EXPECT_EQ(rows(s), 2);
    // F3: a date that is no date changes nothing; a date moves the line.
    pickRow(s, "DataGrid1", 0);
    ui().expectInput(QStringLiteral("soon"));
    pressKey(s, "DataGrid1", Qt::Key_F3);
    ui().expectInput(QStringLiteral("20/03/2026"));
    pressKey(s, "DataGrid1", Qt::Key_F3);
    EXPECT_EQ(rows(s), 1);
    EXPECT_EQ(num(db(), "SELECT COUNT(*) FROM SOrderItemEXP WHERE EstDeliveryDate > ?",
                  {QDateTime(QDate(2026, 3, 19), QTime(0, 0))}),
              1);
    // Find PO: contains.
    type(s, "TxtPO", "W-2");
    pressKey(s, "TxtPO", Qt::Key_Return);
    EXPECT_EQ(grid(s)->currentIndex().row(), 0);

    click(s, "Command1");
    EXPECT_EQ(reports().requests.back().selectionFormula,
              "{ShippTMPEXP.EstDeliveryDate} <= Date(2026,03,06)");
    const QString pdf = renderLastPrint();
    EXPECT_TRUE(pdf.contains("EXPORT SHIPPING LIST")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("KW-2"));
    EXPECT_FALSE(pdf.contains("KW-1 "));
}

// The clerk finds a PO and double-clicks its row at a clerk's speed (the two
// presses 90 ms apart): the window stands still between them, and the row's
// ready window opens.
TEST_F(ExportWindows, ADoubleClickOnAFoundPoOpensItsReadyWindow) {
    receive("EXPT0001", 100, "LBL-A");
    addOrder(db(), "KW-1", {{"EXPT0001", 60, kNow.date()}});
    addOrder(db(), "KW-2", {{"EXPT0001", 60, kNow.date().addDays(1)}});
    windows().showModeless(QStringLiteral("FrmShippExp"));
    auto* s = windows().existing("FrmShippExp");
    showOnScreen(s);
    click(s, "Command2");
    ASSERT_EQ(rows(s), 2);
    auto* po = control<QLineEdit>(s, "TxtPO");
    po->setFocus();
    QTest::keyClicks(po, QStringLiteral("KW-2"));
    QTest::keyClick(po, Qt::Key_Return);
    QApplication::processEvents();
    auto* table = control<QTableView>(s, "DataGrid1");
    const int row = table->currentIndex().row();
    ASSERT_GE(row, 0);
    const QRect frame = s->frameGeometry();
    const QPoint at = table->visualRect(table->model()->index(row, 1)).center();
    const qsizetype before = windows().shownLog().size();
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    QApplication::processEvents();
    EXPECT_EQ(s->frameGeometry(), frame) << "the first press moved the window";
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at, 90);
    QApplication::processEvents();
    EXPECT_TRUE(windows().shownLog().mid(before).contains(QStringLiteral("FrmShippEXPReady")))
        << windows().shownLog().join(' ').toStdString();
}

} // namespace
