// The D.O list, box counts, monthly reports and shipping list windows worked
// through their named controls; the packing list and the shipping list printed
// to PDF from this run's rows and read back.
#include "AppTest.h"
#include "ListsFixture.h"
#include "reports/ReportEngine.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QTableView>
#include <QTest>

using namespace deliverytest;

namespace {

// The day of D.O 00000042, and the day the clock shows in the shipping list tests.
const QDate kDay(2026, 3, 10);

// Signs in a warehouse user and stores two D.Os: 00000042 for C0001 with lines of 1200 and 300,
// and 00000043 for C0002 with one line of 50. The totals expected in the printed reports come from
// these three quantities.
class DeliveryListWindows : public testsupport::AppTest {
protected:
    DeliveryListWindows() {
        signInAs("gudang1", "warehouse", "5");
        addCustomer(db(), "C0001", "PT Benang Jaya");
        addCustomer(db(), "C0002", "CV Sinar");
        addProduct(db(), "P1", "12", "RED", 100);
        addProduct(db(), "P2", "07", "BLU", 100);
        lineA = addDoLine(db(), "00000042", "C0001", "P1", 1200, QDateTime(kDay, QTime(9, 0)), "PO-77");
        lineB = addDoLine(db(), "00000042", "C0001", "P2", 300, QDateTime(kDay, QTime(9, 0)), "PO-77");
        // Late in the evening of the following day, so a search whose To date is that day finds
        // the line only if it covers the day to its end.
        addDoLine(db(), "00000043", "C0002", "P1", 50, QDateTime(kDay.addDays(1), QTime(23, 0)), "PO-80");
    }
    static QTableView* grid(QObject* f) { return control<QTableView>(f, "DataGrid1"); }
    // Column numbers are those of the model, so hidden columns count too.
    static QStringList gridColumn(QObject* f, int col) {
        QStringList out;
        auto* m = grid(f)->model();
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, col).data().toString();
        return out;
    }
    // Emits the signal directly, with no mouse event or cell position needed. The row is made
    // current first, as a real double click would do, for handlers that read the current row.
    static void doubleClickRow(QObject* f, int row) {
        QTableView* v = grid(f);
        const QModelIndex ix = v->model()->index(row, 1);
        v->setCurrentIndex(ix);
        emit v->doubleClicked(ix);
    }
    // sendEvent() delivers the key straight to the grid and returns when it has been handled, so
    // neither focus nor an event loop is needed before checking the result.
    static void gridKey(QObject* f, Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(grid(f), &e);
    }
    // Renders a recorded request through the real report service to PDF and reads it back.
    QString renderToText(report::ReportRequest r) {
        // The templates are copied to where the program looks for them. QFile::copy() does not
        // overwrite, so a second call in the same test keeps the files already there.
        QDir().mkpath(programDir() + "/report");
        const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/report"));
        for (const QString& f : src.entryList({"*.rpt"}, QDir::Files))
            QFile::copy(src.filePath(f), programDir() + "/report/" + f);
        // Built with the folder and run key of the running program, so that it prints the rows
        // this run has prepared.
        reports::ReportEngine engine(db(), ui(), settings(), ctx().folder, ctx().runKey);
        // The request was passed by value, so the recorded one keeps its own destination.
        r.destination = report::Destination::Pdf;
        r.pdfFile = programDir() + "/out.pdf";
        // EXPECT and not ASSERT, because ASSERT needs a function that returns nothing.
        EXPECT_TRUE(engine.runReport(r)) << engine.lastError().toStdString();
        QProcess p;
        p.start("pdftotext", {"-layout", r.pdfFile, "-"});
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << "pdftotext (poppler-utils) is needed";
        // simplified() reduces each run of blanks and line breaks to one space, so the expected
        // texts can span columns, as "P2 07 BLU" does.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }
    qint64 lineA = 0, lineB = 0;
};

// The usual road: type the D.O number, box each line, print the packing list.
TEST_F(DeliveryListWindows, PackingListRoad) {
    auto* f = open("FrmSOrderDeliveryAll");
    EXPECT_EQ(f->windowTitle(), "Order Delivery All");
    EXPECT_EQ(gridColumn(f, 1), (QStringList{"00000043", "00000042", "00000042"})) << "the opening list";
    type(f, "TxtDeliveryNo", "0000004");
    EXPECT_EQ(grid(f)->model()->rowCount(), 0) << "only a whole number lists";
    type(f, "TxtDeliveryNo", "00000042");
    // ConID "07" sorts before "12", so P2 comes first although its line was stored second. Row 0
    // is therefore lineB in the steps below.
    EXPECT_EQ(gridColumn(f, 4), (QStringList{"P2", "P1"})) << "by ConID";
    EXPECT_TRUE(grid(f)->isColumnHidden(0));

    // Counts the runs of the handler. Without it the checks inside would pass unnoticed if the box
    // window never opened.
    int boxed = 0;
    windows().onShow("FrmSOrdDelBox", [&](platform::Form& b) {
        EXPECT_EQ(b.windowTitle(), "Create Qty BOX");
        EXPECT_EQ(text(&b, "Txt_Deliverableid"), "00000042");
        EXPECT_EQ(text(&b, "Txt_ConId"), "07");
        EXPECT_EQ(text(&b, "Txt_Quantity"), "300");
        EXPECT_EQ(text(&b, "Txt_BoxK"), "") << "a line not yet boxed";
        EXPECT_FALSE(control(&b, "Txt_Quantity")->isEnabled());
        // The refused count must leave the window open, since the same window then takes 12. The
        // emptied second count is stored as 0.
        type(&b, "Txt_BoxK", "-2");
        click(&b, "CmdPrint");
        EXPECT_EQ(lastBox().text, "A box count is a whole number of 0 or more.");
        type(&b, "Txt_BoxK", "12");
        type(&b, "Txt_BoxB", "");
        click(&b, "CmdPrint");
        ++boxed;
    });
    doubleClickRow(f, 0);
    EXPECT_EQ(boxed, 1);
    EXPECT_EQ(db().value("SELECT BoxK FROM SOrderDeliveryDetail WHERE No = ?", {lineB}).toInt(), 12);
    EXPECT_EQ(db().value("SELECT BoxB FROM SOrderDeliveryDetail WHERE No = ?", {lineB}).toInt(), 0);
    // Boxing one line must leave the other line of the same D.O alone.
    EXPECT_EQ(db().value("SELECT BoxK FROM SOrderDeliveryDetail WHERE No = ?", {lineA}).toInt(), 0);

    // Cancel keeps what is stored; reopening shows it.
    windows().onShow("FrmSOrdDelBox", [&](platform::Form& b) {
        EXPECT_EQ(text(&b, "Txt_BoxK"), "12");
        type(&b, "Txt_BoxK", "99");
        click(&b, "CmdCancel");
    });
    doubleClickRow(f, 0);
    EXPECT_EQ(db().value("SELECT BoxK FROM SOrderDeliveryDetail WHERE No = ?", {lineB}).toInt(), 12);

    click(f, "Cmd_PackingList");
    ASSERT_EQ(reports().requests.size(), 1u);
    // A copy, so it does not depend on the recorder's list when more reports are asked for.
    const report::ReportRequest r = reports().requests.back();
    EXPECT_EQ(r.templatePath, "\\report\\PackingList.rpt");
    EXPECT_EQ(r.destination, report::Destination::Printer);
    const QString pdf = renderToText(r);
    // The total line adds up the D.O: 1200 + 300 = 1,500 pieces, 12 boxes of the first kind and 0
    // of the second.
    for (const char* expected : {"PACKING LIST", "00000042", "PO-77", "PT Benang Jaya", "Jl. Industri 7",
                                 "1,200", "P2 07 BLU", "Total 1,500 12 0", "Penerima", "Page 1 of 1"})
        EXPECT_TRUE(pdf.contains(QLatin1String(expected))) << expected << "\n" << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("00000043"));

