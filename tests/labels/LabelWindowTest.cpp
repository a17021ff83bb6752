/*
 * Drives the label windows as a clerk would, typing into named controls and clicking, and reads
 * back texts, message boxes, recorded report requests and the jobs left in the label database.
 * Reports go to a recording service, so a print is checked by its template path and job key, and
 * rendered to a PDF where the printed text matters. Print windows are modal, so the checks on them
 * stand in handlers registered before the click that opens them. Jobs are deleted when their print
 * window is done, so tests look at them inside those handlers. The last test checks the choice of
 * stock without a window.
 */
#include "AppTest.h"
#include "LabelFixture.h"
#include "WindowChecks.h"
#include "db/Schema.h"
#include "labels/InsideLabelFrame.h"
#include "labels/LabelDatabase.h"
#include "labels/LabelRules.h"
#include "labels/OutsideTables.h"
#include "labels/PrintingLabel.h"
#include "reports/ReportEngine.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>

using namespace labels;
using platform::Answer;

namespace {

// The clock stands at 15 January 2026: day letter O, month letter M, year 26.
class LabelWindows : public testsupport::AppTest {
protected:
    // The label folder must be filled before the database is opened from it. This connection has a
    // name of its own and sees the rows the windows write, which is how the tests count jobs. A
    // box that is neither a plain OK box nor expected fails the test, unless the test sets another
    // handler.
    LabelWindows() {
        labelfixture::makeLabelFolder(programDir());
        labels = LabelDatabase::open(ctx().folder, QStringLiteral("label_test"));
        ui().onUnexpected = [](const QString& t) { ADD_FAILURE() << "unexpected box: " << t.toStdString(); };
    }

    // The stand-in production database: production numbers and their products.
    void productionDatabase() {
        // Both connection names lead to one SQLite file, so a single ensure creates the tables of
        // both look-ups.
        settings().setValue("Connections/production", "Provider=SQLite;Data Source=production.db");
        settings().setValue("Connections/product", "Provider=SQLite;Data Source=production.db");
        db::SchemaRegistry reg;
        registerProductionLookupTables(reg);
        registerProductTables(reg);
        db::Database& d = ctx().connections.get("production");
        reg.ensure(d);
        // Writes a production number and its product as two rows joined by the item code; conid is
        // the thread code. eksim 0 marks a local product, while 1 and 2 both pass as export: the
        // Palma window takes PA00066 with 1 and PA00069 with 2.
        auto product = [&](const char* prdctno, const char* item, const char* conid, const char* color,
                           const char* colpalma, int eksim) {
            d.exec("INSERT INTO EDITWE (PRDCTNO, Item) VALUES (?, ?)", {prdctno, item});
            d.exec("INSERT INTO produk (itemcodeacrd, itemprocess, productid, conid, Color, colpalma, eksim) "
                   "VALUES (?, '50ISP', ?, ?, ?, ?, ?)",
                   {item, QString("P-") + item, conid, color, colpalma, eksim});
        };
        product("PN00071", "IT71", "71", "12", "RED01", 0);     // local
        product("PN00088", "IT88", "88", "12", "RED02", 0);     // local, thread without a lot prefix
        product("EX00071", "EX71", "71", "999", "999", 1);      // export, white
        product("EX00060", "EX60", "60", "123", "123", 1);      // export, not a black and white key
        product("EX00095", "EX95", "95B", "998NB", "998NB", 1); // export, black
        product("PA00066", "PA66", "66", "998", "PB123", 1);    // Palma, black stock
        product("PA00069", "PA69", "69", "C1", "C1", 2);        // LUXO in colour
        product("PA00060", "PA60", "60", "999", "999", 1);      // not of the Palma window
        // The longest colours a product keeps for its labels (twenty characters).
        product("PN00095", "IT95", "95B", "12", "WWHDR-2207-BLUE-NAVY", 0);
        product("EX00096", "EX95L", "95B", "123", "WWHDR-2207-BLUE-NAVY", 1);
    }

    // Runs the last recorded request again, this time through the real engine into a PDF. Call it
    // after a report has been recorded and while the job's row still exists, so inside the print
    // window's handler and before the clock is advanced. A failed render comes back as text, so
    // the caller's check fails with the reason in its message.
    QString renderLast(const QString& name) {
        reports::ReportEngine engine(db(), ui(), settings(), ctx().folder, ctx().runKey);
        report::ReportRequest r = reports().requests.back();
        r.destination = report::Destination::Pdf;
        r.pdfFile = programDir() + "/" + name;
        if (!engine.runReport(r)) return "render failed: " + engine.lastError();
        return labelfixture::pdfText(r.pdfFile);
    }

    int pending(JobTable t) { return labels->pendingCount(t); }

