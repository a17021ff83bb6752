// The invoice windows worked as a user works them: Add a D.O in the register,
// price its lines in the form, save, print the invoice and its tax invoice and
// read the PDF back; edit within a granted allowance; the prints' refusals.
#include "AppTest.h"
#include "DesktopLanguage.h"
#include "InvoiceFixture.h"
#include "WindowChecks.h"
#include "invoicing/FrmSOrderItemDetails2.h"
#include "invoicing/InvoicePostings.h"
#include "reports/ReportEngine.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace invoicetest;
using platform::Answer;

namespace {

// A register figure written in the C settings ("1,234.50") as the machine's
// number settings show it: in Indonesian "1.234,50".
QString inMachineSigns(const char* cForm) {
    const QLocale machine;
    QString out;
    for (const QChar c : QString::fromLatin1(cForm))
        out += c == QLatin1Char(',')   ? machine.groupSeparator()
               : c == QLatin1Char('.') ? machine.decimalPoint()
                                       : QString(c);
    return out;
}

class InvoiceWindows : public testsupport::AppTest {
protected:
    InvoiceWindows() {
        clock().setNow(kNow);
        signInAs("ANI", "sales", "6");
        nos = seed(db());
        db().exec(
            "INSERT INTO TblUser (UserID, Password, divisi, Status) VALUES ('SPV', 'pw', 'sales', '2')");
    }

    QAbstractItemView* grid(QObject* w) { return control<QAbstractItemView>(w, "DataGrid1"); }

    // The price editor of the current line answers with this price.
    void priceWith(const QString& price) {
        windows().onShow("FrmSOrderItemDetails2", [this, price](platform::Form& e) {
            type(&e, "TxtUnitPrice", price);
            click(&e, "CmdOK");
        });
    }

    // The register's Add for the D.O; `work` runs in the invoice form.
    void addInvoice(platform::Form* reg, const QString& doNo, std::function<void(platform::Form&)> work) {
        windows().onShow("FrmInvoice", std::move(work));
        ui().expectInput(doNo);
        click(reg, "CmdAdd");
    }

