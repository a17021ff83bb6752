// The rules of dyeing inspection on lots planned as production control plans
// them: the material request and its processes, the intake gate, the intake
// posting, the return of a lot and the defect recording.
#include "AtOnce.h"
#include "Consistent.h"
#include "DesktopLanguage.h"
#include "DyeingFixture.h"
#include "TestDb.h"
#include "db/Money.h"
#include "dyeinginspection/LotIds.h"
#include "production/StageRules.h"
#include "util/Numbers.h"

using namespace dyeingtest;
using namespace dyeing;
using testsupport::TestDb;

namespace {

// Each test gets its own database with the master rows and one planned lot. The database is a
// member initialiser, so it exists before the constructor body seeds it.
class DyeingRules : public ::testing::Test {
protected:
    DyeingRules() {
        seedMasters(d());
        parent = plan(d());
    }
    db::Database& d() { return t->db(); }
    // Runs f and hands back the refusal it throws, so a test can compare text, title or icon. If f
    // goes through, the test is marked failed and an empty refusal returned; an exception of
    // another type is not caught here.
    template <class F> Refusal refusalOf(F f) {
        try {
            f();
        } catch (const Refused& r) {
            return r.refusal();
        }
        ADD_FAILURE() << "not refused";
        return {};
    }
    // Other connections reach it: two clerks' intakes at the same moment.
    std::unique_ptr<TestDb> t = TestDb::shareable();
    // The id planning gave the lot; stage ids are made from its last five digits.
    QString parent;
};

// Walks one stage from its request to the printed day. The process number is not passed in: the
// posting takes the next free one and returns it.
TEST_F(DyeingRules, OneRequestPerStageAndFourProcessesInOrder) {
    const QString a = stage('A', parent);
    // Typed in lower case with blanks: kept trimmed and upper-case.
    postRequest(d(), QStringLiteral(" ") + a.toLower() + QStringLiteral(" "), kNow);
    const auto r =
        d().query(QStringLiteral("SELECT WorkEffortID, PartOfWorkEffort, Tanggal, Jam, Status FROM "
                                 "DyeingMaterial"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), a);
    // The lot's own id is stored beside the stage id, although only the stage id was typed.
    EXPECT_EQ(r.at(0, 1).toString(), parent);
    EXPECT_EQ(r.at(0, 2).toDateTime().date(), kNow.date());
    EXPECT_EQ(r.at(0, 3).toDateTime().time(), kNow.time());
    EXPECT_EQ(r.at(0, 4).toInt(), 0);

    // Tried at 14:31, but the text quotes 14:30:00, the moment of the request already stored.
    const Refusal twice = refusalOf([&] { postRequest(d(), a, kNow.addSecs(60)); });
    EXPECT_EQ(twice.text,
              "This WE already been request of MATERIAL !!!\r\n10/03/2026 14:30:00\r\n \r\nSorry, "
              "System can not process this WE");
    EXPECT_EQ(twice.title, "Attention !");

    // Before each posting the stored row must already announce the number the posting will return.
    // The processes fall at 14:40, 14:50, 15:00 and 15:10.
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(findRequest(d(), a)->nextProcess(), n);
        EXPECT_EQ(postProcess(d(), a, kNow.addSecs(n * 600)), n);
    }
    // Zero means no process is left, not that none was recorded.
    EXPECT_EQ(findRequest(d(), a)->nextProcess(), 0);
    // The third process was posted at 3 * 600 = 1800 seconds after 14:30, so its own date column
    // holds 15:00.
    EXPECT_EQ(col(d(), "DyeingMaterial", "DyProsesDate3", a).toDateTime(), kNow.addSecs(1800));
    const Refusal fifth = refusalOf([&] { postProcess(d(), a, kNow); });
    EXPECT_EQ(fifth.text, "All four dyeing processes of " + a + " are already recorded.");

    // The result is the number of requests newly marked, so a second run over the same day finds
    // none.
    EXPECT_EQ(markDayPrinted(d(), kNow.date()), 1);
    EXPECT_EQ(markDayPrinted(d(), kNow.date()), 0) << "printed once";
}

