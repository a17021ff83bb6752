// The sub and special work-effort windows worked through their controls, opened
// by the main window's commands as production control opens them, and the
// templates they print read through the report service.
#include "AppTest.h"
#include "DesktopLanguage.h"
#include "PlanningFixture.h"
#include "TypedQuantities.h"
#include "WindowChecks.h"
#include "mainwindow/FrmMain.h"
#include "planning/FrmProdctionControlSub.h"
#include "planning/FrmWEKhusus.h"
#include "planning/SubWorkEfforts.h"
#include "platform/WindowShape.h"
#include "reports/ReportEngine.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <string_view>

using namespace planningtest;
using planning::FrmProdctionControlSub;
using planning::FrmWEKhusus;
using platform::Answer;

namespace {

// Signs a planner in on a seeded database with a fixed clock, and gives the tests two ways into a
// window: through the main window's menu command, or directly with its kind preset.
class SubWindows : public testsupport::AppTest {
protected:
    SubWindows() {
        seed(db());
        // A product whose cheese is lighter than its cone.
        db().exec("UPDATE SProduct SET Berat = 1250, Chis = 1000 WHERE ProductID = ?", {kP2});
        // The name is padded with blanks on purpose: picking it must bring POLYESTER without them.
        db().exec("INSERT INTO Code (Grup, Kode, Keterangan, MTRL) VALUES ('M', '01', '  POLYESTER  ', 1)");
        // Fixes today at 10 February 2026, the date a new work effort's start falls back to.
        clock().setNow(kNow);
        signInAs("pc1", "PC", "1");
    }

    // Runs a main-window command and works the window it shows.
    void command(const char* item, const char* window, std::function<void(platform::Form&)> work) {
        windows().showModeless(windows().form("FrmMain"));
        auto* main = windows().existing<core::FrmMain>("FrmMain");
        ASSERT_TRUE(main);
        bool shown = false;
        // Registered before the command is triggered, so that the window's work can run while the
        // command is still showing it.
        windows().onShow(window, [&](platform::Form& f) {
            shown = true;
            work(f);
        });
        QAction* a = main->menuItem(QLatin1String(item));
        ASSERT_TRUE(a);
        const bool hidden = !a->isVisible();
        // The item is made visible for the trigger and then put back as it was, so a command
        // hidden from this user can be run too.
        a->setVisible(true);
        a->trigger();
        a->setVisible(!hidden);
        // Without this check a command that opened nothing would pass, because the checks inside
        // the callback would not have run.
        EXPECT_TRUE(shown) << item;
    }

    FrmProdctionControlSub* openSub(int mode) {
        auto* f = windows().form<FrmProdctionControlSub>(QStringLiteral("FrmProdctionControlSub"));
        // The kind has to be set before the window is shown. The titles and values tested below
        // give 0 for from dyeing, 1 for from the warehouse and 2 for a changed label.
        f->presetVariable("NewFinishDye", mode);
        windows().showModeless(f);
        return f;
    }

