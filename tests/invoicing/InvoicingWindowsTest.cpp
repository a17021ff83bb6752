// The invoicing side windows worked as a user works them: an "S" D.O from a
// picked PO, an order of the second screen with a line, the comparison of a
// D.O with its invoice, the budget, the check form and the start-date repair.
#include "AppTest.h"
#include "Consistency.h"
#include "OrdersFixture.h"
#include "WindowChecks.h"
#include "db/Money.h"
#include "invoicing/FrmInvoiceCek.h"
#include "invoicing/SDeliveryOrders.h"
#include "sales/TmpDb.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

using namespace invoicingtest;
using platform::Answer;

namespace {

// Long enough to show a caption that is too narrow: the tests that store this name measure the
// labels and the window shape with it in place.
const QString kLongCompany = QStringLiteral("PT LESTARI GEMILANG BERSAMA TEXTILE INDONESIA");

// How far the control stands after what comes before it in its row: after a
// caption's text, or after a box.
int roomBefore(QWidget* w, QWidget* before, QWidget* after) {
    // The end of the earlier control is its right edge in the window's own coordinates, which is
    // right for a box. A label can be drawn wider than its words, so for a label the end is its
    // left edge plus the width its text asks for. The result is in pixels and goes negative when
    // the later control starts before that end.
    int end = before->mapTo(w, QPoint(before->width(), 0)).x();
    if (auto* l = qobject_cast<QLabel*>(before)) end = l->mapTo(w, QPoint(0, 0)).x() + l->sizeHint().width();
    return after->mapTo(w, QPoint(0, 0)).x() - end;
}

// The label shows its whole text where it draws it.
void expectWhole(QLabel* l) {
    // The contents rectangle leaves out the frame and margins, so this is the room the text really
    // gets. The advance is measured for one line; a text that fits to the pixel passes.
    EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
        << l->objectName().toStdString() << " shows \"" << l->text().toStdString() << "\" in "
        << l->contentsRect().width() << " px";
}

// Every test starts from a fresh fixture: fixed clock, signed-in clerk, the seeded order and one
// more product. The helpers read the grid and labels by control name, so a renamed control shows
// up here first.
class InvoicingWindows : public testsupport::AppTest {
protected:
    InvoicingWindows() {
        // The clock is set before anything else because the numbers and dates the windows propose
        // come from it: the order number SB/260305-001 and the shown date 05-03-26 both rest on
        // kNow.
        clock().setNow(kNow);
        signInAs("kasir", "sales", "6");
        ids = seed(db());
        // A product outside the seeded order, with 300 in stock. The line editor test needs both
        // values: 300 is what TxtReady must show, and 996 is the colour that opens the note.
        addProduct(db(), "PRD00001", 300, "996");
    }
    void pickPoWith(const QString& po) {
        // This only registers the steps; they run when the browser window opens, so the call must
        // come before the click that opens it. The PO is captured by value because the steps
        // outlive this function. When no row holds the PO, OK is still clicked on whatever the
        // list has selected.
        windows().onShow("FrmBrowsePO", [po](platform::Form& p) {
            auto* grid = control<QAbstractItemView>(&p, "DataGrid1");
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == po) pickRow(&p, "DataGrid1", r);
            click(&p, "CmdOk");
        });
    }
    QAbstractItemView* grid(QObject* w) { return control<QAbstractItemView>(w, "DataGrid1"); }
    QString cell(QObject* w, int row, int col) { return grid(w)->model()->index(row, col).data().toString(); }
    QString label(QObject* w, const char* name) { return control<QLabel>(w, name)->text(); }
    // Writes the invoice row directly, without the invoice screen. One date fills both the invoice
    // date and the D.O date column, and the customer is kCust in every case. Valuta "1" is the
    // default; tests that need a USD invoice pass "2".
    void addInvoice(const QString& no, const QString& doNo, const QDateTime& date, const QString& total,
                    const QString& pajak = "N", const QString& valuta = "1") {
        db().exec(
            "INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, TglFaktur, TglSrtJln, Total, CustID, Valuta, "
            "PajakBM, Faktur) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 'Y')",
            {no, doNo, date, date, total, kCust, valuta, pajak});
    }

    // The keys (OrderItemSeqID) of the seeded order's lines, in the order they were seeded; ids[0]
    // is the line of product P1. Tests use them to post a D.O for chosen lines or to change one
    // line behind a window's back.
    std::vector<qint64> ids;
};

// The S D.O window shows the PO's customer whole under the PO and keeps its
// shape as the PO is picked; the date stands beside its caption and each
// "..." beside its box.
TEST_F(InvoicingWindows, SDeliveryOrderShowsTheCustomerWholeUnderThePo) {
    db().exec("UPDATE SPartyDetail SET Perusahaan = ? WHERE KD_Cust = ?", {kLongCompany, kCust});
    auto* w = open("FrmSorderDeliveryInv");
    ASSERT_NE(w, nullptr);
    showOnScreen(w);
    // The shape is taken once the window is on screen but before a PO is picked, so the later
    // comparison is against the empty window.
    const testsupport::WindowShape opened = testsupport::shapeOf(*w);
    pickPoWith(kPo);
    click(w, "Command2");
    // Pending layout and paint events have to run first; otherwise the widths measured below could
    // still be those from before the long name arrived.
    QCoreApplication::processEvents();
    EXPECT_EQ(label(w, "LblNama"), kLongCompany);
    expectWhole(control<QLabel>(w, "LblNama"));
    expectWhole(control<QLabel>(w, "LblKota"));
    const QStringList moved = testsupport::shapeChangedBy(QStringLiteral("the PO picked"), opened, *w);
    EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();
    // Up to 12 pixels counts as standing beside: the first check measures from the end of the
    // caption's text, the next two from the right edge of the box.
    EXPECT_LE(roomBefore(w, control(w, "Label2"), control(w, "DTPicker1")), 12) << "\"Date\" and its box";
    EXPECT_LE(roomBefore(w, control(w, "TxtNomor"), control(w, "Command1")), 12);
    EXPECT_LE(roomBefore(w, control(w, "TxtDelivery"), control(w, "Command2")), 12);
}

