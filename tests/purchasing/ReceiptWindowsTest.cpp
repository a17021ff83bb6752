// The receipt, delivery-check and purchased-goods windows worked through their
// named controls, as a user would.
#include "AppTest.h"
#include "Consistent.h"
#include "DesktopLanguage.h"
#include "ReceiptSeed.h"
#include "TestDb.h"
#include "TypedQuantities.h"
#include "WindowChecks.h"
#include "db/Money.h"
#include "masterform/MasterForm.h"
#include "purchasing/PurchaseGrid.h"
#include "purchasing/PurchaseOrders.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableView>
#include <map>

using purchasingtest::kOrder;

namespace {

class ReceiptWindows : public testsupport::AppTest {
protected:
    ReceiptWindows() {
        purchasingtest::seedPurchasing(db());
        signInAs("gudang1", "warehouse", "5");
    }
    static int rows(QObject* f, const char* grid) {
        auto* v = control<QAbstractItemView>(f, grid);
        return v && v->model() ? v->model()->rowCount() : -1;
    }
    double num(const QString& sql) { return db().value(sql).toDouble(); }
    void expectReceipt(const QString& qty, const QString& sj) {
        windows().onShow("FrmPurchaseMasukDetail", [qty, sj](platform::Form& d) {
            EXPECT_EQ(text(&d, "TxtKdBrg"), "0000001");
            EXPECT_EQ(text(&d, "TxtQuantity"), "100");
            EXPECT_EQ(text(&d, "LblCurr"), "Rp. ");
            type(&d, "TxtJml", qty);
            type(&d, "TxtNoSJ", sj);
            click(&d, "CmdOK");
        });
    }
};

TEST_F(ReceiptWindows, AnOrderReceivedInTwoGoodsReceiptsAndPrinted) {
    auto* f = open("FrmPurchaseMasuk");
    EXPECT_EQ(f->windowTitle(), "Form Purchase Order");
    EXPECT_EQ(text(f, "TxtOrderID"), "026-000002"); // the next free order number finds nothing
    EXPECT_EQ(rows(f, "DataGrid1"), 0);
    EXPECT_EQ(text(f, "LblNomor"), "0126-00001");

    type(f, "TxtOrderID", kOrder);
    EXPECT_EQ(rows(f, "DataGrid1"), 2);
    EXPECT_EQ(text(f, "LblKet"), "PT Benang Jaya");
    EXPECT_EQ(text(f, "LCurrency"), "Rupiah");
    EXPECT_EQ(text(f, "LblDivisi"), "Dyeing");
    EXPECT_EQ(text(f, "LblOrderDate"), QDate(2026, 1, 10).toString("dd MMM yyyy"));

    // No receiver: refused before anything else.
    windows().onShow("FrmPurchaseMasukDetail", [](platform::Form& d) {
        type(&d, "TxtJml", "40");
        click(&d, "CmdOK");
    });
    pickRow(f, "DataGrid1", 0);
    click(f, "CmdEdit");
    EXPECT_EQ(lastBox().text, "You must fill the name of the receiver  ...!");
    EXPECT_EQ(lastBox().title, "Save Error");

    type(f, "TxtPenerima", "Budi");
    expectReceipt("40", "SJ-1");
    click(f, "CmdEdit");
    EXPECT_EQ(text(f, "LblNomor"), "0126-00001");
    pressKey(f, "TxtOrderID", Qt::Key_F9);
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\FormPurchaseOrderMasuk.rpt");
    EXPECT_EQ(reports().requests[0].selectionFormula, "{PurchaseMasuk.Nomor}='0126-00001'");

    // The second delivery: the order again, a new receipt.
    click(f, "CmdBrowseOrder");
    EXPECT_EQ(text(f, "TxtPenerima"), "");
    type(f, "TxtOrderID", kOrder);
    EXPECT_EQ(text(f, "LblNomor"), "0126-00002");
    type(f, "TxtPenerima", "Sari");
    expectReceipt("70", "SJ-2");
    pickRow(f, "DataGrid1", 0);
    click(f, "CmdEdit");
    EXPECT_TRUE(lastBox().text.startsWith("The number of items exceeds the number of incoming orders ..\n"
                                          "The Quantity has entered is:  40"))
        << lastBox().text.toStdString();
    expectReceipt("60", "SJ-2");
    click(f, "CmdEdit");
    pressKey(f, "DataGrid1", Qt::Key_F9);
    EXPECT_EQ(reports().requests.back().selectionFormula, "{PurchaseMasuk.Nomor}='0126-00002'");

    EXPECT_DOUBLE_EQ(num("SELECT Masuk FROM PurchaseDetail WHERE ProductID = '0000001'"), 100);
    EXPECT_EQ(db().value("SELECT Finish FROM PurchaseDetail WHERE ProductID = '0000001'").toInt(), 1);
    const auto r = db().query("SELECT Nomor, Quantity, penerima, NoSJ FROM PurchaseMasuk ORDER BY Nomor");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0, 2).toString(), "Budi");
    EXPECT_EQ(r.at(1, 0).toString(), "0126-00002");
    EXPECT_EQ(r.at(1, 3).toString(), "SJ-2");

    // A line with receipts stays; one without goes.
    ui().expectMessage(platform::Answer::Yes);
    pickRow(f, "DataGrid1", 0);
    click(f, "CmdRemove");
    EXPECT_EQ(lastBox().text, "Goods have been received on this line: it cannot be deleted.");
    ui().expectMessage(platform::Answer::Yes);
    pickRow(f, "DataGrid1", 1);
    click(f, "CmdRemove");
    EXPECT_EQ(rows(f, "DataGrid1"), 1);
}

