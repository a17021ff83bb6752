// The laboratory's windows worked as their users work them: sales asks for a
// match, the laboratory gives the customer a prefix and the request a colour
// number, records the result from its list; dyeing asks for a fastness check
// and the laboratory records it.
#include "AppTest.h"
#include "DesktopLanguage.h"
#include "LabFixture.h"
#include "WindowChecks.h"
#include "desktop/ColorModule.h"
#include "lab/Checks.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <vector>

using namespace labtest;
using platform::Answer;

namespace {

// Each test starts from the same seeded database with the clock held at kNow, 15 January 2026. The
// numbers and dates expected below, such as 150126-001 and CF/150126-0001, follow from that day,
// so a change of kNow means changing them too.
class LabWindows : public testsupport::AppTest {
protected:
    LabWindows() {
        clock().setNow(kNow);
        seed(db());
    }

    // The look-up dialog answers with the customer's line.
    void pickCustomer(const QString& code) {
        // Queues the answer ahead of the look-up, so call this before the click that opens it. The
        // code is captured by value because the handler runs after this function has returned.
        // Column 0 of the grid holds the customer code; when no row matches, no line is picked
        // here and OK is still pressed.
        windows().onShow("FrmBrowse", [code](platform::Form& b) {
            auto* grid = control<QAbstractItemView>(&b, "List1");
            for (int r = 0; r < grid->model()->rowCount(); ++r)
                if (grid->model()->index(r, 0).data().toString() == code) pickRow(&b, "List1", r);
            click(&b, "CmdOK");
        });
    }
    // The variable is set while the window is made but not yet shown, so its opening code already
    // finds it. The outstanding list depends on this: OSType decides whether it lists matching
    // requests or fastness checks.
    platform::Form* openWith(const QString& name, const char* var, const QVariant& value) {
        platform::Form* f = windows().form(name);
        f->presetVariable(var, value);
        windows().showModeless(f);
        return f;
    }
    // An oil check of W00123 requested by Ani, opened by the laboratory.
    platform::Form* openOilCheck() {
        const QString id = lab::requestOil(
            db(), {QStringLiteral("W00123"), QStringLiteral("Ani"), QStringLiteral("DYEING"), kNow});
        signInAs("LAB1", "lab", "2");
        platform::Form* f = windows().form("FrmCekOil");
        f->presetControl("TxtCekID", "text", id);
        windows().showModeless(f);
        return f;
    }
    static QTreeWidget* list(QObject* f) { return control<QTreeWidget>(f, "List1"); }
    int rows(const QString& table, const QString& where = QStringLiteral("1 = 1")) {
        return count(db(), table, where);
    }
};

TEST_F(LabWindows, MatchingRequestGoesFromSalesThroughTheLaboratory) {
    // Sales records the request.
    signInAs("SALES1", "sales", "6");
    auto* rq = open("FrmReqMatching");
    EXPECT_EQ(text(rq, "TxtRqNo"), "150126-001");
    EXPECT_EQ(text(rq, "Text1"), "RQM-SM/");
    EXPECT_EQ(text(rq, "TxtDate"), "15/Jan/2026");
    click(rq, "CmdSave");
    EXPECT_EQ(lastBox().text, "Choose the customer with the \"...\" button.");
    EXPECT_EQ(rows("RequestMatching"), 0);
    pickCustomer("C0001");
    click(rq, "CmdBrowse");
    EXPECT_EQ(text(rq, "TxtCustName"), "PT Benang Jaya");
    control<QComboBox>(rq, "CmbJenis")->setCurrentIndex(1);
    // The keys are sent one at a time, as a clerk types, so the box itself has to turn lower case
    // into capitals. ANTO in the stored row shows the same for the sales name.
    QTest::keyClicks(control(rq, "Txt_ColName"), "navy blue");
    QTest::keyClicks(control(rq, "TxtName"), "anto");
    EXPECT_EQ(text(rq, "Txt_ColName"), "NAVY BLUE");
    click(rq, "CmdSave");
    EXPECT_EQ(text(rq, "TxtRqNo"), "150126-002");
    EXPECT_EQ(text(rq, "TxtCustName"), "");
    EXPECT_EQ(text(rq, "Txt_ColName"), "NAVY BLUE") << "the colour stays for the next request";
    auto r = db().query(
        "SELECT NoRq, Cust_ID, Perusahaan, Jenis, ColorName, SalesName, Status FROM RequestMatching");
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 3).toString(), "POLY 40/2");
    EXPECT_EQ(r.at(0, 4).toString(), "NAVY BLUE");
    EXPECT_EQ(r.at(0, 5).toString(), "ANTO");
    // Status 0 marks the request as open; it turns to 1 when the laboratory records the result,
    // which also takes it off the outstanding list.
    EXPECT_EQ(r.at(0, 6).toInt(), 0);
    click(rq, "CmdExit");

    // The laboratory: no prefix yet, so no colour number.
    signInAs("LAB1", "lab", "2");
    auto* cn = open("FrmColNumber");
    // One digit short of the real number, so no request is found and nothing can be saved. The
    // full number below does find the request, but its customer has no prefix, and the button
    // stays disabled for that reason.
    type(cn, "TxtReqNo", "150126-00");
    EXPECT_FALSE(control(cn, "CmdSimpan")->isEnabled());
    type(cn, "TxtReqNo", "150126-001");
    EXPECT_EQ(lastBox().text, "Customer PT BENANG JAYA\n Belum dibuatkan MASTER colornya !!!");
    EXPECT_EQ(lastBox().title, "Information");
    EXPECT_FALSE(control(cn, "CmdSimpan")->isEnabled());

    auto* mc = open("Frm_MasterCodeCol");
    pickCustomer("C0001");
    click(mc, "CmdBrowse");
    EXPECT_EQ(text(mc, "TxtCust"), "PT Benang Jaya");
    type(mc, "TxtKodeCol", "BJ");
    // The preview joins the prefix, the middle sign and a three-digit counter: BJ, * and 001. The
    // row stored below keeps BJ and * in columns of their own.
    EXPECT_EQ(text(mc, "Label6"), "BJ*001");
    click(mc, "CmdSimpan");
    EXPECT_TRUE(mc->isUnloaded());
    EXPECT_EQ(rows("MatchingKodeCol", "Cust_ID = 'C0001' AND Kodecol = 'BJ' AND MidCol = '*'"), 1);

    // A colour number in advance.
    type(cn, "TxtReqNo", "");
    type(cn, "TxtReqNo", "150126-001");
    EXPECT_EQ(text(cn, "LblMatchCol"), "BJ*001");
    EXPECT_EQ(text(cn, "LblWarna"), "NAVY BLUE");
    // The answer has to be waiting before the click, because the question comes up while the click
    // is still being handled. The later saves that ask for confirmation follow the same order.
    ui().expectMessage(Answer::Yes);
    click(cn, "CmdSimpan");
    EXPECT_EQ(lastBox().text, "Apakah Data Benar ?");
    EXPECT_FALSE(control(cn, "CmdSimpan")->isEnabled()) << "one number per request";
    EXPECT_EQ(rows("MatchingColor", "Kode = 'BJ*001' AND NoRq = '150126-001'"), 1);
    type(cn, "TxtReqNo", "150126-00");
    EXPECT_EQ(text(cn, "LblMatchCol"), "");
    type(cn, "TxtReqNo", "150126-001");
    EXPECT_EQ(text(cn, "LblMatchCol"), "BJ*001") << "shown, not proposed again";
    EXPECT_FALSE(control(cn, "CmdSimpan")->isEnabled());
    click(cn, "CmdBatal");

    // The laboratory records the result from its list; the request leaves it.
    auto* os = openWith("FrmOSMatchLAB", "OSType", "Matching");
    ASSERT_EQ(list(os)->topLevelItemCount(), 1);
    // The item carries its whole line under UserRole, joined by tabs: number, thread type, an
    // empty field, colour, another empty field, customer. The check stops at the customer, so what
    // follows it is left open.
    EXPECT_TRUE(list(os)
                    ->topLevelItem(0)
                    ->data(0, Qt::UserRole)
                    .toString()
                    .startsWith("150126-001\tPOLY 40/2\t\tNAVY BLUE\t\tPT Benang Jaya"));
    click(os, "CmdProses");
    EXPECT_EQ(lastBox().text, "Choose a line of the list first.");
    // Expectations inside a handler are silent if the window never opens, so seen records that it
    // ran. Capturing by reference works because the handler runs during the CmdProses click below,
    // while the test's locals still exist.
    bool seen = false;
    windows().onShow("Frm_MasterWarna", [&](platform::Form& w) {
        seen = true;
        EXPECT_EQ(text(&w, "TxtKodeWrn"), "BJ*001");
        // The number was given ahead, so the code box is locked here; without a request it is open
        // for typing, as FreeRoadStoresTheTypedNumber shows.
        EXPECT_FALSE(control(&w, "TxtKodeWrn")->isEnabled());
        EXPECT_EQ(text(&w, "TxtCust"), "PT Benang Jaya");
        EXPECT_EQ(text(&w, "TxtSalName"), "ANTO");
        click(&w, "CmdSimpan");
        EXPECT_EQ(lastBox().text, "You must fill WE number ...");
        // These two choices end up as Lot '3' and Fastness 'Ada' in the stored row. No colour is
        // picked in this window, which is why PixelCol stays null.
        control<QComboBox>(&w, "Combo3")->setCurrentIndex(2);
        control<QComboBox>(&w, "Combo2")->setCurrentIndex(0);
        ui().expectMessage(Answer::Yes);
        click(&w, "CmdSimpan");
        EXPECT_EQ(lastBox().title, "Confirm");
        EXPECT_TRUE(w.isUnloaded());
    });
    pickRow(os, "List1", 0);
    click(os, "CmdProses");
    EXPECT_TRUE(seen);
    EXPECT_EQ(list(os)->topLevelItemCount(), 0);
    EXPECT_EQ(rows("MatchingColor"), 1) << "the number given ahead is completed";
    EXPECT_EQ(rows("MatchingColor", "Lot = '3' AND Fastness = 'Ada' AND PixelCol IS NULL"), 1);
    EXPECT_EQ(rows("RequestMatching", "Status = 1"), 1);
}

