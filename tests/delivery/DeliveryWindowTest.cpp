// The D.O windows worked as a user works them: pick the PO, change a
// quantity, hide a line, print; reprint; the signed-copy window.
#include "AppTest.h"
#include "DeliveryFixture.h"
#include "DesktopLanguage.h"
#include "WindowChecks.h"
#include "reports/ReportEngine.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

using namespace deliverytest;
using platform::Answer;

namespace {

// Drives the real delivery windows by control name and checks four things after each step: the
// grid, the last message box, the stored rows and the recorded print request. The fixture seeds
// one PO with three lines plus a second customer's PO, and the tests queue answers and picker
// handlers before the key or click that needs them. Within a test the steps form a chain, so a
// later step relies on numbers, stock and box contents left by earlier ones. Prints are only
// recorded; where the paper matters, the last request is rendered to PDF and its text searched.
class DeliveryWindows : public testsupport::AppTest {
protected:
    // The clock is set before any window opens, so dates and the return-day filter can be checked
    // as fixed values. The second customer's order gives the picker another PO to pass over and
    // gives the typing test a different PO to change to.
    DeliveryWindows() {
        clock().setNow(kNow);
        ids = seed(db());
        addCustomer(db(), "C0002", "CV Lain", "Semarang");
        addOrder(db(), "SO/260223-002", "PO-OTHER", "C0002", {{"P1", 5}});
    }

    // The PO picker answers with the row of the PO.
    void pickPoWith(const QString& po) {
        // This only registers a handler; it runs when the click on Command2 shows the picker. So
        // pickPoWith has to be called before that click.
        windows().onShow("FrmBrowsePO", [po](platform::Form& p) {
            auto* grid = control<QAbstractItemView>(&p, "DataGrid1");
            // Column 0 holds the PO number. With no match no row is picked and OK is clicked all
            // the same, so a wrong PO shows up in the caller's checks of the lines.
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == po) pickRow(&p, "DataGrid1", r);
            click(&p, "CmdOk");
        });
    }
    QAbstractItemView* grid(QObject* w) { return control<QAbstractItemView>(w, "DataGrid1"); }
    QString cell(QObject* w, int row, int col) { return grid(w)->model()->index(row, col).data().toString(); }

    // The last recorded print, rendered to PDF through the report service and read back.
    QString renderLastPrint() {
        // The engine looks for templates under the program folder, so they are copied there first.
        // QFile::copy does not overwrite, so a second call in the same test goes on with the
        // copies of the first.
        QDir().mkpath(programDir() + "/report");
        const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/report"));
        for (const QString& f : src.entryList({"SuratJalan*.rpt"}, QDir::Files))
            QFile::copy(src.filePath(f), programDir() + "/report/" + f);
        // The engine gets the same database and run key as the windows, so a reprint finds the
        // SJ_Temp rows that its window wrote under that key.
        reports::ReportEngine engine(db(), ui(), settings(), ctx().folder, ctx().runKey);
        // A copy is redirected to PDF, so the recorded request stays as the window sent it. back()
        // needs at least one request; callers assert the count before they come here.
        report::ReportRequest r = reports().requests.back();
        r.destination = report::Destination::Pdf;
        r.pdfFile = programDir() + "/do.pdf";
        // Every call writes the same do.pdf, so the old one is removed first and a second render
        // can't be judged by the first one's pages.
        QFile::remove(r.pdfFile);
        // Failures come back as ordinary text. The caller's search for a heading then fails and
        // prints this text as the reason.
        if (!engine.runReport(r)) return "render failed: " + engine.lastError();
        QProcess p;
        p.start("pdftotext", {"-layout", r.pdfFile, "-"});
        // waitForFinished is also false when the program could not start, so a missing pdftotext
        // ends here as well as one that takes over 30 seconds.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) return "pdftotext (poppler-utils) is needed";
        // simplified() turns each run of spaces and line breaks into one space, so a table row can
        // be matched as "P1 FINE TKT 5000 RED01 80" whatever the column widths are.
        return QString::fromUtf8(p.readAllStandardOutput()).simplified();
    }

