// The thread-product master: its save rules, and the window worked through its controls.
#include "AppTest.h"
#include "BrowseAnswer.h"
#include "Consistent.h"
#include "WindowChecks.h"
#include "masterdata/ProductFeatures.h"
#include "masterdata/ProductRules.h"
#include "masterdata/StockBook.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

using namespace testsupport;
using platform::Answer;
using platform::Icon;

namespace {

class ProductMaster : public AppTest {
protected:
    // Level 1 gives the full product window with Edit. The tests for the warehouse layout sign in
    // again before they open the window.
    ProductMaster() { signInAs(QStringLiteral("budi"), QStringLiteral("PC"), QStringLiteral("1")); }

    // The feature number is the highest one so far plus 1, and COALESCE makes it 1 in an empty
    // table. Quantity is written straight into the row, past the stock book, so tests that check
    // consistency leave it at 0 and set the stock through StockBook.
    void addProduct(const QString& id, int type, double qty = 0) {
        db().exec("INSERT INTO SProduct (ProductID, Type, Name, Warna, Quantity, ProductFeatureID) "
                  "VALUES (?, ?, ?, 'Red', ?, ?)",
                  {id, type, QStringLiteral("Name of ") + id, qty,
                   db().value("SELECT COALESCE(MAX(ProductFeatureID), 0) + 1 FROM SProduct")});
    }
    // The window loads its products when it opens, so add them before calling this.
    platform::Form* openProducts() {
        platform::Form* f = windows().form(QStringLiteral("FrmSProduct"));
        windows().showModeless(f);
        return f;
    }
    void pickInBrowse(const QString& start) { answerBrowse(windows(), start); }
    // isHidden tells whether the widget itself was hidden, so the answer holds even when the
    // window is not on screen, where isVisible would be false throughout. A name that no widget
    // has also gives false.
    static bool shown(QObject* f, const char* name) {
        auto* w = f->findChild<QWidget*>(QLatin1String(name));
        return w && !w->isHidden();
    }
    // isEnabled takes the parents into account: a button in a disabled frame is not usable either.
    static bool usable(QObject* f, const char* name) {
        auto* w = f->findChild<QWidget*>(QLatin1String(name));
        return w && !w->isHidden() && w->isEnabled();
    }
    // The column name cannot be bound and goes into the text, the ID is bound. For a product that
    // is not stored the result is an invalid QVariant, which the tests use to show that a row is
    // absent.
    QVariant stored(const QString& id, const char* column) {
        return db().value(
            QStringLiteral("SELECT %1 FROM SProduct WHERE ProductID = ?").arg(QLatin1String(column)), {id});
    }
};

TEST_F(ProductMaster, BondedZoneCodeFollowsThreadTypeAndGroup) {
    // The group is compared with its case: 60/2 gives 101027 for "FINE-U" but 101021 for "fine-u",
    // which counts as any other group. Likewise 50/3 gives 101026 for FINE-U and 101020 for SPUN.
    struct Case {
        const char* jenis;
        const char* group;
        const char* vur; // nullptr: refused
    } cases[] = {
        {"50/3", "FINE-U", "101026"}, {"60/2", "FINE-U", "101027"}, {"50/3", "SPUN", "101020"},
        {"60/2", "fine-u", "101021"}, {"40/2", "FINE-U", "101022"}, {"99/9", "FINE-U", nullptr},
    };
    for (const auto& c : cases) {
        const auto v = masterdata::kodeVur(db(), c.jenis, c.group);
        // value_or turns a missing code into a readable mismatch instead of reading an empty
        // optional.
        if (c.vur)
            EXPECT_EQ(v.value_or("none"), c.vur) << c.jenis << " " << c.group;
        else
            EXPECT_FALSE(v.has_value()) << c.jenis;
    }
    // Without the code-list row of the type there is no code at all, whatever the group.
    db().exec("DELETE FROM Code WHERE Kode = '50/3'");
    EXPECT_FALSE(masterdata::kodeVur(db(), "50/3", "FINE-U").has_value());
}

TEST_F(ProductMaster, NewIdIsCheckedAmongThreadProductsOnly) {
    addProduct("THREAD01", 1);
    addProduct("RAWMAT01", 2);
    using C = masterdata::NewProductCheck;
    EXPECT_EQ(masterdata::checkNewProductId(db(), "THREAD01"), C::Exists);
    EXPECT_EQ(masterdata::checkNewProductId(db(), "thread01"), C::Exists);
    // The ID is taken, but by a raw material (type 2), and only thread products (type 1) are
    // searched.
    EXPECT_EQ(masterdata::checkNewProductId(db(), "RAWMAT01"), C::Ok);
    // SHORT01 has seven characters, one short of the eight a thread product needs.
    EXPECT_EQ(masterdata::checkNewProductId(db(), "SHORT01"), C::TooShort);
    EXPECT_EQ(masterdata::eksImCaption("2"), "Import");
    EXPECT_EQ(masterdata::eksImCaption("3"), "");
}

TEST_F(ProductMaster, AddSaveFindAndEditThroughTheWindow) {
    // This product is the one the window opens on. It also takes feature number 1, so the product
    // added below gets 2, and the failed search at the end falls back to it.
    addProduct("AAA00001", 1);
    auto* w = openProducts();
    EXPECT_EQ(w->windowTitle(), "Form Master Product");
    EXPECT_FALSE(shown(w, "FraStock"));
    EXPECT_FALSE(control<QLineEdit>(w, "TxtProdID")->isEnabled());

    click(w, "CmdAdd");
    EXPECT_EQ(text(w, "CmbWarna"), "-= Col Desc =-");
    EXPECT_EQ(text(w, "TxtQuantity"), "0");
    EXPECT_FALSE(control<QLineEdit>(w, "TxtQuantity")->isEnabled());
    // Letters are turned to capitals as they are typed. The seven characters are deliberate: they
    // bring up the length refusal further down.
    type(w, "TxtProdID", "pq12345");
    EXPECT_EQ(text(w, "TxtProdID"), "PQ12345");
    // The answer has to be prepared before the click, because the click opens the browse window
    // and fills the box from it.
    pickInBrowse("102");
    click(w, "cmdName");
    EXPECT_EQ(text(w, "TxtName"), "FINE-U POLYESTER THREAD");
    pickInBrowse("FINE-U");
    click(w, "CmdBrwGrp");
    pickInBrowse("50/3");
    click(w, "CmdBrwJns");
    EXPECT_EQ(text(w, "TxtJenis"), "50/3");
    type(w, "TxtColour", "c01");
    type(w, "TxtStatus", "1");
    EXPECT_EQ(text(w, "LStatus"), "Export");

    // Two things are wrong here, the colour and the seven-character ID, and the colour is reported
    // first. The "-= Col Desc =-" that Add puts in the box does not count as a colour.
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "You must fill COLOR");
    EXPECT_EQ(lastBox().title, "ATTENTION");
    type(w, "CmbWarna", "Navy");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Product ID must be 8 character");
    EXPECT_EQ(lastBox().title, "Mirta Warning");
    EXPECT_EQ(lastBox().icon, Icon::Exclamation);
    type(w, "TxtProdID", "PQ123456");
    click(w, "CmdSave");
    // The two messages are the refusals above; a save that succeeds says nothing.
    EXPECT_EQ(messages().size(), 2);
    // The thread type 50/3 with the group FINE-U gives this code, as in the table of the first
    // test.
    EXPECT_EQ(stored("PQ123456", "KodeVUR").toString(), "101026");
    EXPECT_EQ(stored("PQ123456", "ColPalma").toString(), "C01"); // no label colour: the colour code
    EXPECT_EQ(stored("PQ123456", "UserEntry").toString(), "BUDI");
    EXPECT_EQ(stored("PQ123456", "ItemCodeAcrd").toString(), "-");
    EXPECT_EQ(stored("PQ123456", "Type").toInt(), 1);
    EXPECT_EQ(stored("PQ123456", "EksIm").toInt(), 1);
    EXPECT_EQ(stored("PQ123456", "ProductFeatureID").toLongLong(), 2);
    // The test clock stands still between calls, so the stored time can be compared exactly.
    EXPECT_EQ(stored("PQ123456", "InMastDate").toDateTime(), clock().now());
    EXPECT_TRUE(shown(w, "CmdAdd"));
    EXPECT_FALSE(control<QLineEdit>(w, "TxtProdID")->isEnabled());

