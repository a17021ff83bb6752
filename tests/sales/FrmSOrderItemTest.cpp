// The order window worked through its controls: a new order with two lines,
// found again by number, by PO and by the PO picker; the line commands and the
// cancel.
#include "sales/FrmSOrderItem.h"
#include "AppTest.h"
#include "Consistency.h"
#include "SalesFixture.h"
#include "TypedQuantities.h"
#include "reports/ReportEngine.h"
#include "sales/FrmSOrderItemDetails.h"
#include "sales/OrderPostings.h"
#include "sales/TmpDb.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QTableView>

using namespace salestest;

namespace {

class OrderWindow : public testsupport::AppTest {
protected:
    OrderWindow() {
        seed(db());
        signInAs("sales1", "sales", "6");
    }

    sales::FrmSOrderItem* openOrder() {
        windows().showModeless(QStringLiteral("FrmSOrderItem"));
        return windows().existing<sales::FrmSOrderItem>(QStringLiteral("FrmSOrderItem"));
    }
    static int gridRows(QObject* f) {
        auto* v = control<QAbstractItemView>(f, "DataGrid1");
        return v->model() ? v->model()->rowCount() : 0;
    }
    static void leave(QObject* f, const char* box) { leaveByTab(static_cast<QWidget*>(f), box); }
    // The line editor, answered as the user would.
    void expectLineEditor(const QString& product, const QString& qty) {
        windows().onShow("FrmSOrderItemDetails", [product, qty](platform::Form& e) {
            type(&e, "TxtProductID", product);
            type(&e, "TxtQuantity", qty);
            click(&e, "CmdOK");
        });
    }
    QString addLinesOrder() {
        auto* f = openOrder();
        type(f, "TxtPO", "PO-100");
        leave(f, "TxtPO");
        type(f, "TxtSupplier", kCust);
        type(f, "TxtDivisi", "ATTN");
        click(f, "CmdDetail");
        expectLineEditor(kProdA, "100");
        click(f, "CmdAdd");
        expectLineEditor(kProdB, "50");
        click(f, "CmdAdd");
        click(f, "CmdDetail");
        const QString id = text(f, "TxtOrderID");
        f->unloadForm();
        return id;
    }
};

TEST_F(OrderWindow, NewOrderWithTwoLinesIsFoundAgain) {
    auto* f = openOrder();
    EXPECT_EQ(f->windowTitle(), "Form sales Order");
    EXPECT_EQ(text(f, "TxtOrderID"), "SO/260115-001");
    EXPECT_EQ(text(f, "Lblharga"), "Total : Rp.");
    EXPECT_EQ(text(f, "LblTotal"), "");
    EXPECT_FALSE(control<QGroupBox>(f, "Frame1")->isEnabled());

    // DETAIL needs the PO and the customer first.
    click(f, "CmdDetail");
    EXPECT_EQ(lastBox().text, "You must fill Order ID and Supplier ID And PO Number");
    EXPECT_EQ(lastBox().title, "Mirta Security");

    type(f, "TxtPO", "PO-100");
    leave(f, "TxtPO");
    // The customer comes from the look-up dialog.
    windows().onShow("FrmBrowse", [](platform::Form& b) {
        pickRow(&b, "List1", 0);
        click(&b, "CmdOK");
    });
    click(f, "CmdBrowseSupp");
    EXPECT_EQ(text(f, "TxtSupplier"), kCust);
    EXPECT_EQ(text(f, "LblKet"), "PT Benang Jaya");
    type(f, "TxtDivisi", "ATTN");
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "CmdDetail"), "&OK");
    EXPECT_TRUE(control<QGroupBox>(f, "Frame1")->isEnabled());
    EXPECT_FALSE(control<QPushButton>(f, "Command1")->isEnabled());

    expectLineEditor(kProdA, "100");
    click(f, "CmdAdd");
    expectLineEditor(kProdB, "50");
    click(f, "CmdAdd");
    EXPECT_EQ(gridRows(f), 2) << "the grid lists the lines when the editor has closed";
    EXPECT_EQ(text(f, "Text1"), "2");
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "CmdDetail"), "&DETAIL");
    EXPECT_EQ(count(db(), "SOrder"), 1) << "an order with lines keeps its header";
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdA), 100);
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdB), 50);
    const auto lines =
        db().query("SELECT CorespondingPoid, Comment, Type, Protect FROM SOrderItem ORDER BY ProductID");
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(0, 0).toString(), "PO-100");
    EXPECT_EQ(lines.at(0, 1).toString(), "ATTN") << "a new line takes the Attn / Divisi text";
    EXPECT_EQ(lines.at(1, 3).toInt(), 1);
    EXPECT_TRUE(ui().boxes().size() == 1) << messages().join(" | ").toStdString();
    f->unloadForm();

    // By number: typed in full, the order shows with its header.
    f = openOrder();
    EXPECT_EQ(text(f, "TxtOrderID"), "SO/260115-002");
    type(f, "TxtOrderID", "SO/260115-001");
    EXPECT_EQ(gridRows(f), 2);
    EXPECT_EQ(text(f, "TxtPO"), "PO-100");
    EXPECT_EQ(text(f, "TxtSupplier"), kCust);
    EXPECT_EQ(text(f, "TxtDivisi"), "ATTN");
    EXPECT_EQ(text(f, "LblTotal"), "0") << "no line has a price";
    // Its own PO is no conflict for the order shown.
    leave(f, "TxtPO");
    EXPECT_TRUE(control<QPushButton>(f, "CmdDetail")->isEnabled());

    // By PO on Enter, from a fresh number.
    click(f, "CmdBrowseOrder");
    EXPECT_EQ(text(f, "TxtPO"), "");
    EXPECT_EQ(gridRows(f), 0);
    type(f, "TxtPO", "PO-100");
    pressKey(f, "TxtPO", Qt::Key_Return);
    EXPECT_EQ(text(f, "TxtOrderID"), "SO/260115-001");
    EXPECT_EQ(gridRows(f), 2);
    EXPECT_EQ(text(f, "TxtSupplier"), kCust);

    // By the PO picker.
    click(f, "CmdBrowseOrder");
    windows().onShow("FrmBrowsePO", [](platform::Form& p) {
        pickRow(&p, "DataGrid1", 0);
        click(&p, "CmdOk");
    });
    click(f, "CmdBrowsePO");
    EXPECT_EQ(text(f, "TxtOrderID"), "SO/260115-001");
    EXPECT_EQ(text(f, "TxtPO"), "PO-100");
    EXPECT_EQ(gridRows(f), 2);
    EXPECT_FALSE(f->property("BrowsePO").toBool()) << "the activation after the pick resets the flag";
    EXPECT_EQ(ui().boxes().size(), 1u) << messages().join(" | ").toStdString();
}

