// The preview windows and the panes, worked through their named controls.
#include "ReportFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>

namespace reportstest {
namespace {

const char* kList = R"({
  "title": "Daftar",
  "source": { "sql": "SELECT id, t FROM rpt_fx", "orderBy": "id" },
  "page": { "size": "A5" },
  "detail": { "height": 20, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "line {id} {t}" } ] }
})";

class ViewerTest : public ReportTest {
protected:
    ViewerTest() {
        makeFixtureTable();
        for (int i = 1; i <= 20; ++i)
            addFixtureRow(i, QDateTime(QDate(2013, 12, 1), QTime(8, 0)), QStringLiteral("T%1").arg(i % 2), 0);
        writeFile(QStringLiteral("report/List.rpt"), kList);
    }
    static report::ReportRequest request(const QString& formula) {
        report::ReportRequest r;
        r.templatePath = QStringLiteral("report/List.rpt");
        r.selectionFormula = formula;
        return r;
    }
    // Rows 21 to 400 more: a list of about fifty pages.
    void addLongList() {
        for (int i = 21; i <= 400; ++i)
            addFixtureRow(i, QDateTime(QDate(2013, 12, 1), QTime(8, 0)), QStringLiteral("T%1").arg(i % 2), 0);
    }
    // The rows of a template; each pass that opens them counts in `opened`.
    reports::OpenRows countedRows(const reports::Template& t) {
        const reports::OpenRows rows = engine().rowsOf(t, {});
        return [this, rows] {
            ++opened;
            return rows();
        };
    }
    int opened = 0;
    static QStringList texts(reports::PagedReport& r) {
        QStringList out;
        for (int i = 0; r.page(i); ++i)
            for (const auto& op : *r.page(i))
                if (!op.text.isEmpty()) out << op.text;
        return out;
    }
};

TEST_F(ViewerTest, SeveralPreviewWindowsPageZoomPrintAndSaveAsPdf) {
    ASSERT_TRUE(engine().runReport(request({})));
    report::ReportRequest second = request(QStringLiteral("{x.t} = 'T1'"));
    second.windowTitle = QStringLiteral("Odd lines");
    ASSERT_TRUE(engine().runReport(second));
    const auto previews = engine().openPreviews();
    ASSERT_EQ(previews.size(), 2);
    EXPECT_EQ(previews[0]->windowTitle(), QStringLiteral("Daftar"));
    EXPECT_EQ(previews[1]->windowTitle(), QStringLiteral("Odd lines"));

    QWidget* w = previews[0];
    const int pages = previews[0]->viewer()->pageCount();
    ASSERT_GT(pages, 1);
    EXPECT_EQ(text(w, QStringLiteral("LblPage")), QStringLiteral("Page 1 of %1").arg(pages));
    EXPECT_FALSE(control<QPushButton>(w, QStringLiteral("CmdPrev"))->isEnabled());
    click(w, QStringLiteral("CmdNext"));
    EXPECT_EQ(text(w, QStringLiteral("LblPage")), QStringLiteral("Page 2 of %1").arg(pages));
    click(w, QStringLiteral("CmdLast"));
    EXPECT_EQ(text(w, QStringLiteral("LblPage")), QStringLiteral("Page %1 of %1").arg(pages));
    EXPECT_FALSE(control<QPushButton>(w, QStringLiteral("CmdNext"))->isEnabled());
    control<QComboBox>(w, QStringLiteral("CmbZoom"))->setCurrentText(QStringLiteral("200%"));
    EXPECT_EQ(previews[0]->viewer()->zoom(), 200);

    QDir().mkpath(programDir() + QStringLiteral("/out"));
    const QString saved = pdfPath(QStringLiteral("saved.pdf"));
    engine().askPdfFile = [saved](QWidget*) { return saved; };
    click(w, QStringLiteral("CmdExportPdf"));
    EXPECT_TRUE(pdfText(saved).simplified().contains(QStringLiteral("line 20 T0")));

    const QString printed = pdfPath(QStringLiteral("printed.pdf"));
    engine().choosePrinter = printerInto(printed);
    click(previews[1], QStringLiteral("CmdPrint"));
    const QString odd = pdfText(printed).simplified();
    EXPECT_TRUE(odd.contains(QStringLiteral("line 19 T1")));
    EXPECT_FALSE(odd.contains(QStringLiteral("T0")));

    previews[0]->close();
    EXPECT_EQ(engine().openPreviews().size(), 1);
}

