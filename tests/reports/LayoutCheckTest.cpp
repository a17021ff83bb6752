// The layout check of the templates finds each kind of unreadable layout, and
// nothing in a layout that reads well.
#include "LayoutCheck.h"
#include "ReportFixture.h"

#include <algorithm>

namespace reportstest {
namespace {

// Each cell named by its text says what is wrong with it; "Qty" and "Unit" are fine.
const char* kFaults = R"({
  "title": "Layout faults",
  "source": { "sql": "SELECT id, d, t, n, q1 FROM rpt_fx", "orderBy": "id" },
  "page": { "size": "A4", "margins": [10, 10, 10, 10] },
  "font": { "family": "DejaVu Sans", "size": 9 },
  "pageHeader": { "height": 8, "elements": [
    { "type": "text", "x": 0, "y": 0, "w": 20, "h": 6, "text": "Warna / Ukuran", "bold": true },
    { "type": "text", "x": 20, "y": 0, "w": 25, "h": 6, "text": "Produced", "bold": true, "align": "right" },
    { "type": "text", "x": 45, "y": 0, "w": 25, "h": 6, "text": "Report", "bold": true },
    { "type": "text", "x": 75, "y": 0, "w": 20, "h": 6, "text": "A" },
    { "type": "text", "x": 90, "y": 0, "w": 20, "h": 6, "text": "B", "align": "right" },
    { "type": "text", "x": 120, "y": 0, "w": 20, "h": 6, "text": "Qty", "align": "right" },
    { "type": "text", "x": 142, "y": 0, "w": 12, "h": 6, "text": "Unit" },
    { "type": "text", "x": 175, "y": 0, "w": 20, "h": 6, "text": "Edge" },
    { "type": "line", "x": 0, "y": 7, "w": 190, "h": 0 } ] },
  "detail": { "height": 6, "elements": [
    { "type": "box", "x": 0, "y": 0, "w": 190, "h": 6 },
    { "type": "field", "field": "t", "x": 0, "y": 0, "w": 20, "h": 6 },
    { "type": "field", "field": "n", "format": "#,##0", "x": 20, "y": 0, "w": 25, "h": 6, "align": "right" },
    { "type": "field", "field": "d", "format": "dd/MM/yyyy", "x": 45, "y": 0, "w": 25, "h": 6 },
    { "type": "text", "text": "{n}", "x": 75, "y": 3, "w": 20, "h": 6 },
    { "type": "text", "text": "x", "x": 120, "y": 0, "w": 10, "h": 6, "size": 24 } ] },
  "reportFooter": { "height": 6, "elements": [
    { "type": "sum", "field": "q1", "format": "#,##0", "x": 0, "y": 0, "w": 15, "h": 6, "align": "right" } ] }
})";

class LayoutCheckTest : public ReportTest {
protected:
    void SetUp() override {
        makeFixtureTable();
        // Twenty capitals at 9 pt are too wide for the 20 mm cell of t, while 1234, printed as
        // "1,234", fits both its detail cell and the 15 mm total.
        addFixtureRow(1, QDateTime(QDate(2013, 12, 20), QTime(8, 0)), QStringLiteral("ABCDEFGHIJKLMNOPQRST"),
                      1234, 1234);
        writeFile(QStringLiteral("report/faults.rpt"), kFaults);
    }
    // What the check finds on the laid-out report, each fault without its example.
    QStringList faults(const std::function<void(LayoutCheck&)>& setUp = {}) {
        report::ReportRequest r;
        r.templatePath = QStringLiteral("report/faults.rpt");
        const auto report = engine().render(r);
        // The check keeps references into the report's layout, so the report has to stay alive in
        // this scope until the faults are read.
        LayoutCheck check(report->layout());
        // Runs before the checks, because an allowance or factor set later would not touch faults
        // already recorded.
        if (setUp) setUp(check);
        check.checkGeometry();
        check.checkHeadings();
        // The page count is not asked for: a null page ends the loop.
        for (int i = 0; const reports::PageOps* page = report->page(i); ++i)
            check.checkPage(*page);
        QStringList out;
        // Cuts at the first " (", where the example begins, so measured lengths and repeat counts
        // do not enter the comparison. A key holding " (" itself would be shortened here.
        for (const QString& f : check.faults())
            out << f.section(QStringLiteral(" ("), 0, 0);
        out.sort();
        return out;
    }
};

TEST_F(LayoutCheckTest, NamesEachCellThatCannotBeRead) {
    // By the numbers: "A" ends at 95 and "B" starts at 90; "Edge" ends at 195 of 190 printable mm;
    // "{n}" ends at 9 in a band of 6; "x" at 24 pt is about 8.5 mm in a cell of 6. "Produced" and
    // n are set right against 45, where "Report" and d begin. The whole list is compared, so a
    // fault named for "Qty", "Unit" or the frame fails the test too.
    QStringList expected = {
        QStringLiteral("pageHeader \"Warna / Ukuran\" does not fit its cell"),
        QStringLiteral("pageHeader \"Produced\" and pageHeader \"Report\" run together"),
        QStringLiteral("pageHeader \"A\" and pageHeader \"B\" overlap"),
        QStringLiteral("pageHeader \"Edge\" lies outside the printable width"),
        QStringLiteral("detail field t does not fit its cell"),
        QStringLiteral("detail field n and detail field d run together"),
        QStringLiteral("detail \"{n}\" lies outside its band"),
        QStringLiteral("detail \"x\" is taller than its cell"),
    };
    expected.sort();
    EXPECT_EQ(faults().join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(LayoutCheckTest, TakesTheCutsAllowedAndMeasuresTotalsAtTheirFullSize) {
    const QStringList plain = faults();
    // The column is given as "T" against the template's "t", so this also holds the match to
    // ignoring case.
    const QStringList allowed = faults([](LayoutCheck& c) { c.allowCut(QStringLiteral("T")); });
    EXPECT_TRUE(plain.contains(QStringLiteral("detail field t does not fit its cell")));
    EXPECT_FALSE(allowed.contains(QStringLiteral("detail field t does not fit its cell")));
    // Exactly one fewer: a cut text is kept out of the gap check whether its cut is allowed or
    // not, so allowing it brings up no new fault.
    EXPECT_EQ(allowed.size(), plain.size() - 1);
    // "1,234" fits its cell; the same total of a thousand times the rows does not.
    const QString total = QStringLiteral("reportFooter sum of q1 does not fit its cell");
    // Absent without the factor, so the fault found next comes from the scaling alone: 1,234 times
    // 1000 is measured as "1,234,000" in the same 15 mm.
    EXPECT_FALSE(plain.contains(total));
    EXPECT_TRUE(faults([](LayoutCheck& c) { c.scaleTotals(1000); }).contains(total));
}

} // namespace
} // namespace reportstest