// Separates the reasons an id can fail: a wrong letter, a malformed number, and a well-formed id
// with no lot behind it.
TEST_F(DyeingRules, RequestsOfIdsThatAreNoDyeingStageAreRefused) {
    struct Case {
        const char* id;
        const char* text;
    };
    // A000011 is read as A00011 and A09999 is already in form; neither lot is planned, so both end
    // in the same text. A0001X fails earlier, on its form.
    for (const Case& c :
         {Case{"B00001", "WE Dyeing started using the letter A "},
          // Seven characters name the stage of their last five digits, here one not planned.
          Case{"A000011", "Data Not Found"},
          Case{"A0001X", "A dyeing work effort is the letter A and the five digits of its lot, not A0001X."},
          Case{"A09999", "Data Not Found"}}) {
        EXPECT_EQ(refusalOf([&] { postRequest(d(), QString::fromLatin1(c.id), kNow); }).text, c.text) << c.id;
    }
    // None of the refused ids may leave a row behind.
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM DyeingMaterial"), 0);
    // The stage itself exists here; what is missing is its request.
    EXPECT_EQ(refusalOf([&] { postProcess(d(), stage('A', parent), kNow); }).text, neverRequested().text);
}

// The gate of the intake window, one row per reason.
TEST_F(DyeingRules, IntakeGate) {
    // Four lots stand at different points: requested only, untouched, dyed, and dyed with two
    // intakes. All are prepared before the table below, which then only reads.
    const QString other = plan(d()); // requested, never processed
    postRequest(d(), stage('A', other), kNow);
    const QString bare = plan(d()); // no request
    const QString twice = plan(d());
    dye(d(), parent);
    dye(d(), twice);
    // The two intakes are at 12:30 and 13:30, so the later one gives the 01:30:00 PM in the text
    // expected below.
    postIntake(d(), intakeOf(d(), twice, "ANI", kNow.addSecs(-7200)));
    postIntake(d(), intakeOf(d(), twice, "BUDI", kNow.addSecs(-3600)));
    using K = IntakeGateResult::Kind;
    struct Case {
        const char* what;
        QString id;
        const char* level;
        K kind;
        QString text;
    };
    const Case cases[] = {
        {"short", "A0000", "2", K::Short, {}},
        {"parent: no assignment to party 2", parent, "2", K::Refused, kDataNotFound},
        {"winding stage", stage('B', parent), "2", K::Refused, kDataNotFound},
        {"administrator: nothing is assigned to party 0", stage('A', parent), "0", K::Refused, kDataNotFound},
        {"no material request", stage('A', bare), "2", K::Refused, kNoMaterial},
        {"no dyeing process", stage('A', other), "2", K::Refused, kNoProcess},
        {"admitted", stage('A', parent), "2", K::Admitted, {}},
        {"admitted in another letter case", stage('A', parent).toLower(), "2", K::Admitted, {}},
        {"taken in before", stage('A', twice), "2", K::Admitted, {}},
    };
    for (const Case& c : cases) {
        const IntakeGateResult g = intakeGate(d(), c.id, QString::fromLatin1(c.level));
        EXPECT_EQ(g.kind, c.kind) << c.what;
        EXPECT_EQ(g.refusal.text, c.text) << c.what;
        // A stage is checked only on admission. The id typed in lower case must come back in upper
        // case.
        if (g.kind == K::Admitted) {
            EXPECT_EQ(g.stage.workEffortId, c.id.toUpper()) << c.what;
        }
    }
    // The table compares texts only, so the icon of the missing request is checked by itself.
    EXPECT_EQ(intakeGate(d(), stage('A', bare), "2").refusal.icon, Refusal::Icon::Critical);
    // Admission alone does not tell whether the lot was taken in before; an empty `before` does.
    EXPECT_FALSE(intakeGate(d(), stage('A', parent), "2").before);
    const auto before = intakeGate(d(), stage('A', twice), "2").before;
    // The lines below dereference it, so the test has to stop here when it is empty.
    ASSERT_TRUE(before);
    EXPECT_EQ(before->inspector, "BUDI") << "the latest intake";
    EXPECT_EQ(
        earlierIntakeText(stage('A', twice), *before),
        "WE  " + stage('A', twice) +
            " already been input.\r\nLast on :\r\n\r\nDate : 10/Mar/2026  01:30:00 PM\r\nName     : BUDI");
    // The month in the desktop's language; AM and PM as written.
    const testsupport::DesktopLanguage indonesian(testsupport::kIndonesian);
    IntakeRow december = *before;
    // December is used because its short name differs between the languages, Des against Dec,
    // while March is Mar in both. The hour 9 also shows the leading zero and the AM.
    december.when = QDateTime(QDate(2026, 12, 16), QTime(9, 5));
    EXPECT_TRUE(
        earlierIntakeText(stage('A', twice), december).contains("Date : 16/Des/2026  09:05:00 AM\r\n"))
        << earlierIntakeText(stage('A', twice), december).toStdString();
}

