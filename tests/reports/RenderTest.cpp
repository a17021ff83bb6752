// Reports rendered to PDF and read back: rows, group sums, totals, page numbers,
// labels to the printer with their copy count, and the failures that print nothing.
#include "ReportFixture.h"
#include "reports/ReportViewer.h"

#include <QFile>
#include <QPrinter>
#include <QWidget>

namespace reportstest {
namespace {

// RUROZI_SOURCE_DIR is joined to the slash at compile time, so it must be defined as a string
// literal. A function that returns a value cannot use ASSERT_TRUE, so a file that does not open is
// recorded as a failure and the caller goes on with empty bytes.
QByteArray sourceTemplate(const QString& relative) {
    QFile f(QStringLiteral(RUROZI_SOURCE_DIR "/") + relative);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << relative.toStdString();
    return f.readAll();
}

// A list of rpt_fx grouped by t, with a bar chart of n per t at the end.
const char* kGroupedFixture = R"({
  "title": "Fixture list",
  "source": { "sql": "SELECT id, d, t, n, q1 FROM rpt_fx", "orderBy": "t, id" },
  "formulas": { "twice": "q1 * 2" },
  "page": { "size": "A5", "margins": [10, 10, 10, 10] },
  "pageHeader": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 100, "h": 6, "text": "FIXTURE LIST", "bold": true } ] },
  "groups": [ { "by": "t",
    "header": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 100, "h": 6, "text": "Group {t}" } ] },
    "footer": { "height": 6, "elements": [
      { "type": "text", "x": 0, "y": 0, "w": 40, "h": 6, "text": "Sum of {t}" },
      { "type": "count", "x": 40, "y": 0, "w": 20, "h": 6, "align": "right" },
      { "type": "sum", "field": "q1", "format": "#,##0.00", "x": 60, "y": 0, "w": 30, "h": 6, "align": "right" },
      { "type": "sum", "field": "@twice", "format": "0", "x": 90, "y": 0, "w": 30, "h": 6, "align": "right" } ] } } ],
  "detail": { "height": 6, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 20, "h": 6, "text": "row{id}" },
    { "type": "field", "field": "d", "format": "dd-MM-yyyy", "x": 20, "y": 0, "w": 30, "h": 6 },
    { "type": "field", "field": "q1", "format": "#,##0.00", "x": 60, "y": 0, "w": 30, "h": 6, "align": "right" } ] },
  "reportFooter": { "height": 50, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 40, "h": 6, "text": "Grand total" },
    { "type": "sum", "field": "q1", "format": "#,##0.00", "x": 60, "y": 0, "w": 30, "h": 6, "align": "right" },
    { "type": "barchart", "category": "t", "field": "n", "x": 0, "y": 8, "w": 120, "h": 40 } ] },
  "pageFooter": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 128, "h": 6, "text": "Page {PageNumber} of {PageCount}", "align": "center" } ] }
})";

