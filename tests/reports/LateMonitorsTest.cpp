// The late monitors that their menu prints without a selection take the late work
// themselves, as the outstanding monitors' "LATE" selects it: dyeing more than 4
// days past its scheduled start, inspection more than 7 days past its start, counted
// in whole days from the day of the print (20/12/2013 here).
#include "ReportFixture.h"
#include "StageFixture.h"
#include "planning/PlanningPostings.h"

#include <QFile>

namespace reportstest {
namespace {

class LateMonitorsTest : public ReportTest {
protected:
    LateMonitorsTest() {
        stagetest::addProduct(db(), QStringLiteral("P1"));
        stagetest::seedMachine(db());
    }
    // A work effort whose stages were scheduled to start and started on `start`.
    QString plan(const QDateTime& start) {
        const QString id = stagetest::planForPo(db(), QStringLiteral("PO-1"), start.date(), start);
        db().exec("UPDATE SWorkEffort SET SchedStartDate = ?, Startdate = ? WHERE PartOfWorkEffort = ?",
                  {start, start, id});
        return id;
    }
    QStringList listed(const char* templ) {
        const QString name = QString::fromLatin1(templ);
        shipTemplates({templ});
        const db::Result r =
            engine().selectRows(engine().loadTemplateFor(QStringLiteral("\\report\\") + name), {});
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.value(i, QStringLiteral("WorkEffortID")).toString();
        out.sort();
        return out;
    }
};

TEST_F(LateMonitorsTest, TheLateMonitorsListTheWorkPastItsDays) {
    const QString fiveDays = plan(QDateTime(QDate(2013, 12, 15), QTime(23, 0)));
    const QString fourDays = plan(QDateTime(QDate(2013, 12, 16), QTime(0, 0)));
    const QString eightDays = plan(QDateTime(QDate(2013, 12, 12), QTime(23, 0)));
    const QString sevenDays = plan(QDateTime(QDate(2013, 12, 13), QTime(0, 0)));
    const auto stages = [](QChar letter, QStringList ids) {
        for (QString& id : ids)
            id = stagetest::stage(letter, id);
        ids.sort();
        return ids;
    };
    const QStringList lateDyeing = stages(QLatin1Char('A'), {fiveDays, eightDays, sevenDays});
    const QStringList lateInspection = stages(QLatin1Char('C'), {eightDays});
    EXPECT_EQ(listed("Dyeing_Monitor_LocTLB.rpt"), lateDyeing) << "not " << fourDays.toStdString();
    EXPECT_EQ(listed("DYEING_Monitor_RekTLB.rpt"), lateDyeing);
    EXPECT_EQ(listed("INSPEKSI_Monitor_LocTLB.rpt"), lateInspection) << "not " << sevenDays.toStdString();
    EXPECT_EQ(listed("INSPEKSI_Monitor_RekTLB.rpt"), lateInspection);
    // Export work is late the same way.
    db().exec("INSERT INTO SOrder (OrderID, PO) VALUES ('EXP/131201-001', 'PO-1')");
    EXPECT_EQ(listed("DYEING_Monitor_ExTLB.rpt"), lateDyeing);
    EXPECT_EQ(listed("INSPEKSI_Monitor_ExpTLB.rpt"), lateInspection);
    EXPECT_TRUE(listed("Dyeing_Monitor_LocTLB.rpt").isEmpty());
}

} // namespace
} // namespace reportstest