    std::unique_ptr<LabelDatabase> labels;
};

// The entry window clears itself in two steps: the fields at the save, the lot preview when the
// window becomes active again. The test looks at both states, and at the job before and after the
// print window's timer.
TEST_F(LabelWindows, LocalInsideLabelIsEnteredPrintedAndItsJobCleared) {
    productionDatabase();
    auto* w = open("Frm_InputLbl");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), "INSIDE LABEL LOKAL");
    EXPECT_EQ(text(w, "Txt_Record"), "1");

    type(w, "Txt_WorkEffortID", "PN0007"); // six characters: no look-up yet (four or fewer cleared)
    EXPECT_EQ(text(w, "Txt_Code"), "0");
    type(w, "Txt_WorkEffortID", "PN00071");
    EXPECT_EQ(text(w, "Txt_Code"), "71");
    EXPECT_EQ(text(w, "Txt_Color1"), "RED01");
    EXPECT_EQ(text(w, "Txt_Tanggal"), "15");
    EXPECT_EQ(text(w, "Txt_Bulan"), "01");
    EXPECT_EQ(text(w, "Txt_Tahun"), "26");
    // K is the prefix of thread 71, 26 the year, M the letter of January and O that of day 15.
    EXPECT_EQ(text(w, "Txt_Lot"), "K26MO");
    EXPECT_EQ(text(w, "Txt_CodeLbl"), "TKT 60/3");
    EXPECT_TRUE(control(w, "Image4")->isVisibleTo(w)); // 71: the Z mark

    type(w, "Txt_Qty", "3");
    QString pdf;
    bool printerOpen = false;
    // The handler runs during the click on Cmd_Simpan below, so it has to be registered first;
    // printerOpen later proves that it ran.
    windows().onShow("Frm_PrintingLabel2", [&](platform::Form& p) {
        printerOpen = true;
        // Cleared for the next entry, the preview keeps the lot (prefix and letters) until active again.
        EXPECT_EQ(text(w, "Txt_Code"), "0");
        EXPECT_EQ(text(w, "Txt_Lot"), "K26MO");
        EXPECT_EQ(text(&p, "Label2"), "Reading data 71 now");
        EXPECT_EQ(text(&p, "Txt_Id"), "71");
        ASSERT_EQ(reports().requests.size(), 1u);
        EXPECT_EQ(reports().requests[0].templatePath, "\\Inside_Label\\InsideLabel.rpt");
        // Rendered now, because once the clock has moved on the job's row is deleted and the
        // report would have nothing to print.
        pdf = renderLast("local.pdf");
        EXPECT_EQ(pending(JobTable::Inside), 1); // kept until the clean-up
        // The test clock drives the window's timer: after 2000 ms the job is deleted and the
        // window unloads itself.
        clock().advance(2000);
        EXPECT_TRUE(p.isUnloaded());
        EXPECT_EQ(pending(JobTable::Inside), 0);
    });
    click(w, "Cmd_Simpan");
    w->activate(); // as the host does when the print job closes
    EXPECT_TRUE(printerOpen);
    EXPECT_TRUE(messages().contains("Data sudah Tersimpan"));
    EXPECT_EQ(pdf.count("K26MO"), 3) << pdf.toStdString(); // three labels on the sheet
    EXPECT_TRUE(pdf.contains("TKT 60/3")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("RED01")) << pdf.toStdString();
    EXPECT_EQ(text(w, "Txt_Code"), "0");
    EXPECT_EQ(text(w, "Txt_Lot"), ""); // active again with code 0: the preview is empty
    // The prefix outlives the cleared fields, although the preview no longer shows it.
    EXPECT_EQ(qobject_cast<InsideLabelFrame*>(w)->lotPrefix(), "K");

    // No new look-up: the second save finds no thread and writes nothing.
    ui().clearBoxes();
    click(w, "Cmd_Simpan");
    // The whole list is compared, so since clearBoxes exactly one box may have come up.
    EXPECT_EQ(messages(), QStringList{kNoThreadMessage});
    EXPECT_EQ(pending(JobTable::Inside), 0);
}

// With ChkLotLbl ticked the job's lot is the production number in capitals, PN00071 for the typed
// pn00071, in place of K26MO.
TEST_F(LabelWindows, TheLotCanBeTheProductionNumber) {
    productionDatabase();
    auto* w = open("Frm_InputLbl");
    type(w, "Txt_WorkEffortID", "pn00071");
    control<QCheckBox>(w, "ChkLotLbl")->setChecked(true);
    type(w, "Txt_Qty", "1");
    windows().onShow("Frm_PrintingLabel2", [&](platform::Form&) {
        ASSERT_EQ(reports().requests.size(), 1u);
        // The test does not choose the key, so it cuts it out of the selection formula: the key
        // stands between the first two apostrophes, which is section 1.
        const auto job =
            labels->job(JobTable::Inside, reports().requests[0].selectionFormula.section('\'', 1, 1));
        ASSERT_TRUE(job.has_value());
        EXPECT_EQ(job->lot, "PN00071");
    });
    click(w, "Cmd_Simpan");
}