    QVariant value(const QString& sql) { return db().value(sql); }
};

TEST_F(SubWindows, ChangeConIdFromDyeingThenWarehouse) {
    // Answers are queued ahead of the action, since the box opens and closes inside the call that
    // triggers it.
    ui().expectMessage(Answer::Yes); // "Sub Workeffort From Dyeing ....?"
    command("MnuGtCones", "FrmProdctionControlSub", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "Creat SubWE - From Dyeing");
        EXPECT_EQ(f.property("NewFinishDye").toInt(), 0);
        EXPECT_EQ(text(&f, "TxtWorkEffortID"), "W00001");
        EXPECT_TRUE(control(&f, "Label34")->isHidden());
        EXPECT_EQ(ui().boxes().size(), 1u) << "the new id is proposed without a message";
        EXPECT_LE(f.width(), platform::kScreenWidth);
        EXPECT_LE(f.height(), platform::kScreenHeight);

        type(&f, "TxtProductID", kP2);
        EXPECT_EQ(text(&f, "TxtProColor"), "RED");
        type(&f, "TxtQuanToProd", "1000");
        // 1000 cones x 1250 / 1000 = 1250 cheeses, by the weights set for this product.
        EXPECT_EQ(text(&f, "TxtQuanToProdCH"), "1250.00");
        // Picked: machine and material; a start date survives the dialogs.
        auto pickFirst = [this] {
            // Waits for the browse window that the next click opens and takes its first row, so
            // pickFirst() is called again before each such click.
            windows().onShow("FrmBrowse", [](platform::Form& b) {
                pickRow(&b, "List1", 0);
                click(&b, "CmdOK");
            });
        };
        pickFirst();
        click(&f, "CmdBrowseFixedAss");
        EXPECT_EQ(text(&f, "TxtFixedAss"), kMachine);
        pickFirst();
        click(&f, "CmdBrwsMtrl");
        EXPECT_EQ(text(&f, "TxtMaterial"), "POLYESTER");
        control<QDateTimeEdit>(&f, "TxtSchedStart")->setDate(QDate(2026, 2, 12));
        // The completion date was not typed: it follows the start by seven days, from the 12th to
        // the 19th.
        EXPECT_EQ(control<QDateTimeEdit>(&f, "TxtSchedComp")->date(), QDate(2026, 2, 19));
        // Stands for the window becoming active again after a dialog closes, which must not reset
        // the date to today.
        static_cast<platform::Form&>(f).activate();
        EXPECT_EQ(control<QDateTimeEdit>(&f, "TxtSchedStart")->date(), QDate(2026, 2, 12));
        // Enter and Escape do nothing here.
        pressKey(&f, "TxtQuanToProd", Qt::Key_Return);
        pressKey(&f, "TxtQuanToProd", Qt::Key_Escape);
        EXPECT_FALSE(f.isUnloaded());
        // Typing and picking store nothing; the rows come with CmdUpdate.
        EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort").toInt(), 0);

        // Two answers, used in the order the questions appear: go on, then the kind of the next
        // work effort.
        ui().expectMessage(Answer::Yes); // Continue
        ui().expectMessage(Answer::No);  // not from dyeing: the warehouse
        click(&f, "CmdUpdate");
        // Leaves out the first message, the question asked when the command was chosen.
        EXPECT_EQ(messages().mid(1),
                  (QStringList{"Work Effort Updated, Continue....?", "Sub WE from Dyeing ....?"}));
        EXPECT_EQ(lastBox().title, "Kestrova Consulting");
        // A sub work effort from dyeing is already dyed, so its dyeing stage is stored as finished
        // with the full 1250 cheeses produced.
        EXPECT_EQ(value("SELECT Finish FROM SWorkEffort WHERE WorkEffortID = 'A00001'").toInt(), 1);
        EXPECT_EQ(value("SELECT QtyProducedCHIS FROM SWorkEffort WHERE WorkEffortID = 'A00001'").toDouble(),
                  1250.0);
        EXPECT_EQ(
            value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDateTime().date(),
            QDate(2026, 2, 12));
        EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffortFinish").toInt(), 1);
        EXPECT_EQ(value("SELECT Material FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toString(),
                  "POLYESTER");

        EXPECT_EQ(f.windowTitle(), "Creat SubWE - From WareHouse");
        // The answer No switched the same window from kind 0 to kind 1; it was not opened again.
        EXPECT_EQ(f.property("NewFinishDye").toInt(), 1);
        EXPECT_EQ(text(&f, "TxtWorkEffortID"), "W00002");
        // The product box is emptied for the next work effort, and the start below goes back to
        // today.
        EXPECT_EQ(text(&f, "TxtProductID"), "");
        EXPECT_EQ(control<QDateTimeEdit>(&f, "TxtSchedStart")->date(), kNow.date());

        type(&f, "TxtProductID", kP1);
        type(&f, "TxtQuanToProd", "40");
        // Answering No to Continue ends the series and closes the window, so the question of the
        // kind is not asked.
        ui().expectMessage(Answer::No); // done
        click(&f, "CmdUpdate");
        EXPECT_TRUE(f.isUnloaded());
    });
    // Both work efforts are marked on the parent and on the four stages.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE SubWE = 1").toInt(), 10);
    // That one row is A00001, the dyeing stage of the work effort from dyeing.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE Finish = 1").toInt(), 1) << "W00002 is all open";
    // Each product takes its own cones: 1000 + 1000 here and 1000 + 40 below.
    EXPECT_EQ(inProduce(db(), kP2), 2000.0);
    EXPECT_EQ(inProduce(db(), kP1), 1040.0);
}

TEST_F(SubWindows, ChangeLabelStaysChangeLabel) {
    command("MnuGtLabel", "FrmProdctionControlSub", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "Creat SubWE - Ganti Label");
        EXPECT_FALSE(control(&f, "Label34")->isHidden());
        // Two saves in a row in the same window, to show that the kind and its label survive a
        // save.
        for (const char* id : {"W00001", "W00002"}) {
            EXPECT_EQ(text(&f, "TxtWorkEffortID"), id);
            type(&f, "TxtProductID", kP1);
            type(&f, "TxtQuanToProd", "100");
            ui().expectMessage(Answer::Yes); // Continue; no question of the kind
            click(&f, "CmdUpdate");
            // Continue is still the last box, so no question of the kind followed it.
            EXPECT_EQ(lastBox().text, "Work Effort Updated, Continue....?");
            EXPECT_EQ(f.windowTitle(), "Creat SubWE - Ganti Label");
            EXPECT_EQ(f.property("NewFinishDye").toInt(), 2);
            EXPECT_FALSE(control(&f, "Label34")->isHidden());
        }
        click(&f, "CmdCancel");
    });
    // For a changed label the four stages are stored as finished, 2 x 4 rows, while the two
    // parents stay open.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE Finish = 1").toInt(), 8)
        << "both, all four stages";
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE PartOfWorkEffort IS NULL AND Finish = 0").toInt(),
              2);
}

