// The catalogue windows beside planning, each through its controls: types and
// their association, standards, party assignment, work requirements, card print.
#include "planning/CatalogueWindows.h"
#include "AppTest.h"
#include "Consistent.h"
#include "db/RowAsRead.h"

#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace planning;

namespace {

// Fixes the clock and signs in before a window is opened, so each test runs as the same level 1
// user at the same moment.
class Catalogues : public testsupport::AppTest {
protected:
    Catalogues() {
        clock().setNow(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
        signInAs("pc1", "PC", "1");
    }
    // Opens the window by name and hands back the open instance, so the tests can drive its
    // controls.
    platform::Form* show(const char* name) {
        windows().showModeless(QLatin1String(name));
        return windows().existing(QLatin1String(name));
    }
    // The table name is pasted into the statement, because a table cannot be a bound parameter;
    // the callers pass fixed names only.
    int rows(const char* table) {
        return db().value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

// Follows one work effort type from a refused empty save through creation and a duplicate id to a
// change in the edit window.
TEST_F(Catalogues, WorkEffortTypesNewAndEdit) {
    auto* f = show("FrmWorkEffortNew");
    ASSERT_TRUE(f);
    // Nothing admitted yet: Update refuses instead of writing.
    click(f, "CmdUpdate");
    EXPECT_EQ(lastBox().text, "Nothing to save: type a new id first.");
    type(f, "TxtWorkID", "DYE001");
    // Type 3 opens the part box and type 30 closes it again. P-1 is typed in between, so the box
    // is disabled while it still holds a text.
    type(f, "TxtWorkType", "3");
    EXPECT_TRUE(control(f, "TxtWorkPart")->isEnabled());
    type(f, "TxtWorkPart", "P-1");
    type(f, "TxtWorkType", "30");
    EXPECT_FALSE(control(f, "TxtWorkPart")->isEnabled());
    type(f, "TxtAssWorkID", "WND001");
    // The type and the standard hours are figures: read whole or refused saying why.
    struct Figure {
        const char* box;
        const char* typed;
        // Only the beginning of the message is compared, so an entry may stop before the end of a
        // longer text.
        const char* told;
    };
    // A figure is taken whole or not at all: 7 jam must not be read as 7, nor 3x as 3. The comma
    // gets the longer message that explains the decimal point, while 1.5E+20 and NaN are turned
    // down for their range.
    const Figure figures[] = {
        {"TxtStandardHours", "7,5",
         "Standard Hours must be a number: the decimal point is \".\" and a figure has no group separators "
         "(12.5, 1500)."},
        {"TxtStandardHours", "7 jam", "Standard Hours must be a number."},
        {"TxtStandardHours", "1.5E+20", "Standard Hours: The quantity \"1.5E+20\" is out of range"},
        {"TxtStandardHours", "NaN", "Standard Hours: The quantity \"NaN\" is out of range"},
        {"TxtWorkType", "3x", "Type must be a number."},
    };
    for (const Figure& x : figures) {
        SCOPED_TRACE(x.typed);
        // Good hours go in first and a good type is put back at the end of the round, so exactly
        // one box is wrong at each Update and the message can only be about that one.
        type(f, "TxtStandardHours", "7");
        type(f, x.box, x.typed);
        click(f, "CmdUpdate");
        EXPECT_TRUE(lastBox().text.startsWith(QString::fromLatin1(x.told))) << lastBox().text.toStdString();
        // A refused save leaves the window open with nothing written, so the clerk can correct the
        // figure.
        EXPECT_FALSE(f->isUnloaded());
        EXPECT_EQ(rows("SWorkEffortType"), 0);
        type(f, "TxtWorkType", "30");
    }
    type(f, "TxtStandardHours", "7");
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
    // The duplicate is reported as soon as the id is typed. Update afterwards must still not
    // write, so the count stays at 1.
    EXPECT_EQ(lastBox().text, "Data Already Exists");
    EXPECT_EQ(lastBox().title, "Error");
    click(again, "CmdUpdate");
    EXPECT_EQ(rows("SWorkEffortType"), 1);
    // The refused window is still open and has to be closed by force before the test goes on.
    again->forceUnload();

    // The edit window rewrites the first association only.
    db().exec("INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, WorkEffortTypeIdTo, Type) "
              "VALUES ('DYE001', 'ZZZ001', 'B')");
    auto* e = show("FrmWorkEffortUpdate");
    type(e, "TxtWorkID", "NOPE01");
    EXPECT_EQ(lastBox().text, "Data Not Found");
    // An id that was not found leaves nothing loaded, so Update repeats the message instead of
    // creating a row.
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
    // The second association is still there under its own target id; a change that rewrote all of
    // the type's associations would have turned ZZZ001 into WND001.
    EXPECT_EQ(
        db().value("SELECT COUNT(*) FROM SWorkEffortTypeAssociation WHERE WorkEffortTypeIdTo = 'ZZZ001'")
            .toInt(),
        1);
}

// An association whose columns hold no value (NULL, as a row written by another
// program may) is changed all the same, on every engine, and its boxes left
// empty are stored as empty texts.
TEST_F(Catalogues, AnAssociationHoldingNullsIsChanged) {
    db().exec("INSERT INTO SWorkEffortType (WorkEffortTypeID, Type, StandardHours) VALUES ('DYE002', 3, 1)");
    db().exec("INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, WorkEffortTypeIdTo, Type, "
              "Description) VALUES ('DYE002', 'WND002', NULL, NULL)");
    auto* e = show("FrmWorkEffortUpdate");
    type(e, "TxtWorkID", "DYE002");
    EXPECT_EQ(text(e, "TxtAssWorkID"), "WND002");
    EXPECT_EQ(text(e, "TxtAssTypeOf"), "");
    type(e, "TxtAssDesc", "after dyeing");
    // In SQL a comparison with NULL is never true, so a save that looked for the old row with
    // plain equality on Type and Description would find none and report a change that nobody made.
    click(e, "CmdUpdate");
    const db::Result r = db().query("SELECT WorkEffortTypeIdTo, Type, Description FROM "
                                    "SWorkEffortTypeAssociation WHERE WorkEffortTypeIdFrom = 'DYE002'");
    // Still one row: the association was changed in place and no second one was added beside it.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 0).toString(), "WND002");
    EXPECT_FALSE(r.at(0, 1).isNull()) << "an empty box is the empty text";
    EXPECT_EQ(r.at(0, 1).toString(), "");
    EXPECT_EQ(r.at(0, 2).toString(), "after dyeing");
}

TEST_F(Catalogues, StandardsAddChangeAndRefuse) {
    db().exec("INSERT INTO SSkillType (SSkillTypeId, Description) VALUES ('SK01', 'Dyer')");
    // The window is fetched first and shown only after its two variables are preset, so it opens
    // already knowing which work effort type it belongs to and whether it starts on a new row.
    auto* f = windows().form(QStringLiteral("FrmWorkSkillStandard"));
    f->presetVariable("WorkEffortTypeID", QStringLiteral("DYE001"));
    f->presetVariable("NewRecord", false);
    windows().showModeless(f);
    EXPECT_EQ(text(f, "TxtSkillTypeID"), "") << "boxes start empty";
    // With no standard stored there is no row for OK to save, so it stays disabled until CmdAdd
    // starts one.
    EXPECT_FALSE(control(f, "CmdOK")->isEnabled());
    click(f, "CmdAdd");
    // The picker answers the code part of its line.
    windows().onShow("FrmBrowse", [](platform::Form& b) {
        // The handler is registered before the click that opens the picker, because the picker is
        // answered while that click is still being handled.
        pickRow(&b, "List1", 0);
        click(&b, "CmdOK");
    });
    click(f, "CmdBrowseSkill");
    EXPECT_EQ(text(f, "TxtSkillTypeID"), "SK01");
    // The leading 12 must not be accepted by itself; the whole text is refused and no row is
    // written.
    type(f, "TxtEstNumPeople", "12abc");
    click(f, "CmdOK");
    EXPECT_EQ(lastBox().text, "Estimated Number of People must be a number.") << "named by its label";
    EXPECT_EQ(rows("SWorkEffortSkillsStandard"), 0);
    type(f, "TxtEstNumPeople", "3");
    type(f, "TxtEstDur", "1.5");
    click(f, "CmdOK");
    EXPECT_EQ(rows("SWorkEffortSkillsStandard"), 1);
    // Saving ends the new row, so a second click on OK cannot add it again.
    EXPECT_FALSE(control(f, "CmdOK")->isEnabled());
    click(f, "CmdAdd");
    // Only the id is typed for the second standard. The other boxes keep what the first one had,
    // which is why the grid row of SK02 shows 3 people further down.
    type(f, "TxtSkillTypeID", "SK02");
    click(f, "CmdOK");
    // Choosing a grid row refills the boxes, and OK rewrites that row.
    auto* grid = control<QTableWidget>(f, "DataGrid1");
    ASSERT_EQ(grid->rowCount(), 2);
    // Grid rows count from 0, so this is the second standard.
    pickRow(f, "DataGrid1", 1);
    EXPECT_EQ(text(f, "TxtSkillTypeID"), "SK02");
    EXPECT_EQ(text(f, "TxtEstNumPeople"), "3");
    type(f, "TxtEstCost", "99");
    click(f, "CmdOK");
    EXPECT_EQ(
        db().value("SELECT EstCost FROM SWorkEffortSkillsStandard WHERE SkillTypeId = 'SK02'").toDouble(),
        99);
    // No cost was ever typed for SK01, so its column may be NULL; COALESCE makes that 0. The 99
    // must be on the chosen row alone.
    EXPECT_EQ(
        db().value("SELECT COALESCE(EstCost, 0) FROM SWorkEffortSkillsStandard WHERE SkillTypeId = 'SK01'")
            .toDouble(),
        0);
    EXPECT_EQ(rows("SWorkEffortSkillsStandard"), 2);
}

// Tab from the last box into the grid: the pending new row stays new, the boxes keep
// what was typed, and OK adds the row.
TEST_F(Catalogues, TabbingIntoTheStandardsGridKeepsTheRowBeingEdited) {
    // An existing first row is needed here: it is the one the grid could select when the focus
    // arrives.
    db().exec("INSERT INTO SWorkEffortSkillsStandard (WorkEffortTypeID, SkillTypeId, EstNumOfPeople, "
              "EstDuration, EstCost) VALUES ('DYE001', 'SK01', 2, 3, 4)");
    auto* f = windows().form(QStringLiteral("FrmWorkSkillStandard"));
    f->presetVariable("WorkEffortTypeID", QStringLiteral("DYE001"));
    // Opens the window on a new row although a standard is already stored.
    f->presetVariable("NewRecord", true);
    windows().showModeless(f);
    tabInto(f, "TxtEstCost");
    type(f, "TxtSkillTypeID", "SK02");
    type(f, "TxtEstNumPeople", "5");
    type(f, "TxtEstCost", "9");
    // A real key press, so the focus travels by the window's own tab order into the grid. If its
    // arrival there selected the first row, the boxes would be refilled from SK01 and OK would
    // change that row's cost from 4 to 9.
    QTest::keyClick(control(f, "TxtEstCost"), Qt::Key_Tab);
    ASSERT_TRUE(control(f, "DataGrid1")->hasFocus()) << "the grid follows the last box";
    EXPECT_EQ(text(f, "TxtSkillTypeID"), "SK02");
    EXPECT_EQ(text(f, "TxtEstNumPeople"), "5");
    click(f, "CmdOK");
    EXPECT_EQ(rows("SWorkEffortSkillsStandard"), 2);
    EXPECT_EQ(
        db().value("SELECT EstCost FROM SWorkEffortSkillsStandard WHERE SkillTypeId = 'SK01'").toDouble(), 4)
        << "the first row is not rewritten";
    EXPECT_EQ(
        db().value("SELECT EstCost FROM SWorkEffortSkillsStandard WHERE SkillTypeId = 'SK02'").toDouble(), 9);
}

// Estimates stored in another form than the program writes are shown as stored, and
// the row they are in is the row OK rewrites.
TEST_F(Catalogues, FixedAssetStandardsStoredInAnyFormCanBeChanged) {
    // The estimates are kept as text, so the row can hold a trailing zero, a decimal comma and a
    // NULL, none of which matches what the window itself would write.
    db().exec("INSERT INTO SWorkEffortFixedAssetStandard (WorkEffortTypeID, FixedAssetTypeId, EstQuantity, "
              "EstDuration, EstCost) VALUES ('DYE001', 'FA1', '12.50', '1,5', NULL)");
    auto* f = windows().form(QStringLiteral("FrmWorkFixedAssetStandard"));
    f->presetVariable("WorkEffortTypeID", QStringLiteral("DYE001"));
    f->presetVariable("NewRecord", false);
    windows().showModeless(f);
    EXPECT_EQ(text(f, "TxtFixedAss"), "FA1");
    EXPECT_EQ(text(f, "TxtEstQuan"), "12.50");
    EXPECT_EQ(text(f, "TxtEstDur"), "1,5");
    EXPECT_EQ(text(f, "TxtEstCost"), "");
    // Showing a stored figure does not make it acceptable: the comma in 1,5 is refused on saving
    // just like a typed one.
    click(f, "CmdOK");
    const QString comma = QStringLiteral("Est Duration must be a number: the decimal point is \".\" and a "
                                         "figure has no group separators (12.5, "
                                         "1500).");
    EXPECT_EQ(lastBox().text, comma);
    type(f, "TxtEstDur", "1.5");
    type(f, "TxtEstCost", "7");
    click(f, "CmdOK");
    // The last box is still the earlier refusal, so the second save went through without a
    // message.
    EXPECT_EQ(lastBox().text, comma) << "no further box";
    const auto r = db().query("SELECT FixedAssetTypeId, EstQuantity, EstDuration, EstCost FROM "
                              "SWorkEffortFixedAssetStandard");
    // One row means the save found the old row in spite of its unusual figures. The untouched
    // 12.50 is written back in the program's own form as 12.5.
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r.at(0, 1).toString(), "12.5");
    EXPECT_EQ(r.at(0, 2).toString(), "1.5");
    EXPECT_EQ(r.at(0, 3).toString(), "7");
}

// Rows alike: a change takes the row shown and only it; a row another clerk changed or
// removed meanwhile takes nothing, and the clerk is told.
TEST_F(Catalogues, AChangeTakesOnlyTheStandardRowShown) {
    // What happens to the shown row between its reading and the save.
    enum class Meanwhile { Nothing, Changed, Removed };
    const struct Kind {
        const char* window;
        const char* table;
        // The first two columns are always the type's id and the standard's own id; those after
        // them are estimates, and their number differs from window to window.
        const char* columns;
    } kinds[] = {
        {"FrmWorkFixedAssetStandard", "SWorkEffortFixedAssetStandard",
         "WorkEffortTypeID, FixedAssetTypeId, EstQuantity, EstDuration, EstCost"},
        {"FrmWorkPartStandard", "SWorkEffortPartStandard", "WorkEffortTypeID, PartId, EstQuantity, EstCost"},
        {"FrmWorkSkillStandard", "SWorkEffortSkillsStandard",
         "WorkEffortTypeID, SkillTypeId, EstNumOfPeople, EstDuration, EstCost"},
    };
    for (const Kind& k : kinds)
        for (const Meanwhile m : {Meanwhile::Nothing, Meanwhile::Changed, Meanwhile::Removed}) {
            SCOPED_TRACE(testing::Message() << k.window << " meanwhile " << int(m));
            const QString table = QLatin1String(k.table);
            // Clears the rows left by the round before, as the three rounds of a window share one
            // table.
            db().exec(QStringLiteral("DELETE FROM %1").arg(table));
            // The number of commas is one less than the number of columns, and the two id columns
            // are no estimates: five columns have four commas and so three estimates, while the
            // four of the part standard give two.
            const int estimates = int(QString::fromLatin1(k.columns).count(QLatin1Char(','))) - 1;
            const QString values = QStringLiteral("'DYE001', 'ID1'") + QStringLiteral(", '5'").repeated(estimates);
            // Both rows get identical values, so RowKey is the only thing that tells them apart.
            for (int i = 0; i < 2; ++i)
                db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, QLatin1String(k.columns), values));
            auto* f = windows().form(QLatin1String(k.window));
            f->presetVariable("WorkEffortTypeID", QStringLiteral("DYE001"));
            f->presetVariable("NewRecord", false);
            windows().showModeless(f);
            ASSERT_EQ(text(f, "TxtEstCost"), "5") << "the first row is shown";
            // The first row shown is the one with the lowest RowKey; its key is noted before the
            // save so that the change or removal hits exactly that row.
            const QVariant shown = db().value(QStringLiteral("SELECT MIN(RowKey) FROM %1").arg(table));
            if (m == Meanwhile::Changed)
                db().exec(QStringLiteral("UPDATE %1 SET EstCost = '7' WHERE RowKey = ?").arg(table), {shown});
            if (m == Meanwhile::Removed)
                db().exec(QStringLiteral("DELETE FROM %1 WHERE RowKey = ?").arg(table), {shown});
            type(f, "TxtEstCost", "9");
            click(f, "CmdOK");
            QStringList costs;
            const db::Result r = db().query(QStringLiteral("SELECT EstCost FROM %1 ORDER BY RowKey").arg(table));
            // Read as numbers and written out again, so the comparison does not depend on the form
            // in which each table stores a cost.
            for (int i = 0; i < r.size(); ++i)
                costs << QString::number(r.at(i, 0).toDouble());
            switch (m) {
            // A save that picked its row by the values would take both rows here and leave 9 and
            // 9.
            case Meanwhile::Nothing:
                EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
                EXPECT_EQ(costs, QStringList({"9", "5"}));
                break;
            // The 7 written meanwhile wins over the typed 9, and the window takes it over, so a
            // further save starts from the current row.
            case Meanwhile::Changed:
                EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage(QStringLiteral("the standard ID1"), false));
                EXPECT_EQ(costs, QStringList({"7", "5"}));
                EXPECT_EQ(text(f, "TxtEstCost"), "7") << "the row as it now stands";
                break;
            // The row left over has just the values the window had read. Only the row key keeps
            // the save from landing on it and turning its 5 into 9.
            case Meanwhile::Removed:
                EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage(QStringLiteral("the standard ID1"), true));
                EXPECT_EQ(costs, QStringList{"5"});
                EXPECT_FALSE(control(f, "CmdOK")->isEnabled()) << "nothing left to save";
                break;
            }
            testsupport::expectConsistent(db());
            f->forceUnload();
            // The next round may expect no message at all, so the boxes of this one have to be
            // cleared; the window is closed for the same reason, to be opened afresh.
            ui().clearBoxes();
        }
}