// Follows one intake into both places it writes: a new row in the intake log and an update of the
// dyeing stage's work effort. The other rows of the lot must stay as they were.
TEST_F(DyeingRules, AnIntakeAddsOneRowAndFinishesOnlyTheDyeingStage) {
    // A lot the dyeing division reported and inspection sent back: open again from dyeing on.
    dye(d(), parent);
    // The report needs a dyed lot, and the return has to follow the report, because it is the
    // return that opens the stage again.
    reportDyeing(d(), parent);
    postLotReturn(d(), parent, kNow.date(), kNow);
    const QString a = stage('A', parent);
    // Winding is blocked at this point; the same gate is asked again after the intake, to show
    // that the intake is what lets it through.
    EXPECT_EQ(production::stageGate(d(), stage('B', parent), "3").refusal.text, production::kNotOnDyeing);
    // Sorted by id, so that the rows of two calls can be compared by index. COALESCE makes a null
    // Finish count as not finished.
    auto finishes = [&] {
        return d().query(
            QStringLiteral("SELECT WorkEffortID, COALESCE(Finish, 0), SchedCompDate FROM SWorkEffort "
                           "ORDER BY WorkEffortID"));
    };
    const auto before = finishes();

    IntakeInput in = intakeOf(d(), parent, "ANI");
    // Two B-class figures are set apart on purpose: this 5 goes to the intake row, while the stage
    // B-class of 3 goes to the work effort. Both columns are called BClassQty.
    in.bClassQty = QStringLiteral("5"); // no code chosen
    in.wasteQty = QStringLiteral("0");
    in.wasteCode = QStringLiteral("WD01"); // a code without a quantity is not written
    in.stageBClass = QStringLiteral("3");
    in.specialTerms = QStringLiteral("Navy 996");
    in.dollars = QStringLiteral("12.5");
    const qint64 id = postIntake(d(), in);
    const auto r = d().query(QStringLiteral("SELECT * FROM Lapinsdye"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.value(0, "ID").toLongLong(), id);
    EXPECT_EQ(r.value(0, "PartOfWorkEffort").toString(), parent);
    EXPECT_EQ(r.value(0, "ProductID").toString(), kProduct);
    EXPECT_EQ(r.value(0, "Keterangan").toString(), "ANI");
    // TglMasuk keeps only the day, at midnight; the full moment of 14:30 is in TglMasukNow.
    EXPECT_EQ(r.value(0, "TglMasuk").toDateTime(), QDateTime(kNow.date(), QTime(0, 0)));
    EXPECT_EQ(r.value(0, "TglMasukNow").toDateTime(), kNow);
    EXPECT_EQ(r.value(0, "BClassQty").toDouble(), 5.0);
    // A quantity without a code keeps the quantity and stores an empty code. In the reverse case,
    // a code with quantity 0, both waste columns are null.
    EXPECT_EQ(r.value(0, "KodeBClass").toString(), "");
    EXPECT_TRUE(r.value(0, "WasteQty").isNull());
    EXPECT_TRUE(r.value(0, "KodeWaste").isNull());

    const auto after = finishes();
    // The loop reads both snapshots by the same index, so they must have equal length.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        const bool dyeing = after.at(i, 0).toString() == a;
        // The dyeing stage must be finished, each other row must show the Finish it had before.
        EXPECT_EQ(after.at(i, 1).toInt(), dyeing ? 1 : before.at(i, 1).toInt())
            << after.at(i, 0).toString().toStdString();
        if (!dyeing) {
            EXPECT_EQ(after.at(i, 2), before.at(i, 2));
        }
    }
    // The intake overwrites the planned completion with its own moment, time of day included.
    EXPECT_EQ(col(d(), "SWorkEffort", "SchedCompDate", a).toDateTime(), kNow);
    EXPECT_EQ(col(d(), "SWorkEffort", "BClassQty", a).toDouble(), 3.0);
    EXPECT_EQ(col(d(), "SWorkEffort", "SpecialTerms", a).toString(), "Navy 996");
    EXPECT_EQ(col(d(), "SWorkEffort", "TTLDollarsAllowed", a).toDouble(), 12.5);
    EXPECT_EQ(production::stageGate(d(), stage('B', parent), "3").kind,
              production::GateResult::Kind::Admitted)
        << "the intake finished dyeing: winding may report the lot";

    // Taken in again later: a further row; an empty stage B-class leaves the stored one.
    IntakeInput again = intakeOf(d(), parent, "BUDI", kNow.addSecs(60));
    again.stageBClass.clear();
    postIntake(d(), again);
    // A finished stage can still be taken in again, and the log gains a row instead of replacing
    // the first.
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM Lapinsdye"), 2);
    EXPECT_EQ(col(d(), "SWorkEffort", "BClassQty", a).toDouble(), 3.0);
    EXPECT_EQ(latestIntake(d(), parent)->inspector, "BUDI");
}