// A longer thread type does not push the colour and the customer of its line
// out of their columns.
TEST_F(LabWindows, TheOutstandingListLinesItsColumnsUp) {
    db().exec(
        "INSERT INTO RequestMatching (NoRq, Cust_ID, Perusahaan, Date, Jenis, ColorName, Status) VALUES "
        "('150126-001', 'C0002', 'CV Warna Indah', ?, 'POLY 40/2', 'RED', 0), "
        "('150126-002', 'C0001', 'PT ABADI PERKASA GARMINDO', ?, 'POLY-POLY 40/2', 'NAVY BLUE', 0)",
        {kNow, kNow});
    auto* os = openWith("FrmOSMatchLAB", "OSType", "Matching");
    showOnScreen(os);
    auto* lines = control<QAbstractItemView>(os, "List1");
    ASSERT_EQ(lines->model()->rowCount(), 2);
    const QStringList faults = testsupport::textFaults(*os);
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    // Row 1 is the request with the longer thread type. The view shows the colour in column 2,
    // though in the tab-joined text under UserRole it comes fourth.
    EXPECT_EQ(lines->model()->index(1, 2).data().toString(), "NAVY BLUE");
}

TEST_F(LabWindows, MatchingWindowAsksForAPrefixUntilThereIsOne) {
    db().exec("INSERT INTO RequestMatching (NoRq, Cust_ID, Perusahaan, Date, Jenis, ColorName) VALUES "
              "('150126-001', 'C0002', 'CV Warna Indah', ?, 'POLY 40/2', 'RED')",
              {kNow});
    // Quit in the prefix window asks again; then a prefix is saved and the number proposed.
    int prefixWindows = 0;
    // The handlers are used in turn, one for each opening: the first quits, the second saves the
    // prefix WI. Both must be registered before Frm_MasterWarna is shown, because the whole
    // exchange takes place inside showModeless.
    windows().onShow("Frm_MasterCodeCol", [&](platform::Form& p) {
        ++prefixWindows;
        EXPECT_EQ(text(&p, "TxtKdCust"), "C0002");
        EXPECT_EQ(text(&p, "TxtCust"), "CV Warna Indah");
        click(&p, "CmdKeluar");
    });
    windows().onShow("Frm_MasterCodeCol", [&](platform::Form& p) {
        ++prefixWindows;
        type(&p, "TxtKodeCol", "WI");
        click(&p, "CmdSimpan");
    });
    // Two answers are needed, since quitting the prefix window brings the question back: Yes,
    // quit, Yes, save.
    ui().expectMessage(Answer::Yes);
    ui().expectMessage(Answer::Yes);
    platform::Form* w = windows().form("Frm_MasterWarna");
    // ReqMatchNum with Status true opens the window for a request; an empty number with Status
    // false lets the clerk type a code freely. Both are set before the window is shown, because
    // the request is read while it opens.
    w->presetVariable("ReqMatchNum", "150126-001");
    w->presetVariable("Status", true);
    windows().showModeless(w);
    EXPECT_EQ(prefixWindows, 2);
    EXPECT_EQ(ui().boxes().front().text, "Customer  CV Warna Indah\nMatching Code has not been made.\n\nDo "
                                         "you want to create a matching code ?");
    EXPECT_EQ(ui().boxes().front().title, "ATTENTION");
    EXPECT_EQ(text(w, "TxtKodeWrn"), "WI*001");
    EXPECT_EQ(control<QDateTimeEdit>(w, "DTPicker1")->date(), kDay);

    // The colour dialog sets the caption; cancelling keeps the colour.
    struct Chooser : desktop::ColourChooser {
        // An empty answer stands for a cancelled dialog. The chooser is a local object handed over
        // by address, so it is taken out again with nullptr before it goes out of scope.
        std::optional<QColor> answer;
        std::optional<QColor> choose(std::array<QColor, 16>&) override { return answer; }
    } chooser;
    desktop::setColourChooser(&chooser);
    chooser.answer = QColor(10, 20, 30);
    click(w, "CmdMoreColor");
    chooser.answer.reset();
    click(w, "CmdMoreColor");
    desktop::setColourChooser(nullptr);
    // The colour is one number with red in the lowest byte, then green, then blue: 10 + 20 * 256 +
    // 30 * 65536 = 1971210. It is unchanged after the second, cancelled choice.
    EXPECT_EQ(w->windowTitle(), "Color: 1971210    Red: 10 Green: 20 Blue: 30");
    EXPECT_EQ(text(w, "LblGREEN"), "20");
    // The palette picks only while active.
    QTest::mousePress(control(w, "Picture1"), Qt::LeftButton, {}, QPoint(5, 50));
    EXPECT_EQ(text(w, "Label11"), "1971210");
    click(w, "OptActive");
    QTest::mousePress(control(w, "Picture1"), Qt::LeftButton, {}, QPoint(5, 50));
    EXPECT_NE(text(w, "Label11"), "1971210");
    control<QComboBox>(w, "Combo3")->setCurrentIndex(0);
    ui().expectMessage(Answer::Yes);
    click(w, "CmdSimpan");
    EXPECT_EQ(rows("MatchingColor", "Kode = 'WI*001' AND NoRq = '150126-001' AND R IS NOT NULL"), 1);
    EXPECT_EQ(rows("RequestMatching", "Status = 1"), 1);

    // No: the window closes and nothing is stored.
    db().exec("INSERT INTO RequestMatching (NoRq, Cust_ID, Perusahaan) VALUES ('150126-002', 'C0001', 'PT')");
    // Customer C0001 has no prefix in this test, so the question comes up again. Refusing it
    // unloads the window while it is still opening, and it is already closed when showModeless
    // returns.
    ui().expectMessage(Answer::No);
    platform::Form* again = windows().form("Frm_MasterWarna");
    again->presetVariable("ReqMatchNum", "150126-002");
    again->presetVariable("Status", true);
    windows().showModeless(again);
    EXPECT_TRUE(again->isUnloaded());

    // A request that is not there.
    platform::Form* none = windows().form("Frm_MasterWarna");
    // With Status true an empty number counts as a request to look up, and it fails; with Status
    // false the same empty number opens the free entry.
    none->presetVariable("ReqMatchNum", "");
    none->presetVariable("Status", true);
    windows().showModeless(none);
    EXPECT_EQ(lastBox().text, "Request not found");
    EXPECT_TRUE(none->isUnloaded());
}