    // A recorded print, rendered to PDF through the report service and read back.
    QString render(const report::ReportRequest& req, const QString& file) {
        QDir().mkpath(programDir() + "/report");
        const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/report"));
        for (const QString& f : src.entryList({"Inv*.rpt"}, QDir::Files))
            QFile::copy(src.filePath(f), programDir() + "/report/" + f);
        reports::ReportEngine engine(db(), ui(), settings(), ctx().folder, ctx().runKey);
        report::ReportRequest r = req;
        r.destination = report::Destination::Pdf;
        r.pdfFile = programDir() + "/" + file;
        if (!engine.runReport(r)) return "render failed: " + engine.lastError();
        QProcess p;
        p.start("pdftotext", {"-layout", r.pdfFile, "-"});
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext (poppler-utils) is needed";
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    std::vector<qint64> nos;
};

TEST_F(InvoiceWindows, MakesPricesSavesAndPrintsTheInvoiceOfADeliveryOrder) {
    auto* reg = open("FrmInvPenjualan");
    ASSERT_NE(reg, nullptr);
    EXPECT_FALSE(control(reg, "CmdEdit")->isEnabled()) << "nothing to edit in an empty register";
    EXPECT_FALSE(control(reg, "cmdPrintInv")->isEnabled());

    QString shownNumber;
    addInvoice(reg, "00000001", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "Form Invoice");
        shownNumber = text(&f, "TxtNoFaktur");
        EXPECT_EQ(shownNumber, "2600000001");
        EXPECT_EQ(text(&f, "TxtNoSuratJln"), "00000001");
        EXPECT_EQ(text(&f, "TxtCustID"), "C0001");
        EXPECT_EQ(control<QDateTimeEdit>(&f, "TxtTglSrtJln")->dateTime(), kPosted);
        EXPECT_EQ(control<QDateTimeEdit>(&f, "TxtTglFaktur")->dateTime(), kPosted);
        ASSERT_EQ(grid(&f)->model()->rowCount(), 2);
        type(&f, "TxtFaktur", "Y");
        type(&f, "TxtValuta", "1");
        EXPECT_EQ(text(&f, "LblValuta"), "Rupiah");
        EXPECT_FALSE(control(&f, "TxtKurs")->isEnabled());
        type(&f, "TxtPajakBM", "Y");

        // Price the two lines; what was typed in the form stays.
        pickRow(&f, "DataGrid1", 0);
        priceWith("30");
        click(&f, "CmdEdit");
        pickRow(&f, "DataGrid1", 1);
        priceWith("40.5");
        emit grid(&f)->doubleClicked(grid(&f)->model()->index(1, 0));
        f.activate(); // the editor has returned
        EXPECT_EQ(text(&f, "TxtFaktur"), "Y");
        EXPECT_EQ(text(&f, "LblTotal"), "502.5");
        EXPECT_EQ(text(&f, "LblVat"), "50.25");
        EXPECT_EQ(text(&f, "LblTotalDue"), "552.75");
        EXPECT_EQ(text(&f, "LblHarVal"), "Rp.");

        ui().expectMessage(Answer::Yes); // "Data is correct ...?"
        click(&f, "CmdSimpan");
        EXPECT_TRUE(f.isUnloaded()) << "a completed save closes the form";
    });
    EXPECT_EQ(messages(), (QStringList{"Masukan No Surat Jalan ..", "Data is correct ...?"}));
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 1);
    EXPECT_EQ(db().value("SELECT EditReff FROM SOrderDeliveryDetail WHERE No = ?", {nos[1]}).toString(), "");

    // The register shows the new invoice as its current one.
    EXPECT_EQ(text(reg, "LblFak"), "2600000001");
    EXPECT_EQ(text(reg, "LblPjk"), "Y");
    EXPECT_EQ(text(reg, "TxtCustName"), "PT Benang Jaya");
    EXPECT_EQ(text(reg, "TxtValuta"), "Rupiah");
    EXPECT_EQ(text(reg, "Label16"), inMachineSigns("502.50"));

    click(reg, "cmdPrintInv");
    click(reg, "CmdInvPajak");
    ASSERT_EQ(reports().requests.size(), 2u);
    const auto& inv = reports().requests[0];
    EXPECT_EQ(inv.templatePath, "\\report\\Invoice2.rpt");
    EXPECT_EQ(inv.selectionFormula, "{SalesInvoice.CustID}='C0001' AND {SalesInvoice.NoFaktur}='2600000001'");
    EXPECT_EQ(inv.destination, report::Destination::Printer);
    EXPECT_EQ(reports().requests[1].templatePath, "\\report\\InvPajak.rpt");

    for (const auto& [req, file] :
         {std::pair{reports().requests[0], "inv.pdf"}, {reports().requests[1], "tax.pdf"}}) {
        const QString pdf = render(req, file);
        for (const char* s :
             {"2600000001", "PT Benang Jaya", "BNG00001", "BNG00002", "Benang Jahit Merah", "300.00",
              "202.50", "502.50", "50.25", "552.75", "Page 1 of 1", "PT MIRTA INDONESIA"})
            EXPECT_TRUE(pdf.contains(QLatin1String(s)))
                << file << " lacks " << s << ": " << pdf.toStdString();
    }
    EXPECT_TRUE(render(reports().requests[1], "tax2.pdf").contains("01.234.567.8-901.000"))
        << "the buyer's NPWP";

    // The same D.O again: refused in the register, with who made its invoice.
    ui().expectInput(QStringLiteral("00000001"));
    click(reg, "CmdAdd");
    EXPECT_TRUE(
        lastBox().text.startsWith("Surat Jalan ini sudah dibuat Invoice.\r\nNo. Invoice  = 2600000001"));
    EXPECT_TRUE(lastBox().text.endsWith("User         = ANI"));
    {
        // The invoice's month in the desktop's language.
        const testsupport::DesktopLanguage indonesian(testsupport::kIndonesian);
        const QString invoiced =
            QStringLiteral("SELECT TglFaktur FROM SalesInvoice WHERE NoFaktur = '2600000001'");
        const QDateTime was = db().value(invoiced).toDateTime();
        const QString set =
            QStringLiteral("UPDATE SalesInvoice SET TglFaktur = ? WHERE NoFaktur = '2600000001'");
        db().exec(set, {QDateTime(QDate(2026, 12, 10), QTime(0, 0))});
        ui().expectInput(QStringLiteral("00000001"));
        click(reg, "CmdAdd");
        EXPECT_TRUE(lastBox().text.contains("\r\nTgl. Invoice = 10/Des/2026\r\n"))
            << lastBox().text.toStdString();
        db().exec(set, {was});
    }
    ui().expectInput(std::nullopt);
    click(reg, "CmdAdd");
    EXPECT_EQ(lastBox().text, "No Surat Jalan Tidak ada..");

    // Hostile answers to Add and Find are one value: Add finds no such D.O, Find
    // (from that value upwards) nothing above every invoice number.
    for (const QString& bad : {QStringLiteral("Z' OR '1'='1"), QStringLiteral("Z") + QChar(0) + "B",
                               QString(10000, 'W'), QStringLiteral("Z%")}) {
        ui().expectInput(bad);
        click(reg, "CmdAdd");
        EXPECT_EQ(lastBox().text, "No Surat Jalan Tidak ada..");
        ui().expectInput(bad);
        click(reg, "cmdFind");
        EXPECT_EQ(lastBox().text, "Data not Found !");
        EXPECT_EQ(text(reg, "LblFak"), "2600000001");
    }
}