// F9 shows the order form in a preview, and the window empties its print job at
// once: the preview's Save as PDF still writes the order with both its lines.
TEST_F(OrderWindow, F9PreviewSavesTheOrderFormItShowsAfterTheJobIsEmptied) {
    const QString id = addLinesOrder();
    QDir().mkpath(programDir() + "/report");
    QFile::copy(QStringLiteral(RUROZI_SOURCE_DIR "/report/SalesOrder.rpt"),
                programDir() + "/report/SalesOrder.rpt");
    reports::ReportEngine engine(db(), ui(), settings(), ctx().folder, ctx().runKey);
    // The window's request goes to the real service at the moment the window makes it.
    reports().failWhen = [&engine](const report::ReportRequest& r) {
        EXPECT_TRUE(engine.runReport(r)) << engine.lastError().toStdString();
        return false;
    };
    auto* f = openOrder();
    type(f, "TxtOrderID", id);
    pressKey(f, "TxtOrderID", Qt::Key_F9);
    ASSERT_EQ(engine.openPreviews().size(), 1);
    auto tmp = sales::openTmpDb(ctx().folder);
    EXPECT_EQ(tmp->value("SELECT COUNT(*) FROM SalesOrder WHERE RunKey = ?", {ctx().runKey}).toInt(), 0)
        << "the job is emptied once the preview is up";

    const QString pdf = programDir() + "/saved.pdf";
    engine.askPdfFile = [pdf](QWidget*) { return pdf; };
    click(engine.openPreviews()[0], "CmdExportPdf");
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << "pdftotext (poppler-utils) is needed";
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(text.contains(id)) << text.toStdString();
    EXPECT_TRUE(text.contains(kProdA));
    EXPECT_TRUE(text.contains(kProdB));
    EXPECT_TRUE(text.contains("PT Benang Jaya"));
    engine.openPreviews()[0]->close();
}

TEST_F(OrderWindow, ProposedNumberTakenMeanwhile) {
    auto* f = openOrder();
    db().exec("INSERT INTO SOrder (OrderID) VALUES ('SO/260115-001')"); // another user saved first
    type(f, "TxtPO", "PO-7");
    type(f, "TxtSupplier", kCust);
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "TxtOrderID"), "SO/260115-002");
    EXPECT_EQ(lastBox().text,
              "Order ID SO/260115-001 has been taken by another user.\nThis order is saved as "
              "SO/260115-002.");
    EXPECT_EQ(text(f, "TxtPO"), "PO-7") << "the header stays on screen";
    EXPECT_TRUE(db().value("SELECT PO FROM SOrder WHERE OrderID = 'SO/260115-001'").isNull());
    // A line added now belongs to the saved number.
    expectLineEditor(kProdA, "5");
    click(f, "CmdAdd");
    EXPECT_EQ(db().value("SELECT OrderID FROM SOrderItem").toString(), "SO/260115-002");
    // A PO that another order carries is refused at DETAIL.
    click(f, "CmdDetail");
    f->unloadForm();
    f = openOrder();
    type(f, "TxtPO", "PO-7");
    leave(f, "TxtPO");
    EXPECT_EQ(lastBox().text, "Po Number Is Already Exists");
    EXPECT_FALSE(control<QPushButton>(f, "CmdDetail")->isEnabled());
}

