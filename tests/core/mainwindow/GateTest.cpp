/*
 * Exercises the switches kept in the ProgramControl table: which main window commands they hold
 * back, how the window that edits them shows and stores them, and what a schema upgrade does to
 * their numbering. The gate tests sign in, set a row's CtrlNum, trigger a menu item and look at
 * what was recorded: a form name or the notice box. The other tests tick boxes, press CmdUpdate
 * and read the table or isFormActive(). Both sides share one rule: a CtrlNum of 1 is on, while 0,
 * NULL, 2 or a lacking row is off.
 */
#include "AppTest.h"
#include "Subsystems.h"
#include "admin/Frm_PrgCtrl.h"
#include "admin/ProgramControl.h"
#include "db/RowAsRead.h"
#include "mainwindow/FrmMain.h"

#include <QCheckBox>
#include <QGroupBox>

using namespace testsupport;
using platform::Answer;

namespace {

// Compared with the box text as a whole, so the line breaks, the lone space between them and the
// space after "Admin" all count.
const QString kNotice =
    QStringLiteral("Form ini sedang tidak aktif ... !!\r\n \r\nKeterangan lebih lanjut hubungi :\r\n Admin ");

// Call start() before trigger(), which uses the main pointer that start() sets. What a command
// opened is then read from the lists below, and what it said from the boxes of ui().
class Gate : public AppTest {
protected:
    // Plain forms stand under the target names, so a test sees which window a command chose
    // without that window's own loading and data needs. FrmMain is not replaced, since its
    // commands are what is tested.
    Gate() {
        for (const char* w : {"FrmSOrderItem", "FrmProdctionActivUPdate", "FrmProdctionControl",
                              "FrmProdctionControlSub", "FrmWEKhusus", "FrmDyeingIns_Masalah", "FrmMaterial"})
            windows().registerForm(QLatin1String(w), [] { return new platform::Form; });
        // Runs for each recorded form while it is being shown and adds one entry to each of the
        // three lists, so the same index in them means the same form. A form on which NewFinishDye
        // was not set adds an invalid QVariant.
        windows().onAnyModal = [this](platform::Form& f) {
            shown << f.formName();
            captions << f.windowTitle();
            newFinishDye << f.property("NewFinishDye");
        };
    }
    // Signs in before the main window is made, so the window starts with the session and level
    // already in place.
    void start(const QString& level) {
        signInAs("u", "someone", level);
        windows().showModeless(windows().form("FrmMain"));
        main = windows().existing<core::FrmMain>("FrmMain");
    }
    // An UPDATE creates no row: once a form's row has been deleted, this call has no effect. The
    // value is a QVariant so that a test can also store NULL.
    void setSwitch(const QString& form, const QVariant& ctrlNum) {
        db().exec("UPDATE ProgramControl SET CtrlNum = ? WHERE FormName = ?", {ctrlNum, form});
    }
    void trigger(const char* item) {
        // The records of the previous command go first, so the expectations after a trigger
        // concern that command alone and can ask for exactly one box or one form.
        shown.clear();
        captions.clear();
        newFinishDye.clear();
        ui().clearBoxes();
        QAction* a = main->menuItem(QLatin1String(item));
        const bool hidden = !a->isVisible();
        a->setVisible(true); // created hidden: the command runs all the same
        a->trigger();
        // Puts back the visibility found above, so triggering the same item again starts from the
        // same state.
        a->setVisible(!hidden);
    }
    // Asks for exactly one box, so a second message fails it too. The size test comes first and
    // guards the index access that follows.
    bool noticeShown() {
        return ui().boxes().size() == 1 && ui().boxes()[0].text == kNotice &&
               ui().boxes()[0].title == "INFORMASI" && ui().boxes()[0].icon == platform::Icon::Information;
    }
    core::FrmMain* main = nullptr;
    QStringList shown, captions;
    QVariantList newFinishDye;
};

// Counts the rows instead of merely finding one: a missing row gives 0 and a doubled one 2, and
// either fails. The name list comes from the program itself, so a form added to kGatedForms is
// covered without a change here.
TEST_F(Gate, EveryGatedWindowHasOneSwitchOnInANewDatabase) {
    for (const char* form : core::admin::kGatedForms) {
        EXPECT_EQ(db().value("SELECT count(*) FROM ProgramControl WHERE FormName = ?", {QLatin1String(form)})
                      .toInt(),
                  1)
            << form;
        EXPECT_TRUE(core::admin::isFormActive(db(), QLatin1String(form))) << form;
    }
}

// In a new database each switch stands under its menu's heading, and no box
// without a caption is shown.
class ProgramControlLayout : public AppTest {
protected:
    // The ASSERT lines leave only this helper, not the test that called it. It expects the eight
    // switches to be on, so a caller that has turned one off must turn it on again first.
    void expectLayout() {
        auto* f = open<core::Frm_PrgCtrl>("Frm_PrgCtrl");
        ASSERT_NE(f, nullptr);
        // isVisible() is false as long as a parent is not shown, so the checks below need the
        // window really on screen.
        showOnScreen(f);
        // Both texts are compared letter by letter, so they must be spelled here just as the
        // window spells them.
        const struct {
            const char* caption;
            const char* frame;
        } places[] = {{"Master Inventory", "Mnu - Inevntory Control System"},
                      {"Update Inventory", "Mnu - Inevntory Control System"},
                      {"Master Product", "Mnu - Product/Part/Bom"},
                      {"Order Delivery", "Mnu - Product/Part/Bom"},
                      {"Order", "Ordering"},
                      {"Create Work Effort", "Process Plan"},
                      {"Dyeing Inspeksi Description", "Process Plan"},
                      {"Dyeing Process", "Process Plan"}};
        for (const auto& p : places) {
            QCheckBox* found = nullptr;
            for (int k = 1; k <= core::Frm_PrgCtrl::kBoxes; ++k)
                if (f->box(k)->text() == QLatin1String(p.caption)) found = f->box(k);
            ASSERT_NE(found, nullptr) << p.caption;
            // Looks at the direct parent only: a box placed in another widget inside the frame
            // would give null here and stop the check.
            auto* frame = qobject_cast<QGroupBox*>(found->parentWidget());
            ASSERT_NE(frame, nullptr) << p.caption;
            EXPECT_EQ(frame->title(), QLatin1String(p.frame)) << p.caption;
            EXPECT_TRUE(found->isVisible() && found->isChecked()) << p.caption;
        }
        // Holds in both directions: a box with a caption must be seen and one without must not, so
        // a switch on an unlisted place shows up as well.
        for (int k = 1; k <= core::Frm_PrgCtrl::kBoxes; ++k)
            EXPECT_EQ(f->box(k)->isVisible(), !f->box(k)->text().isEmpty()) << "box " << k;
        f->forceUnload();
    }
};

TEST_F(ProgramControlLayout, ANewDatabasePutsEachSwitchUnderItsMenu) {
    expectLayout();
}

// Rebuilds a table as it stood at version 1 of the core schema, lets the upgrade run on it and
// expects the same layout as in a new database. The second half does the same with a table that
// has a row of its own.
TEST_F(ProgramControlLayout, TheFirstNumberingMovesToItsPlacesKeepingTheStates) {
    db().exec("DELETE FROM ProgramControl");
    // Paired by index with kets below: entry i of both goes into the same row, so the two lists
    // must keep the same order and length.
    const char* first[] = {"FrmInvent",
                           "FrmUpdateInv",
                           "FrmSProduct",
                           "FrmSOrderDelivery",
                           "FrmSOrderItem",
                           "FrmProdctionActivUPdate",
                           "FrmDyeingIns_Masalah",
                           "FrmMaterial"};
    const char* kets[] = {"Master Inventory",
                          "Update Inventory",
                          "Master Product",
                          "Order Delivery",
                          "Order",
                          "Create Work Effort",
                          "Dyeing Inspeksi Description",
                          "Dyeing Process"};
    // Numbers run from 01 to 08. For i = 4 the row is '05', FrmSOrderItem, "Order" with CtrlNum 0,
    // the one switch turned off, so that a lost state can be told from the default of 1.
    for (int i = 0; i < 8; ++i)
        db().exec("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES (?, ?, ?, ?)",
                  {QStringLiteral("0%1").arg(i + 1), QLatin1String(first[i]), QLatin1String(kets[i]),
                   i == 4 ? 0 : 1});
    // Without setting the version back, ensure() would find the core schema up to date and leave
    // the rows just inserted as they are.
    db().exec("UPDATE SchemaVersion SET Version = 1 WHERE Component = 'core'");
    db::SchemaRegistry reg;
    app::registerAllSchemas(reg);
    reg.ensure(db());
    EXPECT_FALSE(core::admin::isFormActive(db(), QStringLiteral("FrmSOrderItem"))) << "its state is kept";
    // Order was stored as off, but expectLayout() wants each listed box ticked.
    db().exec("UPDATE ProgramControl SET CtrlNum = 1");
    expectLayout();

    // A site's own table keeps its numbering.
    db().exec("DELETE FROM ProgramControl");
    // The number '1' and the name FrmX do not belong to the first numbering, which began at '01',
    // so this row marks the table as a site's own.
    db().exec("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES ('1', 'FrmX', 'Own', 1)");
    db().exec("UPDATE SchemaVersion SET Version = 1 WHERE Component = 'core'");
    reg.ensure(db());
    // One own row plus the eight switches that the upgrade adds makes 9; a total of 8 would mean
    // that the site's row was lost.
    EXPECT_EQ(db().value("SELECT count(*) FROM ProgramControl").toInt(), 9)
        << "its row and the eight switches";
}

// Two administrators switch on one database: a switch another one moved since
// the window read it is not written over; the others' switches stay.
class TwoAdministrators : public TwoClerksTest {
protected:
    // Returns a value, so it cannot use an ASSERT. It records the failure and falls back to box 1,
    // which lets the caller's next call on the pointer go on.
    static QCheckBox* captioned(core::Frm_PrgCtrl* f, const char* caption) {
        for (int k = 1; k <= core::Frm_PrgCtrl::kBoxes; ++k)
            if (f->box(k)->text() == QLatin1String(caption)) return f->box(k);
        ADD_FAILURE() << caption;
        return f->box(1);
    }
    // Asks the database and not either window, so it tells what was really stored whatever the
    // boxes show.
    bool active(const char* form) { return core::admin::isFormActive(db(), QLatin1String(form)); }
};

TEST_F(TwoAdministrators, ASwitchMovedMeanwhileIsNotWrittenOver) {
    auto* a = open<core::Frm_PrgCtrl>(clerkA(), QStringLiteral("Frm_PrgCtrl"));
    // Both windows must be open before the first update: each then holds the same values as read,
    // and the later clashes come from what the other one writes.
    auto* b = open<core::Frm_PrgCtrl>(clerkB(), QStringLiteral("Frm_PrgCtrl"));
    // Other switches: both kept.
    captioned(b, "Order")->click();
    click(b, "CmdUpdate");
    captioned(a, "Master Product")->click();
    // A's reading of Order is out of date by now, but A changed only Master Product, so the update
    // goes through without a message.
    click(a, "CmdUpdate");
    EXPECT_TRUE(messages(clerkA()).isEmpty());
    EXPECT_FALSE(active("FrmSOrderItem"));
    EXPECT_FALSE(active("FrmSProduct"));
    EXPECT_FALSE(captioned(a, "Order")->isChecked()) << "the window shows the switches as stored";
    // The same switch: B's word stands, A is told and sees it.
    captioned(b, "Order Delivery")->click();
    click(b, "CmdUpdate");
    // Both clerks turn this switch from 1 to 0, so they even want the same value. A is refused all
    // the same, because the test is whether the stored value moved since A read it.
    captioned(a, "Order Delivery")->click();
    // A second change that clashes with nothing. It shows that an update is written as a whole or
    // not at all: this box goes back to ticked and FrmInvent stays active.
    captioned(a, "Master Inventory")->click();
    click(a, "CmdUpdate");
    EXPECT_EQ(lastBox(clerkA()).text,
              db::changedMeanwhileMessage(QStringLiteral("the program control"), false));
    EXPECT_FALSE(active("FrmSOrderDelivery"));
    EXPECT_TRUE(active("FrmInvent")) << "nothing of A's update is written";
    EXPECT_FALSE(captioned(a, "Order Delivery")->isChecked());
    EXPECT_TRUE(captioned(a, "Master Inventory")->isChecked());
}

// Runs one command against the values a switch can hold, then against no row at all. In each case
// either the window opens or the notice appears, not both and not neither.
TEST_F(Gate, OpensOnlyWhenTheSwitchIsOne) {
    start("0");
    struct Case {
        const char* what;
        // A QVariant made from the int type alone is null, which stores NULL in the "empty" case,
        // as distinct from 0.
        QVariant ctrlNum;
        bool opens;
    } cases[] = {
        {"on", 1, true},
        {"off", 0, false},
        {"empty", QVariant(QMetaType::fromType<int>()), false},
        {"other value", 2, false},
    };
    for (const auto& c : cases) {
        setSwitch("FrmSOrderItem", c.ctrlNum);
        trigger("MnuOrder");
        EXPECT_EQ(shown, c.opens ? QStringList{"FrmSOrderItem"} : QStringList{}) << c.what;
        EXPECT_EQ(noticeShown(), !c.opens) << c.what;
    }
    db().exec("DELETE FROM ProgramControl WHERE FormName = 'FrmSOrderItem'");
    trigger("MnuOrder");
    EXPECT_TRUE(shown.isEmpty()) << "a window without a switch is inactive";
    EXPECT_TRUE(noticeShown());
    // Each gated command reads its own row.
    setSwitch("FrmDyeingIns_Masalah", 0);
    trigger("MnuDescription");
    EXPECT_TRUE(noticeShown());
    setSwitch("FrmMaterial", 0);
    trigger("MnuPrsDy");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(noticeShown());
}

// The switch is off from the start, so a window that opens shows that the level was looked at
// before the switch.
TEST_F(Gate, CreateWorkEffortByLevel) {
    setSwitch("FrmProdctionActivUPdate", 0);
    start("1");
    trigger("MnuCreateWE");
    EXPECT_EQ(shown, QStringList{"FrmProdctionControl"}) << "level 1 reads no switch";
    EXPECT_TRUE(ui().boxes().empty());
    // The division is changed in the session without a new sign-in, which works because the
    // command reads it each time it is triggered.
    ctx().session.CurrentDivisionID = "01"; // taken as a number
    trigger("MnuCreateWE");
    EXPECT_EQ(shown, QStringList{"FrmProdctionControl"});

    ctx().session.CurrentDivisionID = "3";
    trigger("MnuCreateWE");
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_TRUE(noticeShown());
    setSwitch("FrmProdctionActivUPdate", 1);
    trigger("MnuCreateWE");
    EXPECT_EQ(shown, QStringList{"FrmProdctionActivUPdate"});

    // The other two level commands read no switch at all.
    setSwitch("FrmProdctionActivUPdate", 0);
    trigger("MnuGtCones");
    EXPECT_EQ(shown, QStringList{"FrmProdctionActivUPdate"});
    trigger("MNUWEKhusus");
    EXPECT_EQ(shown, QStringList{"FrmProdctionActivUPdate"});
    ctx().session.CurrentDivisionID = "1";
    trigger("MNUWEKhusus");
    EXPECT_EQ(shown, QStringList{"FrmWEKhusus"});
}

// At level 1 the answer to the question is handed to the form as NewFinishDye: Yes gives 0, No
// gives 1. The form's caption must name the matching source.
TEST_F(Gate, ChangeConIdAsksWhichSubWorkEffortAtLevelOne) {
    start("1");
    for (const auto& [answer, value, caption] : {std::tuple{Answer::Yes, 0, "Creat SubWE - From Dyeing"},
                                                 {Answer::No, 1, "Creat SubWE - From WareHouse"}}) {
        // The answer has to be waiting before the trigger, as the question is asked while the
        // command runs.
        ui().expectMessage(answer);
        trigger("MnuGtCones");
        ASSERT_EQ(ui().boxes().size(), 1u);
        EXPECT_EQ(ui().boxes()[0].text, "Sub Workeffort From Dyeing ....?");
        EXPECT_EQ(ui().boxes()[0].title, "Kestrova Consulting");
        EXPECT_EQ(ui().boxes()[0].buttons, platform::Buttons::YesNo);
        EXPECT_EQ(shown, QStringList{"FrmProdctionControlSub"});
        // value(0) gives an invalid QVariant when no form was shown, so that case fails the
        // comparison instead of reading past the end.
        EXPECT_EQ(newFinishDye.value(0), QVariant(value));
        EXPECT_EQ(captions.value(0), caption);
    }
    trigger("MnuGtLabel"); // the same at every level
    EXPECT_EQ(newFinishDye.value(0), QVariant(2));
}

class ProgramControlWindow : public AppTest {
protected:
    // The rows go in out of order, 'B' before 'A', so the boxes come out right only if the window
    // sorts by No. Their values cover 0, 1, NULL and 2.
    ProgramControlWindow() {
        db().exec("DELETE FROM ProgramControl");
        const char* rows[] = {"('B', 'FrmA', 'Second', 0)", "('A', 'FrmB', 'First', 1)",
                              "('C', 'FrmC', 'Third', NULL)", "('D', 'FrmD', 'Fourth', 2)",
                              "('E', 'FrmE', 'Fifth', 1)"};
        for (const char* r : rows)
            db().exec(
                QStringLiteral("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES %1").arg(r));
    }
    // Keeps NULL as an invalid QVariant, so a NULL that an update turned into 0 is noticed. The
    // order by No is the order of the boxes.
    QVariantList stored() {
        QVariantList out;
        const auto r = db().query("SELECT CtrlNum FROM ProgramControl ORDER BY No");
        for (int i = 0; i < r.size(); ++i)
            out << (r.at(i, 0).isNull() ? QVariant() : QVariant(r.at(i, 0).toInt()));
        return out;
    }
};

TEST_F(ProgramControlWindow, BoxesShowTheRowsInOrderAndUpdateWritesOnlyChanges) {
    auto* f = open<core::Frm_PrgCtrl>("Frm_PrgCtrl");
    ASSERT_NE(f, nullptr);
    const char* captions[] = {"First", "Second", "Third", "Fourth", "Fifth"};
    const bool ticked[] = {true, false, false, false, true};
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(f->box(k)->text(), captions[k - 1]);
        EXPECT_EQ(f->box(k)->isChecked(), ticked[k - 1]) << k;
    }
    for (int k = 6; k <= core::Frm_PrgCtrl::kBoxes; ++k) {
        EXPECT_TRUE(f->box(k)->text().isEmpty());
        EXPECT_FALSE(f->box(k)->isChecked());
    }
    EXPECT_EQ(control<QCheckBox>(f, "Check1(71)"), f->box(71));