    // The same ID again, and a thread type that is not in the code list.
    click(w, "CmdAdd");
    type(w, "TxtProdID", "PQ123456");
    type(w, "CmbWarna", "Red");
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text, "Product with PQ123456 ID already Exist");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    // A free ID gets past the duplicate check, so this time the thread type is what stops the
    // save.
    type(w, "TxtProdID", "PQ999999");
    // The text is set directly, not typed. No row of the code list has 99/9, so no bonded zone
    // code can be found for it.
    control<QLineEdit>(w, "TxtJenis")->setText(QStringLiteral("99/9"));
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().text,
              "Type of thread does not exist.. !!!\r\n\r\nPlease, check your list of types of thread");
    click(w, "CmdCancel");
    EXPECT_FALSE(stored("PQ999999", "Type").isValid());

    // Find, then edit the found product.
    ui().expectInput(QStringLiteral("PQ123456"));
    click(w, "cmdFind");
    EXPECT_EQ(lastBox().text, "Input the ID you want to search !");
    EXPECT_EQ(text(w, "TxtName"), "FINE-U POLYESTER THREAD");
    click(w, "CmdEdit");
    EXPECT_FALSE(control<QLineEdit>(w, "TxtProdID")->isEnabled());
    // Add keeps the quantity shut and shows 0; Edit opens it. The ID is the other way round, as it
    // identifies the stored row.
    EXPECT_TRUE(control<QLineEdit>(w, "TxtQuantity")->isEnabled());
    type(w, "TxtConID", "K7");
    type(w, "TxtQuantity", "120");
    click(w, "CmdSave");
    EXPECT_EQ(stored("PQ123456", "ConID").toString(), "K7");
    EXPECT_EQ(stored("PQ123456", "Quantity").toDouble(), 120.0);

    // The input is queued before the click, since the search asks for it during the click.
    ui().expectInput(QStringLiteral("NOPE"));
    click(w, "cmdFind");
    EXPECT_EQ(lastBox().text, "Data not Found !");
    EXPECT_EQ(text(w, "TxtProdID"), "AAA00001"); // the first of all products
}

