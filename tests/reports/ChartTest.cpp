// The chart figures from the database, and the chart windows that draw and print them.
#include "AppTest.h"
#include "ChartLabels.h"
#include "DesktopLanguage.h"
#include "WindowChecks.h"
#include "platform/WindowShape.h"
#include "reports/ChartWindows.h"
#include "reports/Charts.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPdfWriter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QValueAxis>

using testsupport::AppTest;

namespace {

// Fixture for the chart tests that need a database or program windows. Its helpers write the rows
// the chart queries read, and each test builds only the rows it needs, so the expected sums can be
// worked out from the calls in its body.
class ChartTest : public AppTest {
protected:
    // The date is fixed before a test opens a window, because the range boxes of FrmGrafik and the
    // year in Frm_Grafik come from this clock. The expected 20 December 2013 and "2013" further
    // down rest on it.
    ChartTest() { clock().setNow(QDateTime(QDate(2013, 12, 20), QTime(9, 0))); }

    // The area of an order is found through the customer: SOrder.OrgID leads to
    // SOrganization.PersonID and from there to SPartyDetail.Kd_Wil. The PersonID is read back by
    // code, so a code must be used once per test, or the organization could be tied to the wrong
    // person.
    void customer(int org, const QString& code, const QString& area) {
        db().exec("INSERT INTO SPartyDetail (KD_Cust, Perusahaan, Kd_Wil) VALUES (?, ?, ?)",
                  {code, code, area});
        const auto person = db().value("SELECT PersonID FROM SPartyDetail WHERE KD_Cust = ?", {code});
        db().exec("INSERT INTO SOrganization (OrgID, PersonID) VALUES (?, ?)", {org, person});
    }
    // Writes an order with a single item, so qty is the whole quantity of that order. The item
    // names product P1, which the test inserts into SProduct itself.
    void order(const QString& id, int org, const QDateTime& when, double qty) {
        db().exec("INSERT INTO SOrder (OrderID, OrgID, OrderDate) VALUES (?, ?, ?)", {id, org, when});
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Status) VALUES (?, 'P1', ?, 0)",
                  {id, qty});
    }
    // Finish and the finish date are passed separately. An invalid done is stored as NULL rather
    // than as a date, which is how a test writes work that is still open. The due date is stored
    // as midnight at the start of that day.
    void parent(const QString& id, const QDate& input, const QDate& due, int finish, const QDate& done,
                double cones, const QString& product) {
        db().exec("INSERT INTO SWorkEffort (WorkEffortID, InputDate, SchedCompDate, Finish, FinishDate, "
                  "QtyToProduce) "
                  "VALUES (?, ?, ?, ?, ?, ?)",
                  {id, input, QDateTime(due, QTime(0, 0)), finish,
                   done.isValid() ? QVariant(done) : QVariant(), cones});
        db().exec("INSERT INTO SWorkEffortInventoryProduced (WorkEffortID, ProductID) VALUES (?, ?)",
                  {id, product});
    }
};

// The area code is the first two characters of the chosen text, trimmed: "01JAKARTA" gives 01 and
// " 1X" gives 1. Code 00 drops the area condition altogether, while an empty text keeps it and
// asks for an empty area, so the two must not be treated alike.
TEST_F(ChartTest, FormulasByArea) {
    const QDate a(2013, 12, 1), b(2013, 12, 31);
    const QString range =
        QStringLiteral("{xvr_SalesOrder.OrderDate} in Date(2013,12,01) to Date(2013,12,31)");
    EXPECT_EQ(reports::salesOrderChartFormula(a, b, QStringLiteral("00Semua")), range);
    EXPECT_EQ(reports::salesOrderChartFormula(a, b, QStringLiteral("01JAKARTA")),
              "{xvr_SalesOrder.kd_wil}='01' and " + range);
    EXPECT_EQ(reports::salesOrderChartFormula(a, b, QStringLiteral(" 1X")),
              "{xvr_SalesOrder.kd_wil}='1' and " + range);
    EXPECT_EQ(reports::salesOrderChartFormula(a, b, QString()), "{xvr_SalesOrder.kd_wil}='' and " + range);
}

