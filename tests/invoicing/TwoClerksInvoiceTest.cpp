// Two clerks invoice on one database, each with the program's windows on a
// connection of its own, step by step: a D.O invoiced meanwhile keeps its
// prices, an invoice stores the figures its clerk confirmed or nothing, a
// price editor or an invoice edit saves only over what its window read. The
// D.O and its order lines are made through the order and delivery rules, so
// the consistency check holds after every step.
#include "AppTest.h"
#include "Consistent.h"
#include "DeliveryFixture.h"
#include "delivery/DeliveryPostings.h"
#include "invoicing/FrmInvoice.h"
#include "invoicing/FrmSOrderItemDetails2.h"
#include "invoicing/InvoicePostings.h"

#include <QAbstractItemView>

using platform::Answer;
using testsupport::TestApp;

namespace {

class TwoClerksInvoicing : public testsupport::TwoClerksTest {
protected:
    TwoClerksInvoicing() {
        clerkA().clock().setNow(deliverytest::kNow);
        clerkB().clock().setNow(deliverytest::kNow);
        signInAs("ANI", "sales", "6");
        signInAs(clerkB(), "BUDI", "sales", "6");
        orderLines = deliverytest::seed(db());
        testsupport::stockAsOpening(db());
        // D.O 00000001: 10 cones of P1 and 5 of P3.
        deliver({{orderLines[0], 10}, {orderLines[2], 5}});
        expectConsistent();
    }

    QString deliver(const std::vector<delivery::DeliveryLineInput>& lines) {
        delivery::DeliveryInput in;
        in.po = deliverytest::kPo;
        in.kdCust = deliverytest::kCust;
        in.deliveryDate = in.now = deliverytest::kNow;
        in.lines = lines;
        return delivery::postDeliveryOrder(db(), in).number;
    }

    void expectConsistent() { testsupport::expectConsistent(db()); }

    // The clerk's form for a new invoice of the D.O, as the register opens it.
    static invoicing::FrmInvoice* newInvoice(TestApp& clerk, const QString& doNo = "00000001") {
        auto* f = clerk.windows().form<invoicing::FrmInvoice>("FrmInvoice");
        f->Aksi = "tambah";
        f->FakStatus = "standart";
        f->NSJ = doNo;
        f->CustID = deliverytest::kCust;
        f->ensureLoaded();
        f->activate();
        return f;
    }
    // The clerk's form editing the invoice.
    static invoicing::FrmInvoice* editInvoice(TestApp& clerk, const QString& noFaktur) {
        auto* f = clerk.windows().form<invoicing::FrmInvoice>("FrmInvoice");
        f->Aksi = "ed";
        f->NoFak = noFaktur;
        f->reff = "SPV";
        f->ensureLoaded();
        f->activate();
        return f;
    }
    // The price editor of a D.O line opened by itself, as the invoice check opens it.
    static platform::Form* priceEditor(TestApp& clerk, qint64 lineNo) {
        auto* e = clerk.windows().form<invoicing::FrmSOrderItemDetails2>("FrmSOrderItemDetails2");
        e->LineNo = lineNo;
        e->ensureLoaded();
        e->activate();
        return e;
    }
    // In the form: the line at `row` priced through its editor (edit, type, OK).
    static void priceLine(TestApp& clerk, platform::Form* form, int row, const QString& price) {
        clerk.windows().onShow("FrmSOrderItemDetails2", [price](platform::Form& e) {
            type(&e, "TxtUnitPrice", price);
            click(&e, "CmdOK");
        });
        pickRow(form, "DataGrid1", row);
        click(form, "CmdEdit");
    }
    static void save(TestApp& clerk, platform::Form* form) {
        clerk.ui().expectMessage(Answer::Yes); // "Data is correct ...?"
        click(form, "CmdSimpan");
    }
    // The form's grid: the price of the line at `row`.
    static QString shownPrice(QObject* form, int row) {
        auto* grid = control<QAbstractItemView>(form, "DataGrid1");
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (grid->model()
                    ->headerData(c, Qt::Horizontal)
                    .toString()
                    .compare("Unitprice", Qt::CaseInsensitive) == 0)
                return grid->model()->index(row, c).data().toString();
        return "no Unitprice column";
    }
    qint64 firstLine() {
        return db()
            .value("SELECT MIN(No) FROM SOrderDeliveryDetail WHERE DeliverableID = '00000001'")
            .toLongLong();
    }
    QString storedPrice(qint64 no) {
        return db().value("SELECT Unitprice FROM SOrderDeliveryDetail WHERE No = ?", {no}).toString();
    }
    db::Money stored(const char* column, const QString& noFaktur) {
        return db::Money::fromVariant(db().value(
            QStringLiteral("SELECT %1 FROM SalesInvoice WHERE NoFaktur = ?").arg(column), {noFaktur}));
    }