// The lines show each order line's own price; the list of the window's activation
// (after a dialog) hides the PO number.
TEST_F(ReceiptWindows, TheReceiptListsTheOrderLinesPrice) {
    auto* f = open("FrmPurchaseMasuk");
    type(f, "TxtOrderID", kOrder);
    auto* grid = control<QTableView>(f, "DataGrid1");
    auto* m = qobject_cast<purchasing::PurchaseGridModel*>(grid->model());
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rowCount(), 2);
    // Eight columns and the line's hidden key.
    EXPECT_EQ(m->columnCount(), 9);
    EXPECT_TRUE(grid->isColumnHidden(8));
    EXPECT_DOUBLE_EQ(m->cell(0, 3).toDouble(), 12000) << "not the item's list price";
    EXPECT_FALSE(grid->isColumnHidden(0));
    f->activate();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->columnCount(), 7);
    EXPECT_TRUE(grid->isColumnHidden(6));
    EXPECT_DOUBLE_EQ(m->cell(0, 3).toDouble(), 12000);
    EXPECT_DOUBLE_EQ(m->cell(1, 3).toDouble(), 250);
    EXPECT_TRUE(grid->isColumnHidden(0));
    EXPECT_EQ(m->cell(0, 0).toString(), kOrder) << "the commands still read it";
}

// The order line repriced by another clerk while the receipt dialog is open:
// the receipt takes the line's price as it stands now, not the one shown.
TEST_F(ReceiptWindows, AReceiptTakesTheLinesPriceAsItStandsNow) {
    auto* f = open("FrmPurchaseMasuk");
    type(f, "TxtOrderID", kOrder);
    type(f, "TxtPenerima", "Budi");
    windows().onShow("FrmPurchaseMasukDetail", [&](platform::Form& d) {
        EXPECT_EQ(text(&d, "TxtUnitPrice"), "12000.00");
        purchasing::LineInput repriced;
        repriced.orderId = kOrder;
        repriced.productId = QStringLiteral("0000001");
        repriced.unitPrice = QStringLiteral("15000");
        repriced.quantity = QStringLiteral("100");
        repriced.ppn = true;
        purchasing::changePurchaseLine(
            db(), db().value("SELECT LineID FROM PurchaseDetail WHERE ProductID = '0000001'"), repriced);
        type(&d, "TxtJml", "40");
        click(&d, "CmdOK");
    });
    pickRow(f, "DataGrid1", 0);
    click(f, "CmdEdit");
    const db::Result r = db().query("SELECT Quantity, Unitprice FROM PurchaseMasuk");
    ASSERT_EQ(r.size(), 1);
    EXPECT_DOUBLE_EQ(r.at(0, 0).toDouble(), 40);
    EXPECT_EQ(db::Money::fromVariant(r.at(0, 1)), db::Money::fromInt(15000));
    testsupport::expectConsistent(db());
}