// A part standard entered, then ADD and OK again: two rows alike; a change of the first
// leaves the second as it was.
TEST_F(Catalogues, AStandardAddedTwiceIsChangedOnce) {
    auto* f = windows().form(QStringLiteral("FrmWorkPartStandard"));
    f->presetVariable("WorkEffortTypeID", QStringLiteral("DYE001"));
    // Starts on a new row, so the first OK adds a standard without CmdAdd.
    f->presetVariable("NewRecord", true);
    windows().showModeless(f);
    type(f, "TXtPartID", "PRT001");
    type(f, "TxtEstQuan", "2");
    type(f, "TxtEstCost", "5");
    click(f, "CmdOK");
    // CmdAdd keeps the boxes as they are, so the second OK stores the same part, quantity and cost
    // once more.
    click(f, "CmdAdd");
    click(f, "CmdOK");
    EXPECT_EQ(rows("SWorkEffortPartStandard"), 2);
    // Selecting the first row makes it the one to be changed; the 9 must then appear on the lower
    // RowKey only, with the other row's cost still 5 and its quantity still 2.
    pickRow(f, "DataGrid1", 0);
    type(f, "TxtEstCost", "9");
    click(f, "CmdOK");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(" | ").toStdString();
    const db::Result r = db().query("SELECT PartId, EstQuantity, EstCost FROM SWorkEffortPartStandard ORDER BY RowKey");
    ASSERT_EQ(r.size(), 2);
    EXPECT_DOUBLE_EQ(r.at(0, 2).toDouble(), 9);
    EXPECT_DOUBLE_EQ(r.at(1, 2).toDouble(), 5);
    EXPECT_DOUBLE_EQ(r.at(1, 1).toDouble(), 2);
    testsupport::expectConsistent(db());
}

