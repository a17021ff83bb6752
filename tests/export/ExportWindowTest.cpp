// The export road worked as a user works it: an export order entered in the
// order window, receipts made ready from the shipping list, the packing list
// posted and its print read back.
#include "AppTest.h"
#include "Consistency.h"
#include "ExportFixture.h"
#include "TypedQuantities.h"
#include "WindowChecks.h"
#include "masterdata/StockBook.h"
#include "reports/ReportEngine.h"
#include "util/Numbers.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <functional>
#include <map>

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
    EXPECT_TRUE(pdf.contains("EXPT0001 Thread EXPT0001 RED LBL-A 240 10 12.00"));
    EXPECT_TRUE(pdf.contains("EXPT0001 Thread EXPT0001 RED LBL-B 240 10 12.00"));
    EXPECT_TRUE(pdf.contains("480 20 24.00"));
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

    // F5 reads the typed stock whole, under either desktop language: a text that
    // is no number or a figure past the range is told, naming the box and why,
    // and changes nothing; a figure is the line's stock at the quantities' scale.
    pickRow(s, "DataGrid1", 1);
    std::vector<testsupport::TypedQuantity> typed(std::begin(testsupport::kTypedQuantities),
                                                  std::end(testsupport::kTypedQuantities));
    typed.insert(typed.end(), std::begin(testsupport::kTypedNonNumbers),
                 std::end(testsupport::kTypedNonNumbers));
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        for (const testsupport::TypedQuantity& q : typed) {
            SCOPED_TRACE(language.name().toStdString() + " \"" + q.typed + "\"");
            ui().clearBoxes();
            const QString before = cell(s, 1, 10);
            ui().expectInput(QLatin1String(q.typed));
            pressKey(s, "DataGrid1", Qt::Key_F5);
            ASSERT_EQ(rows(s), 2);
            if (q.outcome == testsupport::TypedQuantity::Outcome::Held) {
                EXPECT_TRUE(lastBox().isInput) << lastBox().text.toStdString();
                EXPECT_EQ(cell(s, 1, 10), util::quantityText(q.held));
                continue;
            }
            EXPECT_TRUE(q.refusedNaming(lastBox().text, QStringLiteral("Distribution Stock")))
                << lastBox().text.toStdString();
            EXPECT_EQ(cell(s, 1, 10), before);
        }
    }
    // F5 with 0: the row leaves; F4 hides; OK lists both again.
    ui().expectInput(QStringLiteral("0"));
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

// Where each control of the window shown stands, by name, and the window's frame.
std::map<std::string, std::string> placesOf(QWidget* w) {
    const auto place = [](const QRect& r) {
        return QStringLiteral("%1 x %2 at (%3, %4)")
            .arg(r.width())
            .arg(r.height())
            .arg(r.x())
            .arg(r.y())
            .toStdString();
    };
    std::map<std::string, std::string> at{{"the window", place(w->frameGeometry())}};
    for (auto* c : w->findChildren<QWidget*>())
        if (!c->objectName().isEmpty() && !c->objectName().startsWith(QLatin1String("qt_")) && c->isVisible())
            at[c->objectName().toStdString()] = place(QRect(c->mapTo(w, QPoint(0, 0)), c->size()));
    return at;
}

// The shipping list's bars stand for the month's figures and hold them while
// the clerk works: a ready window opened from the list and closed again (each
// close runs the month anew) leaves the bars as long as they were and every
// control where it was; a ready row saved there lengthens the ready bar by its
// kilograms and moves nothing else.
TEST_F(ExportWindows, TheShippingListKeepsItsBarsAndItsControlsWhenAReadyWindowCloses) {
    receive("EXPT0001", 250, "LBL-A");
    receive("EXPT0001", 250, "LBL-B");
    const qint64 line = addOrder(db(), "KW-9", {{"EXPT0001", 960, kNow.date()}})[0];
    const qint64 first = db().value("SELECT MIN(ID) FROM WEForReportDiv").toLongLong();
    exporting::makeReady(db(), kRun, {line, first, 240, "ZQ26-03-01"}); // 12 kg
    // Targets of 10 kg a week; 20 kg shipped on an earlier list of the month.
    db().exec("INSERT INTO TargetEXP (Bulan, Mg1, Mg2, Mg3, Mg4) VALUES ('2603', 10, 10, 10, 10)");
    db().exec("INSERT INTO SOrderDeliveryDetailEXP (PackPO, Jumlah, ProductID) VALUES ('ZQ26-03-00', 400, "
              "'EXPT0001')");
    windows().showModeless(QStringLiteral("FrmShippExp"));
    auto* s = windows().existing("FrmShippExp");
    showOnScreen(s);
    click(s, "Command2");
    ASSERT_EQ(rows(s), 1);
    QApplication::processEvents();
    const auto bar = [s](const char* name) { return control(s, name)->width(); };
    EXPECT_EQ(bar("Shape2"), platform::twipsToPixels(int(1.2 * 1350))) << "12 kg of a 10 kg week: 120 %";
    EXPECT_EQ(bar("Shape1"), platform::twipsToPixels(int(0.5 * 1350))) << "20 kg of 40: 50 %";
    const std::map<std::string, std::string> before = placesOf(s);

    // Opened on the line and cancelled.
    windows().onShow("FrmShippEXPReady", [](platform::Form& r) { click(&r, "Cmd_Cancel"); });
    doubleClick(s, 0);
    QApplication::processEvents();
    ASSERT_TRUE(windows().shownLog().contains("FrmShippEXPReady"));
    EXPECT_EQ(placesOf(s), before);

    // Opened again, and 240 cones of the second receipt made ready: 12 kg more.
    windows().onShow("FrmShippEXPReady", [](platform::Form& r) {
        doubleClick(&r, 0);
        click(&r, "Cmd_OK");
    });
    doubleClick(s, 0);
    QApplication::processEvents();
    EXPECT_EQ(text(s, "Txt_ReadyKG"), "24");
    EXPECT_EQ(text(s, "LblPersen2"), "240.00%");
    EXPECT_EQ(bar("Shape2"), platform::twipsToPixels(int(2.4 * 1350)));
    // Nothing else moved; the bar grew from where it stood.
    std::map<std::string, std::string> after = placesOf(s);
    std::map<std::string, std::string> others = before;
    EXPECT_EQ(after["Shape2"], QStringLiteral("%1 x 12 at ").arg(bar("Shape2")).toStdString() +
                                   others["Shape2"].substr(others["Shape2"].find("at ") + 3));
    after.erase("Shape2");
    others.erase("Shape2");
    EXPECT_EQ(after, others);
}