// The order's header on its longest values (a company of 30 characters, the
// longest division's name, a request number of 20, a year of payment days):
// each shows whole beside its caption, and a number typed moves nothing.
TEST_F(ReceiptWindows, TheHeaderShowsTheLongestOrderWholeAndMovesNothing) {
    db().exec("INSERT INTO SUPP (KD_SUPP, COMPANY) VALUES ('SUP030', 'PT BINTANG BEARING NUSANTARA 9')");
    db().exec("INSERT INTO Purchase (OrderID, SuppID, OrderDate, ShipDate, DivisiCode, Pbb, Kurs, Immediate, "
              "PayInDays) VALUES ('026-000777', 'SUP030', ?, ?, 'PCN', 'PCN999-12-26/REVISI2', '1', 0, 365)",
              {QDate(2026, 9, 28), QDate(2026, 12, 28)});
    auto* f = open("FrmPurchaseMasuk");
    showOnScreen(f);
    const testsupport::WindowShape opened = testsupport::shapeOf(*f);
    type(f, "TxtOrderID", "026-000777");
    EXPECT_EQ(text(f, "LblKet"), "PT BINTANG BEARING NUSANTARA 9");
    EXPECT_EQ(text(f, "LblDivisi"), "Production Control");
    EXPECT_EQ(text(f, "LblPbb"), "PCN999-12-26/REVISI2");
    EXPECT_EQ(text(f, "LblPay"), "365 Day");
    EXPECT_EQ(text(f, "LblOrderDate"), QDate(2026, 9, 28).toString("dd MMM yyyy"));
    EXPECT_EQ(
        testsupport::shapeChangedBy(QStringLiteral("the order typed"), opened, *f).join('\n').toStdString(),
        "");
    EXPECT_EQ((testsupport::textFaults(*f) + testsupport::sizeFaults(*f)).join('\n').toStdString(), "");
    type(f, "TxtOrderID", kOrder); // a short one after it
    EXPECT_EQ(text(f, "LblKet"), "PT Benang Jaya");
    EXPECT_EQ(
        testsupport::shapeChangedBy(QStringLiteral("another order"), opened, *f).join('\n').toStdString(),
        "");
    // The months in the desktop's language, as its date boxes name them.
    const testsupport::DesktopLanguage indonesian(testsupport::kIndonesian);
    type(f, "TxtOrderID", "026-000777");
    EXPECT_EQ(text(f, "LblShippDate"), "28 Des 2026");
}

// Every box of a quantity in the purchasing dialogs is as wide as a quantity
// ("99,999,999.99" shows whole), not the width of its dialog: "12" stands in
// a box of its kind.
TEST_F(ReceiptWindows, QuantityBoxesAreAsWideAsAQuantity) {
    const struct {
        const char* window;
        std::vector<const char*> boxes;
    } cases[] = {
        {"FrmPurchaseMasukDetail", {"TxtQuantity", "TxtDisc", "TxtJml"}},
        {"FrmPurchaseDetail", {"TxtQuantity", "TxtDisc"}},
        {"FrmPurchaseItemUpdate", {"TxtJumlah", "TxtQuantity"}},
        {"FrmSupplierDelivDetail", {"TxtQuanOrder", "TxtQuanOnHand"}},
        {"FrmMaterialDetail", {"TxtQty", "TxtKg"}},
    };
    const QString widest = QStringLiteral("99,999,999.99");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* f = open(QLatin1String(c.window));
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        for (const char* name : c.boxes) {
            auto* box = control<QLineEdit>(f, QLatin1String(name));
            box->setText(QStringLiteral("12"));
            const int need = box->fontMetrics().horizontalAdvance(widest);
            EXPECT_GT(box->width(), need) << name;
            EXPECT_LE(box->width(), 2 * need) << name;
            box->setText(widest);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(testsupport::textFaults(*f).join('\n').toStdString(), "");
        f->forceUnload();
    }
}

TEST_F(ReceiptWindows, AnUnknownOrderClearsTheHeader) {
    auto* f = open("FrmPurchaseMasuk");
    type(f, "TxtOrderID", kOrder);
    type(f, "TxtOrderID", "026-000099");
    EXPECT_EQ(rows(f, "DataGrid1"), 0);
    for (const char* l : {"LblKet", "LCurrency", "LblDivisi", "LblPbb", "LblOrderDate"})
        EXPECT_EQ(text(f, l), "") << l;
}

TEST_F(ReceiptWindows, MaterialReceiptKeepsItsNumberForItsLines) {
    auto* f = open("FrmMaterialMSK");
    EXPECT_EQ(text(f, "TxtNomor"), "MTR-IN/150126-001");
    type(f, "TxtPO", kOrder);
    click(f, "CmdInput");
    EXPECT_EQ(rows(f, "DataGrid1"), 2);
    EXPECT_EQ(text(f, "TxtSupp"), "SUP001");
    EXPECT_EQ(text(f, "LblSupp"), "PT Benang Jaya");

    // Another user takes the number shown meanwhile.
    db().exec("INSERT INTO Material_TRANS (TransID) VALUES ('MTR-IN/150126-001')");
    auto line = [this](const char* code, const char* qty, const char* kg) {
        windows().onShow("FrmMaterialDetail", [=](platform::Form& d) {
            EXPECT_EQ(d.windowTitle(), "Input Detail - 0000001");
            type(&d, "TxtKDProduk", code);
            type(&d, "TxtQty", qty);
            type(&d, "TxtKg", kg);
            click(&d, "CmdSave");
        });
    };
    line("200001", "abc", "1"); // refused: the dialog stays, the host closes it
    pickRow(f, "DataGrid1", 0);
    emit control<QAbstractItemView>(f, "DataGrid1")
        ->doubleClicked(control<QAbstractItemView>(f, "DataGrid1")->currentIndex());
    EXPECT_EQ(lastBox().text, "Qty must be a number of 0 or more.");
    line("200001", "3", "1.5");
    emit control<QAbstractItemView>(f, "DataGrid1")
        ->doubleClicked(control<QAbstractItemView>(f, "DataGrid1")->currentIndex());
    EXPECT_EQ(lastBox().text, "Number MTR-IN/150126-001 has been taken by another user.\n"
                              "This receipt is saved as MTR-IN/150126-002.");
    EXPECT_EQ(text(f, "TxtNomor"), "MTR-IN/150126-002");
    line("200001", "2", "0.5");
    emit control<QAbstractItemView>(f, "DataGrid1")
        ->doubleClicked(control<QAbstractItemView>(f, "DataGrid1")->currentIndex());
    EXPECT_EQ(rows(f, "DataGrid2"), 2);
    EXPECT_DOUBLE_EQ(num("SELECT IN_pcs FROM Material_INV WHERE Kode = '200001'"), 5);

    // An order that is not there warns and shows nothing of the one before.
    type(f, "TxtPO", "026-000404");
    click(f, "CmdInput");
    EXPECT_EQ(lastBox().text, "PO tidak ditemukan .. !!");
    EXPECT_EQ(lastBox().title, "Data Not Find");
    EXPECT_EQ(rows(f, "DataGrid1"), 0);
    EXPECT_EQ(text(f, "LblSupp"), "");
}

