// The order of a report's lines is the same on every engine: lines without a
// value of an order key come before those with one (after them going down), and lines that agree on the
// template's first keys stand in the order of their own key.
#include "ReportFixture.h"
#include "StageFixture.h"
#include "planning/PlanningPostings.h"

#include <QFile>

namespace reportstest {
namespace {

const QDateTime kEntered(QDate(2013, 12, 2), QTime(9, 0));

class ReportOrderTest : public ReportTest {
protected:
    ReportOrderTest() {
        stagetest::addProduct(db(), QStringLiteral("P1"));
        stagetest::seedMachine(db());
    }
    QString plan(const QDate& start) {
        const QString id = stagetest::planForPo(db(), QStringLiteral("PO-1"), start, kEntered);
        // Every stage starts with it here, so that each monitor orders by it.
        db().exec("UPDATE SWorkEffort SET SchedStartDate = ? WHERE PartOfWorkEffort = ?",
                  {QDateTime(start, QTime(9, 0)), id});
        return id;
    }
    QStringList column(const QString& templ, const char* name) {
        shipTemplates({qPrintable(templ)});
        const db::Result r =
            engine().selectRows(engine().loadTemplateFor(QStringLiteral("\\report\\") + templ), {});
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, QString::fromLatin1(name)).toString();
        return out;
    }
};

// A work effort planned without a start is listed before the scheduled ones, on every engine.
TEST_F(ReportOrderTest, MonitorsListWorkWithoutAStartFirst) {
    // Planned with a start that was later taken off (the planning window refuses none).
    const QString unscheduled = plan(QDate(2013, 12, 1));
    db().exec("UPDATE SWorkEffort SET SchedStartDate = NULL WHERE COALESCE(PartOfWorkEffort, WorkEffortID) = ?",
              {unscheduled});
    const QString later = plan(QDate(2013, 12, 5));
    const QString sooner = plan(QDate(2013, 12, 3));
    struct Case {
        const char* templ;
        char stage;
    };
    for (const Case& c : {Case{"DYEING_Monitor.rpt", 'A'}, Case{"WINDING_Monitor.rpt", 'B'},
                          Case{"WINDING_Monitor_Export.rpt", 'B'}, Case{"INSPEKSI_Monitor.rpt", 'C'},
                          Case{"INSPEKSI_Monitor_LocTLB.rpt", 'C'}}) {
        SCOPED_TRACE(c.templ);
        QStringList expected;
        for (const QString& id : {unscheduled, sooner, later})
            expected << stagetest::stage(QLatin1Char(c.stage), id);
        if (QLatin1String(c.templ).contains(QLatin1String("Export"))) {
            // The export monitor lists export work: make the PO an export order's.
            db().exec("INSERT INTO SOrder (OrderID, PO) VALUES ('EXP/131201-001', 'PO-1')");
        }
        EXPECT_EQ(column(QString::fromLatin1(c.templ), "WorkEffortID"), expected);
        db().exec("DELETE FROM SOrder");
    }
    const QString pdf = QStringLiteral("monitor.pdf");
    ASSERT_TRUE(engine().runReport(pdfRequest(QStringLiteral("\\report\\DYEING_Monitor.rpt"), {}, pdf)))
        << engine().lastError().toStdString();
    const QString text = pdfText(pdfPath(pdf));
    const auto at = [&](const QString& id) { return text.indexOf(stagetest::stage(QLatin1Char('A'), id)); };
    EXPECT_GE(at(unscheduled), 0) << text.toStdString();
    EXPECT_LT(at(unscheduled), at(sooner));
    EXPECT_LT(at(sooner), at(later));
}

// Two export lines of one product ordered on one day stand in the order of their orders.
TEST_F(ReportOrderTest, TheDailyExportTotalsOrderLinesOfOneProductAndDay) {
    const QDateTime day(QDate(2013, 12, 2), QTime(9, 0));
    for (const char* id : {"EXP/131202-002", "EXP/131202-001"}) {
        db().exec("INSERT INTO SOrder (OrderID, PO, OrderDate) VALUES (?, ?, ?)",
                  {QString::fromLatin1(id), QString::fromLatin1(id).right(3), day});
        db().exec("INSERT INTO SOrderItem (OrderID, ProductID, Quantity, CorespondingPoid, Status) "
                  "VALUES (?, 'P1', 100, ?, 0)",
                  {QString::fromLatin1(id), QString::fromLatin1(id).right(3)});
    }
    EXPECT_EQ(column(QStringLiteral("SalesOrderEXPTotalHarian.rpt"), "OrderID"),
              (QStringList{QStringLiteral("EXP/131202-001"), QStringLiteral("EXP/131202-002")}));
}

// An invoice of a customer without a party row has no company name: its lines come
// before the named customers' in every list by customer, on every engine.
TEST_F(ReportOrderTest, DollarInvoicesOfACustomerWithoutAPartyRowComeFirst) {
    db().exec("INSERT INTO SPartyDetail (PersonID, KD_Cust, Perusahaan, PartyID, Status) "
              "VALUES (1, 'C01', 'PT Zeta', '8', 1)");
    const QDateTime day(QDate(2013, 12, 2), QTime(9, 0));
    db().exec("INSERT INTO SalesInvoice (NoFaktur, NoSuratJln, TglFaktur, CustID, Valuta, Total, TotalDue, Qty) "
              "VALUES ('0000001', '00000011', ?, 'X99', '2', 10, 11, 5), "
              "('0000002', '00000012', ?, 'C01', '2', 20, 22, 6)",
              {day, day});
    for (const char* templ : {"InvBulananUSD_byCustomer.rpt", "InvBulananUSD_byDateCustomer.rpt"}) {
        SCOPED_TRACE(templ);
        EXPECT_EQ(column(QString::fromLatin1(templ), "NoFaktur"),
                  (QStringList{QStringLiteral("0000001"), QStringLiteral("0000002")}));
    }
}

} // namespace
} // namespace reportstest