// Each case spoils one field of an input that is otherwise complete, so the refusal can be traced
// to that field. The counts at the end show that a refused posting leaves neither a log row nor a
// finished stage.
TEST_F(DyeingRules, AnIntakeIsRefusedWholeOnBadInput) {
    dye(d(), parent);
    struct Case {
        const char* what;
        std::function<void(IntakeInput&)> edit;
        QString text;
    };
    // 1.5E+20 reads as a number but exceeds the range, so it gets a range text instead of the
    // not-a-number text. Hours follow the quantity rule and dollars the money rule, hence the two
    // sources of the expected wording.
    const Case cases[] = {
        {"no product", [](IntakeInput& i) { i.productId.clear(); }, kMustFill},
        {"no inspector", [](IntakeInput& i) { i.inspector.clear(); }, kNameMissing},
        {"B-class not a number", [](IntakeInput& i) { i.bClassQty = "5x"; },
         "BClass Qty must be a number of 0 or more."},
        {"negative waste", [](IntakeInput& i) { i.wasteQty = "-1"; },
         "Waste Qty must be a number of 0 or more."},
        {"stage B-class not a number", [](IntakeInput& i) { i.stageBClass = "abc"; },
         "BClass Qty(Cones) must be a number of 0 or more."},
        {"id no longer admitted", [](IntakeInput& i) { i.workEffortId = "A99999"; }, kDataNotFound},
        {"hours with a comma", [](IntakeInput& i) { i.hours = " 12,5 "; },
         "TTL Hours Allowed must be a number: the decimal point is \".\" and a figure has no group "
         "separators "
         "(12.5, 1500)."},
        {"hours not wholly a number", [](IntakeInput& i) { i.hours = "12 jam"; },
         "TTL Hours Allowed must be a number."},
        {"hours past the range", [](IntakeInput& i) { i.hours = "1.5E+20"; },
         "TTL Hours Allowed: " + util::quantityRefusal("1.5E+20", {})},
        {"dollars past the range", [](IntakeInput& i) { i.dollars = "1.5E+20"; },
         "TTL Dollars Allowed: " + db::Money::outOfRange("The amount \"1.5E+20\"")},
        {"dollars no figure", [](IntakeInput& i) { i.dollars = "NaN"; },
         "TTL Dollars Allowed must be a number."},
    };
    for (const Case& c : cases) {
        // A fresh input per case keeps one edit from leaking into the next.
        IntakeInput in = intakeOf(d(), parent, "ANI");
        c.edit(in);
        EXPECT_EQ(refusalOf([&] { postIntake(d(), in); }).text, c.text) << c.what;
    }
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM Lapinsdye"), 0);
    // Counted over the whole table: no work effort at all may be finished.
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM SWorkEffort WHERE Finish = 1"), 0);
}