TEST_F(OrderWindow, LineCommandsAndCancel) {
    const QString id = addLinesOrder();
    auto* f = openOrder();
    type(f, "TxtOrderID", id);
    ASSERT_EQ(gridRows(f), 2);
    click(f, "CmdDetail"); // into the lines state

    // A delivered line is protected from EDIT and DELETE.
    db().exec("UPDATE SOrderItem SET Ndeliver = 40 WHERE ProductID = ?", {kProdA});
    db().exec("UPDATE SProduct SET QuantityInOrder = QuantityInOrder - 40 WHERE ProductID = ?", {kProdA});
    addDeliveryLine(db(), "00000007", "PO-100", kProdA, 40, QDateTime(QDate(2026, 1, 20), QTime(8, 0)));
    const qint64 key = *f->currentLineKey();
    click(f, "CmdEdit");
    EXPECT_EQ(lastBox().title, QStringLiteral("PROTECT ID('%1') FULL ORDER").arg(key));
    EXPECT_EQ(lastBox().text, "Aleady D.O.  D.O Number '00000007', DATE '20/01/2026 08:00:00' ");
    pressKey(f, "DataGrid1", Qt::Key_F4);
    EXPECT_EQ(lastBox().text.left(12), "Already D.O.");
    EXPECT_EQ(gridRows(f), 2);

    // The free line goes after Yes.
    auto* grid = control<QAbstractItemView>(f, "DataGrid1");
    grid->setCurrentIndex(grid->model()->index(1, 2));
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdRemove");
    EXPECT_EQ(gridRows(f), 2);
    grid->setCurrentIndex(grid->model()->index(1, 2));
    ui().expectMessage(platform::Answer::Yes);
    pressKey(f, "DataGrid1", Qt::Key_F4);
    EXPECT_EQ(lastBox().text, "Are you sure ?");
    EXPECT_EQ(gridRows(f), 1);
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdB), 0);
    EXPECT_EQ(count(db(), "SOrderItemDelete"), 1);

    // F9 in the grid prints the order's purchase-order form; in the number box the order form.
    pressKey(f, "DataGrid1", Qt::Key_F9);
    click(f, "CmdDetail");
    pressKey(f, "TxtOrderID", Qt::Key_F9);
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\PurchaseOrder.rpt");
    EXPECT_EQ(reports().requests[0].selectionFormula, "{SOrder.OrderID}='" + id + "'");
    EXPECT_EQ(reports().requests[1].templatePath, "\\report\\SalesOrder.rpt");
    EXPECT_EQ(reports().requests[1].selectionFormula, "{xvr_SalesOrder.OrderID}='" + id + "'");

    // Only "admin" cancels; the cancel takes what is still open.
    click(f, "Command1");
    EXPECT_EQ(lastBox().title, "ATTENTION");
    signInAs("admin", "admin", "0");
    ui().expectMessage(platform::Answer::Yes);
    click(f, "Command1");
    EXPECT_EQ(lastBox().text, "Are You Sure");
    EXPECT_EQ(count(db(), "SOrder"), 0);
    EXPECT_EQ(count(db(), "SOrderItem"), 0);
    EXPECT_EQ(count(db(), "SOrderCancel"), 1);
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdA), 0) << "the 40 delivered were taken off by the delivery already";
    EXPECT_EQ(text(f, "TxtPO"), "");
    EXPECT_EQ(gridRows(f), 0);
}