TEST_F(ProductMaster, EditWritesOnlyWhatChangedAndAStockEditMeetsAStockMove) {
    addProduct("BBB00001", 1, 100);
    // The level must be set before the window opens: level 5 gets the warehouse layout, with the
    // product frame disabled and the stock frame shown.
    signInAs(QStringLiteral("gudang"), QStringLiteral("warehouse"), QStringLiteral("5"));
    auto* w = openProducts();
    EXPECT_FALSE(control<QGroupBox>(w, "Frame1")->isEnabled());
    EXPECT_TRUE(shown(w, "FraStock"));

    click(w, "CmdAddStock");
    EXPECT_FALSE(shown(w, "FraStock"));
    EXPECT_TRUE(usable(w, "CmdSave"));
    EXPECT_FALSE(control<QWidget>(w, "CmdNext")->isEnabled());
    EXPECT_TRUE(control<QLineEdit>(w, "TxtQuantity")->isEnabled());
    // A stock edit opens the quantity alone; the name and the other details stay shut.
    EXPECT_FALSE(control<QLineEdit>(w, "TxtName")->isEnabled());
    // The window loaded 100 and the user wants 90. The update below takes the stored stock to 70
    // behind the window's back.
    type(w, "TxtQuantity", "90");
    // Meanwhile a delivery moves the stock and an order line the ordered quantity.
    db().exec("UPDATE SProduct SET Quantity = Quantity - 30, QuantityInOrder = QuantityInOrder + 7 "
              "WHERE ProductID = 'BBB00001'");
    // Saving must compare the stored stock with the 100 the window loaded. As it is now 70,
    // writing 90 would silently undo the delivery of 30, so the save is refused and the row stays
    // as it is.
    click(w, "CmdSave");
    EXPECT_EQ(lastBox().title, "ATTENTION");
    EXPECT_TRUE(lastBox().text.contains("changed to 70")) << lastBox().text.toStdString();
    EXPECT_EQ(stored("BBB00001", "Quantity").toDouble(), 70.0);
    EXPECT_TRUE(usable(w, "CmdSave")); // still editing, the product shown as it is stored
    // The refusal also reloads the figures, so the 7 that the order line added is on show as well.
    EXPECT_EQ(text(w, "TxtQuantity"), "70");
    EXPECT_EQ(text(w, "TxtQuantityInOrder"), "7");

    // The same 90 is accepted now, because the window's starting figure is the reloaded 70, which
    // still matches the row.
    type(w, "TxtQuantity", "90"); // the user saw the new figure and keeps the count
    click(w, "CmdSave");
    EXPECT_EQ(stored("BBB00001", "Quantity").toDouble(), 90.0);
    // The ordered quantity was never typed, so the save must leave the 7 alone.
    EXPECT_EQ(stored("BBB00001", "QuantityInOrder").toDouble(), 7.0);
    EXPECT_FALSE(control<QGroupBox>(w, "Frame1")->isEnabled());
    EXPECT_TRUE(shown(w, "FraStock"));
    EXPECT_TRUE(control<QWidget>(w, "CmdNext")->isEnabled());

    // A stock edit that is cancelled returns to the warehouse layout as well.
    click(w, "CmdAddStock");
    // Cancel has to bring back the stock frame and disable the product frame again, just as a save
    // does.
    click(w, "CmdCancel");
    EXPECT_TRUE(shown(w, "FraStock"));
    EXPECT_FALSE(control<QGroupBox>(w, "Frame1")->isEnabled());
}

