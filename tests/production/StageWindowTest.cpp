// The stage report window worked as the divisions' users work it: a work effort
// planned by production control goes through dyeing, winding, inspection and
// the warehouse into stock; refusals empty the window; a return asks first.
#include "AppTest.h"
#include "DesktopLanguage.h"
#include "StageFixture.h"
#include "TypedQuantities.h"
#include "WindowChecks.h"
#include "planning/FrmProdctionControl.h"
#include "platform/WindowShape.h"
#include "production/FrmProdctionActivUPdate.h"
#include "production/FrmProdutionList.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace stagetest;
using production::FrmProdctionActivUPdate;

namespace {

class StageWindow : public testsupport::AppTest {
protected:
    StageWindow() {
        seedMachine(db());
        addProduct(db(), "BNG00001", "C1", 1000);
        clock().setNow(kNow);
        parent = plan(db(), "BNG00001", 120); // 30 cheeses
    }

    FrmProdctionActivUPdate* openAs(const char* user, const char* division, const char* level) {
        signInAs(user, division, level);
        windows().showModeless(QStringLiteral("FrmProdctionActivUPdate"));
        return windows().existing<FrmProdctionActivUPdate>(QStringLiteral("FrmProdctionActivUPdate"));
    }
    void pickFromList(int row) {
        windows().onShow("FrmProdutionList", [row](platform::Form& l) {
            pickRow(&l, "DataGrid1", row);
            click(&l, "CmdOK");
        });
    }
    bool updateEnabled(QObject* f) { return control(f, "CmdUpdate")->isEnabled(); }
    // Update, then the closing question answered.
    void update(QObject* f, platform::Answer closing) {
        ui().expectMessage(closing);
        click(f, "CmdUpdate");
        EXPECT_EQ(lastBox().text, "Work Effort Updated, Continue....?");
        EXPECT_EQ(lastBox().title, "Confirm");
    }