// The tests share one course: fill the tables, write a template, run a request through engine(),
// then read the text back with pdfText and compare it. The expected figures are worked out from
// the data sets below, so a change to a quantity, a date or a modulus here changes the sums in
// several tests.
class RenderTest : public ReportTest {
protected:
    // Row i gets the group G(i % 3), n = i % 2 and q1 = 1000.5 * i. Its date is 1 December 2013
    // plus i % 28 days, which stays within December. Row 3, for example, is 4 December, group G0,
    // n 1 and 3001.5.
    void fixtureRows(int count) {
        makeFixtureTable();
        for (int i = 1; i <= count; ++i)
            addFixtureRow(i, QDateTime(QDate(2013, 12, 1).addDays(i % 28), QTime(8, 0)),
                          QStringLiteral("G%1").arg(i % 3), i % 2, 1000.5 * i);
    }
    // Two delivery orders fall in December 2013 and one in January: the days 0, 3 and 40 after 1
    // December give the 1st, the 4th and 10 January 2014. A test with a December range can so tell
    // a filtered list from an unfiltered one.
    void deliveryOrders() {
        makeDeliveryTables();
        const QDateTime dec1(QDate(2013, 12, 1), QTime(12, 0));
        // The first element spells out std::tuple because the element type of the list is deduced
        // from it; the plain braces after it are converted to that type.
        for (const auto& [id, po, day] :
             {std::tuple{"00000001", "PO-1", 0}, {"00000002", "PO-2", 3}, {"00000003", "PO-3", 40}})
            db().exec(QStringLiteral("INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, "
                                     "DeliveryDate) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(id), QString::fromLatin1(po), dec1.addDays(day)});
        // One row of SOrderDeliveryDetail. The day counts from dec1 and becomes TglCetak, the
        // column that the list's date range looks at.
        struct Line {
            const char* id;
            const char* po;
            const char* cust;
            const char* product;
            int qty;
            int day;
        };
        // Order 00000001 has two lines, 1000 + 500 = 1500, and order 00000002 has one of 250, so
        // December holds 3 lines and 1750. The 777 belongs to January and would show up in a total
        // that ignored the range. The days must match those of the orders above.
        const Line lines[] = {{"00000001", "PO-1", "C01", "P0000001", 1000, 0},
                              {"00000001", "PO-1", "C01", "P0000002", 500, 0},
                              {"00000002", "PO-2", "C02", "P0000001", 250, 3},
                              {"00000003", "PO-3", "C01", "P0000002", 777, 40}};
        for (const Line& l : lines)
            db().exec(
                QStringLiteral(
                    "INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, "
                    "Quantity, TglCetak) VALUES (?, ?, ?, ?, ?, ?)"),
                {QString::fromLatin1(l.id), QString::fromLatin1(l.po), QString::fromLatin1(l.cust),
                 QString::fromLatin1(l.product), l.qty, dec1.addDays(l.day)});
        // The two products differ in jenis, Panjang and Color, so a line joined to the wrong
        // product reads differently in the PDF.
        db().exec(QStringLiteral(
                      "INSERT INTO SProduct (ProductID, Grup, jenis, Panjang, Color) VALUES (?, ?, ?, ?, ?)"),
                  {QStringLiteral("P0000001"), QStringLiteral("FINE-U"), QStringLiteral("50/3"),
                   QStringLiteral("5000"), QStringLiteral("RED01")});
        db().exec(QStringLiteral(
                      "INSERT INTO SProduct (ProductID, Grup, jenis, Panjang, Color) VALUES (?, ?, ?, ?, ?)"),
                  {QStringLiteral("P0000002"), QStringLiteral("FINE-U"), QStringLiteral("60/2"),
                   QStringLiteral("3000"), QStringLiteral("BLU07")});
        db().exec(QStringLiteral(
                      "INSERT INTO SPartyDetail (KD_Cust, Perusahaan, Alamat, Kota) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("C01"), QStringLiteral("PT Benang Jaya"), QStringLiteral("Jl. Industri 5"),
                   QStringLiteral("Bandung")});
        // C02 appears on order 00000002 alone; its name on the form of order 00000001 would mean
        // that rows of another order got in.
        db().exec(QStringLiteral(
                      "INSERT INTO SPartyDetail (KD_Cust, Perusahaan, Alamat, Kota) VALUES (?, ?, ?, ?)"),
                  {QStringLiteral("C02"), QStringLiteral("CV Tekstil Abadi"), QStringLiteral("Jl. Raya 9"),
                   QStringLiteral("Semarang")});
    }
    // Turns each run of white space, line breaks and form feeds included, into one space, so that
    // neighbouring cells can be matched as one phrase. Page boundaries are lost with it: a test
    // that looks at single pages has to split the text first.
    static QString squeeze(QString s) { return s.simplified(); }
};

TEST_F(RenderTest, GroupedDeliveryListShowsTheRowsOfTheRangeWithGroupSumsAndTotals) {
    deliveryOrders();
    // The template under test is the one in the source tree, not a copy typed in here, so an edit
    // to its columns or captions can break the phrases expected below.
    writeFile(QStringLiteral("report/SuratJalanAll.rpt"),
              sourceTemplate(QStringLiteral("report/SuratJalanAll.rpt")));
    // The range is given by days while the stored values carry the time 12:00. The bounds take in
    // the orders of the 1st and the 4th and leave out 10 January.
    const QString f =
        QStringLiteral("{SOrderDeliveryDetail.TglCetak} In Date(2013,12,01) to Date(2013,12,31)");
    // The template is asked for with a leading backslash and backslashes between, though it was
    // written under a path with forward slashes.
    ASSERT_TRUE(engine().runReport(
        pdfRequest(QStringLiteral("\\report\\SuratJalanAll.rpt"), f, QStringLiteral("list.pdf"))))
        << engine().lastError().toStdString();
    const QString text = squeeze(pdfText(pdfPath(QStringLiteral("list.pdf"))));
    EXPECT_TRUE(text.contains(QStringLiteral("D.O 00000001 PO PO-1 C01 PT Benang Jaya")))
        << text.toStdString();
    // Product columns and quantity are matched as one phrase, so this checks the join to SProduct,
    // the order of the columns and the thousands separator together.
    EXPECT_TRUE(text.contains(QStringLiteral("P0000001 50/3 5000 RED01 1,000")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total D.O 00000001 2 lines 1,500"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total D.O 00000002 1 lines 250")));
    // 2 + 1 lines and 1,500 + 250. With the January order included it would be 4 lines and 2,527.
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total 3 lines 1,750")));
    EXPECT_FALSE(text.contains(QStringLiteral("00000003"))); // printed in January
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of 1")));
}

// The work efforts made for stock: the live work efforts themselves, not their
// stages, not a cancelled one, not one for a customer's PO.
TEST_F(RenderTest, TheStockWorkEffortListHoldsOnlyLiveWorkEffortsMadeForStock) {
    // All five rows start on this day, inside the range asked for below, so the date formula drops
    // none of them. What is missing from the result was left out by the template's own conditions.
    const QDateTime day(QDate(2013, 12, 5), QTime(8, 0));
    // A00001 has a parent, W00002 has a UserCancel and W00003 carries PO-9, so these three must
    // go. W00001 with a STOCK- number and W00004 with no number at all must stay. The tuple's
    // types are written out because a bare nullptr would be deduced as nullptr_t, which cannot
    // hold the strings of the other rows.
    for (const auto& [id, parent, po, cancelledBy] :
         {std::tuple<const char*, const char*, const char*, const char*>{"W00001", nullptr, "STOCK-7",
                                                                         nullptr},
          {"A00001", "W00001", "STOCK-7", nullptr},
          {"W00002", nullptr, "", "BUDI"},
          {"W00003", nullptr, "PO-9", nullptr},
          {"W00004", nullptr, nullptr, nullptr}})
        db().exec(QStringLiteral("INSERT INTO SWorkEffort (WorkEffortID, PartOfWorkEffort, CorespondingPoid, "
                                 "UserCancel, SchedStartDate) VALUES (?, ?, ?, ?, ?)"),
                  {QLatin1String(id), parent ? QVariant(QLatin1String(parent)) : QVariant(),
                   po ? QVariant(QLatin1String(po)) : QVariant(),
                   cancelledBy ? QVariant(QLatin1String(cancelledBy)) : QVariant(), day});
    writeFile(QStringLiteral("report/WETambah_Stock.rpt"),
              sourceTemplate(QStringLiteral("report/WETambah_Stock.rpt")));
    const reports::Template t = engine().loadTemplateFor(QStringLiteral("\\report\\WETambah_Stock.rpt"));
    // Asks for the rows without rendering them, so the test sees the WorkEffortID values
    // themselves and does not depend on the layout.
    const db::Result r = engine().selectRows(
        t, QStringLiteral("{SWorkEffort.SchedStartDate} In Date(2013,12,01) To Date(2013,12,31)"));
    QStringList ids;
    for (int i = 0; i < r.size(); ++i)
        ids << r.value(i, QStringLiteral("WorkEffortID")).toString();
    // Sorting makes the comparison independent of the template's row order. Joining the ids into
    // one string shows the whole set when the test fails, and catches both an extra row and a
    // missing one.
    ids.sort();
    EXPECT_EQ(ids.join(QLatin1Char(' ')).toStdString(), "W00001 W00004");
}

TEST_F(RenderTest, DeliveryOrderFormPrintsTheOneDeliveryOrderItsFormulaNames) {
    deliveryOrders();
    writeFile(QStringLiteral("report/SuratJalan.rpt"),
              sourceTemplate(QStringLiteral("report/SuratJalan.rpt")));
    // The formula joins two conditions with And, on columns of two different tables. Either of
    // them alone already points to the first order, whose two lines must both be printed.
    const QString f = QStringLiteral(
        "{SOrderItem.CorespondingPoid}='PO-1' And {SOrderDeliverable.DeliverableID}='00000001'");
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/SuratJalan.rpt"), f, QStringLiteral("do.pdf"))))
        << engine().lastError().toStdString();
    const QString text = squeeze(pdfText(pdfPath(QStringLiteral("do.pdf"))));
    EXPECT_TRUE(text.contains(QStringLiteral("SURAT JALAN")));
    EXPECT_TRUE(text.contains(QStringLiteral(": 00000001")));
    // Order 00000001 is on day 0, so the form shows dec1 as day, month and year, without its time
    // of 12:00.
    EXPECT_TRUE(text.contains(QStringLiteral(": 01/12/2013")));
    EXPECT_TRUE(text.contains(QStringLiteral("PT Benang Jaya")));
    EXPECT_TRUE(text.contains(QStringLiteral("Bandung (C01)")));
    // The second product's line follows the first on the same form: number, Grup, jenis, Panjang,
    // Color and then the quantity, 500.
    EXPECT_TRUE(text.contains(QStringLiteral("P0000002 FINE-U 60/2 3000 BLU07 500")));
    // 1000 + 500, the two lines of this order. The 250 and the 777 of the other orders would
    // change it.
    EXPECT_TRUE(text.contains(QStringLiteral("Total 1,500")));
    EXPECT_FALSE(text.contains(QStringLiteral("CV Tekstil Abadi")));
    EXPECT_EQ(pdfPages(pdfPath(QStringLiteral("do.pdf"))), 1);
}

// Each of the three groups gets 30 rows. The field "@twice" in kGroupedFixture refers to the
// formula q1 * 2, so the second sum of a group is double the first: for G0, 2 * 1,395,697.50 =
// 2791395, printed without separators by the format "0".
TEST_F(RenderTest, GroupsFormulaFieldsBarChartAndPageNumbers) {
    fixtureRows(90);
    writeFile(QStringLiteral("report/Fixture.rpt"), kGroupedFixture);
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Fixture.rpt"), {}, QStringLiteral("fx.pdf"))));
    const QString file = pdfPath(QStringLiteral("fx.pdf"));
    const int pages = pdfPages(file);
    // An A5 page is 210 high; less margins of 20 and two bands of 6 it has room for at most 29
    // lines of 6. The 90 rows with three group headers and three footers make 96 lines, before the
    // chart. The check is fatal because the page number checks below mean little on a short
    // report.
    ASSERT_GT(pages, 2);
    const QString text = squeeze(pdfText(file));
    // The first page already has to show the final page count, which is known only once the whole
    // report has been laid out.
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 of %1").arg(pages)));
    // The last page. One arg call fills both places, since it replaces each occurrence of the same
    // marker.
    EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_FALSE(text.contains(QStringLiteral("{PageCount}")));
    // G0 holds the rows 3, 6, ... 90: 30 rows, 1000.5 * (3 + 6 + ... + 90) = 1000.5 * 1395.
    EXPECT_TRUE(text.contains(QStringLiteral("Sum of G0 30 1,395,697.50 2791395"))) << text.toStdString();
    // Row 3 is dated 1 December plus 3 days, and 3 * 1000.5 = 3001.5. The template's own date
    // format, with dashes, has to be used.
    EXPECT_TRUE(text.contains(QStringLiteral("row3 04-12-2013 3,001.50")));
    EXPECT_TRUE(text.contains(QStringLiteral("Grand total 4,097,047.50"))); // 1000.5 * 4095
    // Bars: the odd rows per group (n = i % 2) with their group names beneath.
    EXPECT_TRUE(text.contains(QStringLiteral("15"))); // G0: 15 odd multiples of 3
    // The three names stand side by side only under the bars; in group headers and footers other
    // words come between them.
    EXPECT_TRUE(text.contains(QStringLiteral("G0 G1 G2")));
}

// Values in other scripts, accents and values of several lines: the file holds
// their glyphs and their characters, so the text reads back as stored.
TEST_F(RenderTest, TextOfAnyScriptAndOfSeveralLinesReadsBackAsStored) {
    makeFixtureTable();
    // The order matters: the loop below checks the first five values as whole phrases, and the
    // value of two lines has to stay last. The single-line values hold no double spaces, since
    // squeeze would shorten those in the text read back.
    const QStringList values = {QStringLiteral("Caf\u00e9 \u00c5ngstr\u00f6m"),
                                QStringLiteral("\u041f\u0440\u0438\u0432\u0435\u0442"),
                                QStringLiteral("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1"),
                                // The label's Japanese script: its lines and its colour marks.
                                QStringLiteral("スパン糸 ポリエステル100% 黒 白 SR シロ"),
                                // Every printable ASCII character: glyphs whose numbers the
                                // file's strings must escape among them.
                                QStringLiteral("!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                               "[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~ FE"),
                                QStringLiteral("upper line\nlower line")};
    // The date is left null, as the template does not select it. The ids start at 1, so the value
    // at index i is found beside row i + 1.
    for (int i = 0; i < values.size(); ++i)
        addFixtureRow(i + 1, QDateTime(), values[i], 0, i);
    writeFile(QStringLiteral("report/Scripts.rpt"), R"({
  "title": "Scripts",
  "source": { "sql": "SELECT id, t FROM rpt_fx", "orderBy": "id" },
  "detail": { "height": 12, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 20, "h": 12, "text": "row{id}", "bold": true },
    { "type": "field", "field": "t", "x": 20, "y": 0, "w": 170, "h": 12, "size": 7 } ] }
})");
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Scripts.rpt"), {}, QStringLiteral("s.pdf"))));
    const QString text = squeeze(pdfText(pdfPath(QStringLiteral("s.pdf"))));
    // The loop stops before the sixth value: squeeze removes line breaks, so its stored text with
    // the break in it could never be found. The value goes in with the last arg, so a percent sign
    // inside it is not taken for a marker.
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(text.contains(QStringLiteral("row%1 %2").arg(i + 1).arg(values[i])))
            << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("upper line"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("lower line"))) << text.toStdString();
    // indexOf gives -1 for a missing text, which would also be less than a found position; the two
    // checks above are what make this comparison of order meaningful.
    EXPECT_LT(text.indexOf(QStringLiteral("upper line")), text.indexOf(QStringLiteral("lower line")));
}