// A refusal must leave no trace: after the bad quantities, the missing month letter and the
// missing prefix there is neither a job nor a report request.
TEST_F(LabelWindows, SavesAreRefusedWithoutACompleteLotOrAWholeQuantity) {
    productionDatabase();
    auto* w = open("Frm_InputLbl");
    type(w, "Txt_WorkEffortID", "PN00071");
    for (const char* qty : {"", "0", "2.5", "32768", "abc"}) {
        type(w, "Txt_Qty", qty);
        click(w, "Cmd_Simpan");
        EXPECT_EQ(lastBox().text, kQtyMessage) << qty;
    }
    // A month without its letter: the lot would carry the old one.
    labels->db().exec("DELETE FROM Bulan WHERE Angka = 2");
    // Month 2 has lost its letter, so the lot cannot be complete. The quantity is made valid next,
    // so that the lot message is the one that comes.
    type(w, "Txt_Bulan", "02");
    type(w, "Txt_Qty", "2");
    click(w, "Cmd_Simpan");
    EXPECT_EQ(lastBox().text, kLotMessage);

    // Thread 88 has no lot prefix: the previous thread's prefix is not used.
    type(w, "Txt_WorkEffortID", "");
    // The id is emptied first so that the next number starts a new entry. That also brings the
    // month back to January, whose letter M still exists, so the prefix alone is missing.
    type(w, "Txt_WorkEffortID", "PN00088");
    EXPECT_EQ(text(w, "Txt_Code"), "88");
    EXPECT_EQ(text(w, "Txt_Lot"), "26MO");
    type(w, "Txt_Qty", "2");
    click(w, "Cmd_Simpan");
    EXPECT_EQ(lastBox().text, kLotMessage);
    EXPECT_EQ(pending(JobTable::Inside), 0);
    EXPECT_TRUE(reports().requests.empty());
}

TEST_F(LabelWindows, AnUnconfiguredProductionDatabaseIsNamedNotTakenForAnExportProduct) {
    // productionDatabase is not called in this test, so the connection has no setting. The failure
    // must be reported as such and not as a product of the wrong kind.
    auto* w = open("Frm_InputLbl");
    type(w, "Txt_WorkEffortID", "PN00071");
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(lastBox().text.startsWith("The production database cannot be read"))
        << lastBox().text.toStdString();
    EXPECT_FALSE(messages().contains("Form ini untuk pembuatan label LOKAL !"));
    EXPECT_EQ(text(w, "Txt_WorkEffortID"), "PN00071"); // nothing typed is lost
}

TEST_F(LabelWindows, AFailedPrintOffersRetryAndCancelDropsTheJob) {
    productionDatabase();
    auto* w = open("Frm_InputLbl");
    int failures = 1;
    // Fails as many reports as failures says: with 1 the first print fails and the retry goes
    // through. The counter is captured by reference, so the test can set it again for the second
    // round.
    reports().failWhen = [&](const report::ReportRequest&) { return failures-- > 0; };
    type(w, "Txt_WorkEffortID", "PN00071");
    type(w, "Txt_Qty", "2");
    // Queued answers are used in order: the saved message first, then the box about the failed
    // print.
    ui().expectMessage(Answer::Ok); // "Data sudah Tersimpan"
    ui().expectMessage(Answer::Retry);
    // The print and its retry come before the window is shown, so both results are already there.
    windows().onShow("Frm_PrintingLabel2", [&](platform::Form& p) {
        EXPECT_EQ(reports().failed.size(), 1u);
        EXPECT_EQ(reports().requests.size(), 1u); // the retry went out
        EXPECT_FALSE(p.isUnloaded());
    });
    click(w, "Cmd_Simpan");
    EXPECT_EQ(pending(JobTable::Inside), 0); // printed, then cleared when the window closed

    // Failing again: Cancel drops the job and the window closes by itself.
    failures = 1;
    // The same number has to be emptied and typed again to be looked up once more.
    type(w, "Txt_WorkEffortID", "");
    type(w, "Txt_WorkEffortID", "PN00071");
    type(w, "Txt_Qty", "2");
    ui().expectMessage(Answer::Ok);
    ui().expectMessage(Answer::Cancel);
    bool handed = false;
    windows().onShow("Frm_PrintingLabel2", [&](platform::Form&) { handed = true; });
    click(w, "Cmd_Simpan");
    EXPECT_FALSE(handed); // it closed itself before it was shown
    EXPECT_EQ(pending(JobTable::Inside), 0);
    // One failure from each of the two rounds.
    EXPECT_EQ(reports().failed.size(), 2u);
    // No answer left over means that the expected boxes of both rounds really came up.
    EXPECT_EQ(ui().pendingAnswers(), 0u);
}

TEST_F(LabelWindows, APrintJobWithoutItsRowSaysSoAndCloses) {
    auto* f = ctx().windows.form("Frm_PrintingLabel_B");
    // The presets take the place of an entry window and must be set before showModal, since the
    // window looks for its job, finds no row under this key and closes before it is shown.
    f->presetVariable("KodePrt", "95B");
    f->presetVariable("PrtReportK", "InsideLabel");
    f->presetVariable("JobKey", "no-such-job");
    bool handed = false;
    windows().onShow("Frm_PrintingLabel_B", [&](platform::Form&) { handed = true; });
    ctx().windows.showModal(f);
    EXPECT_FALSE(handed);
    EXPECT_TRUE(lastBox().text.startsWith("There is no label job to print"));
    EXPECT_TRUE(reports().requests.empty());
}