TEST_F(InvoicingWindows, SDeliveryOrderFromThePickedPo) {
    auto* w = open("FrmSorderDeliveryInv");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Order Delivery");
    EXPECT_EQ(text(w, "TxtNomor"), "S0000001");
    // The picker's steps are registered first, since the click on Command2 is what opens the
    // browser.
    pickPoWith(kPo);
    click(w, "Command2");
    EXPECT_EQ(label(w, "LblNama"), "PT Benang Jaya");
    EXPECT_EQ(label(w, "LblKota"), "Bandung");
    // The same PO gives three lines here and two when it is typed and confirmed with Enter; the
    // difference is P2, which has a stock of 0.
    ASSERT_EQ(grid(w)->model()->rowCount(), 3) << "the picker lists lines without stock too";
    EXPECT_EQ(grid(w)->model()->headerData(6, Qt::Horizontal).toString(), "Terkirim ");
    EXPECT_EQ(cell(w, 0, 4), "100") << "the open quantity to deliver";

    // F5: nonsense and 0 change nothing, a fraction and above the order are refused, 30 is taken.
    pickRow(w, "DataGrid1", 0);
    // Each F5 uses up one queued answer, so the answer is queued before the key is pressed. The
    // quantity is not read inside the loop; the check for 100 after the next refusal covers all
    // three of these inputs as well.
    for (const char* ignored : {"abc", "0", "-3"}) {
        ui().expectInput(QString::fromLatin1(ignored));
        pressKey(w, "DataGrid1", Qt::Key_F5);
    }
    ui().expectInput(QStringLiteral("2.5"));
    pressKey(w, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(lastBox().text, "Quantity must be a whole number above 0 (the line of product P1).");
    EXPECT_EQ(cell(w, 0, 4), "100");
    ui().expectInput(std::nullopt);
    pressKey(w, "DataGrid1", Qt::Key_F5);
    // The line has 100 open, so 101 is the smallest whole number that must be refused.
    ui().expectInput(QStringLiteral("101"));
    pressKey(w, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(lastBox().text, "Data Melebihi Quantity Yang Di Pesan ");
    ui().expectInput(QStringLiteral("30"));
    pressKey(w, "DataGrid1", Qt::Key_F5);
    // The boxes are kept in the order they appeared, prompts included, so entry 0 is the prompt of
    // the very first F5 above.
    EXPECT_EQ(ui().boxes().at(0).text, "Masukkan Jumlah Kirim");
    EXPECT_EQ(cell(w, 0, 4), "30");
    // F6 takes P2 out for this window only.
    pickRow(w, "DataGrid1", 1);
    pressKey(w, "DataGrid1", Qt::Key_F6);
    // Three lines were listed, so two remain, P1 and P3. The removal lives in the grid alone until
    // Save.
    ASSERT_EQ(grid(w)->model()->rowCount(), 2);
    EXPECT_EQ(count(db(), "SDeliverable"), 0);

    // A number typed over the proposal that exists already is refused; the box
    // then holds the next free number, selected for the clerk to keep or type over.
    db().exec("INSERT INTO SOrderDeliverable (DeliverableID) VALUES ('S0000005')");
    // The window proposed S0000001 when it opened, and the row for S0000005 was stored after that,
    // so the clash can only be found at the time of saving.
    type(w, "TxtNomor", "S0000005");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Deliver.No S0000005 ID already Exist");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    // The highest stored number is now S0000005, so the next free one is S0000006, not the
    // S0000001 proposed at the start.
    EXPECT_EQ(control<QLineEdit>(w, "TxtNomor")->selectedText(), "S0000006");
    // The refused save must leave no lines behind, or the retry under the next number would store
    // them a second time.
    EXPECT_EQ(count(db(), "SOrderDeliveryDetail"), 0);

    type(w, "TxtNomor", "S0000006");
    click(w, "CmdSave");
    EXPECT_TRUE(w->isUnloaded()) << "a saved D.O closes the window";
    // P1 carries the 30 typed with F5, P3 its full 60 because it was never edited, and P2 is
    // missing because F6 took it out.
    const auto l = db().query("SELECT ProductID, Quantity FROM SOrderDeliveryDetail WHERE DeliverableID = "
                              "'S0000006' ORDER BY No");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0, 0).toString() + "=" + l.at(0, 1).toString(), "P1=30");
    EXPECT_EQ(l.at(1, 0).toString() + "=" + l.at(1, 1).toString(), "P3=60");
    // No stock moves; what the D.O took is no longer open on the domestic lines, so no longer booked.
    EXPECT_EQ(stockPicture(db()), "P1:500/70/0 P2:0/40/0 P3:200/0/0 PRD00001:300/0/0 ");
}

TEST_F(InvoicingWindows, TypedPoWithEnterListsOnlyLinesWithStock) {
    auto* w = open("FrmSorderDeliveryInv");
    type(w, "TxtDelivery", kPo);
    EXPECT_EQ(grid(w)->model()->rowCount(), 0) << "typing blanks the list";
    pressKey(w, "TxtDelivery", Qt::Key_Return);
    // P1 and P3 have stock and are listed; P2 has none and is left out on this way in.
    ASSERT_EQ(grid(w)->model()->rowCount(), 2);
    // Typing another PO after the listing: Save refuses until it is listed.
    type(w, "TxtDelivery", "PO-X");
    // The box now names a PO that was never listed. Saving here could put one PO's lines under
    // another PO's number, so the window must stay open and store no header.
    click(w, "CmdSave");
    EXPECT_FALSE(w->isUnloaded());
    EXPECT_EQ(count(db(), "SOrderDeliverable"), 0);
}

// A PO whose customer is not found shows no customer, never the previous PO's one.
TEST_F(InvoicingWindows, APoWithoutACustomerShowsNone) {
    auto* w = open("FrmSorderDeliveryInv");
    type(w, "TxtDelivery", kPo);
    pressKey(w, "TxtDelivery", Qt::Key_Return);
    EXPECT_EQ(label(w, "LblNama"), "PT Benang Jaya");
    // PO-X is not in the seeded data. It is looked up after a PO that does have a customer, so
    // labels that were merely left alone would still show the old name and fail the checks.
    type(w, "TxtDelivery", "PO-X");
    pressKey(w, "TxtDelivery", Qt::Key_Return);
    EXPECT_EQ(label(w, "LblNama"), "");
    EXPECT_EQ(label(w, "LblKota"), "");
    click(w, "CmdSave");
    EXPECT_EQ(count(db(), "SOrderDeliverable"), 0);
}