// A date column shown without a format is a day, or a day and its time, whatever the
// row before it held; a date format on a cell that also shows codes leaves the codes as they are.
TEST_F(RenderTest, DatesShowAsDaysAndTimesAndCodesBesideThemAsStored) {
    makeFixtureTable();
    // Midnight stands for a day without a time, so the unformatted field must show 01/12/2013
    // alone. The same date in the formatted text cell becomes 01-12-13, while PO/0001 beside it
    // keeps its form.
    addFixtureRow(1, QDateTime(QDate(2013, 12, 1), QTime(0, 0)), QStringLiteral("PO/0001"), 0, 1);
    // A null date next to a code that begins like one: the date must leave nothing behind, and
    // 2013-12-XX must not be read as a date and reformatted.
    addFixtureRow(2, QDateTime(), QStringLiteral("2013-12-XX"), 0, 2);
    // This date has a time, which the unformatted field shows as hours and minutes, without the 15
    // seconds. It comes after a midnight date and a null one, so a style settled on by an earlier
    // row would show here.
    addFixtureRow(3, QDateTime(QDate(2013, 12, 2), QTime(8, 30, 15)), QStringLiteral("Toko 12"), 0, 3);
    writeFile(QStringLiteral("report/Dates.rpt"), R"({
  "title": "Dates",
  "source": { "sql": "SELECT id, d, t FROM rpt_fx", "orderBy": "id" },
  "detail": { "height": 6, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 20, "h": 6, "text": "row{id}" },
    { "type": "field", "field": "d", "x": 20, "y": 0, "w": 40, "h": 6 },
    { "type": "text", "x": 60, "y": 0, "w": 80, "h": 6, "text": "on {d} for {t}", "format": "dd-MM-yy" } ] }
})");
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Dates.rpt"), {}, QStringLiteral("d.pdf"))));
    const QString text = squeeze(pdfText(pdfPath(QStringLiteral("d.pdf"))));
    EXPECT_TRUE(text.contains(QStringLiteral("row1 01/12/2013 on 01-12-13 for PO/0001")))
        << text.toStdString();
    // Both places of the null date are empty, so after squeeze the row's label is followed
    // directly by "on for".
    EXPECT_TRUE(text.contains(QStringLiteral("row2 on for 2013-12-XX"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("row3 02/12/2013 08:30 on 02-12-13 for Toko 12")))
        << text.toStdString();
}