// The USD tax invoice of the road prints its total, its VAT and its total due
// rounded from their decimal digits, half away from zero as a clerk rounds: the
// printed total and VAT add up to the printed total due, the same on every
// engine (a VAT of 123.455 prints 123.46 beside a total due of 1,358.01).
TEST_F(InvoiceWindows, TheUsdTaxInvoicePrintsATotalDueItsTotalAndVatAddUpTo) {
    const struct {
        const char* deliveryOrder;
        int firstPrice;          // of 10 cones
        const char* secondPrice; // of 5 cones
        const char* total;
        const char* vat;
        const char* due;
    } cases[] = {
        {"00000001", 100, "46.91", "1,234.55", "123.46", "1,358.01"},
        {"00000002", 50, "100.07", "1,000.35", "100.04", "1,100.39"},
    };
    addDeliveryOrder(db(), "00000002", "C0001", {{"BNG00001", 10}, {"BNG00002", 5}});
    const auto figure = [](const QString& pdf, const char* caption) {
        const QRegularExpression re(QLatin1String(caption) + QStringLiteral(R"( US\$ ([\d,]+\.\d\d)\b)"));
        return re.match(pdf).captured(1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.deliveryOrder);
        const db::Result lines = db().query(
            "SELECT No FROM SOrderDeliveryDetail WHERE DeliverableID = ? ORDER BY No", {c.deliveryOrder});
        ASSERT_EQ(lines.size(), 2);
        ASSERT_TRUE(invoicing::setLinePrice(db(), lines.at(0, 0).toLongLong(),
                                            db::Money::fromInt(c.firstPrice), "", kNow));
        ASSERT_TRUE(invoicing::setLinePrice(db(), lines.at(1, 0).toLongLong(),
                                            *db::Money::parse(QLatin1String(c.secondPrice)), "", kNow));
        invoicing::InvoiceHeader h;
        h.faktur = "Y";
        h.tglSrtJln = kPosted;
        h.tglJthTmp = QDateTime(QDate(2026, 4, 9), QTime(0, 0));
        h.custId = "C0001";
        h.pajakBM = "Y";
        h.tglFaktur = kPosted;
        h.valuta = "2";
        h.kurs = "15000";
        h.noSuratJln = c.deliveryOrder;
        ASSERT_EQ(
            invoicing::saveNewInvoice(db(), h, invoicing::InvoiceSeries::Standard, kNow.date(), "ANI").kind,
            invoicing::SaveOutcome::Kind::Saved);
        const QString invoice =
            db().value("SELECT NoFaktur FROM SalesInvoice WHERE NoSuratJln = ?", {c.deliveryOrder})
                .toString();
        report::ReportRequest r;
        r.templatePath = "\\report\\InvPajakUSD.rpt";
        r.selectionFormula = "{SalesInvoice.NoFaktur}='" + invoice + "'";
        const QString pdf = render(r, invoice + ".pdf");
        const QString total = figure(pdf, "Total"), vat = figure(pdf, "PPN 10%"),
                      due = figure(pdf, "Total Due");
        EXPECT_EQ(total, c.total) << pdf.toStdString();
        EXPECT_EQ(vat, c.vat) << pdf.toStdString();
        EXPECT_EQ(due, c.due) << pdf.toStdString();
        const auto amount = [](QString printed) {
            return db::Money::parse(printed.remove(QLatin1Char(',')));
        };
        ASSERT_TRUE(amount(total) && amount(vat) && amount(due));
        EXPECT_EQ(*amount(total) + *amount(vat), *amount(due)) << "the printed figures add up";
    }
}

// The form keeps the shape it opened in while the clerk types the D.O number
// again and leaves it with Tab (its lines filled into the grid), and while the
// lines are priced; the figures at its foot, nine digits of them, show whole
// where the labels draw them.
TEST_F(InvoiceWindows, TheFormKeepsItsShapeAndShowsItsFiguresWhole) {
    auto* reg = open("FrmInvPenjualan");
    ASSERT_NE(reg, nullptr);
    addInvoice(reg, "00000001", [&](platform::Form& f) {
        f.show();
        QApplication::processEvents();
        const testsupport::WindowShape opened = testsupport::shapeOf(f);
        auto* doNo = control<QLineEdit>(&f, "TxtNoSuratJln");
        doNo->setFocus();
        doNo->selectAll();
        QTest::keyClicks(doNo, QStringLiteral("00000001"));
        QTest::keyClick(doNo, Qt::Key_Tab);
        ASSERT_EQ(grid(&f)->model()->rowCount(), 2);
        type(&f, "TxtFaktur", "Y");
        type(&f, "TxtValuta", "1");
        type(&f, "TxtPajakBM", "Y");
        const QStringList typed =
            testsupport::shapeChangedBy(QStringLiteral("the D.O number typed"), opened, f);
        EXPECT_TRUE(typed.isEmpty()) << typed.join('\n').toStdString();

        pickRow(&f, "DataGrid1", 0);
        priceWith("9000000");
        click(&f, "CmdEdit");
        pickRow(&f, "DataGrid1", 1);
        priceWith("9000000");
        click(&f, "CmdEdit");
        f.activate();
        EXPECT_EQ(text(&f, "LblTotal"), "135000000");
        EXPECT_EQ(text(&f, "LblVat"), "13500000");
        EXPECT_EQ(text(&f, "LblTotalDue"), "148500000");
        for (const char* name : {"LblTotal", "LblVat", "LblTotalDue"}) {
            auto* l = control<QLabel>(&f, name);
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << name << " shows \"" << l->text().toStdString() << "\" in " << l->contentsRect().width()
                << " px";
        }
        const QStringList priced = testsupport::shapeChangedBy(QStringLiteral("the lines priced"), opened, f);
        EXPECT_TRUE(priced.isEmpty()) << priced.join('\n').toStdString();

        // Each currency's name and sign show whole where "Rp" stood at open.
        const struct {
            const char* valuta;
            const char* name;
            const char* sign;
        } currencies[] = {{"1", "Rupiah", "Rp."}, {"2", "USD", "$"}, {"3", "Yen", "Y"}, {"9", "", "Rp."}};
        for (const auto& c : currencies) {
            SCOPED_TRACE(c.valuta);
            type(&f, "TxtValuta", c.valuta);
            EXPECT_EQ(text(&f, "LblValuta"), c.name);
            for (const char* name : {"LblValuta", "LblHarVal", "LblHarVal2", "LblHarVal3"}) {
                auto* l = control<QLabel>(&f, name);
                EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                    << name << " shows \"" << l->text().toStdString() << "\" in " << l->contentsRect().width()
                    << " px";
            }
            const QStringList cut = testsupport::textFaults(f);
            EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        }
        const QStringList retyped =
            testsupport::shapeChangedBy(QStringLiteral("the currency changed"), opened, f);
        EXPECT_TRUE(retyped.isEmpty()) << retyped.join('\n').toStdString();

        // Narrowed as far as it goes, the lines scroll sideways under a bar that
        // spans the grid.
        f.resize(f.minimumSize());
        QApplication::processEvents();
        auto* lines = control<QTableView>(&f, "DataGrid1");
        QScrollBar* bar = lines->horizontalScrollBar();
        ASSERT_TRUE(bar->isVisible()) << "the lines fit " << lines->width() << " px";
        const QRect track(bar->mapTo(lines, QPoint(0, 0)), bar->size());
        const QRect cells(lines->viewport()->mapTo(lines, QPoint(0, 0)), lines->viewport()->size());
        EXPECT_LE(track.left(), cells.left());
        EXPECT_GE(track.right(), cells.right());
        f.forceUnload();
    });
}