// The request's date and the colour's date boxes name the month in the desktop's language.
TEST_F(LabWindows, MonthsInTheDesktopsLanguage) {
    // A named object keeps the language in force to the end of the test. December is used because
    // its short name differs between the languages, Des against Dec, while January is Jan in both.
    const testsupport::DesktopLanguage indonesian(testsupport::kIndonesian);
    clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(9, 30)));
    signInAs("SALES1", "sales", "6");
    EXPECT_EQ(text(open("FrmReqMatching"), "TxtDate"), "16/Des/2026");
    platform::Form* w = windows().form("Frm_MasterWarna");
    w->presetVariable("ReqMatchNum", "");
    w->presetVariable("Status", false);
    windows().showModeless(w);
    for (const char* box : {"DTPicker1", "DTPicker2", "DTPicker3"})
        EXPECT_EQ(control<QDateTimeEdit>(w, box)->text(), "16/Des/2026") << box;
}

TEST_F(LabWindows, FreeRoadStoresTheTypedNumber) {
    platform::Form* w = windows().form("Frm_MasterWarna");
    w->presetVariable("ReqMatchNum", "");
    w->presetVariable("Status", false);
    windows().showModeless(w);
    EXPECT_TRUE(control(w, "TxtKodeWrn")->isEnabled());
    control<QComboBox>(w, "Combo3")->setCurrentIndex(0);
    // The typed code is checked after the question, so this refusal uses up one Yes. Combo3 is set
    // beforehand, because without it the save stops earlier, before any question.
    ui().expectMessage(Answer::Yes);
    click(w, "CmdSimpan");
    EXPECT_EQ(lastBox().text, "Fill in the New Color Code.");
    EXPECT_FALSE(w->isUnloaded()) << "a refusal keeps the window";
    type(w, "TxtKodeWrn", "FR*001");
    click(w, "Check1");
    type(w, "TxtOldColor", "OLD RED");
    // The second click unticks the box and locks TxtOldColor without emptying it. The stored row
    // still has OLD RED, so a locked box is not an empty one for the save.
    click(w, "Check1");
    EXPECT_FALSE(control(w, "TxtOldColor")->isEnabled());
    ui().expectMessage(Answer::Yes);
    click(w, "CmdSimpan");
    EXPECT_TRUE(w->isUnloaded());
    EXPECT_EQ(rows("MatchingColor", "Kode = 'FR*001' AND NoRq = '' AND WarnaLama = 'OLD RED'"), 1);
}

