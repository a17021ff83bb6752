// What the totals of the work-effort and delivery prints add: a work effort's cones
// once (never its four stages added together), cheeses and cones apart, and the
// average a header promises. Each template is rendered to PDF on a small fixture
// made through the program's own postings and read back.
#include "LayoutCheck.h"
#include "ReportFixture.h"
#include "StageFixture.h"
#include "reports/ReportLayout.h"

#include <QDir>
#include <QFile>

namespace reportstest {
namespace {

using stagetest::kMachine;

class WorkEffortTotalsTest : public ReportTest {
protected:
    WorkEffortTotalsTest() {
        stagetest::addProduct(db(), QStringLiteral("P1"));
        stagetest::seedMachine(db());
        shipTemplates({"WETrace.rpt", "WEMonitoring.rpt", "WETrace_Balaced.rpt", "WEDivisionDay.rpt", "WECancel.rpt",
              "SuratJalanBack.rpt", "SuratJalan_RatarataStd.rpt", "RekapPurchase2.rpt"});
    }

    // A work effort of 100 cones (25 cheeses), starting and due on the days given.
    QString plan(const QDate& start, const QDate& due) {
        planning::WorkEffortInput in;
        in.workEffortId = QStringLiteral("W00001");
        in.proposal = true;
        in.productId = QStringLiteral("P1");
        in.machine = kMachine;
        in.cones = 100;
        in.cheeses = 25;
        in.schedStart = start;
        in.schedComp = due;
        return planning::createWorkEffort(db(), in, {QStringLiteral("pc1"), QDateTime(start, QTime(9, 0))})
            .workEffortId;
    }
    // The stages of `letters` reported, each with `cones` cones on `day`.
    void report(const QString& we, const char* letters, double cones, const QDate& day) {
        for (const char* l = letters; *l; ++l)
            stagetest::report(db(), QLatin1Char(*l), we, cones, [&](production::StageReportInput& in) {
                in.now = QDateTime(day, QTime(11, 0));
            });
    }

    QString render(const QString& templ, const QString& formula) {
        const QString pdf = QStringLiteral("%1-%2.pdf").arg(templ).arg(++n_);
        EXPECT_TRUE(engine().runReport(
            pdfRequest(QStringLiteral("\\report\\") + templ + QStringLiteral(".rpt"), formula, pdf)))
            << templ.toStdString() << ": " << engine().lastError().toStdString();
        return pdfText(pdfPath(pdf)).simplified();
    }
    static QString days(const QDate& from, const QDate& to) {
        return QStringLiteral("Date(") + report::FormulaDate(from) + QStringLiteral(") To Date(") +
               report::FormulaDate(to) + QLatin1Char(')');
    }

    int n_ = 0;
};

// One work effort of 100 cones, 25 cheeses dyed and 96 cones reported at each later
// stage: the trace adds each stage in its own column, the monitoring and the WIP
// balance count its cones once.
TEST_F(WorkEffortTotalsTest, AWorkEffortsStagesAreNeverAddedTogether) {
    const QDate start(2026, 3, 2), due(2026, 3, 9);
    const QString we = plan(start, due);
    report(we, "ABCD", 96, QDate(2026, 3, 5));

    const QString byId = QStringLiteral("{SWorkEffort.PartOfWorkEffort} in ") + report::FormulaText(we) +
                         QStringLiteral(" to ") + report::FormulaText(we);
    const QString trace = render(QStringLiteral("WETrace"), byId);
    const QString stages =
        QStringLiteral("Dyeing (cheeses) 25 Winding (cones) 96 Inspeksi (cones) 96 Warehouse (cones) 96");
    EXPECT_EQ(trace.count(stages), 2) << "the work effort's and the grand total: " << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("313"))) << trace.toStdString();

