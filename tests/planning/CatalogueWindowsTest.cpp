// The catalogue windows beside planning, each through its controls: types and
// their association, standards, party assignment, work requirements, card print.
#include "planning/CatalogueWindows.h"
#include "AppTest.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace planning;

namespace {

class Catalogues : public testsupport::AppTest {
protected:
    Catalogues() {
        clock().setNow(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
        signInAs("pc1", "PC", "1");
    }
    platform::Form* show(const char* name) {
        windows().showModeless(QLatin1String(name));
        return windows().existing(QLatin1String(name));
    }
    int rows(const char* table) {
        return db().value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

TEST_F(Catalogues, WorkEffortTypesNewAndEdit) {
    auto* f = show("FrmWorkEffortNew");
    ASSERT_TRUE(f);
    // Nothing admitted yet: Update refuses instead of writing.
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Nothing to save: type a new id first.");
    type(f, "TxtWorkID", "DYE001");
    type(f, "TxtWorkType", "3");
    EXPECT_TRUE(control(f, "TxtWorkPart")->isEnabled());
    type(f, "TxtWorkPart", "P-1");
    type(f, "TxtWorkType", "30");
    EXPECT_FALSE(control(f, "TxtWorkPart")->isEnabled());
    type(f, "TxtStandardHours", "7,5");
    type(f, "TxtAssWorkID", "WND001");
    click(f, "CmdUpdate");
    EXPECT_TRUE(f->isUnloaded());
    auto t = findWorkEffortType(db(), "DYE001");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->type.type, 30);
    EXPECT_EQ(t->type.partId, "P-1") << "a disabled part box is still stored";
    EXPECT_EQ(t->type.standardHours, 7.0);
    EXPECT_EQ(t->association->to, "WND001");

    auto* again = show("FrmWorkEffortNew");
    type(again, "TxtWorkID", "DYE001");
    EXPECT_EQ(lastBox().text, "Data Already Exists");
    EXPECT_EQ(lastBox().title, "Error");
    click(again, "CmdUpdate");
    EXPECT_EQ(rows("SWorkEffortType"), 1);
    again->forceUnload();

    // The edit window rewrites the first association only.
    db().exec("INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, WorkEffortTypeIdTo, Type) "
              "VALUES ('DYE001', 'ZZZ001', 'B')");
    auto* e = show("FrmWorkEffortUpdate");
    type(e, "TxtWorkID", "NOPE01");
    EXPECT_EQ(lastBox().text, "Data Not Found");
    click(e, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Data Not Found");
    type(e, "TxtWorkID", "DYE001");
    EXPECT_EQ(text(e, "TxtStandardHours"), "7");
    EXPECT_EQ(text(e, "TxtAssWorkID"), "WND001");
    type(e, "TxtAssDesc", "after winding");
    type(e, "TxtStandardHours", "2.5");
    click(e, "CmdUpdate");
    EXPECT_EQ(findWorkEffortType(db(), "DYE001")->type.standardHours, 2.5);
    EXPECT_EQ(
        db().value("SELECT Description FROM SWorkEffortTypeAssociation WHERE WorkEffortTypeIdTo = 'WND001'")
            .toString(),
        "after winding");
    EXPECT_EQ(
        db().value("SELECT COUNT(*) FROM SWorkEffortTypeAssociation WHERE WorkEffortTypeIdTo = 'ZZZ001'")
            .toInt(),
        1);
}

TEST_F(Catalogues, StandardsAddChangeAndRefuse) {
    db().exec("INSERT INTO SSkillType (SSkillTypeId, Description) VALUES ('SK01', 'Dyer')");
    auto* f = windows().form(QStringLiteral("FrmWorkSkillStandard"));
    f->presetVariable("WorkEffortTypeID", QStringLiteral("DYE001"));
    f->presetVariable("NewRecord", false);
    windows().showModeless(f);
    EXPECT_EQ(text(f, "TxtSkillTypeID"), "") << "boxes start empty";
    EXPECT_FALSE(control(f, "CmdOK")->isEnabled());
    click(f, "CmdAdd");
    // The picker answers the code part of its line.
    windows().onShow("FrmBrowse", [](platform::Form& b) {
        pickRow(&b, "List1", 0);
        click(&b, "CmdOK");
    });
    click(f, "CmdBrowseSkill");
    EXPECT_EQ(text(f, "TxtSkillTypeID"), "SK01");
    type(f, "TxtEstNumPeople", "12abc");
    click(f, "CmdOK");
    EXPECT_EQ(lastBox().text, "TxtEstNumPeople must be a number.");
    EXPECT_EQ(rows("SWorkEffortSkillsStandard"), 0);
    type(f, "TxtEstNumPeople", "3");
    type(f, "TxtEstDur", "1.5");
    click(f, "CmdOK");
    EXPECT_EQ(rows("SWorkEffortSkillsStandard"), 1);
    EXPECT_FALSE(control(f, "CmdOK")->isEnabled());
    click(f, "CmdAdd");
    type(f, "TxtSkillTypeID", "SK02");
    click(f, "CmdOK");
    // Choosing a grid row refills the boxes, and OK rewrites that row.
    auto* grid = control<QTableWidget>(f, "DataGrid1");
    ASSERT_EQ(grid->rowCount(), 2);
    grid->setCurrentCell(1, 0);
    EXPECT_EQ(text(f, "TxtSkillTypeID"), "SK02");
    EXPECT_EQ(text(f, "TxtEstNumPeople"), "3");
    type(f, "TxtEstCost", "99");
    click(f, "CmdOK");
    EXPECT_EQ(
        db().value("SELECT EstCost FROM SWorkEffortSkillsStandard WHERE SkillTypeId = 'SK02'").toDouble(),
        99);
    EXPECT_EQ(
        db().value("SELECT COALESCE(EstCost, 0) FROM SWorkEffortSkillsStandard WHERE SkillTypeId = 'SK01'")
            .toDouble(),
        0);
    EXPECT_EQ(rows("SWorkEffortSkillsStandard"), 2);
}

TEST_F(Catalogues, PartyAssignmentOnePerParty) {
    db().exec("INSERT INTO SWorkEffortPartyAssignment (WorkEffortID, PartyID) VALUES ('W00001', 'PARTY1')");
    auto* f = show("FrmWorkEffortPartyAss");
    click(f, "CmdOK"); // both boxes empty: nothing
    EXPECT_FALSE(f->isUnloaded());
    type(f, "TXtPartID", "PARTY1");
    EXPECT_EQ(lastBox().text, "Data Already Exists");
    type(f, "TXtPartID", "PARTY2");
    type(f, "TxtWorkEffortID", "W00002");
    type(f, "TxtComment", "by hand");
    click(f, "CmdOK");
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(
        db().value("SELECT Comment FROM SWorkEffortPartyAssignment WHERE PartyID = 'PARTY2'").toString(),
        "by hand");
}

TEST_F(Catalogues, WorkRequirementsNewAndUpdate) {
    auto* f = show("FrmWorkRequirementNew");
    type(f, "TxtWorkReqID", "REQ001");
    type(f, "TxtType", "A");
    type(f, "TxtReason", "");
    type(f, "TxtQty", "12");
    click(f, "CmdUpdate");
    EXPECT_TRUE(f->isUnloaded());
    auto* again = show("FrmWorkRequirementNew");
    type(again, "TxtWorkReqID", "REQ001");
    EXPECT_EQ(lastBox().text, "Data Already Exist !");
    click(again, "CmdCancel");
    EXPECT_EQ(rows("SWorkRequirement"), 1);

    auto* u = show("FrmWorkRequirementUpdate");
    type(u, "TxtReason", "old text");
    type(u, "TxtWorkReqID", "REQ009");
    EXPECT_EQ(lastBox().text, "Data Not Found !");
    EXPECT_EQ(text(u, "TxtReason"), "") << "cleared";
    type(u, "TxtWorkReqID", "REQ001");
    EXPECT_EQ(text(u, "TxtQty"), "12");
    type(u, "TxtDesc", "Changed");
    click(u, "CmdUpdate");
    EXPECT_EQ(findWorkRequirement(db(), "REQ001")->description, "Changed");
}

TEST_F(Catalogues, CardPrintQuotesTheTypedIds) {
    auto* f = show("FrmProductRecepy");
    type(f, "Text1", "W00001");
    type(f, "Text2", "W0'9");
    click(f, "Command1");
    type(f, "Text2", "W00001");
    click(f, "Command1");
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].selectionFormula,
              "{SWorkEffort.WorkEffortID} in 'W00001' to 'W0''9' And {SWorkEffort.SubWE} = 0");
    EXPECT_EQ(reports().requests[1].selectionFormula,
              "{SWorkEffort.WorkEffortID} in 'W00001' to 'W00001' And {SWorkEffort.SubWE} = 0");
    EXPECT_TRUE(reports().requests[0].templatePath.endsWith("WEDetail.rpt"));
    EXPECT_FALSE(f->isUnloaded());
}

} // namespace