TEST_F(LabWindows, FastnessCheckRequestedByDyeingAndRecordedByTheLab) {
    signInAs("DY1", "dyeing", "2");
    auto* rq = open("FrmCekFastness");
    EXPECT_EQ(text(rq, "TxtFastnessID"), "CF/150126-0001");
    EXPECT_FALSE(control<QGroupBox>(rq, "Frame1")->isEnabled());
    EXPECT_FALSE(control(rq, "CmdSave")->isEnabled());
    // W00123 is the parent work effort and A00123 a stage of it. Dyeing has to name the stage
    // before it can save, and the details come from it, yet the stored row names the parent in
    // PartOfWorkEffort.
    type(rq, "TxtWE", "W00123");
    EXPECT_FALSE(control(rq, "CmdSave")->isEnabled()) << "dyeing names the stage";
    type(rq, "TxtWE", "A00123");
    EXPECT_EQ(text(rq, "TxtConID"), "40/2");
    EXPECT_EQ(text(rq, "TxtMesin"), "MC-01");
    EXPECT_EQ(text(rq, "TxtCH"), "25");
    // The name is checked after the question, so the Yes is used up by a save that is then
    // refused; the corrected save needs an answer of its own.
    ui().expectMessage(Answer::Yes);
    click(rq, "CmdSave");
    EXPECT_EQ(lastBox().text, "Nama harus diisi .. !");
    EXPECT_EQ(text(rq, "TxtConID"), "40/2") << "a refused save leaves the window as it was";
    EXPECT_EQ(text(rq, "TxtFastnessID"), "CF/150126-0001");
    type(rq, "TxtOprName", "Budi");
    ui().expectMessage(Answer::Yes);
    click(rq, "CmdSave");
    EXPECT_EQ(text(rq, "TxtFastnessID"), "CF/150126-0002");
    EXPECT_EQ(text(rq, "TxtConID"), "");
    EXPECT_EQ(rows("FastnessCek",
                   "FastID = 'CF/150126-0001' AND PartOfWorkEffort = 'W00123' AND Operator = 'Budi'"),
              1);
    click(rq, "CmdExit");

    signInAs("LAB1", "lab", "2");
    auto* os = openWith("FrmOSMatchLAB", "OSType", "Fastness");
    ASSERT_EQ(list(os)->topLevelItemCount(), 1);
    EXPECT_FALSE(control(os, "Text1")->isEnabled());
    // The handler runs inside the Return key press further down. Here the laboratory gets the
    // result group Frame1 enabled, which was locked for dyeing, and W00123 is accepted although
    // dyeing could not save with it.
    windows().onShow("FrmCekFastness", [&](platform::Form& f) {
        EXPECT_EQ(text(&f, "TxtFastnessID"), "CF/150126-0001");
        EXPECT_EQ(text(&f, "TxtWE"), "W00123");
        EXPECT_EQ(text(&f, "TxtOprName"), "Budi");
        EXPECT_EQ(text(&f, "TxtColor"), "RED 12");
        EXPECT_TRUE(control<QGroupBox>(&f, "Frame1")->isEnabled());
        EXPECT_TRUE(control(&f, "CmdSave")->isEnabled()) << "the stored parent number is found";
        type(&f, "TxtRC", "0");
        // The limit is 3 and counts as passed: 2.999 is still OUT, 3 is OK.
        type(&f, "TxtNilai", "2.999");
        EXPECT_EQ(text(&f, "LblKet"), "OUT Fastness");
        type(&f, "TxtNilai", "3");
        EXPECT_EQ(text(&f, "LblKet"), "OK Fastness");
        type(&f, "TxtLabName", "Sari");
        ui().expectMessage(Answer::Yes);
        click(&f, "CmdSave");
        EXPECT_EQ(lastBox().text, "RC harus diisi/tidak bisa bernilai Nol (0) .. !");
        EXPECT_EQ(text(&f, "TxtFastnessID"), "CF/150126-0001") << "the chosen check stays";
        type(&f, "TxtRC", "1.5");
        ui().expectMessage(Answer::Yes);
        click(&f, "CmdSave");
        EXPECT_EQ(text(&f, "TxtRC"), "");
    });
    pickRow(os, "List1", 0);
    pressKey(os, "List1", Qt::Key_Return);
    EXPECT_EQ(list(os)->topLevelItemCount(), 0) << "recorded checks leave the list";
    EXPECT_EQ(rows("FastnessCek", "Cek = 1 AND rc = 1.5 AND Nilai = 3 AND LabFName = 'Sari'"), 1);
    pressKey(os, "List1", Qt::Key_Escape);
    EXPECT_TRUE(os->isUnloaded());
}