// The order's total reads each stored unit price as every stored amount is read:
// one past the range of an amount, or a total past it, is told and no total
// shows, on either engine, as on the second order screen.
TEST_F(OrderWindow, TheTotalReadsStoredPricesAsAmounts) {
    const QString id = addLinesOrder(); // 100 cones of A, 50 of B
    struct Case {
        const char* priceA;
        const char* priceB;
        const char* total; // nullptr: refused, the message holding `told`
        const char* told;
        bool sqliteOnly;
    };
    const Case cases[] = {
        {"12.5", "3", "1400", nullptr, false},
        {"0.1", "0.2", "20", nullptr, false},
        {"12345.6789", nullptr, "1234567.89", nullptr, false},
        {"1.5E+20", "1", nullptr, "The amount \"1.5e+20\" is out of range", true},
        {"922337203685477.5808", "1", nullptr, "an amount runs from", false},
        {"92233720368547", "1", nullptr, "An amount worked out is out of range", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.priceA);
        if (c.sqliteOnly && testsupport::usingPostgres()) continue; // NUMERIC(19,4) takes no such price
        db().exec(QStringLiteral("UPDATE SOrderItem SET UnitPrice = %1 WHERE ProductID = ?").arg(c.priceA),
                  {kProdA});
        db().exec(QStringLiteral("UPDATE SOrderItem SET UnitPrice = %1 WHERE ProductID = ?")
                      .arg(c.priceB ? c.priceB : "NULL"),
                  {kProdB});
        ui().clearBoxes();
        auto* f = openOrder();
        type(f, "TxtOrderID", id);
        EXPECT_EQ(gridRows(f), 2);
        if (c.total) {
            EXPECT_EQ(text(f, "LblTotal"), c.total);
            EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        } else {
            EXPECT_EQ(text(f, "LblTotal"), "");
            EXPECT_TRUE(lastBox().text.contains(QLatin1String(c.told), Qt::CaseInsensitive))
                << lastBox().text.toStdString();
        }
        f->unloadForm();
    }
}

TEST_F(OrderWindow, LineEditorChecksAndKeepsTheDate) {
    const QString id = addLinesOrder();
    auto* f = openOrder();
    type(f, "TxtOrderID", id);
    click(f, "CmdDetail");
    // A stored delivery date survives a change made without touching it.
    db().exec("UPDATE SOrderItem SET EstDeliveryDate = ?", {QDateTime(QDate(2026, 2, 9), QTime(12, 0))});
    windows().onShow("FrmSOrderItemDetails", [&](platform::Form& e) {
        EXPECT_EQ(e.windowTitle(), "Order Item Detail");
        EXPECT_EQ(text(&e, "TxtProductID"), kProdA);
        EXPECT_EQ(text(&e, "TxtQuantity"), "100");
        type(&e, "TxtProductID", "BNG0009X");
        EXPECT_EQ(lastBox().text, "Product Not Found, You Must Entry Product First");
        EXPECT_FALSE(control<QPushButton>(&e, "CmdOK")->isEnabled());
        type(&e, "TxtProductID", kProdC);
        type(&e, "TxtQuantity", "7,5");
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, "Quantity must be a number");
        type(&e, "TxtQuantity", "");
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, "You must fill Quantity Or Date");
        for (const char* bad : {"0", "-3", "0.0", "0.00004"}) { // the last is 0 at the quantities' scale
            ui().clearBoxes();
            type(&e, "TxtQuantity", bad);
            click(&e, "CmdOK");
            EXPECT_EQ(lastBox().text, "Quantity must be more than 0") << bad;
            EXPECT_FALSE(e.isUnloaded());
        }
        type(&e, "TxtQuantity", "120");
        click(&e, "CmdOK");
    });
    click(f, "CmdEdit");
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdA), 0);
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdC), 120);
    EXPECT_EQ(db().value("SELECT EstDeliveryDate FROM SOrderItem WHERE ProductID = ?", {kProdC}).toDateTime(),
              QDateTime(QDate(2026, 2, 9), QTime(12, 0)));
    const auto log =
        db().query("SELECT CorespondingPoid, KD_Cust, ProductID, toproductid FROM SOrderItemEdit");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log.at(0, 0).toString(), "PO-100");
    EXPECT_EQ(log.at(0, 1).toString(), kCust);

    // Adding the product the PO has already is refused.
    windows().onShow("FrmSOrderItemDetails", [&](platform::Form& e) {
        type(&e, "TxtProductID", kProdB);
        type(&e, "TxtQuantity", "1");
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, "ProductID already exists");
        click(&e, "CmdCancel");
    });
    click(f, "CmdAdd");
    EXPECT_EQ(count(db(), "SOrderItem"), 2);
}