// Typing a stored id turns the window from creating into changing, and what can be saved then
// depends on whether the id is a parent's.
TEST_F(SubWindows, ShownWorkEffortIsChangedAndOthersAreRefused) {
    planning::createWorkEffort(db(), fixtureInput(), kUser); // W00001, 100 cones of P1
    auto* f = openSub(1);
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "W00002");
    type(f, "TxtWorkEffortID", "W00001");
    // The typed id was found, so the next save changes W00001 instead of using the proposed
    // W00002.
    EXPECT_EQ(f->shown(), planning::WorkEffortFrame::Shown::Stored);
    EXPECT_EQ(text(f, "TxtProductID"), kP1);
    EXPECT_EQ(text(f, "TxtQuanToProd"), "100");
    EXPECT_EQ(text(f, "TxtFixedAss"), kMachine);
    EXPECT_EQ(control<QDateTimeEdit>(f, "TxtSchedStart")->date(), QDate(2026, 2, 12));
    // A stage shows its parent's product and cones, and is not saved.
    type(f, "TxtWorkEffortID", "B00001");
    EXPECT_EQ(text(f, "TxtProductID"), kP1);
    EXPECT_EQ(text(f, "TxtQuanToProd"), "100");
    click(f, "CmdUpdate");
    EXPECT_TRUE(lastBox().text.startsWith("B00001 is not a work effort number"));

    type(f, "TxtWorkEffortID", "W00001");
    type(f, "TxtQuanToProd", "80");
    type(f, "TxtProductID", kP2);
    // 80 x 1250 / 1000 = 100. The weights of the old product would have given 80 x 250 / 1000 =
    // 20.
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "100.00") << "the cones converted with the new product's weights";
    ui().expectMessage(Answer::No);
    click(f, "CmdUpdate");
    // Creation had raised P1 to 1100. The 100 stored cones go back, not the 80 typed, and P2 takes
    // the 80.
    EXPECT_EQ(inProduce(db(), kP1), 1000.0) << "the old product gives its stored cones back";
    EXPECT_EQ(inProduce(db(), kP2), 1080.0);
    // The work effort was created as an ordinary one; saving it in this window marks it as a sub
    // work effort.
    EXPECT_EQ(value("SELECT SubWE FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toInt(), 1);
    // Still the five rows of the creation, so the save changed them in place.
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort").toInt(), 5);
}

// The planning window moves a sub work effort's dyeing stage; the sub window,
// saving the work effort again with the start it showed, leaves the stage where
// the planner put it, and moves it only when the clerk changes the start.
TEST_F(SubWindows, APlannersMovedDyeingStartSurvivesASave) {
    planning::SubWorkEffortInput sub;
    sub.workEffort = fixtureInput(QStringLiteral("W00123"), false); // starts 12 Feb
    sub.workEffort.cones = 600;
    sub.mode = planning::SubWorkEffortMode::FromWarehouse;
    planning::createSubWorkEffort(db(), sub, kUser);
    auto planned = sub.workEffort;
    planned.schedStart = QDate(2026, 2, 20);
    // In the planning change the new start goes to the dyeing stage, and the parent keeps the
    // 12th. That leaves the two rows with different dates, which is the state the window has to
    // cope with.
    planning::changeWorkEffort(db(), planned);
    const auto start = [this](const char* id) {
        return db()
            .value("SELECT SchedStartDate FROM SWorkEffort WHERE WorkEffortID = ?", {QString(id)})
            .toDateTime();
    };
    // These have to hold before the window opens, otherwise the later checks would say nothing.
    ASSERT_EQ(start("A00123"), QDateTime(QDate(2026, 2, 20), QTime(9, 0)));
    // A sub work effort's parent stores its start at midnight, while the dyeing stage carries the
    // start time of 9:00.
    ASSERT_EQ(start("W00123"), QDateTime(QDate(2026, 2, 12), QTime(0, 0)));

    auto* f = openSub(1);
    type(f, "TxtWorkEffortID", "W00123");
    ASSERT_EQ(control<QDateTimeEdit>(f, "TxtSchedStart")->date(), QDate(2026, 2, 12));
    // An edit that has nothing to do with the start, so the save has no reason to touch the dates.
    type(f, "TxtQuanToProd", "650");
    ui().expectMessage(Answer::No);
    click(f, "CmdUpdate");
    EXPECT_EQ(value("SELECT QtyToProduce FROM SWorkEffort WHERE WorkEffortID = 'W00123'").toDouble(), 650.0);
    EXPECT_EQ(start("A00123"), QDateTime(QDate(2026, 2, 20), QTime(9, 0))) << "the planner's move stays";
    EXPECT_EQ(start("W00123"), QDateTime(QDate(2026, 2, 12), QTime(0, 0)));

    // Opened afresh, because the answer No closed the window after the first save.
    f = openSub(1);
    type(f, "TxtWorkEffortID", "W00123");
    control<QDateTimeEdit>(f, "TxtSchedStart")->setDate(QDate(2026, 2, 25));
    ui().expectMessage(Answer::No);
    click(f, "CmdUpdate");
    // The stage takes the new day but keeps its time of 9:00, and the parent below again gets
    // midnight.
    EXPECT_EQ(start("A00123"), QDateTime(QDate(2026, 2, 25), QTime(9, 0))) << "a changed start moves it";
    EXPECT_EQ(start("W00123"), QDateTime(QDate(2026, 2, 25), QTime(0, 0)));
}

TEST_F(SubWindows, NothingHiddenOfAShownWorkEffortGoesIntoTheNextNewOne) {
    // Item, hours and dollars get values that the second work effort must not inherit.
    auto stored = fixtureInput();
    stored.inventoryItem = QStringLiteral("INV-9");
    stored.hours = 12;
    stored.dollars = 300;
    planning::createWorkEffort(db(), stored, kUser);
    auto* f = openSub(1);
    type(f, "TxtWorkEffortID", "W00001");
    ASSERT_EQ(f->shown(), planning::WorkEffortFrame::Shown::Stored);
    // The shown work effort is saved first and the window goes on to a new one, the moment when
    // values kept from the old one could be carried over.
    ui().expectMessage(Answer::Yes); // Continue
    ui().expectMessage(Answer::No);  // from the warehouse
    click(f, "CmdUpdate");
    ASSERT_EQ(text(f, "TxtWorkEffortID"), "W00002");
    // The window has to know that it is creating again, or the next save would be taken as a
    // change.
    ASSERT_EQ(f->shown(), planning::WorkEffortFrame::Shown::New);

    type(f, "TxtProductID", kP1);
    type(f, "TxtQuanToProd", "40");
    ui().expectMessage(Answer::No);
    click(f, "CmdUpdate");
    const db::Result w = db().query(
        "SELECT TTLHoursAllowed, TTLDollarsAllowed FROM SWorkEffort WHERE WorkEffortID = 'W00002'");
    ASSERT_EQ(w.size(), 1);
    // 0 and not the 12 hours of W00001; the dollars and the item below are checked the same way.
    EXPECT_EQ(w.at(0, 0).toDouble(), 0);
    EXPECT_EQ(w.at(0, 1).toDouble(), 0);
    EXPECT_EQ(value("SELECT InventoryItemID FROM SWorkEffortInventoryAssignment WHERE WorkEffortID = "
                    "'W00002'")
                  .toString(),
              "");
    EXPECT_EQ(value("SELECT TTLHoursAllowed FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDouble(), 12)
        << "the shown one keeps its own";
}

TEST_F(SubWindows, OtherLevelsSeeOnlyTheirOwnWorkEfforts) {
    planning::createWorkEffort(db(), fixtureInput(), kUser);
    // Replaces the planner signed in by the fixture with a user of another level.
    signInAs("dy1", "dyeing", "2");
    auto* f = openSub(2);
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "") << "no id proposed";
    EXPECT_FALSE(control(f, "TxtProductID")->isEnabled());
    // W00001 is in the database, but it is a parent and not this user's stage, so it is reported
    // as if it did not exist.
    type(f, "TxtWorkEffortID", "W00001");
    EXPECT_EQ(lastBox().text, "Data Not Found");
    EXPECT_EQ(lastBox().title, "Error");
    EXPECT_EQ(text(f, "TxtProductID"), "");
    // The box holds an id the window did not admit: nothing is saved over it.
    control<QLineEdit>(f, "TxtProductID")->setText(kP1);
    // The product was put into the disabled box directly, so the save is stopped by the id and not
    // by the check for an empty product.
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Work effort W00001 is not shown in this window. Nothing was saved.");
    // Its own stage loads.
    type(f, "TxtWorkEffortID", "A00001");
    // The dyeing user is let in to A00001, the stage of the same work effort, and sees the
    // parent's product below.
    EXPECT_EQ(f->shown(), planning::WorkEffortFrame::Shown::Stored);
    EXPECT_EQ(text(f, "TxtProductID"), kP1);
}

// Goes through the window's messages one after another in a single window, then prints, with
// nothing saved on the way.
TEST_F(SubWindows, ChecksPartyLookUpAndPrint) {
    auto* f = openSub(1);
    // An id is already proposed, so the missing product is what this message is about.
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "You must fill WorkEffort ID and Product ID");
    EXPECT_EQ(lastBox().title, "Mirta Security");
    type(f, "TxtProductID", "NOPE0001");
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Product NOPE0001 is not in the product list. Nothing was saved.");
    type(f, "TxtProductID", "");
    type(f, "TxtQuanToProd", "5");
    // The cones cannot be converted without a product's weights, hence the message and the 0.00
    // left in the cheeses.
    EXPECT_EQ(lastBox().text, "You must fill Product ID first");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "0.00");
    type(f, "TxtAssignTo", "NOBODY");
    EXPECT_EQ(lastBox().text, "Data Not Found ");
    // An unknown party empties the id box, so the proposed number is gone too.
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "");
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort").toInt(), 0);

    type(f, "TxtFromWE", "W00001");
    // The quote is there to show that it is doubled in the formula and stays part of the text
    // instead of ending it.
    type(f, "TxtToWE", "W0'9");
    click(f, "Cmd_Print");
    ASSERT_EQ(reports().requests.size(), 1u);
    EXPECT_EQ(reports().requests[0].templatePath, "\\report\\SubWEDetail.rpt");
    EXPECT_EQ(reports().requests[0].selectionFormula,
              "{SWorkEffort.WorkEffortID} in 'W00001' to 'W0''9' And {SWorkEffort.SubWE} = 1");
}