    // Order line ids in the order of the PO's lines; ids[2] is the P3 line.
    std::vector<qint64> ids;
};

TEST_F(DeliveryWindows, MakesADeliveryOrderFromThePoAndReprintsIt) {
    auto* w = open("FrmSOrderDelivery");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, "TxtNomor"), "00000001");
    // In a new D.O the number is given by the window and locked while the PO can be typed. Reprint
    // mode, further down, swaps the two.
    EXPECT_FALSE(control(w, "TxtNomor")->isEnabled());

    pickPoWith(kPo);
    click(w, "Command2");
    EXPECT_EQ(text(w, "TxtDelivery"), kPo);
    EXPECT_EQ(w->windowTitle(), "Create Delivery Orders - C0001");
    EXPECT_EQ(text(w, "LblNama"), "PT Benang Jaya");
    ASSERT_EQ(grid(w)->model()->rowCount(), 3);
    // The space at the end belongs to the caption, and the comparison is exact.
    EXPECT_EQ(grid(w)->model()->headerData(6, Qt::Horizontal).toString(), "Delvr ");
    EXPECT_EQ(cell(w, 0, 7), "P1");
    EXPECT_EQ(cell(w, 0, 4), "100") << "the whole ordered quantity to deliver";

    // F5 on P1: above the order is refused, 80 is taken; text and 0 change nothing.
    pickRow(w, "DataGrid1", 0);
    // The answer is queued before the key, because F5 asks for the quantity while the key press is
    // still being handled. 101 is one above the 100 ordered.
    ui().expectInput(QStringLiteral("101"));
    pressKey(w, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(lastBox().text, "Exceeding the quantity of total orders ");
    for (const char* ignored : {"abc", "0", "-3"}) {
        ui().expectInput(QString::fromLatin1(ignored));
        pressKey(w, "DataGrid1", Qt::Key_F5);
    }
    ui().expectInput(QStringLiteral("80"));
    pressKey(w, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(lastBox().title, "Mirta");
    EXPECT_EQ(cell(w, 0, 4), "80");
    // A fraction is refused, naming the line, not rounded: order lines are whole cones.
    ui().expectInput(QStringLiteral("12.5"));
    // 12.5 is well under the 100 ordered, so only the whole-number rule can refuse it. The 80
    // taken before must survive.
    pressKey(w, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(lastBox().text, "Quantity must be a whole number above 0 (the line of product P1).");
    EXPECT_EQ(cell(w, 0, 4), "80");

    // F6 on P2 keeps it out of this D.O; nothing is written for that.
    pickRow(w, "DataGrid1", 1);
    pressKey(w, "DataGrid1", Qt::Key_F6);
    // Hiding P2 moves P3 up from row 2 to row 1, so row numbers used after this differ from those
    // of the loaded PO.
    ASSERT_EQ(grid(w)->model()->rowCount(), 2);
    EXPECT_EQ(cell(w, 1, 7), "P3");
    EXPECT_EQ(count(db(), "SDeliverable"), 0);

    ui().expectMessage(Answer::Yes);
    click(w, "CmdPrint");
    EXPECT_EQ(lastBox().text, "Do you want to print ? ");
    // Ordering by No gives the lines in the order they were stored, which lets the two rows be
    // checked by position.
    const auto l =
        db().query("SELECT ProductID, Quantity FROM SOrderDeliveryDetail WHERE DeliverableID = '00000001' "
                   "ORDER BY No");
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l.at(0, 0).toString() + "=" + l.at(0, 1).toString(), "P1=80");
    // P3 was not edited, so its whole ordered 60 is delivered.
    EXPECT_EQ(l.at(1, 0).toString() + "=" + l.at(1, 1).toString(), "P3=60");
    EXPECT_EQ(product(db(), "Quantity", "P2"), 30) << "the hidden line moved nothing";
    // P1 started at 500 and 80 were delivered, which leaves 420.
    EXPECT_EQ(product(db(), "Quantity", "P1"), 420);
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\SuratJalan.rpt");
    EXPECT_EQ(reports().requests[0].selectionFormula, "{SOrderDeliverable.DeliverableID}='00000001'");

    // The recorded request shows only what was asked for. Rendering it proves that the template
    // and the selection formula find the rows just posted.
    QString pdf = renderLastPrint();
    EXPECT_TRUE(pdf.contains("SURAT JALAN")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(": 00000001"));
    EXPECT_TRUE(pdf.contains("PT Benang Jaya"));
    EXPECT_TRUE(pdf.contains("Bandung (C0001)"));
    EXPECT_TRUE(pdf.contains("P1 FINE TKT 5000 RED01 80"));
    EXPECT_TRUE(pdf.contains("P3 FINE TKT 5000 GRN02 60"));
    EXPECT_FALSE(pdf.contains("BLU07"));
    // 80 of P1 and 60 of P3; the hidden P2 must not be counted.
    EXPECT_TRUE(pdf.contains("Total 140"));

    // Ready for the next D.O: a second Print posts nothing.
    EXPECT_EQ(text(w, "TxtNomor"), "00000002");
    EXPECT_EQ(text(w, "TxtDelivery"), "");
    EXPECT_EQ(grid(w)->model()->rowCount(), 0);
    // No answer is queued for this click: the emptied window stops at the customer check, before
    // it would ask about printing.
    click(w, "CmdPrint");
    EXPECT_EQ(lastBox().text, "Customer code is empty ...!");
    EXPECT_EQ(count(db(), "SOrderDeliverable"), 1);
    EXPECT_FALSE(windows().programEnded());

    // Reprint: seven characters do nothing, the eighth looks the D.O up.
    click(w, "Command1");
    EXPECT_FALSE(control(w, "TxtDelivery")->isEnabled());
    type(w, "TxtNomor", "0000000");
    EXPECT_EQ(grid(w)->model()->rowCount(), 0);
    type(w, "TxtNomor", "00000001");
    EXPECT_EQ(text(w, "TxtDelivery"), kPo);
    ASSERT_EQ(grid(w)->model()->rowCount(), 2);
    EXPECT_EQ(grid(w)->model()->headerData(4, Qt::Horizontal).toString(), "Amount ");
    ui().expectInput(QStringLiteral("5"));
    pressKey(w, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(lastBox().text, "Quantity can not be changed or report to PC");
    click(w, "CmdPrint");
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[1].templatePath, "\\report\\SuratJalan_Ulang.rpt");
    // The reprint selects on the detail table, while the first print selected on the header table.
    EXPECT_EQ(reports().requests[1].selectionFormula, "{SOrderDeliveryDetail.DeliverableID}='00000001'");
    // The reprint puts its two lines into SJ_Temp under this run's key, and the count is limited
    // to that key.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SJ_Temp WHERE RunKey = ?", {ctx().runKey}).toInt(), 2);
    // From here on w must not be used, since its window is gone.
    EXPECT_EQ(windows().existing("FrmSOrderDelivery"), nullptr) << "a reprint closes the window";
    pdf = renderLastPrint();
    EXPECT_TRUE(pdf.contains("CETAK ULANG")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(": 00000001"));
    EXPECT_TRUE(pdf.contains("PT Benang Jaya"));
    EXPECT_TRUE(pdf.contains("P1 FINE TKT 5000 RED01 80"));
    EXPECT_EQ(count(db(), "SOrderDeliverable"), 1);
}

TEST_F(DeliveryWindows, RefusesWhatWouldPostWrong) {
    // The lock refuses a new D.O.
    db().exec("UPDATE SProduct SET Note = 'Not Reset'");
    auto* w = open("FrmSOrderDelivery");
    click(w, "Command2");
    EXPECT_EQ(lastBox().text, "Sorry..., Stock has not been Reset");
    EXPECT_EQ(lastBox().title, "WARNING PROTECTION DATA..!!");
    // The lock is checked before the picker is shown, so the user can't choose a PO that could not
    // be delivered.
    EXPECT_EQ(windows().shownLog().count("FrmBrowsePO"), 0);
    w->unloadForm();
    db().exec("UPDATE SProduct SET Note = 'Reset'");

    // Typing the PO with Enter lists the same lines; changing it after the load refuses the print.
    w = open("FrmSOrderDelivery");
    type(w, "TxtDelivery", kPo);
    pressKey(w, "TxtDelivery", Qt::Key_Return);
    EXPECT_EQ(grid(w)->model()->rowCount(), 3);
    type(w, "TxtDelivery", "PO-OTHER");
    // Editing the PO empties the grid at once, so lines of the old PO can't be posted under the
    // new number.
    EXPECT_EQ(grid(w)->model()->rowCount(), 0);
    click(w, "CmdPrint");
    EXPECT_TRUE(lastBox().text.startsWith("The PO Number was changed")) << lastBox().text.toStdString();
    EXPECT_EQ(count(db(), "SOrderDeliverable"), 0);

    // Another user delivers meanwhile: the D.O is refused whole.
    type(w, "TxtDelivery", kPo);
    pressKey(w, "TxtDelivery", Qt::Key_Return);
    // P3 was ordered at 60 and the window still offers all 60. With 50 now delivered only 10 are
    // open, so the posting must fail.
    db().exec("UPDATE SOrderItem SET Ndeliver = 50 WHERE OrderItemSeqID = ?", {ids[2]});
    click(w, "CmdPrint");
    EXPECT_TRUE(lastBox().text.startsWith("Another D.O took from these lines"))
        << lastBox().text.toStdString();
    EXPECT_EQ(count(db(), "SOrderDeliverable"), 0);
    // P1 alone could still have been delivered. Its untouched 500 shows that one bad line holds
    // back the whole D.O.
    EXPECT_EQ(product(db(), "Quantity", "P1"), 500);

    // Reprint: an unknown number is not found; a cancelled one is refused and freezes the window.
    click(w, "Command1");
    type(w, "TxtNomor", "00000077");
    click(w, "CmdPrint");
    EXPECT_EQ(lastBox().text, "D.O number 00000077 not found.");
    db().exec("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid) VALUES ('00000005', ?)",
              {kPo});
    db().exec(
        "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, Quantity) "
        "VALUES ('00000005', ?, ?, 'P1', 3)",
        {kPo, kCust});
    // The header, the line and the cancel row must all be stored before the number is typed,
    // because its eighth character starts the lookup.
    db().exec("INSERT INTO DeliverCancel (DeliverableID) VALUES ('00000005')");
    type(w, "TxtNomor", "00000005");
    EXPECT_EQ(lastBox().text, "This D.O number is canceled ...");
    EXPECT_EQ(lastBox().title, "Info");
    EXPECT_EQ(text(w, "Label6"), "SJ CANCEL");
    // Both mode buttons are frozen too, so this window can't go on to another D.O.
    for (const char* c : {"CmdPrint", "Command1", "Command2", "TxtNomor"})
        EXPECT_FALSE(control(w, c)->isEnabled()) << c;
    EXPECT_TRUE(reports().requests.empty());
    EXPECT_EQ(count(db(), "SJ_Temp"), 0);
}

TEST_F(DeliveryWindows, SecondSiteDeliveryOrderPostsOnceAndPrintsAfterTheCommit) {
    auto* w = open("FrmSOrderDelivery_smr");
    // Print stays off until a PO is loaded; after the pick below it can be clicked.
    EXPECT_FALSE(control(w, "CmdPrint")->isEnabled());
    EXPECT_EQ(text(w, "Label6"), "Stock DOZIRIRE");
    pickPoWith(kPo);
    click(w, "Command2");
    ASSERT_EQ(grid(w)->model()->rowCount(), 3);
    EXPECT_EQ(grid(w)->model()->headerData(6, Qt::Horizontal).toString(), "Terkirim ");
    // Row 2 is P3 with 60 ordered, so 61 is one too many. The refusal leaves 60 in the row, and
    // that is what gets posted.
    pickRow(w, "DataGrid1", 2);
    ui().expectInput(QStringLiteral("61"));
    pressKey(w, "DataGrid1", Qt::Key_F5);
    EXPECT_EQ(lastBox().text, "Data Melebihi Quantity Yang Di Pesan ");
    EXPECT_EQ(lastBox().defaultText, "");
    ui().expectMessage(Answer::Yes);
    // Used as a probe: it runs inside the click on CmdPrint, at the moment the request arrives,
    // and returns false so that the print succeeds. It must be set before the click.
    reports().failWhen = [this](const report::ReportRequest&) {
        // The D.O is committed before it prints.
        EXPECT_EQ(count(db(), "SOrderDeliverable"), 1);
        return false;
    };
    click(w, "CmdPrint");
    EXPECT_EQ(lastBox().text, "Apakah akan dicetak ? ");
    EXPECT_EQ(db().value("SELECT StokSmr FROM SOrderDeliverable").toInt(), 1);
    // This window takes the 60 from StokSmg and leaves Quantity at 200; the other window takes its
    // goods from Quantity.
    EXPECT_EQ(product(db(), "StokSmg", "P3"), 40);
    EXPECT_EQ(product(db(), "Quantity", "P3"), 200);
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].selectionFormula,
              "{SOrderItem.CorespondingPoid}='PO-77' And {SOrderDeliverable.DeliverableID}='00000001'");
    click(w, "CmdPrint");
    EXPECT_EQ(lastBox().text, "Customer code is empty ...!");
    EXPECT_EQ(count(db(), "SOrderDeliverable"), 1) << "a second Print cannot post again";
}