// A line's quantity typed in any form, under either desktop language: a figure
// past the range or no figure at all is refused naming it, and neither the line
// nor the quantity in order moves; a figure held is still a whole number of cones.
TEST_F(OrderWindow, TheLineEditorReadsEveryTypedFormAlike) {
    const QString id = addLinesOrder(); // 100 cones of A
    auto* f = openOrder();
    type(f, "TxtOrderID", id);
    click(f, "CmdDetail");
    auto lineQuantity = [&] {
        return db().value("SELECT Quantity FROM SOrderItem WHERE ProductID = ?", {kProdA}).toDouble();
    };
    const double elsewhere = inOrder(db(), kProdA) - 100;
    double held = 100;
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        for (const testsupport::TypedQuantity& q : testsupport::kTypedQuantities) {
            SCOPED_TRACE(language.name().toStdString() + " \"" + q.typed + "\"");
            ui().clearBoxes();
            bool saved = false;
            windows().onShow("FrmSOrderItemDetails", [&](platform::Form& e) {
                ASSERT_EQ(text(&e, "TxtProductID"), kProdA);
                type(&e, "TxtQuantity", q.typed);
                click(&e, "CmdOK");
                saved = e.isUnloaded();
                if (!saved) click(&e, "CmdCancel");
            });
            click(f, "CmdEdit");
            const bool whole =
                q.outcome == testsupport::TypedQuantity::Outcome::Held && q.held == std::trunc(q.held);
            ASSERT_EQ(saved, whole) << lastBox().text.toStdString();
            if (whole)
                held = q.held;
            else if (q.outcome == testsupport::TypedQuantity::Outcome::Held)
                EXPECT_EQ(lastBox().text, sales::wholeQuantityRefusal(kProdA));
            else
                EXPECT_TRUE(q.refusedAs(lastBox().text, QStringLiteral("Quantity must be a number")))
                    << lastBox().text.toStdString();
            EXPECT_EQ(lineQuantity(), held);
            EXPECT_DOUBLE_EQ(inOrder(db(), kProdA), elsewhere + held);
        }
    }
}

// A new order's window opens as wide as its lines will need: the first line
// the clerk adds shows every column without reshaping the window.
TEST_F(OrderWindow, TheFirstLineDoesNotReshapeTheWindow) {
    auto* f = openOrder();
    showOnScreen(f);
    const int width = f->width();
    type(f, "TxtPO", "MU0001/2502/0005");
    leave(f, "TxtPO");
    type(f, "TxtSupplier", kCust);
    click(f, "CmdDetail");
    expectLineEditor(kProdA, "1500");
    click(f, "CmdAdd");
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    ASSERT_EQ(gridRows(f), 1);
    EXPECT_EQ(f->width(), width);
    auto* grid = control<QTableView>(f, "DataGrid1");
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width()) << "a column is out of sight";
    f->unloadForm();
}

TEST_F(OrderWindow, LinesWaitForTheSavedHeader) {
    auto* f = openOrder();
    const QString id = text(f, "TxtOrderID");
    type(f, "TxtPO", "PO-5");
    type(f, "TxtSupplier", kCust);
    // F2 in the number box before DETAIL: the proposed number is not an order yet.
    pressKey(f, "TxtOrderID", Qt::Key_F2);
    EXPECT_EQ(lastBox().text, sales::orderNotSavedMessage(id));
    EXPECT_EQ(lastBox().title, "Mirta Security");
    EXPECT_FALSE(windows().shownLog().contains("FrmSOrderItemDetails"));
    // Also when another user has saved an order under the proposed number meanwhile.
    db().exec("INSERT INTO SOrder (OrderID) VALUES (?)", {id});
    ui().clearBoxes();
    pressKey(f, "TxtOrderID", Qt::Key_F2);
    EXPECT_EQ(lastBox().text, sales::orderNotSavedMessage(id));
    EXPECT_FALSE(windows().shownLog().contains("FrmSOrderItemDetails"));
    db().exec("DELETE FROM SOrder");

    ui().clearBoxes();
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "CmdDetail"), "&OK");
    EXPECT_TRUE(ui().boxes().empty()) << messages().join(" | ").toStdString();
    // The header goes while the editor is open (the order was cancelled elsewhere): the
    // posting refuses the line and the editor says why.
    windows().onShow("FrmSOrderItemDetails", [&](platform::Form& e) {
        db().exec("DELETE FROM SOrder");
        type(&e, "TxtProductID", kProdA);
        type(&e, "TxtQuantity", "5");
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, "Another user removed this order meanwhile: nothing was saved.");
        EXPECT_TRUE(e.isUnloaded());
    });
    click(f, "CmdAdd");
    EXPECT_EQ(count(db(), "SOrderItem"), 0);
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdA), 0);
    // The window starts a new order under the next free number, the same one here.
    EXPECT_EQ(text(f, "CmdDetail"), "&DETAIL");
    EXPECT_EQ(text(f, "TxtOrderID"), id);
    EXPECT_EQ(text(f, "TxtPO"), "");
    // A later order under the same number starts without lines.
    type(f, "TxtPO", "PO-6");
    type(f, "TxtSupplier", kCust);
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "CmdDetail"), "&OK");
    EXPECT_EQ(gridRows(f), 0);
}