TEST_F(ChartTest, SalesOrderQuantitiesPerDayOrMonth) {
    db().exec("INSERT INTO SProduct (ProductID, Type) VALUES ('P1', 1)");
    customer(1, "C1", "01");
    customer(2, "C2", "02");
    order("SO1", 1, QDateTime(QDate(2013, 12, 1), QTime(9, 0)), 100);
    order("SO2", 2, QDateTime(QDate(2013, 12, 31), QTime(23, 0)), 50); // the last day counts whole
    order("SO3", 1, QDateTime(QDate(2013, 11, 30), QTime(9, 0)), 7);
    const QDate a(2013, 12, 1), b(2013, 12, 31);
    auto all = reports::salesOrderChart(db(), a, b, reports::salesOrderChartFormula(a, b, "00"));
    // One category for each day from 1 to 31 December, including days without orders. The check is
    // an ASSERT because first() and the value positions below depend on the size. SO3, of 30
    // November, falls outside the range.
    ASSERT_EQ(all.categories.size(), 31);
    EXPECT_EQ(all.categories.first(), "01/12");
    EXPECT_EQ(all.series[0].values.front(), 100);
    EXPECT_EQ(all.series[0].values.back(), 50);
    // Only SO2 belongs to a customer in area 02, so SO1's 100 vanishes from the first day and the
    // 50 on the last day stays.
    auto area = reports::salesOrderChart(db(), a, b, reports::salesOrderChartFormula(a, b, "02SURABAYA"));
    EXPECT_EQ(area.series[0].values.front(), 0);
    EXPECT_EQ(area.series[0].values.back(), 50);
    // Months are named in the desktop's language, as its date boxes name them.
    order("SO4", 2, QDateTime(QDate(2013, 8, 31), QTime(9, 0)), 3);
    // From 1 August to 31 December the chart has one category per month instead of one per day.
    const QDate c(2013, 8, 1);
    const struct {
        QLocale language;
        QStringList months;
    } settings[] = {
        {QLocale::c(), {"Aug 2013", "Sep 2013", "Oct 2013", "Nov 2013", "Dec 2013"}},
        {testsupport::kIndonesian, {"Agu 2013", "Sep 2013", "Okt 2013", "Nov 2013", "Des 2013"}},
    };
    for (const auto& set : settings) {
        // A named local, so the language holds until the end of this pass and both charts below
        // are built under it.
        const testsupport::DesktopLanguage language(set.language);
        auto months = reports::salesOrderChart(db(), c, b, reports::salesOrderChartFormula(c, b, "00"));
        EXPECT_EQ(months.categories, set.months);
        // August has SO4's 3 although it falls on the month's last day, November has SO3's 7, and
        // December adds SO1 and SO2: 100 + 50 = 150. Months without orders stay in the list as 0.
        EXPECT_EQ(months.series[0].values, (std::vector<double>{3, 0, 0, 7, 150}));
        const auto year = reports::achievementChart(db(), 2013);
        // Positions 7 to 11 of the year are August to December. The year chart names its months
        // without the year, so " 2013" is stripped, on a copy because replaceInStrings changes the
        // list it is called on.
        EXPECT_EQ(year.categories.mid(7, 5), QStringList(set.months).replaceInStrings(" 2013", ""));
    }
    // A quote in the area stays one value.
    auto odd = reports::salesOrderChart(db(), a, b, reports::salesOrderChartFormula(a, b, "'"));
    // No customer has a quote as area, so no order matches and the highest value is 0.
    EXPECT_EQ(odd.maxValue(), 0);
}

