// The production monitor launcher: every key its openers write, what each
// button then runs (template, control or pane, the formula byte for byte), and
// the two registers of reported work.
#include "AppTest.h"
#include "reports/FrmOSGUdang.h"
#include "reports/MonitorModes.h"

#include <QDateTimeEdit>
#include <QGroupBox>
#include <QPushButton>

using testsupport::AppTest;

namespace {

// Opens the launcher form under a preset key, presses one of its buttons and compares the recorded
// report requests with expected text lines, formula included. openWith sets the key and the dates,
// ran() turns the recorder's entries into comparable lines, and clearRequests empties the recorder
// between the cases of one test. The later tests seed finished stages and intakes, press the
// button and read back what landed in the two register tables. The date constants are shared by
// the pickers, the seeded rows and the expected strings, so moving one means changing the literals
// too.
const QDate kFrom(2013, 12, 1);
const QDate kTo(2013, 12, 15);
// Lies well after the range, so a register row dated 2014-01-09 must come from the clock and one
// dated 2013-12-15 from the To picker.
const QDate kToday(2014, 1, 9);

// "CrystalReport2 DYEING_Harian.rpt {formula}" or "pane1 ..." for a pane.
struct Expected {
    // Preset as the form's caption before it loads. The same key may stand in several rows when
    // the division changes what runs.
    const char* key;
    // Division to sign in under. The monthly table leaves it empty because its loop does not sign
    // in.
    const char* division;
    // Expected lines in the order ran() gives them. An empty list means the button must print
    // nothing.
    std::vector<std::string> runs;
};

// The last parenthesis is left open because the modes differ in what follows it: ")", ") " with a
// trailing blank, or ") And ..." with a further condition. Days are padded to two digits.
const char* const kR = "Date(2013,12,01) To Date(2013,12,15";

// Spacing and letter case in these strings are part of the check. Warehouse has two blanks before
// "In" in its second formula and one in its first, and Order Lates has none between the field and
// "In". Tidying a string here makes the test fail unless the form's formula changes with it.
std::vector<Expected> printTable() {
    const std::string r = kR;
    // Most pane formulas write a lower-case "to" where the others write "To". The comparison is
    // exact, so the two spellings need separate strings; the Order Lates panes use the capital
    // one.
    const std::string rl = "Date(2013,12,01) to Date(2013,12,15";
    return {
        {"Warehouse",
         "dyeing",
         {"CrystalReport2 OSGudang.rpt {WEforReportDiv.TGLMasuk} In " + r + ")",
          "CrystalReport1 OSGudang_TotalHarian.rpt {WEforReportDiv.TGLMasuk}  In " + r + ")"}},
        {"Inspeksi",
         "dyeing",
         {"CrystalReport2 Inspeksi_Harian2.rpt {WEForReportDiv.TglMasuk} In " + r + ")",
          "CrystalReport1 Inspeksi_TotalHarian2.rpt {WEForReportDiv.TglMasuk} In " + r + ")"}},
        {"Dyeing",
         "dyeing",
         {"CrystalReport2 DYEING_Harian.rpt {SWorkEffort.SchedStartDate} In " + r + ")",
          "CrystalReport1 DYEING_TotalHarian.rpt {SWorkEffort.SchedStartDate} In " + r + ")"}},
        {"Wending",
         "dyeing",
         {"CrystalReport2 WENDING_Harian.rpt {SWorkEffort.SchedStartDate} In " + r + ")",
          "CrystalReport1 WENDING_TotalHarian.rpt {SWorkEffort.SchedStartDate} In " + r + ")"}},
        {"we", "dyeing", {"CrystalReport1 WEDivisionDay.rpt {SWorkEffort.SchedStartDate} In " + r + ")"}},
        {"ActDye",
         "dyeing",
         {"CrystalReport1 PencAct_DYEING_Monitor.rpt {SWorkEffort.SchedStartdate} In " + r + ") ",
          "CrystalReport1 Pencrkp_DYEING_Monitor.rpt {SWorkEffort.SchedStartdate} In " + r + ") "}},
        {"ActWin",
         "dyeing",
         {"CrystalReport1 PencAct_WINDING_Monitor.rpt {SWorkEffort.SchedStartdate} In " + r + ") ",
          "CrystalReport1 Pencrkp_WINDING_Monitor.rpt {SWorkEffort.SchedStartdate} In " + r + ") "}},
        {"ActIns",
         "dyeing",
         {"CrystalReport1 PencAct_INSPEKSI_Monitor.rpt {SWorkEffort.SchedStartdate} In " + r + ") ",
          "CrystalReport1 Pencrkp_INSPEKSI_Monitor.rpt {SWorkEffort.SchedStartdate} In " + r + ") "}},
        {"PencDye",
         "dyeing",
         {"CrystalReport1 Penc_DYEING_Monitor.rpt {SWorkEffort.Startdate} In " + r + ")"}},
        {"PencWin",
         "dyeing",
         {"CrystalReport1 Penc_WINDING_Monitor.rpt {SWorkEffort.Startdate} In " + r + ")"}},
        {"PencIns",
         "dyeing",
         {"CrystalReport1 Penc_INSPEKSI_Monitor.rpt {SWorkEffort.Startdate} In " + r + ")"}},
        {"WEmskDye",
         "dyeing",
         {"CrystalReport1 WEmasuk_DYEING_Monitor.rpt {SWorkEffort.SchedStartDate} In " + r + ") ",
          "CrystalReport1 WEmskrkp_DYEING_Monitor.rpt {SWorkEffort.SchedStartDate} In " + r + ") "}},
        {"WEmskWin",
         "dyeing",
         {"CrystalReport1 WEmasuk_WINDING_Monitor.rpt {SWorkEffort.SchedStartDate} In " + r + ") ",
          "CrystalReport1 WEmskrkp_WINDING_Monitor.rpt {SWorkEffort.SchedStartDate} In " + r + ") "}},
        {"WEmskIns",
         "dyeing",
         {"CrystalReport1 WEmasuk_INSPEKSI_Monitor.rpt {SWorkEffort.SchedStartDate} In " + r + ") ",
          "CrystalReport1 WEmskrkp_INSPEKSI_Monitor.rpt {SWorkEffort.SchedStartDate} In " + r + ") "}},
        {"WEmskInsExp",
         "dyeing",
         {"CrystalReport1 WEmasuk_INSPEKSI_MonitorExp.rpt {SWorkEffort.SchedStartDate} In " + r + ") ",
          "CrystalReport1 WEmskrkp_INSPEKSI_MonitorExp.rpt {SWorkEffort.SchedStartDate} In " + r + ") "}},
        {"Laporan BClass Inspeksi",
         "dyeing",
         {"CrystalReport1 BClass.rpt {WEForReportDiv.TGLMasuk} In " + r + ") "}},
        {"Rekapan Benang Bermasalah Inspeksi",
         "dyeing",
         {"CrystalReport1 BClass01.rpt {WEForReportDiv.TglMasuk} In " + r + ") "}},
        {"Serah Terima BClass Inspeksi",
         "dyeing",
         {"CrystalReport1 Serah_BMasalah_Ins.rpt {WEForReportDiv.TglMasuk} In " + r + ") "}},
        {"Monitor WE",
         "dyeing",
         {"CrystalReport1 WEMonitoring.rpt {SWorkEffort.SchedStartDate} In " + r + ") "}},
        {"Laporan Rewind Inspeksi",
         "dyeing",
         {"CrystalReport1 Rewind_Ins.rpt {WEForReportDiv.TGLMasuk} In " + r + ") ",
          "CrystalReport2 Rewind_Ins_Dtl.rpt {WEForReportDiv.TGLMasuk} In " + r + ") "}},
        {"Laporan Waste Inspeksi",
         "dyeing",
         {"CrystalReport3 Waste_Ins.rpt {WEForReportDiv.TGLMasuk} In " + r + ") "}},
        {"Rewind Inspeksi All by Date",
         "dyeing",
         {"CrystalReport3 MesinDyeingRewind_ins.rpt {SWorkEffort.SchedStartDate} In " + r +
          ") And {SWorkEffort.SubWE} = 1"}},
        {"WIP Balanced",
         "dyeing",
         {"CrystalReport3 WETrace_Balaced.rpt {SWorkEffort.SchedCompDate} In " + r + ")"}},
        {"WE Tambah Stock",
         "dyeing",
         {"CrystalReport3 WETambah_Stock.rpt {SWorkEffort.SchedStartDate} In " + r + ")"}},
        {"Report Barang Masuk",
         "dyeing",
         {"CrystalReport3 PurchaseBarangMasuk.rpt {PurchaseMasuk.Tanggal} In " + r + ")"}},
        {"Sales OutStanding EXPORT",
         "dyeing",
         {"CrystalReport1 SalesOrderEXPForPCAll.rpt {SOrder.OrderDate} In " + r + ")  And {@kurang} <0"}},
        // Pane modes.
        {"Dyeing For", "PC", {"pane1 DYEING_HarianFor_Admin.rpt {xvr_WEFor.FinishDate} in " + rl + ")"}},
        {"Dyeing For", "dyeing", {"pane1 DYEING_HarianFor.rpt {xvr_WEFor.FinishDate} in " + rl + ")"}},
        {"Wending For", "PC", {"pane1 WENDING_HarianFor_Admin.rpt {xvr_WEFor.FinishDate} in " + rl + ")"}},
        {"Wending For",
         "winding",
         {"pane1 WENDING_HarianFor.rpt {xvr_WEFor.FinishDate} in " + rl + ")",
          "pane2 WENDING_RekapHarianFor.rpt {xvr_WEFor.FinishDate} in " + rl + ")"}},
        {"Inspeksi For", "PC", {"pane1 Inspeksi_HarianFor.rpt {xvr_WEForInspeksi.Kirim} in " + rl + ")"}},
        {"PC Mesin",
         "PC",
         {"pane1 MesinDyeing.rpt {SWorkEffort.InputDate} in " + rl + ")And {SWorkEffort.SubWE} = 0",
          "pane2 MesinRekap.rpt {SWorkEffort.InputDate} in " + rl + ")"}},
        {"Order Lates Pertanggal",
         "PC",
         {"pane1 PCOSNotDeliver.rpt {SOrderItem.EstDeliveryDate}In " + r + ") ",
          "pane2 OrderRekap.rpt {xvr_POnotDeliver.EstDeliveryDate}In " + r + ") "}},
        {"Order Lates PerConID",
         "PC",
         {"pane1 PCOSNotDeliver.rpt {xvr_POnotDeliver.EstDeliveryDate}In " + r + ") ",
          "pane2 OrderRekap.rpt {xvr_POnotDeliver.EstDeliveryDate}In " + r + ") "}},
    };
}

class MonitorLauncherTest : public AppTest {
protected:
    // Fixes the clock before the form opens. The registers that date their rows with the current
    // day then give the same result on whatever day the tests run.
    MonitorLauncherTest() { clock().setNow(QDateTime(kToday, QTime(10, 0))); }