// The D.O's time of day is typed as a date is: over the time the box holds,
// after Ctrl+A or from its start, with or without ":", or over the part Tab
// highlights with "." or ":" as the factory writes its clock; a text that is no
// time is refused with a message that quotes it and stays for the clerk to mend;
// the D.O takes the time the box shows. Alike under C and Indonesian settings.
class DeliveryTime : public DeliveryWindows, public ::testing::WithParamInterface<const char*> {};

TEST_P(DeliveryTime, TheTimeTypedIsTheTimeOfTheDeliveryOrder) {
    // Set before the window opens, so that its boxes are built under these settings, and kept
    // alive until the test ends.
    const testsupport::DesktopLanguage language{QLocale(QLatin1String(GetParam()))};
    auto* w = open("FrmSOrderDelivery");
    ASSERT_NE(w, nullptr);
    // Tab and typed keys need a visible window that can hold the focus.
    showOnScreen(w);
    pickPoWith(kPo);
    click(w, "Command2");
    auto* box = control<QDateTimeEdit>(w, "DTPicker2");
    ASSERT_EQ(box->time(), QTime(12, 0));
    // A marker that is never sent as a key: the loop skips the key press and types straight over
    // the highlighted hours.
    const Qt::Key kOverTheHours = Qt::Key_unknown; // typed over the hours Tab highlights
    // The rows build on each other, so their order matters. After "161245" the box holds 16:12:45;
    // "8.30" over the hours replaces hours and minutes and keeps the 45, giving 08:30:45. A text
    // typed over the whole box, such as "14:05", sets the seconds to 0.
    const struct {
        Qt::Key key; // after Tab into the box
        Qt::KeyboardModifier modifier;
        const char* typed;
        const char* shown; // the box's text as typed
        QTime holds;       // invalid: refused
        const char* refusal = nullptr;
    } cases[] = {
        {Qt::Key_A, Qt::ControlModifier, "08:30:00", "08:30:00", QTime(8, 30)},
        {Qt::Key_Home, Qt::NoModifier, "0915", "0915", QTime(9, 15)},
        {Qt::Key_A, Qt::ControlModifier, "7:05", "7:05", QTime(7, 5)},
        {Qt::Key_Home, Qt::NoModifier, "161245", "161245", QTime(16, 12, 45)},
        {kOverTheHours, Qt::NoModifier, "8.30", "8.30:45", QTime(8, 30, 45)},
        {kOverTheHours, Qt::NoModifier, "8.30.15", "8.30.15", QTime(8, 30, 15)},
        {Qt::Key_Tab, Qt::NoModifier, "45.10", "08:45.10", QTime(8, 45, 10)}, // over the minutes
        {kOverTheHours, Qt::NoModifier, "9:20", "9:20:10", QTime(9, 20, 10)},
        {kOverTheHours, Qt::NoModifier, "1.5", "1.5:10", QTime(),
         "\"1.5:10\" is not a time. Type the hours and minutes, as in 08:30 or 0830."},
        {Qt::Key_A, Qt::ControlModifier, "25:00", "25:00", QTime(),
         "\"25:00\" is not a time. Type the hours and minutes, as in 08:30 or 0830."},
        {Qt::Key_A, Qt::ControlModifier, "14:05", "14:05", QTime(14, 5)},
    };
    // The last accepted time, kept across rows. Both refused texts are compared with the 09:20:10
    // accepted just before them.
    QTime held = box->time();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        tabInto(w, "DTPicker2");
        if (c.key != kOverTheHours) QTest::keyClick(box, c.key, c.modifier);
        QTest::keyClicks(box, QLatin1String(c.typed));
        // Read before Tab ends the entry, while the inner line edit still holds the raw text; an
        // accepted text is rewritten afterwards.
        EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), c.shown);
        // Counted just before the Tab, because the text is judged when Tab ends the entry.
        const int boxes = int(messages().size());
        QTest::keyClick(box, Qt::Key_Tab);
        if (c.holds.isValid()) {
            held = c.holds;
            EXPECT_EQ(box->time(), held);
            // An accepted time is shown in full: "7:05" becomes "07:05:00".
            EXPECT_EQ(box->text().toStdString(), held.toString("HH:mm:ss").toStdString());
            EXPECT_EQ(int(messages().size()), boxes);
        } else {
            // Stops the test if no message came, since lastBox() would then return an older one.
            ASSERT_EQ(int(messages().size()), boxes + 1) << "one refusal, one message";
            EXPECT_EQ(lastBox().text.toStdString(), c.refusal);
            EXPECT_EQ(box->findChild<QLineEdit*>()->text().toStdString(), c.shown)
                << "kept for the clerk to mend";
            EXPECT_EQ(box->time(), held);
        }
    }
    // F4 opens no calendar on a box of the time alone, and moves nothing.
    tabInto(w, "DTPicker2");
    QTest::keyClick(box, Qt::Key_F4);
    EXPECT_EQ(box->time(), QTime(14, 5));
    // The answer decides only about printing. The D.O is posted all the same, and its date is read
    // next.
    ui().expectMessage(Answer::No);
    click(w, "CmdPrint");
    // The day comes from the clock and the time from the box. This is the only D.O stored, so the
    // query needs no WHERE.
    EXPECT_EQ(db().value("SELECT DeliveryDate FROM SOrderDeliverable").toDateTime(),
              QDateTime(kNow.date(), QTime(14, 5)));

    // One digit over the minutes or seconds Tab highlighted is that minute or
    // second; Backspace empties the part highlighted for what is typed next.
    const struct {
        int tabs; // Tab presses after Tab into the box
        const char* typed;
        QTime holds; // invalid: refused, with one message
    } overParts[] = {
        {1, "8", QTime(14, 8)},         {2, "7", QTime(14, 8, 7)}, {1, "\b5", QTime(14, 5, 7)},
        {0, "\b9.15", QTime(9, 15, 7)}, {2, "75", QTime()},
    };
    // The time survives the posting, so this chain starts from 14:05:00: 8 as minutes gives
    // 14:08:00, 7 as seconds 14:08:07, 5 as minutes 14:05:07, and "9.15" over the hours 09:15:07.
    // The last row then puts 75 into the seconds, which is refused.
    for (const auto& c : overParts) {
        SCOPED_TRACE(c.typed);
        tabInto(w, "DTPicker2");
        for (int i = 0; i < c.tabs; ++i)
            QTest::keyClick(box, Qt::Key_Tab);
        // keyClicks sends "\b" as the Backspace key, so one string can hold both the emptying and
        // the typing.
        QTest::keyClicks(box, QLatin1String(c.typed));
        const int boxes = int(messages().size());
        QTest::keyClick(box, Qt::Key_Tab);
        if (c.holds.isValid()) {
            EXPECT_EQ(box->time(), c.holds);
            EXPECT_EQ(int(messages().size()), boxes);
            continue;
        }
        ASSERT_EQ(int(messages().size()), boxes + 1) << "one refusal, one message";
        EXPECT_EQ(lastBox().text.toStdString(),
                  "\"09:15:75\" is not a time. Type the hours and minutes, as in 08:30 or 0830.");
    }
}