// Rows and template are the ones that print in other tests, which leaves the output path as the
// reason for the failure.
TEST_F(RenderTest, AFileThatCannotBeWrittenIsReportedAndLeavesNothing) {
    fixtureRows(3);
    writeFile(QStringLiteral("report/Fixture.rpt"), kGroupedFixture);
    report::ReportRequest r = pdfRequest(QStringLiteral("report/Fixture.rpt"), {}, QStringLiteral("x.pdf"));
    // The request is built as usual and then pointed into a folder that was not made.
    r.pdfFile = programDir() + QStringLiteral("/no such folder/x.pdf");
    EXPECT_FALSE(engine().runReport(r));
    // One box, not two: the failure is told once. The check is fatal because lastBox needs a box
    // to read.
    ASSERT_EQ(ui().boxes().size(), 1u);
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("The PDF file cannot be written")))
        << lastBox().text.toStdString();
    EXPECT_FALSE(QFile::exists(r.pdfFile));
}

// Two groups of 12 rows on pages that hold 10 body lines: the page rules show in the text.
const char* kPaged = R"({
  "title": "Paged",
  "source": { "sql": "SELECT id, t, q1 FROM rpt_fx", "orderBy": "t, id" },
  "page": { "width": 100, "height": 80, "margins": [5, 5, 5, 5] },
  "pageHeader": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 90, "h": 6, "text": "Printed {PrintDate}", "format": "dd/MM/yyyy HH:mm" } ] },
  "groups": [ { "by": "t",
    "header": { "height": 5, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 90, "h": 5, "text": "Group {t}" } ] },
    "footer": { "height": 5, "elements": [ { "type": "sum", "field": "q1", "format": "0", "x": 0, "y": 0, "w": 90, "h": 5, "text": "" } ] } } ],
  "detail": { "height": 5, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 15, "h": 5, "text": "row{id}" },
    { "type": "field", "field": "q1", "format": "#,##0", "x": 15, "y": 0, "w": 10, "h": 5, "align": "right" },
    { "type": "text", "x": 25, "y": 0, "w": 20, "h": 5, "text": "next" } ] },
  "pageFooter": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 90, "h": 6, "text": "Page {PageNumber} of {PageCount}" } ] }
})";