// The colour key picks both the template and the print window: 999 goes to Frm_PrintingLabel_W and
// 998NB to Frm_PrintingLabel_B. A key without a stock of its own, such as 123, is refused at the
// look-up and again at the save.
TEST_F(LabelWindows, BlackAndWhiteWindowRoutesByColourAndRefusesOtherKeys) {
    productionDatabase();
    auto* menu = open("Inside_Label_Option");
    int shown = 0;
    // The menu opens the window modally, so the whole session runs inside this handler; shown
    // proves at the end that it ran once.
    windows().onShow("Frm_InputLbl_exp_WBRS", [&](platform::Form& w) {
        ++shown;
        // The window starts on 998, so the black picture shows before any product is typed.
        EXPECT_EQ(text(&w, "Txt_Color"), "998");
        EXPECT_TRUE(control<QLineEdit>(&w, "Txt_Color")->isReadOnly());
        EXPECT_TRUE(control(&w, "Img_Kuro")->isVisibleTo(&w));

        // The product's colour replaces the preset; only its picture shows.
        type(&w, "Txt_WorkEffortID", "EX00071");
        EXPECT_EQ(text(&w, "Txt_Color"), "999");
        EXPECT_TRUE(control(&w, "Img_Shiro")->isVisibleTo(&w));
        EXPECT_FALSE(control(&w, "Img_Kuro")->isVisibleTo(&w));
        type(&w, "Txt_Qty", "4");
        windows().onShow("Frm_PrintingLabel_W", [&](platform::Form& p) {
            EXPECT_EQ(text(&p, "Label2"), "Reading data 71 now");
            // White stock with code 71 takes the RW ending; 95B on black stock below takes K.
            EXPECT_EQ(reports().requests.back().templatePath, "\\Inside_Label\\InsideLabelRW.rpt");
            const QString pdf = renderLast("white.pdf");
            EXPECT_EQ(pdf.count("SHIRO"), 4) << pdf.toStdString();
        });
        click(&w, "Cmd_Simpan");
        // This window empties the code after a save, where the local one puts 0.
        EXPECT_EQ(text(&w, "Txt_Code"), "");

        // A colour outside the four keys is refused before anything is written.
        type(&w, "Txt_WorkEffortID", "");
        type(&w, "Txt_WorkEffortID", "EX00060");
        EXPECT_EQ(lastBox().text, kBlackWhiteOnly);
        // The quantity is valid, so it is the colour that stops the save.
        type(&w, "Txt_Qty", "4");
        click(&w, "Cmd_Simpan");
        EXPECT_EQ(lastBox().text, kBlackWhiteOnly);
        EXPECT_EQ(pending(JobTable::Inside), 0);

        // 95B black: KodePrt keeps its text, the lot is the date.
        type(&w, "Txt_WorkEffortID", "");
        type(&w, "Txt_WorkEffortID", "EX00095");
        // The date lot is made of 26, 01 and 15; the prefix M of thread 95B is not in it.
        EXPECT_EQ(text(&w, "Txt_Lot"), "260115");
        EXPECT_FALSE(control(&w, "Image4")->isVisibleTo(&w));
        type(&w, "Txt_Qty", "1");
        windows().onShow("Frm_PrintingLabel_B", [&](platform::Form& p) {
            // The text 95B is handed on whole here; the export colour window hands on 95 for the
            // same code.
            EXPECT_EQ(text(&p, "Label2"), "Reading data 95B now");
            EXPECT_EQ(reports().requests.back().templatePath, "\\Inside_Label\\InsideLabelK.rpt");
        });
        click(&w, "Cmd_Simpan");
        // One request for the white label and one for the black; the refused colour made none.
        EXPECT_EQ(reports().requests.size(), 2u);
    });
    click(menu, "Cmd_Exp30K");
    EXPECT_EQ(shown, 1);
}

// Two menu buttons open the same window in different modes, so a handler is set before each click.
// Thread 66 prints its colpalma PB123 while its Color 998 puts it on black stock; thread 69 has
// the colour C1 and goes to the general print window.
TEST_F(LabelWindows, PalmaWindowTakesItsLinesOnBlackStockAndInColour) {
    productionDatabase();
    auto* menu = open("Inside_Label_Option");
    windows().onShow("Frm_InputLbl_exp_Palma_60N", [&](platform::Form& w) {
        type(&w, "Txt_WorkEffortID", "PA00066");
        EXPECT_EQ(w.windowTitle(), "INSIDE LABEL EXPORT PALMA & 60N (Black,White,RS Shiro)");
        EXPECT_EQ(text(&w, "Txt_Color1"), "PB123"); // 66 prints the product-line colour
        EXPECT_TRUE(control(&w, "Img_Kuro")->isVisibleTo(&w));
        // For 66 the lot is year, month and prefix: 26, 01 and N.
        EXPECT_EQ(text(&w, "Txt_Lot"), "2601N");
        type(&w, "Txt_Qty", "2");
        windows().onShow("Frm_PrintingLabel_B", [&](platform::Form& p) {
            EXPECT_EQ(text(&p, "Label2"), "Reading data 66 now");
            EXPECT_EQ(reports().requests.back().templatePath, "\\Inside_Label\\InsideLabelK.rpt");
            // Looked up by the key in the formula, to see what was stored and not just what the
            // window showed.
            const auto job =
                labels->job(JobTable::Inside, reports().requests.back().selectionFormula.section('\'', 1, 1));
            ASSERT_TRUE(job.has_value());
            EXPECT_EQ(job->color, "PB123");
            EXPECT_EQ(job->lot, "2601N");
        });
        click(&w, "Cmd_Simpan");

        // A thread of another line: the message, and the code becomes 0.
        type(&w, "Txt_WorkEffortID", "");
        // Thread 60 is in the thread codes and the product is an export one, but it belongs to
        // none of this window's lines.
        type(&w, "Txt_WorkEffortID", "PA00060");
        EXPECT_TRUE(messages().contains("Form ini untuk Label PALMA / 60N / LUXO ! "));
        EXPECT_EQ(text(&w, "Txt_Code"), "0");
        EXPECT_EQ(text(&w, "Txt_Code1"), "");
    });
    click(menu, "Cmd_Exp60NK");

    // The second button needs its own handler; the two requests counted at the end show that the
    // first one did not run again.
    windows().onShow("Frm_InputLbl_exp_Palma_60N", [&](platform::Form& w) {
        type(&w, "Txt_WorkEffortID", "PA00069");
        EXPECT_EQ(w.windowTitle(), "INSIDE LABEL EXPORT PALMA ,60N & LUXO (Black,White,RS Shiro)");
        // Thread 69 takes the whole date, where 66 took year, month and prefix.
        EXPECT_EQ(text(&w, "Txt_Lot"), "260115");
        EXPECT_FALSE(control(&w, "Img_Kuro")->isVisibleTo(&w));
        type(&w, "Txt_Qty", "1");
        windows().onShow("Frm_PrintingLabel2", [&](platform::Form& p) {
            EXPECT_EQ(text(&p, "Label2"), "Reading data 69 now");
            // C1 is neither a black nor a white key, so the base name gets the ending Col.
            EXPECT_EQ(reports().requests.back().templatePath, "\\Inside_Label\\InsideLabelCol.rpt");
        });
        click(&w, "Cmd_Simpan");
    });
    click(menu, "Cmd_Exp60NCol");
    EXPECT_EQ(reports().requests.size(), 2u);
}

