// The work-effort lists that select by a date only the parent row carries: the
// dyeing daily list by machine ("PC Mesin") by the day a work effort was entered,
// its sub work efforts and the rewind list by their scheduled start, the late list
// by the scheduled completion. Work efforts are planned and reported through the
// program's own postings; each list is run with the formula its command sends.
#include "ReportFixture.h"
#include "StageFixture.h"
#include "planning/SubWorkEfforts.h"
#include "reports/MonitorModes.h"

#include <QDir>
#include <QFile>

namespace reportstest {
namespace {

using stagetest::kMachine;

class WorkEffortListsTest : public ReportTest {
protected:
    WorkEffortListsTest() {
        stagetest::addProduct(db(), QStringLiteral("P1"));
        stagetest::seedMachine(db());
        QDir().mkpath(programDir() + QStringLiteral("/report"));
        for (const char* name :
             {"MesinDyeing.rpt", "MesinRekap.rpt", "MesinDyeingRewind_ins.rpt", "WELates.rpt"})
            QFile::copy(QStringLiteral(RUROZI_SOURCE_DIR "/report/") + QLatin1String(name),
                        programDir() + QStringLiteral("/report/") + QLatin1String(name));
    }

    // A work effort of 100 cones entered on `entered`, due on `due`; its parent id.
    QString plan(const QDate& entered, const QDate& due) {
        return planning::createWorkEffort(db(), input(entered, due),
                                          {QStringLiteral("pc1"), QDateTime(entered, QTime(10, 0))})
            .workEffortId;
    }
    // A sub work effort from the warehouse (all its stages open), starting on `start`.
    QString planSub(const QDate& start) {
        planning::SubWorkEffortInput in;
        in.workEffort = input(start, start.addDays(5));
        return planning::createSubWorkEffort(db(), in,
                                             {QStringLiteral("pc1"), QDateTime(start, QTime(10, 0))})
            .workEffortId;
    }
    static planning::WorkEffortInput input(const QDate& entered, const QDate& due) {
        planning::WorkEffortInput in;
        in.workEffortId = QStringLiteral("W00001");
        in.proposal = true;
        in.productId = QStringLiteral("P1");
        in.machine = kMachine;
        in.cones = 100;
        in.cheeses = 25;
        in.schedStart = entered;
        in.schedComp = due;
        return in;
    }

    // The WorkEffortID of each row the template selects with `formula`, with the cones it
    // shows, sorted (a recap keeps no order within its lines).
    QStringList rows(const QString& templateName, const QString& formula) {
        const reports::Template t = engine().loadTemplateFor(QStringLiteral("\\report\\") + templateName);
        const db::Result r = engine().selectRows(t, formula);
        const int id = int(r.columns.indexOf(QStringLiteral("WorkEffortID")));
        const int cones = int(r.columns.indexOf(QStringLiteral("QtyToProduce")));
        QStringList out;
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, id).toString() + QLatin1Char(':') + QString::number(r.at(i, cones).toDouble());
        out.sort();
        return out;
    }
};

TEST_F(WorkEffortListsTest, PcMesinListsTheDyeingStagesOfTheWorkEffortsEnteredInThePeriod) {
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QString entered = plan(QDate(2026, 3, 31), QDate(2026, 4, 10));
    const QString before = plan(QDate(2026, 2, 28), QDate(2026, 3, 10));
    const QString after = plan(QDate(2026, 4, 1), QDate(2026, 4, 12));
    // Reported at dyeing: still listed by its entry.
    const QString dyed = plan(QDate(2026, 3, 1), QDate(2026, 3, 12));
    stagetest::report(db(), 'A', dyed, 96, [](production::StageReportInput& in) {
        in.now = QDateTime(QDate(2026, 3, 5), QTime(8, 0));
    });
    const reports::MonitorMode* mode =
        reports::printModeFor(QStringLiteral("PC Mesin"), QStringLiteral("PC"));
    ASSERT_NE(mode, nullptr);
    ASSERT_EQ(mode->runs.size(), 2u);
    for (const reports::MonitorRun& run : mode->runs) {
        SCOPED_TRACE(run.templateName.toStdString());
        const QStringList listed = rows(run.templateName, run.formula(from, to));
        EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(),
                  (QStringList{stagetest::stage('A', entered) + QStringLiteral(":100"),
                               stagetest::stage('A', dyed) + QStringLiteral(":100")})
                      .join(QLatin1Char(' '))
                      .toStdString())
            << "not " << before.toStdString() << " nor " << after.toStdString();
    }
}