// Both clerks' windows admitted the lot, neither showing an intake; both save at once.
TEST_F(DyeingRules, TwoClerksTakingOneLotInAtOnceOneWins) {
    dye(d(), parent);
    // Both inputs must be built before either is posted. Each then carries 0 as the intake it saw,
    // which is what makes the losing posting recognisable as out of date.
    const IntakeInput first = intakeOf(d(), parent, "ANI");
    const IntakeInput second = intakeOf(d(), parent, "BUDI", kNow.addSecs(5));
    Refusal told;
    // Each clerk posts over a separate connection. The expectations below rely on the first
    // posting winning; the refusal of the second is kept in `told` for checking afterwards.
    testsupport::postAtOnce(
        *t, [&](db::Database& a) { postIntake(a, first); },
        [&](db::Database& b) { told = refusalOf([&] { postIntake(b, second); }); });
    EXPECT_EQ(told.text, QStringLiteral("Work effort %1 was taken in by another user meanwhile; nothing was "
                                        "saved.")
                             .arg(stage('A', parent)));
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM Lapinsdye"), 1);
    EXPECT_EQ(latestIntake(d(), parent)->inspector, "ANI");
    testsupport::expectConsistent(d());

    // Looked up again, the window shows ANI's intake; taken in again knowingly, it is saved.
    postIntake(d(), intakeOf(d(), parent, "BUDI", kNow.addSecs(60)));
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM Lapinsdye"), 2);
    testsupport::expectConsistent(d());
}