    const QVariantList before = {1, 0, QVariant(), 2, 1};
    // Writing back each box as 0 or 1 would turn the NULL of row 'C' and the 2 of row 'D' into 0;
    // both must survive an update without changes.
    click(f, "CmdUpdate");
    EXPECT_EQ(stored(), before) << "nothing changed, nothing written";
    EXPECT_TRUE(ui().boxes().empty());

    // A row added elsewhere meanwhile does not shift the boxes onto other rows.
    db().exec("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES ('0', 'FrmZ', 'New', 1)");
    f->box(1)->setChecked(false);
    f->box(3)->setChecked(true);
    f->box(6)->setChecked(true); // no row behind it
    click(f, "CmdUpdate");
    // The new row '0' sorts first and keeps its 1. Box 1 still means row 'A', now 0, and box 3 row
    // 'C', now 1; 'B', 'D' and 'E' keep 0, 2 and 1.
    EXPECT_EQ(stored(), (QVariantList{1, 0, 0, 1, 2, 1}));
    EXPECT_TRUE(ui().boxes().empty());
    EXPECT_FALSE(f->isUnloaded());
}

TEST_F(ProgramControlWindow, ClosingWithoutUpdateWritesNothing) {
    auto* f = open<core::Frm_PrgCtrl>("Frm_PrgCtrl");
    f->box(2)->setChecked(true);
    f->unloadForm();
    EXPECT_EQ(stored(), (QVariantList{1, 0, QVariant(), 2, 1}));
}

TEST_F(ProgramControlWindow, ASwitchTurnedOffIsSeenByTheNextCommand) {
    db().exec("INSERT INTO ProgramControl (No, FormName, ket, CtrlNum) VALUES ('F', 'FrmInvent', 'Inv', 1)");
    auto* f = open<core::Frm_PrgCtrl>("Frm_PrgCtrl");
    EXPECT_TRUE(core::admin::isFormActive(db(), "FrmInvent"));
    // 'F' sorts after 'E', so FrmInvent is behind box 6. Unticking alone stores nothing; the
    // change counts from CmdUpdate on.
    f->box(6)->setChecked(false);
    click(f, "CmdUpdate");
    EXPECT_FALSE(core::admin::isFormActive(db(), "FrmInvent"));
}

} // namespace