// Two clerks at two desks, each with the order window on a connection of its
// own: what one saved after the other's window read the order is never written
// over, a cancelled order never comes back, and the refused window shows the
// order as it now stands.
class TwoClerksOrders : public testsupport::TwoClerksTest {
protected:
    TwoClerksOrders() {
        seed(db());
        // The stock as its opening balance, none of it made ready for export.
        db().exec("UPDATE SProduct SET StokAwal = Quantity, QuantityTMP = Quantity");
        signInAs("sales1", "sales", "6");
        signInAs(clerkB(), "sales2", "sales", "6");
        makeOrder();
    }
    // The order both clerks work on: one line of 100 cones.
    void makeOrder() {
        sales::HeaderInput h;
        h.orderId = "SO/260115-001";
        h.proposal = true;
        h.po = "PO-1";
        h.orderDate = QDateTime(QDate(2026, 1, 15), QTime(0, 0));
        h.kdCust = kCust;
        h.divisi = "ATTN";
        id = sales::saveOrderHeader(db(), h, {"sales1", kNow.addDays(-1)}).orderId;
        sales::LineInput l;
        l.orderId = id;
        l.productId = kProdA;
        l.quantity = 100;
        l.estDeliveryDate = QDate(2026, 1, 30);
        l.po = h.po;
        line = sales::addOrderLine(db(), l).orderItemSeqId;
    }
    ~TwoClerksOrders() override { expectConsistent(); }
    void expectConsistent() {
        const auto found = datagen::checkConsistency(db());
        EXPECT_TRUE(found.empty()) << datagen::describe(found).toStdString();
    }

    // The clerk's order window, showing the order by its number typed in.
    static sales::FrmSOrderItem* orderWindow(testsupport::TestApp& clerk, const QString& number) {
        clerk.windows().showModeless(QStringLiteral("FrmSOrderItem"));
        auto* f = clerk.windows().existing<sales::FrmSOrderItem>(QStringLiteral("FrmSOrderItem"));
        type(f, "TxtOrderID", number);
        return f;
    }
    // The line editor of the clerk's next ADD or EDIT, worked by `steps`.
    static void lineEditor(testsupport::TestApp& clerk, std::function<void(platform::Form&)> steps) {
        clerk.windows().onShow("FrmSOrderItemDetails", std::move(steps));
    }
    void lowerTheLineTo(testsupport::TestApp& clerk, const QString& qty) {
        auto* b = orderWindow(clerk, id);
        click(b, "CmdDetail");
        lineEditor(clerk, [qty](platform::Form& e) {
            type(&e, "TxtQuantity", qty);
            click(&e, "CmdOK");
        });
        pressKey(b, "DataGrid1", Qt::Key_F3);
        click(b, "CmdDetail");
    }
    void cancelTheOrder(testsupport::TestApp& clerk) {
        signInAs(clerk, "admin", "admin", "0");
        auto* b = orderWindow(clerk, id);
        clerk.ui().expectMessage(platform::Answer::Yes);
        click(b, "Command1");
    }
    QVariant stored(const char* sql) { return db().value(QString::fromLatin1(sql), {id}); }
    static QString changed(const char* what) { return db::changedMeanwhileMessage(what, false); }
    static QString removed(const char* what) { return db::changedMeanwhileMessage(what, true); }

    QString id;
    qint64 line = 0;
};

// B changes the order's division and saves; A, whose window showed the order
// before, presses DETAIL to add a line.
TEST_F(TwoClerksOrders, AHeaderSavedMeanwhileIsNotWrittenOver) {
    auto* a = orderWindow(clerkA(), id);
    EXPECT_EQ(text(a, "TxtDivisi"), "ATTN");
    auto* b = orderWindow(clerkB(), id);
    type(b, "TxtDivisi", "B-DIV");
    click(b, "CmdDetail");
    click(b, "CmdDetail");

    click(a, "CmdDetail");
    EXPECT_EQ(lastBox().text, changed("this order"));
    EXPECT_EQ(stored("SELECT DivisiCode FROM SOrder WHERE OrderID = ?").toString(), "B-DIV");
    EXPECT_EQ(text(a, "TxtDivisi"), "B-DIV") << "the window shows the order as it is stored";
    EXPECT_EQ(text(a, "CmdDetail"), "&DETAIL");
    // Now A's DETAIL goes through, and the line with it.
    click(a, "CmdDetail");
    EXPECT_EQ(text(a, "CmdDetail"), "&OK");
    lineEditor(clerkA(), [](platform::Form& e) {
        type(&e, "TxtProductID", kProdB);
        type(&e, "TxtQuantity", "5");
        click(&e, "CmdOK");
    });
    pressKey(a, "DataGrid1", Qt::Key_F2);
    EXPECT_EQ(stored("SELECT COUNT(*) FROM SOrderItem WHERE OrderID = ?").toInt(), 2);
    EXPECT_EQ(stored("SELECT DivisiCode FROM SOrder WHERE OrderID = ?").toString(), "B-DIV");

    // B going in to add a line saves the header again unchanged: no alarm for A.
    click(b, "CmdDetail");
    click(b, "CmdDetail");
    click(a, "CmdDetail");
    ui().clearBoxes();
    click(a, "CmdDetail");
    EXPECT_EQ(text(a, "CmdDetail"), "&OK");
    EXPECT_TRUE(ui().boxes().empty()) << messages().join(" | ").toStdString();
    EXPECT_TRUE(messages(clerkB()).isEmpty()) << messages(clerkB()).join(" | ").toStdString();
}