    // Caption, height and second button text are preset before ensureLoaded, so they are in place
    // when the form loads. The dates go in after activate, so nothing the opening puts into the
    // pickers can replace them. Without secondCaption the button keeps the text the form gives it,
    // which for Warehouse is "DDL Sub WE".
    reports::FrmOSGUdang* openWith(const QString& key, const QString& secondCaption = {}) {
        auto* f = qobject_cast<reports::FrmOSGUdang*>(windows().form(QStringLiteral("FrmOSGUdang")));
        EXPECT_NE(f, nullptr);
        f->presetHeight(2040);
        f->presetCaption(key);
        if (!secondCaption.isEmpty()) f->presetControl(QStringLiteral("Cmd_sub"), "text", secondCaption);
        f->ensureLoaded();
        f->activate();
        control<QDateTimeEdit>(f, QStringLiteral("DTPicker1"))->setDate(kFrom);
        control<QDateTimeEdit>(f, QStringLiteral("DTPicker2"))->setDate(kTo);
        return f;
    }

    // Lists the control requests first and the pane requests after them, whatever order they were
    // made in. A test can therefore check the order within each kind, but not between a control
    // and a pane. Dropping eight characters, the length of "\report\", leaves the bare template
    // name.
    std::vector<std::string> ran(reports::FrmOSGUdang* f) const {
        std::vector<std::string> out;
        // The cast lets this const helper reach the recorder, which it just reads.
        auto& rs = const_cast<MonitorLauncherTest*>(this)->reports();
        for (const auto& r : rs.requests)
            out.push_back(r.control.toStdString() + " " + r.templatePath.mid(8).toStdString() + " " +
                          r.selectionFormula.toStdString());
        // paneRequests and panes run in parallel: entry i of one belongs to entry i of the other.
        for (size_t i = 0; i < rs.paneRequests.size(); ++i) {
            // A pane that is none of the form's three stays 0 and comes out as "pane0", which
            // matches no expected line and so shows up as a failure.
            int n = 0;
            for (int p = 1; p <= 3; ++p)
                if (f->pane(p) == rs.panes[i]) n = p;
            out.push_back("pane" + std::to_string(n) + " " +
                          rs.paneRequests[i].templatePath.mid(8).toStdString() + " " +
                          rs.paneRequests[i].selectionFormula.toStdString());
        }
        return out;
    }

