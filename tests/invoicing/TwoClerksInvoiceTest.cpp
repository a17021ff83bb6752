// Two clerks invoice on one database, each with the program's windows on a
// connection of its own, step by step: a D.O invoiced meanwhile keeps its
// prices except through its invoice's own edit, an invoice stores the figures
// its clerk confirmed or nothing, a price editor, an invoice edit or a delete
// saves only over what its window read. The D.O and its order lines are made
// through the order and delivery rules, so the consistency check holds after
// every step.
#include "AppTest.h"
#include "Consistent.h"
#include "DeliveryFixture.h"
#include "DesktopLanguage.h"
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

    // The invoice of the D.O as the postings save it (no window), under the next standard number.
    QString invoiceOf(const QString& doNo) {
        invoicing::InvoiceHeader h;
        h.faktur = "Y";
        h.custId = deliverytest::kCust;
        h.pajakBM = "N";
        h.tglSrtJln = h.tglFaktur = deliverytest::kNow;
        h.valuta = "1";
        h.noSuratJln = doNo;
        return invoicing::saveNewInvoice(db(), h, invoicing::InvoiceSeries::Standard,
                                         deliverytest::kNow.date(), "ANI")
            .noFaktur;
    }
    int logged() { return db().value("SELECT COUNT(*) FROM SalesInvoiceEdit").toInt(); }

    std::vector<qint64> orderLines;
};

// The invoice's own edit, as the clerk works it on an Indonesian desktop: a new
// USD invoice priced 1.2 and 3.4; Edit through the access dialog; a line priced
// 4.6 in the editor shows in the form at once and is stored with the invoice's
// figures by Save, which logs the edit; an edit left unsaved changes nothing;
// the editor opened outside the edit is refused with the invoice's number. The
// stored invoice totals its lines after every step.
TEST_F(TwoClerksInvoicing, TheInvoicesOwnEditRepricesItsLinesTogetherWithItsFigures) {
    const testsupport::DesktopLanguage indonesian(testsupport::kIndonesian);
    db().exec("INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('DEWI', 'pw', 'sales', '2')");
    auto* reg = open("FrmInvPenjualan");
    clerkA().windows().onShow("FrmInvoice", [&](platform::Form& f) {
        type(&f, "TxtFaktur", "Y");
        type(&f, "TxtValuta", "2");
        type(&f, "TxtKurs", "15000");
        type(&f, "TxtPajakBM", "N");
        priceLine(clerkA(), &f, 0, "1.2");
        priceLine(clerkA(), &f, 1, "3.4");
        EXPECT_EQ(text(&f, "LblTotal"), "29");
        save(clerkA(), &f);
        EXPECT_TRUE(f.isUnloaded());
    });
    clerkA().ui().expectInput("00000001");
    click(reg, "CmdAdd");
    const QString no = "2600000001";
    ASSERT_EQ(stored("Total", no), db::Money::fromInt(29));
    const qint64 first = firstLine();
    const qint64 second =
        db().value("SELECT MAX(No) FROM SOrderDeliveryDetail WHERE DeliverableID = '00000001'").toLongLong();
    expectConsistent();

    clerkA().windows().onShow("Frm_PswdInside_Label", [](platform::Form& a) {
        type(&a, "Txt_User", "DEWI");
        type(&a, "Txt_Pass", "pw");
        type(&a, "Txt_For", "2");
        click(&a, "Cmd_OK");
    });
    clerkA().windows().onShow("FrmInvoice", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "Form Invoice Reff by DEWI");
        clerkA().ui().clearBoxes();
        clerkA().windows().onShow("FrmSOrderItemDetails2", [](platform::Form& e) {
            EXPECT_EQ(text(&e, "TxtUnitPrice"), "1.2");
            type(&e, "TxtUnitPrice", "4.6");
            click(&e, "CmdOK");
            EXPECT_TRUE(e.isUnloaded());
        });
        pickRow(&f, "DataGrid1", 0);
        auto* grid = control<QAbstractItemView>(&f, "DataGrid1");
        emit grid->doubleClicked(grid->model()->index(0, 0));
        EXPECT_TRUE(messages(clerkA()).isEmpty()) << messages(clerkA()).join('\n').toStdString();
        EXPECT_EQ(shownPrice(&f, 0), "4.6");
        EXPECT_EQ(text(&f, "LblTotal"), "63");
        EXPECT_EQ(text(&f, "LblTotalDue"), "63");
        // Until the save the invoice and its lines stay as stored, and agree.
        EXPECT_EQ(storedPrice(first), "1.2");
        EXPECT_EQ(stored("Total", no), db::Money::fromInt(29));
        expectConsistent();
        save(clerkA(), &f);
        EXPECT_TRUE(f.isUnloaded());
    });
    click(reg, "CmdEdit");
    EXPECT_EQ(storedPrice(first), "4.6");
    EXPECT_EQ(db().value("SELECT EditReff FROM SOrderDeliveryDetail WHERE No = ?", {first}).toString(),
              "DEWI");
    EXPECT_EQ(db().value("SELECT LastEditDate FROM SOrderDeliveryDetail WHERE No = ?", {first}).toDateTime(),
              deliverytest::kNow);
    EXPECT_EQ(storedPrice(second), "3.4");
    EXPECT_EQ(stored("Total", no), db::Money::fromInt(63));
    EXPECT_EQ(stored("TotalDue", no), db::Money::fromInt(63));
    const db::Result log = db().query("SELECT Total, ToTotal, EditReff FROM SalesInvoiceEdit");
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 0)), db::Money::fromInt(29));
    EXPECT_EQ(db::Money::fromVariant(log.at(0, 1)), db::Money::fromInt(63));
    EXPECT_EQ(log.at(0, 2).toString(), "DEWI");
    expectConsistent();

    // Within the allowance again: a price given and seen again, then the edit left unsaved.
    clerkA().windows().onShow("FrmInvoice", [&](platform::Form& f) {
        priceLine(clerkA(), &f, 1, "9");
        EXPECT_EQ(text(&f, "LblTotal"), "91");
        clerkA().windows().onShow("FrmSOrderItemDetails2", [](platform::Form& e) {
            EXPECT_EQ(text(&e, "TxtUnitPrice"), "9") << "the price the edit gave";
            click(&e, "CmdCancel");
        });
        click(&f, "CmdEdit");
        EXPECT_EQ(text(&f, "LblTotal"), "91");
        expectConsistent();
        clerkA().ui().expectMessage(Answer::No); // "Do you want to save before close the form"
        f.unloadForm();
    });
    click(reg, "CmdEdit");
    EXPECT_EQ(text(reg, "Txt_To"), "2");
    EXPECT_EQ(storedPrice(second), "3.4");
    EXPECT_EQ(stored("Total", no), db::Money::fromInt(63));
    EXPECT_EQ(logged(), 1);
    expectConsistent();

    // Outside its edit the invoice's prices stay: the editor names the invoice.
    auto* e = priceEditor(clerkA(), first);
    type(e, "TxtUnitPrice", "5");
    click(e, "CmdOK");
    EXPECT_TRUE(
        lastBox(clerkA()).text.startsWith("This D.O has been create ??Invoice.\r\nNo. Invoice  = " + no))
        << lastBox(clerkA()).text.toStdString();
    EXPECT_EQ(storedPrice(first), "4.6");
    expectConsistent();
}