TEST_F(ReceiptWindows, SupplierDeliveryBooksToThePickedItemAndClosesNoCustomerLine) {
    db().exec("INSERT INTO SInventoryItem (InventoryItemID, Description, QuantityOnhand) VALUES ('INV001', "
              "'Rack A', 5)");
    // Open customer lines numbered as the purchase lines are: the first two lines of each table
    // share their keys, and a purchase line still names none of them.
    for (int i = 0; i < 2; ++i)
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity) VALUES ('SO-1', 'BNG00001', 5)");
    ASSERT_EQ(db().value("SELECT COUNT(*) FROM SOrderItem s JOIN PurchaseDetail p ON p.LineID = "
                         "s.OrderItemSeqID WHERE s.Status = 0")
                  .toInt(),
              2);
    auto* f = open("FrmSupplierDeliv");
    EXPECT_EQ(rows(f, "DataGrid1"), 2);
    control<QComboBox>(f, "Combo1")->setCurrentText("026-00000");
    EXPECT_EQ(rows(f, "DataGrid1"), 0);
    control<QComboBox>(f, "Combo1")->setCurrentText(kOrder);
    EXPECT_EQ(rows(f, "DataGrid1"), 2);

    // The whole line, the same figure in another form, and a part of a line.
    const struct {
        int line;
        const char* ordered;
        const char* delivered;
        double onHand;
    } cases[] = {{0, "100", "100", 105}, {0, "100", "100.0", 205}, {1, "500", "60", 265}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delivered);
        bool closed = false;
        windows().onShow("FrmSupplierDelivDetail", [&](platform::Form& d) {
            EXPECT_EQ(text(&d, "TxtQuanOrder"), c.ordered);
            type(&d, "TxtQuanOnHand", c.delivered);
            click(&d, "CmdOK");
            EXPECT_EQ(lastBox().text, "Choose the inventory item that receives the goods.");
            control<QComboBox>(&d, "CboItem")->setCurrentIndex(0);
            click(&d, "CmdOK");
            closed = d.isUnloaded();
        });
        pickRow(f, "DataGrid1", c.line);
        click(f, "CmdUpdate");
        EXPECT_TRUE(closed);
        EXPECT_DOUBLE_EQ(num("SELECT QuantityOnhand FROM SInventoryItem WHERE InventoryItemID = 'INV001'"),
                         c.onHand);
        EXPECT_EQ(db().value("SELECT COUNT(*) FROM SOrderItem WHERE Status <> 0").toInt(), 0)
            << "a supplier's delivery closed a customer's line";
        testsupport::expectConsistent(db());
    }
}