TEST_F(InvoiceWindows, AnEditWithinTheGrantedAllowanceKeepsTheStoredDatesAndLogsIt) {
    // A stored invoice whose dates differ from the D.O's posting time.
    invoicing::InvoiceHeader h;
    h.faktur = "N";
    h.tglSrtJln = kPosted.addDays(1);
    h.tglJthTmp = QDateTime(QDate(2026, 4, 9), QTime(0, 0));
    h.custId = "C0001";
    h.pajakBM = "N";
    h.tglFaktur = kPosted.addDays(2);
    h.valuta = "2";
    h.kurs = "15000";
    h.noSuratJln = "00000001";
    ASSERT_TRUE(invoicing::setLinePrice(db(), nos[0], db::Money::fromInt(8), "", kNow));
    ASSERT_TRUE(invoicing::setLinePrice(db(), nos[1], db::Money::fromInt(8), "", kNow));
    ASSERT_EQ(invoicing::saveNewInvoice(db(), h, invoicing::InvoiceSeries::Standard, kNow.date(), "ANI").kind,
              invoicing::SaveOutcome::Kind::Saved);

    auto* reg = open("FrmInvPenjualan");
    EXPECT_EQ(text(reg, "Label12"), inMachineSigns("Rp 15,000"));
    EXPECT_EQ(text(reg, "Label14"), inMachineSigns("Rp 1,800,000"));
    EXPECT_EQ(text(reg, "Label15"), inMachineSigns("Rp 180,000"));
    windows().onShow("Frm_PswdInside_Label", [](platform::Form& a) {
        type(&a, "Txt_User", "SPV");
        type(&a, "Txt_Pass", "pw");
        type(&a, "Txt_For", "2");
        click(&a, "Cmd_OK");
    });
    int edits = 0;
    windows().onShow("FrmInvoice", [&](platform::Form& f) {
        ++edits;
        EXPECT_EQ(f.windowTitle(), "Form Invoice Reff by SPV");
        EXPECT_EQ(text(&f, "TxtNoFaktur"), "2600000001");
        EXPECT_EQ(control<QDateTimeEdit>(&f, "TxtTglFaktur")->dateTime(), kPosted.addDays(2))
            << "stored date kept";
        EXPECT_EQ(control<QDateTimeEdit>(&f, "TxtTglSrtJln")->dateTime(), kPosted.addDays(1));
        EXPECT_EQ(text(&f, "LblHarVal"), "$");
        EXPECT_TRUE(control(&f, "TxtKurs")->isEnabled());
        type(&f, "TxtPajakBM", "Y");
        EXPECT_EQ(text(&f, "LblTotalDue"), "132");
        ui().expectMessage(Answer::Yes);
        click(&f, "CmdSimpan");
    });
    click(reg, "CmdEdit");
    EXPECT_EQ(text(reg, "Txt_For"), "2");
    EXPECT_EQ(text(reg, "Txt_To"), "1");
    EXPECT_EQ(text(reg, "Lbl_Reff"), "SPV");
    windows().onShow("FrmInvoice", [&](platform::Form& f) {
        ++edits;
        // Closing without saving asks; No writes nothing.
        ui().expectMessage(Answer::No);
        f.unloadForm();
    });
    click(reg, "CmdEdit");
    EXPECT_EQ(text(reg, "Txt_To"), "2");
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoiceEdit").toInt(), 1);
    EXPECT_EQ(db().value("SELECT EditReff FROM SalesInvoice").toString(), "SPV");
    EXPECT_EQ(db::Money::fromVariant(db().value("SELECT TotalDue FROM SalesInvoice")),
              db::Money::fromInt(132));
    EXPECT_EQ(db().value("SELECT TglFaktur FROM SalesInvoice").toDateTime(), kPosted.addDays(2));
    EXPECT_EQ(text(reg, "Label8"), inMachineSigns("$ 132.00"));
    EXPECT_EQ(text(reg, "Label13"), inMachineSigns("$ 13.20"));

    // The allowance is used up: the next Edit asks again.
    windows().onShow("Frm_PswdInside_Label", [](platform::Form& a) { a.unloadForm(); });
    click(reg, "CmdEdit");
    EXPECT_EQ(edits, 2);
    EXPECT_EQ(windows().shownLog().count("Frm_PswdInside_Label"), 2);
}

