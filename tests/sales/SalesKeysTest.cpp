// Enter in a text box of a shown sales window does only what that box does:
// it never presses one of the window's push buttons.
#include "AppTest.h"
#include "SalesFixture.h"
#include "sales/FrmBrowsePO.h"
#include "sales/OrderPostings.h"

#include <QAbstractItemView>
#include <QLayout>
#include <QLineEdit>
#include <QTest>

using namespace salestest;

namespace {

// Each test starts with a signed-in user and one order, PO-OPEN, holding a single line of 10. The
// tests drive the windows by typed text and keys, then look at what was clicked, shown or saved.
class SalesKeys : public testsupport::AppTest {
protected:
    SalesKeys() {
        seed(db());
        signInAs("sales1", "sales", "6");
        sales::HeaderInput h;
        h.orderId = QStringLiteral("SO/260110-001");
        h.po = QStringLiteral("PO-OPEN");
        h.kdCust = kCust;
        h.orderDate = QDateTime(QDate(2026, 1, 10), QTime(0, 0));
        sales::saveOrderHeader(db(), h,
                               {QStringLiteral("sales1"), QDateTime(QDate(2026, 1, 10), QTime(9, 0))});
        sales::LineInput l;
        l.orderId = h.orderId;
        l.po = h.po;
        l.productId = kProdA;
        l.quantity = 10;
        l.estDeliveryDate = QDate(2026, 1, 17);
        sales::addOrderLine(db(), l);
    }
    // Gives null when no window of that name is open after the call, so callers assert the result
    // before using it.
    platform::Form* shown(const QString& name) {
        windows().showModeless(name);
        platform::Form* f = windows().existing(name);
        if (f) showOnScreen(f);
        return f;
    }
    // EntryDate is among the values because a repeated save could leave the PO and customer as
    // they were and still stamp a new time. The order has to exist, as row 0 is read without a
    // check.
    QStringList header() {
        const auto r = db().query("SELECT OrgID, EntryDate, PO FROM SOrder WHERE OrderID = 'SO/260110-001'");
        return {r.at(0, 0).toString(), r.at(0, 1).toString(), r.at(0, 2).toString()};
    }
};

TEST_F(SalesKeys, EnterInThePoBoxOfTheOrderWindowOnlyFindsTheOrder) {
    const QStringList before = header();
    auto* f = shown("FrmSOrderItem");
    ASSERT_NE(f, nullptr);
    type(f, "TxtPO", "PO-OPEN");
    // Counting starts after the text is typed, so only clicks caused by the Enter key that follows
    // are seen.
    const auto clicks = countClicks(f);
    pressKey(f, "TxtPO", Qt::Key_Return);
    EXPECT_EQ(text(f, "TxtOrderID"), "SO/260110-001");
    EXPECT_EQ(*clicks, 0) << "no button pressed";
    EXPECT_EQ(text(f, "CmdDetail"), "&DETAIL") << "still the header, not the lines";
    EXPECT_EQ(header(), before) << "the order is not saved again";
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so both are
    // tried.
    pressKey(f, "TxtPO", Qt::Key_Enter);
    EXPECT_EQ(header(), before);
}

TEST_F(SalesKeys, EnterInTheStatusListSearchesAndPrintsNothing) {
    for (bool notDelivered : {true, false}) {
        // Set before the window opens, so that each pass opens the status list in its own mode.
        ctx().session.PONotDeliverMode = notDelivered;
        auto* f = shown("FrmBrowseStatusPO");
        ASSERT_NE(f, nullptr);
        const auto clicks = countClicks(f);
        for (const char* box : {"Text1", "Text2", "TxtCust"}) {
            type(f, box, "PO");
            pressKey(f, box, Qt::Key_Return);
        }
        EXPECT_EQ(*clicks, 0) << notDelivered;
        EXPECT_TRUE(reports().requests.empty()) << reports().requests.size() << " reports";
        // Unloads the window so that the second pass does not meet the one opened in the first
        // mode.
        f->forceUnload();
    }
}

TEST_F(SalesKeys, EnterInThePickersPoBoxSearchesByPo) {
    addCustomer(db(), "C0002", "CV Warna Sari", 2);
    auto* f = windows().form("FrmBrowsePO");
    ASSERT_NE(f, nullptr);
    // The request code has to be in place before the picker is shown. OK is not clicked in this
    // test, so nothing is handed over.
    f->presetVariable("FormRequest", 4);
    windows().showModeless(f);
    showOnScreen(f);
    const auto clicks = countClicks(f);
    type(f, "Text1", "PO-OPEN");
    pressKey(f, "Text1", Qt::Key_Return);
    EXPECT_EQ(*clicks, 0);
    auto* grid = control<QAbstractItemView>(f, "DataGrid1");
    ASSERT_GT(grid->model()->rowCount(), 0);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "PO-OPEN");
    f->unloadForm();
}