// A local product (eksim 0) is refused and the typed number is emptied, whereas the local window
// keeps the number when the production database cannot be read.
TEST_F(LabelWindows, ExportColourWindowRefusesLocalProductsAndHandsTheLeadingNumber) {
    productionDatabase();
    auto* w = open("Frm_InputLbl_exp");
    type(w, "Txt_WorkEffortID", "PN00071");
    EXPECT_TRUE(messages().contains("Form ini untuk pembuatan label EXPORT !"));
    EXPECT_EQ(text(w, "Txt_WorkEffortID"), "");
    EXPECT_EQ(text(w, "Txt_Code"), "");
    type(w, "Txt_WorkEffortID", "EX00095");
    EXPECT_EQ(text(w, "Txt_Lot"), "260115");
    type(w, "Txt_Qty", "5");
    windows().onShow("Frm_PrintingLabel2", [&](platform::Form& p) {
        // The heading gets the leading number of 95B, while Txt_Id keeps the whole code, which is
        // what tells 95B from thread 95.
        EXPECT_EQ(text(&p, "Label2"), "Reading data 95 now");
        EXPECT_EQ(text(&p, "Txt_Id"), "95B");
        const QString pdf = renderLast("export.pdf");
        // The lot is counted in the printed text, so the quantity of 5 must show up as five
        // labels.
        EXPECT_EQ(pdf.count("260115"), 5) << pdf.toStdString();
    });
    click(w, "Cmd_Simpan");
    EXPECT_EQ(text(w, "Txt_Code"), "");
    EXPECT_EQ(text(w, "Txt_Code1"), "");
}

// The label's texts show whole in the preview: a colour of twenty characters,
// the thread's codes and length, the lot.
TEST_F(LabelWindows, ThePreviewShowsTheLongestColourWhole) {
    productionDatabase();
    const struct {
        const char* window;
        const char* productionNumber;
    } cases[] = {{"Frm_InputLbl", "PN00095"}, {"Frm_InputLbl_exp", "EX00096"}};
    // The long colour is tried once as a local product and once as an export one, since both entry
    // windows have a preview to check.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        auto* w = open(QLatin1String(c.window));
        ASSERT_NE(w, nullptr);
        // The window is really shown, so that its controls are laid out before windowFaults looks
        // at them.
        showOnScreen(w);
        type(w, "Txt_WorkEffortID", QLatin1String(c.productionNumber));
        EXPECT_EQ(text(w, "Txt_Color1"), "WWHDR-2207-BLUE-NAVY");
        EXPECT_EQ(text(w, "Txt_CodeLbl"), "TKT 50/2B");
        // The faults are joined into one text and compared with an empty one, so a failure prints
        // what they are.
        EXPECT_EQ(testsupport::windowFaults(*w).join('\n').toStdString(), "");
        w->forceUnload();
    }
}