// A sub work effort's stages are made without a start: its dyeing stage starts when the
// sub work effort does.
TEST_F(WorkEffortListsTest, TheSubWorkEffortListsShowTheDyeingStagesStartingInThePeriod) {
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QString sub = planSub(QDate(2026, 3, 31));
    const QString later = planSub(QDate(2026, 4, 1));
    const QString whole = plan(QDate(2026, 3, 2), QDate(2026, 3, 12));
    const reports::MonitorMode* mode =
        reports::secondButtonMode(QStringLiteral("DDL Sub WE"), QStringLiteral("PC Mesin"));
    ASSERT_NE(mode, nullptr);
    for (const reports::MonitorRun& run : mode->runs) {
        SCOPED_TRACE(run.templateName.toStdString());
        EXPECT_EQ(rows(run.templateName, run.formula(from, to)).join(QLatin1Char(' ')).toStdString(),
                  (stagetest::stage('A', sub) + QStringLiteral(":100")).toStdString())
            << "not " << later.toStdString() << " nor " << whole.toStdString();
    }
    // "Rewind Inspeksi All by Date": the dyeing stage by the same start, the later stages once
    // they are handed on.
    const reports::MonitorMode* rewinds =
        reports::printModeFor(QStringLiteral("Rewind Inspeksi All by Date"), {});
    ASSERT_NE(rewinds, nullptr);
    ASSERT_EQ(rewinds->runs.size(), 1u);
    EXPECT_EQ(rows(rewinds->runs[0].templateName, rewinds->runs[0].formula(from, to))
                  .join(QLatin1Char(' '))
                  .toStdString(),
              (stagetest::stage('A', sub) + QStringLiteral(":0")).toStdString());
}

TEST_F(WorkEffortListsTest, TheLateListShowsTheOpenStagesOfTheWorkEffortsPastTheirCompletion) {
    const QDate today(2026, 3, 20);
    const QString late = plan(QDate(2026, 3, 1), QDate(2026, 3, 19));
    const QString dyedLate = plan(QDate(2026, 3, 1), QDate(2026, 3, 10));
    stagetest::report(db(), 'A', dyedLate, 100);
    const QString finished = plan(QDate(2026, 3, 1), QDate(2026, 3, 10));
    for (QChar stage : QStringLiteral("ABCD"))
        stagetest::report(db(), stage, finished, 100);
    const QString dueToday = plan(QDate(2026, 3, 1), today);
    const QString cancelled = plan(QDate(2026, 3, 1), QDate(2026, 3, 5));
    planning::lotOut(db(), cancelled, {QStringLiteral("pc1"), QDateTime(today, QTime(8, 0))});

    // As "Check WorkEffort Lates" sends it.
    const QStringList listed =
        rows(QStringLiteral("WELates.rpt"), QStringLiteral("{SWorkEffort.SchedCompDate} < Date(") +
                                                report::FormulaDate(today) + QLatin1Char(')'));
    QStringList expected;
    for (QChar stage : QStringLiteral("BCD"))
        expected << stagetest::stage(stage, dyedLate) + QStringLiteral(":100");
    for (QChar stage : QStringLiteral("ABCD"))
        expected << stagetest::stage(stage, late) + QStringLiteral(":100");
    expected.sort();
    EXPECT_EQ(listed.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString())
        << "not " << finished.toStdString() << ", " << dueToday.toStdString() << " nor "
        << cancelled.toStdString();
}

} // namespace
} // namespace reportstest