TEST_F(InvoicingWindows, SecondScreenOrderWithALine) {
    // Shown by the host, which activates it again when the line editor closes.
    platform::Form* w = windows().form("FrmSOrderItemInvoice");
    // Opening by hand instead of with open() lets the host manage the window, which the check on
    // the re-read lines after CmdAdd depends on.
    windows().showModeless(w);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Form sales Order");
    EXPECT_EQ(text(w, "TxtOrderID"), "SB/260305-001");
    // The frame with the line buttons stays locked until DETAIL has stored the header, because a
    // line needs an order to belong to.
    EXPECT_FALSE(control(w, "Frame1")->isEnabled());
    EXPECT_FALSE(control(w, "TxtCurrency")->isVisibleTo(w));

    click(w, "CmdDetail");
    EXPECT_EQ(lastBox().text, "You must fill Order ID and Supplier ID");
    // The single order counted is the seeded one, so the refused DETAIL stored nothing.
    EXPECT_EQ(count(db(), "SOrder"), 1);

    type(w, "TxtPO", "PO-SB1");
    type(w, "TxtSupplier", kCust);
    EXPECT_EQ(label(w, "LblKet"), "PT Benang Jaya");
    type(w, "TxtDivisi", "D1");
    // Another user saves the shown number first.
    db().exec("INSERT INTO SOrder (OrderID) VALUES ('SB/260305-001')");
    // The shown number was free when the window opened and is taken by now. DETAIL must move on to
    // the next one, 001 to 002, and tell the clerk, rather than fail or write into the other
    // user's order.
    click(w, "CmdDetail");
    EXPECT_TRUE(lastBox().text.contains("saved as SB/260305-002")) << lastBox().text.toStdString();
    EXPECT_EQ(text(w, "TxtOrderID"), "SB/260305-002");
    EXPECT_EQ(text(w, "TxtPO"), "PO-SB1") << "the header stays as typed";
    // The caption tells which state the button is in: &DETAIL stores the header and opens the
    // lines, &OK finishes the order. Several tests read it to know where the screen stands.
    EXPECT_EQ(control<QAbstractButton>(w, "CmdDetail")->text(), "&OK");
    EXPECT_TRUE(control(w, "Frame1")->isEnabled());

    // Filled by steps nested two windows deep and compared after they have closed. The steps
    // capture by reference, which holds because they run during the click on CmdAdd, while these
    // locals are still alive.
    qint64 drawn = 0;
    windows().onShow("FrmSOrderItemDetailsInv", [&](platform::Form& e) {
        EXPECT_EQ(e.windowTitle(), "Order Item Details");
        EXPECT_TRUE(control<QLineEdit>(&e, "TxtUnitPrice")->isReadOnly());
        type(&e, "TxtProductID", "NOPE0001");
        EXPECT_EQ(lastBox().text, "Product Not Found, You Must Entry Product First");
        EXPECT_EQ(lastBox().title, "Kestrova");
        EXPECT_FALSE(control(&e, "CmdOK")->isEnabled());
        type(&e, "TxtProductID", "PRD00001");
        EXPECT_TRUE(control(&e, "CmdOK")->isEnabled());
        EXPECT_EQ(text(&e, "TxtReady"), "300");
        EXPECT_TRUE(control(&e, "TxtNote")->isEnabled()) << "colour 996 opens the note";
        // With a product but no quantity OK is refused and the editor stays open, which is why the
        // steps can go on in the same window.
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, "Quantity Atau Tanggal harus diisi");
        // Registered from inside the editor's steps, just before the click on CmdFeature that
        // opens this second window.
        windows().onShow("FrmSProductFeature", [&](platform::Form& f) {
            drawn = f.property("StrProductFeatureID").toLongLong();
            EXPECT_EQ(f.property("StrProductID").toString(), "PRD00001");
        });
        click(&e, "CmdFeature");
        type(&e, "TxtQuantity", "12");
        click(&e, "CmdOK");
    });
    click(w, "CmdAdd");
    ASSERT_EQ(grid(w)->model()->rowCount(), 1) << "the screen re-reads its lines when it is active again";
    // Without this the next check could pass for nothing: had the feature window never opened,
    // drawn would be 0, and an empty key in the database also reads as 0.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(
        db().value("SELECT ProductFeatureId FROM SOrderItem WHERE OrderID = 'SB/260305-002'").toLongLong(),
        drawn)
        << "the key drawn at FEATURE is the line's";
    EXPECT_EQ(label(w, "LblTotal"), "0");

    // The line goes, then OK drops the header that has no line left.
    ui().expectMessage(Answer::Yes);
    click(w, "CmdRemove");
    EXPECT_EQ(lastBox().text, "Are you sure ?");
    // The three lines left are those of the seeded order; only the new line went.
    EXPECT_EQ(count(db(), "SOrderItem"), 3);
    // The button reads &OK at this point, so this click finishes the order instead of opening it.
    // The header just stored has no line and must not stay behind as an empty order.
    click(w, "CmdDetail");
    EXPECT_FALSE(db().value("SELECT 1 FROM SOrder WHERE OrderID = 'SB/260305-002'").isValid());
    EXPECT_EQ(control<QAbstractButton>(w, "CmdDetail")->text(), "&DETAIL");
}

// F9 on the second screen prints the order form from this run's print job,
// filled with the order's lines when the request goes out and emptied after.
TEST_F(InvoicingWindows, SecondScreenF9PrintsTheOrderFormFromItsOwnJob) {
    auto* w = open("FrmSOrderItemInvoice");
    type(w, "TxtOrderID", "SO/260223-001");
    ASSERT_EQ(grid(w)->model()->rowCount(), 3);
    // Starts at -1 so that a hook that never ran can be told from a job that was empty when the
    // form was printed.
    int queued = -1;
    // The failure hook is used as a window in time: it runs as the request goes out, after the job
    // has been filled and before it is emptied. It counts the rows there, and returning false lets
    // the print succeed.
    reports().failWhen = [&](const report::ReportRequest&) {
        queued = sales::openTmpDb(ctx().folder)
                     ->value("SELECT COUNT(*) FROM SalesOrder WHERE RunKey = ?", {ctx().runKey})
                     .toInt();
        return false;
    };
    pressKey(w, "TxtOrderID", Qt::Key_F9);
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\SalesOrder.rpt");
    EXPECT_EQ(queued, 3) << "the order's lines in the job as the form is printed";
    // The same count again once the key press has returned. It is limited to this run's key, so
    // rows of another run would neither hide a leftover nor cause a failure.
    EXPECT_EQ(sales::openTmpDb(ctx().folder)
                  ->value("SELECT COUNT(*) FROM SalesOrder WHERE RunKey = ?", {ctx().runKey})
                  .toInt(),
              0);
}