TEST_F(ChartTest, AchievementPerMonthOnScheduleByItemsAndWeight) {
    // The two weights differ so that the share by items and the share by weight cannot come out
    // equal by accident: 100 cones weigh 1000 for P1 and 3000 for P2.
    db().exec("INSERT INTO SProduct (ProductID, Type, Berat) VALUES ('P1', 1, 10), ('P2', 1, 30)");
    parent("W00001", QDate(2013, 3, 2), QDate(2013, 3, 20), 1, QDate(2013, 3, 20), 100, "P1"); // on time
    parent("W00002", QDate(2013, 3, 5), QDate(2013, 3, 20), 1, QDate(2013, 3, 25), 100, "P2"); // late
    parent("W00003", QDate(2013, 3, 9), QDate(2013, 3, 20), 0, QDate(), 100, "P1");            // open
    parent("W00004", QDate(2013, 12, 31), QDate(2014, 1, 9), 1, QDate(2014, 1, 2), 10, "P1");  // last day
    parent("W00005", QDate(2014, 1, 1), QDate(2014, 1, 9), 1, QDate(2014, 1, 2), 10, "P1");    // next year
    // Work is counted in the month of its InputDate, not of its due or finish date. W00004 was
    // entered on 31 December and finished in January, yet it counts for December 2013.
    const auto c = reports::achievementChart(db(), 2013);
    ASSERT_EQ(c.series.size(), 3u);
    EXPECT_EQ(c.series[0].name, "Target");
    EXPECT_EQ(c.series[0].values[2], 100);
    // One of March's three work efforts was finished by its due date. The late one and the open
    // one both count in the total but not as achieved, which gives 33.3 percent.
    EXPECT_NEAR(c.series[1].values[2], 100.0 / 3, 1e-9);
    // By weight only W00001's 1000 of 5000 is on time, which is 20 percent.
    EXPECT_NEAR(c.series[2].values[2], 100.0 * 1000 / (1000 + 3000 + 1000), 1e-9);
    // January has no work, and there even the target is 0 rather than 100.
    EXPECT_EQ(c.series[0].values[0], 0);
    EXPECT_EQ(c.series[1].values[11], 100);
}

// The value axis: round steps, at most eight of them, up to the highest value.
TEST(ChartAxis, StepsAreRoundAndLabelsGroupTheirThousands) {
    struct Case {
        double highest;
        double step;
        QStringList labels;
    };
    // The steps are 1, 2 or 5 times a power of ten, and the smallest that needs no more than eight
    // is taken. For 156160 a step of 10,000 would need sixteen, so it is 20,000 and the axis ends
    // at 160,000. A highest value that is itself a multiple of the step ends the axis: 80 stops at
    // 80, while 101 goes on to 120. Labels on one axis share the same number of decimals.
    const Case cases[] = {
        // Once labelled 42944 / 85888 / 128832 / 171776.
        {156160,
         20000,
         {"0", "20,000", "40,000", "60,000", "80,000", "100,000", "120,000", "140,000", "160,000"}},
        {100, 20, {"0", "20", "40", "60", "80", "100"}},
        {101, 20, {"0", "20", "40", "60", "80", "100", "120"}},
        {80, 10, {"0", "10", "20", "30", "40", "50", "60", "70", "80"}},
        {7400000,
         1000000,
         {"0", "1,000,000", "2,000,000", "3,000,000", "4,000,000", "5,000,000", "6,000,000", "7,000,000",
          "8,000,000"}},
        {3, 0.5, {"0.0", "0.5", "1.0", "1.5", "2.0", "2.5", "3.0"}},
        {0.04, 0.005, {"0.000", "0.005", "0.010", "0.015", "0.020", "0.025", "0.030", "0.035", "0.040"}},
        {1, 0.2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
        // Nothing to chart: up to 1.
        {0, 0.2, {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.highest);
        const reports::AxisSteps a = reports::axisSteps(c.highest);
        EXPECT_DOUBLE_EQ(a.step, c.step);
        // Zero has a label too, so nine labels stand for eight steps: 8 x 20,000 = 160,000.
        EXPECT_DOUBLE_EQ(a.top, c.step * double(c.labels.size() - 1));
        EXPECT_EQ(a.labels, c.labels);
    }
}

// The chart drawn labels its value axis so.
TEST_F(ChartTest, TheChartShowsItsAxisInRoundStepsWithGroupedThousands) {
    QChartView view;
    view.resize(640, 480);
    reports::ChartData data;
    data.categories = {QStringLiteral("01"), QStringLiteral("02")};
    data.series.push_back({QStringLiteral("Cones"), Qt::blue, {156160, 42000}});
    reports::drawChart(&view, data);
    view.show();
    // The chart is laid out while events are processed; its texts are read only after that.
    QCoreApplication::processEvents();
    QStringList shown;
    // The axis labels are text items in the view's scene. Hidden ones are passed over, since a
    // label that exists but is not shown must not satisfy the check.
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible()) shown << t->toPlainText();
    // The expected labels come from axisSteps, so this ties the drawing to the calculation tested
    // above.
    for (const QString& label : reports::axisSteps(156160).labels)
        EXPECT_TRUE(shown.contains(label))
            << label.toStdString() << " among " << shown.join(" | ").toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("171776")));
}