// Whether the label or box draws its whole text, unscrolled and not elided.
bool drawnWhole(QWidget* c) {
    if (auto* l = qobject_cast<QLabel*>(c))
        return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width() - 2 * l->margin();
    auto* e = qobject_cast<QLineEdit*>(c);
    if (!e) return false;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QRect area = e->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &opt, e)
                           .marginsRemoved(e->textMargins())
                           .adjusted(2, 0, -2, 0); // the box's own margin beside its text
    return e->fontMetrics().horizontalAdvance(e->text()) <= area.width();
}

// Long values the export windows show, each whole in its label or box as the
// clerk sees it: a buyer's long name, a product's long name in the disabled
// box of the line editor, and the month's figures that change when a child
// window closes: a month far past its target, the tenth packing list.
TEST_F(ExportWindows, LongValuesShowWhole) {
    struct Case {
        const char* window;
        const char* control;
        QString value;
        std::function<void(db::Database&)> setUp;                    // before the window opens
        std::function<void(platform::Form*, db::Database&)> bringUp; // in the window shown
    };
    // What a packing list posted in the month adds, then the list's window closing.
    const auto posted = [](const char* packPo, double cones) {
        return [packPo, cones](platform::Form* f, db::Database& d) {
            d.exec("INSERT INTO SOrderDeliverableEXP (PackPO, DeliveryDate) VALUES (?, ?)",
                   {QLatin1String(packPo), kNow});
            d.exec(
                "INSERT INTO SOrderDeliveryDetailEXP (PackPO, Jumlah, ProductID) VALUES (?, ?, 'EXPT0001')",
                {QLatin1String(packPo), cones});
            f->activate();
        };
    };
    const Case cases[] = {
        {"FrmSOrderItem_Exp", "LblKet", "SIAM GARMENT ACCESSORIES CO., LTD",
         // The window opens on the opener's buyer, then the clerk brings up another's order.
         [](db::Database& d) {
             addCustomer(d, "SGA017", "SIAM GARMENT ACCESSORIES CO., LTD");
             addOrder(d, "SGA-2026-001", {{"EXPT0001", 48, kNow.date()}}, "SGA017");
         },
         [](platform::Form* f, db::Database&) {
             type(f, "TxtPO", "SGA-2026-001");
             pressKey(f, "TxtPO", Qt::Key_Return);
         }},
        {"FrmSOrderItemDetailsEXP", "TxtProductName", "FINE-U POLYESTER THREAD 40/2 SPUN DYED 5000 M",
         [](db::Database& d) {
             d.exec("UPDATE SProduct SET Name = 'FINE-U POLYESTER THREAD 40/2 SPUN DYED 5000 M' "
                    "WHERE ProductID = 'EXPT0001'");
         },
         [](platform::Form* f, db::Database&) { type(f, "TxtProductID", "EXPT0001"); }},
        // 1 kg of 0.96: the month opens at 104.17 %, then 499 kg more.
        {"FrmShippExp", "Lbl_Persen1", "52083.33%",
         [](db::Database& d) {
             d.exec(
                 "INSERT INTO TargetEXP (Bulan, Mg1, Mg2, Mg3, Mg4) VALUES ('2603', 0.24, 0.24, 0.24, 0.24)");
             d.exec("INSERT INTO SOrderDeliveryDetailEXP (PackPO, Jumlah, ProductID) VALUES "
                    "('ZQ26-03-00', 20, 'EXPT0001')");
         },
         posted("ZQ26-03-00", 9980)},
        {"FrmShippExp", "LblPackPO", "ZQ26-03-010",
         [](db::Database& d) {
             d.exec("DELETE FROM SOrderDeliverableEXP");
             for (int i = 1; i <= 8; ++i)
                 d.exec("INSERT INTO SOrderDeliverableEXP (PackPO, DeliveryDate) VALUES (?, ?)",
                        {QStringLiteral("ZQ26-03-0%1").arg(i), kNow});
         },
         posted("ZQ26-03-09", 24)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        c.setUp(db());
        platform::Form* f =
            c.window == QLatin1String("FrmSOrderItem_Exp") ? openOrderWindow() : windows().form(c.window);
        windows().showModeless(f);
        showOnScreen(f);
        const QRect frame = f->frameGeometry();
        c.bringUp(f, db());
        QApplication::processEvents();
        EXPECT_EQ(text(f, c.control), c.value);
        EXPECT_TRUE(drawnWhole(control(f, c.control))) << control(f, c.control)->width() << " px";
        EXPECT_EQ(f->frameGeometry(), frame);
        f->forceUnload();
    }
}

// Two clerks on one export order, each with the export order window of a
// program of their own: the shared order window and line editor keep the
// export book as they keep the domestic one.
class TwoClerksExportOrder : public testsupport::TwoClerksTest {
protected:
    TwoClerksExportOrder() {
        for (testsupport::TestApp* c : {&clerkA(), &clerkB()}) {
            c->clock().setNow(kNow);
            signInAs(*c, "exp1", "export", "6");
        }
        addCustomer(db(), kCust, "Kawamura Thread Co.");
        addProduct(db(), "EXPT0001", 0, 0);
        addProduct(db(), "EXPT0002", 0, 0);
        addOrder(db(), "KW-1", {{"EXPT0001", 480, kNow.date()}});
        id = db().value("SELECT OrderID FROM SOrderEXP").toString();
    }
    ~TwoClerksExportOrder() override {
        const auto found = datagen::checkConsistency(db());
        EXPECT_TRUE(found.empty()) << datagen::describe(found).toStdString();
    }
    // The clerk's export order window on the order, found by its PO.
    static platform::Form* orderWindow(testsupport::TestApp& clerk) {
        platform::Form* f = clerk.windows().form("FrmSOrderItem_Exp");
        f->presetControl("TxtSupplier", "text", kCust);
        clerk.windows().showModeless(f);
        type(f, "TxtPO", "KW-1");
        pressKey(f, "TxtPO", Qt::Key_Return);
        return f;
    }
    static void editTheLine(testsupport::TestApp& clerk, platform::Form* w,
                            std::function<void(platform::Form&)> steps) {
        clerk.windows().onShow("FrmSOrderItemDetailsEXP", std::move(steps));
        pressKey(w, "DataGrid1", Qt::Key_F3);
    }
    QString id;
};

TEST_F(TwoClerksExportOrder, WhatAnotherClerkSavedOrCancelledStays) {
    auto* a = orderWindow(clerkA());
    ASSERT_EQ(text(a, "TxtOrderID"), id);
    auto* b = orderWindow(clerkB());

    // B changes the division and saves; A's DETAIL is refused and A sees B's division.
    type(b, "TxtDivisi", "B-DIV");
    click(b, "CmdDetail");
    click(a, "CmdDetail");
    EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this order", false));
    EXPECT_EQ(text(a, "TxtDivisi"), "B-DIV");
    EXPECT_EQ(db().value("SELECT DivisiCode FROM SOrderEXP").toString(), "B-DIV");
    click(a, "CmdDetail");
    ASSERT_EQ(text(a, "CmdDetail"), "&OK");

    // A's line editor is open when B lowers the line to 240; A's 480 of another product is refused.
    editTheLine(clerkA(), a, [&](platform::Form& e) {
        editTheLine(clerkB(), b, [](platform::Form& eb) {
            type(&eb, "TxtQuantity", "240");
            click(&eb, "CmdOK");
        });
        type(&e, "TxtProductID", "EXPT0002");
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this line", false));
        EXPECT_EQ(text(&e, "TxtQuantity"), "240");
        click(&e, "CmdCancel");
    });
    EXPECT_DOUBLE_EQ(num(db(), "SELECT Quantity FROM SOrderItemEXP"), 240);
    EXPECT_EQ(db().value("SELECT ProductID FROM SOrderItemEXP").toString(), "EXPT0001");
    click(a, "CmdDetail");
    click(b, "CmdDetail");

    // B cancels; A's DETAIL does not bring the order back.
    clerkB().ui().expectMessage(Answer::Yes);
    click(b, "Command1");
    ASSERT_EQ(count(db(), "SOrderEXP"), 0);
    click(a, "CmdDetail");
    EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this order", true));
    EXPECT_EQ(count(db(), "SOrderEXP"), 0);
    EXPECT_EQ(count(db(), "SOrderItemEXP"), 0);
    EXPECT_EQ(text(a, "TxtOrderID"), id)
        << "a new order under the next free number, the cancelled one's here";
    EXPECT_EQ(text(a, "TxtPO"), "");
    EXPECT_EQ(text(a, "TxtSupplier"), kCust) << "the export window keeps its customer";
}

} // namespace
