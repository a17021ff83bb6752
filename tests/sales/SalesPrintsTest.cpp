// The prints of the order windows: the requests they make, the print job of the
// scratch database, and the delivered templates read through the report service.
#include "AppTest.h"
#include "SalesFixture.h"
#include "reports/ReportEngine.h"
#include "sales/OrderPostings.h"
#include "sales/SalesReports.h"
#include "sales/TmpDb.h"

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace salestest;

namespace {

const QDate kFrom(2026, 1, 1), kTo(2026, 1, 31);

// Reduces each request to its template name, the part after the last backslash, and its formula.
// Blanks are kept, so the expected texts below also fix trailing spaces and the order of the
// requests.
QStringList describe(const sales::Requests& rs) {
    QStringList out;
    for (const auto& r : rs)
        out << r.templatePath.section(QLatin1Char('\\'), -1) + QStringLiteral(" | ") + r.selectionFormula;
    return out;
}

TEST(SalesPrints, RequestsByMode) {
    const QString order = "{SOrder.OrderDate} in Date(2026,01,01) to Date(2026,01,31)";
    EXPECT_EQ(describe(sales::launcherPrint("all", kFrom, kTo)),
              (QStringList{"SalesOrderOS.rpt | " + order, "SalesOrderOSTotalHarian.rpt | " + order,
                           "SalesOrderOSTotalHarian_Rekap.rpt | " + order}));
    // The blank at the end belongs to the expected formula, as the comparison is on the exact
    // text.
    EXPECT_EQ(describe(sales::launcherPrint("zizovudoPC", kFrom, kTo)),
              QStringList{"SOTotalHarianPC.rpt | " + order + " "});
    // The two export reports filter on different tables: the first on xvr_SalesOrder, the second
    // on SOrder. One shared date condition would not do for both.
    EXPECT_EQ(
        describe(sales::launcherPrint("Exp", kFrom, kTo)),
        (QStringList{"SalesOrderEXP.rpt | {xvr_SalesOrder.OrderDate} in Date(2026,01,01) to Date(2026,01,31)",
                     "SalesOrderEXPTotalHarian.rpt | " + order}));
    EXPECT_EQ(
        describe(sales::launcherPrint("OrderLatesPC", kFrom, kTo)),
        QStringList{"SalesOrderOSLatesDeliver2.rpt | {SOrderItem.EstDeliveryDate} in Date(2026,01,01) to "
                    "Date(2026,01,31) "});
    EXPECT_EQ(describe(sales::launcherPrint("WE Cancel", kFrom, kTo)),
              QStringList{"WECancel.rpt | {SWorkEffort.TglCancel} in Date(2026,01,01) to Date(2026,01,31)"});
    EXPECT_TRUE(sales::launcherPrint("ALL", kFrom, kTo).empty()) << "modes compare exactly";
    // The customer condition is appended straight to the date range, with no blank before And.
    EXPECT_EQ(describe(sales::launcherCustomerPrint(kFrom, kTo, "C0001")).last(),
              "SalesOrderOSTotalHarian_Rekap.rpt | " + order + "And {SPartyDetail.KD_Cust}='C0001'");
    // Only the leading area code goes into the formula: "01Jakarta" becomes '01'. The entry "All
    // AREA" gives an empty formula, which means no restriction.
    EXPECT_EQ(describe(sales::outstandingByArea("01Jakarta")).first(),
              "SalesOrderOSNotDeliver.rpt | {SPartyDetail.KD_Wil}= '01' ");
    EXPECT_EQ(describe(sales::outstandingByArea("All AREA")).first(), "SalesOrderOSNotDeliver.rpt | ");
    // With an empty customer code the formula holds the date range alone.
    EXPECT_EQ(
        describe(sales::statusCustomerPrint(false, "", kFrom, kTo)),
        QStringList{"SuratJalanAll_Sales.rpt | {SOrderDeliveryDetail.TglCetak} In Date (2026,01,01) To Date "
                    "(2026,01,31)"});
}

class SalesWindows : public testsupport::AppTest {
protected:
    // Every test of this fixture starts with the seeded data and a signed-in user of level 6, the
    // level whose orders are numbered in the SO series.
    SalesWindows() {
        seed(db());
        signInAs("sales1", "sales", "6");
    }
};

TEST_F(SalesWindows, LauncherAndStatusWindows) {
    auto* f = windows().form("FrmSOrderSalesOS");
    // The mode and the caption are handed over before the window is shown. The mode decides which
    // report Command1 prints, here the one for cancelled work.
    f->presetVariable("judul", QStringLiteral("WE Cancel"));
    f->presetCaption("WE Cancel");
    windows().showModeless(f);
    EXPECT_EQ(f->windowTitle(), "WE Cancel");
    control<QDateTimeEdit>(f, "DTPicker1")->setDate(kFrom);
    control<QDateTimeEdit>(f, "DTPicker2")->setDate(kTo);
    click(f, "Command1");
    type(f, "TxtCustID", "C0001");
    click(f, "Command3"); // the domestic order reports of the customer, in every mode
    // One request came from Command1 and three from Command3, so index 1 is the first of the
    // customer's reports.
    ASSERT_EQ(reports().requests.size(), 4u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\WECancel.rpt");
    EXPECT_EQ(reports().requests[1].templatePath, "\\report\\SalesOrderOS.rpt");

    // The session flag picks which of two lists the same window becomes, so it is set before the
    // window is fetched. With false, CmdPrintCust accepts an empty customer and CmdPrint is
    // hidden; with true, the same button insists on a customer code.
    ctx().session.PONotDeliverMode = false;
    auto* s = windows().form("FrmBrowseStatusPO");
    windows().showModeless(s);
    EXPECT_EQ(s->windowTitle(), "List PO Yang Telah Dibuat Surat Jalan ");
    // isVisibleTo asks whether the button would show if its window did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(control(s, "CmdPrint")->isVisibleTo(s));
    click(s, "CmdPrintCust");
    EXPECT_EQ(reports().requests.back().templatePath, "\\report\\SuratJalanAll_Sales.rpt");
    // No row has been picked in the list, so the button answers with a message.
    click(s, "CmdOk");
    EXPECT_EQ(lastBox().text, "No Code Selected..!");

    ctx().session.PONotDeliverMode = true;
    s = windows().form("FrmBrowseStatusPO");
    windows().showModeless(s);
    EXPECT_EQ(s->windowTitle(), "List PO Outstanding");
    click(s, "CmdPrintCust");
    EXPECT_EQ(lastBox().text, "Kode Customer harus diisi ..!");
    EXPECT_EQ(lastBox().title, "Error");
    click(s, "CmdPrint");
    EXPECT_EQ(reports().requests.back().templatePath, "\\report\\SalesOrderOSNotDeliver_rekap.rpt");
    EXPECT_EQ(reports().requests.back().selectionFormula, "") << "All AREA prints every area";
}

TEST_F(SalesWindows, PrintJobEmptiesOnlyItsOwnRows) {
    sales::HeaderInput h;
    h.orderId = "SO/260115-001";
    h.po = "PO-1";
    h.kdCust = kCust;
    h.orderDate = kNow;
    sales::saveOrderHeader(db(), h, {"sales1", kNow});
    // Two products give the order two lines, and each line becomes one row of the print job.
    for (const QString& p : {kProdA, kProdB}) {
        sales::LineInput l;
        l.orderId = h.orderId;
        l.po = "PO-1";
        l.productId = p;
        l.quantity = 10;
        l.estDeliveryDate = kNow.date();
        sales::addOrderLine(db(), l);
    }
    auto tmp = sales::openTmpDb(ctx().folder);
    EXPECT_EQ(sales::queueSalesOrder(db(), *tmp, ctx().runKey, h.orderId), 2);
    // The same order is queued again under a foreign run key. The scratch table now holds four
    // rows, two for each key, which lets the end of the test tell a selective delete from a full
    // one.
    EXPECT_EQ(sales::queueSalesOrder(db(), *tmp, "another-run", h.orderId), 2);

    windows().showModeless("FrmSOrderItem_Print");
    // The window is looked up here without being created, so a null result would mean that it had
    // already closed.
    auto* job = windows().existing("FrmSOrderItem_Print");
    ASSERT_NE(job, nullptr);
    job->activate(); // shown again within the two seconds: still one print
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].destination, report::Destination::Printer);
    EXPECT_EQ(reports().requests[0].selectionFormula, "");
    // Time moves only when the test moves it. At 1999 ms all four rows must still be there,
    // because the print may still be reading them; the one further millisecond completes the two
    // seconds and triggers the cleanup.
    clock().advance(1999);
    EXPECT_EQ(tmp->value("SELECT COUNT(*) FROM SalesOrder").toInt(), 4);
    clock().advance(1);
    EXPECT_EQ(tmp->value("SELECT COUNT(*) FROM SalesOrder WHERE RunKey = ?", {ctx().runKey}).toInt(), 0);
    EXPECT_EQ(tmp->value("SELECT COUNT(*) FROM SalesOrder").toInt(), 2) << "another run's job stays";
    // The window closes itself together with the cleanup.
    EXPECT_EQ(windows().existing("FrmSOrderItem_Print"), nullptr);
}