// A edits an invoice. B deletes it and invoices its D.O again under a new
// number: A's price for a line of that D.O is refused with the new invoice's
// number, and A's save finds its invoice gone. Nothing of A's is written.
TEST_F(TwoClerksInvoicing, AnEditsPriceOfALineAnotherInvoiceBillsIsRefused) {
    const QString no = invoiceOf("00000001");
    ASSERT_EQ(invoiceOf(deliver({{orderLines[1], 5}})), "2600000002");
    auto* a = editInvoice(clerkA(), no);

    auto* reg = open(clerkB(), "FrmInvPenjualan");
    click(reg, "CmdLast");
    ASSERT_EQ(text(reg, "LblFak"), no);
    clerkB().ui().expectMessage(Answer::Yes); // delete?
    click(reg, "CmdDel");
    reg->forceUnload();
    auto* b = newInvoice(clerkB());
    save(clerkB(), b);
    ASSERT_TRUE(b->isUnloaded());
    const QString before = storedPrice(firstLine());
    expectConsistent();

    priceLine(clerkA(), a, 0, "7");
    EXPECT_TRUE(
        lastBox(clerkA()).text.startsWith("This D.O has been create ??Invoice.\r\nNo. Invoice  = 2600000003"))
        << lastBox(clerkA()).text.toStdString();
    EXPECT_EQ(shownPrice(a, 0), before);
    save(clerkA(), a);
    EXPECT_EQ(lastBox(clerkA()).text, "Invoice " + no + " not found, cannot save...");
    EXPECT_EQ(storedPrice(firstLine()), before);
    EXPECT_EQ(logged(), 0);
    expectConsistent();
    a->unloadForm();
}

// A and B edit one invoice and each prices its first line. B saves first: A's
// save is refused whole and A's form shows B's price, A's own dropped. A's
// register, listed before B's edit, refuses to delete the invoice as changed
// and shows it as it now stands; the next delete goes through.
TEST_F(TwoClerksInvoicing, AnInvoiceRepricedMeanwhileRefusesAnotherEditAndTheDelete) {
    const QString no = invoiceOf("00000001");
    auto* reg = open(clerkA(), "FrmInvPenjualan");
    auto* a = editInvoice(clerkA(), no);
    auto* b = editInvoice(clerkB(), no);
    priceLine(clerkB(), b, 0, "5");
    save(clerkB(), b);
    ASSERT_TRUE(b->isUnloaded());
    expectConsistent();

    priceLine(clerkA(), a, 0, "6");
    EXPECT_EQ(text(a, "LblTotal"), "60");
    save(clerkA(), a);
    EXPECT_EQ(lastBox(clerkA()).text, "Another user changed this invoice meanwhile: nothing was saved. The "
                                      "window now shows it as it is stored.");
    EXPECT_FALSE(a->isUnloaded());
    EXPECT_EQ(shownPrice(a, 0), "5");
    EXPECT_EQ(text(a, "LblTotal"), "50");
    EXPECT_EQ(storedPrice(firstLine()), "5");
    EXPECT_EQ(stored("Total", no), db::Money::fromInt(50));
    EXPECT_EQ(logged(), 1) << "B's edit only";
    expectConsistent();
    clerkA().ui().expectMessage(Answer::No); // "Do you want to save before close the form"
    a->unloadForm();

    clerkA().ui().expectMessage(Answer::Yes); // delete?
    click(reg, "CmdDel");
    EXPECT_EQ(lastBox(clerkA()).text, "Another user changed invoice " + no +
                                          " meanwhile: nothing was saved. The window now shows it as it "
                                          "is stored.");
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 1);
    EXPECT_EQ(text(reg, "LblFak"), no);
    clerkA().ui().expectMessage(Answer::Yes);
    click(reg, "CmdDel");
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 0);
    expectConsistent();
}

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
        const QString no = invoiceOf("00000001");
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