    // ran() reports everything recorded so far, so a loop must call this after each case or the
    // next one would also see the earlier lines. Both pane lists are emptied together to keep
    // their indexes paired. The list of failed requests is left alone.
    void clearRequests() {
        reports().requests.clear();
        reports().paneRequests.clear();
        reports().panes.clear();
    }

    // The first letter of the id tells the kind of stage: A for dyeing, B for winding. The
    // register tests rely on it.
    void stage(const QString& id, int finish, const QDate& finishDate) {
        db().exec(
            QStringLiteral("INSERT INTO SWorkEffort (WorkEffortID, Finish, FinishDate) VALUES (?, ?, ?)"),
            {id, finish, finishDate});
    }
    // Adds a row on each call, so one work effort can be taken in several times, as the intake
    // test needs.
    void intake(const QString& parent, const QDate& day) {
        db().exec(QStringLiteral("INSERT INTO Lapinsdye (PartOfWorkEffort, TglMasuk) VALUES (?, ?)"),
                  {parent, day});
    }
    // Returns one "id yyyy-mm-dd" string per row, sorted by id and without the time of day. A work
    // effort registered twice would appear twice, so comparing the whole list also catches
    // duplicates. The table and column names are put into the text because SQL placeholders can
    // stand for values but not for names.
    QStringList registered(const char* table, const char* column) {
        QStringList out;
        const auto r = db().query(QStringLiteral("SELECT %1, FinishDate FROM %2 ORDER BY %1")
                                      .arg(QLatin1String(column), QLatin1String(table)));
        for (int i = 0; i < r.size(); ++i)
            out << r.at(i, 0).toString() + QLatin1Char(' ') +
                       r.at(i, 1).toDateTime().date().toString(Qt::ISODate);
        return out;
    }
};

// Signs in again for each row because the division is part of the case: "Dyeing For" runs the
// _Admin template for PC and the plain one for dyeing. Unloading the form at the end of each pass
// lets the next key start from a new opening.
TEST_F(MonitorLauncherTest, EveryPrintKeyRunsItsTemplatesWithItsExactFormula) {
    for (const Expected& e : printTable()) {
        SCOPED_TRACE(std::string(e.key) + " / " + e.division);
        signInAs(QStringLiteral("u1"), QLatin1String(e.division), QStringLiteral("2"));
        auto* f = openWith(QLatin1String(e.key));
        // Stops here when the button is disabled, so a key without a print mode is reported as
        // such and not as a list of missing reports.
        ASSERT_TRUE(control<QAbstractButton>(f, QStringLiteral("Command1"))->isEnabled());
        click(f, QStringLiteral("Command1"));
        EXPECT_EQ(ran(f), e.runs);
        clearRequests();
        f->forceUnload();
    }
}

TEST_F(MonitorLauncherTest, SecondButtonModesAndTheRefusal) {
    const std::string r = kR;
    struct Case {
        const char* key;
        const char* caption;
        std::vector<std::string> runs;
    };
    // PC Mesin differs from its Command1 run in printTable: there pane1 filters
    // SWorkEffort.InputDate with SubWE = 0, here both panes filter xvr_DYEINGDAILY.SchedStartDate
    // with SubWE = 1.
    const std::vector<Case> cases = {
        {"PC Mesin",
         "DDL Sub WE",
         {"pane1 MesinDyeing.rpt {xvr_DYEINGDAILY.SchedStartDate} In " + r +
              ") And {xvr_DYEINGDAILY.SubWE} = 1",
          "pane2 MesinRekap.rpt {xvr_DYEINGDAILY.SchedStartDate} In " + r +
              ") And {xvr_DYEINGDAILY.SubWE} = 1"}},
        {"Dyeing Inspection BClass",
         "Dye Ins BClass",
         {"CrystalReport1 DyeInsMasalah.rpt {DyeInsMasalah.Tanggal} In " + r + ")"}},
        {"Dyeing Inspection Masuk",
         "Dye Ins Actual",
         {"CrystalReport1 DYEING_Harian_MasukInspDy.rpt {LapInsDye.TglMasuk} In " + r + ")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto* f = openWith(QLatin1String(c.key), QLatin1String(c.caption));
        click(f, QStringLiteral("Cmd_sub"));
        EXPECT_EQ(ran(f), c.runs);
        clearRequests();
        f->forceUnload();
    }
    // Any other key: the second button refuses and prints nothing.
    auto* f = openWith(QStringLiteral("Warehouse"));
    click(f, QStringLiteral("Cmd_sub"));
    EXPECT_EQ(lastBox().text, QStringLiteral("Only for Production Control ..."));
    EXPECT_EQ(lastBox().title, QStringLiteral("ATTENTION"));
    EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
    // Means something because the loop above cleared the recorder after its last case.
    EXPECT_TRUE(ran(f).empty());
}

// The frame stays hidden, yet its button still works when clicked by the test. Its pickers get
// November while the first pair keeps December, so a formula built from the wrong pair would show
// December dates.
TEST_F(MonitorLauncherTest, TheHiddenMonthlyFramePrintsTheMonthlyTotalsForItsOwnDates) {
    const std::string r = "Date(2013,11,01) To Date(2013,11,30";
    const std::string sched = "{SWorkEffort.SchedStartDate} In ";
    // The first four keys print one monthly template each and Order Lates prints two. The key "we"
    // has a daily report but no monthly one, and its empty list holds the button to printing
    // nothing.
    const std::vector<Expected> cases = {
        {"Warehouse", "", {"CrystalReport2 OSGudang_TotalBulanan.rpt " + sched + r + ")"}},
        {"Inspeksi", "", {"CrystalReport2 Inspeksi_TotalBulanan.rpt " + sched + r + ")"}},
        {"Dyeing", "", {"CrystalReport2 DYEING_TotalBulanan.rpt " + sched + r + ")"}},
        {"Wending", "", {"CrystalReport2 WENDING_TotalBulanan.rpt " + sched + r + ")"}},
        {"Order Lates",
         "",
         {"CrystalReport1 SalesOrderOSLatesDeliver.rpt {SOrderItem.EstDeliveryDate}In " + r + ") ",
          "CrystalReport2 SalesOrderOSLatesDeliver2.rpt {SOrderItem.EstDeliveryDate}In " + r + ") "}},
        {"we", "", {}},
    };
    for (const Expected& e : cases) {
        SCOPED_TRACE(e.key);
        auto* f = openWith(QLatin1String(e.key));
        EXPECT_FALSE(control<QGroupBox>(f, QStringLiteral("Frame2"))->isVisible());
        control<QDateTimeEdit>(f, QStringLiteral("DTPicker3"))->setDate(QDate(2013, 11, 1));
        control<QDateTimeEdit>(f, QStringLiteral("DTPicker4"))->setDate(QDate(2013, 11, 30));
        click(f, QStringLiteral("Command2"));
        EXPECT_EQ(ran(f), e.runs);
        clearRequests();
        f->forceUnload();
    }
}

// "Dyeing Inspection BClass" is among the disabled keys although it has a report, because that
// report belongs to the second button.
TEST_F(MonitorLauncherTest, KeysWithoutAPrintModeDisablePrintAndEachOpeningStartsFresh) {
    for (const char* key : {"PencForPC", "Dyeing Inspection BClass", "no such key"}) {
        auto* f = openWith(QLatin1String(key));
        EXPECT_FALSE(control<QAbstractButton>(f, QStringLiteral("Command1"))->isEnabled()) << key;
        f->forceUnload();
    }
    // Leaves a changed caption behind on purpose. The Warehouse opening that follows must show the
    // default text again and an enabled print button.
    auto* f = openWith(QStringLiteral("Dyeing Inspection Masuk"), QStringLiteral("Dye Ins Actual"));
    EXPECT_EQ(text(f, QStringLiteral("Cmd_sub")), QStringLiteral("Dye Ins Actual"));
    f->forceUnload();
    f = openWith(QStringLiteral("Warehouse"));
    EXPECT_TRUE(control<QAbstractButton>(f, QStringLiteral("Command1"))->isEnabled());
    EXPECT_EQ(text(f, QStringLiteral("Cmd_sub")), QStringLiteral("DDL Sub WE"));
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Warehouse"));
}

// Frame3 goes with pane 2 and Frame4 with pane 3: where a notice is shown, its pane is hidden. The
// checks use isHidden, which reads the widget's own state, because isVisible is also false for a
// widget on a tab page that is not in front.
TEST_F(MonitorLauncherTest, NoticesReplaceTheRecapTabsOnlyForTheForModes) {
    signInAs(QStringLiteral("u1"), QStringLiteral("dyeing"), QStringLiteral("2"));
    auto* f = openWith(QStringLiteral("Inspeksi For"));
    click(f, QStringLiteral("Command1"));
    EXPECT_TRUE(control<QGroupBox>(f, QStringLiteral("Frame3"))->isHidden());
    EXPECT_FALSE(f->pane(2)->isHidden());
    f->forceUnload();

    f = openWith(QStringLiteral("Dyeing For"));
    click(f, QStringLiteral("Command1"));
    EXPECT_FALSE(control<QGroupBox>(f, QStringLiteral("Frame3"))->isHidden());
    EXPECT_FALSE(control<QGroupBox>(f, QStringLiteral("Frame4"))->isHidden());
    EXPECT_TRUE(f->pane(2)->isHidden());
    EXPECT_TRUE(f->pane(3)->isHidden());
    f->forceUnload();

    // The winding recap the mode put on "Rekap" stays in sight; "Rekap 2" shows the notice.
    f = openWith(QStringLiteral("Wending For"));
    click(f, QStringLiteral("Command1"));
    EXPECT_FALSE(f->pane(2)->isHidden());
    EXPECT_FALSE(control<QGroupBox>(f, QStringLiteral("Frame4"))->isHidden());
}

TEST_F(MonitorLauncherTest, DyeingForRegistersFinishedDyeingStagesOnceWithTodaysDate) {
    stage(QStringLiteral("A00001"), 1, kFrom);              // first day
    stage(QStringLiteral("A00002"), 1, kTo);                // the To day counts whole
    stage(QStringLiteral("A00003"), 1, kTo.addDays(1));     // after the range
    stage(QStringLiteral("A00004"), 0, kTo);                // not finished
    stage(QStringLiteral("B00005"), 1, kTo);                // winding stage
    stage(QStringLiteral("A00006"), 1, kFrom.addDays(-1));  // before the range
    stage(QStringLiteral(" A00007 "), 1, kFrom.addDays(3)); // stored with blanks
    // Registered beforehand under the first day of the range, so an overwrite would show as
    // 2014-01-09 in place of 2013-12-01.
    db().exec("INSERT INTO SWorkEffortFinish (WorkEffortID, FinishDate) VALUES ('A00008', ?)", {kFrom});
    stage(QStringLiteral("A00008"), 1, kFrom.addDays(2)); // already registered

    signInAs(QStringLiteral("u1"), QStringLiteral("dyeing"), QStringLiteral("2"));
    auto* f = openWith(QStringLiteral("Dyeing For"));
    click(f, QStringLiteral("Command1"));
    // Of the nine seeded rows, three are new: A00001, A00002 and A00007, which is registered
    // without the blanks it was stored with. A00008 keeps its old date. A00003 and A00006 fall
    // outside the range, A00004 is unfinished and B00005 has the other letter.
    const QStringList first = {"A00001 2014-01-09", "A00002 2014-01-09", "A00007 2014-01-09",
                               "A00008 2013-12-01"};
    EXPECT_EQ(registered("SWorkEffortFinish", "WorkEffortID"), first);

    // A second press registers nothing more.
    click(f, QStringLiteral("Command1"));
    EXPECT_EQ(registered("SWorkEffortFinish", "WorkEffortID"), first);
    // One pane request per press, so the second press did print again while the register stayed as
    // it was.
    EXPECT_EQ(reports().paneRequests.size(), 2u);
}

// Seeds one row for each kind of registration, all inside the range, so an empty register shows
// that registering was held back and not that there was nothing to register.
TEST_F(MonitorLauncherTest, ProductionControlAndAFailedReportRegisterNothing) {
    stage(QStringLiteral("A00001"), 1, kFrom);
    stage(QStringLiteral("B00001"), 1, kFrom);
    intake(QStringLiteral("W00001"), kFrom);

    signInAs(QStringLiteral("pc"), QStringLiteral("PC"), QStringLiteral("1"));
    for (const char* key : {"Dyeing For", "Wending For"}) {
        auto* f = openWith(QLatin1String(key));
        click(f, QStringLiteral("Command1"));
        f->forceUnload();
    }
    EXPECT_TRUE(registered("SWorkEffortFinish", "WorkEffortID").isEmpty());

    signInAs(QStringLiteral("u1"), QStringLiteral("dyeing"), QStringLiteral("2"));
    // Every report from here on fails. The earlier PC runs printed normally and still registered
    // nothing, so the two reasons are tested apart.
    reports().failWhen = [](const report::ReportRequest&) { return true; };
    for (const char* key : {"Dyeing For", "Wending For"}) {
        auto* f = openWith(QLatin1String(key));
        click(f, QStringLiteral("Command1"));
        f->forceUnload();
    }
    auto* f = openWith(QStringLiteral("Dyeing Inspection Masuk"), QStringLiteral("Dye Ins Actual"));
    click(f, QStringLiteral("Cmd_sub"));
    EXPECT_TRUE(registered("SWorkEffortFinish", "WorkEffortID").isEmpty());
    EXPECT_TRUE(registered("LapinsdyeFinish", "PartOfWorkEffort").isEmpty());
    // Three presses, three failures: the reports were attempted, and the registers are empty
    // because they failed.
    EXPECT_EQ(reports().failed.size(), 3u);
}

// The stage finished on 2 December and the clock says 9 January, but the row carries 15 December,
// the To picker's day. "Dyeing For" uses the clock's day. A00001 lies in the same range and is
// passed over for its letter.
TEST_F(MonitorLauncherTest, WendingForRegistersWindingStagesWithTheToDate) {
    stage(QStringLiteral("B00001"), 1, kFrom.addDays(1));
    stage(QStringLiteral("A00001"), 1, kFrom.addDays(1));
    signInAs(QStringLiteral("u1"), QStringLiteral("winding"), QStringLiteral("3"));
    auto* f = openWith(QStringLiteral("Wending For"));
    click(f, QStringLiteral("Command1"));
    EXPECT_EQ(registered("SWorkEffortFinish", "WorkEffortID"), QStringList{"B00001 2013-12-15"});
}

// W00001 comes in on 1 December and again, with a trailing blank, on 15 December: both rows give
// one entry. W00002 comes in on the 16th, a day after the range, and has to wait.
TEST_F(MonitorLauncherTest, IntakeRegisterPrintsFirstAndRegistersEachWorkEffortOnce) {
    intake(QStringLiteral("W00001"), kFrom);
    intake(QStringLiteral("W00001 "), kTo); // taken in again, stored with a trailing blank
    intake(QStringLiteral("W00002"), kTo.addDays(1));
    auto* f = openWith(QStringLiteral("Dyeing Inspection Masuk"), QStringLiteral("Dye Ins Actual"));
    click(f, QStringLiteral("Cmd_sub"));
    EXPECT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(registered("LapinsdyeFinish", "PartOfWorkEffort"), QStringList{"W00001 2014-01-09"});

    // Once registered, an intake is not selected again for any later range.
    control<QDateTimeEdit>(f, QStringLiteral("DTPicker2"))->setDate(kTo.addDays(5));
    click(f, QStringLiteral("Cmd_sub"));
    EXPECT_EQ(registered("LapinsdyeFinish", "PartOfWorkEffort"),
              (QStringList{"W00001 2014-01-09", "W00002 2014-01-09"}));
}

// Calls the rule directly; its result is the number of stages newly registered. The reversed range
// gives 0 and leaves the stage free, so the one-day range after it, with both ends counted, gives
// 1. Repeating that call gives 0 because the stage is already there.
TEST_F(MonitorLauncherTest, RegisterRulesTakeAReversedRangeAsEmpty) {
    stage(QStringLiteral("A00001"), 1, kFrom);
    EXPECT_EQ(reports::registerFinishedStages(db(), QLatin1Char('A'), kTo, kFrom, kToday), 0);
    EXPECT_EQ(reports::registerFinishedStages(db(), QLatin1Char('A'), kFrom, kFrom, kToday), 1);
    EXPECT_EQ(reports::registerFinishedStages(db(), QLatin1Char('A'), kFrom, kFrom, kToday), 0);
}

} // namespace