// A's line editor is open; B lowers the line from 100 to 80; A changes the product.
TEST_F(TwoClerksOrders, ALineSavedMeanwhileIsNotWrittenOver) {
    auto* a = orderWindow(clerkA(), id);
    click(a, "CmdDetail");
    lineEditor(clerkA(), [&](platform::Form& e) {
        EXPECT_EQ(text(&e, "TxtQuantity"), "100");
        lowerTheLineTo(clerkB(), "80");
        type(&e, "TxtProductID", kProdC);
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, changed("this line"));
        EXPECT_FALSE(e.isUnloaded());
        EXPECT_EQ(text(&e, "TxtQuantity"), "80") << "the editor shows the line as it is stored";
        EXPECT_EQ(text(&e, "TxtProductID"), kProdA);
        EXPECT_EQ(stored("SELECT ProductID FROM SOrderItem WHERE OrderID = ?").toString(), kProdA);
        EXPECT_EQ(count(db(), "SOrderItemEdit"), 1) << "B's change only";
        // Told, A changes the product of the line as it is now.
        type(&e, "TxtProductID", kProdC);
        click(&e, "CmdOK");
        EXPECT_TRUE(e.isUnloaded());
    });
    pressKey(a, "DataGrid1", Qt::Key_F3);
    const auto l = db().query("SELECT ProductID, Quantity FROM SOrderItem");
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l.at(0, 0).toString(), kProdC);
    EXPECT_DOUBLE_EQ(l.at(0, 1).toDouble(), 80) << "B's 80 stays";
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdA), 0);
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdC), 80);
}

// B lowers the line that A's grid lists; A presses F4 on it.
TEST_F(TwoClerksOrders, ALineChangedMeanwhileIsNotRemovedUnseen) {
    auto* a = orderWindow(clerkA(), id);
    click(a, "CmdDetail");
    lowerTheLineTo(clerkB(), "80");
    pressKey(a, "DataGrid1", Qt::Key_F4);
    EXPECT_EQ(lastBox().text, changed("this line")) << "asked nothing: the line is not the one listed";
    EXPECT_EQ(count(db(), "SOrderItem"), 1);
    EXPECT_EQ(control<QAbstractItemView>(a, "DataGrid1")->model()->index(0, 3).data().toDouble(), 80);
    ui().expectMessage(platform::Answer::Yes);
    pressKey(a, "DataGrid1", Qt::Key_F4);
    EXPECT_EQ(lastBox().text, "Are you sure ?");
    EXPECT_EQ(count(db(), "SOrderItem"), 0);
    EXPECT_DOUBLE_EQ(inOrder(db(), kProdA), 0);
}