TEST_F(ReceiptWindows, InventMasterTakesTheNextCodeAtSave) {
    auto* f = open("FrmInvent");
    click(f, "CmdAdd");
    EXPECT_EQ(text(f, "TxtKDBarang"), "0000003");
    type(f, "TxtNMBarang", "Spool");
    type(f, "TxtJenis", "ZZ");
    click(f, "CmdSave");
    EXPECT_EQ(lastBox().text, "Type Code not found in the kinds of goods.");
    EXPECT_FALSE(control(f, "CmdSave")->isHidden()) << "the edit is kept";
    type(f, "TxtJenis", "01");
    type(f, "TxtHarga", "abc");
    click(f, "CmdSave");
    EXPECT_EQ(lastBox().text,
              "Price: \"abc\" is not a number: a figure is written in digits, with \".\" as the "
              "decimal point.");
    type(f, "TxtHarga", "750");
    db().exec("INSERT INTO INVENT (KD_BARANG, NM_BARANG, KD_JENIS) VALUES ('0000003', 'Other user', '01')");
    click(f, "CmdSave");
    EXPECT_EQ(lastBox().text,
              "Item Code 0000003 has been taken by another user.\nThis item is saved as 0000004.");
    EXPECT_EQ(db().value("SELECT NM_BARANG FROM INVENT WHERE KD_BARANG = '0000004'").toString(), "Spool");
    EXPECT_EQ(text(f, "TxtKDBarang"), "0000004");

    ui().expectInput(QStringLiteral("0000001"));
    click(f, "CmdFind");
    EXPECT_EQ(text(f, "TxtNMBarang"), "Soda Ash");
    ui().expectInput(QStringLiteral("x' OR '1'='1"));
    click(f, "CmdFind");
    EXPECT_EQ(lastBox().text, "Data not Found !");
}

// Form INVENT's boxes as a clerk types them: the price by the program's amount
// reader, past its range refused with the message that names the amount; the
// quantities at their scale. A refused save keeps the edit and stores nothing,
// on either engine.
TEST_F(ReceiptWindows, InventMasterReadsTypedAmountsAndQuantitiesAsEveryWindowDoes) {
    struct Case {
        const char* box;
        const char* column;
        const char* typed;
        const char* stored; // nullptr: refused, the message holding `told`
        const char* told;
    };
    const Case cases[] = {
        {"TxtHarga", "HARGA", "1.5E+20", nullptr, "Price: The amount \"1.5E+20\" is out of range"},
        {"TxtHarga", "HARGA", "-1.5E+20", nullptr, "Price: The amount \"-1.5E+20\" is out of range"},
        {"TxtHarga", "HARGA", "922337203685477.5808", nullptr,
         "Price: The amount \"922337203685477.5808\" is out of range"},
        {"TxtHarga", "HARGA", "922337203685477.5807", "922337203685477.5807", nullptr},
        {"TxtHarga", "HARGA", "-922337203685477.5808", "-922337203685477.5808", nullptr},
        {"TxtHarga", "HARGA", "1.23455", "1.2346", nullptr}, // half to even, as amounts round
        {"TxtHarga", "HARGA", "1.5E3", "1500", nullptr},
        {"TxtHarga", "HARGA", "abc", nullptr,
         "Price: \"abc\" is not a number: a figure is written in digits"},
        {"TxtHarga", "HARGA", "NaN", nullptr, "Price: \"NaN\" is not a number"},
        {"TxtHarga", "HARGA", " 12,5 ", nullptr,
         "Price: \"12,5\" is not a number: the decimal point is \".\""},
        {"TxtHarga", "HARGA", "1,500", nullptr,
         "Price: \"1,500\" is not a number: the decimal point is \".\""},
        {"TxtHarga", "HARGA", "12 kg", nullptr,
         "Price: \"12 kg\" is not a number: a figure is its digits alone"},
        {"TxtJmlSatuan", "JML_SATUAN", "12 kg", nullptr, "Unit qty: \"12 kg\" is not a number"},
        {"TxtQty", "Qty", "1.23456", "1.2346", nullptr},
        {"TxtQty", "Qty", "0.00004", "0", nullptr},
        {"TxtJmlSatuan", "JML_SATUAN", "2.5D1", "25", nullptr},
        {"TxtBerat", "BERAT", "99999999999999.99", nullptr,
         "Weight: The quantity \"99999999999999.99\" is out of range"},
    };
    auto* f = open("FrmInvent");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        const QVariant before = db().value("SELECT COUNT(*) FROM INVENT");
        click(f, "CmdAdd");
        type(f, "TxtNMBarang", "Spool");
        type(f, "TxtJenis", "01");
        type(f, c.box, c.typed);
        ui().clearBoxes();
        click(f, "CmdSave");
        if (!c.stored) {
            EXPECT_TRUE(lastBox().text.contains(QLatin1String(c.told))) << lastBox().text.toStdString();
            EXPECT_FALSE(control(f, "CmdSave")->isHidden()) << "the edit is kept";
            EXPECT_EQ(db().value("SELECT COUNT(*) FROM INVENT"), before) << "nothing stored";
            click(f, "CmdCancel");
            continue;
        }
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        const QVariant v = db().value(
            QStringLiteral("SELECT %1 FROM INVENT WHERE KD_BARANG = ?").arg(QLatin1String(c.column)),
            {text(f, "TxtKDBarang")});
        if (QLatin1String(c.column) == QLatin1String("HARGA"))
            EXPECT_EQ(db::Money::fromVariant(v), db::Money::parse(QLatin1String(c.stored)));
        else
            EXPECT_EQ(v.toDouble(), QString::fromLatin1(c.stored).toDouble());
        EXPECT_EQ(text(f, c.box), QLatin1String(c.stored)) << "shown as stored";
    }
    // Every quantity, weight and count box takes every typed form alike, under
    // either desktop language, and names itself and why in a refusal.
    std::vector<testsupport::TypedQuantity> forms(std::begin(testsupport::kTypedQuantities),
                                                  std::end(testsupport::kTypedQuantities));
    forms.insert(forms.end(), std::begin(testsupport::kTypedNonNumbers),
                 std::end(testsupport::kTypedNonNumbers));
    const std::map<QString, QString> labels = {
        {"TxtQty", "Qty"}, {"TxtBerat", "Weight"}, {"TxtJmlSatuan", "Unit qty"}};
    for (const char* box : {"TxtQty", "TxtBerat", "TxtJmlSatuan"}) {
        for (const QLocale& language : testsupport::kDesktopLanguages) {
            const testsupport::DesktopLanguage desktop(language);
            for (const testsupport::TypedQuantity& q : forms) {
                SCOPED_TRACE(std::string(box) + " " + language.name().toStdString() + " \"" + q.typed + "\"");
                const QVariant before = db().value("SELECT COUNT(*) FROM INVENT");
                click(f, "CmdAdd");
                type(f, "TxtNMBarang", "Spool");
                type(f, "TxtJenis", "01");
                type(f, box, q.typed);
                ui().clearBoxes();
                click(f, "CmdSave");
                if (q.outcome != testsupport::TypedQuantity::Outcome::Held) {
                    EXPECT_TRUE(q.refusedNaming(lastBox().text, labels.at(QLatin1String(box))))
                        << lastBox().text.toStdString();
                    EXPECT_EQ(db().value("SELECT COUNT(*) FROM INVENT"), before) << "nothing stored";
                    click(f, "CmdCancel");
                    continue;
                }
                EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
                const QString column = QLatin1String(box) == QLatin1String("TxtQty") ? QStringLiteral("Qty")
                                       : QLatin1String(box) == QLatin1String("TxtBerat")
                                           ? QStringLiteral("BERAT")
                                           : QStringLiteral("JML_SATUAN");
                EXPECT_EQ(db().value(QStringLiteral("SELECT %1 FROM INVENT WHERE KD_BARANG = ?").arg(column),
                                     {text(f, "TxtKDBarang")})
                              .toDouble(),
                          q.held);
            }
        }
    }
}