// Gives two lots the same reports, hand-over and intake and returns only one of them. The
// neighbour proves that the return goes by the five digits and does not reach further.
TEST_F(DyeingRules, AReturnReopensTheFiveRowsOfTheLotOnly) {
    const QString neighbour = plan(d());
    for (const QString& w : {parent, neighbour}) {
        dye(d(), w);
        postIntake(d(), intakeOf(d(), w, "ANI"));
        for (QChar l : QStringLiteral("AB"))
            d().exec(QStringLiteral("INSERT INTO WEForReportDiv (WorkEffortID) VALUES (?)"), {stage(l, w)});
        // One hand-over per lot, against two division reports, so the counts of the return cannot
        // be mistaken for each other.
        d().exec(QStringLiteral("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES (?, ?)"),
                 {stage('A', w), kNow});
        // The lot's own row is finished too, so the loop below can see the return reset it along
        // with the stages.
        d().exec(QStringLiteral("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = ?"), {w});
    }
    recordDefect(d(), {stage('A', parent), "Belang", "4", kNow});
    // Asked with the id of stage C, since any stage stands for its lot. This local hides the
    // plan() helper for the rest of the test, so further lots have to be planned above it.
    const LotReturn plan = planLotReturn(d(), stage('C', parent));
    // The five are the lot's own row and its stages, all ending in the same five digits.
    EXPECT_EQ(plan.workEfforts, 5);
    EXPECT_EQ(plan.reports, 2);
    EXPECT_EQ(plan.handOvers, 1);

    // The chosen date, 9 March, differs from the posting moment on 10 March, so the check of
    // MasalahDate tells which of them was stored.
    const LotReturn done =
        postLotReturn(d(), QStringLiteral(" ") + stage('C', parent) + " ", QDate(2026, 3, 9), kNow);
    EXPECT_EQ(done.workEfforts, 5);
    const auto rows =
        d().query(QStringLiteral("SELECT WorkEffortID, Name, Finish, MasalahDate FROM SWorkEffort "
                                 "WHERE WorkEffortID LIKE ?"),
                  {"%" + parent.right(5)});
    // The loop below reads five rows by index and needs exactly that many.
    ASSERT_EQ(rows.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(rows.at(i, 1).toString(), "Masalah");
        EXPECT_EQ(rows.at(i, 2).toInt(), 0);
        EXPECT_EQ(rows.at(i, 3).toDateTime().date(), QDate(2026, 3, 9));
    }
    EXPECT_EQ(
        count(d(), "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID LIKE ?", {"%" + parent.right(5)}),
        0);
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM SWorkEffortFinish WHERE WorkEffortID LIKE ?",
                    {"%" + parent.right(5)}),
              0);
    // What stays: the lot's intake, defect and request; the neighbour lot as it was.
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM Lapinsdye WHERE PartOfWorkEffort = ?", {parent}), 1);
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM DyeInsMasalah"), 1);
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM DyeingMaterial WHERE PartOfWorkEffort = ?", {parent}), 1);
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM SWorkEffort WHERE Name = 'Masalah' AND WorkEffortID LIKE ?",
                    {"%" + neighbour.right(5)}),
              0);
    // Four report rows and two hand-overs were inserted; the two and the one left belong to the
    // neighbour.
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM WEForReportDiv"), 2);
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM SWorkEffortFinish"), 1);
    // Its dyeing stage is admitted again, and the next intake adds a row.
    postIntake(d(), intakeOf(d(), parent, "BUDI", kNow.addSecs(60)));
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM Lapinsdye WHERE PartOfWorkEffort = ?", {parent}), 2);

    // A tail that is not five digits would take many lots: refused before anything is read.
    for (const char* id : {"A0012", "A001%", "0012", ""})
        EXPECT_FALSE(
            refusalOf([&] { postLotReturn(d(), QString::fromLatin1(id), kNow.date(), kNow); }).text.isEmpty())
            << id;
    // Well formed, so it passes the check of the digits and is refused because no such lot exists.
    EXPECT_EQ(refusalOf([&] { postLotReturn(d(), "A99999", kNow.date(), kNow); }).text, kDataNotFound);
}