// Rows 1 to 12 are G1 and 13 to 24 are G2. Row 3 holds 1234567 in place of 3, so G1 sums to 78 - 3
// + 1234567 = 1234642, and G2 to 222.
TEST_F(RenderTest, PagesRepeatAContinuedGroupsHeaderKeepFootersWithTheirRowsAndCellsInTheirColumns) {
    makeFixtureTable();
    for (int i = 1; i <= 24; ++i)
        addFixtureRow(i, QDateTime(), QStringLiteral("G%1").arg(i <= 12 ? 1 : 2), 0, i == 3 ? 1234567.0 : i);
    writeFile(QStringLiteral("report/Paged.rpt"), kPaged);
    // The engine's clock is replaced before the run, so the {PrintDate} in the page header is a
    // known text.
    engine().now = [] { return QDateTime(QDate(2013, 12, 5), QTime(14, 37)); };
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Paged.rpt"), {}, QStringLiteral("p.pdf"))))
        << engine().lastError().toStdString();
    // Pages are split at the form feeds before squeeze is applied, because squeeze would turn
    // those into spaces. Empty parts are skipped, so a form feed after the last page does not
    // count as a page.
    const QStringList pages =
        pdfText(pdfPath(QStringLiteral("p.pdf"))).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // 24 rows, two group headers and two sums are 28 lines, more than two pages of 10 can hold.
    ASSERT_GE(pages.size(), 3);
    for (int i = 0; i < pages.size(); ++i) {
        const QString page = squeeze(pages[i]);
        // The print time is there, as the template asks.
        EXPECT_TRUE(page.contains(QStringLiteral("Printed 05/12/2013 14:37"))) << page.toStdString();
        EXPECT_TRUE(page.contains(QStringLiteral("Page %1 of %2").arg(i + 1).arg(pages.size())));
        // Every page with rows names their group above them.
        if (page.contains(QStringLiteral("row"))) {
            EXPECT_TRUE(page.contains(QStringLiteral("Group G"))) << page.toStdString();
        }
        // A sum never opens a page: it stays with the last row of its group.
        const qsizetype rowAt = page.indexOf(QStringLiteral("row"));
        // The sums use the format "0" and so have no commas, which keeps them apart from the row
        // values. The space at the end is matched too, so that a longer number beginning with the
        // same digits does not count.
        for (const QString& sum : {QStringLiteral("1234642 "), QStringLiteral("222 ")}) {
            if (page.contains(sum)) {
                EXPECT_TRUE(rowAt >= 0 && rowAt < page.indexOf(sum)) << page.toStdString();
            }
        }
    }
    const QString all = squeeze(pages.join(QLatin1Char(' ')));
    // A value too wide for its column is cut short instead of running into the next one.
    EXPECT_FALSE(all.contains(QStringLiteral("1,234,567next")));
    // The column of q1 runs from 15 to 25 and the "next" cell starts at 25. A value that fits is
    // printed whole, so the cutting must touch wide ones only.
    EXPECT_TRUE(all.contains(QStringLiteral("row24 24 next")));
}