TEST_F(InvoiceWindows, TheFormRefusesCancelledAndBilledDeliveryOrdersAndAForeignCustomer) {
    addDeliveryOrder(db(), "00000002", "C0001", {{"BNG00001", 1}});
    addDeliveryOrder(db(), "00000003", "C0001", {{"BNG00001", 1}});
    db().exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000003')");
    auto* reg = open("FrmInvPenjualan");
    addInvoice(reg, "00000002", [&](platform::Form& f) {
        // The 8th character runs the checks; 7 only list nothing.
        type(&f, "TxtNoSuratJln", "0000000");
        EXPECT_EQ(grid(&f)->model()->rowCount(), 0);
        type(&f, "TxtNoSuratJln", "00000003");
        EXPECT_EQ(lastBox().text, "This D.O has been canceled ..");
        type(&f, "TxtNoSuratJln", "00000009");
        EXPECT_EQ(lastBox().text, "D.O number not found ..");
        EXPECT_EQ(text(&f, "TxtNoSuratJln"), "");
        type(&f, "TxtNoSuratJln", "00000002");
        EXPECT_EQ(grid(&f)->model()->rowCount(), 1);
        // Another customer: refused also when the user confirmed a differing date.
        type(&f, "TxtCustID", "C0002");
        control<QDateTimeEdit>(&f, "TxtTglFaktur")->setDateTime(kPosted.addDays(1));
        ui().expectMessage(Answer::Yes);
        ui().expectMessage(Answer::Yes);
        click(&f, "CmdSimpan");
        EXPECT_EQ(lastBox().text, "Customer code not same, cannot save...");
        // 31 days: refused before anything is asked about the dates.
        type(&f, "TxtCustID", "C0001");
        control<QDateTimeEdit>(&f, "TxtTglFaktur")->setDateTime(kPosted.addDays(31));
        ui().expectMessage(Answer::Yes);
        click(&f, "CmdSimpan");
        EXPECT_EQ(lastBox().text, "Invoice date should not be more than 30 days from D.O date");
        EXPECT_FALSE(f.isUnloaded());
        ui().expectMessage(Answer::No); // "Do you want to save before close the form"
        f.unloadForm();
    });
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 0);
}

TEST_F(InvoiceWindows, ANumberTakenMeanwhileIsReplacedAtTheSaveAndTheUserIsTold) {
    addDeliveryOrder(db(), "00000002", "C0001", {{"BNG00001", 1}});
    auto* reg = open("FrmInvPenjualan");
    addInvoice(reg, "00000001", [&](platform::Form& f) {
        EXPECT_EQ(text(&f, "TxtNoFaktur"), "2600000001");
        // Another user saves an invoice of another D.O first.
        invoicing::InvoiceHeader h;
        h.custId = "C0001";
        h.tglSrtJln = h.tglFaktur = kPosted;
        h.noSuratJln = "00000002";
        ASSERT_EQ(invoicing::saveNewInvoice(db(), h, invoicing::InvoiceSeries::Standard, kNow.date(), "BUDI")
                      .noFaktur,
                  "2600000001");
        ui().expectMessage(Answer::Yes);
        click(&f, "CmdSimpan");
        EXPECT_EQ(
            lastBox().text,
            "Invoice number 2600000001 has been taken by another user; this invoice is saved as 2600000002.");
        EXPECT_TRUE(f.isUnloaded());
    });
    EXPECT_EQ(db().value("SELECT NoSuratJln FROM SalesInvoice WHERE NoFaktur = '2600000002'").toString(),
              "00000001");
}

// The register re-reads its list only after a save, and then the list the user had:
// a form closed without saving leaves a Find list as it was.
TEST_F(InvoiceWindows, TheRegisterKeepsItsFindListUnlessAnInvoiceIsSaved) {
    for (const char* no : {"2600000010", "2600000011", "2600000012"})
        db().exec("INSERT INTO SalesInvoice (NoFaktur, CustID, NoSuratJln, Valuta, Faktur, Total, TotalDue) "
                  "VALUES (?, 'C0001', ?, '1', 'N', 10, 11)",
                  {QString(no), QString("0000009") + QString(no).right(1)});
    auto* reg = open("FrmInvPenjualan");
    EXPECT_EQ(text(reg, "LblFak"), "2600000012") << "the default list, newest first";
    ui().expectInput(QStringLiteral("2600000011"));
    click(reg, "cmdFind");
    EXPECT_EQ(text(reg, "LblFak"), "2600000011");
    EXPECT_EQ(grid(reg)->model()->rowCount(), 2);

    // Closed without saving: the Find list stays.
    ui().expectMessage(Answer::No); // "Do you want to save before close the form"
    addInvoice(reg, "00000001", [](platform::Form&) {});
    EXPECT_EQ(lastBox().text, "Do you want to save before close the form");
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 3);
    EXPECT_EQ(text(reg, "LblFak"), "2600000011");
    EXPECT_EQ(grid(reg)->model()->rowCount(), 2);

    // Saved: the Find list read again, its first row current.
    addInvoice(reg, "00000001", [&](platform::Form& f) {
        for (int row : {0, 1}) {
            pickRow(&f, "DataGrid1", row);
            priceWith("30");
            click(&f, "CmdEdit");
        }
        ui().expectMessage(Answer::Yes); // "Data is correct ...?"
        click(&f, "CmdSimpan");
        EXPECT_TRUE(f.isUnloaded());
    });
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 4);
    EXPECT_EQ(text(reg, "LblFak"), "2600000011");
    EXPECT_EQ(grid(reg)->model()->rowCount(), 3);
}