// A type's two associations alike: the edit rewrites the first one only.
TEST_F(Catalogues, ATypesAssociationsAlikeAreChangedOneAtATime) {
    db().exec("INSERT INTO SWorkEffortType (WorkEffortTypeID, Type, StandardHours) VALUES ('DYE003', 3, 1)");
    // Two rows with the same four values, so no column the window shows can tell them apart.
    for (int i = 0; i < 2; ++i)
        db().exec("INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, WorkEffortTypeIdTo, Type, "
                  "Description) VALUES ('DYE003', 'WND003', 'A', 'next')");
    auto* e = show("FrmWorkEffortUpdate");
    type(e, "TxtWorkID", "DYE003");
    EXPECT_EQ(text(e, "TxtAssDesc"), "next");
    type(e, "TxtAssDesc", "after dyeing");
    click(e, "CmdUpdate");
    EXPECT_TRUE(e->isUnloaded());
    // Ordered by RowKey, so the first result is the association that was inserted first and the
    // one the window showed.
    const db::Result r = db().query("SELECT Description FROM SWorkEffortTypeAssociation WHERE "
                                    "WorkEffortTypeIdFrom = 'DYE003' ORDER BY RowKey");
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r.at(0, 0).toString(), "after dyeing");
    EXPECT_EQ(r.at(1, 0).toString(), "next");
    testsupport::expectConsistent(db());
}