TEST_F(RenderTest, ARecapWithItsDetailSuppressedShowsItsGroupTotalsOnly) {
    makeFixtureTable();
    // Even ids go to G0 and odd ones to G1, with q1 = 10 * i: 20 + 40 + 60 = 120 and 10 + 30 + 50
    // = 90.
    for (int i = 1; i <= 6; ++i)
        addFixtureRow(i, QDateTime(), QStringLiteral("G%1").arg(i % 2), 0, 10 * i);
    QByteArray recap(kPaged);
    // The searched text must match kPaged to the letter, spaces included. If that line of kPaged
    // is reworded, nothing is replaced, the rows are printed and the check for "row" fails.
    recap.replace(R"("detail": { "height": 5,)", R"("detail": { "suppress": true, "height": 5,)");
    writeFile(QStringLiteral("report/Recap.rpt"), recap);
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Recap.rpt"), {}, QStringLiteral("r.pdf"))));
    const QString text = squeeze(pdfText(pdfPath(QStringLiteral("r.pdf"))));
    EXPECT_FALSE(text.contains(QStringLiteral("row"))) << text.toStdString();
    // The phrase runs from the first header to the last sum, so it also shows that the hidden rows
    // still count in the sums and that nothing is printed between the bands.
    EXPECT_TRUE(text.contains(QStringLiteral("Group G0 120 Group G1 90"))) << text.toStdString();
}

// Under lines that each sum several rows, a count counts the lines printed, not
// the rows behind them: twelve rows make six lines, two under each group.
TEST_F(RenderTest, ACountUnderGroupedLinesCountsTheLinesPrinted) {
    // Group i % 3 and n = i % 2 give six pairs, each with two rows: rows 6 and 12, for example,
    // are both G0 with n 0.
    fixtureRows(12);
    writeFile(QStringLiteral("report/Lines.rpt"), R"({
  "title": "Lines",
  "source": { "sql": "SELECT id, t, n, q1 FROM rpt_fx", "orderBy": "t, n, id" },
  "groups": [
    { "by": "t", "footer": { "height": 6, "elements": [
      { "type": "text", "x": 0, "y": 0, "w": 30, "h": 6, "text": "Total {t}" },
      { "type": "count", "x": 30, "y": 0, "w": 20, "h": 6 },
      { "type": "text", "x": 50, "y": 0, "w": 20, "h": 6, "text": "lines" } ] } },
    { "by": "n", "footer": { "height": 6, "elements": [
      { "type": "text", "x": 0, "y": 0, "w": 30, "h": 6, "text": "Line {t}/{n}" },
      { "type": "sum", "field": "q1", "format": "0", "x": 30, "y": 0, "w": 30, "h": 6 } ] } } ],
  "detail": { "suppress": true, "height": 6, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 20, "h": 6, "text": "row{id}" } ] },
  "reportFooter": { "height": 6, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 30, "h": 6, "text": "Grand total" },
    { "type": "count", "x": 30, "y": 0, "w": 20, "h": 6 },
    { "type": "text", "x": 50, "y": 0, "w": 20, "h": 6, "text": "lines" } ] }
})");
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Lines.rpt"), {}, QStringLiteral("l.pdf"))));
    const QString text = squeeze(pdfText(pdfPath(QStringLiteral("l.pdf"))));
    // The search heeds case and includes the space, so the word "lines" in the totals and the
    // title "Lines" are not counted.
    EXPECT_EQ(text.count(QStringLiteral("Line ")), 6) << text.toStdString();
    // G0 has four rows, 3, 6, 9 and 12, in two lines. A count of rows would give 4 under each
    // group and 12 at the end.
    for (const char* t : {"Total G0 2 lines", "Total G1 2 lines", "Total G2 2 lines", "Grand total 6 lines"})
        EXPECT_TRUE(text.contains(QLatin1String(t))) << t << "\n" << text.toStdString();
}