// Cmd_Exp60NCol and Cmd_Exp60NK open the same window in two modes: the first with an empty,
// visible colour, the second with 998 in a hidden field and Txt_Color1 hidden as well.
TEST_F(LabelWindows, MenuButtonsOpenTheirWindowsInTheirModes) {
    auto* menu = open("Inside_Label_Option");
    EXPECT_EQ(menu->windowTitle(), "Inside Label Option");
    QStringList seen;
    // Called for whichever window opens modally. The Palma window adds two entries about its
    // fields, so five clicks leave nine entries, in the order of the clicks.
    windows().onAnyModal = [&](platform::Form& w) {
        seen << w.objectName();
        if (w.objectName() == "Frm_InputLbl_exp_Palma_60N") {
            // State and text are joined into one entry, so an empty colour leaves just the word
            // shown.
            seen << (control(&w, "Txt_Color")->isHidden() ? "hidden" : "shown") + text(&w, "Txt_Color");
            seen << (control(&w, "Txt_Color1")->isHidden() ? "col1 hidden" : "col1 shown");
        }
    };
    for (const char* b : {"Cmd_Lokal", "Cmd_ExpPalmaCol", "Cmd_Exp60NCol", "Cmd_Exp60NK", "CmdCase"})
        click(menu, b);
    EXPECT_EQ(seen, (QStringList{"Frm_InputLbl", "Frm_InputLbl_exp", "Frm_InputLbl_exp_Palma_60N", "shown",
                                 "col1 shown", "Frm_InputLbl_exp_Palma_60N", "hidden998", "col1 hidden",
                                 "Frm_InputLblCase"}));
}

// Neither key may set off a button or close the window while the clerk is in the quantity box.
TEST_F(LabelWindows, EnterAndEscapeDoNothingInTheEntryWindows) {
    for (const char* name : {"Frm_InputLbl", "Frm_InputLblCase", "Inside_Label_Option"}) {
        auto* w = open(name);
        showOnScreen(w);
        auto clicks = countClicks(w);
        // No box is named for the menu, so the key presses are skipped there.
        const char* box = QLatin1String(name) == QLatin1String("Inside_Label_Option") ? nullptr : "Txt_Qty";
        if (box) {
            pressKey(w, box, Qt::Key_Return);
            pressKey(w, box, Qt::Key_Escape);
        }
        EXPECT_EQ(*clicks, 0) << name;
        EXPECT_FALSE(static_cast<platform::Form*>(w)->isUnloaded()) << name;
        static_cast<platform::Form*>(w)->unloadForm();
    }
}

class CaseLabelWindow : public LabelWindows {
protected:
    // These rows go into the program's own database, not the label one. A work effort is stored
    // under its W id and typed under its C id. PRD60 carries its thread as 060, which has no exact
    // match among the thread codes and is found by its number.
    CaseLabelWindow() {
        db().exec("INSERT INTO SProduct (ProductID, ConID, ColPalma) VALUES ('PRD60', '060', '12')");
        db().exec("INSERT INTO SProduct (ProductID, ConID, ColPalma) VALUES ('PRD88', '88', '12')");
        db().exec(
            "INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00123', 'PRD60')");
        db().exec(
            "INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES ('W00124', 'PRD88')");
    }
};

TEST_F(CaseLabelWindow, CaseLabelIsEnteredPrintedAndItsJobCleared) {
    auto* w = open("Frm_InputLblCase");
    // The W id is refused even though the row is stored under it; c00123 is turned into W00123
    // before the search.
    type(w, "Txt_WorkEffortID", "W00123");
    EXPECT_EQ(lastBox().text, "Data Not Found");
    type(w, "Txt_WorkEffortID", "c00123");
    EXPECT_EQ(text(w, "Txt_Code"), "060");
    EXPECT_EQ(text(w, "Txt_Color"), "12");
    EXPECT_EQ(text(w, "Txt_Lot"), "P26M"); // thread 60 (found by its number): prefix P, year, month letter
    type(w, "Txt_Box", "7");
    type(w, "Txt_Qty", "2");
    QString pdf;
    windows().onShow("Frm_PrintingLabel_Case", [&](platform::Form& p) {
        EXPECT_EQ(control(&p, "Image1")->property("picture").toString(), "CaseLabel_Orange.jpg");
        EXPECT_TRUE(control(&p, "Image4")->isVisibleTo(&p)); // 20,000 m: the inch mark 5
        EXPECT_EQ(text(&p, "LblInchi"), "5");
        EXPECT_EQ(text(&p, "LblLot"), "P26M");
        EXPECT_EQ(text(&p, "LblBox"), "7");
        // The entry window showed the code as 060, but the heading has it without the zero.
        EXPECT_EQ(text(&p, "Label2"), "Reading data 60 and printing now");
        ASSERT_EQ(reports().requests.size(), 1u);
        EXPECT_EQ(reports().requests[0].templatePath, "\\Inside_Label\\CaseLabel.rpt");
        // As with the inside label, the PDF has to be made before the clock moves on and the row
        // is deleted.
        pdf = renderLast("case.pdf");
        clock().advance(2000);
        EXPECT_TRUE(p.isUnloaded());
    });
    click(w, "Cmd_Simpan");
    EXPECT_TRUE(messages().contains("Pastikan Case Label sudah siap !!"));
    EXPECT_EQ(pdf.count("P26M"), 2) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("20,000 m")) << pdf.toStdString();
    EXPECT_EQ(pending(JobTable::Caselabel), 0);
    EXPECT_EQ(text(w, "Txt_Code"), "0");
    EXPECT_EQ(text(w, "Txt_Box"), "");
}