    std::vector<qint64> orderLines;
};

// A and B have one D.O open in the invoice form. A prices 10 a cone and saves
// the invoice; B's price of 25 is refused in the editor, which names the
// invoice; B's form then shows A's price and its save is refused too.
TEST_F(TwoClerksInvoicing, ADeliveryOrderInvoicedMeanwhileKeepsItsPrices) {
    auto* a = newInvoice(clerkA());
    auto* b = newInvoice(clerkB());
    priceLine(clerkA(), a, 0, "10");
    EXPECT_EQ(text(a, "LblTotal"), "100");
    save(clerkA(), a);
    ASSERT_TRUE(a->isUnloaded());
    expectConsistent();

    priceLine(clerkB(), b, 0, "25");
    EXPECT_TRUE(
        lastBox(clerkB()).text.startsWith("This D.O has been create ??Invoice.\r\nNo. Invoice  = 2600000001"))
        << lastBox(clerkB()).text.toStdString();
    EXPECT_TRUE(lastBox(clerkB()).text.endsWith("User         = ANI"));
    EXPECT_EQ(shownPrice(b, 0), "10");
    EXPECT_EQ(text(b, "LblTotal"), "100");
    save(clerkB(), b);
    EXPECT_TRUE(lastBox(clerkB()).text.startsWith("This D.O has been create ??Invoice."));
    EXPECT_FALSE(b->isUnloaded());

    EXPECT_EQ(storedPrice(firstLine()), "10");
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 1);
    EXPECT_EQ(stored("Total", "2600000001"), db::Money::fromInt(100));
    expectConsistent();
    clerkB().ui().expectMessage(Answer::No); // "Do you want to save before close the form"
    b->unloadForm();
}

// A's form shows a total of 100. B prices the same D.O at 25 in a form of its
// own and closes it unsaved, then invoices another D.O. A confirms and saves:
// refused, and A's form shows the figures and the number as they now stand;
// A's next save stores what A then confirmed.
TEST_F(TwoClerksInvoicing, AnInvoiceStoresTheFiguresItsClerkConfirmedOrNothing) {
    const QString second = deliver({{orderLines[0], 5}});
    auto* a = newInvoice(clerkA());
    priceLine(clerkA(), a, 0, "10");
    EXPECT_EQ(text(a, "LblTotal"), "100");
    EXPECT_EQ(text(a, "TxtNoFaktur"), "2600000001");

    auto* b = newInvoice(clerkB());
    priceLine(clerkB(), b, 0, "25");
    EXPECT_EQ(text(b, "LblTotal"), "250");
    clerkB().ui().expectMessage(Answer::No);
    b->unloadForm();
    auto* other = newInvoice(clerkB(), second);
    save(clerkB(), other);
    ASSERT_TRUE(other->isUnloaded());
    expectConsistent();

    save(clerkA(), a);
    EXPECT_EQ(lastBox(clerkA()).text, "Another user changed this D.O meanwhile: nothing was saved. The "
                                      "window now shows it as it is stored.");
    EXPECT_FALSE(a->isUnloaded());
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice WHERE NoSuratJln = '00000001'").toInt(), 0);
    EXPECT_EQ(text(a, "LblTotal"), "250");
    EXPECT_EQ(shownPrice(a, 0), "25");
    EXPECT_EQ(text(a, "TxtNoFaktur"), "2600000002") << "the number the invoice would get now";
    expectConsistent();

    save(clerkA(), a);
    ASSERT_TRUE(a->isUnloaded());
    EXPECT_EQ(db().value("SELECT NoSuratJln FROM SalesInvoice WHERE NoFaktur = '2600000002'").toString(),
              "00000001");
    EXPECT_EQ(stored("Total", "2600000002"), db::Money::fromInt(250));
    expectConsistent();
}