// A stored price past the range (an older or imported row) is told when its row
// shows, never shown as a figure: its box and its grid cell stay empty.
TEST_F(ReceiptWindows, InventMasterTellsAStoredPricePastTheRange) {
    // SQLite keeps an amount one unit past the end as the end's own double, so
    // there the amount is one far past it; PostgreSQL keeps the digits.
    const QString stored =
        testsupport::usingPostgres() ? QStringLiteral("922337203685477.5808") : QStringLiteral("1.5E+20");
    db().exec(QStringLiteral("UPDATE INVENT SET HARGA = %1 WHERE KD_BARANG = '0000002'").arg(stored));
    auto* f = open("FrmInvent");
    EXPECT_EQ(text(f, "TxtHarga"), "12500");
    EXPECT_TRUE(messages().isEmpty());
    click(f, "CmdNext");
    EXPECT_EQ(text(f, "TxtNMBarang"), "Cone Paper");
    EXPECT_EQ(text(f, "TxtHarga"), "");
    EXPECT_TRUE(lastBox().text.contains(QStringLiteral("is out of range"))) << lastBox().text.toStdString();
    auto* grid = control<QTableView>(f, "DataGrid1");
    EXPECT_EQ(grid->model()->index(1, 9).data().toString(), "");
    EXPECT_EQ(grid->model()->index(0, 9).data().toString(), "12500");
}