TEST_F(RenderTest, LabelsGoToThePrinterWithTheirCopyCount) {
    writeFile(QStringLiteral("Inside_Label/LabelInside.rpt"),
              sourceTemplate(QStringLiteral("Inside_Label/LabelInside.rpt")));
    {
        // The block ends the life of this handle on the label database before the engine is asked
        // for the report.
        db::ConnectionSpec spec;
        // The label rows live in a database file of their own under the program folder, not in the
        // one that db() reaches.
        spec.dataSource = programDir() + QStringLiteral("/Inside_Label/Label.db");
        auto label = db::Database::open(spec, programDir(), QStringLiteral("label_fixture"));
        // As many labels of a row as its job's Copy; the printer makes the copies. Another
        // job's rows stay out.
        label->execScript(QStringLiteral(
            "CREATE TABLE Inside (Seq INTEGER PRIMARY KEY AUTOINCREMENT, Code TEXT, Panjang TEXT, "
            "Color TEXT, Lot TEXT, Ket1 TEXT, Ket2 TEXT, CodeLBL TEXT, Rec TEXT, Copy INTEGER, "
            "Id TEXT, JobKey TEXT)"));
        // The values fill the last five columns in the order Lot, Rec, Copy, Id, JobKey. LA3K7
        // asks for one label and LA3K8 for two; LA3K9 asks for four, but under the key of another
        // job.
        for (const char* row : {"'LA3K7', '1', 1, '71', 'job'", "'LA3K8', '2', 2, '71', 'job'",
                                "'LA3K9', '1', 4, '71', 'other'"})
            label->exec(
                QStringLiteral("INSERT INTO Inside (Code, Panjang, Color, Ket1, Ket2, CodeLBL, Lot, Rec, "
                               "Copy, Id, JobKey) VALUES ('50', '5,000 m', 'RED01', 'Polyester', "
                               "'Made in Indonesia', 'TKT 50', ") +
                QLatin1String(row) + QLatin1Char(')'));
    }
    const QString out = pdfPath(QStringLiteral("labels.pdf"));
    // The engine's choice of printer is replaced by one that prints into this file, so the output
    // can be read back like the other PDFs.
    engine().choosePrinter = printerInto(out);
    report::ReportRequest r;
    r.templatePath = QStringLiteral("\\Inside_Label\\LabelInside.rpt");
    r.selectionFormula = QStringLiteral("{Inside.JobKey} = 'job'");
    r.destination = report::Destination::Printer;
    // These copies multiply the whole job, on top of the Copy column, which repeats single labels
    // within it.
    r.copies = 3;
    // This request is filled in by hand and not by pdfRequest, so the folder is made here before
    // anything is printed.
    QDir().mkpath(programDir() + QStringLiteral("/out"));
    ASSERT_TRUE(engine().runReport(r)) << engine().lastError().toStdString();
    // Copy gives 1 + 2 = 3 labels, one to a page, and 3 * 3 = 9 pages.
    EXPECT_EQ(pdfPages(out), 9); // three labels, three copies
    const QString text = squeeze(pdfText(out));
    EXPECT_TRUE(text.contains(QStringLiteral("TKT 50")));
    // Two labels in each of three copies. A count of 3 would mean that the Copy column was
    // ignored, and 2 that the request's copies were.
    EXPECT_EQ(text.count(QStringLiteral("LA3K8")), 6);
    EXPECT_FALSE(text.contains(QStringLiteral("LA3K9")));
}

TEST_F(RenderTest, TemplatesAreFoundWithoutRegardToCaseOrSlash) {
    fixtureRows(3);
    // The file ends in EXP and is asked for as Exp, which a file system that heeds case would not
    // find by itself.
    writeFile(QStringLiteral("report/SalesOrderEXP.rpt"), kGroupedFixture);
    writeFile(QStringLiteral("report/lot.rpt"), kGroupedFixture);
    writeFile(QStringLiteral("CaseLabel.rpt"), kGroupedFixture);
    // The paths differ from the files in the case of the name, of the folder and of the extension,
    // and in the kind of slash. The last one has no folder, so its leading backslash must mean the
    // program folder and not the root of the drive.
    for (const char* path :
         {"\\report\\SalesOrderExp.rpt", "\\Report\\lot.rpt", "report/LOT.RPT", "\\CaseLabel.rpt"}) {
        SCOPED_TRACE(path);
        // templateFile is called directly, without a report being run; a path that finds no file
        // shows as an exception.
        EXPECT_NO_THROW(engine().templateFile(QString::fromLatin1(path)));
    }
}

// Templates are kept once read; one edited beside the program (the same size,
// in the same moment) is what the next request prints.
TEST_F(RenderTest, AnEditedTemplateIsWhatTheNextRequestPrints) {
    fixtureRows(3);
    const QByteArray body = R"({ "source": { "sql": "SELECT id FROM rpt_fx" },
  "detail": { "height": 6, "elements": [ { "type": "text", "text": "Version A", "x": 0, "y": 0, "w": 30, "h": 6 } ] } })";
    writeFile(QStringLiteral("report/Edited.rpt"), body);
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Edited.rpt"), {}, QStringLiteral("a.pdf"))));
    // The first run has to succeed with the old text, or the second would not prove that a
    // template already read gets replaced.
    EXPECT_TRUE(pdfText(pdfPath(QStringLiteral("a.pdf"))).contains(QStringLiteral("Version A")));
    // A and B are one byte each, so the size of the file stays the same, and the write follows the
    // first run at once. Neither size nor time can be relied on to show the change.
    writeFile(QStringLiteral("report/Edited.rpt"), QByteArray(body).replace("Version A", "Version B"));
    ASSERT_TRUE(
        engine().runReport(pdfRequest(QStringLiteral("report/Edited.rpt"), {}, QStringLiteral("b.pdf"))));
    const QString text = pdfText(pdfPath(QStringLiteral("b.pdf")));
    EXPECT_TRUE(text.contains(QStringLiteral("Version B")));
    EXPECT_FALSE(text.contains(QStringLiteral("Version A")));
}

// One case of the table in the test below: what is asked for, and how the message to the user must
// begin.
struct Failure {
    const char* name;
    const char* templatePath;
    const char* templateBody; // written to report/Bad.rpt unless empty
    const char* formula;
    // Compared as a beginning, so a case may stop where the wording of the database or a figure
    // would follow.
    const char* message;
};