// The stock typed in the product masters goes through the stock book: every
// stock figure still stands for its rows afterwards, the stock free for export
// follows the typed stock, and what the open lines hold is left as it is.
TEST_F(ProductMaster, TypedStockKeepsEveryFigureStandingForItsRows) {
    struct Case {
        const char* what;
        const char* window;
        const char* level;   // the signed-in level
        const char* opening; // the button that opens the edit
        const char* quantity;
        const char* conId; // nullptr: left as it is
        double stock;      // Quantity (and QuantityTMP) afterwards
    };
    // The cases take the stock up, down and to 0, alone or with another box. "Edit of a box only"
    // types the 100 that is already stored, and 64.5 shows that a raw material's stock may have a
    // fraction.
    const Case cases[] = {
        {"Edit Stok up", "FrmSProduct", "5", "CmdAddStock", "250", nullptr, 250},
        {"Edit Stok down", "FrmSProduct", "5", "CmdAddStock", "20", nullptr, 20},
        {"Edit Stok to nothing", "FrmSProduct", "5", "CmdAddStock", "0", nullptr, 0},
        {"Edit of the stock and a box", "FrmSProduct", "1", "CmdEdit", "130", "K2", 130},
        {"Edit of a box only", "FrmSProduct", "1", "CmdEdit", "100", "K3", 100},
        {"raw material's Edit", "FrmSProdRowMat", "1", "CmdEdit", "64.5", "K4", 64.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty tables, so that the lines of the case before cannot count
        // towards this product's figures.
        db().exec("DELETE FROM SOrderItem");
        db().exec("DELETE FROM SOrderItemEXP");
        db().exec("DELETE FROM SProduct");
        const QString id = QLatin1String(c.window) == QLatin1String("FrmSProduct") ? "BBB00001" : "RM00001";
        addProduct(id, QLatin1String(c.window) == QLatin1String("FrmSProduct") ? 1 : 2);
        // An opening stock of 100, an open domestic line of 40 and an open export line of 25.
        db().transact([&] {
            // The rows inserted by hand and the book's calls belong together in one transaction:
            // orderLineAdded only brings the figures up to the lines, here 40 + 25 = 65 on order.
            // Leaving out either side would fail the first consistency check.
            masterdata::StockBook b(db());
            b.setStock(id, 100);
            db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Ndeliver, Status) "
                      "VALUES ('SO/251201-001', ?, 40, 0, 0)",
                      {id});
            db().exec("INSERT INTO SOrderItemEXP (OrderID, ProductID, Quantity, Ndeliver, Status) "
                      "VALUES ('EXP/251201-001', ?, 25, 0, 0)",
                      {id});
            b.orderLineAdded(id, 40);
            b.orderLineAdded(id, 25);
        });
        // The figures are checked before the edit too, so that a failure after it can only come
        // from the edit.
        expectConsistent(db());

        signInAs(QStringLiteral("clerk"), QStringLiteral("division"), QLatin1String(c.level));
        platform::Form* w = windows().form(QLatin1String(c.window));
        windows().showModeless(w);
        // The edit works on the product on show. A wrong one would make all later checks
        // pointless, so the test stops here.
        ASSERT_EQ(text(w, "TxtProdID"), id);
        click(w, c.opening);
        type(w, "TxtQuantity", QLatin1String(c.quantity));
        if (c.conId) type(w, "TxtConID", QLatin1String(c.conId));
        click(w, "CmdSave");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
        // Save is out of reach again, which shows that the window has left the edit.
        EXPECT_FALSE(usable(w, "CmdSave"));

        EXPECT_DOUBLE_EQ(stored(id, "Quantity").toDouble(), c.stock);
        // Both figures take the typed stock in full; the open lines are not subtracted. A count of
        // 20 or even 0 is accepted although 65 are on order.
        EXPECT_DOUBLE_EQ(stored(id, "QuantityTMP").toDouble(), c.stock) << "free for export";
        // Still 40 + 25, whatever stock was typed.
        EXPECT_DOUBLE_EQ(stored(id, "QuantityInOrder").toDouble(), 65);
        if (c.conId) {
            EXPECT_EQ(stored(id, "ConID").toString(), QLatin1String(c.conId));
        }
        expectConsistent(db());
        // The next case needs a window built for its own level and an empty message list, so both
        // are cleared here.
        w->forceUnload();
        ui().clearBoxes();
    }
}

