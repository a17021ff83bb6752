// The work-effort lists that select by a date only one of a work effort's rows
// carries: the dyeing daily list by machine ("PC Mesin") by the day a work effort
// was entered, the sub work efforts' dyeing and the rewind list by the dyeing
// stage's own start, the late list by the work effort's scheduled completion.
// Work efforts are planned and reported through the program's own postings; each
// list is run with the formula its command sends.
#include "ReportFixture.h"
#include "StageFixture.h"
#include "mainwindow/MainCommands.h"
#include "planning/SubWorkEfforts.h"
#include "reports/MonitorModes.h"
#include "reports/ReportWindows.h"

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
        shipTemplates({"MesinDyeing.rpt", "MesinRekap.rpt", "MesinDyeingRewind_ins.rpt", "WELates.rpt",
              "DYEING_Harian.rpt", "DYEING_TotalHarian.rpt", "DYEING_Monitor.rpt"});
    }

    // A work effort of 100 cones of `product` entered on `entered`, due on `due`; its parent id.
    QString plan(const QDate& entered, const QDate& due, const QString& product = QStringLiteral("P1")) {
        planning::WorkEffortInput in = input(entered, due);
        in.productId = product;
        return planning::createWorkEffort(db(), in, {QStringLiteral("pc1"), QDateTime(entered, QTime(10, 0))})
            .workEffortId;
    }
    // A sub work effort starting on `start`: from the warehouse (all its stages open)
    // unless another mode is given.
    QString planSub(const QDate& start,
                    planning::SubWorkEffortMode mode = planning::SubWorkEffortMode::FromWarehouse) {
        planning::SubWorkEffortInput in;
        in.workEffort = input(start, start.addDays(5));
        in.mode = mode;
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

    // Each row the template selects with `formula`, as its `columns` joined by ":",
    // sorted (a recap keeps no order within its lines).
    QStringList rows(const QString& templateName, const QString& formula,
                     const QStringList& columns = {QStringLiteral("WorkEffortID"),
                                                   QStringLiteral("QtyToProduce")}) {
        const reports::Template t = engine().loadTemplateFor(QStringLiteral("\\report\\") + templateName);
        const db::Result r = engine().selectRows(t, formula);
        QStringList out;
        for (int i = 0; i < r.size(); ++i) {
            QStringList values;
            for (const QString& c : columns) {
                const QVariant v = r.at(i, int(r.columns.indexOf(c)));
                values << (v.typeId() == QMetaType::QString ? v.toString() : QString::number(v.toDouble()));
            }
            out << values.join(QLatin1Char(':'));
        }
        out.sort();
        return out;
    }
    static std::string joined(const QStringList& l) { return l.join(QLatin1Char(' ')).toStdString(); }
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

// A sub work effort from the warehouse is dyed again: its dyeing stage starts with it. One
// made from dyeing starts at winding (its lot is dyed already), one for a change of label
// is finished at every stage: neither is dyeing on any day.
TEST_F(WorkEffortListsTest, TheSubWorkEffortListsShowTheDyeingStagesStartingInThePeriod) {
    const QDate from(2026, 3, 1), to(2026, 3, 31);
    const QString sub = planSub(QDate(2026, 3, 31));
    const QString later = planSub(QDate(2026, 4, 1));
    const QString fromDyeing = planSub(QDate(2026, 3, 10), planning::SubWorkEffortMode::FromDyeing);
    const QString relabelled = planSub(QDate(2026, 3, 11), planning::SubWorkEffortMode::ChangeLabel);
    const QString whole = plan(QDate(2026, 3, 2), QDate(2026, 3, 12));
    const std::string notListed = "not " + later.toStdString() + ", " + fromDyeing.toStdString() + ", " +
                                  relabelled.toStdString() + " nor " + whole.toStdString();
    const QString subDyeing = stagetest::stage('A', sub) + QStringLiteral(":100");
    const reports::MonitorMode* mode =
        reports::secondButtonMode(QStringLiteral("DDL Sub WE"), QStringLiteral("PC Mesin"));
    ASSERT_NE(mode, nullptr);
    for (const reports::MonitorRun& run : mode->runs) {
        SCOPED_TRACE(run.templateName.toStdString());
        EXPECT_EQ(joined(rows(run.templateName, run.formula(from, to))), subDyeing.toStdString())
            << notListed;
    }
    // "Rewind Inspeksi All by Date": the dyeing stage by the same start, with the planned cones
    // the dyeing list shows for it; the one made from dyeing at winding, where it starts.
    const reports::MonitorMode* rewinds =
        reports::printModeFor(QStringLiteral("Rewind Inspeksi All by Date"), {});
    ASSERT_NE(rewinds, nullptr);
    ASSERT_EQ(rewinds->runs.size(), 1u);
    EXPECT_EQ(joined(rows(rewinds->runs[0].templateName, rewinds->runs[0].formula(from, to))),
              subDyeing.toStdString() + " " + stagetest::stage('B', fromDyeing).toStdString() + ":100");
    // The dyeing division's daily list and its outstanding monitor find it by the same start.
    const QStringList ids{QStringLiteral("WorkEffortID")};
    const reports::MonitorMode* daily =
        reports::printModeFor(QStringLiteral("Dyeing"), QStringLiteral("dyeing"));
    ASSERT_NE(daily, nullptr);
    for (const reports::MonitorRun& run : daily->runs) {
        SCOPED_TRACE(run.templateName.toStdString());
        EXPECT_EQ(joined(rows(run.templateName, run.formula(from, to), ids)),
                  stagetest::stage('A', sub).toStdString() + " " + stagetest::stage('A', whole).toStdString())
            << notListed;
    }
    EXPECT_EQ(joined(rows(
                  QStringLiteral("DYEING_Monitor.rpt"),
                  reports::formulas::outstandingLate(QStringLiteral("Outstanding Dyeing"), QDate(2026, 4, 6)),
                  ids)),
              stagetest::stage('A', sub).toStdString() + " " + stagetest::stage('A', later).toStdString() +
                  " " + stagetest::stage('A', whole).toStdString());
}

// A sub work effort's start changed in its window moves its dyeing with it: the lists of the
// month it now starts in find it, those of the month it left no longer do.
TEST_F(WorkEffortListsTest, TheSubWorkEffortListsFollowAChangedStart) {
    const QString sub = planSub(QDate(2026, 4, 1));
    planning::SubWorkEffortInput in;
    in.workEffort = input(QDate(2026, 3, 20), QDate(2026, 3, 25));
    in.workEffort.workEffortId = sub;
    in.workEffort.proposal = false;
    planning::changeSubWorkEffort(db(), in);

    const std::string dyeing = stagetest::stage('A', sub).toStdString();
    const QStringList ids{QStringLiteral("WorkEffortID")};
    const reports::MonitorMode* subLists =
        reports::secondButtonMode(QStringLiteral("DDL Sub WE"), QStringLiteral("PC Mesin"));
    const reports::MonitorMode* daily =
        reports::printModeFor(QStringLiteral("Dyeing"), QStringLiteral("dyeing"));
    ASSERT_NE(subLists, nullptr);
    ASSERT_NE(daily, nullptr);
    for (const reports::MonitorMode* mode : {subLists, daily})
        for (const reports::MonitorRun& run : mode->runs) {
            SCOPED_TRACE(run.templateName.toStdString());
            EXPECT_EQ(joined(rows(run.templateName, run.formula(QDate(2026, 3, 1), QDate(2026, 3, 31)), ids)),
                      dyeing);
            EXPECT_EQ(joined(rows(run.templateName, run.formula(QDate(2026, 4, 1), QDate(2026, 4, 30)), ids)),
                      "");
        }
}

// One line per late work effort, with the stages still open and where it waits: its planned
// and remaining cones count once in the totals, however many of its stages are open. What it
// has produced is what its last stage that worked on it put out: a cone type whose dyeing
// report passes winding over waits at inspection with its dyed cones.
TEST_F(WorkEffortListsTest, TheLateListShowsEachWorkEffortPastItsCompletionOnce) {
    const QDate today(2026, 3, 20);
    const QString late = plan(QDate(2026, 3, 1), QDate(2026, 3, 19));
    const QString dyedLate = plan(QDate(2026, 3, 1), QDate(2026, 3, 10));
    stagetest::report(db(), 'A', dyedLate, 96);
    const QString atInspection = plan(QDate(2026, 3, 1), QDate(2026, 3, 11));
    stagetest::report(db(), 'A', atInspection, 100);
    stagetest::report(db(), 'B', atInspection, 98);
    stagetest::addProduct(db(), QStringLiteral("P34"), QStringLiteral("34"));
    const QString windingSkipped = plan(QDate(2026, 3, 1), QDate(2026, 3, 12), QStringLiteral("P34"));
    stagetest::report(db(), 'A', windingSkipped, 96,
                      [](production::StageReportInput& in) { in.conId = QStringLiteral("34"); });
    ASSERT_EQ(stagetest::col(db(), QStringLiteral("SWorkEffort"), QStringLiteral("QtyProduced"),
                             stagetest::stage('B', windingSkipped))
                  .toDouble(),
              1.0)
        << "winding was passed over";
    const QString finished = plan(QDate(2026, 3, 1), QDate(2026, 3, 10));
    for (QChar stage : QStringLiteral("ABCD"))
        stagetest::report(db(), stage, finished, 100);
    const QString dueToday = plan(QDate(2026, 3, 1), today);
    const QString cancelled = plan(QDate(2026, 3, 1), QDate(2026, 3, 5));
    planning::lotOut(db(), cancelled, {QStringLiteral("pc1"), QDateTime(today, QTime(8, 0))});

    // As "Check WorkEffort Lates" sends it.
    QString formula;
    for (const core::CommandPrint& p : core::commandPrints(today))
        if (p.key == QLatin1String("MnuWELates")) formula = p.formula;
    ASSERT_EQ(formula.toStdString(), "{SWorkEffort.SchedCompDate} < Date(2026,03,20)");
    const QStringList listed =
        rows(QStringLiteral("WELates.rpt"), formula,
             {QStringLiteral("WorkEffortID"), QStringLiteral("WaitingAt"), QStringLiteral("OpenStages"),
              QStringLiteral("QtyToProduce"), QStringLiteral("QtyProduced"), QStringLiteral("Sisa")});
    QStringList expected{late + QStringLiteral(":Dyeing:A B C D:100:0:100"),
                         dyedLate + QStringLiteral(":Winding:B C D:100:96:100"),
                         atInspection + QStringLiteral(":Inspection:C D:100:98:100"),
                         windingSkipped + QStringLiteral(":Inspection:C D:100:96:100")};
    expected.sort();
    EXPECT_EQ(joined(listed), joined(expected))
        << "not " << finished.toStdString() << ", " << dueToday.toStdString() << " nor "
        << cancelled.toStdString();

    // The footer's totals as printed: each work effort's cones once, produced 0 + 96 + 98 + 96.
    ASSERT_TRUE(engine().runReport(
        pdfRequest(QStringLiteral("\\report\\WELates.rpt"), formula, QStringLiteral("lates.pdf"))))
        << engine().lastError().toStdString();
    const QString text = pdfText(pdfPath(QStringLiteral("lates.pdf")));
    const qsizetype footer = text.indexOf(QStringLiteral("Grand total"));
    ASSERT_GE(footer, 0) << text.toStdString();
    EXPECT_EQ(text.mid(footer).section(QLatin1Char('\n'), 0, 0).simplified().toStdString(),
              "Grand total 4 work efforts 400 290 400");
}

} // namespace
} // namespace reportstest