    const QString monitoring =
        render(QStringLiteral("WEMonitoring"),
               QStringLiteral("{SWorkEffort.SchedStartDate} In ") + days(start, start));
    EXPECT_TRUE(monitoring.contains(QStringLiteral("Total Work effort ") + we +
                                    QStringLiteral(" 4 rows Work effort: planned, in stock 100 96 4")))
        << monitoring.toStdString();
    EXPECT_TRUE(
        monitoring.contains(QStringLiteral("Grand total 4 rows Work effort: planned, in stock 100 96 4")))
        << monitoring.toStdString();
    EXPECT_FALSE(monitoring.contains(QStringLiteral("400"))) << monitoring.toStdString();

    const QString balance = render(QStringLiteral("WETrace_Balaced"),
                                   QStringLiteral("{SWorkEffort.SchedCompDate} In ") + days(due, due));
    // Each division's line is that stage's own; the grand total is the work effort's.
    EXPECT_TRUE(balance.contains(QStringLiteral("Total Division D 1 rows 100 96 4")))
        << balance.toStdString();
    EXPECT_TRUE(balance.contains(QStringLiteral("Grand total 4 rows Work efforts, once each 100 96 4")))
        << balance.toStdString();
}

// A day of the division list holds the stages of several divisions: it counts them, and
// each division totals its own cheeses and cones, on the day and over the list.
TEST_F(WorkEffortTotalsTest, ADayOfTheDivisionListAddsNoDivisionToAnother) {
    const QDate day(2026, 3, 2);
    const QString we = plan(day, day.addDays(7));
    report(we, "AB", 96, day);
    const QString text = render(QStringLiteral("WEDivisionDay"),
                                QStringLiteral("{SWorkEffort.SchedStartDate} In ") + days(day, day));
    EXPECT_TRUE(text.contains(QStringLiteral("Total Division A 1 rows 25 100 96"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total Division B 1 rows 25 100 96"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total Date 02/03/2026 3 rows Grand total")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Grand total 3 rows Total Division A 25 100 96 Total Division B 25 100 "
                                     "96 Total Division C 25 96 0 Total Division D 0 0 0")))
        << text.toStdString();
}