// The register shows its figures whole whichever invoice is current: moving on
// from a small invoice to ones of 13 digits (a Rupiah total, and a dollar
// invoice whose DPP at its rate reaches 13 digits) widens nothing, moves
// nothing and cuts no figure. The figures follow the machine's number settings
// for their separators: in the C settings and in Indonesian.
class RegisterFigures : public InvoiceWindows, public ::testing::WithParamInterface<const char*> {
protected:
    RegisterFigures() { QLocale::setDefault(QLocale(QString::fromLatin1(GetParam()))); }
    ~RegisterFigures() override { QLocale::setDefault(QLocale::system()); }
};

INSTANTIATE_TEST_SUITE_P(Settings, RegisterFigures, ::testing::Values("C", "id_ID"));

TEST_P(RegisterFigures, TheRegisterShowsThirteenDigitFiguresWholeAfterASmallInvoice) {
    struct Row {
        const char* no;
        const char* valuta;
        const char* total;
        const char* kurs; // empty: none
        const char* totalDue;
    };
    const Row rows[] = {{"2600000003", "1", "499.61", "", "549.57"},
                        {"2600000002", "1", "1234567890123.45", "", "1358024679135.80"},
                        {"2600000001", "2", "123456789", "15000", "135802467.9"}};
    for (const Row& r : rows)
        db().exec(
            "INSERT INTO SalesInvoice (NoFaktur, CustID, NoSuratJln, Valuta, Faktur, Total, Kurs, TotalDue) "
            "VALUES (?, 'C0001', ?, ?, 'Y', ?, ?, ?)",
            {QString(r.no), QString(r.no).right(8), QString(r.valuta), QString(r.total),
             *r.kurs ? QVariant(QString(r.kurs)) : QVariant(), QString(r.totalDue)});
    db().exec("UPDATE SPartyDetail SET Perusahaan = ? WHERE KD_Cust = 'C0001'",
              {QStringLiteral("PT LESTARI GEMILANG BERSAMA TEXTILE INDONESIA")});
    auto* reg = open("FrmInvPenjualan");
    ASSERT_NE(reg, nullptr);
    showOnScreen(reg);
    ASSERT_EQ(text(reg, "LblFak"), "2600000003");
    const testsupport::WindowShape opened = testsupport::shapeOf(*reg);

    struct Shown {
        const char* label;
        const char* text;
    };
    const std::vector<std::vector<Shown>> expected = {
        {{"Label16", "1,234,567,890,123.45"},
         {"Label8", "$ 1,358,024,679,135.80"},
         {"Label13", "$ 135,802,467,913.58"},
         {"TxtCustName", "PT LESTARI GEMILANG BERSAMA TEXTILE INDONESIA"}},
        {{"Label16", "123,456,789.00"},
         {"Label12", "Rp 15,000"},
         {"Label14", "Rp 1,851,851,835,000"},
         {"Label15", "Rp 185,185,183,500"},
         {"TxtValuta", "US $"}},
    };
    for (const auto& invoice : expected) {
        click(reg, "CmdNext");
        QCoreApplication::processEvents();
        for (const Shown& s : invoice) {
            SCOPED_TRACE(s.label);
            QWidget* w = control(reg, s.label);
            const QString want = QLatin1String(s.label).startsWith(QLatin1String("Label"))
                                     ? inMachineSigns(s.text)
                                     : QString::fromLatin1(s.text);
            EXPECT_EQ(text(reg, s.label).toStdString(), want.toStdString());
            EXPECT_GE(w->contentsRect().width(), w->fontMetrics().horizontalAdvance(want))
                << "\"" << want.toStdString() << "\" in " << w->contentsRect().width() << " px";
        }
        const QStringList cut = testsupport::textFaults(*reg);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        const QStringList moved = testsupport::shapeChangedBy(QStringLiteral("moving on"), opened, *reg);
        EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();
    }
}