// The PO pickers' grids getting the focus choose no PO (OK then says so and hands
// over an empty one); the PO handed over is the row the arrows moved to.
TEST_F(SalesKeys, ThePoPickersHandOverOnlyTheRowTheUserChose) {
    for (const char* po : {"PO-TWO", "PO-THREE"}) {
        sales::HeaderInput h;
        // The last three letters make the numbers differ: PO-TWO gives SO/260111-TWO and PO-THREE
        // gives SO/260111-REE. With PO-OPEN the picker then lists the three rows asserted below.
        h.orderId = QStringLiteral("SO/260111-") + QLatin1String(po).right(3);
        h.po = QLatin1String(po);
        h.kdCust = kCust;
        h.orderDate = QDateTime(QDate(2026, 1, 11), QTime(0, 0));
        sales::saveOrderHeader(db(), h,
                               {QStringLiteral("sales1"), QDateTime(QDate(2026, 1, 11), QTime(9, 0))});
        sales::LineInput l;
        l.orderId = h.orderId;
        l.po = h.po;
        l.productId = kProdA;
        l.quantity = 5;
        l.estDeliveryDate = QDate(2026, 1, 20);
        sales::addOrderLine(db(), l);
    }
    platform::Form asker;
    auto* box = new QLineEdit(&asker);
    // Request 1 writes the chosen PO into the asker's box of this name.
    box->setObjectName(QStringLiteral("TxtPO"));
    // Opens the picker, lets the given keys act on its grid, clicks OK and returns the PO of the
    // row that was current just before. The handler is registered before showModal, because that
    // call returns only when the picker has closed.
    auto pick = [&](const std::function<void(QWidget * grid)>& keys) {
        auto* f = static_cast<sales::FrmBrowsePO*>(windows().form("FrmBrowsePO"));
        f->presetVariable("FormRequest", 1);
        f->setAsker(&asker);
        QString current;
        windows().onShow("FrmBrowsePO", [&](platform::Form& p) {
            QWidget* grid = tabInto(&p, "DataGrid1");
            ASSERT_TRUE(grid);
            ASSERT_EQ(control<QAbstractItemView>(&p, "DataGrid1")->model()->rowCount(), 3);
            keys(grid);
            // Read before OK is clicked, while the grid still shows the user's position. No
            // current row gives an empty text.
            const QModelIndex i = control<QAbstractItemView>(&p, "DataGrid1")->currentIndex();
            current = i.isValid() ? i.siblingAtColumn(0).data().toString() : QString();
            click(&p, "CmdOk");
        });
        windows().showModal(f);
        return current;
    };
    // A text to lose: the empty box afterwards proves that OK without a choice wrote an empty PO,
    // not that nothing was written.
    box->setText("KEEP");
    // A real Tab into the grid ends with the key's release there.
    EXPECT_EQ(pick([](QWidget* grid) { QTest::keyRelease(grid, Qt::Key_Tab); }), "");
    EXPECT_EQ(lastBox().text, "No Code Selected..!");
    EXPECT_EQ(box->text(), "");
    // The number of notices so far; choosing a row must add none, and the status list below
    // exactly one.
    const int boxes = int(ui().boxes().size());
    const QString onScreen = pick([](QWidget* grid) {
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Down);
    });
    EXPECT_FALSE(onScreen.isEmpty());
    EXPECT_EQ(box->text(), onScreen) << "the row on the screen is the row handed over";
    EXPECT_EQ(int(ui().boxes().size()), boxes);

    // The status list: the focus alone chooses nothing either.
    ctx().session.PONotDeliverMode = true;
    auto* s = shown("FrmBrowseStatusPO");
    ASSERT_NE(s, nullptr);
    QWidget* grid = tabInto(s, "DataGrid1");
    ASSERT_TRUE(grid);
    QTest::keyRelease(grid, Qt::Key_Tab);
    click(s, "CmdOk");
    EXPECT_EQ(lastBox().text, "No Code Selected..!");
    EXPECT_EQ(int(ui().boxes().size()), boxes + 1);
}