TEST_F(Catalogues, PartyAssignmentOnePerParty) {
    db().exec("INSERT INTO SWorkEffortPartyAssignment (WorkEffortID, PartyID) VALUES ('W00001', 'PARTY1')");
    auto* f = show("FrmWorkEffortPartyAss");
    click(f, "CmdOK"); // both boxes empty: nothing
    EXPECT_FALSE(f->isUnloaded());
    // The work effort box is still empty at this point, so the party alone decides: PARTY1 is
    // refused because it is already assigned somewhere.
    type(f, "TXtPartID", "PARTY1");
    EXPECT_EQ(lastBox().text, "Data Already Exists");
    type(f, "TXtPartID", "PARTY2");
    type(f, "TxtWorkEffortID", "W00002");
    type(f, "TxtComment", "by hand");
    click(f, "CmdOK");
    // The other party with another work effort passes, and a successful save closes the window.
    EXPECT_TRUE(f->isUnloaded());
    EXPECT_EQ(
        db().value("SELECT Comment FROM SWorkEffortPartyAssignment WHERE PartyID = 'PARTY2'").toString(),
        "by hand");
}

TEST_F(Catalogues, WorkRequirementsNewAndUpdate) {
    auto* f = show("FrmWorkRequirementNew");
    type(f, "TxtWorkReqID", "REQ001");
    type(f, "TxtType", "A");
    // An empty reason does not stop the save.
    type(f, "TxtReason", "");
    type(f, "TxtQty", "12");
    click(f, "CmdUpdate");
    EXPECT_TRUE(f->isUnloaded());
    auto* again = show("FrmWorkRequirementNew");
    // The existing id is reported while it is being typed; cancelling then leaves the one row
    // stored.
    type(again, "TxtWorkReqID", "REQ001");
    EXPECT_EQ(lastBox().text, "Data Already Exist !");
    click(again, "CmdCancel");
    EXPECT_EQ(rows("SWorkRequirement"), 1);

    auto* u = show("FrmWorkRequirementUpdate");
    // Typed before any id, so there is something to lose: an unknown id must clear the boxes, or
    // the old text could later be saved under a different requirement.
    type(u, "TxtReason", "old text");
    type(u, "TxtWorkReqID", "REQ009");
    EXPECT_EQ(lastBox().text, "Data Not Found !");
    EXPECT_EQ(text(u, "TxtReason"), "") << "cleared";
    // A known id typed after the failed one loads its row normally, so the window need not be
    // reopened.
    type(u, "TxtWorkReqID", "REQ001");
    EXPECT_EQ(text(u, "TxtQty"), "12");
    type(u, "TxtDesc", "Changed");
    click(u, "CmdUpdate");
    EXPECT_EQ(findWorkRequirement(db(), "REQ001")->description, "Changed");
}