TEST_F(RenderTest, AFailedRequestTellsTheUserAndPrintsNothing) {
    fixtureRows(3);
    // The order matters: report/Bad.rpt is overwritten by each case that has a body, and the
    // preview check after the loop uses what the last one left there. In the malformed formula the
    // column in braces takes 16 characters and the equals sign is the 17th, so the open quote is
    // at position 18, counted from 1.
    const Failure cases[] = {
        {"missing template", "report/Nope.rpt", "", "", "Report template not found:\nreport/Nope.rpt"},
        {"not a template", "report/Bad.rpt", "{ nonsense", "",
         "Report template cannot be read:\nreport/Bad.rpt\nnot a template"},
        {"broken source", "report/Bad.rpt",
         R"({"source": {"sql": "SELECT id FROM no_such_table"}, "detail": {"height": 5}})", "",
         "The report data cannot be read:"},
        {"label database missing", "report/Bad.rpt",
         R"({"source": {"database": "label", "sql": "SELECT * FROM Inside"}, "detail": {"height": 5}})", "",
         "The label database cannot be opened:\nInside_Label/Label.db"},
        {"unknown column in the layout", "report/Bad.rpt",
         R"({"source": {"sql": "SELECT id FROM rpt_fx"}, "detail": {"height": 5, "elements": [{"type": "field", "field": "nope"}]}})",
         "", "Report template cannot be read:\nreport/Bad.rpt\nfield: the rows have no column \"nope\""},
        {"malformed formula", "report/Fixture.rpt", "", "{SProduct.ConID}='C01",
         "The selection formula cannot be used, at position 18: the text has no closing "
         "quote:\n{SProduct.ConID}='C01"},
        {"a figure out of the amounts' range", "report/Bad.rpt",
         R"({"source": {"sql": "SELECT id, 1.5E+20 AS big FROM rpt_fx"}, "detail": {"height": 5, "elements": [{"type": "field", "field": "big", "format": "#,##0.00"}]}})",
         "", "The report cannot print one of its figures.\nThe amount \""},
    };
    writeFile(QStringLiteral("report/Fixture.rpt"), kGroupedFixture);
    int n = 0;
    for (const Failure& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty body leaves the files alone: the first case needs a template that does not
        // exist, and the formula case uses the good Fixture.rpt written above.
        if (*c.templateBody) writeFile(QStringLiteral("report/Bad.rpt"), c.templateBody);
        // Each case has its own file name, so a PDF left by one case cannot be mistaken for the
        // output of another.
        const QString pdf = QStringLiteral("fail%1.pdf").arg(++n);
        // Boxes are cleared for each case so that the count of one below belongs to this request
        // alone.
        ui().clearBoxes();
        EXPECT_FALSE(engine().runReport(
            pdfRequest(QString::fromUtf8(c.templatePath), QString::fromUtf8(c.formula), pdf)));
        // Fatal, since lastBox needs a box; a case that shows none, or more than one, ends the
        // whole test here.
        ASSERT_EQ(ui().boxes().size(), 1u);
        EXPECT_TRUE(lastBox().text.startsWith(QString::fromUtf8(c.message))) << lastBox().text.toStdString();
        EXPECT_EQ(lastBox().title, QStringLiteral("Report"));
        EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
        EXPECT_FALSE(QFile::exists(pdfPath(pdf)));
    }
    // The preview says the same and opens no window.
    ui().clearBoxes();
    // The destination is left at its default. Bad.rpt still holds the figure out of range from the
    // last case, so the failure comes from that figure and not from a missing file.
    report::ReportRequest preview;
    preview.templatePath = QStringLiteral("report/Bad.rpt");
    EXPECT_FALSE(engine().runReport(preview));
    ASSERT_EQ(ui().boxes().size(), 1u);
    EXPECT_TRUE(lastBox().text.startsWith(QStringLiteral("The report cannot print one of its figures.")))
        << lastBox().text.toStdString();
    EXPECT_TRUE(engine().openPreviews().isEmpty());
}

TEST_F(RenderTest, APrinterThatIsNotThereFailsTheRequest) {
    fixtureRows(3);
    writeFile(QStringLiteral("report/Fixture.rpt"), kGroupedFixture);
    // The setting holds a device name, a driver and a port with commas between. The message must
    // name the device alone, the part before the first comma.
    settings().setValue(QStringLiteral("Printer/Device"), QStringLiteral("Kasir Epson,winspool,Ne01:"));
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/Fixture.rpt");
    r.destination = report::Destination::Printer;
    EXPECT_FALSE(engine().runReport(r));
    EXPECT_EQ(lastBox().text, QStringLiteral("The printer \"Kasir Epson\" is not available."));
}

// A missing template is named with the command that asked for it, so that the
// user can say which command lacks which file.
TEST_F(RenderTest, AMissingTemplateIsNamedWithTheCommandThatAskedForIt) {
    // This test writes no template, so the path leads to no file. The command is added to the
    // message as a line of its own after the path.
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/DyeingMaterial.rpt");
    r.command = QStringLiteral("Print (Dye)");
    EXPECT_FALSE(engine().runReport(r));
    EXPECT_EQ(lastBox().text,
              QStringLiteral("Report template not found:\nreport/DyeingMaterial.rpt\nCommand: Print (Dye)"));
    // The same request shown in a pane takes another way into the engine, and must fail with the
    // same kind of message.
    reports::ReportViewer pane;
    EXPECT_FALSE(engine().showReportInPane(r, &pane));
    // The box and lastError must agree, so a caller that reads the error later gets the text the
    // user saw, the command line included.
    EXPECT_EQ(lastBox().text, engine().lastError());
    EXPECT_TRUE(engine().lastError().endsWith(QStringLiteral("\nCommand: Print (Dye)")));
}

} // namespace
} // namespace reportstest