    QString parent;
};

TEST_F(StageWindow, AWorkEffortGoesThroughEveryDivisionIntoStock) {
    // Dyeing picks its stage from the open list.
    auto* f = openAs("dyer", "dyeing", "2");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), "FrmProdctionActivUPdate - For dyeing");
    EXPECT_EQ(text(f, "Txt_Jam"), "10/03/2026 14:30:00") << "the clock shows at once";
    clock().advance(1000);
    EXPECT_EQ(text(f, "Txt_Jam"), "10/03/2026 14:30:01");
    EXPECT_EQ(text(f, "Txt_Rec"), "1");
    EXPECT_FALSE(updateEnabled(f)) << "nothing admitted yet";
    EXPECT_FALSE(control(f, "TxtProductID")->isEnabled());
    EXPECT_TRUE(control(f, "TxtQuanProd")->isEnabled());
    EXPECT_FALSE(control(f, "Txt_Rewind")->isEnabled()) << "no rewind in a dyeing report";
    EXPECT_EQ(control<QComboBox>(f, "Cmb_BClass")->count(), 4) << "a blank entry and the dyeing codes";
    EXPECT_LE(f->width(), platform::kScreenWidth);
    EXPECT_LE(f->height(), platform::kScreenHeight);

    pickFromList(0);
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), stage('A', parent));
    EXPECT_TRUE(updateEnabled(f));
    EXPECT_EQ(text(f, "TxtProductID"), "BNG00001") << "the parent's product";
    EXPECT_EQ(text(f, "TxtProGrps"), "G1");
    EXPECT_EQ(text(f, "TxtConID"), "C1");
    EXPECT_EQ(text(f, "TxtQuanToProd"), "120");
    EXPECT_EQ(text(f, "TxtQuanProd"), "120");
    EXPECT_EQ(text(f, "TxtQuanToProdCH"), "30");
    EXPECT_EQ(text(f, "TxtPartOfWorkEffort"), parent);
    type(f, "TxtQuanProd", "118");
    type(f, "TxtBClass", "2");
    control<QComboBox>(f, "Cmb_BClass")->setCurrentText("BC02");
    windows().onShow("FrmBrowse", [](platform::Form& b) {
        pickRow(&b, "List1", 0);
        click(&b, "CmdOK");
    });
    click(f, "CmdBrowseFixedAss");
    EXPECT_EQ(text(f, "TxtFixedAss"), "MC-");
    type(f, "TxtFixedAss", kMachine);
    update(f, platform::Answer::Yes);
    EXPECT_EQ(text(f, "TxtWorkEffortID"), stage('A', parent)) << "the id stays";
    EXPECT_EQ(text(f, "TxtQuanProd"), "");
    EXPECT_EQ(text(f, "TxtBClass"), "0");
    EXPECT_FALSE(updateEnabled(f)) << "reported: a further report needs the gate again";
    auto dye = db().query("SELECT * FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('A', parent)});
    ASSERT_EQ(dye.size(), 1);
    EXPECT_EQ(dye.value(0, "BClassQty").toDouble(), 2.0);
    EXPECT_EQ(dye.value(0, "Comm").toString(), "BC02");
    EXPECT_EQ(col(db(), "SWorkEffort", "QtyProduced", stage('A', parent)).toDouble(), 118.0);
    EXPECT_EQ(col(db(), "SWorkEffortFixedAssetAssignment", "FixedAssetID", stage('A', parent)).toString(),
              kMachine);
    // Typed again: dyeing reports once.
    type(f, "TxtWorkEffortID", stage('A', parent));
    EXPECT_EQ(lastBox().text, production::kDyedTwice);
    EXPECT_EQ(lastBox().icon, platform::Icon::Stop);
    EXPECT_FALSE(updateEnabled(f));
    EXPECT_EQ(text(f, "TxtProductID"), "");
    click(f, "CmdCancel");

    // Winding types its id; cheeses become cones through the product's weights.
    f = openAs("winder", "wending", "3");
    type(f, "TxtWorkEffortID", stage('B', parent).toLower());
    EXPECT_EQ(text(f, "TxtWorkEffortID"), stage('B', parent)) << "the stored id";
    EXPECT_EQ(text(f, "TxtQuanAcceptCones"), "118");
    type(f, "TxtQuanProdCH", "29");
    EXPECT_EQ(text(f, "TxtQuanProd"), "116");
    EXPECT_EQ(text(f, "TxtQuanReject"), "2");
    type(f, "Txt_Rewind", "3");
    control<QComboBox>(f, "Cmb_Rewind")->setCurrentText("RW02");
    update(f, platform::Answer::No);
    EXPECT_TRUE(f->isUnloaded()) << "No closes the window";
    EXPECT_EQ(col(db(), "SWorkEffort", "QtyToProduce", stage('C', parent)).toDouble(), 116.0);
    EXPECT_EQ(col(db(), "WEForReportDiv", "REWIND", stage('B', parent)).toDouble(), 3.0);

    // Inspection.
    f = openAs("inspector", "inspection", "4");
    type(f, "TxtWorkEffortID", stage('C', parent));
    EXPECT_EQ(text(f, "TxtQuanAcceptCones"), "116");
    type(f, "TxtQuanProd", "115");
    EXPECT_EQ(text(f, "TxtQuanReject"), "1");
    update(f, platform::Answer::No);
    EXPECT_EQ(col(db(), "SWorkEffort", "Finish", stage('C', parent)).toInt(), 1);

    // The warehouse books it into stock under receipt 1.
    f = openAs("gudang", "warehouse", "5");
    EXPECT_EQ(control<QComboBox>(f, "Cmb_BClass")->count(), 1) << "the warehouse has no codes";
    type(f, "TxtWorkEffortID", stage('D', parent));
    ASSERT_TRUE(updateEnabled(f));
    type(f, "TxtQuanProd", "115");
    update(f, platform::Answer::Yes);
    EXPECT_EQ(text(f, "Txt_Rec"), "2");
    auto product =
        db().query("SELECT Quantity, Masuk, QuantityInProduce FROM SProduct WHERE ProductID = 'BNG00001'");
    EXPECT_EQ(product.value(0, "Quantity").toDouble(), 115.0);
    EXPECT_EQ(product.value(0, "Masuk").toDouble(), 115.0);
    EXPECT_EQ(product.value(0, "QuantityInProduce").toDouble(), 1000.0);
    EXPECT_EQ(col(db(), "WEforWIPdiv", "Recno", stage('D', parent)).toLongLong(), 1);
    EXPECT_EQ(col(db(), "SWorkEffort", "Finish", parent).toInt(), 1);
    // A second receipt of the stage is refused.
    type(f, "TxtWorkEffortID", stage('D', parent));
    EXPECT_EQ(lastBox().text,
              QStringLiteral("Work effort %1 is already in stock (receipt 1).").arg(stage('D', parent)));
    EXPECT_FALSE(updateEnabled(f));
}