// The second screen and the order window add an order's lines up one way: the
// same total, and a stored price past the range of an amount told alike, with
// no total shown, on either engine.
TEST_F(InvoicingWindows, BothOrderScreensAddUpTheLinesAlike) {
    // The first price adds up normally. The second is 2 to the power 63 divided by 10000, one
    // ten-thousandth above 922337203685477.5807, the largest figure with four decimals that a
    // signed 64-bit integer can carry.
    for (const char* price : {"12.5", "922337203685477.5808"}) {
        SCOPED_TRACE(price);
        // The price goes into the statement as written digits rather than as a bound number, so no
        // conversion to a double can round it on the way.
        db().exec(QStringLiteral("UPDATE SOrderItem SET UnitPrice = %1 WHERE OrderID = 'SO/260223-001'")
                      .arg(price));
        QStringList totals, told;
        for (const char* window : {"FrmSOrderItemInvoice", "FrmSOrderItem"}) {
            // Emptied for each window, so that messages() holds only what this one said and the
            // two can be compared word for word.
            ui().clearBoxes();
            auto* w = open(QLatin1String(window));
            type(w, "TxtOrderID", "SO/260223-001");
            ASSERT_EQ(grid(w)->model()->rowCount(), 3) << window;
            totals << label(w, "LblTotal");
            told << messages().join('\n');
            w->forceUnload();
        }
        EXPECT_EQ(totals[0], totals[1]);
        EXPECT_EQ(told[0], told[1]);
        // Agreement alone is not enough, as two blank totals would agree too. The normal price
        // must therefore give a total and no message, and the oversized one a message and no
        // total.
        if (QLatin1String(price) == QLatin1String("12.5")) {
            EXPECT_NE(totals[0], "");
            EXPECT_EQ(told[0], "");
        } else {
            EXPECT_EQ(totals[0], "");
            EXPECT_TRUE(told[0].contains("an amount runs from")) << told[0].toStdString();
        }
    }
}

TEST_F(InvoicingWindows, SecondScreenLooksUpOrdersAndFlagsUsedPos) {
    auto* w = open("FrmSOrderItemInvoice");
    type(w, "TxtOrderID", "SO/260223-001");
    ASSERT_EQ(grid(w)->model()->rowCount(), 3) << "a domestic order is shown like one of this screen";
    EXPECT_EQ(text(w, "TxtPO"), kPo);
    EXPECT_EQ(text(w, "TxtSupplier"), kCust);
    EXPECT_EQ(text(w, "TxtDivisi"), "A1");
    EXPECT_EQ(label(w, "LblTotal"), "0");
    // Its own PO is not "in use" for the order itself.
    leaveByTab(w, "TxtPO");
    // Leaving the PO box starts the check for a PO already in use. The PO is stored under this
    // very order, so the check has to leave the order itself out or no stored order could be
    // opened for change.
    EXPECT_TRUE(control(w, "CmdDetail")->isEnabled());

    click(w, "CmdBrowseOrder");
    // The screen is back on a new order: the next free number and no lines. The same PO that was
    // accepted a moment ago now belongs to a different order and must be refused.
    EXPECT_EQ(text(w, "TxtOrderID"), "SB/260305-001");
    EXPECT_EQ(grid(w)->model()->rowCount(), 0);
    type(w, "TxtPO", kPo);
    leaveByTab(w, "TxtPO");
    EXPECT_EQ(lastBox().text, "Po Number Is Already Exists");
    // The locked button is what enforces the rule; the message alone would still let the clerk
    // store the header.
    EXPECT_FALSE(control(w, "CmdDetail")->isEnabled());

    // Cancel Order refuses what D.O delivered; with nothing stored it says so.
    ui().expectMessage(Answer::Yes);
    click(w, "Command1");
    EXPECT_EQ(lastBox().text, "Data Tidak Ada");
}

// A domestic order on the second screen: the line editor shows and keeps the
// stored quantity, and EDIT, DELETE and Cancel Order keep the lines' booking.
TEST_F(InvoicingWindows, SecondScreenKeepsDomesticQuantitiesAndBookings) {
    // Reads the quantity booked for a product. The test compares it after every step, because the
    // booking lives on the product and must follow each change of the line.
    const auto inOrder = [&](const char* p) {
        return num(db(), "SELECT QuantityInOrder FROM SProduct WHERE ProductID = ?", {QString(p)});
    };
    // The line and its product's booking are changed together, so the two agree at the start.
    // Seven digits are chosen because a format with six significant digits would show 1.23457e+06
    // and, once saved, lose the last figure.
    db().exec("UPDATE SOrderItem SET Quantity = 1234567 WHERE OrderItemSeqID = ?", {ids[0]});
    db().exec("UPDATE SProduct SET QuantityInOrder = 1234567 WHERE ProductID = 'P1'");
    platform::Form* w = windows().form("FrmSOrderItemInvoice");
    windows().showModeless(w);
    type(w, "TxtOrderID", "SO/260223-001");
    click(w, "CmdDetail");
    ASSERT_TRUE(control(w, "Frame1")->isEnabled());
    ASSERT_EQ(grid(w)->model()->rowCount(), 3);

    // Edits one row through the line editor: checks the quantity it opens with, types a new one
    // unless typed is empty, and clicks OK. An empty text therefore means OK on an untouched line.
    const auto edit = [&](int row, const QString& shown, const QString& typed) {
        windows().onShow("FrmSOrderItemDetailsInv", [&](platform::Form& e) {
            EXPECT_EQ(text(&e, "TxtQuantity"), shown);
            if (!typed.isEmpty()) type(&e, "TxtQuantity", typed);
            click(&e, "CmdOK");
            // A refused OK leaves the editor open, so it is closed here; otherwise the click on
            // CmdEdit would not come to an end.
            if (!e.isUnloaded()) click(&e, "CmdCancel");
        });
        pickRow(w, "DataGrid1", row);
        click(w, "CmdEdit");
    };
    edit(0, "1234567", {});
    EXPECT_EQ(num(db(), "SELECT Quantity FROM SOrderItem WHERE OrderItemSeqID = ?", {ids[0]}), 1234567);
    EXPECT_EQ(inOrder("P1"), 1234567);

    db().exec("UPDATE SOrderItem SET Quantity = 12345.67 WHERE OrderItemSeqID = ?", {ids[0]});
    db().exec("UPDATE SProduct SET QuantityInOrder = 12345.67 WHERE ProductID = 'P1'");
    // OK on an untouched fraction is refused like a typed one, and the stored 12345.67 must come
    // through neither rounded nor cut.
    edit(0, "12345.67", {});
    EXPECT_EQ(lastBox().text, "Quantity must be a whole number above 0 (the line of product P1).");
    EXPECT_EQ(num(db(), "SELECT Quantity FROM SOrderItem WHERE OrderItemSeqID = ?", {ids[0]}), 12345.67);
    edit(0, "12345.67", "100");
    // The booking goes 12345.67 - 12345.67 + 100 = 100. It is compared with a small tolerance
    // because 12345.67 has no exact binary form.
    EXPECT_NEAR(inOrder("P1"), 100, 1e-6) << "EDIT moves the line's booking from what it was to what it is";
    edit(2, "60", "75");
    // P3 was booked for 60, so the edit gives 60 - 60 + 75 = 75. Adding the new quantity without
    // taking off the old would give 135.
    EXPECT_EQ(inOrder("P3"), 75);

    ui().expectMessage(Answer::Yes);
    pickRow(w, "DataGrid1", 2);
    click(w, "CmdRemove");
    // The 75 booked by the edit is released in full, not the 60 the line began with.
    EXPECT_EQ(inOrder("P3"), 0) << "DELETE";
    ui().expectMessage(Answer::Yes);
    click(w, "Command1");
    // Cancel Order takes the two lines still there, and the 40 booked for P2 must go with them
    // although that line was never edited.
    EXPECT_EQ(count(db(), "SOrderItem"), 0);
    EXPECT_EQ(inOrder("P2"), 0) << "Cancel Order";
}