// A long report on the screen: its pages are laid out ahead while page 1 is
// painted again and again, and the rows are read once for all of it. Saving it
// then reads them once more, only to draw.
TEST_F(ViewerTest, LayingOutAheadKeepsTheShownPageAndASaveOfAKnownCountReadsTheRowsOnce) {
    addLongList();
    const reports::Template t = engine().loadTemplateFor(QStringLiteral("report/List.rpt"));
    const reports::OpenRows counting = countedRows(t);
    reports::PagedReport r(t, counting, QDateTime(QDate(2013, 12, 20), QTime(10, 0)), QStringLiteral("List"));
    ASSERT_TRUE(r.page(0));
    int steps = 0;
    while (r.layOutMore() && ++steps < 1000)
        ASSERT_TRUE(r.page(0)); // the screen paints its page between steps
    EXPECT_TRUE(r.complete());
    EXPECT_GT(r.pageCount(), 30);
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(r.counted() == std::nullopt);

    const QString pdf = pdfPath(QStringLiteral("known.pdf"));
    QDir().mkpath(programDir() + QStringLiteral("/out"));
    QString error;
    const reports::Counted known = *r.counted();
    ASSERT_EQ(reports::writePdf(t, counting, r.printedAt(), pdf, {}, &error, &known),
              reports::WriteResult::Written)
        << error.toStdString();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(pdfPages(pdf), r.pageCount());
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("line 400 T0")));
}

// A preview still counting its pages, saved: the file is drawn in one pass over
// the rows with each page's "page x of y", the preview's own pass lets go of its
// rows meanwhile (on a server the save's statement would otherwise read all of
// them into memory first), the preview takes the page count the save found and
// pages on to the end from where it was.
TEST_F(ViewerTest, ASaveOfAPreviewStillCountingReadsTheRowsOnceAndGivesThePreviewItsPageCount) {
    addLongList();
    writeFile(QStringLiteral("report/Counted.rpt"), R"({
  "source": { "sql": "SELECT id, t FROM rpt_fx", "orderBy": "id" },
  "page": { "size": "A5" },
  "detail": { "height": 20, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 80, "h": 6, "text": "line {id} {t}" } ] },
  "pageFooter": { "height": 6, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 120, "h": 6, "text": "Page {PageNumber} of {PageCount}", "align": "right" } ] }
})");
    const reports::Template t = engine().loadTemplateFor(QStringLiteral("report/Counted.rpt"));
    const reports::OpenRows counting = countedRows(t);
    reports::PagedReport r(t, counting, QDateTime(QDate(2013, 12, 20), QTime(10, 0)), QStringLiteral("List"));
    ASSERT_TRUE(r.page(0));
    ASSERT_TRUE(r.page(1));
    ASSERT_FALSE(r.complete());

    r.release();
    const QString pdf = pdfPath(QStringLiteral("counting.pdf"));
    QDir().mkpath(programDir() + QStringLiteral("/out"));
    QString error;
    reports::Counted learned;
    ASSERT_EQ(reports::writePdf(t, counting, r.printedAt(), pdf, {}, &error, nullptr, &learned),
              reports::WriteResult::Written)
        << error.toStdString();
    EXPECT_EQ(opened, 2);
    const int pages = pdfPages(pdf);
    ASSERT_GT(pages, 30);
    EXPECT_EQ(learned.pages, pages);
    const QStringList texts = pdfText(pdf).split(QLatin1Char('\f'));
    EXPECT_TRUE(texts.value(0).contains(QStringLiteral("Page 1 of %1").arg(pages)));
    EXPECT_TRUE(texts.value(pages - 1).contains(QStringLiteral("Page %1 of %1").arg(pages)));
    EXPECT_TRUE(texts.value(pages - 1).contains(QStringLiteral("line 400 T0")));

    r.learn(learned);
    EXPECT_TRUE(r.complete());
    EXPECT_EQ(r.pageCount(), pages);
    ASSERT_TRUE(r.page(2)); // the page after the last one laid out, from a pass that counts up to it
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(texts.value(2).contains(r.page(2)->front().text));
    const reports::PageOps* last = r.page(pages - 1);
    ASSERT_TRUE(last);
    EXPECT_EQ(opened, 3);
    EXPECT_TRUE(std::any_of(last->begin(), last->end(), [](const reports::DrawOp& op) {
        return op.text == QStringLiteral("line 400 T0");
    }));
}