TEST_F(StageWindow, RefusalsEmptyTheWindowAndBadQuantitiesAreNamed) {
    auto* f = openAs("winder", "wending", "3");
    type(f, "TxtWorkEffortID", stage('B', parent));
    EXPECT_EQ(lastBox().text, production::kNotOnDyeing);
    EXPECT_EQ(lastBox().title, "Info");
    EXPECT_FALSE(updateEnabled(f));
    EXPECT_EQ(f->admittedId(), "");

    // An admitted stage, then a refused one written in one step: nothing of the first stays.
    stagetest::report(db(), 'A', parent, 100);
    type(f, "TxtWorkEffortID", stage('B', parent));
    EXPECT_TRUE(updateEnabled(f));
    EXPECT_EQ(text(f, "TxtProductID"), "BNG00001");
    control<QLineEdit>(f, "TxtWorkEffortID")->setText(stage('A', parent));
    EXPECT_EQ(lastBox().text, production::kDataNotFound);
    EXPECT_EQ(text(f, "TxtProductID"), "");
    EXPECT_EQ(text(f, "TxtQuanProd"), "");
    EXPECT_FALSE(updateEnabled(f));

    // Quantities that are not numbers are refused naming the box; nothing is written.
    type(f, "TxtWorkEffortID", stage('B', parent));
    struct Case {
        const char* box;
        const char* typed;
        QString told;
    };
    const Case cases[] = {
        {"TxtQuanProd", "12x", "Quantity Produced (Cones) must be a number."},
        {"TxtQuanProd", "", "Quantity Produced (Cones) must be a number."},
        {"TxtQuanProd", "-5", "Quantity Produced (Cones) must not be below 0."},
        {"Txt_Waste", "lots", "Waste Qty must be a number."},
        {"TxtBClass", "1,5",
         "BClass Qty must be a number: the decimal point is \".\" and a figure has no group separators "
         "(12.5, "
         "1500)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        const QString before = text(f, c.box);
        type(f, c.box, QString::fromLatin1(c.typed));
        click(f, "CmdUpdate");
        EXPECT_EQ(lastBox().text, c.told);
        EXPECT_EQ(lastBox().title, "Mirta Security");
        type(f, c.box, before.isEmpty() ? QStringLiteral("0") : before);
    }
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('B', parent)}),
              0);

    // A product look-up that finds nothing leaves no weights behind.
    signInAs("pc", "PC", "3");
    f->activate();
    type(f, "TxtProductID", "NOSUCH01");
    EXPECT_EQ(text(f, "TxtProGrps"), "");
    signInAs("winder", "wending", "3");
    f->activate();
    type(f, "TxtQuanProdCH", "10");
    EXPECT_EQ(text(f, "TxtQuanProd"), "0");
}