TEST_F(ReceiptWindows, RowMaterialAddsWithFeatureKeyAndRecordsAVariance) {
    db().exec("INSERT INTO SProduct (ProductID, ProductFeatureID) VALUES ('P1', 41)");
    auto* f = open("FrmSMaterial");
    click(f, "CmdAdd");
    EXPECT_FALSE(control(f, "CmdNext")->isEnabled());
    type(f, "TxtProdID", "0000050");
    type(f, "TxtName", "Oil");
    type(f, "TxtJenis", "01");
    EXPECT_EQ(text(f, "LblJenis"), "Chemical");
    type(f, "TxtQuantity", "10");
    type(f, "TxtComment", "keep dry");
    click(f, "CmdSave");
    const auto r =
        db().query("SELECT Type, ProductFeatureId, HARGA, Spare12 FROM INVENT WHERE KD_BARANG = '0000050'");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), "2");
    EXPECT_EQ(r.at(0, 1).toLongLong(), 42);
    EXPECT_TRUE(r.at(0, 2).isNull()) << "the comment is not the price";
    EXPECT_EQ(r.at(0, 3).toString(), "keep dry");

    windows().onShow("FrmPurchaseItemUpdate", [this](platform::Form& v) {
        EXPECT_EQ(text(&v, "TxtJumlah"), "10");
        type(&v, "TxtQuantity", "2.5");
        click(&v, "CmdOK");
        EXPECT_EQ(lastBox().text, "Choose a Reason.");
        control<QComboBox>(&v, "CboReason")->setCurrentIndex(0);
        EXPECT_EQ(control<QComboBox>(&v, "CboDivisi")->currentText(), "Pilih Divisi");
        click(&v, "CmdOK");
        EXPECT_EQ(lastBox().text, "Choose the division that used the material.");
        // The box takes a division typed as well as a listed one.
        type(&v, "CboDivisi", "Maintenance");
        click(&v, "CmdOK");
    });
    click(f, "Command2");
    EXPECT_DOUBLE_EQ(num("SELECT Qty FROM INVENT WHERE KD_BARANG = '0000050'"), 7.5);
    EXPECT_EQ(text(f, "TxtQuantity"), "7.5");
    EXPECT_EQ(db().value("SELECT divisi FROM PurchaseVariant").toString(), "Maintenance");
}