// A typed stock that is no figure is refused naming the box and why; nothing moves.
TEST_F(ProductMaster, ATypedStockThatIsNoFigureIsRefusedByName) {
    for (const char* window : {"FrmSProduct", "FrmSProdRowMat"}) {
        // A decimal comma, a unit behind the number, and a number beyond the range of a double,
        // which ends near 1.8e308.
        for (const char* typed : {" 12,5 ", "12 kg", "1e400"}) {
            SCOPED_TRACE(std::string(window) + " " + typed);
            db().exec("DELETE FROM SProduct");
            const bool thread = QLatin1String(window) == QLatin1String("FrmSProduct");
            const QString id = thread ? "BBB00001" : "RM00001";
            addProduct(id, thread ? 1 : 2);
            // The stock goes in through the book, so that the product is consistent before the
            // refused edit and the check afterwards means something.
            db().transact([&] { masterdata::StockBook(db()).setStock(id, 100); });
            signInAs(QStringLiteral("clerk"), QStringLiteral("division"), QStringLiteral("1"));
            platform::Form* w = windows().form(QLatin1String(window));
            windows().showModeless(w);
            click(w, "CmdEdit");
            type(w, "TxtQuantity", QLatin1String(typed));
            click(w, "CmdSave");
            // This has to stop the test on failure, because front() must not be called on an empty
            // list.
            ASSERT_EQ(messages().size(), 1);
            // The general message would mean that the bad text had got as far as the database
            // instead of being caught by the window.
            EXPECT_FALSE(messages().front().contains(QStringLiteral("Data Already Exists")))
                << messages().front().toStdString();
            // The message quotes what was typed without the blanks around it: "12,5" for " 12,5 ".
            EXPECT_TRUE(messages().front().contains(QString::fromLatin1(typed).trimmed()))
                << messages().front().toStdString();
            EXPECT_TRUE(usable(w, "CmdSave")) << "still in the edit";
            EXPECT_DOUBLE_EQ(stored(id, "Quantity").toDouble(), 100);
            expectConsistent(db());
            w->forceUnload();
            ui().clearBoxes();
        }
    }
}

