// The chart figures from the database, and the chart windows that draw and print them.
#include "AppTest.h"
#include "reports/ChartWindows.h"
#include "reports/Charts.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QGraphicsTextItem>
#include <QLabel>
#include <QPdfWriter>
#include <QTableWidget>

using testsupport::AppTest;

namespace {

class ChartTest : public AppTest {
protected:
    ChartTest() { clock().setNow(QDateTime(QDate(2013, 12, 20), QTime(9, 0))); }

    void customer(int org, const QString& code, const QString& area) {
        db().exec("INSERT INTO SPartyDetail (KD_Cust, Perusahaan, Kd_Wil) VALUES (?, ?, ?)",
                  {code, code, area});
        const auto person = db().value("SELECT PersonID FROM SPartyDetail WHERE KD_Cust = ?", {code});
        db().exec("INSERT INTO SOrganization (OrgID, PersonID) VALUES (?, ?)", {org, person});
    }
    void order(const QString& id, int org, const QDateTime& when, double qty) {
        db().exec("INSERT INTO SOrder (OrderID, OrgID, OrderDate) VALUES (?, ?, ?)", {id, org, when});
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, Status) VALUES (?, 'P1', ?, 0)",
                  {id, qty});
    }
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
    ASSERT_EQ(all.categories.size(), 31);
    EXPECT_EQ(all.categories.first(), "01/12");
    EXPECT_EQ(all.series[0].values.front(), 100);
    EXPECT_EQ(all.series[0].values.back(), 50);
    auto area = reports::salesOrderChart(db(), a, b, reports::salesOrderChartFormula(a, b, "02SURABAYA"));
    EXPECT_EQ(area.series[0].values.front(), 0);
    EXPECT_EQ(area.series[0].values.back(), 50);
    const QDate c(2013, 11, 1);
    auto months = reports::salesOrderChart(db(), c, b, reports::salesOrderChartFormula(c, b, "00"));
    EXPECT_EQ(months.categories, (QStringList{"Nov 2013", "Dec 2013"}).replaceInStrings("Dec", "Des"));
    EXPECT_EQ(months.series[0].values, (std::vector<double>{7, 150}));
    // A quote in the area stays one value.
    auto odd = reports::salesOrderChart(db(), a, b, reports::salesOrderChartFormula(a, b, "'"));
    EXPECT_EQ(odd.maxValue(), 0);
}

TEST_F(ChartTest, AchievementPerMonthOnScheduleByItemsAndWeight) {
    db().exec("INSERT INTO SProduct (ProductID, Type, Berat) VALUES ('P1', 1, 10), ('P2', 1, 30)");
    parent("W00001", QDate(2013, 3, 2), QDate(2013, 3, 20), 1, QDate(2013, 3, 20), 100, "P1"); // on time
    parent("W00002", QDate(2013, 3, 5), QDate(2013, 3, 20), 1, QDate(2013, 3, 25), 100, "P2"); // late
    parent("W00003", QDate(2013, 3, 9), QDate(2013, 3, 20), 0, QDate(), 100, "P1");            // open
    parent("W00004", QDate(2013, 12, 31), QDate(2014, 1, 9), 1, QDate(2014, 1, 2), 10, "P1");  // last day
    parent("W00005", QDate(2014, 1, 1), QDate(2014, 1, 9), 1, QDate(2014, 1, 2), 10, "P1");    // next year
    const auto c = reports::achievementChart(db(), 2013);
    ASSERT_EQ(c.series.size(), 3u);
    EXPECT_EQ(c.series[0].name, "Target");
    EXPECT_EQ(c.series[0].values[2], 100);
    EXPECT_NEAR(c.series[1].values[2], 100.0 / 3, 1e-9);
    EXPECT_NEAR(c.series[2].values[2], 100.0 * 1000 / (1000 + 3000 + 1000), 1e-9);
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
    QCoreApplication::processEvents();
    QStringList shown;
    for (QGraphicsItem* item : view.scene()->items())
        if (auto* t = dynamic_cast<QGraphicsTextItem*>(item); t && t->isVisible()) shown << t->toPlainText();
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
    f->presetCaption(QStringLiteral("Grafik Sales Order"));
    auto* g = qobject_cast<reports::FrmGrafik*>(open(QStringLiteral("FrmGrafik")));
    ASSERT_NE(g, nullptr);
    control<QComboBox>(g, "CmbWilayah")->setCurrentIndex(1);
    click(g, "CmdTampilkan");
    EXPECT_EQ(g->shown().maxValue(), 100);
    // Activated again, the range is today's once more.
    control<QDateTimeEdit>(g, "DTPicker1")->setDate(QDate(2013, 12, 1));
    control<QDateTimeEdit>(g, "DTPicker2")->setDate(QDate(2013, 12, 10));
    g->activate();
    EXPECT_EQ(control<QDateTimeEdit>(g, "DTPicker1")->date(), QDate(2013, 12, 20));
    EXPECT_EQ(control<QDateTimeEdit>(g, "DTPicker2")->date(), QDate(2013, 12, 20));
    const QString pdf = programDir() + QStringLiteral("/chart.pdf");
    {
        QPdfWriter w(pdf);
        EXPECT_TRUE(g->printTo(w));
    }
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    g->forceUnload();

    // A caption no chart belongs to: View cannot be pressed.
    f = windows().form(QStringLiteral("FrmGrafik"));
    f->presetCaption(QStringLiteral("Grafik"));
    f = open(QStringLiteral("FrmGrafik"));
    EXPECT_FALSE(control<QWidget>(f, "CmdTampilkan")->isEnabled());
    f->forceUnload();

    auto* y = qobject_cast<reports::Frm_Grafik*>(open(QStringLiteral("Frm_Grafik")));
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(text(y, "Label16"), QStringLiteral("2013"));
    auto* table = control<QTableWidget>(y, "MonthTable");
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("Jan"));
    EXPECT_EQ(table->item(2, 0)->text(), QStringLiteral("Actual WE item (%)"));
    const QString pdf2 = programDir() + QStringLiteral("/we.pdf");
    {
        QPdfWriter w(pdf2);
        EXPECT_TRUE(y->printTo(w));
    }
    EXPECT_GT(QFileInfo(pdf2).size(), 1000);
}

} // namespace