    type(f, "TxtDeliveryNo", "99999999");
    click(f, "Cmd_PackingList");
    EXPECT_EQ(lastBox().text, "No data");
    EXPECT_EQ(reports().requests.size(), 1u) << "nothing to pack is not printed";
}

TEST_F(DeliveryListWindows, SearchesAndReports) {
    auto* f = open("FrmSOrderDeliveryAll");
    type(f, "TxtCompany", "0002");
    pressKey(f, "TxtCompany", Qt::Key_Return);
    // Part of the customer code is enough: "0002" finds C0002. The D.O number is in column 0 here,
    // not in column 1 as in the opening list.
    EXPECT_EQ(gridColumn(f, 0), QStringList{"00000043"});
    int opened = 0;
    windows().onShow("FrmSOrdDelBox", [&](platform::Form&) { ++opened; });
    doubleClickRow(f, 0);
    EXPECT_EQ(opened, 0) << "the customer list carries no line number";

    control<QDateTimeEdit>(f, "DTPicker1")->setDate(kDay);
    control<QDateTimeEdit>(f, "DTPicker2")->setDate(kDay.addDays(1));
    // Cleared so that the date search covers both customers.
    type(f, "TxtCompany", "");
    click(f, "Command1");
    EXPECT_EQ(gridColumn(f, 0), (QStringList{"00000043", "00000042", "00000042"}))
        << "the To day counts whole";
    click(f, "CmdOk");
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\SuratJalanAll.rpt");
    EXPECT_EQ(reports().requests[1].templatePath, "\\report\\RekapSuratJalanAll.rpt");
    const QString recap = renderToText(reports().requests[1]);
    EXPECT_TRUE(recap.contains("REKAP SURAT JALAN")) << recap.toStdString();
    // Three lines, and 1200 + 300 + 50 = 1,550.
    EXPECT_TRUE(recap.contains("Grand Total 3 1,550")) << recap.toStdString();
}