// One conversion from planning to winding: 100 cones planned of a 62.5-gram
// cone are 6.2 cheeses, and winding's 6.20 cheeses are the 100 cones again.
TEST_F(StageWindow, CheesesPlannedComeBackAsTheConesPlanned) {
    addProduct(db(), "BNG00062");
    db().exec("UPDATE SProduct SET Berat = 62.5 WHERE ProductID = 'BNG00062'");
    signInAs("pc1", "PC", "1");
    windows().showModeless(QStringLiteral("FrmProdctionControl"));
    auto* pc = windows().existing<planning::FrmProdctionControl>(QStringLiteral("FrmProdctionControl"));
    ASSERT_TRUE(pc);
    const QString planned = text(pc, "TxtWorkEffortID");
    type(pc, "TxtFixedAss", kMachine);
    type(pc, "TxtProductID", "BNG00062");
    type(pc, "TxtQuanToProd", "100");
    EXPECT_EQ(text(pc, "TxtQuanToProdCH"), "6.2");
    ui().expectMessage(platform::Answer::No);
    click(pc, "CmdUpdate");
    ASSERT_EQ(col(db(), "SWorkEffort", "QtyToProduceChis", planned).toDouble(), 6.2);
    stagetest::report(db(), 'A', planned, 100);

    auto* f = openAs("winder", "wending", "3");
    type(f, "TxtWorkEffortID", stage('B', planned));
    ASSERT_TRUE(updateEnabled(f));
    EXPECT_EQ(text(f, "TxtQuanProdCH"), "6.2");
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        type(f, "TxtQuanProdCH", "6.20");
        EXPECT_EQ(text(f, "TxtQuanProd"), "100");
        // A converted figure shows in plain digits, so that the save reads it back.
        type(f, "TxtQuanProdCH", "62000");
        EXPECT_EQ(text(f, "TxtQuanProd"), "1000000");
        // Cheeses that are no figure (yet) leave the cones of the last figure typed ("6").
        type(f, "TxtQuanProdCH", "6,2");
        EXPECT_EQ(text(f, "TxtQuanProd"), "97");
        EXPECT_EQ(text(f, "TxtQuanRejectCH"), "");
    }
    type(f, "TxtQuanProdCH", "6.20");
    update(f, platform::Answer::No);
    EXPECT_EQ(col(db(), "SWorkEffort", "QtyProduced", stage('B', planned)).toDouble(), 100.0);
}

// Every figure of the stage report is read whole or refused naming its box and
// why, under every desktop language; nothing is written meanwhile.
TEST_F(StageWindow, TypedFiguresAreReadWholeOrRefusedSayingWhy) {
    stagetest::report(db(), 'A', parent, 100);
    auto* f = openAs("winder", "wending", "3");
    type(f, "TxtWorkEffortID", stage('B', parent));
    ASSERT_TRUE(updateEnabled(f));
    struct Box {
        const char* name;
        const char* caption;
    };
    const Box boxes[] = {{"TxtQuanProd", "Quantity Produced (Cones)"},
                         {"TxtQuanProdCH", "Quantiy Produced (CH)"},
                         {"TxtBClass", "BClass Qty"},
                         {"Txt_Waste", "Waste Qty"},
                         {"TxtHours", "TTL Hours Allowed"},
                         {"TxtDollar", "TTL Dollars Allowed"}};
    for (const QLocale& language : testsupport::kDesktopLanguages) {
        const testsupport::DesktopLanguage desktop(language);
        for (const Box& b : boxes)
            for (const testsupport::TypedQuantity& q : testsupport::kTypedQuantities) {
                if (q.outcome == testsupport::TypedQuantity::Outcome::Held) continue;
                SCOPED_TRACE(testing::Message()
                             << language.name().toStdString() << " " << b.name << " " << q.typed);
                const QString caption = QString::fromLatin1(b.caption);
                const QString before = text(f, b.name);
                control<QLineEdit>(f, b.name)->setText(QString::fromLatin1(q.typed));
                click(f, "CmdUpdate");
                const QString told = lastBox().text;
                EXPECT_TRUE(told.startsWith(caption)) << told.toStdString();
                if (q.outcome == testsupport::TypedQuantity::Outcome::Named) {
                    // An amount past its range is named as an amount.
                    EXPECT_TRUE(told.contains(q.refusal()) ||
                                told.contains(QStringLiteral("The amount \"%1\" is out of range")
                                                  .arg(QString::fromLatin1(q.typed).trimmed())) ||
                                told == caption + " must be a number.")
                        << told.toStdString();
                } else {
                    EXPECT_EQ(told,
                              caption + QStringLiteral(" must be a number: the decimal point is \".\" and a "
                                                       "figure has no group separators (12.5, 1500)."));
                }
                EXPECT_EQ(lastBox().title, "Mirta Security");
                EXPECT_TRUE(updateEnabled(f));
                control<QLineEdit>(f, b.name)->setText(before);
            }
    }
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM WEForReportDiv WHERE WorkEffortID = ?", {stage('B', parent)}),
              0);
    // Figures held: saved as read.
    type(f, "TxtQuanProdCH", " 30 ");
    control<QLineEdit>(f, "TxtHours")->setText(QStringLiteral("1.23456"));
    control<QLineEdit>(f, "TxtDollar")->setText(QStringLiteral("12.5"));
    update(f, platform::Answer::No);
    EXPECT_EQ(col(db(), "SWorkEffort", "QtyProduced", stage('B', parent)).toDouble(), 120.0);
    EXPECT_EQ(col(db(), "SWorkEffort", "TTLHoursAllowed", stage('B', parent)).toDouble(), 1.2346);
    EXPECT_EQ(col(db(), "SWorkEffort", "TTLDollarsAllowed", stage('B', parent)).toDouble(), 12.5);
}