// An order holding one item on two lines: every command of the order window and
// of the goods receipt acts on the line picked in the grid, never on the item's
// other line, and on nothing when the picked line went meanwhile.
TEST_F(ReceiptWindows, EachCommandActsOnTheLinePickedOfAnItemOrderedTwice) {
    // Grid rows (by item, then line): 0 the item's first line, 1 its second, 2 the other item.
    QVariant first, second, other;
    const auto reset = [&] {
        db().exec("DELETE FROM PurchaseMasuk");
        db().exec("DELETE FROM PurchaseDetail");
        db().exec(
            "INSERT INTO PurchaseDetail (OrderID, ProductID, Unitprice, Quantity, Discount, PPN, Masuk) "
            "VALUES (?, '0000001', 12000, 100, 0, 1, 10)",
            {kOrder});
        db().exec(
            "INSERT INTO PurchaseMasuk (OrderID, ProductID, Quantity, Unitprice, Nomor, NoUrut, Tanggal, "
            "penerima) VALUES (?, '0000001', 10, 12000, '0126-00001', 1, ?, 'Budi')",
            {kOrder, QDate(2026, 1, 12)});
        db().exec("INSERT INTO PurchaseDetail (OrderID, ProductID, Unitprice, Quantity, Discount, PPN) "
                  "VALUES (?, '0000001', 13000, 30, 5, 0)",
                  {kOrder});
        db().exec("INSERT INTO PurchaseDetail (OrderID, ProductID, Unitprice, Quantity, Discount, PPN) "
                  "VALUES (?, '0000002', 250, 500, 0, 0)",
                  {kOrder});
        const db::Result r = db().query("SELECT LineID FROM PurchaseDetail ORDER BY ProductID, LineID");
        first = r.at(0, 0);
        second = r.at(1, 0);
        other = r.at(2, 0);
    };
    // Quantity/received of the three lines, "-" for one that is gone.
    const auto lines = [&] {
        QStringList out;
        for (const QVariant& id : {first, second, other}) {
            const db::Result r =
                db().query("SELECT Quantity, COALESCE(Masuk, 0) FROM PurchaseDetail WHERE LineID = ?", {id});
            out << (r.empty()
                        ? QStringLiteral("-")
                        : QStringLiteral("%1/%2").arg(r.at(0, 0).toDouble()).arg(r.at(0, 1).toDouble()));
        }
        return out.join(' ');
    };
    const auto goSecond = [&] { db().exec("DELETE FROM PurchaseDetail WHERE LineID = ?", {second}); };
    const auto secondFigures = [](platform::Form& d) {
        EXPECT_EQ(text(&d, "TxtQuantity"), "30");
        EXPECT_EQ(text(&d, "TxtUnitPrice"), "13000.00");
        EXPECT_EQ(text(&d, "TxtDisc"), "5");
        EXPECT_TRUE(control<QAbstractButton>(&d, "Opt_Nonppn")->isChecked());
    };
    const QString gone = "Another user removed the line of 0000001 meanwhile: nothing was saved.";

    struct Case {
        const char* what;
        const char* window;
        std::function<void(platform::Form*)> act;
        const char* after; // the three lines' quantity/received
        QString box;       // the last message, empty for none but the question
        int receipts = 1;
    };
    const Case cases[] = {
        {"the line editor changes the second line",
         "FrmPurchaseOrder",
         [&](platform::Form* f) {
             windows().onShow("FrmPurchaseDetail", [&](platform::Form& e) {
                 secondFigures(e);
                 type(&e, "TxtQuantity", "35");
                 click(&e, "CmdOK");
             });
             pickRow(f, "DataGrid1", 1);
             pressKey(f, "DataGrid1", Qt::Key_F3);
         },
         "100/10 35/0 500/0",
         {}},
        {"the line editor on a line deleted meanwhile changes no other", "FrmPurchaseOrder",
         [&](platform::Form* f) {
             windows().onShow("FrmPurchaseDetail", [&](platform::Form& e) {
                 goSecond();
                 type(&e, "TxtQuantity", "35");
                 click(&e, "CmdOK");
             });
             pickRow(f, "DataGrid1", 1);
             pressKey(f, "DataGrid1", Qt::Key_F3);
         },
         "100/10 - 500/0", gone},
        {"the order deletes the second line though the first has receipts",
         "FrmPurchaseOrder",
         [&](platform::Form* f) {
             ui().expectMessage(platform::Answer::Yes);
             pickRow(f, "DataGrid1", 1);
             click(f, "CmdDelete");
         },
         "100/10 - 500/0",
         {}},
        {"the order's delete of a line deleted meanwhile deletes no other", "FrmPurchaseOrder",
         [&](platform::Form* f) {
             ui().expectMessage(platform::Answer::Yes);
             pickRow(f, "DataGrid1", 1);
             goSecond();
             click(f, "CmdDelete");
         },
         "100/10 - 500/0", gone},
        {"the receipt dialog shows and receives the second line",
         "FrmPurchaseMasuk",
         [&](platform::Form* f) {
             windows().onShow("FrmPurchaseMasukDetail", [&](platform::Form& d) {
                 secondFigures(d);
                 type(&d, "TxtJml", "30");
                 click(&d, "CmdOK");
             });
             pickRow(f, "DataGrid1", 1);
             click(f, "CmdEdit");
             // At the second line's own price, and only the second line finished.
             EXPECT_EQ(db::Money::fromVariant(
                           db().value("SELECT Unitprice FROM PurchaseMasuk WHERE Quantity = 30")),
                       db::Money::fromInt(13000));
             EXPECT_EQ(db().value("SELECT SUM(Finish) FROM PurchaseDetail").toInt(), 1);
             EXPECT_EQ(db().value("SELECT Finish FROM PurchaseDetail WHERE LineID = ?", {second}).toInt(), 1);
         },
         "100/10 30/30 500/0",
         {},
         2},
        {"a receipt past the second line's room is refused though the first has room", "FrmPurchaseMasuk",
         [&](platform::Form* f) {
             windows().onShow("FrmPurchaseMasukDetail", [&](platform::Form& d) {
                 type(&d, "TxtJml", "31");
                 click(&d, "CmdOK");
             });
             pickRow(f, "DataGrid1", 1);
             click(f, "CmdEdit");
         },
         "100/10 30/0 500/0",
         "The number of items exceeds the number of incoming orders ..\nThe Quantity has entered is:  0\n"
         "Sorry, can not be saved !"},
        {"a receipt on a line deleted meanwhile is booked nowhere", "FrmPurchaseMasuk",
         [&](platform::Form* f) {
             windows().onShow("FrmPurchaseMasukDetail", [&](platform::Form& d) {
                 goSecond();
                 type(&d, "TxtJml", "5");
                 click(&d, "CmdOK");
             });
             pickRow(f, "DataGrid1", 1);
             click(f, "CmdEdit");
         },
         "100/10 - 500/0", gone},
        {"the receipt window deletes the second line",
         "FrmPurchaseMasuk",
         [&](platform::Form* f) {
             ui().expectMessage(platform::Answer::Yes);
             pickRow(f, "DataGrid1", 1);
             click(f, "CmdRemove");
         },
         "100/10 - 500/0",
         {}},
        {"the receipt window's delete of a line deleted meanwhile", "FrmPurchaseMasuk",
         [&](platform::Form* f) {
             ui().expectMessage(platform::Answer::Yes);
             pickRow(f, "DataGrid1", 1);
             goSecond();
             click(f, "CmdRemove");
         },
         "100/10 - 500/0", gone},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset();
        auto* f = open(c.window);
        type(f, "TxtOrderID", kOrder);
        if (QString::fromLatin1(c.window) == "FrmPurchaseOrder")
            click(f, "CmdDetail");
        else
            type(f, "TxtPenerima", "Budi");
        const int before = messages().size();
        c.act(f);
        EXPECT_EQ(lines(), c.after);
        const QStringList shown = messages().mid(before).filter(QRegularExpression("^(?!Are you sure \\?$)"));
        EXPECT_EQ(shown.isEmpty() ? QString() : shown.last(), c.box) << shown.join('\n').toStdString();
        EXPECT_EQ(db().value("SELECT COUNT(*) FROM PurchaseMasuk").toInt(), c.receipts);
        testsupport::expectConsistent(db());
        f->unloadForm();
    }
}

} // namespace