// A work effort of long values (a PO number of 46 characters, its cheeses
// worked out from kilograms to fifteen digits, a long material and fastness)
// shows whole in each of the three work-effort windows, and finding it by its
// id moves nothing in them.
TEST_F(SubWindows, TheWorkEffortWindowsShowALongWorkEffortWholeAndMoveNothing) {
    // Starts from the ordinary input and lengthens the values that are likely to be cut off in a
    // box.
    planning::WorkEffortInput in = fixtureInput();
    in.poId = QStringLiteral("PO/SIAM GARMENT ACCESSORIES CO LTD/2512/000123");
    // 15.272727..., a value without an end in decimals; the check below compares its first digits.
    in.cheeses = 168.0 / 11.0;
    in.material = QStringLiteral("POLYESTER FILAMENT TEXTURED 150/48 HIGH TENACITY");
    in.fastness = QStringLiteral("GRADE 4-5 WASHING AND RUBBING");
    in.oil = QStringLiteral("SILICONE S-35");
    planning::createWorkEffort(db(), in, kUser);
    for (const char* name : {"FrmProdctionControl", "FrmProdctionControlSub", "FrmWEKhusus"}) {
        SCOPED_TRACE(name);
        platform::Form* f = open(QLatin1String(name));
        ASSERT_NE(f, nullptr);
        // The window has to be on screen before its shape is taken, so that the comparison is
        // between two laid-out states.
        showOnScreen(f);
        // Taken before the id is typed, as the state against which the filled window is compared.
        const testsupport::WindowShape opened = testsupport::shapeOf(*f);
        type(f, "TxtWorkEffortID", "W00001");
        EXPECT_EQ(text(f, "TxtPoId"), in.poId);
        EXPECT_TRUE(text(f, "TxtQuanToProdCH").startsWith("15.2727"))
            << text(f, "TxtQuanToProdCH").toStdString();
        EXPECT_EQ(text(f, "TxtFastness"), in.fastness);
        // The differences are joined into one text and compared with nothing, so a failure prints
        // what moved.
        EXPECT_EQ(testsupport::shapeChangedBy(QStringLiteral("finding the work effort"), opened, *f)
                      .join('\n')
                      .toStdString(),
                  "");
        EXPECT_EQ(testsupport::textFaults(*f).join('\n').toStdString(), "");
        // Closed before the next window in the list is opened.
        f->forceUnload();
    }
}