class CompareWindows : public InvoicingWindows {
protected:
    // Runs after the base fixture has seeded the order, since it needs the line keys. It posts one
    // D.O with 40 and 12 pieces and one invoice for it. The invoice is dated the day after the
    // D.O, which is what brings up the message about differing dates.
    CompareWindows() {
        invoicing::postSDeliveryOrder(db(),
                                      {"S0000001", kPo, kCust, kNow, kNow, {{ids[0], 40}, {ids[2], 12}}});
        addInvoice("2600000001", "S0000001", QDateTime(kNow.date().addDays(1), QTime(0, 0)), "1250.5");
    }
};

TEST_F(CompareWindows, ComparesAndRecordsOnce) {
    auto* w = open("Frm_Compare_SJ_Inv");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "Compare Sj & Invoice");
    // Opened the plain way, the window goes by the D.O number and the invoice box only shows what
    // was found. In check mode it is the other way round.
    EXPECT_FALSE(control(w, "Txt_InvNum")->isEnabled());
    type(w, "Txt_Deliver", "S0000001");
    EXPECT_EQ(text(w, "Txt_Cust"), "PT Benang Jaya");
    EXPECT_EQ(text(w, "Txt_PO"), kPo);
    EXPECT_EQ(text(w, "Txt_InvNum"), "2600000001");
    EXPECT_EQ(text(w, "Txt_Dpp"), "1250.5");
    EXPECT_EQ(text(w, "Txt_Valuta"), "1");
    EXPECT_EQ(grid(w)->model()->columnCount(), 3);
    EXPECT_EQ(label(w, "Label12"), "Input SO(User Entry) : SALES1");

    click(w, "TarveloButton2");
    EXPECT_EQ(lastBox().text, "Remark must be filled !");
    EXPECT_EQ(count(db(), "Compare_SjToInv"), 0);
    // The remark is stored as a number, not as its text: the second entry, index 1, is stored as
    // 2.
    control<QComboBox>(w, "Combo1")->setCurrentIndex(1);
    click(w, "TarveloButton2");
    EXPECT_EQ(text(w, "Txt_Deliver"), "");
    const auto r = db().query("SELECT DelNum, InvNum, DPP, Remark, DelDate FROM Compare_SjToInv");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 1).toString(), "2600000001");
    EXPECT_EQ(r.at(0, 3).toString(), "2");
    // The stored date must keep its time of day. Built from the text in the window, it would come
    // back without the time or depend on the date format.
    EXPECT_EQ(r.at(0, 4).toDateTime(), kNow) << "the date as a value, not as shown";

    ui().expectMessage(Answer::No);
    type(w, "Txt_Deliver", "S0000001");
    EXPECT_EQ(lastBox().text, "D.O already in compare, continue ....?");
    EXPECT_EQ(text(w, "Txt_Cust"), "") << "No keeps the window as it was";
    ui().expectMessage(Answer::Yes);
    // The number is still in the box after the answer No, so Enter repeats the lookup and the
    // question.
    pressKey(w, "Txt_Deliver", Qt::Key_Return);
    click(w, "TarveloButton2");
    // Yes to the question only shows the D.O again; a second save is refused separately, so the
    // table keeps one row per comparison.
    EXPECT_EQ(lastBox().text, "Sory, to avoid mistake, then the data cannot be save 2 times...");
    EXPECT_EQ(count(db(), "Compare_SjToInv"), 1);

    click(w, "TarveloButton3");
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\Compare_SJ_INV.rpt");
    EXPECT_EQ(reports().requests[0].selectionFormula, "");
}