// A new raw material takes its typed stock as the counted stock, in the posting that adds it.
TEST_F(ProductMaster, ARawMaterialAddedWithStockStandsForItsRows) {
    platform::Form* w = windows().form(QStringLiteral("FrmSProdRowMat"));
    windows().showModeless(w);
    click(w, "CmdAdd");
    // Seven characters are enough here: the rule of eight belongs to the thread products.
    type(w, "TxtProdID", "RM00009");
    type(w, "TxtName", "Yarn");
    type(w, "TxtQuantity", "15");
    click(w, "CmdSave");
    EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    EXPECT_EQ(stored("RM00009", "Type").toInt(), 2);
    EXPECT_DOUBLE_EQ(stored("RM00009", "Quantity").toDouble(), 15);
    // The typed 15 becomes the opening stock as well as the present stock and the stock free for
    // export. If one of the three stayed at 0, the consistency check below would not hold.
    EXPECT_DOUBLE_EQ(stored("RM00009", "StokAwal").toDouble(), 15);
    EXPECT_DOUBLE_EQ(stored("RM00009", "QuantityTMP").toDouble(), 15);
    EXPECT_EQ(text(w, "TxtQuantity"), "15");
    expectConsistent(db());
}

TEST_F(ProductMaster, NavigationRunsInIdOrderAndReturnsToTheOpeningSet) {
    // The products are added out of order, so the steps below show that the window sorts by ID.
    addProduct("CCC00003", 1);
    addProduct("CCC00001", 1);
    addProduct("CCC00002", 2); // a raw material: not on the way
    auto* w = openProducts();
    click(w, "CmdLast");
    EXPECT_EQ(text(w, "TxtProdID"), "CCC00003");
    // The step back goes from CCC00003 to CCC00001, because CCC00002 is a raw material and is
    // passed over.
    click(w, "CmdPrev");
    EXPECT_EQ(text(w, "TxtProdID"), "CCC00001");
    click(w, "CmdLast");
    click(w, "CmdNext"); // past the highest: the opening set again
    // With two thread products on the way, going past the end shows the first one and does not
    // stay on the last.
    EXPECT_EQ(text(w, "TxtProdID"), "CCC00001");
    ui().expectInput(QStringLiteral("CCC00002"));
    click(w, "cmdFind"); // Find shows a raw material too
    EXPECT_EQ(text(w, "TxtName"), "Name of CCC00002");

    // The answer must be waiting before the click, since the deletion asks during it. The record
    // deleted is the raw material that Find brought up.
    ui().expectMessage(Answer::Yes);
    click(w, "CmdDel");
    EXPECT_EQ(lastBox().text, "Are you sure you want to Delete this Record");
    EXPECT_FALSE(stored("CCC00002", "Type").isValid());
}

TEST_F(ProductMaster, EmptyTableLeavesOnlyAdd) {
    auto* w = openProducts();
    // Each of these buttons needs a record to work on, and there is none.
    for (const char* b : {"CmdEdit", "CmdDel", "cmdFind", "CmdNext", "CmdFirst"})
        EXPECT_FALSE(control<QWidget>(w, b)->isEnabled()) << b;
    EXPECT_TRUE(control<QWidget>(w, "CmdAdd")->isEnabled());
}