// The print ranges' From WE and To WE take a work-effort id: each box is as
// wide as the longest id and keeps that width when the clerk widens the window
// (they took the window's spare room, 310 px each for six characters).
TEST_F(SubWindows, TheBoxesOfAPrintRangeAreAsWideAsAnId) {
    struct Case {
        const char* window;
        const char* from;
        const char* to;
    } cases[] = {{"FrmProdctionControlSub", "TxtFromWE", "TxtToWE"}, {"FrmProductRecepy", "Text1", "Text2"}};
    const QString longest = QStringLiteral("W000012345"); // the id's column holds ten characters
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        platform::Form* f = open(QLatin1String(c.window));
        ASSERT_NE(f, nullptr);
        showOnScreen(f);
        for (const char* name : {c.from, c.to}) {
            auto* box = control<QLineEdit>(f, name);
            ASSERT_NE(box, nullptr);
            type(f, name, longest);
            // Measured in the box's own font, so the limits hold whichever font the machine uses.
            const int need = box->fontMetrics().horizontalAdvance(longest);
            EXPECT_GE(box->width(), need) << name;
            // The upper limit catches a box that has grown into spare room; twice the text leaves
            // space for frame and margins.
            EXPECT_LE(box->width(), 2 * need) << name;
        }
        EXPECT_EQ(testsupport::textFaults(*f).join('\n').toStdString(), "");
        const int was = control(f, c.from)->width();
        f->resize(f->width() + 200, f->height());
        // The resize takes effect in the layout through events, so they are worked off before the
        // widths are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(control(f, c.from)->width(), was);
        EXPECT_EQ(control(f, c.to)->width(), was);
        f->forceUnload();
    }
}