TEST_F(ChartTest, ChartWindowsDrawAndPrint) {
    db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('00', 'Semua'), ('01', 'JAKARTA')");
    db().exec("INSERT INTO SProduct (ProductID, Type) VALUES ('P1', 1)");
    customer(1, "C1", "01");
    order("SO1", 1, QDateTime(QDate(2013, 12, 20), QTime(9, 0)), 100);
    auto* f = windows().form(QStringLiteral("FrmGrafik"));
    // The caption decides which chart the form draws, so it is set before the form is opened.
    f->presetCaption(QStringLiteral("Grafik Sales Order"));
    auto* g = qobject_cast<reports::FrmGrafik*>(open(QStringLiteral("FrmGrafik")));
    ASSERT_NE(g, nullptr);
    control<QComboBox>(g, "CmbWilayah")->setCurrentIndex(1);
    click(g, "CmdTampilkan");
    // The range boxes have not been touched, so they cover only the clock's day, 20 December,
    // which is the day of SO1.
    EXPECT_EQ(g->shown().maxValue(), 100);
    // Activated again, the range is today's once more.
    control<QDateTimeEdit>(g, "DTPicker1")->setDate(QDate(2013, 12, 1));
    control<QDateTimeEdit>(g, "DTPicker2")->setDate(QDate(2013, 12, 10));
    g->activate();
    EXPECT_EQ(control<QDateTimeEdit>(g, "DTPicker1")->date(), QDate(2013, 12, 20));
    EXPECT_EQ(control<QDateTimeEdit>(g, "DTPicker2")->date(), QDate(2013, 12, 20));
    const QString pdf = programDir() + QStringLiteral("/chart.pdf");
    {
        // The writer lives in its own block so that it is destroyed, and its file finished, before
        // the size is read.
        QPdfWriter w(pdf);
        EXPECT_TRUE(g->printTo(w));
    }
    // QFileInfo gives size 0 for a missing file, so this fails as well when nothing was written.
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    g->forceUnload();

    // A caption no chart belongs to: View cannot be pressed.
    f = windows().form(QStringLiteral("FrmGrafik"));
    f->presetCaption(QStringLiteral("Grafik"));
    f = open(QStringLiteral("FrmGrafik"));
    EXPECT_FALSE(control<QWidget>(f, "CmdTampilkan")->isEnabled());
    f->forceUnload();

    // The year's table names its months as the chart does, in the desktop's language.
    const testsupport::DesktopLanguage indonesian(testsupport::kIndonesian);
    auto* y = qobject_cast<reports::Frm_Grafik*>(open(QStringLiteral("Frm_Grafik")));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(text(y, "Label16"), QStringLiteral("2013"));
    auto* table = control<QTableWidget>(y, "MonthTable");
    // Column 0 holds the row names, so January is column 1 and August column 8. "Jan" is the same
    // in both languages; "Agu" is what shows that the desktop's language was used.
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Jan"));
    EXPECT_EQ(table->item(0, 8)->text(), QStringLiteral("Agu"));
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("Actual WE item (%)"));
    const QString pdf2 = programDir() + QStringLiteral("/we.pdf");
    {
        QPdfWriter w(pdf2);
        EXPECT_TRUE(y->printTo(w));
    }
    EXPECT_GT(QFileInfo(pdf2).size(), 1000);
}