// The whole chain runs once under each setting, with the same expected texts for both.
INSTANTIATE_TEST_SUITE_P(Settings, DeliveryTime, ::testing::Values("C", "id_ID"));

// Both D.O windows show the PO's customer whole under the PO, with room to
// spare, and keep their shape as the PO is picked; the date stands beside its
// caption and each "..." beside its box.
TEST_F(DeliveryWindows, TheCustomerShowsWholeUnderThePoAndTheDateBesideItsCaption) {
    const QString company = QStringLiteral("PT LESTARI GEMILANG BERSAMA TEXTILE INDONESIA");
    const QString city = QStringLiteral("KABUPATEN TANGERANG SELATAN");
    // Changed before the windows open, so both load the long names. Only this customer's row is
    // touched.
    db().exec("UPDATE SPartyDetail SET Perusahaan = ?, Kota = ? WHERE KD_Cust = ?", {company, city, kCust});
    for (const char* name : {"FrmSOrderDelivery", "FrmSOrderDelivery_smr"}) {
        SCOPED_TRACE(name);
        auto* w = open(QLatin1String(name));
        ASSERT_NE(w, nullptr);
        showOnScreen(w);
        // Taken after the window is on screen and before the pick, so that only changes caused by
        // the pick count as moved.
        const testsupport::WindowShape opened = testsupport::shapeOf(*w);
        pickPoWith(kPo);
        click(w, "Command2");
        // Lets pending layout and paint events run before anything is measured.
        QCoreApplication::processEvents();
        EXPECT_EQ(text(w, "LblNama"), company);
        EXPECT_EQ(text(w, "LblKota"), city);
        for (const char* label : {"LblNama", "LblKota"}) {
            auto* l = control<QLabel>(w, label);
            // contentsRect leaves out the frame and margins, so this compares the space really
            // open to the text with its width on one line.
            EXPECT_GE(l->contentsRect().width(), l->fontMetrics().horizontalAdvance(l->text()))
                << label << " shows \"" << l->text().toStdString() << "\" in " << l->contentsRect().width()
                << " px";
        }
        const QStringList cut = testsupport::textFaults(*w);
        EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
        const QStringList moved = testsupport::shapeChangedBy(QStringLiteral("the PO picked"), opened, *w);
        EXPECT_TRUE(moved.isEmpty()) << moved.join('\n').toStdString();

        // What stands after what, and how far from it: a caption's text, or a box.
        const auto room = [w](const char* before, const char* after) {
            QWidget* a = control(w, QLatin1String(before));
            QWidget* b = control(w, QLatin1String(after));
            int end = a->mapTo(w, QPoint(a->width(), 0)).x();
            // A label can be wider than its words, so its end is taken from sizeHint, where the
            // caption's text stops. For a box the right edge itself counts.
            if (auto* l = qobject_cast<QLabel*>(a))
                end = l->mapTo(w, QPoint(0, 0)).x() + l->sizeHint().width();
            return b->mapTo(w, QPoint(0, 0)).x() - end;
        };
        EXPECT_LE(room("Label2", "DTPicker1"), 12) << "\"Date\" and its box";
        EXPECT_LE(room("TxtNomor", "Command1"), 12);
        EXPECT_LE(room("TxtDelivery", "Command2"), 12);
        w->forceUnload();
    }
}