TEST_F(LabWindows, OilCheckCalculatesAndRecords) {
    platform::Form* f = openOilCheck();
    EXPECT_EQ(text(f, "TxtWE"), "W00123");
    EXPECT_EQ(text(f, "TxtInpName"), "Ani");
    // Oil is the weight gained by the cup over the weight of the thread: (50.250 - 50.000) /
    // 10.000 = 0.025, shown as 2.50 percent. That lies within 1.5 to 3.5, hence OK S-35.
    type(f, "TxtBB", "10.000");
    type(f, "TxtBC", "50.000");
    type(f, "TxtBCO", "50.250");
    EXPECT_EQ(text(f, "TxtOIL"), "2.50");
    EXPECT_EQ(text(f, "LblKet"), "OK S-35");
    EXPECT_EQ(text(f, "Label18"), "Standart Oil S-35 = 1.5% ~ 3.5%");
    // The thread weight is the divisor, so zero gives no percentage at all and the verdict is
    // emptied with it. The save is refused too, but the button stays enabled for a corrected
    // weight.
    type(f, "TxtBB", "0");
    EXPECT_EQ(text(f, "TxtOIL"), "");
    EXPECT_EQ(text(f, "LblKet"), "");
    type(f, "TxtLabName", "Sari");
    ui().expectMessage(Answer::Yes);
    click(f, "CmdSave");
    EXPECT_EQ(lastBox().text, "Thread Weight can not be worth Zero or Empty");
    EXPECT_TRUE(control(f, "CmdSave")->isEnabled());
    type(f, "TxtBB", "10");
    ui().expectMessage(Answer::Yes);
    click(f, "CmdSave");
    EXPECT_FALSE(control(f, "CmdSave")->isEnabled());
    EXPECT_EQ(rows("OilCek", "Status = 1 AND BrtBenang = 10 AND BrtCupOil = 50.25"), 1);
}