// The chart windows' texts, measured as drawn, are whole wherever the clerk
// sizes the window: at its opening size, at its least size and at widths
// between, for a year by month, a month by day and longer periods.
TEST_F(ChartTest, EveryChartTextIsDrawnWholeFromTheLeastSizeUp) {
    db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('00', 'Semua'), ('01', 'JAKARTA')");
    db().exec("INSERT INTO SProduct (ProductID, Type) VALUES ('P1', 1)");
    customer(1, "C1", "01");
    // The widest figures the value axis shows ("8,000,000").
    order("SO1", 1, QDateTime(QDate(2013, 12, 20), QTime(9, 0)), 7400000);
    // Must be called before the window is first resized, since its present size is taken as the
    // opening size. The sweep over the widths keeps the least height, the tightest case for each
    // width.
    auto sizesOf = [](QWidget* w) {
        std::vector<QSize> sizes{w->size(), w->minimumSize(), {w->minimumWidth(), w->height()}};
        for (int width = w->minimumWidth() + 20; width <= platform::kScreenWidth;
             width += 20) // up to the screen's width
            sizes.emplace_back(width, w->minimumHeight());
        return sizes;
    };
    // The bottom axis's labels drawn, each as the category it names.
    auto categoriesDrawn = [](QChartView* view, const QStringList& categories) {
        QStringList drawn;
        for (const testsupport::ChartText& t : testsupport::chartTexts(*view)) {
            // A label may be drawn on two lines, such as "Jan" over "2013". Joined by a space it
            // equals its category again, while titles and value labels match no category and drop
            // out.
            const QString text = QString(t.text).replace(QLatin1Char('\n'), QLatin1Char(' '));
            if (t.shown && categories.contains(text)) drawn << text;
        }
        return drawn;
    };
    // Shows the window, then tries each size in turn. With everyOne set, the labels drawn must
    // equal the categories in full and in order; otherwise some may be left out, but the first
    // must stay.
    auto walkSizes = [&](QWidget* w, QChartView* view, const QStringList& categories, bool everyOne) {
        showOnScreen(w);
        for (const QSize& s : sizesOf(w)) {
            SCOPED_TRACE(QStringLiteral("%1 x %2").arg(s.width()).arg(s.height()).toStdString());
            w->resize(s);
            // The resize reaches the chart's layout through events, so measuring before this would
            // see the previous size.
            QCoreApplication::processEvents();
            const QStringList faults = testsupport::chartFaults(*w);
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
            const QStringList drawn = categoriesDrawn(view, categories);
            // Guards first() below. Within a lambda, ASSERT leaves only the lambda, so a failure
            // ends this window's walk and the test goes on with the next.
            ASSERT_FALSE(drawn.isEmpty());
            EXPECT_EQ(drawn.first(), categories.first());
            if (everyOne) {
                EXPECT_EQ(drawn, categories);
            }
        }
    };
    struct Case {
        const char* caption;
        QDate from, to;
        bool everyOne; // each category labelled at every size
    };
    // Twelve months must all keep their label at every size. A range of 31 days or 30 months may
    // thin them out.
    const Case cases[] = {
        {"Grafik Sales Order", QDate(2013, 1, 1), QDate(2013, 12, 31), true},   // a year by month
        {"Grafik Sales Order", QDate(2013, 12, 1), QDate(2013, 12, 31), false}, // a month by day
        {"Grafik Sales Order", QDate(2013, 11, 15), QDate(2013, 12, 15), false},
        {"Grafik Sales Order", QDate(2011, 7, 1), QDate(2013, 12, 31), false}, // thirty months
        {"Grafik Penjualan", QDate(2013, 1, 1), QDate(2013, 12, 31), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1 %2 - %3")
                .arg(QLatin1String(c.caption), c.from.toString(Qt::ISODate), c.to.toString(Qt::ISODate))
                .toStdString());
        // Set anew for each case, because the form is unloaded at the end of the pass and opened
        // again.
        windows().form(QStringLiteral("FrmGrafik"))->presetCaption(QLatin1String(c.caption));
        auto* g = qobject_cast<reports::FrmGrafik*>(open(QStringLiteral("FrmGrafik")));
        ASSERT_NE(g, nullptr);
        control<QComboBox>(g, "CmbWilayah")->setCurrentIndex(1);
        control<QDateTimeEdit>(g, "DTPicker1")->setDate(c.from);
        control<QDateTimeEdit>(g, "DTPicker2")->setDate(c.to);
        // The area and both dates must be set before the click, which draws the chart from them.
        click(g, "CmdTampilkan");
        walkSizes(g, control<QChartView>(g, "CRView"), g->shown().categories, c.everyOne);
        g->forceUnload();
    }
    auto* y = qobject_cast<reports::Frm_Grafik*>(open(QStringLiteral("Frm_Grafik")));
    ASSERT_NE(y, nullptr);
    walkSizes(y, control<QChartView>(y, "ChartWE"), y->shown().categories, true);
}