TEST_F(CaseLabelWindow, CancelDropsTheJobAndBadEntriesAreRefused) {
    auto* w = open("Frm_InputLblCase");
    type(w, "Txt_WorkEffortID", "C00123");
    type(w, "Txt_Qty", "2");
    // The quantity is valid throughout, so the message must be about the box.
    for (const char* box : {"", "0", "x"}) {
        type(w, "Txt_Box", box);
        click(w, "Cmd_Simpan");
        EXPECT_EQ(lastBox().text, "The box number (Box) must be a whole number above 0.") << box;
    }
    type(w, "Txt_Box", "3");
    windows().onShow("Frm_PrintingLabel_Case", [&](platform::Form& p) {
        EXPECT_EQ(pending(JobTable::Caselabel), 1);
        // Command1 deletes the job and closes the window at once; the clock is not moved, so the
        // timer plays no part.
        click(&p, "Command1");
        EXPECT_TRUE(p.isUnloaded());
        EXPECT_EQ(pending(JobTable::Caselabel), 0);
    });
    click(w, "Cmd_Simpan");

    // Thread 88 has no lot prefix: a coloured case label cannot have its lot.
    type(w, "Txt_WorkEffortID", "C0012");
    type(w, "Txt_WorkEffortID", "C00124");
    EXPECT_EQ(text(w, "Txt_Code"), "88");
    type(w, "Txt_Box", "3");
    type(w, "Txt_Qty", "2");
    click(w, "Cmd_Simpan");
    // The lot of thread 88 in colour 12 would begin with the prefix it lacks, so the save names
    // that field and writes no row.
    EXPECT_TRUE(lastBox().text.contains("no lot prefix (KodeLbl)")) << lastBox().text.toStdString();
    EXPECT_EQ(pending(JobTable::Caselabel), 0);
}

// In a shown window: the stock picture is on the screen before the clerk is asked
// to load it, the print follows the answer, and a second label of the same work
// effort (its id shortened and typed again) finds its thread again.
TEST_F(CaseLabelWindow, StockIsShownBeforeTheQuestionAndASecondLabelOfTheProductIsTaken) {
    auto* w = open("Frm_InputLblCase");
    showOnScreen(w);
    // What the test sees at the moment the question comes up. prints starts at 99 so that an unset
    // value cannot pass for a real count.
    struct Asked {
        bool visible = false;
        QString picture;
        size_t prints = 99;
    };
    std::vector<Asked> asked;
    ui().autoAnswerOkBoxes = false; // every OK box comes here, so the question is seen as it is asked
    // Replaces the fixture's handler, which would fail the test for these boxes. The saved message
    // is let through, the stock question is recorded, and another text counts as a failure.
    ui().onUnexpected = [&](const QString& what) {
        if (what.endsWith(kSavedMessage)) return;
        if (!what.endsWith("Pastikan Case Label sudah siap !!")) {
            ADD_FAILURE() << "unexpected box: " << what.toStdString();
            return;
        }
        auto* p = windows().existing("Frm_PrintingLabel_Case");
        // The question must come while the print window already exists. A failed assertion here
        // leaves this handler, not the test.
        ASSERT_NE(p, nullptr);
        asked.push_back({p->isVisible(), control(p, "Image1")->property("picture").toString(),
                         reports().requests.size()});
    };
    // Enters one label from a fresh look-up to the save. Moving the clock inside the handler
    // closes the print window, so the click can return and the next label can follow.
    auto oneLabel = [&](const char* box) {
        type(w, "Txt_WorkEffortID", "C0012");
        type(w, "Txt_WorkEffortID", "C00123");
        EXPECT_EQ(text(w, "Txt_Code"), "060");
        type(w, "Txt_Box", box);
        type(w, "Txt_Qty", "1");
        windows().onShow("Frm_PrintingLabel_Case", [&](platform::Form& p) {
            EXPECT_TRUE(p.isVisible());
            clock().advance(2000);
        });
        click(w, "Cmd_Simpan");
    };
    oneLabel("7");
    oneLabel("8");
    EXPECT_FALSE(messages().contains(kNoThreadMessage)) << messages().join(" | ").toStdString();
    ASSERT_EQ(asked.size(), 2u);
    // At question i exactly i reports have gone out, 0 at the first and 1 at the second, so a
    // print made before the answer would show as one too many.
    for (size_t i = 0; i < asked.size(); ++i) {
        EXPECT_TRUE(asked[i].visible) << i;
        EXPECT_EQ(asked[i].picture, "CaseLabel_Orange.jpg") << i;
        EXPECT_EQ(asked[i].prints, i) << "printed before the answer";
    }
    EXPECT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(pending(JobTable::Caselabel), 0);
}