// On a workstation whose decimal mark is a comma, a weight typed with a point is
// still read with a point as the decimal mark, and each box shows "#,##0.000"
// once it is left.
TEST_F(LabWindows, WeightsTypedWithAPointUnderACommaLocale) {
    struct DefaultLocale {
        // Built before the constructor's body runs, so it holds the default locale from before the
        // switch. The destructor puts it back even when an assertion ends the test early;
        // otherwise later tests in the same process would run under the comma locale.
        QLocale before;
        DefaultLocale() { QLocale::setDefault(QLocale(QLocale::Indonesian, QLocale::Indonesia)); }
        ~DefaultLocale() { QLocale::setDefault(before); }
    } indonesian;
    platform::Form* f = openOilCheck();
    showOnScreen(f);
    // The boxes are formatted on leaving, so the box gets the focus first and Tab then takes it
    // away. This needs the window on the screen, as a hidden one can't hold the focus. The last
    // check makes sure that the box was really left.
    auto typeAndLeave = [&](const char* box, const char* typed) {
        control(f, box)->setFocus();
        type(f, box, typed);
        pressKey(f, box, Qt::Key_Tab);
        EXPECT_FALSE(control(f, box)->hasFocus()) << box;
    };
    typeAndLeave("TxtBB", "10");
    // Under the Indonesian locale the point would separate thousands, so 1234.5 becoming 1,234.500
    // shows that the box doesn't follow the workstation's setting.
    typeAndLeave("TxtBC", "1234.5");
    EXPECT_EQ(text(f, "TxtBB"), "10.000");
    EXPECT_EQ(text(f, "TxtBC"), "1,234.500");
    typeAndLeave("TxtBC", "50");
    typeAndLeave("TxtBCO", "50.250");
    EXPECT_EQ(text(f, "TxtBCO"), "50.250");
    EXPECT_EQ(text(f, "TxtOIL"), "2.50");
    EXPECT_EQ(text(f, "LblKet"), "OK S-35");
    typeAndLeave("TxtBB", "12,5"); // no number in the boxes' form: stays as typed, judged on nothing
    EXPECT_EQ(text(f, "TxtBB"), "12,5");
    EXPECT_EQ(text(f, "TxtOIL"), "");
    typeAndLeave("TxtBB", "10");
    type(f, "TxtLabName", "Sari");
    ui().expectMessage(Answer::Yes);
    click(f, "CmdSave");
    EXPECT_EQ(rows("OilCek", "Status = 1 AND BrtBenang = 10 AND BrtCup = 50 AND BrtCupOil = 50.25"), 1);
}