TEST_F(DeliveryListWindows, MonthlyReportsInBothModes) {
    struct Case {
        const char* caption;
        const char* first;
    };
    // One window serves both reports, and its caption decides the first template. The caption is
    // therefore set before the window is shown; the recap is the same in both cases.
    for (const Case& c : {Case{"Surat Jalan Bulanan", "SuratJalanAll_Month.rpt"},
                          Case{"Surat Jalan Bulanan Sort Per Customer", "SuratJalanHarianPerCust.rpt"}}) {
        // Emptied in each round, because the checks below expect exactly two requests at fixed
        // positions.
        reports().requests.clear();
        auto* f = windows().form("Frm_SjMonth");
        f->presetCaption(QString::fromLatin1(c.caption));
        windows().showModeless(f);
        EXPECT_EQ(text(f, "Txt_KdCust"), "ALL");
        control<QDateTimeEdit>(f, "DTPicker1")->setDate(QDate(2026, 3, 1));
        control<QDateTimeEdit>(f, "DTPicker2")->setDate(QDate(2026, 3, 31));
        // Row 1 is the second customer, C0002. Its only D.O is 00000043, so 00000042 must be
        // missing from the printed list.
        windows().onShow("FrmBrowse", [](platform::Form& b) {
            pickRow(&b, "List1", 1);
            click(&b, "CmdOK");
        });
        click(f, "Cmd_Browse");
        EXPECT_EQ(text(f, "Txt_KdCust"), "C0002");
        click(f, "Command1");
        ASSERT_EQ(reports().requests.size(), 2u);
        EXPECT_EQ(reports().requests[0].templatePath, QStringLiteral("\\report\\") + c.first);
        EXPECT_EQ(reports().requests[1].templatePath, "\\report\\RekapSuratJalanAll_Month.rpt");
        EXPECT_TRUE(
            reports().requests[0].selectionFormula.endsWith("{SOrderDeliveryDetail.Kd_Cust}= 'C0002' "));
        const QString list = renderToText(reports().requests[0]);
        EXPECT_TRUE(list.contains("00000043")) << list.toStdString();
        EXPECT_FALSE(list.contains("00000042"));
        click(f, "Cmd_Exit");
        // The window must be gone after Exit, so that the next round starts with a new one and
        // "ALL" again.
        EXPECT_EQ(windows().existing("Frm_SjMonth"), nullptr);
    }
}

// Adds a product with a stock of 100 and three order lines for it: 60 due on 1 March, 30 on 5
// March and 5 on 20 March. With the clock at 10 March the last one is not yet due.
class ShippingListWindow : public DeliveryListWindows {
protected:
    ShippingListWindow() {
        const qint64 jaya = addCustomer(db(), "C0010", "PT Jaya");
        addProduct(db(), "T1", "20", "RED", 100);
        addOrder(db(), "SO/2603-001", jaya, QDate(2026, 2, 1));
        addOrderLine(db(), "SO/2603-001", "PO-0123", "T1", 60, 0, QDate(2026, 3, 1));
        addOrderLine(db(), "SO/2603-001", "PO-O'B", "T1", 30, 0, QDate(2026, 3, 5));
        addOrderLine(db(), "SO/2603-001", "PO-LATE", "T1", 5, 0, QDate(2026, 3, 20));
        // Set before any window opens, as the list takes its starting date from the clock.
        clock().setNow(QDateTime(kDay, QTime(8, 0)));
    }
};