TEST_F(SalesKeys, EnterInTheLineEditorsQuantityOpensNoLookUp) {
    auto* f = shown("FrmSOrderItem");
    ASSERT_NE(f, nullptr);
    type(f, "TxtOrderID", "SO/260110-001");
    click(f, "CmdDetail");
    ASSERT_EQ(text(f, "CmdDetail"), "&OK");
    // The checks on the editor sit inside the handler, so without this flag the test would pass
    // even if the editor never opened.
    bool seen = false;
    windows().onShow("FrmSOrderItemDetails", [&](platform::Form& e) {
        seen = true;
        showOnScreen(&e);
        type(&e, "TxtProductID", kProdB);
        type(&e, "TxtQuantity", "5");
        const auto clicks = countClicks(&e);
        pressKey(&e, "TxtQuantity", Qt::Key_Return);
        EXPECT_EQ(*clicks, 0);
        EXPECT_FALSE(e.isUnloaded());
        click(&e, "CmdCancel");
    });
    click(f, "CmdAdd");
    EXPECT_TRUE(seen);
    // contains compares whole entries, so this looks for a window named exactly FrmBrowse.
    EXPECT_FALSE(windows().shownLog().contains("FrmBrowse")) << windows().shownLog().join(",").toStdString();
}

} // namespace

namespace {

// The order window shown: its number box shows the whole number, and the
// window keeps its width through a long customer name and the lines state.
TEST_F(SalesKeys, OrderWindowShowsTheWholeNumberAndKeepsItsWidth) {
    addCustomer(db(), "C0009",
                "PT Benang Jaya Abadi Sentosa Makmur Sejahtera Nusantara Raya Tbk, Kawasan Industri "
                "Cikarang Barat Blok C");
    auto* f = shown("FrmSOrderItem");
    ASSERT_NE(f, nullptr);
    auto* number = control<QLineEdit>(f, "TxtOrderID");
    // At the smallest the window can be, the number box still shows the whole number.
    const auto fitsAtSmallest = [f, number] {
        f->resize(f->minimumSizeHint());
        // Applies the new size to the child widgets at once, so the width read next is not that of
        // the old layout.
        f->layout()->activate();
        // Leaves 8 pixels beyond the text: a number 120 pixels wide needs at least 128 inside the
        // box.
        return number->fontMetrics().horizontalAdvance(number->text()) + 8 <= number->contentsRect().width();
    };
    EXPECT_TRUE(fitsAtSmallest()) << number->text().toStdString() << " in " << number->width() << " px";
    // Goes back to the preferred size before the reference widths are taken, since the check above
    // shrank the window.
    f->resize(f->sizeHint());
    const int smallest = f->minimumSizeHint().width();
    const int width = f->width();
    type(f, "TxtOrderID", "SO/260110-001");
    type(f, "TxtSupplier", "C0009");
    // The minimum is checked as well as the width, because a label that demands more room raises
    // the minimum first.
    EXPECT_EQ(f->minimumSizeHint().width(), smallest) << "a long customer name";
    EXPECT_EQ(f->width(), width);
    type(f, "TxtSupplier", kCust);
    click(f, "CmdDetail");
    ASSERT_EQ(text(f, "CmdDetail"), "&OK");
    EXPECT_EQ(f->minimumSizeHint().width(), smallest) << "the lines state";
    EXPECT_EQ(f->width(), width);
}

} // namespace