// A site that has not loaded its thread codes is told so at the save, a newer
// file with a fault is named when an entry window opens, and a corrected one is
// taken without anything else to do.
TEST_F(CaseLabelWindow, ANewSiteIsToldWhatTheLabelDatabaseLacks) {
    const QString threads = programDir() + "/Inside_Label/DataBenang.csv";
    // Both the file and the loaded rows have to go: the fixture has already read the codes into
    // the database, and an entry window can load them from the file when it opens.
    QFile::remove(threads);
    labels->db().exec("DELETE FROM DataBenang");
    auto* local = open("Frm_InputLbl");
    // Nothing has been typed, yet the message is about the empty thread table and not about a
    // thread that was not found.
    click(local, "Cmd_Simpan");
    EXPECT_EQ(lastBox().text, kNoThreadCodesMessage);
    local->forceUnload();
    auto* w = open("Frm_InputLblCase");
    type(w, "Txt_WorkEffortID", "C00123");
    type(w, "Txt_Box", "7");
    type(w, "Txt_Qty", "2");
    click(w, "Cmd_Simpan");
    EXPECT_EQ(lastBox().text, kNoThreadCodesMessage);
    EXPECT_EQ(pending(JobTable::Caselabel), 0);
    w->forceUnload();

    labelfixture::writeFile(threads, "Id,Code\n60,60\n60,50\n");
    w = open("Frm_InputLblCase");
    EXPECT_TRUE(messages().back().contains("DataBenang.csv, line 3")) << messages().back().toStdString();
    w->forceUnload();

    labelfixture::writeFile(threads, labelfixture::kThreads);
    {
        QFile f(threads);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Sets the file's time one minute ahead, so that it counts as newer than the faulty one
        // even when both were written in the same moment.
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    ui().clearBoxes();
    w = open("Frm_InputLblCase");
    // No box means that the corrected file was accepted as the window opened.
    EXPECT_TRUE(ui().boxes().empty());
    type(w, "Txt_WorkEffortID", "C00123");
    // The thread rows were deleted above, so the prefix P shows that the corrected file has been
    // loaded.
    EXPECT_EQ(text(w, "Txt_Lot"), "P26M");

    // With the letters gone, the lot's refusal says so.
    labels->db().exec("DELETE FROM Bulan");
    // The file goes too, so that the month letters cannot be loaded from it again.
    QFile::remove(programDir() + "/Inside_Label/Bulan.csv");
    type(w, "Txt_WorkEffortID", "C0012");
    type(w, "Txt_WorkEffortID", "C00123");
    type(w, "Txt_Box", "7");
    type(w, "Txt_Qty", "2");
    click(w, "Cmd_Simpan");
    EXPECT_EQ(lastBox().text, kNoLettersMessage);
}

TEST_F(CaseLabelWindow, AnEntryWindowDropsJobsLeftByAProgramThatEnded) {
    CaseJob old;
    old.lot = "P26M";
    old.box = "1";
    old.copies = 1;
    old.jobKey = "left";
    // Ages are measured on the test clock. A job two days old is taken as left behind, while the
    // second one, two minutes old, may still be printing for another user and must stay.
    old.made = clock().now().addDays(-2);
    labels->addCaseJob(old);
    old.jobKey = "another-users";
    old.made = clock().now().addSecs(-120);
    labels->addCaseJob(old);
    // Opening the window is enough to drop the old job; no save or print is needed.
    auto* w = open("Frm_InputLblCase");
    EXPECT_FALSE(labels->job(JobTable::Caselabel, "left").has_value());
    EXPECT_TRUE(labels->job(JobTable::Caselabel, "another-users").has_value());
    // One job remains and the window shows record 2, just as the local window shows 1 when there
    // is none.
    EXPECT_EQ(text(w, "Txt_Record"), "2");
}

// The picture depends on code and thread id together: code 50 gives Green for 155 and Green2 for
// 56, code 80 gives Blue for 87 and Red for 88. The inch mark comes from the length, 4 for 10,000
// m and 5 for 20,000 m, and is empty without one.
TEST(CaseStock, PicturesByCodeAndThread) {
    struct C {
        const char *code, *id, *panjang, *picture;
        bool red, palma, sixtyN;
        const char* inch;
    };
    // redTop is a flag apart from the picture: 87 has it with the blue picture, while 88 with
    // CaseLabel_Red.jpg has not. Code 70 matches no stock, so its picture is empty and no flag is
    // set.
    const C cases[] = {
        {"30", "31", "", "CaseLabel_Violet.jpg", false, false, false, ""},
        {"50", "155", "", "CaseLabel_Green.jpg", false, false, false, ""},
        {"50", "56", "", "CaseLabel_Green2.jpg", false, false, false, ""},
        {"60", "172", "10,000 m", "CaseLabel_Black2.jpg", true, false, false, "4"},
        {"60", "166", "", "CaseLabel_Palma.jpg", false, true, false, ""},
        {"60", "64", "20,000 m", "CaseLabel_60N.jpg", false, false, true, "5"},
        {"80", "87", "", "CaseLabel_Blue.jpg", true, false, false, ""},
        {"80", "88", "", "CaseLabel_Red.jpg", false, false, false, ""},
        {"90", "1", "", "CaseLabel_Black.jpg", false, false, false, ""},
        {"70", "71", "", "", false, false, false, ""},
    };
    for (const C& c : cases) {
        const CaseStock s = caseStockOf(c.code, c.id, c.panjang);
        EXPECT_EQ(s.picture, QString::fromLatin1(c.picture)) << c.code << "/" << c.id;
        EXPECT_EQ(s.redTop, c.red) << c.code << "/" << c.id;
        EXPECT_EQ(s.palma, c.palma) << c.code << "/" << c.id;
        EXPECT_EQ(s.sixtyN, c.sixtyN) << c.code << "/" << c.id;
        EXPECT_EQ(s.inch, QString::fromLatin1(c.inch)) << c.code << "/" << c.id;
    }
}

} // namespace