// The values the laboratory's windows find, at their longest, show whole where
// the clerk reads them, and finding them moves nothing: a request's customer,
// date, kind, colour and number; the customer of a new request; the product and
// the cheeses of the work effort an oil check names. A weight of "12" stands in
// a box as wide as a weight, which keeps its width when the clerk widens the
// window.
TEST_F(LabWindows, LongValuesShowWholeAndMoveNothing) {
    const QString company = QStringLiteral("PT SEJAHTERA SEJAHTERA GARMINDO TEXTILE INDUSTRY");
    db().exec("INSERT INTO SPartyDetail (PartyID, KD_Cust, Perusahaan, Status, Kd_Wil) VALUES "
              "('8', 'C0099', ?, 1, '01')",
              {company});
    db().exec("INSERT INTO RequestMatching (NoRq, Cust_ID, Perusahaan, Date, Jenis, ColorName, SalesName, "
              "Status) VALUES ('281225-001', 'C0099', ?, ?, 'POLYESTER SPUN 40/2 HIGH TENACITY', "
              "'NAVY BLUE MIDNIGHT DEEP OCEAN 41', 'ANTO', 0)",
              {company, QDateTime(QDate(2025, 12, 28), QTime(23, 59, 59))});
    db().exec("INSERT INTO MatchingKodeCol (Cust_ID, Perusahaan, Kodecol, MidCol, Col) VALUES "
              "('C0099', ?, 'SSGT', '*', '001')",
              {company});
    db().exec("UPDATE SProduct SET ConID = 'CONE PARALLEL 40/2 A', Color = 'NAVY BLUE MIDNIGHT 1' "
              "WHERE ProductID = 'P1'");
    // 168 / 11 is 15.272727 and so on without end, which gives the box a long value; it is shown
    // to four decimals as 15.2727.
    db().exec("UPDATE SWorkEffort SET Ch = ? WHERE WorkEffortID = 'W00123'", {168.0 / 11.0});

    struct Case {
        // Each case opens its window, finds a record through it, and lists the boxes with the text
        // they must then show. The open called inside the lambdas is the fixture's helper, not
        // this struct's member.
        const char* window;
        std::function<platform::Form*()> open;
        std::function<void(platform::Form*)> find;
        std::vector<std::pair<const char*, QString>> shows;
    } cases[] = {
        {"FrmColNumber",
         [&] {
             signInAs("LAB1", "lab", "2");
             return open("FrmColNumber");
         },
         [&](platform::Form* f) { type(f, "TxtReqNo", "281225-001"); },
         {{"LblCust", company},
          {"LblJns", QStringLiteral("POLYESTER SPUN 40/2 HIGH TENACITY")},
          {"LblWarna", QStringLiteral("NAVY BLUE MIDNIGHT DEEP OCEAN 41")},
          {"LblMatchCol", QStringLiteral("SSGT*001")}}},
        {"FrmReqMatching",
         [&] {
             signInAs("SALES1", "sales", "6");
             return open("FrmReqMatching");
         },
         [&](platform::Form* f) {
             pickCustomer("C0099");
             click(f, "CmdBrowse");
         },
         {{"TxtCustName", company}}},
        {"FrmCekOil",
         [&] { return openOilCheck(); },
         [&](platform::Form* f) { type(f, "TxtBB", "12"); },
         {{"TxtColor", QStringLiteral("NAVY BLUE MIDNIGHT 1")}, {"TxtCH", QStringLiteral("15.2727")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form* f = c.open();
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        const testsupport::WindowShape opened = testsupport::shapeOf(*f);
        c.find(f);
        for (const auto& [name, value] : c.shows)
            EXPECT_EQ(text(f, name), value) << name;
        // The list of changes is joined and compared with an empty text, so a failure prints what
        // moved instead of a bare false.
        EXPECT_EQ(testsupport::shapeChangedBy(QStringLiteral("finding the values"), opened, *f)
                      .join('\n')
                      .toStdString(),
                  "");
        EXPECT_EQ(testsupport::textFaults(*f).join('\n').toStdString(), "");
        if (QLatin1String(c.window) == QLatin1String("FrmCekOil")) {
            auto* weight = control<QLineEdit>(f, "TxtBB");
            // The upper limit is taken from the font, twice the width of the widest weight, so the
            // check holds for whatever font the machine uses. The events are processed after the
            // resize so that the layout has settled before the width is read again.
            const int widest = weight->fontMetrics().horizontalAdvance(QStringLiteral("99,999,999.999"));
            EXPECT_LE(weight->width(), 2 * widest);
            const int was = weight->width();
            f->resize(f->width() + 200, f->height());
            QCoreApplication::processEvents();
            EXPECT_EQ(weight->width(), was);
        }
        f->forceUnload();
    }
}

TEST_F(LabWindows, KeysDoOnlyWhatTheWindowsSay) {
    auto* rq = open("FrmReqMatching");
    showOnScreen(rq);
    // A customer is chosen first so that the request could be saved. Without one the save is
    // refused anyway, and zero rows would prove nothing about the Enter key.
    pickCustomer("C0001");
    click(rq, "CmdBrowse");
    pressKey(rq, "TxtName", Qt::Key_Return);
    pressKey(rq, "TxtName", Qt::Key_Escape);
    EXPECT_EQ(rows("RequestMatching"), 0) << "Enter saves nothing";
    EXPECT_FALSE(rq->isUnloaded()) << "Escape closes nothing";
    click(rq, "CmdSave");

    auto* os = openWith("FrmOSMatchLAB", "OSType", "Matching");
    showOnScreen(os);
    ASSERT_EQ(list(os)->topLevelItemCount(), 1);
    type(os, "Text2", "tidak ada");
    pressKey(os, "Text2", Qt::Key_Return);
    EXPECT_EQ(list(os)->topLevelItemCount(), 0);
    type(os, "Text2", "");
    pressKey(os, "Text2", Qt::Key_Return);
    EXPECT_EQ(list(os)->topLevelItemCount(), 1);
    pressKey(os, "Text2", Qt::Key_Escape);
    EXPECT_FALSE(os->isUnloaded()) << "Escape closes from the list only";
}

// Two laboratory clerks on one database, each with the check windows on a connection of its own.
class LabClerks : public testsupport::TwoClerksTest {
protected:
    LabClerks() {
        seed(db());
        for (auto* c : {&clerkA(), &clerkB()}) {
            c->clock().setNow(kNow);
            signInAs(*c, "LAB1", "lab", "2");
        }
    }
    static platform::Form* openCheck(testsupport::TestApp& clerk, const char* window, const char* idBox,
                                     const QString& id) {
        platform::Form* f = clerk.windows().form(window);
        f->presetControl(idBox, "text", id);
        clerk.windows().showModeless(f);
        return f;
    }
};

TEST_F(LabClerks, AResultIsNeverRecordedOverAnotherClerksResult) {
    const QString fast =
        lab::requestFastness(db(), {QStringLiteral("A00123"), QStringLiteral("Budi"), {}, kNow});
    const QString oil = lab::requestOil(
        db(), {QStringLiteral("W00123"), QStringLiteral("Ani"), QStringLiteral("DYEING"), kNow});
    struct Case {
        const char* window;
        const char* idBox;
        QString id;
        std::vector<std::pair<const char*, const char*>> byB, byA;
        const char* table;
        const char* key;
        const char* column; // one of the results
        QString storedByB;
    } cases[] = {
        {"FrmCekFastness",
         "TxtFastnessID",
         fast,
         {{"TxtRC", "1.5"}, {"TxtNilai", "3"}, {"TxtLabName", "Sari"}},
         {{"TxtRC", "2"}, {"TxtNilai", "4"}, {"TxtLabName", "Dewi"}},
         "FastnessCek",
         "FastID",
         "LabFName",
         "Sari"},
        {"FrmCekOil",
         "TxtCekID",
         oil,
         {{"TxtBB", "12.5"}, {"TxtBC", "50"}, {"TxtBCO", "50.25"}, {"TxtLabName", "Sari"}},
         {{"TxtBB", "12"}, {"TxtBC", "50"}, {"TxtBCO", "50.5"}, {"TxtLabName", "Dewi"}},
         "OilCek",
         "CekID",
         "LabName",
         "Sari"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        // Both windows load the check before either clerk saves. B then stores a result, which
        // leaves A's window out of date; opening A after B's save would not test the clash.
        auto* a = openCheck(clerkA(), c.window, c.idBox, c.id);
        auto* b = openCheck(clerkB(), c.window, c.idBox, c.id);
        for (const auto& [box, value] : c.byB)
            type(b, box, value);
        clerkB().ui().expectMessage(Answer::Yes);
        click(b, "CmdSave");
        for (const auto& [box, value] : c.byA)
            type(a, box, value);
        // Called without a clerk, ui() and lastBox() belong to clerk A, whose save is the one
        // being refused.
        ui().expectMessage(Answer::Yes);
        click(a, "CmdSave");
        EXPECT_EQ(
            lastBox().text,
            QStringLiteral("Another user changed check %1 meanwhile: nothing was saved. The window now shows "
                           "it as it is stored.")
                .arg(c.id));
        // Column, table and key are put into the text because a placeholder can stand for a value
        // but not for a name; the check number is bound.
        EXPECT_EQ(db().value(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                                 .arg(QLatin1String(c.column), QLatin1String(c.table), QLatin1String(c.key)),
                             {c.id})
                      .toString(),
                  c.storedByB)
            << "B's result stays";
        EXPECT_FALSE(a->isUnloaded());
        a->unloadForm();
        b->unloadForm();
    }
}

TEST_F(LabClerks, AMatchingResultIsNeverSavedOverAnotherClerksResult) {
    db().exec(
        "INSERT INTO RequestMatching (NoRq, Cust_ID, Perusahaan, Date, Jenis, ColorName, Status) VALUES "
        "('150126-001', 'C0002', 'CV Warna Indah', ?, 'POLY 40/2', 'RED', 0)",
        {kNow});
    // The customer's prefix is stored beforehand, so neither window stops to ask for one while
    // opening.
    db().exec("INSERT INTO MatchingKodeCol (Cust_ID, Kodecol, MidCol) VALUES ('C0002', 'WI', '*')");
    auto openMatching = [](testsupport::TestApp& clerk) {
        platform::Form* w = clerk.windows().form("Frm_MasterWarna");
        w->presetVariable("ReqMatchNum", "150126-001");
        w->presetVariable("Status", true);
        clerk.windows().showModeless(w);
        return w;
    };
    auto* a = openMatching(clerkA());
    auto* b = openMatching(clerkB());
    control<QComboBox>(b, "Combo3")->setCurrentIndex(2);
    clerkB().ui().expectMessage(Answer::Yes);
    click(b, "CmdSimpan");
    ASSERT_TRUE(b->isUnloaded());
    const QString byB = db().value("SELECT Lot FROM MatchingColor").toString();

    control<QComboBox>(a, "Combo3")->setCurrentIndex(0);
    ui().expectMessage(Answer::Yes);
    click(a, "CmdSimpan");
    EXPECT_EQ(lastBox().text,
              "Another user changed request 150126-001 meanwhile: nothing was saved. The window now "
              "shows it as it is stored.");
    EXPECT_FALSE(a->isUnloaded());
    EXPECT_EQ(db().value("SELECT Lot FROM MatchingColor").toString(), byB) << "B's result stays";
    // The unchanged Lot isn't enough on its own, as a second row could have been added beside B's.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM MatchingColor").toInt(), 1);
    EXPECT_EQ(text(a, "TxtKodeWrn"), db().value("SELECT Kode FROM MatchingColor").toString())
        << "A sees the number B's result has";
}

} // namespace