// B cancels the order A has open; A then goes on with it, at each step A may be in.
TEST_F(TwoClerksOrders, ACancelledOrderNeverComesBack) {
    using Window = sales::FrmSOrderItem;
    const auto bCancels = [this] { cancelTheOrder(clerkB()); };
    struct Case {
        const char* what;
        std::function<void(Window*)> steps; // A's, with B's cancel among them
    };
    const Case cases[] = {
        {"A presses DETAIL",
         [&](Window* a) {
             bCancels();
             click(a, "CmdDetail");
         }},
        {"A presses F2 in the lines",
         [&](Window* a) {
             click(a, "CmdDetail");
             bCancels();
             pressKey(a, "DataGrid1", Qt::Key_F2);
             EXPECT_FALSE(windows().shownLog().contains("FrmSOrderItemDetails"));
         }},
        {"A adds a line in the editor",
         [&](Window* a) {
             click(a, "CmdDetail");
             lineEditor(clerkA(), [&](platform::Form& e) {
                 bCancels();
                 type(&e, "TxtProductID", kProdB);
                 type(&e, "TxtQuantity", "5");
                 click(&e, "CmdOK");
                 EXPECT_TRUE(e.isUnloaded());
             });
             click(a, "CmdAdd");
         }},
        {"A cancels too",
         [&](Window* a) {
             bCancels();
             signInAs("admin", "admin", "0");
             ui().expectMessage(platform::Answer::Yes);
             click(a, "Command1");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = orderWindow(clerkA(), id);
        ui().clearBoxes();
        c.steps(a);
        EXPECT_EQ(lastBox().text, removed("this order"));
        EXPECT_EQ(count(db(), "SOrder"), 0) << "not made again under its cancelled number";
        EXPECT_EQ(count(db(), "SOrderItem"), 0);
        EXPECT_EQ(count(db(), "SOrderCancel"), 1) << "cancelled once";
        EXPECT_DOUBLE_EQ(inOrder(db(), kProdB), 0);
        // A new order, under the next free number (the cancelled one is the day's last).
        EXPECT_EQ(text(a, "CmdDetail"), "&DETAIL");
        EXPECT_EQ(text(a, "TxtOrderID"), "SO/260115-001");
        EXPECT_EQ(text(a, "TxtPO"), "");
        expectConsistent();
        a->unloadForm();
        clerkB().windows().existing("FrmSOrderItem")->unloadForm();
        db().exec("DELETE FROM SOrderCancel");
        signInAs("sales1", "sales", "6");
        makeOrder();
    }
}

// B cancels the order A has in its lines, and a new order of B's takes the free
// number; A's next line goes to neither.
TEST_F(TwoClerksOrders, ANumberGivenAgainGetsNoLineOfTheOrderCancelled) {
    auto* a = orderWindow(clerkA(), id);
    click(a, "CmdDetail");
    cancelTheOrder(clerkB());
    auto* b = clerkB().windows().existing<sales::FrmSOrderItem>("FrmSOrderItem");
    click(b, "CmdBrowseOrder");
    EXPECT_EQ(text(b, "TxtOrderID"), id);
    type(b, "TxtPO", "PO-NEW");
    type(b, "TxtSupplier", kCust);
    click(b, "CmdDetail");
    EXPECT_EQ(stored("SELECT PO FROM SOrder WHERE OrderID = ?").toString(), "PO-NEW");

    pressKey(a, "DataGrid1", Qt::Key_F2);
    EXPECT_EQ(lastBox().text, changed("this order"));
    EXPECT_FALSE(windows().shownLog().contains("FrmSOrderItemDetails"));
    EXPECT_EQ(text(a, "TxtPO"), "PO-NEW") << "the window shows the order now under the number";
    EXPECT_EQ(count(db(), "SOrderItem"), 0);
}

// Another user's posting holds the order and keeps it (a session left open in a
// transaction): B's DETAIL gives up after B's wait for a lock, saves nothing and
// says so, and the window stays as it was; once the order is free, whether the
// holder saved or not, B's DETAIL goes through.
TEST_F(TwoClerksOrders, ADetailOnAnOrderAnotherUserHoldsEndsWithTheMessage) {
    clerkB().db().setLockWait(300);
    auto* b = orderWindow(clerkB(), id);
    type(b, "TxtDivisi", "B-DIV");
    for (const bool commits : {false, true}) {
        SCOPED_TRACE(commits ? "the holder commits" : "the holder rolls back");
        {
            db::Transaction hold(db());
            db().query(db().isPostgreSQL() ? "SELECT OrderID FROM SOrder WHERE OrderID = ? FOR UPDATE"
                                           : "SELECT OrderID FROM SOrder WHERE OrderID = ?",
                       {id});
            clerkB().ui().clearBoxes();
            click(b, "CmdDetail");
            EXPECT_EQ(messages(clerkB()), QStringList{db::heldMessage("this order")});
            EXPECT_EQ(text(b, "CmdDetail"), "&DETAIL");
            EXPECT_EQ(text(b, "TxtDivisi"), "B-DIV") << "what B typed stays";
            if (commits) hold.commit();
        }
        EXPECT_EQ(stored("SELECT DivisiCode FROM SOrder WHERE OrderID = ?").toString(), "ATTN");
        expectConsistent();
    }
    clerkB().ui().clearBoxes();
    click(b, "CmdDetail");
    EXPECT_EQ(text(b, "CmdDetail"), "&OK");
    EXPECT_TRUE(messages(clerkB()).isEmpty()) << messages(clerkB()).join(" | ").toStdString();
    EXPECT_EQ(stored("SELECT DivisiCode FROM SOrder WHERE OrderID = ?").toString(), "B-DIV");
}

// B changes the division of the order A is about to cancel.
TEST_F(TwoClerksOrders, AnOrderChangedMeanwhileIsNotCancelledUnseen) {
    signInAs("admin", "admin", "0");
    auto* a = orderWindow(clerkA(), id);
    auto* b = orderWindow(clerkB(), id);
    type(b, "TxtDivisi", "B-DIV");
    click(b, "CmdDetail");
    click(b, "CmdDetail");
    ui().expectMessage(platform::Answer::Yes);
    click(a, "Command1");
    EXPECT_EQ(lastBox().text, changed("this order"));
    EXPECT_EQ(count(db(), "SOrder"), 1);
    EXPECT_EQ(count(db(), "SOrderItem"), 1);
    EXPECT_EQ(count(db(), "SOrderCancel"), 0);
    EXPECT_EQ(text(a, "TxtDivisi"), "B-DIV");
    ui().expectMessage(platform::Answer::Yes);
    click(a, "Command1");
    EXPECT_EQ(count(db(), "SOrder"), 0);
    EXPECT_EQ(count(db(), "SOrderCancel"), 1);
}

} // namespace