// The walks measure a chart's texts as drawn: the sales order chart of a year
// by month, its view narrowed below what its labels need, is named through
// the walks' entry point.
TEST_F(ChartTest, TheWalksNameAChartWhoseTextsAreCut) {
    db().exec("INSERT INTO Wilayah (KdWil, Wilayah) VALUES ('00', 'Semua'), ('01', 'JAKARTA')");
    db().exec("INSERT INTO SProduct (ProductID, Type) VALUES ('P1', 1)");
    customer(1, "C1", "01");
    order("SO1", 1, QDateTime(QDate(2013, 12, 20), QTime(9, 0)), 7400000);
    windows().form(QStringLiteral("FrmGrafik"))->presetCaption(QStringLiteral("Grafik Sales Order"));
    auto* g = qobject_cast<reports::FrmGrafik*>(open(QStringLiteral("FrmGrafik")));
    ASSERT_NE(g, nullptr);
    control<QComboBox>(g, "CmbWilayah")->setCurrentIndex(1);
    control<QDateTimeEdit>(g, "DTPicker1")->setDate(QDate(2013, 1, 1));
    control<QDateTimeEdit>(g, "DTPicker2")->setDate(QDate(2013, 12, 31));
    click(g, "CmdTampilkan");
    showOnScreen(g);
    // Measures the window afresh at each call and keeps only the lines about this chart, so faults
    // of other controls cannot decide the result.
    auto chartLines = [g] { return testsupport::windowFaults(*g).filter(QStringLiteral("chart CRView")); };
    // The chart has to be whole at first, or the faults found afterwards would not be due to the
    // narrowing.
    EXPECT_TRUE(chartLines().isEmpty()) << chartLines().join('\n').toStdString();
    // A fixed width binds the layout as well, which would otherwise stretch the view back. In 160
    // pixels, twelve month labels and the value axis have no room.
    control<QChartView>(g, "CRView")->setFixedWidth(160);
    QCoreApplication::processEvents();
    EXPECT_FALSE(chartLines().isEmpty());
    g->forceUnload();
}