TEST_F(ViewerTest, APreviewOpenedFromAModalWindowIsUsableAtOnceAndClosesWithCloseOrEscape) {
    QDialog opener;
    opener.setWindowModality(Qt::ApplicationModal);
    opener.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opener));
    ASSERT_EQ(QApplication::activeModalWidget(), &opener);

    ASSERT_TRUE(engine().runReport(request({})));
    ASSERT_EQ(engine().openPreviews().size(), 1);
    reports::ReportPreview* preview = engine().openPreviews()[0];
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    // Not blocked by the opener: a real mouse click on Next turns the page.
    auto* next = control<QPushButton>(preview, QStringLiteral("CmdNext"));
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(preview->viewer()->page(), 1);
    // Placed within the screen's free area.
    const QRect free = preview->screen()->availableGeometry();
    EXPECT_TRUE(free.contains(preview->frameGeometry().topLeft()));

    click(preview, QStringLiteral("CmdClose"));
    EXPECT_TRUE(engine().openPreviews().isEmpty());

    ASSERT_TRUE(engine().runReport(request({})));
    preview = engine().openPreviews()[0];
    QTest::keyClick(preview, Qt::Key_Escape);
    EXPECT_TRUE(engine().openPreviews().isEmpty());
}

TEST_F(ViewerTest, ALandscapePageStartsFittedToTheWindowsWidth) {
    writeFile(QStringLiteral("report/Wide.rpt"),
              QByteArray(kList).replace(R"("size": "A5")", R"("size": "A3", "orientation": "landscape")"));
    report::ReportRequest r = request({});
    r.templatePath = QStringLiteral("report/Wide.rpt");
    ASSERT_TRUE(engine().runReport(r));
    reports::ReportPreview* preview = engine().openPreviews()[0];
    ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    EXPECT_EQ(preview->viewer()->zoom(), reports::ReportViewer::kFitWidth);
    auto* scroll = preview->findChild<QScrollArea*>();
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_EQ(control<QComboBox>(preview, QStringLiteral("CmbZoom"))->currentText(),
              QStringLiteral("Page width"));
    preview->close();
}

TEST_F(ViewerTest, ALaterRequestForAPaneReplacesItsReportAndLeavesOtherPanesAlone) {
    // A window's panes are viewers it made with its other controls.
    QWidget window;
    auto* pane1 = new reports::ReportViewer(&window);
    auto* pane2 = new reports::ReportViewer(&window);
    auto* l = new QVBoxLayout(&window);
    l->addWidget(pane1);
    l->addWidget(pane2);

    ASSERT_TRUE(engine().showReportInPane(request(QStringLiteral("{x.id} = 1")), pane1));
    ASSERT_TRUE(engine().showReportInPane(request(QStringLiteral("{x.id} = 2")), pane1));
    EXPECT_EQ(texts(*pane1->report()), QStringList{QStringLiteral("line 2 T0")});
    EXPECT_EQ(pane2->report(), nullptr);
    EXPECT_EQ(window.findChildren<reports::ReportViewer*>().size(), 2);

    // A request that fails leaves the pane showing what it showed.
    report::ReportRequest missing = request({});
    missing.templatePath = QStringLiteral("report/Missing.rpt");
    EXPECT_FALSE(engine().showReportInPane(missing, pane1));
    EXPECT_EQ(texts(*pane1->report()), QStringList{QStringLiteral("line 2 T0")});
    EXPECT_EQ(lastBox().text, QStringLiteral("Report template not found:\nreport/Missing.rpt"));
    // A widget that is no viewer is no pane.
    EXPECT_FALSE(engine().showReportInPane(request({}), &window));
    EXPECT_EQ(lastBox().text, QStringLiteral("There is no pane to show the report in."));
}

} // namespace
} // namespace reportstest