// Opened as the invoice screen's check, the window shows a long customer name,
// the dates with their times and what the order was entered with whole.
TEST_F(CompareWindows, TheCheckShowsTheCustomersNameAndTheDatesWhole) {
    // No WHERE clause: every party gets the long name, so the test does not depend on which
    // customer the order carries.
    db().exec("UPDATE SPartyDetail SET Perusahaan = ?",
              {QStringLiteral("PT ABADI PERKASA GARMINDO TEXTILE INDUSTRY")});
    auto* w = open("Frm_Compare_SJ_Inv");
    ASSERT_NE(w, nullptr);
    // The caption selects check mode, so it is set before the window is activated and shown.
    w->presetCaption(QStringLiteral("Check Invoice ..."));
    w->activate();
    w->show();
    QCoreApplication::processEvents();
    type(w, "Txt_InvNum", "2600000001"); // the check looks the invoice up by its number
    QCoreApplication::processEvents();
    EXPECT_EQ(text(w, "Txt_Cust"), "PT ABADI PERKASA GARMINDO TEXTILE INDUSTRY");
    EXPECT_FALSE(text(w, "Txt_DoDate").isEmpty());
    EXPECT_TRUE(label(w, "Label10").contains("PT ABADI PERKASA GARMINDO"))
        << label(w, "Label10").toStdString();
    // Looks over the whole window for texts that do not fit, so the dates and captions are covered
    // without being named one by one.
    const QStringList cut = testsupport::textFaults(*w);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

// Both comparison windows show what the order was entered with whole, for a
// long company, and keep their shape through GO; the PO box stands right after
// its column of captions.
TEST_F(CompareWindows, BothShowTheOrderWholeAndThePoBesideItsCaptions) {
    db().exec("UPDATE SPartyDetail SET Perusahaan = ?", {kLongCompany});
    for (const char* name : {"Frm_Compare_SJ_Inv", "Frm_Cmpr_SJ_InvForAdmin"}) {
        SCOPED_TRACE(name);
        auto* w = open(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        showOnScreen(w);
        const testsupport::WindowShape opened = testsupport::shapeOf(*w);
        type(w, "Txt_Deliver", "S0000001");
        QCoreApplication::processEvents();
        // An assertion, because the measurements below say nothing if the lookup failed and the
        // labels are still empty.
        ASSERT_EQ(text(w, "Txt_PO"), kPo);
        EXPECT_EQ(label(w, "Label10"), "Input SO(KD_Cust) : " + kCust + "/" + kLongCompany);
        for (const char* info : {"Label10", "Label11", "Label12"})
            expectWhole(control<QLabel>(w, info));
        const QStringList cut = testsupport::textFaults(*w);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        const QStringList moved = testsupport::shapeChangedBy(QStringLiteral("GO"), opened, *w);
        EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();

        // The captions of the boxes stand in one column; the PO box right after it.
        QLabel* po = nullptr;
        // Widest text among the captions in the PO's column. The box has to clear the longest
        // caption, not the short word PO, so the gap is measured from there.
        int captions = 0;
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->text() == QLatin1String("PO")) po = l;
        ASSERT_NE(po, nullptr);
        // x() counts from the parent widget and the search reaches every level of the window, so
        // only labels with the same parent as PO can be compared by it. Hidden labels take no room
        // in the column and are left out.
        for (QLabel* l : w->findChildren<QLabel*>())
            if (l->parentWidget() == po->parentWidget() && l->isVisible() && l->x() == po->x())
                captions = std::max(captions, l->sizeHint().width());
        auto* box = control(w, "Txt_PO");
        EXPECT_LE(box->x() - (po->x() + captions), 12) << "\"PO\" and its box";
        w->forceUnload();
    }
}

TEST_F(CompareWindows, AdministratorFindsTheDeliveryOrderByInvoiceNumber) {
    auto* w = open("Frm_Cmpr_SJ_InvForAdmin");
    type(w, "Txt_InvNum", "2600000009");
    EXPECT_EQ(lastBox().text, "Invoice number not found  ...");
    // The message about the unknown number is cleared, because the full list of messages is
    // compared after the next lookup.
    ui().clearBoxes();
    type(w, "Txt_InvNum", "2600000001");
    EXPECT_EQ(text(w, "Txt_Deliver"), "S0000001");
    EXPECT_EQ(text(w, "Txt_DoDate"), "05-03-26");
    // The D.O's quantities added up: 40 + 12 = 52.
    EXPECT_EQ(label(w, "Label13"), "52");
    QStringList shown = messages();
    // Comparing the whole list also proves that this warning came once and that nothing else was
    // said.
    EXPECT_EQ(shown, QStringList{"D.O date different from Date of Invoice..."});
    control<QComboBox>(w, "Combo1")->setCurrentIndex(0);
    control<QPlainTextEdit>(w, "Txt_Reason")->setPlainText("harga beda");
    click(w, "TarveloButton2");
    EXPECT_EQ(db().value("SELECT Reason FROM Compare_SjToInv").toString(), "harga beda");
}

// The lines' sum is a plain number with every digit: no exponent, nothing rounded off.
TEST_F(CompareWindows, TheAdministratorSeesTheWholeSumOfTheLines) {
    // The other line stays at 12, so the sums are 1234560.5 + 12 = 1234572.5 and 12345.625 + 12 =
    // 12357.625. The first would turn into an exponent at six digits, the second would lose its
    // decimals.
    for (const auto& [quantity, shownSum] :
         std::vector<std::pair<QString, QString>>{{"1234560.5", "1234572.5"}, {"12345.625", "12357.625"}}) {
        // The line to change is found as the one that is not 12. That still holds on the second
        // pass, when it carries the first pass's quantity.
        db().exec("UPDATE SOrderDeliveryDetail SET Quantity = ? WHERE DeliverableID = 'S0000001' AND "
                  "Quantity <> 12",
                  {quantity});
        auto* w = open("Frm_Cmpr_SJ_InvForAdmin");
        type(w, "Txt_InvNum", "2600000001");
        EXPECT_EQ(label(w, "Label13"), shownSum) << quantity.toStdString();
        w->forceUnload();
        ui().clearBoxes();
    }
}

// Sums and amounts as the clerk reads them, on either engine: the product check's
// open work, the administrator's D.O comparison and the invoice register's Total
// show the figure they are, with no binary tail and no exponent.
TEST_F(CompareWindows, ComputedFiguresShowAsTheFiguresTheyAre) {
    // Each case gives the quantities to store and the figure to show. Added as doubles, 0.1 + 0.2
    // gives 0.30000000000000004 and a thousand times 0.1 falls just beside 100; the round figures
    // are there to catch forms such as 1e+06.
    const struct {
        const char* name;
        std::vector<double> lines;
        QString shown;
    } cases[] = {
        {"12.1 + 0.2 + 0.2", {12.1, 0.2, 0.2}, "12.5"},
        {"0.1 + 0.2", {0.1, 0.2}, "0.3"},
        {"a thousand lines of 0.1", std::vector<double>(1000, 0.1), "100"},
        {"500000", {500000}, "500000"},
        {"1000000", {1000000}, "1000000"},
        {"a round sum", {400000, 100000}, "500000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // One transaction for all the rows, up to three thousand inserts in the largest case.
            // The block ends before the windows open, so they read committed data. The rows of the
            // case before are deleted first, or the sums would run on from case to case.
            db::Transaction t(db());
            db().exec("DELETE FROM SOrderDeliveryDetail WHERE DeliverableID = 'S0000001'");
            db().exec("DELETE FROM SWorkEffortInventoryProduced");
            db().exec("DELETE FROM SWorkEffort");
            for (size_t i = 0; i < c.lines.size(); ++i) {
                db().exec(
                    "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, "
                    "Quantity) VALUES ('S0000001', ?, ?, 'P1', ?)",
                    {kPo, kCust, c.lines[i]});
                // Padded to five digits, the keys run from W00000 to W00999 in the longest case
                // and stay unique.
                const QString we = QStringLiteral("W%1").arg(i, 5, 10, QLatin1Char('0'));
                db().exec("INSERT INTO SWorkEffort (WorkEffortID, QtyToProduce, Finish) VALUES (?, ?, 0)",
                          {we, c.lines[i]});
                // The quantity sits on the work effort and the product on this second row; both
                // are needed before the product check can count the work for PRD00001.
                db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, "
                          "'PRD00001')",
                          {we});
            }
            // The amount as the invoice save stores it.
            db().exec("UPDATE SalesInvoice SET Total = ? WHERE NoFaktur = '2600000001'",
                      {db::Money::parse(c.shown)->toVariant()});
            t.commit();
        }

        auto* check = open("FrmCheckSProduct2");
        type(check, "TxtProductID", "PRD00001");
        EXPECT_EQ(text(check, "Text1"), c.shown);
        check->forceUnload();

        auto* compare = open("Frm_Cmpr_SJ_InvForAdmin");
        type(compare, "Txt_InvNum", "2600000001");
        EXPECT_EQ(label(compare, "Label13"), c.shown);
        compare->forceUnload();
        ui().clearBoxes();

        auto* reg = open("FrmInvPenjualan");
        auto* m = grid(reg)->model();
        // The row is found by its invoice number and the column by its heading, so the check does
        // not depend on how the register sorts or arranges them. Starting at -1 lets the
        // assertions tell not found from the first place.
        int row = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toString() == "2600000001") row = r;
        ASSERT_GE(row, 0) << "the invoice is in the register";
        int total = -1;
        for (int col = 0; col < m->columnCount(); ++col)
            if (m->headerData(col, Qt::Horizontal).toString() == "Total") total = col;
        ASSERT_GE(total, 0);
        EXPECT_EQ(m->index(row, total).data().toString(), c.shown);
        reg->forceUnload();
        ui().clearBoxes();
    }
}