// The delivered templates, read through the report service with the formulas the windows send.
class SalesTemplates : public SalesWindows {
protected:
    // The templates are copied into the test's own program folder, and the engine gets that folder
    // together with the run key under which the tests queue their rows. With another key the
    // engine and the queued job would not belong together.
    SalesTemplates() {
        QDir().mkpath(programDir() + "/report");
        const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/report"));
        for (const QString& f : src.entryList({"*.rpt"}, QDir::Files))
            QFile::copy(src.filePath(f), programDir() + "/report/" + f);
        engine = std::make_unique<reports::ReportEngine>(db(), ui(), settings(), ctx().folder, ctx().runKey);
    }
    // Being a member of the derived fixture, it is destroyed before the base class gives up the
    // database, settings and user interface that were passed to it.
    std::unique_ptr<reports::ReportEngine> engine;
};

TEST_F(SalesTemplates, EveryFormulaIsReadable) {
    // Collects what the request builders produce and only then reads the templates, so a new
    // builder or mode is covered by adding its requests to this list.
    sales::Requests all;
    for (const char* mode : {"all", "zizovudoPC", "Exp", "OrderLatesPC", "WE Cancel"})
        for (const auto& r : sales::launcherPrint(mode, kFrom, kTo))
            all.push_back(r);
    for (const auto& r : sales::launcherCustomerPrint(kFrom, kTo, "C0001"))
        all.push_back(r);
    for (const auto& r : sales::outstandingByArea("01Jakarta"))
        all.push_back(r);
    for (const auto& r : sales::outstandingTotal())
        all.push_back(r);
    // Runs both lists with and without a customer, four combinations, since each may choose
    // another template or formula.
    for (bool notDelivered : {true, false})
        for (const QString& c : {QString(), QStringLiteral("C0001")})
            for (const auto& r : sales::statusCustomerPrint(notDelivered, c, kFrom, kTo))
                all.push_back(r);
    all.push_back(sales::purchaseOrderPrint("SO/260115-001"));
    all.push_back(sales::reportRequest("WEDetail.rpt",
                                       "{SWorkEffort.WorkEffortID} in 'W00001' to 'W00009' And "
                                       "{SWorkEffort.SubWE} = 0"));
    all.push_back(sales::reportRequest("lot.rpt", "{ado.Date}=date(2026,1,15)"));
    // The handle is not kept. The call makes sure the scratch database has been opened in this
    // folder before SalesOrder.rpt, which is filled from it, is read.
    sales::openTmpDb(ctx().folder);
    all.push_back(sales::reportRequest("SalesOrder.rpt", sales::salesOrderFormula("SO/260115-001", "PO-1")));
    for (const auto& r : all) {
        // A failure is recorded and the loop goes on, so one run names every template that cannot
        // be read. The number of rows found does not matter here.
        try {
            engine->selectRows(engine->loadTemplateFor(r.templatePath), r.selectionFormula);
        } catch (const reports::ReportFailure& e) {
            ADD_FAILURE() << r.templatePath.toStdString() << ": " << e.message().toStdString();
        }
    }
}