TEST_F(StageWindow, AReturnAsksNamingTheWorkEffortAndIsChosenForOneUpdate) {
    for (QChar c : QStringLiteral("AB"))
        stagetest::report(db(), c, parent, 100);
    auto* f = openAs("inspector", "inspection", "4");
    type(f, "TxtWorkEffortID", stage('C', parent));
    control<QDateTimeEdit>(f, "TxtSchedStart")->setDate(QDate(2026, 3, 15));
    control<QRadioButton>(f, "Opt1")->setChecked(true);

    // No: nothing returned, and the option is off again.
    ui().expectMessage(platform::Answer::No);
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text,
              QStringLiteral(
                  "Return work effort %1? It and its four stages are reopened as \"Masalah\", and 2 report "
                  "rows are deleted.")
                  .arg(parent));
    EXPECT_EQ(lastBox().icon, platform::Icon::Question);
    EXPECT_FALSE(control<QRadioButton>(f, "Opt1")->isChecked());
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM WEForReportDiv"), 2);

    control<QRadioButton>(f, "Opt1")->setChecked(true);
    ui().expectMessage(platform::Answer::Yes);
    update(f, platform::Answer::Yes);
    EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM WEForReportDiv"), 0);
    EXPECT_EQ(col(db(), "SWorkEffort", "Name", parent).toString(), "Masalah");
    EXPECT_EQ(col(db(), "SWorkEffort", "MasalahDate", stage('A', parent)).toDateTime().date(),
              QDate(2026, 3, 15));
    EXPECT_EQ(col(db(), "SWorkEffort", "Finish", stage('B', parent)).toInt(), 0);
    EXPECT_FALSE(control<QRadioButton>(f, "Opt1")->isChecked());
    EXPECT_EQ(text(f, "TxtProductID"), "");
    EXPECT_FALSE(updateEnabled(f));
}

// A stage of long values (a name of fifty characters, its cheeses to
// fifteen digits) shows whole when dyeing picks it from
// the open list, and picking it moves nothing in the window.
TEST_F(StageWindow, ALongStageShowsWholeAndMovesNothing) {
    db().exec(
        "UPDATE SWorkEffort SET Name = ?, QtyToProduceChis = ? WHERE WorkEffortID = ? OR WorkEffortID = ?",
        {QStringLiteral("DYEING POLYESTER FILAMENT FOR PT SEJAHTERA ABADI 1"), 168.0 / 11.0, parent,
         stage('A', parent)});
    auto* f = openAs("dyer", "dyeing", "2");
    ASSERT_TRUE(f);
    showOnScreen(f);
    const testsupport::WindowShape opened = testsupport::shapeOf(*f);
    pickFromList(0);
    click(f, "CmdDetail");
    ASSERT_EQ(text(f, "TxtWorkEffortID"), stage('A', parent));
    EXPECT_EQ(text(f, "TxtName"), "DYEING POLYESTER FILAMENT FOR PT SEJAHTERA ABADI 1");
    EXPECT_TRUE(text(f, "TxtQuanToProdCH").startsWith("15.2727")) << text(f, "TxtQuanToProdCH").toStdString();
    EXPECT_EQ(
        testsupport::shapeChangedBy(QStringLiteral("picking the stage"), opened, *f).join('\n').toStdString(),
        "");
    EXPECT_EQ(testsupport::textFaults(*f).join('\n').toStdString(), "");
}