TEST_F(CompareWindows, CheckModeGoesByTypedInvoiceNumber) {
    platform::Form* f = windows().form("Frm_Compare_SJ_Inv");
    // Caption and hidden print button are set before the window is shown, because the mode has to
    // be known when it loads.
    f->presetCaption("Check Invoice ...");
    f->presetControl("TarveloButton3", "visible", false);
    windows().showModeless(f);
    // The same box is disabled when the window is opened without this caption, so this is the
    // visible sign of check mode.
    EXPECT_TRUE(control(f, "Txt_InvNum")->isEnabled());
    type(f, "Txt_InvNum", "2600000001");
    EXPECT_EQ(text(f, "Txt_Deliver"), "S0000001");
    EXPECT_EQ(text(f, "Txt_Cust"), "PT Benang Jaya");
}

TEST_F(InvoicingWindows, BudgetAgainstTheMonth) {
    auto* w = open("FrmTargetControl");
    EXPECT_EQ(w->windowTitle(), "Budget / Target Control");
    click(w, "CmdProses");
    EXPECT_EQ(lastBox().text, "Periode yang dipilih belum terdaftar.");
    EXPECT_EQ(lastBox().title, "Data Kosong..");

    // The budget row is for March 2026: 20 working days at 1000 a day make the 20000 expected
    // below. The kilogram budget is 0 on purpose, to reach the case where a ratio would divide by
    // zero.
    db().exec("INSERT INTO Budget (DateCode, HariKerja, Amount, kg) VALUES ('260301', 20, 1000, 0)");
    // The month list counts from 0, so index 2 is March.
    control<QComboBox>(w, "CmbBulan")->setCurrentIndex(2);
    control<QComboBox>(w, "CmbTahun")->setCurrentText("2026");
    click(w, "CmdProses");
    EXPECT_EQ(label(w, "LblTtlMount"), QLocale().toCurrencyString(20000.0));
    EXPECT_EQ(label(w, "LblAktualKg"), "0") << "an empty month has actuals of 0";
    EXPECT_EQ(label(w, "LblKgPersen"), "") << "no kilogram budget, no ratio";
    EXPECT_EQ(label(w, "LblUsdPersen"), "0 %");

    invoicing::postSDeliveryOrder(db(), {"S0000001", kPo, kCust, kNow, kNow, {{ids[0], 40}}});
    db().exec("UPDATE SOrderDeliveryDetail SET Unitprice = '375'");
    // Dated in the last second of March: a month that ended at midnight on the 31st would miss
    // this invoice and leave the actuals at 0.
    addInvoice("2600000001", "S0000001", QDateTime(QDate(2026, 3, 31), QTime(23, 59, 59)), "15000", "N", "2");
    click(w, "CmdProses");
    EXPECT_EQ(label(w, "LblAktualMount"), QLocale().toCurrencyString(15000.0));
    // 40 pieces at 375 are 15000, and 15000 of the budgeted 20000 is 75 %.
    EXPECT_EQ(label(w, "LblUsdPersen"), "75 %");
    EXPECT_EQ(label(w, "LblAktualKg"), "10");
    // The bar is drawn to scale with the percentage: 1875 twips are 75 % of 2500. The expected
    // width goes through the same conversion to pixels as the window's own measures.
    EXPECT_EQ(control(w, "Shape2")->width(), platform::twipsToPixels(1875));
}

TEST_F(InvoicingWindows, CheckFormShowsAStoredInvoice) {
    invoicing::postSDeliveryOrder(db(), {"S0000001", kPo, kCust, kNow, kNow, {{ids[0], 40}, {ids[2], 12}}});
    // The prices are chosen so that the total can be worked out by hand: 40 x 2.5 = 100 and 12 x
    // 10 = 120, together 220.
    db().exec(
        "UPDATE SOrderDeliveryDetail SET Unitprice = CASE ProductID WHEN 'P1' THEN '2.5' ELSE '10' END");
    addInvoice("2600000001", "S0000001", kNow, "220", "Y", "2");
    platform::Form* f = windows().form("FrmInvoiceCek");
    // The two variables tell the form to open a stored invoice, and which one; they must be in
    // place before it is shown.
    f->presetVariable("Aksi", "ed");
    f->presetVariable("NoFak", "2600000001");
    windows().showModeless(f);
    EXPECT_EQ(f->windowTitle(), "Form Invoice CEK");
    EXPECT_EQ(text(f, "TxtNoSuratJln"), "S0000001");
    EXPECT_FALSE(control(f, "TxtNoSuratJln")->isEnabled());
    EXPECT_TRUE(control(f, "TxtKurs")->isEnabled()) << "a USD invoice's rate";
    EXPECT_EQ(label(f, "LblValuta"), "USD");
    EXPECT_EQ(label(f, "LblHarVal2"), "$");
    EXPECT_EQ(grid(f)->model()->rowCount(), 2);
    EXPECT_EQ(label(f, "LblTotal"), "220");
    // The invoice is stored with tax set to Y, so 10 % of 220 is added: 22, and 242 due.
    EXPECT_EQ(label(f, "LblVat"), "22");
    EXPECT_EQ(label(f, "LblTotalDue"), "242");
    // The form is for looking at a stored invoice, so no save is offered.
    EXPECT_FALSE(control(f, "CmdSimpan")->isVisibleTo(f));
}

TEST_F(InvoicingWindows, CheckFormCounter) {
    struct Case {
        const char* highest;
        const char* next;
    };
    // The counter has seven digits and starts at 1 when nothing is stored. 0000099 to 0000100
    // shows the carry and the kept zeros, 0999999 to 1000000 the step into the last digit. After
    // 9999999 there is no next number, and the ten-digit 2600000001 is not continued either; both
    // give an empty text.
    for (const Case& c : {Case{"", "0000001"}, Case{"0000008", "0000009"}, Case{"0000099", "0000100"},
                          Case{"0999999", "1000000"}, Case{"9999999", ""}, Case{"2600000001", ""}})
        EXPECT_EQ(invoicing::checkFormNumber(c.highest), c.next) << c.highest;
}