// The register rounds as the prints do: a figure once, from its exact value, half
// away from zero (a total of 1,234.565 is 1,234.57 in the register and on the tax
// invoice alike; DPP and PPN are the exact products, rounded once). A row whose
// figure is past the range shows none of the figures of the invoice before it.
TEST_P(RegisterFigures, TheRegisterRoundsAsThePrintsAndShowsNoFigureItCannotRead) {
    struct Row {
        const char* no;
        const char* total;
        const char* kurs;
        const char* totalDue;
    };
    const Row rows[] = {{"2600000017", "1000.9996", "15001", "1101.0996"},
                        {"2600000016", "1234.565", "15432.7", "1358.0215"},
                        {"2600000015", "999999999999999", "15000", "1"}};
    for (const Row& r : rows)
        db().exec(
            "INSERT INTO SalesInvoice (NoFaktur, CustID, NoSuratJln, Valuta, Faktur, PajakBM, Total, Kurs, "
            "TotalDue) VALUES (?, 'C0001', ?, '2', 'Y', 'Y', ?, ?, ?)",
            {QString(r.no), QString(r.no).right(8), QString(r.total), QString(r.kurs), QString(r.totalDue)});
    auto* reg = open("FrmInvPenjualan");
    ASSERT_NE(reg, nullptr);
    struct Shown {
        const char* total;
        const char* dpp;
        const char* ppn;
        const char* due;
        const char* dueTenth;
    };
    const Shown shown[] = {{"1,001.00", "Rp 15,015,995", "Rp 1,501,599", "$ 1,101.10", "$ 110.11"},
                           {"1,234.57", "Rp 19,052,671", "Rp 1,905,267", "$ 1,358.02", "$ 135.80"}};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(rows[k].no);
        if (k > 0) click(reg, "CmdNext");
        ASSERT_EQ(text(reg, "LblFak"), rows[k].no);
        EXPECT_EQ(text(reg, "Label16"), inMachineSigns(shown[k].total));
        EXPECT_EQ(text(reg, "Label14"), inMachineSigns(shown[k].dpp));
        EXPECT_EQ(text(reg, "Label15"), inMachineSigns(shown[k].ppn));
        EXPECT_EQ(text(reg, "Label8"), inMachineSigns(shown[k].due));
        EXPECT_EQ(text(reg, "Label13"), inMachineSigns(shown[k].dueTenth));
        // The tax invoice of the same row prints the same figures.
        report::ReportRequest r;
        r.templatePath = "\\report\\InvPajakUSD.rpt";
        r.selectionFormula = "{SalesInvoice.NoFaktur}='" + QString(rows[k].no) + "'";
        const QString pdf = render(r, QString(rows[k].no) + ".pdf").simplified();
        for (const QString& part : {QStringLiteral("Total US$ ") + shown[k].total,
                                    QStringLiteral("DPP (Rp) ") + QString(shown[k].dpp).mid(3),
                                    QStringLiteral("PPN (Rp) ") + QString(shown[k].ppn).mid(3),
                                    QStringLiteral("Total Due US$ ") + QString(shown[k].due).mid(2)})
            EXPECT_TRUE(pdf.contains(part)) << part.toStdString() << "\n" << pdf.toStdString();
    }
    click(reg, "CmdNext");
    EXPECT_EQ(text(reg, "LblFak"), "2600000015");
    EXPECT_TRUE(lastBox().text.contains("out of range")) << lastBox().text.toStdString();
    for (const char* label : {"Label16", "Label12", "Label14", "Label15", "Label8", "Label13"})
        EXPECT_EQ(text(reg, label), "") << label;
}

TEST_F(InvoiceWindows, PrintsRefuseTheWrongFormACancelledDeliveryOrderAndYen) {
    for (const char* no : {"26S0000001", "2600000002"})
        db().exec(
            "INSERT INTO SalesInvoice (NoFaktur, CustID, NoSuratJln, Valuta, Faktur, Total, TotalDue) "
            "VALUES (?, 'C0001', ?, ?, 'Y', 10, 11)",
            {QString(no), QString("0000000") + QString(no).right(1), QString(no).at(2) == 'S' ? "1" : "3"});
    db().exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000001')");
    auto* reg = open("FrmInvPenjualan");
    EXPECT_EQ(text(reg, "LblFak"), "26S0000001");
    click(reg, "CmdInvPajak");
    EXPECT_EQ(lastBox().text, "Print Menggunakan Faktur Pajak Sederhana..");
    click(reg, "CmdInvPajakSdh");
    EXPECT_EQ(lastBox().text, "Surat Jalan pada Faktur ini di CANCEL ..");
    click(reg, "cmdPrintInv");
    EXPECT_EQ(lastBox().text, "Surat Jalan pada invoice ini di CANCEL ..");
    pressKey(reg, "cmdFind", Qt::Key_F9);
    EXPECT_EQ(lastBox().text, "Surat Jalan pada Faktur ini di CANCEL ..");
    click(reg, "MnuTandaTerima");
    ASSERT_EQ(reports().requests.size(), 1u) << "the receipt still prints";
    EXPECT_EQ(reports().requests[0].destination, report::Destination::Preview);
    const QString receipt = render(reports().requests[0], "receipt.pdf");
    for (const char* s : {"TANDA TERIMA", "26S0000001", "2600000002", "PT Benang Jaya", "Page 1 of 1"})
        EXPECT_TRUE(receipt.contains(QLatin1String(s))) << s << ": " << receipt.toStdString();

    click(reg, "CmdNext");
    EXPECT_EQ(text(reg, "TxtValuta"), "3");
    pressKey(reg, "cmdFind", Qt::Key_F9);
    EXPECT_EQ(lastBox().text, "Faktur Pajak hanya untuk invoice Rupiah dan USD ..");
    EXPECT_EQ(reports().requests.size(), 1u);

    windows().onShow("FrmInvLaporan",
                     [](platform::Form& f) { EXPECT_EQ(f.property("Proses"), "BulananRpN"); });
    if (windows().isRegistered("FrmInvLaporan")) click(reg, "MnuInvoiceBulananRpN");

    // Find, Delete and an empty register.
    ui().expectInput(QStringLiteral("27"));
    click(reg, "cmdFind");
    EXPECT_EQ(lastBox().text, "Data not Found !");
    ui().expectMessage(Answer::Yes);
    click(reg, "CmdDel");
    ui().expectMessage(Answer::Yes);
    click(reg, "CmdDel");
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 0);
    EXPECT_FALSE(control(reg, "CmdDel")->isEnabled());
    EXPECT_FALSE(control(reg, "CmdInvPajak")->isEnabled());
}