TEST_F(DeliveryWindows, SignedCopiesComeBackOnceAndPrintByReturnDate) {
    // The rows are written straight into the tables, so no posting runs and no stock moves. The
    // headers go in before their lines.
    for (const char* no : {"00000001", "00000002"})
        db().exec(
            "INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) VALUES (?, ?, ?)",
            {no, kPo, kNow});
    for (const char* no : {"00000001", "00000002"})
        db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, "
                  "Quantity) "
                  "VALUES (?, ?, ?, 'P1', 7)",
                  {no, kPo, kCust});
    auto* w = open("FrmSOrderDeliveryBack");
    EXPECT_EQ(w->windowTitle(), "Control D.O");
    ASSERT_EQ(grid(w)->model()->rowCount(), 2);
    pickRow(w, "DataGrid1", 1);
    // Answering No must store nothing and keep the D.O in the list; the row is then picked again
    // for the Yes.
    ui().expectMessage(Answer::No);
    pressKey(w, "DataGrid1", Qt::Key_Return);
    EXPECT_EQ(count(db(), "SOrderDeliveryBack"), 0);
    pickRow(w, "DataGrid1", 1);
    ui().expectMessage(Answer::Yes);
    pressKey(w, "DataGrid1", Qt::Key_Return);
    EXPECT_EQ(lastBox().text, "Surat jalan Sudah Kembali..? ");
    EXPECT_EQ(db().value("SELECT DeliverableID FROM SOrderDeliveryBack").toString(), "00000002");
    ASSERT_EQ(grid(w)->model()->rowCount(), 1);
    // A returned D.O leaves the list, so 00000001 moves up to row 0.
    EXPECT_EQ(cell(w, 0, 0), "00000001");
    // Only the beginning of PO-77 is typed, and the open D.O is still found.
    type(w, "TxtCompany", "PO-7");
    pressKey(w, "TxtCompany", Qt::Key_Return);
    EXPECT_EQ(grid(w)->model()->rowCount(), 1);

    click(w, "CmdOk");
    ASSERT_EQ(reports().requests.size(), 1u);
    // The print selects by the day of return. Both ends are the clock's day, with month and day
    // padded to two digits and two spaces before "In".
    EXPECT_EQ(reports().requests[0].selectionFormula,
              "{SOrderDeliveryBack.ShipDate}  In Date(2026,03,05) To Date(2026,03,05)");
    const QString pdf = renderLastPrint();
    EXPECT_TRUE(pdf.contains("00000002")) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains("PT Benang Jaya"));
    // 00000001 has the same customer and product but no return row, so it must not be printed.
    EXPECT_FALSE(pdf.contains("00000001"));
    EXPECT_TRUE(pdf.contains("Page 1 of 1"));
}

} // namespace