// Two price editors on one line: B's price goes in first; A's OK over the
// price A read is refused and A's editor shows B's; A's next OK stores A's.
TEST_F(TwoClerksInvoicing, APriceEditorSavesOnlyOverThePriceItShowed) {
    const qint64 line = firstLine();
    auto* a = priceEditor(clerkA(), line);
    auto* b = priceEditor(clerkB(), line);
    type(b, "TxtUnitPrice", "25");
    click(b, "CmdOK");
    EXPECT_TRUE(b->isUnloaded());

    type(a, "TxtUnitPrice", "12");
    click(a, "CmdOK");
    EXPECT_EQ(lastBox(clerkA()).text,
              "Another user changed this D.O line meanwhile: nothing was saved. The window "
              "now shows it as it is stored.");
    EXPECT_FALSE(a->isUnloaded());
    EXPECT_EQ(text(a, "TxtUnitPrice"), "25");
    EXPECT_EQ(storedPrice(line), "25");
    expectConsistent();

    type(a, "TxtUnitPrice", "12");
    click(a, "CmdOK");
    EXPECT_TRUE(a->isUnloaded());
    EXPECT_EQ(storedPrice(line), "12");
    expectConsistent();
}

// A and B edit one invoice. B's edit or B's delete comes first; A's save is
// refused in A's words, nothing of it written, and A's form shows the invoice
// as it now stands (or, deleted, can save nothing).
TEST_F(TwoClerksInvoicing, AnInvoiceEditSavesOnlyOverTheInvoiceItShowed) {
    const struct {
        const char* what;
        bool deleted;
    } cases[] = {{"B saved an edit", false}, {"B deleted the invoice", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec("DELETE FROM SalesInvoiceEdit");
        db().exec("DELETE FROM SalesInvoice");
        invoicing::InvoiceHeader h;
        h.faktur = "Y";
        h.custId = deliverytest::kCust;
        h.pajakBM = "N";
        h.tglSrtJln = h.tglFaktur = deliverytest::kNow;
        h.valuta = "1";
        h.noSuratJln = "00000001";
        const QString no = invoicing::saveNewInvoice(db(), h, invoicing::InvoiceSeries::Standard,
                                                     deliverytest::kNow.date(), "ANI")
                               .noFaktur;
        ASSERT_FALSE(no.isEmpty());

        auto* a = editInvoice(clerkA(), no);
        auto* b = editInvoice(clerkB(), no);
        EXPECT_EQ(text(a, "TxtPajakBM"), "N");
        if (c.deleted) {
            clerkB().ui().expectMessage(Answer::No); // "Do you want to save before close the form"
            b->unloadForm();
            auto* reg = open(clerkB(), "FrmInvPenjualan");
            clerkB().ui().expectMessage(Answer::Yes); // delete?
            click(reg, "CmdDel");
            reg->forceUnload();
        } else {
            type(b, "TxtPajakBM", "Y");
            save(clerkB(), b);
            ASSERT_TRUE(b->isUnloaded());
        }
        expectConsistent();

        type(a, "TxtFaktur", "N");
        save(clerkA(), a);
        EXPECT_FALSE(a->isUnloaded());
        if (c.deleted) {
            EXPECT_EQ(lastBox(clerkA()).text, "Invoice " + no + " not found, cannot save...");
            EXPECT_FALSE(control(a, "CmdSimpan")->isEnabled());
            EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 0) << "not made again";
            a->unloadForm();
        } else {
            EXPECT_EQ(lastBox(clerkA()).text,
                      "Another user changed this invoice meanwhile: nothing was saved. The "
                      "window now shows it as it is stored.");
            EXPECT_EQ(text(a, "TxtPajakBM"), "Y") << "B's edit shown";
            EXPECT_EQ(text(a, "TxtFaktur"), "Y");
            EXPECT_EQ(db().value("SELECT Faktur FROM SalesInvoice").toString(), "Y");
            EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoiceEdit").toInt(), 1) << "B's edit only";
            expectConsistent();
            // Seen, A's change saves over B's.
            type(a, "TxtFaktur", "N");
            save(clerkA(), a);
            ASSERT_TRUE(a->isUnloaded());
            EXPECT_EQ(db().value("SELECT Faktur FROM SalesInvoice").toString(), "N");
            EXPECT_EQ(db().value("SELECT PajakBM FROM SalesInvoice").toString(), "Y");
        }
        expectConsistent();
    }
}

} // namespace