TEST_F(InvoiceWindows, ThePriceEditorShowsItsLineAndRefusesWhatIsNoPrice) {
    auto* e = qobject_cast<invoicing::FrmSOrderItemDetails2*>(windows().form("FrmSOrderItemDetails2"));
    ASSERT_NE(e, nullptr);
    e->LineNo = nos[1];
    e->Reff = "SPV";
    e->ensureLoaded();
    e->activate();
    EXPECT_EQ(e->windowTitle(), "Order Item Detail");
    EXPECT_EQ(text(e, "TxtQuantity"), "5");
    EXPECT_EQ(text(e, "TxtProductName"), "Benang Jahit Biru");
    EXPECT_TRUE(control(e, "TxtNote")->isEnabled()) << "colour 996 takes a note";
    EXPECT_FALSE(control(e, "TxtProductID")->isEnabled());
    for (const char* bad : {"-5", "abc", "1.23456"}) {
        type(e, "TxtUnitPrice", bad);
        click(e, "CmdOK");
        EXPECT_TRUE(lastBox().text.startsWith("Unit price must be a number")) << bad;
        EXPECT_FALSE(e->isUnloaded());
    }
    EXPECT_EQ(db().value("SELECT Unitprice FROM SOrderDeliveryDetail WHERE No = ?", {nos[1]}).toString(),
              "A1");
    type(e, "TxtUnitPrice", "0");
    click(e, "CmdOK");
    EXPECT_TRUE(e->isUnloaded());
    EXPECT_EQ(db().value("SELECT Unitprice FROM SOrderDeliveryDetail WHERE No = ?", {nos[1]}).toString(),
              "0");
    EXPECT_EQ(db().value("SELECT EditReff FROM SOrderDeliveryDetail WHERE No = ?", {nos[1]}).toString(),
              "SPV");
}

// A stored price past the range of an amount (an older or imported row) is
// never counted as 0: the form tells it where it adds the lines up, and the
// save stops whole with the same message.
TEST_F(InvoiceWindows, APricePastTheRangeIsToldAndNothingIsSaved) {
    const auto two = addDeliveryOrder(db(), "00000002", "C0001", {{"BNG00001", 1}, {"BNG00001", 1}});
    db().exec("UPDATE SOrderDeliveryDetail SET Unitprice = '1000' WHERE No = ?", {two[0]});
    db().exec("UPDATE SOrderDeliveryDetail SET Unitprice = '99999999999999999' WHERE No = ?", {two[1]});
    const QString told = QStringLiteral("The amount \"99999999999999999\" is out of range");
    auto* reg = open("FrmInvPenjualan");
    addInvoice(reg, "00000002", [&](platform::Form& f) {
        EXPECT_TRUE(lastBox().text.contains(told)) << lastBox().text.toStdString();
        EXPECT_NE(text(&f, "LblTotal"), "1000");
        type(&f, "TxtFaktur", "Y");
        type(&f, "TxtValuta", "1");
        ui().clearBoxes();
        ui().expectMessage(Answer::Yes); // "Data is correct ...?"
        click(&f, "CmdSimpan");
        EXPECT_TRUE(lastBox().text.contains(told)) << messages().join('\n').toStdString();
        EXPECT_FALSE(f.isUnloaded());
        ui().expectMessage(Answer::No); // "Do you want to save before close the form"
        f.unloadForm();
    });
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SalesInvoice").toInt(), 0);
}

} // namespace

// The customer's name spans the columns of the invoice number and its tax flag;
// its box stands clear of the captions and figures beside it (Curr, DPP, PPN).
TEST_F(InvoiceWindows, TheCustomerNameStandsOverNoneOfTheFiguresBesideIt) {
    auto* reg = open("FrmInvPenjualan");
    ASSERT_NE(reg, nullptr);
    showOnScreen(reg);
    QWidget* name = control(reg, "TxtCustName");
    const QRect at(name->mapTo(reg, QPoint(0, 0)), name->size());
    for (QWidget* w : control(reg, "Framaster")->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w == name || !w->isVisible()) continue;
        auto* l = qobject_cast<QLabel*>(w);
        EXPECT_FALSE(QRect(w->mapTo(reg, QPoint(0, 0)), w->size()).intersects(at))
            << "TxtCustName stands over " << w->objectName().toStdString()
            << (l ? l->text().toStdString() : "");
    }
}