// A work effort taken out of production is listed once, with its planned cones once,
// though its stages carry the cancellation too.
TEST_F(WorkEffortTotalsTest, ACancelledWorkEffortCountsOnce) {
    const QDate day(2026, 3, 2);
    const QString we = plan(day, day.addDays(7));
    report(we, "A", 96, day);
    planning::lotOut(db(), we, {QStringLiteral("pc1"), QDateTime(day.addDays(1), QTime(10, 0))});
    const QString text = render(QStringLiteral("WECancel"),
                                QStringLiteral("{SWorkEffort.TglCancel} In ") + days(day, day.addDays(1)));
    EXPECT_TRUE(text.contains(we)) << text.toStdString();
    EXPECT_FALSE(text.contains(stagetest::stage('A', we))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total 100"))) << text.toStdString();
}

// A trace by dates takes whole work efforts by their own scheduled completion: the
// stages not yet reported (no date of their own) come with the reported ones, and a
// stage reported in the period of a work effort due after it does not.
TEST_F(WorkEffortTotalsTest, ATraceByDatesTakesWholeWorkEfforts) {
    const QString due = plan(QDate(2026, 3, 2), QDate(2026, 3, 20));
    report(due, "A", 96, QDate(2026, 3, 5));
    const QString later = plan(QDate(2026, 3, 2), QDate(2026, 4, 20));
    report(later, "AB", 96, QDate(2026, 3, 6));

    const QString formula =
        QStringLiteral("{SWorkEffort.SchedCompDate} In ") + days(QDate(2026, 3, 1), QDate(2026, 3, 31));
    const QString trace = render(QStringLiteral("WETrace"), formula);
    for (QChar stage : {QLatin1Char('A'), QLatin1Char('B'), QLatin1Char('C'), QLatin1Char('D')}) {
        EXPECT_TRUE(trace.contains(stagetest::stage(stage, due))) << stage.toLatin1() << trace.toStdString();
        EXPECT_FALSE(trace.contains(stagetest::stage(stage, later)))
            << stage.toLatin1() << trace.toStdString();
    }
    EXPECT_TRUE(trace.contains(QStringLiteral("Grand total 4 rows"))) << trace.toStdString();

    // The monitoring takes whole work efforts by their start as well.
    const QString monitoring =
        render(QStringLiteral("WEMonitoring"), QStringLiteral("{SWorkEffort.SchedStartDate} In ") +
                                                   days(QDate(2026, 3, 2), QDate(2026, 3, 2)));
    EXPECT_TRUE(monitoring.contains(QStringLiteral("Grand total 8 rows"))) << monitoring.toStdString();
}

// "Average days = total days / rows": each customer's and the grand total's.
TEST_F(WorkEffortTotalsTest, TheDeliveryIntervalPrintsTheAverageItsHeaderPromises) {
    db().exec("INSERT INTO SPartyDetail (KD_Cust, Perusahaan) VALUES ('C1', 'PT Satu'), ('C2', 'PT Dua')");
    db().exec("INSERT INTO SOrder (OrderID, OrderDate) VALUES ('SO/1', ?)",
              {QDateTime(QDate(2026, 3, 1), QTime())});
    for (const char* po : {"PO-1", "PO-2"})
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, CorespondingPoid, Quantity) VALUES ('SO/1', "
                  "'P1', ?, 10)",
                  {po});
    int line = 0;
    auto deliver = [&](const char* cust, const char* po, int day) {
        db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, "
                  "Quantity, "
                  "TglCetak) VALUES (?, ?, ?, 'P1', 10, ?)",
                  {QStringLiteral("%1").arg(++line, 8, 10, QLatin1Char('0')), po, cust,
                   QDateTime(QDate(2026, 3, 1 + day), QTime(15, 0))});
    };
    deliver("C1", "PO-1", 2);
    deliver("C1", "PO-1", 3);
    deliver("C1", "PO-1", 5);
    deliver("C2", "PO-2", 4);
    const QString text = render(QStringLiteral("SuratJalan_RatarataStd"),
                                QStringLiteral("{SOrderDeliveryDetail.TglCetak} in ") +
                                    days(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    EXPECT_TRUE(
        text.contains(QStringLiteral("Total PT Satu 3 rows 30 10 Average days (total days / rows) 3.3")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Total PT Dua 1 rows 10 4 Average days (total days / rows) 4.0")))
        << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Grand total 4 rows 40 14 Average days (total days / rows) 3.5")))
        << text.toStdString();
}

// The returned D.O list: a long PO stands whole beside its customer, and the D.O
// counts of a day and of the list stand in one column, under "No. D.O".
TEST_F(WorkEffortTotalsTest, TheReturnedDeliveryOrdersReadWhole) {
    const QString po = QStringLiteral("AB0270/2612/0074/TAMBAHAN-02");
    db().exec("INSERT INTO SPartyDetail (KD_Cust, Perusahaan) VALUES ('AB0270', 'PT Benang Jaya')");
    for (const char* id : {"00000041", "00000042", "00000043"}) {
        db().exec(
            "INSERT INTO SOrderDeliverable (DeliverableID, CorespondingPoid, DeliveryDate) VALUES (?, ?, ?)",
            {id, po, QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
        db().exec("INSERT INTO SOrderDeliveryDetail (DeliverableID, CorespondingPoid, KD_Cust, ProductID, "
                  "Quantity, "
                  "TglCetak) VALUES (?, ?, 'AB0270', 'P1', 12, ?)",
                  {id, po, QDateTime(QDate(2026, 3, 2), QTime(9, 0))});
    }
    db().exec(
        "INSERT INTO SOrderDeliveryBack (DeliverableID, ShipDate) VALUES ('00000041', ?), ('00000042', ?), "
        "('00000043', ?)",
        {QDateTime(QDate(2026, 3, 5), QTime(8, 0)), QDateTime(QDate(2026, 3, 5), QTime(16, 0)),
         QDateTime(QDate(2026, 3, 6), QTime(8, 0))});
    report::ReportRequest r;
    r.templatePath = QStringLiteral("report/SuratJalanBack.rpt");
    r.selectionFormula =
        QStringLiteral("{SOrderDeliveryBack.ShipDate}  In ") + days(QDate(2026, 3, 1), QDate(2026, 3, 31));
    const std::shared_ptr<reports::PagedReport> rendered = engine().render(r);
    LayoutCheck check(rendered->layout());
    check.checkGeometry();
    for (int i = 0; const reports::PageOps* page = rendered->page(i); ++i)
        check.checkPage(*page);
    EXPECT_TRUE(check.faults().isEmpty()) << check.faults().join(QLatin1Char('\n')).toStdString();

    const QString text = render(QStringLiteral("SuratJalanBack"), r.selectionFormula);
    EXPECT_TRUE(text.contains(po + QStringLiteral(" AB0270 PT Benang Jaya"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2 D.O kembali tanggal 05/03/2026 2 24"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1 D.O kembali tanggal 06/03/2026 1 12"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("3 D.O kembali seluruhnya 3 36"))) << text.toStdString();
}

// A purchase order's footer totals what it ordered, received and awaits in each unit.
TEST_F(WorkEffortTotalsTest, APurchaseOrdersTotalsArePerUnit) {
    db().exec("INSERT INTO INVENT (KD_BARANG, NM_BARANG, SATUAN) VALUES ('B1', 'Dye red', 'KG'), "
              "('B2', 'Dye blue', 'KG'), ('B3', 'Carton', 'PCS')");
    db().exec("INSERT INTO Purchase (OrderID, OrderDate) VALUES ('PO-7', ?)",
              {QDateTime(QDate(2026, 3, 2), QTime())});
    db().exec("INSERT INTO PurchaseDetail (OrderID, ProductID, Quantity, Masuk, Unitprice) VALUES "
              "('PO-7', 'B1', 10, 4, 1), ('PO-7', 'B2', 5, 5, 1), ('PO-7', 'B3', 200, 0, 1), ('PO-7', 'B3', "
              "50, 50, 1)");
    const QString text =
        render(QStringLiteral("RekapPurchase2"),
               QStringLiteral("{Purchase.OrderDate} In ") + days(QDate(2026, 3, 1), QDate(2026, 3, 31)));
    EXPECT_TRUE(text.contains(QStringLiteral("Total PO PO-7 KG 15 9 6"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total PO PO-7 PCS 250 50 200"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Grand Total 4 rows"))) << text.toStdString();
}

// A row without a value of an ORDER BY key (a work effort not started, a product without
// a count) takes the same place on every engine: first going up, last going down.
TEST_F(WorkEffortTotalsTest, RowsWithoutAKeyTakeOnePlaceOnEveryEngine) {
    makeFixtureTable();
    addFixtureRow(1, QDateTime(QDate(2026, 3, 2), QTime(8, 0)), QStringLiteral("B"), 1);
    addFixtureRow(2, QDateTime(), QVariant(), 2);
    addFixtureRow(3, QDateTime(QDate(2026, 3, 1), QTime(8, 0)), QStringLiteral("A"), 3);
    addFixtureRow(4, QDateTime(), QStringLiteral("A"), 4);
    for (const auto& [order, expected] :
         {std::pair{"d, id", "row2 row4 row3 row1"}, std::pair{"t, id", "row2 row3 row4 row1"},
          std::pair{"t DESC, d DESC, id", "row1 row3 row4 row2"}}) {
        writeFile(QStringLiteral("report/Nulls.rpt"), QStringLiteral(R"({ "title": "Nulls",
  "source": { "sql": "SELECT id, d, t FROM rpt_fx", "orderBy": "%1" },
  "detail": { "height": 5, "elements": [ { "type": "text", "x": 0, "y": 0, "w": 20, "h": 5, "text": "row{id}" } ] } })")
                                                          .arg(QLatin1String(order))
                                                          .toUtf8());
        const QString text = render(QStringLiteral("Nulls"), {});
        EXPECT_EQ(text.toStdString(), expected) << order;
    }
}

} // namespace
} // namespace reportstest