TEST_F(Catalogues, CardPrintQuotesTheTypedIds) {
    auto* f = show("FrmProductRecepy");
    type(f, "Text1", "W00001");
    // An apostrophe inside an id would end the quoted text of the selection formula. It is doubled
    // instead, so W0'9 appears there as 'W0''9' and the rest of the formula stays intact.
    type(f, "Text2", "W0'9");
    click(f, "Command1");
    type(f, "Text2", "W00001");
    click(f, "Command1");
    // Each click made a request of its own, in the order of the clicks, and the second uses the
    // text box as it was changed in between.
    ASSERT_EQ(reports().requests.size(), 2u);
    EXPECT_EQ(reports().requests[0].selectionFormula,
              "{SWorkEffort.WorkEffortID} in 'W00001' to 'W0''9' And {SWorkEffort.SubWE} = 0");
    EXPECT_EQ(reports().requests[1].selectionFormula,
              "{SWorkEffort.WorkEffortID} in 'W00001' to 'W00001' And {SWorkEffort.SubWE} = 0");
    EXPECT_TRUE(reports().requests[0].templatePath.endsWith("WEDetail.rpt"));
    // Printing does not close the window, so further cards can be printed from it.
    EXPECT_FALSE(f->isUnloaded());
}

// Two planners on one database, each with the catalogue windows on a connection of its own.
class CatalogueClerks : public testsupport::TwoClerksTest {
protected:
    CatalogueClerks() {
        // Both clerks sign in as the same user at the same time, so a conflict cannot be
        // recognised by user name or clock; it has to come from the stored row.
        for (auto* c : {&clerkA(), &clerkB()}) {
            c->clock().setNow(QDateTime(QDate(2026, 2, 10), QTime(10, 0)));
            signInAs(*c, "pc1", "PC", "1");
        }
        db().exec("INSERT INTO SWorkEffortType (WorkEffortTypeID, Type, StandardHours, Description) "
                  "VALUES ('DYE001', 30, 7, 'Dyeing')");
        db().exec("INSERT INTO SWorkEffortTypeAssociation (WorkEffortTypeIdFrom, WorkEffortTypeIdTo, Type) "
                  "VALUES ('DYE001', 'WND001', 'A')");
        db().exec("INSERT INTO SWorkRequirement (WorkRequirementID, Type, Quantity, Description) "
                  "VALUES ('REQ001', 'A', '12', 'First')");
    }
    // Typing the id is what loads the record, so when this returns the window holds the values its
    // later save is judged by.
    static platform::Form* show(testsupport::TestApp& clerk, const char* name, const char* idBox,
                                const char* id) {
        clerk.windows().showModeless(QLatin1String(name));
        auto* f = clerk.windows().existing(QLatin1String(name));
        type(f, idBox, id);
        return f;
    }
};