// The sub window reads its figures as the planning window does and refuses
// them by its own save; both sub windows show the converted cheeses so that
// they read back, in whole grams of the weights.
TEST_F(SubWindows, FiguresAreReadWholeAndConvertedCheesesReadBack) {
    // 62.5 counts as 62 whole grams, so 100 cones give 100 x 62 / 1000 = 6.20 cheeses, not 6.25.
    db().exec("UPDATE SProduct SET Berat = 62.5, Chis = 1000 WHERE ProductID = ?", {kP2});
    auto* f = openSub(1);
    const QString comma = QStringLiteral(
        " must be a number: the decimal point is \".\" and a figure has no group separators (12.5, 1500).");
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        // Holds the desktop language until the end of this pass; the outcome must not depend on
        // whether that language writes a decimal comma.
        const testsupport::DesktopLanguage desktop(language);
        for (const char* box : {"TxtQuanToProd", "TxtQuanToProdCH"}) {
            // Spelled as the window spells its captions, since the message has to begin with the
            // same text.
            const QString caption =
                QString::fromLatin1(box == std::string_view("TxtQuanToProd") ? "Quantiy To Produced(Cones)"
                                                                             : "Quantiy To Produced (CH)");
            for (const testsupport::TypedQuantity& q : testsupport::kTypedQuantities) {
                // Figures that are accepted would be saved and spoil the count of 0 rows below, so
                // the refused ones alone are tried here.
                if (q.outcome == testsupport::TypedQuantity::Outcome::Held) continue;
                SCOPED_TRACE(testing::Message()
                             << language.name().toStdString() << " " << box << " " << q.typed);
                // Product and cones are typed again each time, because the refused text of the
                // last round is still in a box.
                type(f, "TxtProductID", kP2);
                type(f, "TxtQuanToProd", "100");
                EXPECT_EQ(text(f, "TxtQuanToProdCH"), "6.20");
                type(f, box, QString::fromLatin1(q.typed));
                click(f, "CmdUpdate");
                EXPECT_TRUE(lastBox().text.startsWith(caption)) << lastBox().text.toStdString();
                EXPECT_TRUE(q.refusedAs(lastBox().text, caption + comma)) << lastBox().text.toStdString();
                // The window stays open after a refusal, which is why one window serves the whole
                // loop.
                EXPECT_FALSE(f->isUnloaded());
            }
        }
    }
    EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort").toInt(), 0);
    // The refused saves left the stock at its seeded figure.
    EXPECT_EQ(inProduce(db(), kP2), 1000.0);
    type(f, "TxtProductID", kP2);
    type(f, "TxtQuanToProd", "100");
    ui().expectMessage(Answer::No);
    click(f, "CmdUpdate");
    // What is stored is the figure the box showed, 6.2, and not a product of the unrounded weight.
    EXPECT_EQ(value("SELECT QtyToProduceChis FROM SWorkEffort WHERE WorkEffortID = 'W00001'").toDouble(),
              6.2);

    // The special window converts alike.
    command("MNUWEKhusus", "FrmWEKhusus", [&](platform::Form& k) {
        type(&k, "TxtProductID", kP2);
        type(&k, "TxtQuanToProd", "100");
        EXPECT_EQ(text(&k, "TxtQuanToProdCH"), "6.20");
        type(&k, "TxtQuanToProd", "1,5");
        // A comma makes it no figure, so the cheeses are emptied instead of keeping the 6.20 of
        // the last conversion.
        EXPECT_EQ(text(&k, "TxtQuanToProdCH"), "");
        k.forceUnload();
    });
}