// The measure finds each way a chart draws a text less than whole, and
// passes the texts it draws whole.
TEST(ChartLabels, FindsTextsElidedLeftOutOverAnotherOrCut) {
    // The axis is given as a function because every run needs a new one, which the chart then
    // owns.
    struct Case {
        const char* what;
        std::function<QAbstractAxis*()> axis;
        int bars;
        QSize size;
        QStringList faults; // a part of each fault expected, in order
    };
    // Makes day labels padded to two digits, "01/12" to "31/12" for 31.
    const auto categories = [](int n) {
        QStringList c;
        for (int i = 1; i <= n; ++i)
            c << QStringLiteral("%1/12").arg(i, 2, 10, QLatin1Char('0'));
        return c;
    };
    // The first case leaves its axis without categories, and Qt then numbers them by the bars. The
    // expected texts are fragments: how many letters survive before the elision depends on the
    // font, so only the opening "J" is asked for.
    const Case cases[] = {
        {"whole", [] { return new QBarCategoryAxis; }, 2, {640, 480}, {}},
        {"elided",
         [] {
             auto* a = new QBarCategoryAxis;
             a->append({QStringLiteral("Januari 2013"), QStringLiteral("Februari 2013")});
             return a;
         },
         2,
         {200, 300},
         {"shows \"J", "elided"}},
        {"left out",
         [&] {
             // 31 labels in a window 400 pixels wide have less than 13 pixels each, too little for
             // "01/12".
             auto* a = new QBarCategoryAxis;
             a->append(categories(31));
             return a;
         },
         31,
         {400, 300},
         {"leaves out a label"}},
        {"over its neighbour",
         [] {
             // This axis type puts labels at free positions, which a bar category axis does not.
             // The range is 2 wide and the labels are 0.05 apart, that is 2.5 percent of the plot
             // or at most 16 pixels in a 640 pixel window, so "Minggu" runs into "Sabtu".
             auto* a = new QCategoryAxis;
             a->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
             a->setStartValue(-0.5);
             a->append(QStringLiteral("Sabtu"), 0);
             a->append(QStringLiteral("Minggu"), 0.05);
             a->setRange(-0.5, 1.5);
             return a;
         },
         2,
         {640, 480},
         {"over \"Sabtu\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        // The object names turn up in the fault texts, as the exact message at the end of the loop
        // shows.
        window.setObjectName(QStringLiteral("Host"));
        auto* view = new QChartView(&window);
        view->setObjectName(QStringLiteral("Fixture"));
        (new QVBoxLayout(&window))->addWidget(view);
        auto* chart = view->chart();
        chart->setTitle(QStringLiteral("Fixture"));
        auto* bars = new QBarSeries;
        auto* set = new QBarSet(QStringLiteral("Cones"));
        for (int i = 0; i < c.bars; ++i)
            *set << i + 1;
        bars->append(set);
        chart->addSeries(bars);
        QAbstractAxis* x = c.axis();
        // The series and the axis must both be in the chart before attachAxis can join them. The
        // chart takes ownership of both, and the window on the stack frees the rest.
        chart->addAxis(x, Qt::AlignBottom);
        bars->attachAxis(x);
        window.resize(c.size);
        window.show();
        QCoreApplication::processEvents();
        const QStringList faults = testsupport::chartFaults(window);
        if (c.faults.isEmpty()) {
            EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
        }
        for (const QString& f : c.faults)
            EXPECT_TRUE(faults.join(QLatin1Char('\n')).contains(f)) << f.toStdString() << " not among\n"
                                                                    << faults.join('\n').toStdString();
        if (c.faults.isEmpty()) {
            // A text past the edge of the view is cut, however whole its lines.
            view->scene()->addText(QStringLiteral("Keluar"))->setPos(view->mapToScene(-20, 10));
            // The added text starts 20 pixels left of the view's edge, so its beginning is cut.
            // The whole output is compared, which also proves that this is the only fault
            // reported.
            EXPECT_EQ(testsupport::chartFaults(window).join('\n').toStdString(),
                      "Host: chart Fixture shows \"Keluar\" cut by the edge of the chart");
        }
    }
}

} // namespace