TEST_F(ShippingListWindow, DistributeOverrideHideFindPrint) {
    auto* f = open("FrmShippingList");
    EXPECT_EQ(f->windowTitle(), "Shipping List");
    EXPECT_EQ(control<QDateTimeEdit>(f, "DTPicker1")->date(), kDay);
    EXPECT_FALSE(control(f, "TxtPO")->isVisibleTo(f));
    click(f, "Command2");
    EXPECT_EQ(gridColumn(f, 2), (QStringList{"PO-0123", "PO-O'B"}));
    // Stock is handed out along the due dates. The first PO sees all 100, and after its 60 pieces
    // 40 remain for the second.
    EXPECT_EQ(gridColumn(f, 9), (QStringList{"100", "40"}));
    EXPECT_EQ(grid(f)->model()->headerData(9, Qt::Horizontal).toString(), "Stock Dist");
    EXPECT_TRUE(control(f, "TxtPO")->isVisibleTo(f));

    // F5: text is refused, a number overrides this line only, Cancel changes nothing.
    pickRow(f, "DataGrid1", 1);
    // The answer is queued before the key is sent, because the question comes up while F5 is being
    // handled. std::nullopt further down stands for Cancel.
    ui().expectInput(QStringLiteral("lots"));
    gridKey(f, Qt::Key_F5);
    EXPECT_EQ(lastBox().text, "Distribution Stock must be a number.");
    EXPECT_EQ(gridColumn(f, 9), (QStringList{"100", "40"}));
    ui().expectInput(QStringLiteral("25"));
    gridKey(f, Qt::Key_F5);
    EXPECT_EQ(gridColumn(f, 9), (QStringList{"100", "25"}));
    EXPECT_EQ(grid(f)->currentIndex().row(), 1) << "back on the PO";
    ui().expectInput(std::nullopt);
    gridKey(f, Qt::Key_F5);
    EXPECT_EQ(gridColumn(f, 9), (QStringList{"100", "25"}));

    // Find PO: the text is taken literally.
    type(f, "TxtPO", "O'B");
    pressKey(f, "TxtPO", Qt::Key_Return);
    EXPECT_EQ(grid(f)->currentIndex().row(), 1);
    type(f, "TxtPO", "0123");
    pressKey(f, "TxtPO", Qt::Key_Return);
    EXPECT_EQ(grid(f)->currentIndex().row(), 0);

    click(f, "Command1");
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\SpList.rpt");
    // No formula narrows the print, so the rows prepared for this run must already be the right
    // ones.
    EXPECT_EQ(reports().requests[0].selectionFormula, "");
    const QString pdf = renderToText(reports().requests[0]);
    EXPECT_TRUE(pdf.contains("SHIPPING LIST")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("PO-0123")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("PO-O'B"));
    EXPECT_FALSE(pdf.contains("PO-LATE")) << "due after the list's date";

    // F4 on the last lines: the list empties and says so.
    pickRow(f, "DataGrid1", 0);
    gridKey(f, Qt::Key_F4);
    EXPECT_EQ(gridColumn(f, 2), QStringList{"PO-O'B"});
    // After the first F4 the remaining PO has moved up to row 0.
    pickRow(f, "DataGrid1", 0);
    gridKey(f, Qt::Key_F4);
    EXPECT_EQ(lastBox().text, "No data");
    EXPECT_EQ(grid(f)->model()->rowCount(), 0);
    EXPECT_FALSE(control(f, "TxtPO")->isVisibleTo(f));
    gridKey(f, Qt::Key_F4); // no current row: nothing happens
    gridKey(f, Qt::Key_F5);
    // OK starts again with fresh figures.
    click(f, "Command2");
    // The hidden lines are back and the typed 25 has given way to the computed 40.
    EXPECT_EQ(gridColumn(f, 9), (QStringList{"100", "40"}));
}

// A line due during the list's day is due by that day: the window lists it and
// the print holds exactly the window's lines.
TEST_F(ShippingListWindow, ALineDueDuringTheListDayIsListedAndPrinted) {
    // addOrderLine() is given only a date, so the time is written afterwards. The two POs stand on
    // either side of the limit: noon of the list's day still counts, midnight at its end does not.
    for (const auto& [po, due] : {std::pair{"PO-NOON", QDateTime(kDay, QTime(12, 0))},
                                  std::pair{"PO-NEXT", QDateTime(kDay.addDays(1), QTime(0, 0))}})
        db().exec("UPDATE SOrderItem SET EstDeliveryDate = ? WHERE OrderItemSeqID = ?",
                  {due, addOrderLine(db(), "SO/2603-001", QLatin1String(po), "T1", 1, 0, due.date())});
    auto* f = open("FrmShippingList");
    click(f, "Command2");
    EXPECT_EQ(gridColumn(f, 2), (QStringList{"PO-0123", "PO-O'B", "PO-NOON"}));
    click(f, "Command1");
    ASSERT_EQ(reports().requests.size(), 1u);
    const QString pdf = renderToText(reports().requests[0]);
    for (const char* po : {"PO-0123", "PO-NOON", "PO-O'B"})
        EXPECT_TRUE(pdf.contains(QLatin1String(po))) << po << "\n" << pdf.toStdString();
    EXPECT_FALSE(pdf.contains("PO-NEXT")) << "due the day after the list's date";
}

} // namespace