TEST_F(InvoicingWindows, StartDateRepairMovesTheListedWorkEfforts) {
    // One work effort starts today at 08:30, the other nine days ago at 07:00. The different times
    // show later that only the date is moved.
    db().exec("INSERT INTO SWorkEffort (WorkEffortID, SchedStartDate) VALUES ('W00001', ?), ('W00002', ?)",
              {QDateTime(kNow.date(), QTime(8, 30)), QDateTime(kNow.date().addDays(-9), QTime(7, 0))});
    auto* w = open("CompareDataBase");
    EXPECT_EQ(w->windowTitle(), "Compare Invoice - D.O");
    // Both ends of the range are set to the same day, so the list must take in the whole of that
    // day and leave today's W00001 out. The list follows the pickers without a further click.
    control<QDateTimeEdit>(w, "DTPicker1")->setDate(kNow.date().addDays(-9));
    control<QDateTimeEdit>(w, "DTPicker2")->setDate(kNow.date().addDays(-9));
    ASSERT_EQ(grid(w)->model()->rowCount(), 1);
    click(w, "CmdProses");
    EXPECT_EQ(lastBox().text, "Finish");
    // The date becomes today and the 07:00 stays.
    EXPECT_EQ(db().value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'W00002'").toDateTime(),
              QDateTime(kNow.date(), QTime(7, 0)));
}

// Two clerks with the second order screen on one order, each in a program of
// their own: what one saved or cancelled after the other's screen read it stays.
class TwoClerksSecondScreen : public testsupport::TwoClerksTest {
protected:
    // Both programs get the same time and the same sign-in, so the tests differ only in who read
    // and who saved first. The data is seeded once, as both work on one database.
    TwoClerksSecondScreen() {
        for (testsupport::TestApp* c : {&clerkA(), &clerkB()}) {
            c->clock().setNow(kNow);
            signInAs(*c, "kasir", "sales", "6");
        }
        ids = seed(db());
        // The three quantity columns start out equal for every product, so that anything the
        // consistency check finds at the end comes from what the clerks did.
        db().exec("UPDATE SProduct SET StokAwal = Quantity, QuantityTMP = Quantity");
    }
    // Runs after each test of this fixture, also after one that an assertion ended early: whatever
    // the clerks did to each other, the database must still agree with itself. It uses EXPECT
    // because the ASSERT macros cannot be used in a destructor.
    ~TwoClerksSecondScreen() override {
        const auto found = datagen::checkConsistency(db());
        EXPECT_TRUE(found.empty()) << datagen::describe(found).toStdString();
    }
    // The clerk's screen on the order, found by its number typed in.
    static platform::Form* screen(testsupport::TestApp& clerk) {
        platform::Form* w = clerk.windows().form("FrmSOrderItemInvoice");
        clerk.windows().showModeless(w);
        type(w, "TxtOrderID", kOrder);
        return w;
    }
    // Opens the first line as this clerk's grid lists it, which may be older than what is stored.
    // The steps go to that clerk's own windows, so two editors can be open at once, one inside the
    // steps of the other.
    static void editFirstLine(testsupport::TestApp& clerk, platform::Form* w,
                              std::function<void(platform::Form&)> steps) {
        clerk.windows().onShow("FrmSOrderItemDetailsInv", std::move(steps));
        pickRow(w, "DataGrid1", 0);
        pressKey(w, "DataGrid1", Qt::Key_F3);
    }
    static inline const QString kOrder = QStringLiteral("SO/260223-001");
    std::vector<qint64> ids;
};

TEST_F(TwoClerksSecondScreen, WhatAnotherClerkSavedOrCancelledStays) {
    auto* a = screen(clerkA());
    ASSERT_EQ(text(a, "TxtDivisi"), "A1");
    // Both screens read the order before either writes. The whole test rests on that order of
    // steps.
    auto* b = screen(clerkB());

    // B changes the division and saves; A's DETAIL is refused and A sees B's division.
    type(b, "TxtDivisi", "B2");
    click(b, "CmdDetail");
    click(a, "CmdDetail");
    EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this order", false));
    EXPECT_EQ(text(a, "TxtDivisi"), "B2");
    EXPECT_EQ(db().value("SELECT DivisiCode FROM SOrder").toString(), "B2");
    // The refusal made A's screen read the order again, so the same click now works from the
    // current state and goes through.
    click(a, "CmdDetail");
    ASSERT_EQ(control<QAbstractButton>(a, "CmdDetail")->text(), "&OK");

    // A's line editor is open when B lowers the line to 80; A's 100 of another product is refused.
    editFirstLine(clerkA(), a, [&](platform::Form& e) {
        EXPECT_EQ(text(&e, "TxtQuantity"), "100");
        // B's edit runs inside A's steps: A's editor has already read 100 when B stores 80. Done
        // one after the other, A would simply have opened the line with 80 and there would be no
        // conflict.
        editFirstLine(clerkB(), b, [](platform::Form& eb) {
            type(&eb, "TxtQuantity", "80");
            click(&eb, "CmdOK");
        });
        type(&e, "TxtProductID", "P3");
        click(&e, "CmdOK");
        EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this line", false));
        // After the refusal the editor shows the stored line again, so neither A's product P3 nor
        // the old quantity of 100 can be saved by a second click on OK.
        EXPECT_EQ(text(&e, "TxtQuantity"), "80");
        EXPECT_EQ(text(&e, "TxtProductID"), "P1");
        click(&e, "CmdCancel");
    });
    EXPECT_EQ(num(db(), "SELECT Quantity FROM SOrderItem WHERE OrderItemSeqID = ?", {ids[0]}), 80);
    EXPECT_EQ(db().value("SELECT ProductID FROM SOrderItem WHERE OrderItemSeqID = ?", {ids[0]}).toString(),
              "P1");

    // B lowers it again; A's DELETE on the line as listed asks nothing and removes nothing.
    editFirstLine(clerkB(), b, [](platform::Form& eb) {
        type(&eb, "TxtQuantity", "70");
        click(&eb, "CmdOK");
    });
    pickRow(a, "DataGrid1", 0);
    click(a, "CmdRemove");
    // The last box is the refusal and not the question "Are you sure ?", so the line was compared
    // with the stored one before the clerk was asked.
    EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this line", false));
    EXPECT_EQ(count(db(), "SOrderItem"), 3);

    // B cancels; A's DETAIL does not bring the order back, and A's screen takes a new number.
    click(a, "CmdDetail");
    // A's button read &OK, so the click above only finished A's work on the order. A's screen
    // still shows it when B cancels.
    clerkB().ui().expectMessage(Answer::Yes);
    click(b, "Command1");
    ASSERT_EQ(count(db(), "SOrder"), 0);
    click(a, "CmdDetail");
    // The second argument is true here, where the order is gone, and false in the cases above,
    // where it was only changed.
    EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage("this order", true));
    EXPECT_EQ(count(db(), "SOrder"), 0);
    EXPECT_EQ(count(db(), "SOrderItem"), 0);
    // The order is gone, so the screen starts afresh. No number with SB for this day is stored,
    // which makes 001 the next one.
    EXPECT_EQ(text(a, "TxtOrderID"), "SB/260305-001");
    EXPECT_EQ(text(a, "TxtPO"), "");
}

} // namespace