TEST_F(StageWindow, PartyBoxPickerAndKeys) {
    auto* f = openAs("dyer", "dyeing", "2");
    // The party box looks up at six characters.
    db().exec("INSERT INTO SWorkEffortPartyAssignment (WorkEffortID, PartyID) VALUES (?, 'KP0001')",
              {stage('A', parent)});
    type(f, "TxtAssignTo", "KP0002");
    EXPECT_EQ(lastBox().text, "Data Not Found ");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "");
    type(f, "TxtAssignTo", "KP0001");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), stage('A', parent));
    EXPECT_TRUE(updateEnabled(f));

    // OK without a choice: told, and the id box emptied (the window with it).
    windows().onShow("FrmProdutionList", [](platform::Form& l) { click(&l, "CmdOK"); });
    click(f, "CmdDetail");
    EXPECT_EQ(lastBox().text, "No Code Selected..!");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "");
    EXPECT_FALSE(updateEnabled(f));
    // Closed with its close box: nothing written.
    type(f, "TxtWorkEffortID", stage('A', parent));
    windows().onShow("FrmProdutionList", [](platform::Form&) {});
    click(f, "CmdDetail");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), stage('A', parent));

    // Enter and Escape do nothing in this window.
    showOnScreen(f);
    const auto clicks = countClicks(f);
    for (const char* box : {"TxtWorkEffortID", "TxtQuanProd", "TxtBClass"}) {
        pressKey(f, box, Qt::Key_Return);
        pressKey(f, box, Qt::Key_Escape);
    }
    EXPECT_EQ(*clicks, 0);
    EXPECT_FALSE(f->isUnloaded());
}

// The planning window's Browse gets the list of production control's open work efforts.
TEST_F(StageWindow, ThePlanningWindowGetsItsChoiceFromTheList) {
    signInAs("pc1", "PC", "1");
    windows().showModeless(QStringLiteral("FrmProdctionControl"));
    auto* pc = windows().existing<planning::FrmProdctionControl>(QStringLiteral("FrmProdctionControl"));
    ASSERT_TRUE(pc);
    QStringList listed;
    windows().onShow("FrmProdutionList", [&listed](platform::Form& l) {
        listed = static_cast<production::FrmProdutionList&>(l).ids();
        pickRow(&l, "DataGrid1", 0);
        click(&l, "CmdOK");
    });
    click(pc, "CmdDetail");
    EXPECT_EQ(listed, QStringList{parent});
    EXPECT_EQ(text(pc, "TxtWorkEffortID"), parent);
    EXPECT_EQ(pc->mode(), planning::FrmProdctionControl::Mode::Existing);
    EXPECT_EQ(text(pc, "TxtProductID"), "BNG00001");
}

// The list's grid getting the focus chooses no row: OK then hands nothing over.
// A row the user moves to with the arrows is chosen.
TEST_F(StageWindow, TheWorkEffortListHandsOverOnlyARowTheUserChose) {
    auto* f = openAs("dyer", "dyeing", "2");
    ASSERT_TRUE(f);
    windows().onShow("FrmProdutionList", [](platform::Form& l) {
        auto* grid = tabInto(&l, "DataGrid1");
        ASSERT_TRUE(grid);
        ASSERT_GT(control<QAbstractItemView>(&l, "DataGrid1")->model()->rowCount(), 0);
        click(&l, "CmdOK");
    });
    click(f, "CmdDetail");
    EXPECT_EQ(lastBox().text, "No Code Selected..!");
    EXPECT_EQ(text(f, "TxtWorkEffortID"), "");

    QString first;
    windows().onShow("FrmProdutionList", [&first](platform::Form& l) {
        QWidget* grid = tabInto(&l, "DataGrid1");
        ASSERT_TRUE(grid);
        first = control<QAbstractItemView>(&l, "DataGrid1")->model()->index(0, 0).data().toString();
        QTest::keyClick(grid, Qt::Key_Down); // from no row to the first
        click(&l, "CmdOK");
    });
    const int boxes = int(ui().boxes().size());
    click(f, "CmdDetail");
    EXPECT_EQ(int(ui().boxes().size()), boxes) << "a chosen row asks nothing";
    EXPECT_FALSE(first.isEmpty());
    EXPECT_EQ(text(f, "TxtWorkEffortID"), first);
}

} // namespace