TEST_F(SalesTemplates, OrderFormRendersFromThePrintJob) {
    sales::HeaderInput h;
    h.orderId = "SO/260115-001";
    h.po = "PO-77";
    h.kdCust = kCust;
    h.orderDate = kNow;
    sales::saveOrderHeader(db(), h, {"sales1", kNow});
    sales::LineInput l;
    l.orderId = h.orderId;
    l.po = "PO-77";
    l.productId = kProdA;
    // A quantity above 999 makes the thousands separator appear, so the text looked for below is
    // "1,234".
    l.quantity = 1234;
    l.estDeliveryDate = kNow.date();
    sales::addOrderLine(db(), l);

    auto tmp = sales::openTmpDb(ctx().folder);
    // The form is filled from the queued rows, so the order must be queued after its line is saved
    // and before the report runs.
    sales::queueSalesOrder(db(), *tmp, ctx().runKey, h.orderId);
    report::ReportRequest r =
        sales::reportRequest("SalesOrder.rpt", sales::salesOrderFormula(h.orderId, "PO-77"));
    r.destination = report::Destination::Pdf;
    r.pdfFile = programDir() + "/so.pdf";
    ASSERT_TRUE(engine->runReport(r)) << engine->lastError().toStdString();
    QProcess p;
    // The final "-" sends the extracted text to standard output, where the test reads it.
    p.start("pdftotext", {"-layout", r.pdfFile, "-"});
    // The exit code has meaning only once the process has finished, hence the order of the two
    // conditions.
    ASSERT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << "pdftotext (poppler-utils) is needed";
    const QString pdf = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(pdf.contains("SO/260115-001")) << pdf.toStdString();
    // The test never sets this name; it has to arrive through the customer code kCust of the
    // order.
    EXPECT_TRUE(pdf.contains("PT Benang Jaya"));
    EXPECT_TRUE(pdf.contains("1,234"));
}