// Both planners hold the same record, B saves first, and A's save must then be refused with B's
// value left in place.
TEST_F(CatalogueClerks, AChangeNeverWritesOverAnotherPlannersChange) {
    struct Case {
        const char* window;
        const char* idBox;
        const char* id;
        const char* box; // both change it
        const char* byB;
        const char* byA;
        // How the message names the record. An association is reported under its work effort type,
        // since both are edited in the same window.
        const char* what;
        const char* stored; // the box's column, read back
        // Here B removes the record instead of changing it, and byB is empty because nothing can
        // be read back for a missing row.
        bool removedByB;
    } cases[] = {
        {"FrmWorkEffortUpdate", "TxtWorkID", "DYE001", "TxtWorkDesc", "Dyeing, two shifts", "Dyeing, night",
         "work effort type DYE001",
         "SELECT Description FROM SWorkEffortType WHERE WorkEffortTypeID = 'DYE001'", false},
        {"FrmWorkEffortUpdate", "TxtWorkID", "DYE001", "TxtAssDesc", "after winding", "before winding",
         "work effort type DYE001",
         "SELECT Description FROM SWorkEffortTypeAssociation WHERE WorkEffortTypeIdFrom = 'DYE001'", false},
        {"FrmWorkRequirementUpdate", "TxtWorkReqID", "REQ001", "TxtQty", "14", "20",
         "work requirement REQ001",
         "SELECT Quantity FROM SWorkRequirement WHERE WorkRequirementID = 'REQ001'", false},
        {"FrmWorkRequirementUpdate", "TxtWorkReqID", "REQ001", "TxtQty", "", "20", "work requirement REQ001",
         "SELECT Quantity FROM SWorkRequirement WHERE WorkRequirementID = 'REQ001'", true},
    };
    // The cases share one database and build on each other's rows. The removal has to come last,
    // as it empties the table that the case before it needs.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.box);
        // A must read the record before B touches it; opened later, A would already see B's value
        // and there would be no conflict.
        auto* a = show(clerkA(), c.window, c.idBox, c.id);
        if (c.removedByB) {
            db().exec("DELETE FROM SWorkRequirement");
        } else {
            auto* b = show(clerkB(), c.window, c.idBox, c.id);
            // The description is a multi-line box, a QPlainTextEdit, so its text is set directly;
            // the other boxes are typed into.
            if (QLatin1String(c.box) == QLatin1String("TxtWorkDesc"))
                control<QPlainTextEdit>(b, c.box)->setPlainText(c.byB);
            else
                type(b, c.box, c.byB);
            click(b, "CmdUpdate");
            // Without B's successful save there is no conflict to test, so the test stops here if
            // B's window did not close.
            ASSERT_TRUE(b->isUnloaded());
        }
        if (QLatin1String(c.box) == QLatin1String("TxtWorkDesc"))
            control<QPlainTextEdit>(a, c.box)->setPlainText(c.byA);
        else
            type(a, c.box, c.byA);
        click(a, "CmdUpdate");
        EXPECT_EQ(lastBox().text, db::changedMeanwhileMessage(QLatin1String(c.what), c.removedByB));
        EXPECT_FALSE(a->isUnloaded());
        const QVariant stored = db().value(QLatin1String(c.stored));
        // After a removal the query finds no row and the value reads as an empty text, which
        // equals the empty byB.
        EXPECT_EQ(stored.toString(), c.byB) << "B's value stays";
        if (!c.removedByB) {
            const QString shown = QLatin1String(c.box) == QLatin1String("TxtWorkDesc")
                                      ? control<QPlainTextEdit>(a, c.box)->toPlainText()
                                      : text(a, c.box);
            EXPECT_EQ(shown, c.byB) << "A's window shows what is stored";
        }
        // The refused window is still open on the old record and must go before the next case
        // opens the same window for A.
        a->forceUnload();
    }
    // A's save on the removed requirement must not have inserted it again.
    EXPECT_EQ(db().value("SELECT COUNT(*) FROM SWorkRequirement").toInt(), 0) << "nothing made again";
}

} // namespace