// A finding goes to two places: each one adds a row to the log, while the latest intake keeps a
// single value per kind, which a later finding replaces.
TEST_F(DyeingRules, DefectsGoToTheLogAndTheLatestIntake) {
    dye(d(), parent);
    // Before the lot is taken in the finding is logged, and no intake takes its value.
    const auto early = recordDefect(d(), {stage('A', parent), "Belang", "12", kNow});
    // Zero stands for no intake having taken the value; the finding itself is still saved.
    EXPECT_EQ(early.intakeId, 0);
    EXPECT_EQ(early.productId, kProduct);
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM DyeInsMasalah WHERE WorkEffortID = ? AND Qty = 12", {parent}),
              1);
    // Cleared so that the log checks below count only the three findings made after the intakes.
    d().exec("DELETE FROM DyeInsMasalah");

    const qint64 first = postIntake(d(), intakeOf(d(), parent, "ANI", kNow.addSecs(-60)));
    const qint64 latest = postIntake(d(), intakeOf(d(), parent, "BUDI"));
    // Stage D is given, yet the log row checked below carries the lot's id: any stage leads to the
    // same lot.
    const auto found = recordDefect(d(), {stage('D', parent), "Belang", "12", kNow.addSecs(10)});
    EXPECT_EQ(found.intakeId, latest);
    EXPECT_EQ(found.productId, kProduct);
    // The lot's own id works as well as a stage id, and blanks around the figure are dropped.
    recordDefect(d(), {parent, "Belang", " 5 ", kNow.addSecs(20)});
    // Fastness takes OK or NO instead of a figure. The intake keeps the word, while the log's
    // numeric Qty gets 0.
    recordDefect(d(), {stage('A', parent), "Fastness", "NO", kNow.addSecs(30)});
    // The findings are 10, 20 and 30 seconds after the base time, so sorting by time gives them in
    // the order posted.
    const auto log =
        d().query(QStringLiteral("SELECT WorkEffortID, Tanggal, Qty, Description, ProductID FROM "
                                 "DyeInsMasalah ORDER BY Tanggal"));
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log.at(0, 0).toString(), parent);
    EXPECT_EQ(log.at(0, 1).toDateTime(), kNow.addSecs(10));
    EXPECT_EQ(log.at(0, 2).toDouble(), 12.0);
    EXPECT_EQ(log.at(0, 3).toString(), "Belang");
    EXPECT_EQ(log.at(0, 4).toString(), kProduct);
    EXPECT_EQ(log.at(1, 2).toDouble(), 5.0);
    EXPECT_EQ(log.at(2, 2).toDouble(), 0.0) << "OK and NO count 0";
    // The second Belang finding replaces the first: 5, not the sum of 12 and 5.
    EXPECT_EQ(col(d(), "Lapinsdye", "Belang", QString::number(latest), "ID").toDouble(), 5.0)
        << "the latest value";
    EXPECT_EQ(col(d(), "Lapinsdye", "Fastness", QString::number(latest), "ID").toString(), "NO");
    EXPECT_TRUE(col(d(), "Lapinsdye", "Belang", QString::number(first), "ID").isNull())
        << "the earlier intake";

    // Only the twelve kinds with a value of their sort.
    struct Case {
        const char* kind;
        const char* value;
    };
    // Kinds and words must match in letter case, so both belang and ok are refused. Cek Dalam CH
    // is refused with a figure, and the measured kinds with empty, partly numeric or negative
    // text.
    for (const Case& c : {Case{"              -  -    Choose    -  -", "3"}, Case{"belang", "3"},
                          Case{"Belang", ""}, Case{"Belang", "12 cones"}, Case{"Tension", "-2"},
                          Case{"Cek Dalam CH", "3"}, Case{"Fastness", "ok"}})
        EXPECT_FALSE(refusalOf([&] {
                         recordDefect(d(), {stage('A', parent), QString::fromLatin1(c.kind),
                                            QString::fromLatin1(c.value), kNow});
                     }).text.isEmpty())
            << c.kind << " " << c.value;
    EXPECT_EQ(refusalOf([&] { recordDefect(d(), {"", "Belang", "1", kNow}); }).text, kMustFill);
    // Still the three rows from above, so none of the refused findings reached the log.
    EXPECT_EQ(count(d(), "SELECT COUNT(*) FROM DyeInsMasalah"), 3);
    EXPECT_EQ(defectKindNames().size(), 12);
}

// The two rows are identical, id and date alike, so a delete by their values alone would take
// both. Each call must remove exactly one, and the call that finds none returns false.
TEST_F(DyeingRules, TakingBackAHandOverDeletesOneRow) {
    const QString a = stage('A', parent);
    for (int i = 0; i < 2; ++i)
        d().exec(QStringLiteral("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES (?, ?)"),
                 {a, kNow});
    EXPECT_EQ(handOverRows(d(), a), 2);
    EXPECT_TRUE(takeBackHandOver(d(), a));
    EXPECT_EQ(handOverRows(d(), a), 1);
    EXPECT_TRUE(takeBackHandOver(d(), a));
    EXPECT_FALSE(takeBackHandOver(d(), a));
}