// A PO with a quote in it selects its own order form, and a PO that reads like
// a formula is only a PO.
TEST_F(SalesTemplates, APoWithAQuoteSelectsItsOrder) {
    for (const char* po : {"O'Brien-12", "PO-78"}) {
        sales::HeaderInput h;
        // The first character of the PO picks the order number: the PO with the quote goes to 001,
        // the plain one to 002.
        h.orderId = po[0] == 'O' ? "SO/260115-001" : "SO/260115-002";
        h.po = po;
        h.kdCust = kCust;
        h.orderDate = kNow;
        sales::saveOrderHeader(db(), h, {"sales1", kNow});
        sales::LineInput l;
        l.orderId = h.orderId;
        l.po = po;
        l.productId = kProdA;
        l.quantity = 10;
        l.estDeliveryDate = kNow.date();
        sales::addOrderLine(db(), l);
    }
    auto tmp = sales::openTmpDb(ctx().folder);
    // Both orders sit in the scratch table under one run key, so only the formula can tell them
    // apart.
    sales::queueSalesOrder(db(), *tmp, ctx().runKey, "SO/260115-001");
    sales::queueSalesOrder(db(), *tmp, ctx().runKey, "SO/260115-002");
    const reports::Template t = engine->loadTemplateFor("\\report\\SalesOrder.rpt");
    const db::Result mine =
        engine->selectRows(t, sales::salesOrderFormula("SO/260115-001", QStringLiteral("O'Brien-12")));
    // Exactly one row shows two things at once: the quote did not break the formula, and the
    // second order was left out.
    ASSERT_EQ(mine.size(), 1);
    EXPECT_EQ(mine.value(0, "CorespondingPoid").toString(), "O'Brien-12");
    // If the quote ended the literal early, the rest would be read as a second condition and a
    // queued row would match. Taken as plain text, the value equals no stored PO and the count is
    // 0.
    EXPECT_EQ(engine
                  ->selectRows(t, sales::salesOrderFormula("SO/260115-002",
                                                           "x' or {xvr_SalesOrder.CorespondingPoid} <> 'y"))
                  .size(),
              0);
    // The same check for the form of the formula that selects by order number alone.
    EXPECT_EQ(engine->selectRows(t, sales::salesOrderFormula("x' Or {xvr_SalesOrder.OrderID} <> 'y")).size(),
              0);
}

} // namespace