// The window marks a stored work effort as special with a class and does not create one, so the id
// it proposes cannot be saved.
TEST_F(SubWindows, SpecialWindowMarksAndPrints) {
    planning::createWorkEffort(db(), fixtureInput(), kUser);
    command("MNUWEKhusus", "FrmWEKhusus", [&](platform::Form& f) {
        EXPECT_EQ(f.windowTitle(), "FrmProdctionActivUPdate - For PC");
        EXPECT_EQ(text(&f, "TxtWorkEffortID"), "W00002");
        auto* kelas = control<QComboBox>(&f, "CmbKelas");
        EXPECT_EQ(kelas->currentText(), "A");
        type(&f, "CmbKelas", "B");
        f.activate(); // a dialog closed: the class stays
        EXPECT_EQ(kelas->currentText(), "B");

        click(&f, "CmdUpdate");
        EXPECT_EQ(lastBox().text, "Data Not Found") << "W00002 is not saved";
        // The refused save marked nothing.
        EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE Khusus = 1").toInt(), 0);

        type(&f, "TxtWorkEffortID", "W00001");
        EXPECT_EQ(text(&f, "TxtProductID"), kP1);
        // The count before the click, because a good save is expected to show no box at all.
        const auto boxes = ui().boxes().size();
        click(&f, "CmdUpdate");
        EXPECT_EQ(ui().boxes().size(), boxes) << "no message";
        // The mark and the class go to the parent and its four stages, so that a list by stage can
        // find its own rows.
        EXPECT_EQ(value("SELECT COUNT(*) FROM SWorkEffort WHERE Khusus = 1 AND Kelas = 'B'").toInt(), 5);
        EXPECT_EQ(text(&f, "TxtWorkEffortID"), "W00001");
        EXPECT_EQ(kelas->currentText(), "B");
        // The id and the class stay after a save, while the details of the work effort are
        // cleared.
        EXPECT_EQ(text(&f, "TxtProductID"), "");

        click(&f, "CmdPrintL");
        click(&f, "CmdPrintE");
        QStringList printed;
        for (const auto& r : reports().requests) {
            printed << r.templatePath;
            EXPECT_TRUE(r.selectionFormula.isEmpty());
        }
        // Compares the order as well: the local templates from the first button, then the export
        // ones from the second.
        EXPECT_EQ(printed, FrmWEKhusus::localTemplates() + FrmWEKhusus::exportTemplates());
        // A failed print stops its button's other two.
        reports().requests.clear();
        // From here on a print request fails, so the number of failures tells how many were tried.
        reports().failWhen = [](const report::ReportRequest&) { return true; };
        click(&f, "CmdPrintL");
        // One failure and not three: the button gave up after its first template.
        EXPECT_EQ(reports().failed.size(), 1u);
        pressKey(&f, "TxtWorkEffortID", Qt::Key_Escape);
        // Escape does not close this window; the Cancel button below does.
        EXPECT_FALSE(f.isUnloaded());
        click(&f, "CmdCancel");
    });
}