// Covers the functions that turn typed ids into lot numbers and stage ids. An empty result means
// the id names no lot or no dyeing stage.
TEST(DyeingLotIds, TheFiveDigitsOfALot) {
    struct Case {
        const char* id;
        const char* number;
    };
    for (const Case& c :
         {Case{"A00123", "00123"}, Case{" W00123 ", "00123"}, Case{"a00123", "00123"}, Case{"A0012", ""},
          Case{"A0012%", ""}, Case{"A_0123", ""}, Case{"", ""}, Case{"A0012\u0663", ""}})
        EXPECT_EQ(lotNumber(QString::fromUtf8(c.id)), QLatin1String(c.number)) << c.id;
    // This check is strict about length: A000123 has one digit too many and fails, whereas the
    // function tested below also accepts longer ids.
    EXPECT_TRUE(isDyeingStageId("A00123"));
    EXPECT_FALSE(isDyeingStageId("A000123"));
    EXPECT_FALSE(isDyeingStageId("B00123"));
    // A longer id names the stage of its last five digits.
    for (const Case& c : {Case{"A00123", "A00123"}, Case{"A100123", "A00123"}, Case{"B00123", ""},
                          Case{"A0012X", ""}, Case{"W00123", ""}})
        EXPECT_EQ(dyeingStageOf(QLatin1String(c.id)), QLatin1String(c.number)) << c.id;
}

// A database made before the intake log had its key keeps its intakes, oldest first.
TEST(DyeingSchemaMigration, TheIntakeLogGetsItsKey) {
    // Starts without the schema, because the test lays down the older tables by hand.
    TestDb t(false);
    auto& d = t.db();
    d.execScript("CREATE TABLE SchemaVersion (Component TEXT PRIMARY KEY, Version INTEGER NOT NULL)");
    // The recorded version 1 makes ensure() treat the component as existing and upgrade it instead
    // of creating it anew.
    d.exec("INSERT INTO SchemaVersion (Component, Version) VALUES ('dyeinginspection', 1)");
    d.execScript(
        "CREATE TABLE Lapinsdye (PartOfWorkEffort TEXT, ProductID TEXT, Keterangan TEXT, TglMasuk "
        "TIMESTAMP, TglMasukNow TIMESTAMP, BClassQty DOUBLE PRECISION, KodeBClass TEXT, WasteQty DOUBLE "
        "PRECISION, KodeWaste TEXT, BedaWarna DOUBLE PRECISION, Belang DOUBLE PRECISION, KotorMesin DOUBLE "
        "PRECISION, KotorTangan DOUBLE PRECISION, OB DOUBLE PRECISION, GulJelek DOUBLE PRECISION, PPRusak "
        "DOUBLE PRECISION, MaterialCmp DOUBLE PRECISION, KurangTwist DOUBLE PRECISION, Tension DOUBLE "
        "PRECISION, CekDalamCH TEXT, Fastness TEXT)");
    // The later intake is inserted first, so that insertion order and time order disagree. Keys
    // handed out in insertion order would put BUDI before ANI and fail the checks below.
    d.exec(
        "INSERT INTO Lapinsdye (PartOfWorkEffort, Keterangan, TglMasukNow, Belang) VALUES (?, 'BUDI', ?, 7)",
        {"W00001", kNow});
    d.exec("INSERT INTO Lapinsdye (PartOfWorkEffort, Keterangan, TglMasukNow) VALUES (?, 'ANI', ?)",
           {"W00001", kNow.addSecs(-60)});
    testsupport::fullSchema().ensure(d);
    const auto r = d.query("SELECT ID, Keterangan, Belang FROM Lapinsdye ORDER BY ID");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0, 1).toString(), "ANI");
    EXPECT_EQ(r.at(1, 1).toString(), "BUDI");
    // The defect value has to move with its row: the 7 still belongs to BUDI after the keys are
    // given.
    EXPECT_EQ(r.at(1, 2).toDouble(), 7.0);
    // Looking up the latest intake must give the later one in time on migrated rows too.
    EXPECT_EQ(latestIntake(d, "W00001")->inspector, "BUDI");
    // The new version is recorded, so the next ensure() finds the component already at 2.
    EXPECT_EQ(d.value("SELECT Version FROM SchemaVersion WHERE Component = 'dyeinginspection'").toInt(), 2);
}

} // namespace