TEST_F(ProductMaster, F5ListsTheProductsFeaturesAndTheClockTicks) {
    // As the first product in an empty table it gets feature number 1, the key that F5 hands to
    // the list.
    addProduct("DDD00001", 1);
    auto* w = openProducts();
    QString asked;
    // The key is read at the moment the list window is shown, so it must have been set on the form
    // by then.
    windows().onShow(QStringLiteral("FrmSProductFeatureList"),
                     [&](platform::Form& f) { asked = f.property("StrProductFeatureID").toString(); });
    // The key is sent to a button and not to the window, so F5 has to work while a control has the
    // focus.
    pressKey(w, "CmdAdd", Qt::Key_F5);
    EXPECT_EQ(asked, "1");
    EXPECT_EQ(windows().shownLog().count("FrmSProductFeatureList"), 1);
    // The clock counts in milliseconds: one second on from 09:00:00.
    clock().advance(1000);
    EXPECT_EQ(text(w, "Txt_DateTime"), "15/01/2026 09:00:01");
}

// The clock at the window's foot shows the date and time whole in a box of
// that size, not one across the window, and its ticks move nothing; the
// status box takes its one character and the label beside it its hint or the
// status it reads.
TEST_F(ProductMaster, TheClockAndTheStatusShowWholeInBoxesOfTheirSize) {
    addProduct("DDD00001", 1);
    auto* w = openProducts();
    showOnScreen(w);
    // Two seconds before midnight, so the second tick changes the date and the time together, the
    // largest change of text a tick can bring.
    clock().setNow(QDateTime(QDate(2026, 12, 28), QTime(23, 59, 58)));
    clock().advance(1000);
    auto* stamp = control<QLineEdit>(w, "Txt_DateTime");
    ASSERT_EQ(stamp->text(), "28/12/2026 23:59:59");
    // The shape is taken after the first tick, so that only the next one is measured.
    const WindowShape ticking = shapeOf(*w);
    clock().advance(1000);
    EXPECT_EQ(stamp->text(), "29/12/2026 00:00:00");
    EXPECT_EQ(shapeChangedBy(QStringLiteral("the clock's tick"), ticking, *w).join('\n').toStdString(), "");
    const int drawn = stamp->fontMetrics().horizontalAdvance(stamp->text());
    // The box must be wider than the drawn text to show it whole, but at most twice as wide.
    EXPECT_GT(stamp->width(), drawn);
    EXPECT_LE(stamp->width(), 2 * drawn) << "a time stamp in a box across the window";

    // A product of no status shows the hint whole.
    EXPECT_EQ(text(w, "LStatus"), "0[Local] , 1[Export], 2[Import]");
    EXPECT_EQ(textFaults(*w).join('\n').toStdString(), "");
    // This is the shape before Add. It is compared again after Cancel, when the long hint has
    // given way to short captions and come back.
    const WindowShape browsing = shapeOf(*w);
    click(w, "CmdAdd");
    // Add starts with the status for local goods, so the hint is replaced before anything is
    // typed.
    EXPECT_EQ(text(w, "LStatus"), "Local");
    type(w, "TxtStatus", "2");
    EXPECT_EQ(text(w, "LStatus"), "Import");
    auto* status = control<QLineEdit>(w, "TxtStatus");
    // Room for two wide letters plus 20 pixels: enough for one character and the frame of the box,
    // not for a long field.
    EXPECT_LE(status->width(), 2 * status->fontMetrics().horizontalAdvance(QStringLiteral("W")) + 20);
    click(w, "CmdCancel");
    EXPECT_EQ(shapeChangedBy(QStringLiteral("Add, a status, Cancel"), browsing, *w).join('\n').toStdString(),
              "");
    EXPECT_EQ((textFaults(*w) + sizeFaults(*w)).join('\n').toStdString(), "");
}

} // namespace