// The templates these windows print, read and laid out by the report service.
class SubTemplates : public SubWindows {
protected:
    SubTemplates() {
        QDir().mkpath(programDir() + "/report");
        const QDir src(QStringLiteral(RUROZI_SOURCE_DIR "/report"));
        for (const QString& f : src.entryList({"*.rpt"}, QDir::Files))
            QFile::copy(src.filePath(f), programDir() + "/report/" + f);
        // Created last, once the templates are in place, on the same database the test posts into.
        engine = std::make_unique<reports::ReportEngine>(db(), ui(), settings(), ctx().folder, ctx().runKey);
    }
    // Prints a template to a PDF and returns its text. The engine writes out.pdf in the program
    // folder, over the last one, and pdftotext sends the text to standard output, where it is
    // read. A failed print or conversion is recorded with its reason but does not stop the test.
    QString pdfText(const QString& templatePath, const QString& formula) {
        report::ReportRequest r;
        r.templatePath = templatePath;
        r.selectionFormula = formula;
        r.destination = report::Destination::Pdf;
        r.pdfFile = programDir() + "/out.pdf";
        EXPECT_TRUE(engine->runReport(r)) << engine->lastError().toStdString();
        QProcess p;
        p.start("pdftotext", {"-layout", r.pdfFile, "-"});
        EXPECT_TRUE(p.waitForFinished(30000) && p.exitCode() == 0) << "pdftotext (poppler-utils) is needed";
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    std::unique_ptr<reports::ReportEngine> engine;
};

TEST_F(SubTemplates, SubWorkEffortCardsOfARange) {
    planning::createWorkEffort(db(), fixtureInput(), kUser); // W00001: not a sub work effort
    for (const char* id : {"W00002", "W00003"}) {
        planning::SubWorkEffortInput in;
        in.workEffort = fixtureInput(id, false);
        in.workEffort.productId = kP2;
        in.workEffort.cones = 640;
        // From dyeing, so that the dyeing stage is stored finished and the card has that to print.
        in.mode = planning::SubWorkEffortMode::FromDyeing;
        planning::createSubWorkEffort(db(), in, kUser);
    }
    const reports::Template t = engine->loadTemplateFor("\\report\\SubWEDetail.rpt");
    // The range covers three work efforts; W00001 drops out because it is not marked as a sub work
    // effort.
    EXPECT_EQ(engine->selectRows(t, FrmProdctionControlSub::printFormula("W00001", "W00009")).size(), 2);
    // Two empty ends select nothing, not the whole table.
    EXPECT_EQ(engine->selectRows(t, FrmProdctionControlSub::printFormula("", "")).size(), 0);
    // The quote in the second id is doubled, so the Or stays part of the text and adds no
    // condition of its own.
    EXPECT_EQ(engine->selectRows(t, FrmProdctionControlSub::printFormula("W00003", "W00002' Or 'x")).size(),
              0);
    const QString pdf =
        pdfText("\\report\\SubWEDetail.rpt", FrmProdctionControlSub::printFormula("W00002", "W00003"));
    EXPECT_TRUE(pdf.contains("SUB WORK EFFORT CARD"));
    EXPECT_TRUE(pdf.contains("W00003"));
    EXPECT_TRUE(pdf.contains(kP2));
    EXPECT_TRUE(pdf.contains("640"));
    EXPECT_TRUE(pdf.contains("finished")) << "the dyeing stage of a sub work effort from dyeing";
    // Two work efforts in the range and a page for each card.
    EXPECT_TRUE(pdf.contains("Page 2 of 2"));
}

// Three work efforts are set up so that each list has something to leave out: by order kind, by
// the special mark and by a finished stage.
TEST_F(SubTemplates, SpecialListsByStageAndOrderKind) {
    planning::createWorkEffort(db(), fixtureInput(), kUser); // PO-77, local
    auto exp = fixtureInput("W00002", false);
    exp.poId = QStringLiteral("EXP-PO-9");
    planning::createWorkEffort(db(), exp, kUser);
    // This order is what makes W00002 an export work effort: its PO is the one the work effort
    // carries.
    db().exec("INSERT INTO SOrderEXP (OrderID, PO) VALUES ('EXP/260210-001', 'EXP-PO-9')");
    planning::createWorkEffort(db(), fixtureInput("W00003", false), kUser); // not special
    // The mark covers the stages too, so a stage can appear in the lists; W00003 gets none and
    // must be missing from them.
    planning::markSpecial(db(), "W00001", "B");
    planning::markSpecial(db(), "W00002", "C");
    db().exec("UPDATE SWorkEffort SET Finish = 1 WHERE WorkEffortID = 'A00001'"); // dyed already

    struct Case {
        const char* name;
        QStringList ids;
    };
    // The local dyeing list is empty because A00001 is finished, while the later stages of W00001
    // are still listed.
    const Case cases[] = {
        {"WEKhusus_DY.rpt", {}},
        {"WEKhusus_WD.rpt", {"B00001"}},
        {"WEKhusus_INS.rpt", {"C00001"}},
        {"WEKhusus_DY_EXP.rpt", {"A00002"}},
        {"WEKhusus_WD_EXP.rpt", {"B00002"}},
        {"WEKhusus_INS_EXP.rpt", {"C00002"}},
    };
    for (const Case& c : cases) {
        // No formula is passed in, so the choice of rows comes from the template itself.
        const db::Result rows =
            engine->selectRows(engine->loadTemplateFor(QStringLiteral("\\report\\") + c.name), {});
        QStringList ids;
        for (int i = 0; i < rows.size(); ++i)
            ids << rows.value(i, "WorkEffortID").toString();
        EXPECT_EQ(ids, c.ids) << c.name;
    }
    // Prints one list through to text, to see that the heading, the class and the stage reach the
    // page.
    const QString pdf = pdfText("\\report\\WEKhusus_WD.rpt", {});
    EXPECT_TRUE(pdf.contains("Special Work Efforts - Winding (Local)"));
    EXPECT_TRUE(pdf.contains("Kelas B"));
    EXPECT_TRUE(pdf.contains("B00001"));
    EXPECT_TRUE(pdf.contains("Page 1 of 1"));
}

} // namespace
